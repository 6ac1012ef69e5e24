/*
 * Reads the six traceability labels of one animal into the shared table
 * QUIRA_VEN.ITEM_PEDIDO_LOTE_QUARTEIO_TMP and tells the operator about each refusal. A scanned
 * label is completed to 16 characters, decoded into slaughter record, half and piece type, and
 * checked against the database in a single query before it is inserted. The same table is the
 * list: it is counted to know when six labels are in, and rows are deleted to take one back or to
 * empty it. inicia must run before the first label, and encerra or the weighing empties it
 * afterwards.
 */
#include "station/etiquetas_rastreabilidade.h"

#include "database/connection.h"
#include "database/errors.h"
#include "station/linhas_sql.h"
#include "station/operador_estacao.h"

namespace estacao {
namespace {

// Second argument to MostraMensagemExpedicao for plain refusals (18) and for field or database
// errors (12).
constexpr int kTamanhoEtiqueta = 16;
constexpr int kTamanhoRecusa = 18;
constexpr int kTamanhoErro = 12;

QString codigoInvalido() { return QStringLiteral("Código de Barras Inválido!"); }

QString descricaoTipoPeca(int tipoPeca) {
    switch (tipoPeca) {
        case 1:
            return QStringLiteral("Traseiro");
        case 2:
            return QStringLiteral("P.A.");
        case 3:
            return QStringLiteral("Dianteiro");
        default:
            return {};
    }
}

// An empty text is rejected, so a missing field never passes as digits.
bool soDigitos(QStringView texto) {
    if (texto.isEmpty()) return false;
    for (QChar c : texto)
        if (!c.isDigit()) return false;
    return true;
}

// Everything the validation of one label needs, in one round trip.
constexpr char kValidacao[] = R"SQL(
SELECT /*PRG #7843*/
       EXISTS (SELECT 1 FROM QUIRA_VEN.ITEM_PEDIDO_LOTE_QUARTEIO_TMP T
                WHERE T.ID_REGISTRO_ABATE = :ID_REGISTRO_ABATE AND T.TIPO_PECA = :TIPO_PECA
                  AND T.BANDA = :BANDA)
    OR EXISTS (SELECT 1 FROM QUIRA_PCP.QUARTEIO Q
                WHERE Q.ID_REGISTRO_ABATE = :ID_REGISTRO_ABATE AND Q.DATA_ESTORNO IS NULL
                  AND Q.TIPO_PECA IN (4, :TIPO_PECA)) AS LIDA,
       EXISTS (SELECT 1 FROM QUIRA_PEC.REGISTRO_ABATE R
                WHERE R.ID_REGISTRO_ABATE = :ID_REGISTRO_ABATE) AS EXISTE,
       EXISTS (SELECT 1 FROM QUIRA_PEC.CARCACA_PESAGEM P
                WHERE P.ID_REGISTRO_ABATE = :ID_REGISTRO_ABATE) AS PESADA,
       EXISTS (SELECT 1 FROM QUIRA_VEN.ITEM_PEDIDO_LOTE_QUARTEIO_TMP T
                WHERE T.ID_REGISTRO_ABATE <> :ID_REGISTRO_ABATE) AS OUTRO_ANIMAL
)SQL";

constexpr char kInsere[] = R"SQL(
INSERT /*PRG #7843*/ INTO QUIRA_VEN.ITEM_PEDIDO_LOTE_QUARTEIO_TMP
       (ID_REGISTRO_ABATE, TIPO_PECA, BANDA)
VALUES (:ID_REGISTRO_ABATE, :TIPO_PECA, :BANDA)
)SQL";

constexpr char kRemove[] = R"SQL(
DELETE /*PRG #7843*/ FROM QUIRA_VEN.ITEM_PEDIDO_LOTE_QUARTEIO_TMP
 WHERE ID_REGISTRO_ABATE = :ID_REGISTRO_ABATE AND TIPO_PECA = :TIPO_PECA AND BANDA = :BANDA
)SQL";

constexpr char kEsvazia[] = "DELETE /*PRG #7843*/ FROM QUIRA_VEN.ITEM_PEDIDO_LOTE_QUARTEIO_TMP";

constexpr char kQuantidade[] =
    "SELECT /*PRG #7843*/ COUNT(*) AS QTDEETIQUETASLIDAS"
    " FROM QUIRA_VEN.ITEM_PEDIDO_LOTE_QUARTEIO_TMP";

// Binds the three columns that identify a label, as used by kValidacao, kInsere and kRemove; the
// record goes as long long because 13 digits exceed 32 bits.
db::Params chave(const TRegistroAbate& r) {
    return {{"ID_REGISTRO_ABATE", static_cast<long long>(r.idRegistroAbate)},
            {"TIPO_PECA", r.tipoPeca},
            {"BANDA", r.banda}};
}

}  // namespace

// Examples: "R123" gives "R" + 12 zeros + "123", and "12345" gives "R" + 10 zeros + "12345", both
// 16 characters; a label of 16 or more characters is only trimmed.
QString CompletaEtiquetaRastreabilidade(const QString& etiqueta) {
    const QString e = etiqueta.trimmed();
    if (e.size() >= kTamanhoEtiqueta) return e;
    if (e.startsWith(u'R')) return u'R' + QString(kTamanhoEtiqueta - e.size(), u'0') + e.mid(1);
    return u'R' + QString(kTamanhoEtiqueta - 1 - e.size(), u'0') + e;
}

// Fixed positions: index 0 the prefix, 1-13 the record, 14 the half, 15 the piece. For example,
// "R0000000012345A2" decodes to record 12345, half 1 ("A") and piece 2 ("P.A.").
EtiquetaRastreabilidadeDecodificada DecodificaEtiquetaRastreabilidade(const QString& etiqueta) {
    EtiquetaRastreabilidadeDecodificada d;
    const bool forma = etiqueta.size() == kTamanhoEtiqueta &&
                       (etiqueta.startsWith(u'R') || QStringLiteral("123").contains(etiqueta[15]));
    if (!forma) {
        d.formaInvalida = true;
        return d;
    }
    // Returns a copy of d with only the message set, so the record fields stay zero on every field
    // error.
    const auto erro = [&d](const char* campo) {
        d.erroCampo = codigoInvalido() + u' ' + QString::fromUtf8(campo);
        return d;
    };
    const QStringView registro = QStringView(etiqueta).mid(1, 13);
    if (!soDigitos(registro)) return erro("Informe somente números para o campo registro abate.");
    const QChar peca = etiqueta[15];
    if (!peca.isDigit()) return erro("Informe somente números para o campo peça");
    const QChar banda = etiqueta[14];
    int numeroBanda = 0;
    if (banda == u'A') {
        numeroBanda = 1;
    } else if (banda == u'B') {
        numeroBanda = 2;
    } else if (banda.isDigit()) {
        // Any digit is accepted here and kept as its own value, not only 1 and 2.
        numeroBanda = banda.digitValue();
    } else {
        return erro("Permitido somente os caracteres 1, 2, A e B para o campo banda");
    }
    d.registro.idRegistroAbate = registro.toLongLong();
    d.registro.tipoPeca = peca.digitValue();
    d.registro.banda = numeroBanda;
    d.registro.descricaoTipoPeca = descricaoTipoPeca(d.registro.tipoPeca);
    return d;
}

// The query returns one row of four flags. They are tested in the order already read, unknown
// record, no carcass weighing, another animal, so only the first failing reason is reported.
QString ValidaEtiquetaRastreabilidade(db::Connection& conn, const TRegistroAbate& registro) {
    const db::Result r = conn.exec(kValidacao, chave(registro));
    if (r.value(0, "LIDA").toBool()) return QStringLiteral("Esta Etiqueta já foi lida!");
    if (!r.value(0, "EXISTE").toBool()) return QStringLiteral("Atenção! Etiqueta inexistente!");
    if (!r.value(0, "PESADA").toBool())
        return QStringLiteral("Não foi encontrada a pesagem da carcaça para essa etiqueta lida !");
    if (r.value(0, "OUTRO_ANIMAL").toBool())
        return QStringLiteral("Atenção! Todas as etiquetas devem pertencer ao mesmo animal!");
    return {};
}

QStringList sqlEtiquetasRastreabilidade() {
    return sql::linhas(R"SQL(
SELECT /*PRG #7843*/ T.ID_REGISTRO_ABATE, T.TIPO_PECA, T.BANDA,
       CASE T.TIPO_PECA WHEN 1 THEN 'Traseiro' WHEN 2 THEN 'P.A.' WHEN 3 THEN 'Dianteiro'
       END AS DESCRICAO_TIPO_PECA
  FROM QUIRA_VEN.ITEM_PEDIDO_LOTE_QUARTEIO_TMP T
 ORDER BY T.ORDEM
)SQL");
}

LeituraEtiquetasRastreabilidade::LeituraEtiquetasRastreabilidade(db::Connection& conn,
                                                                 OperadorEstacao& operador)
    : conn_(conn), operador_(operador) {}

// Also forgets the last label, so the previous animal's label is not reported.
void LeituraEtiquetasRastreabilidade::inicia() {
    vUltimaEtiquetaRastreabilidadeLida.clear();
    conn_.exec(kEsvazia);
}

void LeituraEtiquetasRastreabilidade::encerra() { conn_.exec(kEsvazia); }

int LeituraEtiquetasRastreabilidade::quantidadeLida() const {
    return conn_.scalar(kQuantidade).toInt();
}

// Exact equality: a seventh row would make this false, not true.
bool LeituraEtiquetasRastreabilidade::leituraEtiquetasRastreabilidadeConcluida() const {
    return quantidadeLida() == kEtiquetasAnimal;
}

void LeituraEtiquetasRastreabilidade::estornaEtiqueta(const TRegistroAbate& registro) {
    conn_.exec(kRemove, chave(registro));
}

// Only db::DatabaseError is caught and shown to the operator; any other exception reaches the
// caller.
bool LeituraEtiquetasRastreabilidade::ProcessaEtiquetaRastreabilidade(const QString& etiqueta) {
    try {
        return processa(etiqueta);
    } catch (const db::DatabaseError& e) {
        operador_.MostraMensagemExpedicao(QString::fromUtf8(e.what()), kTamanhoErro, false, false);
        return false;
    }
}

bool LeituraEtiquetasRastreabilidade::processa(const QString& etiqueta) {
    const QString completa = CompletaEtiquetaRastreabilidade(etiqueta);
    // Stored before decoding, so a refused or malformed label is still the last one read.
    vUltimaEtiquetaRastreabilidadeLida = completa;
    const EtiquetaRastreabilidadeDecodificada d = DecodificaEtiquetaRastreabilidade(completa);
    if (!d.erroCampo.isEmpty()) {
        operador_.MostraMensagemExpedicao(d.erroCampo, kTamanhoErro, false, false);
        return false;
    }
    // A bad shape shows its message but does not return. The zero record then goes to validation,
    // whose refusal is the one that ends the step.
    if (d.formaInvalida)
        operador_.MostraMensagemExpedicao(codigoInvalido(), kTamanhoRecusa, false, false);
    const QString recusa = ValidaEtiquetaRastreabilidade(conn_, d.registro);
    if (!recusa.isEmpty()) {
        operador_.MostraMensagemExpedicao(recusa, kTamanhoRecusa, false, false);
        return false;
    }
    // Runs only after every check has passed, so the count in quantidadeLida grows by one for each
    // accepted label.
    conn_.exec(kInsere, chave(d.registro));
    return true;
}

}  // namespace estacao
