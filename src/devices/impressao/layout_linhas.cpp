/*
 * Turns a stored line layout into the text lines of a print file. The layout's fields are read in
 * record order and compiled against the already-run label data statement into one outer statement,
 * which formats each variable column in the database with its format model bound as a named
 * parameter. Each row of that statement is then split into one line per record, with constants and
 * widths applied here, and the lines go to the file through QSaveFile.
 */
#include "devices/impressao/layout_linhas.h"

#include <QSaveFile>

#include "database/routines/text_utils.h"
#include "devices/impressao/erro_impressao.h"
#include "devices/impressao/formato_oracle.h"

namespace impressao {

namespace {

// Quotes a column name as an SQL identifier and doubles any quote inside it, so my"col becomes
// "my""col".
QString identificador(const QString& nome) {
    return QLatin1Char('"') + QString(nome).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

// The expression that writes a column as text, or empty for a type that is not written.
QString expressao(db::Value::Kind tipo, const QString& coluna, const QString& formato,
                  const QString& parametro, LayoutLinhas::Formatos& formatos) {
    using Kind = db::Value::Kind;
    switch (tipo) {
        case Kind::Integer:
        case Kind::Float:
        case Kind::Numeric: {
            // Without a model, the stored number's text gets a decimal comma: 12.5 is written
            // 12,5.
            if (formato.trimmed().isEmpty())
                return QStringLiteral("translate((%1)::text, '.', ',')").arg(coluna);
            bool troca = false;
            // The model is bound as a parameter, not spliced into the SQL. When the conversion
            // sets troca, the dots and commas of the to_char output are swapped, so 1,234.50
            // becomes 1.234,50.
            formatos.emplace_back(parametro.toStdString(), FormatoNumeroPostgres(formato, troca));
            const QString texto = QStringLiteral("to_char(%1, :%2)").arg(coluna, parametro);
            return troca ? QStringLiteral("trim(translate(%1, '.,', ',.'))").arg(texto)
                         : QStringLiteral("trim(%1)").arg(texto);
        }
        case Kind::Date:
        case Kind::DateTime:
            formatos.emplace_back(parametro.toStdString(), formato.trimmed().isEmpty()
                                                               ? QStringLiteral("DD/MM/YYYY")
                                                               : FormatoDataPostgres(formato));
            return QStringLiteral("to_char(%1, :%2)").arg(coluna, parametro);
        case Kind::Text:
            return coluna;
        default:
            return {};
    }
}

// Cuts or pads to exactly the width: ABCDEF at width 4 gives ABCD, and AB gives AB followed by two
// blanks. A width of zero or less writes nothing.
QString ajusta(const QString& valor, int tamanho) {
    if (tamanho <= 0) return {};
    return valor.left(tamanho).leftJustified(tamanho, QLatin1Char(' '));
}

}  // namespace

QList<CampoLayout> LeCamposLayout(db::Connection& conn, double numeroLayout) {
    const db::Result r = conn.exec(R"(select /*PRG #7843*/ r.id_layout_exp_registro, c.tipo,
       c.formato, c.tamanho, c.conteudo
  from quira_ven.layout_exp_registro r
  join quira_ven.layout_exp_campo c on c.id_layout_exp_registro = r.id_layout_exp_registro
 where r.id_layout_exp = :id_layout_exp
 order by r.ordem, r.id_layout_exp_registro, c.ordem)",
                                   {{"id_layout_exp", numeroLayout}});
    QList<CampoLayout> campos;
    int registro = 0;
    // The query orders by record, so each record's fields are adjacent and the records are
    // numbered 0, 1, 2 whatever their ids.
    for (int i = 0; i < r.rowCount(); ++i) {
        // Records are told apart by position, not by any name or number they share.
        if (i > 0 && r.value(i, 0) != r.value(i - 1, 0)) ++registro;
        campos.append({registro, r.value(i, 1).toString() == QLatin1String("V"),
                       r.value(i, 2).toString(), static_cast<int>(r.value(i, 3).toInt()),
                       r.value(i, 4).toString()});
    }
    return campos;
}

LayoutLinhas CompilaLayoutLinhas(const QList<CampoLayout>& campos, const db::Result& dados,
                                 const QString& sqlDados) {
    LayoutLinhas layout;
    QStringList colunas;
    for (const CampoLayout& campo : campos) {
        if (!campo.variavel) {
            layout.campos.append({campo.registro, campo.tamanho, campo.conteudo, -1});
            continue;
        }
        const int indice = dados.columnIndex(campo.conteudo.toStdString());
        if (indice < 0)
            throw ErroImpressao(
                QStringLiteral("A coluna %1 do Lay-Out de Exportação não existe nos dados da "
                               "etiqueta.")
                    .arg(campo.conteudo));
        // The parameter and the alias both use the count of columns so far plus one, and the
        // field's column is that count. The first written field therefore uses
        // formato_campo_layout_1, alias c1 and column 0. A dropped field adds neither, so the next
        // field reuses its number.
        const QString parametro = QStringLiteral("formato_campo_layout_%1").arg(colunas.size() + 1);
        const QString texto =
            expressao(dados.columnKind(indice), identificador(dados.columnName(indice)),
                      campo.formato, parametro, layout.formatos);
        if (texto.isEmpty()) continue;
        layout.campos.append(
            {campo.registro, campo.tamanho, QString(), static_cast<int>(colunas.size())});
        colunas << QStringLiteral("%1 as c%2").arg(texto).arg(colunas.size() + 1);
    }
    // With only constants, the outer select still needs a column; it keeps one row per data row,
    // so each row still prints its constant lines.
    if (colunas.isEmpty()) colunas << QStringLiteral("1 as linha");
    layout.sql = QStringLiteral("select /*PRG #7843*/ %1\n  from (%2\n) dados")
                     .arg(colunas.join(QLatin1String(", ")), sqlDados);
    return layout;
}

QStringList LinhasDoRegistro(const LayoutLinhas& layout, const db::Result& linhas, int linha) {
    QStringList saida;
    QString atual;
    int registro = 0;
    for (qsizetype i = 0; i < layout.campos.size(); ++i) {
        const LayoutLinhas::Campo& campo = layout.campos[i];
        // A change of record closes the current line, so fields of records 0, 0 and 1 give two
        // lines.
        if (i > 0 && campo.registro != registro) {
            saida << atual.trimmed();
            atual.clear();
        }
        registro = campo.registro;
        const QString valor =
            campo.coluna < 0 ? campo.constante : linhas.value(linha, campo.coluna).toString();
        atual += ajusta(valor, campo.tamanho);
    }
    // With no fields, no line is produced at all, not even an empty one.
    if (!layout.campos.isEmpty()) saida << atual.trimmed();
    return saida;
}

}  // namespace impressao

namespace impressao {

int EscreveArquivoEtiqueta(db::Connection& conn, double numeroLayout, const QString& sqlDados,
                           const db::Params& parametros, const QString& arquivo) {
    // The data statement runs first so that its column names and kinds can drive the compilation.
    // The outer statement nests it, so the same parameters are needed again.
    const db::Result dados = conn.exec(sqlDados.toStdString(), parametros);
    const LayoutLinhas layout =
        CompilaLayoutLinhas(LeCamposLayout(conn, numeroLayout), dados, sqlDados);
    // The format models are added to the caller's parameters under their formato_campo_layout_N
    // names.
    db::Params todos = parametros;
    for (const auto& [nome, formato] : layout.formatos) todos.set(nome, formato);
    const db::Result linhas = conn.exec(layout.sql.toStdString(), todos);

    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failure
    // midway leaves any earlier file untouched.
    QSaveFile file(arquivo);
    if (!file.open(QIODevice::WriteOnly))
        throw ErroImpressao(
            QStringLiteral("Problemas ao acessar o arquivo de impressão \"%1\"!").arg(arquivo));
    for (int i = 0; i < linhas.rowCount(); ++i)
        for (const QString& linha : LinhasDoRegistro(layout, linhas, i))
            file.write(linha.toUtf8() + '\n');
    if (!file.commit())
        throw ErroImpressao(
            QStringLiteral("Problemas ao acessar o arquivo de impressão \"%1\"!").arg(arquivo));
    return linhas.rowCount();
}

QString MsgErroFormatarCampo(const QString& descricaoLayout) {
    return QStringLiteral(
               "Erro ao formatar campo do arquivo! Verifique Lay-Out de Exportação : "
               "%1!")
        .arg(descricaoLayout);
}

// Each character that is not a letter or digit becomes an underscore, so station CAIXA-01 gets
// etiqueta_CAIXA_01.txt. The name is appended to the temporary folder without adding a separator.
QString ArquivoEtiquetaEstacao(const QString& estacao) {
    QString nome = estacao;
    for (QChar& c : nome)
        if (!c.isLetterOrNumber()) c = QLatin1Char('_');
    return rotinas::DiretorioTemporario() + QStringLiteral("etiqueta_%1.txt").arg(nome);
}

}  // namespace impressao
