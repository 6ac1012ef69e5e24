/*
 * Checks a manifest's closing data before it is saved and refuses the first rule it breaks.
 * Q_RomaneioBeforePost reads the row's fields through RegistroRomaneio and runs its checks in a
 * fixed order. It calls the public helpers TransportadoraTerceira, verificaPedidoCte, leVeiculo
 * and verificaVeiculo, and these can also be called on their own. Every refusal shows one Ok-only
 * prompt through app::Interaction and ends the check at once. The only change made to the row is
 * the delivery-sector id.
 */
#include "validacao_fechamento.h"

#include <cmath>

#include "app/interaction.h"
#include "database/connection.h"
#include "database/routines/config_lookup.h"
#include "desk/fechamento/mensagens_fechamento.h"
#include "desk/fechamento/registro_romaneio.h"

namespace desk {

namespace m = mensagens_fechamento;
using Icon = app::Interaction::Icon;
using Buttons = app::Interaction::Buttons;

namespace {

// Whitespace-only text counts as empty, so "  " is treated like null.
bool vazio(const db::Value& v) { return v.isNull() || v.toString().trimmed().isEmpty(); }

// A code that names someone: set and not 0.
bool codigoInformado(const db::Value& v) { return !vazio(v) && v.toDouble() != 0.0; }

// Shows the message and returns an invalid result carrying the field the editor should focus; most
// checks use the default of no field.
ResultadoValidacao recusa(app::Interaction& interaction, Icon icone, const QString& mensagem,
                          CampoRecusado campo = CampoRecusado::Nenhum) {
    interaction.ask(icone, mensagem, {}, Buttons::Ok);
    return {false, campo};
}

// The same prompt as recusa, for checks that only report pass or fail.
bool recusou(app::Interaction& interaction, Icon icone, const QString& mensagem) {
    interaction.ask(icone, mensagem, {}, Buttons::Ok);
    return false;
}

QString texto(const char* t) { return QString::fromUtf8(t); }

// The bone-in load of the manifest: the shipped quantity of carcass items without box
// rows, then the number of box rows of carcass items; each kept only above 0.
db::Result cargaCarneComOsso(db::Connection& conn, const db::Value& sequencialRomaneio) {
    // A union of two queries that each return a row only when it is above 0, so the result holds
    // zero, one or two rows. The first query sums the shipped quantity of carcass items that have
    // no box rows. The second counts the box rows of carcass items, and unlike the first it does
    // not require the order or the item to be shipped.
    return conn.exec(
        "SELECT /*PRG # 4405*/ SUM(IP.QUANTIDADE_EXPEDIDO) AS QUANTIDADE\n"
        "  FROM QUIRA_VEN.PEDIDO P\n"
        "  JOIN QUIRA_VEN.ITEM_PEDIDO IP ON IP.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO\n"
        "  JOIN QUIRA_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = IP.SEQUENCIAL_PRODUTO\n"
        " WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO\n"
        "   AND P.EXPEDIDO = 1 AND IP.EXPEDIDO = 1\n"
        "   AND PR.TIPO_CLASSIFICACAO = 'CCO'\n"
        "   AND NOT EXISTS (SELECT 1 FROM QUIRA_VEN.ITEM_PEDIDO_LOTE IL\n"
        "                    WHERE IL.SEQUENCIAL_ITEM_PEDIDO = IP.SEQUENCIAL_ITEM_PEDIDO)\n"
        "HAVING SUM(IP.QUANTIDADE_EXPEDIDO) > 0\n"
        "UNION ALL\n"
        "SELECT COUNT(IL.ID_ITEM_PEDIDO_LOTE)\n"
        "  FROM QUIRA_VEN.PEDIDO P\n"
        "  JOIN QUIRA_VEN.ITEM_PEDIDO IP ON IP.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO\n"
        "  JOIN QUIRA_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = IP.SEQUENCIAL_PRODUTO\n"
        "  JOIN QUIRA_VEN.ITEM_PEDIDO_LOTE IL\n"
        "    ON IL.SEQUENCIAL_ITEM_PEDIDO = IP.SEQUENCIAL_ITEM_PEDIDO\n"
        " WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO\n"
        "   AND PR.TIPO_CLASSIFICACAO = 'CCO'\n"
        "HAVING COUNT(IL.ID_ITEM_PEDIDO_LOTE) > 0",
        {{"SEQUENCIAL_ROMANEIO", sequencialRomaneio}});
}

// The entity of an employee (driver, deliverer); 0 when unknown.
double entidadeFuncionario(db::Connection& conn, const db::Value& codigo) {
    // The employee's entity is looked up by employee code in the HR table.
    return rotinas::BuscaValor(conn, QStringLiteral("QUIRA_RH.FUNCIONARIO"),
                               QStringLiteral("ID_ENTIDADE"), QStringLiteral("CODIGO_FUNCIONARIO"),
                               codigo)
        .toDouble();
}

}  // namespace

// Compares trimmed text, so " 9" also means no transport. Any other value, empty included, means
// there is transport.
bool freteComTransporte(const db::Value& modalidadeFrete) {
    const QString m = modalidadeFrete.toString().trimmed();
    return m != u"2" && m != u"9";
}

// An empty sequential gives false without querying. Because of the LEFT JOIN, a carrier with no
// entity row has a null tax number, matches no company and counts as third party. Companies whose
// tax number has no digits are left out of the match. The result is true only when the carrier row
// exists.
bool TransportadoraTerceira(db::Connection& conn, const db::Value& sequencialTransportadora) {
    if (vazio(sequencialTransportadora)) return false;
    return conn.scalar(
                   "SELECT /*PRG #7842*/ 1\n"
                   "  FROM QUIRA_VEN.TRANSPORTADORA T\n"
                   "  LEFT JOIN QUIRA_VEN.ENTIDADE E ON E.ID_ENTIDADE = T.ID_ENTIDADE\n"
                   " WHERE T.SEQUENCIAL_TRANSPORTADORA = :SEQUENCIAL_TRANSPORTADORA\n"
                   "   AND NOT EXISTS (SELECT 1 FROM QUIRA_FIS.EMPRESA EM\n"
                   "                    WHERE QUIRA.SO_NUMERO(EM.CNPJ) <> ''\n"
                   "                      AND QUIRA.SO_NUMERO(EM.CNPJ) = "
                   "QUIRA.SO_NUMERO(E.CNPJ_CPF))",
                   {{"SEQUENCIAL_TRANSPORTADORA", sequencialTransportadora}})
               .toInt() == 1;
}

bool verificaPedidoCte(db::Connection& conn, app::Interaction& interaction,
                       const db::Value& idCtePedido, const db::Value& sequencialTransportadora) {
    // One CT-e order can return several rows when more than one carrier shares the issuer's
    // entity, or one row with a null carrier when none does.
    const db::Result r = conn.exec(
        "SELECT /*PRG #7842*/ CP.SITUACAO, T.SEQUENCIAL_TRANSPORTADORA,\n"
        "       PKG_CTE_PEDIDO.SALDO_PEDIDO_CTE(CP.ID_CTE_PEDIDO) AS SALDO\n"
        "  FROM QUIRA_FIS.CTE_PEDIDO CP\n"
        "  LEFT JOIN QUIRA_VEN.TRANSPORTADORA T ON T.ID_ENTIDADE = CP.ID_EMITENTE\n"
        " WHERE CP.ID_CTE_PEDIDO = :ID_CTE_PEDIDO",
        {{"ID_CTE_PEDIDO", idCtePedido}});
    // Checked first: an id with no CT-e order row is reported as not registered.
    if (r.isEmpty()) return recusou(interaction, Icon::Information, texto(m::kCteNaoCadastrado));
    bool doEmitente = false;
    // Passes if any returned row's carrier equals the given one, compared as numbers.
    for (int i = 0; i < r.rowCount(); ++i)
        doEmitente = doEmitente || (!r.value(i, "SEQUENCIAL_TRANSPORTADORA").isNull() &&
                                    r.value(i, "SEQUENCIAL_TRANSPORTADORA").toDouble() ==
                                        sequencialTransportadora.toDouble());
    // The situation and the balance belong to the order itself, so the first row is enough for
    // them.
    const QString situacao = r.value(0, "SITUACAO").toString().trimmed();
    // The issuer is checked before the situation, so a closed order from another issuer is
    // reported as from another issuer.
    if (!doEmitente) return recusou(interaction, Icon::Confirmation, texto(m::kCteOutroEmitente));
    if (situacao == u"F") return recusou(interaction, Icon::Confirmation, texto(m::kCteFechado));
    if (situacao == u"C") return recusou(interaction, Icon::Confirmation, texto(m::kCteCancelado));
    // A zero balance is refused just like a negative one.
    if (r.value(0, "SALDO").toDouble() <= 0)
        return recusou(interaction, Icon::Information, texto(m::kCteSemSaldo));
    return true;
}

Veiculo leVeiculo(db::Connection& conn, const db::Value& codigoVeiculo) {
    const db::Result r = conn.exec(
        "SELECT /*PRG# 8242*/ SUBSTR(QUIRA_FRO.DESCRICAO_EQUIPAMENTO(E.CODIGO_EQUIPAMENTO), 1, 30)"
        " AS DESCRICAO,\n"
        "       E.NUMERO_PLACA, E.ATIVO_INATIVO\n"
        "  FROM QUIRA_FRO.EQUIPAMENTO E\n"
        " WHERE E.CODIGO_EQUIPAMENTO = :CODIGO",
        {{"CODIGO", codigoVeiculo}});
    Veiculo v;
    // With no row the default Veiculo is returned, with existe and ativo both false.
    if (r.isEmpty()) return v;
    v.existe = true;
    v.descricao = r.value(0, "DESCRICAO").toString();
    v.placa = r.value(0, "NUMERO_PLACA").toString();
    // Only the code "A" counts as active, after trimming.
    v.ativo = r.value(0, "ATIVO_INATIVO").toString().trimmed() == u"A";
    return v;
}

bool verificaVeiculo(app::Interaction& interaction, const Veiculo& veiculo) {
    // A missing vehicle is reported before an inactive one.
    if (!veiculo.existe)
        return recusou(interaction, Icon::Warning, texto(m::kVeiculoNaoLocalizado));
    if (!veiculo.ativo) return recusou(interaction, Icon::Warning, texto(m::kVeiculoInativo));
    return true;
}

ResultadoValidacao Q_RomaneioBeforePost(db::Connection& conn, app::Interaction& interaction,
                                        RegistroRomaneio& registro,
                                        const ContextoValidacao& contexto) {
    // Reads any field of the row by its Latin-1 name.
    auto v = [&registro](const char* campo) { return registro.valor(QString::fromLatin1(campo)); };
    const bool comTransporte = freteComTransporte(v("CODIGO_MODALIDADE_FRETE"));
    const QString placa = v("PLACA_VEICULO").toString().trimmed();

    // The placeholder "-" counts as no plate. Without transport (modality 2 or 9) no plate,
    // carrier or plate state is required. The seal below is required in every case.
    if (comTransporte && (placa.isEmpty() || placa == u"-"))
        return recusa(interaction, Icon::Error, texto(m::kPlaca));
    if (vazio(v("NUMERO_LACRE"))) return recusa(interaction, Icon::Error, texto(m::kLacre));
    if (comTransporte && vazio(v("SEQUENCIAL_TRANSPORTADORA")))
        return recusa(interaction, Icon::Error, texto(m::kTransportadora));
    // Once the check above has passed, the plate is known to be filled whenever there is
    // transport.
    if (comTransporte && !placa.isEmpty() && vazio(v("UF_PLACA")))
        return recusa(interaction, Icon::Error, texto(m::kUfPlacaRomaneio));
    // Only when the editor shows the plate block is the vehicle make also required.
    if (comTransporte && contexto.placaVisivel) {
        if (vazio(v("UF_PLACA"))) return recusa(interaction, Icon::Error, texto(m::kUfPlaca));
        if (vazio(v("MARCA_VEICULO")))
            return recusa(interaction, Icon::Error, texto(m::kMarcaVeiculo));
    }

    // The id is written to the row before the later checks run, so it stays set even when one of
    // them refuses the save.
    registro.define(
        QStringLiteral("ID_SETOR_ENTREGA"),
        rotinas::BuscaValor(conn, QStringLiteral("quira_ven.setor_entrega"),
                            QStringLiteral("id_setor_entrega"),
                            QStringLiteral("codigo_setor_entrega"), v("CODIGO_SETOR_ENTREGA")));

    const db::Value ganchos = v("QUANTIDADE_GANCHO");
    // Hooks are checked only when a non-zero count is given. Example: 15 hooks against a first row
    // of 12 is refused, with 12 shown in the message. A negative count is compared by its size, so
    // -15 is refused as well.
    if (!vazio(ganchos) && ganchos.toDouble() != 0.0) {
        // No row means the manifest has no carcass load for hooks to hang.
        const db::Result carga = cargaCarneComOsso(conn, registro.sequencial());
        if (carga.isEmpty()) return recusa(interaction, Icon::Error, texto(m::kSemCarneComOsso));
        const double quantidade = carga.value(0, 0).toDouble();
        if (std::fabs(ganchos.toDouble()) > quantidade)
            return recusa(interaction, Icon::Error,
                          texto(m::kGanchosAcima).arg(db::formatDouble(quantidade)));
    }

    // A third-party carrier needs a CT-e order, but only while the editor shows that field. An own
    // carrier or an empty carrier skips this check.
    if (contexto.pedidoCteVisivel && vazio(v("ID_CTE_PEDIDO")) &&
        TransportadoraTerceira(conn, v("SEQUENCIAL_TRANSPORTADORA")))
        return recusa(interaction, Icon::Information, texto(m::kInformePedidoCte),
                      CampoRecusado::PedidoCte);
    // verificaPedidoCte has already shown its own message, so the result only sends the focus to
    // the CT-e order field.
    if (!vazio(v("ID_CTE_PEDIDO")) &&
        !verificaPedidoCte(conn, interaction, v("ID_CTE_PEDIDO"), v("SEQUENCIAL_TRANSPORTADORA")))
        return {false, CampoRecusado::PedidoCte};

    // When the desk parameter requires it, the manifest must have a weighing.
    if (contexto.solicitaPlacaExpedicao && vazio(v("ID_PESAGEM")))
        return recusa(interaction, Icon::Warning, texto(m::kSemPesagem));

    struct Parte {
        const char* codigo;
        const char* nome;
        const char* mensagem;
        bool transportadora;
    };
    // In order: the carrier (looked up by sequential) and then the driver and the two deliverers
    // (looked up as employees).
    const Parte partes[] = {
        {"SEQUENCIAL_TRANSPORTADORA", "RAZAO_SOCIAL_TRANSPORTADORA", m::kTransportadoraInativa,
         true},
        {"CODIGO_MOTORISTA", "MOTORISTA_NOME", m::kMotoristaInativoFechamento, false},
        {"CODIGO_ENTREGADOR", "ENTREGADOR_NOME", m::kEntregador1Inativo, false},
        {"CODIGO_ENTREGADOR2", "ENTREGADOR_NOME2", m::kEntregador2Inativo, false},
    };
    for (const Parte& p : partes) {
        // A part is checked only when it has a non-zero code and a shown name.
        if (!codigoInformado(v(p.codigo)) || vazio(v(p.nome))) continue;
        const double entidade =
            p.transportadora
                ? rotinas::BuscaValor(conn, QStringLiteral("QUIRA_VEN.transportadora"),
                                      QStringLiteral("id_entidade"),
                                      QStringLiteral("sequencial_transportadora"), v(p.codigo))
                      .toDouble()
                : entidadeFuncionario(conn, v(p.codigo));
        // The first inactive entity refuses the save with that part's message.
        if (rotinas::EntidadeAtiva(conn, entidade) == 0)
            return recusa(interaction, Icon::Error, texto(p.mensagem));
    }

    // The vehicle is checked last and only when a code is given. Its prompt was already shown, so
    // no field is focused.
    if (!vazio(v("CODIGO_VEICULO")) &&
        !verificaVeiculo(interaction, leVeiculo(conn, v("CODIGO_VEICULO"))))
        return {false, CampoRecusado::Nenhum};
    // A default-constructed ResultadoValidacao means valid.
    return {};
}

}  // namespace desk
