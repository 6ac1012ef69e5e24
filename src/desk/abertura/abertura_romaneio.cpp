/*
 * Runs the checks that open a shipping manifest for loading and then shows the loading station.
 * dadosDaMesa copies the desk's current row and parameters into a DadosAbertura, and b_contarClick
 * passes that through the verifica steps in a fixed order. Any step may show a message and stop
 * the action, so a step runs only when every earlier one has passed. Queries and writes use the
 * connection given at construction; dialogs, the taxpayer check and the station come from the
 * OperacoesAbertura callbacks. The only writes are the manifest's weighing id and the loading-log
 * start row.
 */
#include "abertura_romaneio.h"

#include <stdexcept>

#include "app/interaction.h"
#include "database/connection.h"
#include "database/query.h"
#include "database/routines/config_lookup.h"
#include "desk/abertura/pesagem_placa.h"
#include "desk/mesa_expedicao.h"

namespace desk {

namespace {

// The message constants are UTF-8 byte strings; fromUtf8 keeps their accented letters.
QString texto(const char* utf8) { return QString::fromUtf8(utf8); }

// Stops the action after its message.
[[noreturn]] void para(app::Interaction& interaction, app::Interaction::Icon icone,
                       const char* mensagem) {
    // The answer is ignored because only an OK button is offered. para is declared [[noreturn]],
    // so it relies on app::abortSilently not returning, and callers write no else branch after it.
    interaction.ask(icone, texto(mensagem), {}, app::Interaction::Buttons::Ok);
    app::abortSilently();
}

bool igualA1(const db::Value& v) { return !v.isNull() && v.toDouble() == 1.0; }

QString numeroRomaneio(const db::Value& sequencial) {
    // formatDouble writes no locale grouping and no trailing ".0", so 1234 shows as "1234". A null
    // number leaves "()" in the message.
    return sequencial.isNull() ? QString() : db::formatDouble(sequencial.toDouble());
}

}  // namespace

QString mensagemClientesBloqueados(const db::Value& sequencialRomaneio, const QString& sMsg) {
    // The CR puts the list of blocked customers on its own line after the fixed text.
    return QStringLiteral("OPERAÇÃO NÃO PERMITIDA! O Romaneio (") +
           numeroRomaneio(sequencialRomaneio) +
           QStringLiteral(") possui Cliente(s) Bloqueado(s). ") + QChar(u'\r') + sMsg;
}

DadosAbertura dadosDaMesa(const MesaExpedicao& mesa, const db::Value& codigoEmpresa) {
    DadosAbertura dados;
    dados.EXPEDIDO = mesa.campoAtual("EXPEDIDO");
    dados.SEQUENCIAL_ROMANEIO = mesa.campoAtual("SEQUENCIAL_ROMANEIO");
    dados.ID_PESAGEM = mesa.campoAtual("ID_PESAGEM");
    dados.CONSULTA_SEFAZ = mesa.campoAtual("CONSULTA_SEFAZ");
    dados.CODIGO_EMPRESA = mesa.campoAtual("CODIGO_EMPRESA");
    dados.codigoEmpresa = codigoEmpresa;
    dados.versao_controle_estoque = mesa.versao_controle_estoque;
    const db::Result& parametros = mesa.Q_Parametros.result();
    // When Q_Parametros is closed or has no row, both flags stay null; igualA1 then treats them as
    // off, and the tendal and weighing checks are skipped.
    if (mesa.Q_Parametros.isOpen() && parametros.rowCount() > 0) {
        dados.confirma_peso_expedicao_tendal =
            parametros.value(0, "CONFIRMA_PESO_EXPEDICAO_TENDAL");
        dados.solicita_placa_expedicao = parametros.value(0, "SOLICITA_PLACA_EXPEDICAO");
    }
    return dados;
}

bool ExigeConferenciaPesagem(db::Connection& conn, const db::Value& sequencialRomaneio) {
    const db::Result rows = conn.exec(
        "SELECT /*PRG #7842*/ p.sequencial_pedido\n"
        "  FROM quira_ven.pedido p\n"
        "  JOIN quira_ven.categoria_pedido c\n"
        "    ON c.sequencial_categoria_pedido = p.sequencial_categoria_pedido\n"
        " WHERE c.obriga_conferencia_pesagem = 1\n"
        "   AND p.sequencial_romaneio = :p_sequencial_romaneio\n"
        " LIMIT 1",
        {{"p_sequencial_romaneio", sequencialRomaneio}});
    return !rows.isEmpty();
}

QStringList sqlValidaItem() {
    // Worked example: exit weight 1000 and entry weight 950 give a diferenca of 50. With
    // limite_maximo 30, the item is divergente = 1. With an entry weight of 0 or null, no item is
    // ever divergent. When several equipment rows match the plate, the lateral join takes the
    // lowest codigo_equipamento.
    return {
        QStringLiteral("select /*PRG #7842*/ x.*,"),
        QStringLiteral("       case when coalesce(x.peso_entrada, 0) <> 0"),
        QStringLiteral(
            "             and (x.diferenca > x.limite_maximo or x.diferenca < -x.limite_minimo)"),
        QStringLiteral("            then 1 else 0 end as divergente"),
        QStringLiteral("  from (select pi.id_pesagem_item,"),
        QStringLiteral("               pi.id_pesagem,"),
        QStringLiteral("               pi.peso_saida,"),
        QStringLiteral("               pi.peso_entrada,"),
        QStringLiteral("               substr(pi.justificativa, 1, 200) as justificativa,"),
        QStringLiteral("               pi.usuario_justificativa,"),
        QStringLiteral("               pi.data_justificativa,"),
        QStringLiteral("               pi.peso_saida - coalesce(pi.peso_entrada, 0) as diferenca,"),
        QStringLiteral("               case when coalesce(tp.peso_maximo_frota_balancao, 0) > 0"),
        QStringLiteral("                    then tp.peso_maximo_frota_balancao"),
        QStringLiteral(
            "                    else coalesce(pa.peso_maximo_balancao, 0) end as limite_maximo,"),
        QStringLiteral("               case when coalesce(tp.peso_minimo_frota_balancao, 0) > 0"),
        QStringLiteral("                    then tp.peso_minimo_frota_balancao"),
        QStringLiteral(
            "                    else coalesce(pa.peso_minimo_balancao, 0) end as limite_minimo"),
        QStringLiteral("          from quira_pec.pesagem_item pi"),
        QStringLiteral("          join quira_pec.pesagem p on p.id_pesagem = pi.id_pesagem"),
        QStringLiteral(
            "          left join quira_ven.parametros pa on pa.codigo_empresa = p.codigo_empresa"),
        // The truck's fleet type, its plate compared the way the plate search does.
        QStringLiteral("          left join lateral (select e.codigo_tipo"),
        QStringLiteral("                               from quira_fro.equipamento e"),
        QStringLiteral("                              where %1 = %2")
            .arg(sqlPlacaNormalizada(QStringLiteral("e.numero_placa")),
                 sqlPlacaNormalizada(QStringLiteral("p.placa"))),
        QStringLiteral("                              order by e.codigo_equipamento"),
        QStringLiteral("                              limit 1) e on true"),
        QStringLiteral(
            "          left join quira_fro.tipo_frota tp on tp.codigo_tipo = e.codigo_tipo"),
        QStringLiteral("         where pi.id_pesagem = :id_pesagem) x"),
        QStringLiteral(" order by x.id_pesagem_item desc"),
    };
}

AberturaRomaneio::AberturaRomaneio(db::Connection& conn, app::Interaction& interaction,
                                   OperacoesAbertura operacoes)
    : conn_(conn), interaction_(interaction), operacoes_(std::move(operacoes)) {}

void AberturaRomaneio::b_contarClick(const DadosAbertura& dados) {
    // possuiBalancaParametrizada runs only when set, and stops the action by itself when the
    // station has no scale.
    verificaLiberacao(dados);
    if (operacoes_.possuiBalancaParametrizada) operacoes_.possuiBalancaParametrizada();
    verificaParametrosProducao(dados);
    verificaSenha();
    verificaPesagem(dados);
    verificaContribuintes(dados);
    abreEstacao(dados);
}

void AberturaRomaneio::verificaLiberacao(const DadosAbertura& dados) {
    // A manifest without a current row has nothing to open either.
    if (dados.EXPEDIDO.toDouble() == 0.0)
        para(interaction_, app::Interaction::Icon::Information, mensagens_abertura::kNaoLiberado);
}

void AberturaRomaneio::verificaParametrosProducao(const DadosAbertura& dados) {
    const bool estoqueOnLine = igualA1(rotinas::BuscaConfiguracao(conn_, "ESTOQUE_ON_LINE"));
    // Production parameters are required only when ESTOQUE_ON_LINE is 1 or stock control is
    // version 2.
    if (!estoqueOnLine && dados.versao_controle_estoque != 2) return;

    const db::Result parametros = conn_.exec(
        "SELECT /*PRG #7842*/ P.EXPEDICAO,\n"
        "       P.ESTORNO_EXPEDICAO,\n"
        "       P.TP_MOV_EXPEDICAO_AJUSTE_SAIDA,\n"
        "       P.TP_MOV_EXPEDICAO_AJUSTE_ENTDA\n"
        "  FROM QUIRA_PCP.PARAMETROS P\n"
        " WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA",
        {{"CODIGO_EMPRESA", dados.codigoEmpresa}});
    using Icon = app::Interaction::Icon;
    // The empty check must come before value(0, ...) reads the first row. Each later check stops
    // at the first missing parameter, so the operator sees one message at a time.
    if (parametros.isEmpty())
        para(interaction_, Icon::Warning, mensagens_abertura::kSemParametrosProducao);
    if (parametros.value(0, "EXPEDICAO").isNull())
        para(interaction_, Icon::Warning, mensagens_abertura::kSemSaida);
    if (parametros.value(0, "ESTORNO_EXPEDICAO").isNull())
        para(interaction_, Icon::Warning, mensagens_abertura::kSemEstorno);
    // Either missing adjustment type is enough, but it only matters when the desk confirms tendal
    // weights.
    const bool semAjuste = parametros.value(0, "TP_MOV_EXPEDICAO_AJUSTE_SAIDA").isNull() ||
                           parametros.value(0, "TP_MOV_EXPEDICAO_AJUSTE_ENTDA").isNull();
    if (semAjuste && igualA1(dados.confirma_peso_expedicao_tendal))
        para(interaction_, Icon::Information, mensagens_abertura::kSemQuebraPeso);
}

void AberturaRomaneio::verificaSenha() {
    if (!igualA1(rotinas::BuscaConfiguracao(conn_, "solicita_senha_expedicao"))) return;
    // A required password with no dialog to ask for it is a programming error, thrown rather than
    // shown to the operator.
    if (!operacoes_.senhaExpedicao)
        throw std::logic_error("abertura do romaneio sem o diálogo de senha");
    const bool conectou = operacoes_.senhaExpedicao();
    if (!conectou)
        para(interaction_, app::Interaction::Icon::Information, mensagens_abertura::kSemSenha);
}

void AberturaRomaneio::verificaPesagem(const DadosAbertura& dados) {
    // The truck is weighed only when the desk asks for plates and some order's category demands
    // it.
    if (!igualA1(dados.solicita_placa_expedicao)) return;
    if (!ExigeConferenciaPesagem(conn_, dados.SEQUENCIAL_ROMANEIO)) return;
    if (!operacoes_.placa) throw std::logic_error("abertura do romaneio sem o diálogo de placa");

    QString placa;
    // The plate field is prefilled from the manifest's current weighing; without one it starts
    // empty.
    if (!dados.ID_PESAGEM.isNull())
        placa =
            rotinas::BuscaValor(conn_, "QUIRA_PEC.PESAGEM", "PLACA", "ID_PESAGEM", dados.ID_PESAGEM)
                .toString();

    // The dialog has closed before anything is written.
    const ResultadoPlaca resultado = operacoes_.placa(dados.SEQUENCIAL_ROMANEIO, placa);
    // A cancelled or unsuccessful dialog writes nothing and stops the action.
    if (resultado.pesagem_ok) {
        conn_.exec(
            "UPDATE /*PRG #7842*/ QUIRA_VEN.ROMANEIO R\n"
            "   SET ID_PESAGEM          = :ID_PESAGEM\n"
            " WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
            {{"ID_PESAGEM", resultado.id_pesagem},
             {"SEQUENCIAL_ROMANEIO", dados.SEQUENCIAL_ROMANEIO}});
    } else {
        para(interaction_, app::Interaction::Icon::Information, mensagens_abertura::kSemPesagem);
    }

    // Items are read for the weighing the dialog returned, which may differ from dados.ID_PESAGEM.
    db::Query Q_ValidaItem(sqlValidaItem());
    Q_ValidaItem.bind("id_pesagem", resultado.id_pesagem);
    const db::Result& itens = Q_ValidaItem.open(conn_);
    // A weighing with no items passes. Row 0 is the newest item because of the descending order.
    if (itens.isEmpty()) return;

    using Icon = app::Interaction::Icon;
    // Newest item first: its empty truck must have come back over the weighbridge.
    if (itens.value(0, "PESO_SAIDA").toDouble() != 0.0 &&
        itens.value(0, "PESO_ENTRADA").toDouble() == 0.0)
        para(interaction_, Icon::Warning, mensagens_abertura::kSemPesoEntrada);

    // Every divergent item needs a justification. One made only of spaces counts as none, since
    // the text is trimmed.
    for (int i = 0; i < itens.rowCount(); ++i) {
        if (itens.value(i, "DIVERGENTE").toInt() == 1 &&
            itens.value(i, "JUSTIFICATIVA").toString().trimmed().isEmpty())
            para(interaction_, Icon::Warning, mensagens_abertura::kDivergencia);
    }
}

void AberturaRomaneio::verificaContribuintes(const DadosAbertura& dados) {
    // A null CONSULTA_SEFAZ reads as 0, so manifests without orders skip the taxpayer check.
    if (dados.CONSULTA_SEFAZ.toDouble() <= 0.0) return;
    if (!operacoes_.consultaContribuintes) {
        // With no check available, a manifest with orders is refused rather than opened unchecked.
        interaction_.error(texto(mensagens_abertura::kConsultaIndisponivel));
        app::abortSilently();
    }
    // Released when this step ends, whichever way.
    const std::unique_ptr<ConsultaContribuintes> consulta = operacoes_.consultaContribuintes();
    const SituacaoContribuintes situacao =
        consulta->gerenciaConsultaClienteSefaz(dados.SEQUENCIAL_ROMANEIO);
    // Blocked customers stop the action before the operator is asked about unchecked orders.
    if (situacao.bloqueado) {
        interaction_.error(mensagemClientesBloqueados(dados.SEQUENCIAL_ROMANEIO, situacao.sMsg));
        app::abortSilently();
    }
    if (situacao.qtdeNaoConsultado > 0) {
        const auto resposta = interaction_.ask(app::Interaction::Icon::Confirmation,
                                               texto(mensagens_abertura::kPedidosSemConsulta), {},
                                               app::Interaction::Buttons::YesNo);
        // Both the operator's Yes and validarPedidosSemConsulta returning true are needed to go
        // on.
        if (resposta != app::Interaction::Answer::Yes) app::abortSilently();
        if (!consulta->validarPedidosSemConsulta()) app::abortSilently();
    }
}

bool AberturaRomaneio::registraInicioCarregamento(const db::Value& sequencialRomaneio) {
    db::Query Q_RomaneioLog({
        QStringLiteral(" SELECT /*PRG #7842*/ * FROM QUIRA_VEN.ROMANEIO_LOG"),
        QStringLiteral("  WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO"),
    });
    Q_RomaneioLog.bind("SEQUENCIAL_ROMANEIO", sequencialRomaneio);
    // An existing log row means loading already started; the row is kept and false is returned.
    if (!Q_RomaneioLog.open(conn_).isEmpty()) return false;
    // Two desks opening the same manifest at once still leave a single start row.
    const db::Result inserido = conn_.exec(
        " INSERT /*PRG #7842*/ INTO QUIRA_VEN.ROMANEIO_LOG\n"
        "        (SEQUENCIAL_ROMANEIO, DATA_INICIO, USUARIO_INICIO)\n"
        " VALUES (:SEQUENCIAL_ROMANEIO, statement_timestamp()::timestamp, session_user)\n"
        " ON CONFLICT DO NOTHING",
        {{"SEQUENCIAL_ROMANEIO", sequencialRomaneio}});
    // If a concurrent insert won the race, ON CONFLICT DO NOTHING leaves 0 affected rows, and
    // false is returned here too.
    return inserido.affectedRows() == 1;
}

void AberturaRomaneio::abreEstacao(const DadosAbertura& dados) {
    // The list is re-read however the station ends, with the station released first.
    try {
        std::unique_ptr<EstacaoCarregamento> estacao;
        // With criaEstacao unset or returning null, no log row is written and no station is shown,
        // but the list is still re-read.
        if (operacoes_.criaEstacao) estacao = operacoes_.criaEstacao(dados, false);
        if (estacao) {
            // The return value is ignored, so a manifest that already has a start row still opens
            // its station.
            registraInicioCarregamento(dados.SEQUENCIAL_ROMANEIO);
            estacao->mostra();
        }
    } catch (...) {
        // The rethrow lets the abort or error keep travelling to the caller after the list is
        // re-read.
        if (operacoes_.reabreRomaneios) operacoes_.reabreRomaneios();
        throw;
    }
    if (operacoes_.reabreRomaneios) operacoes_.reabreRomaneios();
}

}  // namespace desk
