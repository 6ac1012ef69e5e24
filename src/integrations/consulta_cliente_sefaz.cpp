/*
 * Checks the customers of a manifest's orders against the state registry and records what each
 * check concluded. ConsultaClientesRomaneio resets the result fields, selects one row per order
 * and kind of customer, and sends each row down one path: already blocked, not a "J" customer
 * (marked enabled without a query), interrupted, or queried through TF_SEFAZ in consultaCliente.
 * Most paths write the order's situation code (H, B or N) through AtualizaSituacaoSefazPedido, and
 * some also add an occurrence and a block entry; every path reports through escreve, which keeps
 * linhas_ and the report in step. bloqueado, sMsg and qtdeNaoConsultado build up across rows and
 * are read after the check, when validarPedidosSemConsulta decides whether unchecked orders may
 * ship.
 */
#include "consulta_cliente_sefaz.h"

#include "app/interaction.h"
#include "database/connection.h"
#include "database/transaction.h"

namespace sefaz {

namespace {

// History text of the occurrence for any query the gateway answered, whatever the answer said.
const QString kHistoricoConsulta = QStringLiteral("Consulta Automática Sefaz");
// History text of the occurrence when the gateway gave no answer; it goes with the failure text or
// whatever answer exists.
const QString kHistoricoSemConexao = QStringLiteral(
    "Não foi possível efetuar a consulta na Sefaz no momento da Expedição por problemas com "
    "conexão na Internet.");

// Each suffix fills the last two columns of a report row: the registry situation, then whether the
// customer ends up blocked.
const QString kSufixoHabilitado = QStringLiteral(" HABILITADO      |     NÃO    |");
const QString kSufixoBloqueado = QStringLiteral(" BLOQUEADO       |     SIM    |");
const QString kSufixoIsento = QStringLiteral(" ISENTO          |     NÃO    |");
const QString kSufixoUfSemWebservice = QStringLiteral(" UF sem Webservice|     NÃO    |");
const QString kSufixoNaoConsultado = QStringLiteral(" NAO CONSULTADO  |     NÃO    |");
// For a customer whose latest history entry is already a block: no query is made, but the row
// still shows it as blocked.
const QString kSufixoBloqueadoSemConsulta = QStringLiteral(" NAO CONSULTADO  |     SIM    |");
// Written in place of a whole row, without the order/customer prefix.
const QString kLinhaErro = QStringLiteral("***ERRO NA CONSULTA A SEFAZ***");

// Order and customer codes arrive as database values and are printed through their double form.
QString numero(const db::Value& v) { return db::formatDouble(v.toDouble()); }

}  // namespace

// One selected row: a customer to check for one order, either the order's own customer or its
// remittance customer.
struct ConsultaClienteSefaz::Cliente {
    db::Value sequencialPedido;
    int tipoConsulta = 1;  // 1 the order's customer, 2 the remittance customer
    double codigoEmpresa = 0;
    db::Value codigoCliente;
    QString cgc;
    QString uf;
    QString nomeFantasia;
    QString tipoPessoa;
};

// Without a gateway passed in, one is built on the same connection, so sefaz_ is never null after
// construction.
ConsultaClienteSefaz::ConsultaClienteSefaz(db::Connection& conn, std::shared_ptr<TF_SEFAZ> sefaz)
    : conn_(conn), sefaz_(std::move(sefaz)) {
    if (!sefaz_) sefaz_ = std::make_shared<TF_SEFAZ>(conn_);
}

// An order without a category, or with a null flag, counts as 1. For example, two orders with
// flags 0 and null sum to 1, so the manifest requires the check.
bool ConsultaClienteSefaz::ExigeConsultaSefaz(double romaneio) {
    const db::Value qtde = conn_.scalar(
        "SELECT /*PRG #9001*/ SUM(COALESCE(CP.CONSULTA_SIT_CLIENTE_SEFAZ, 1)) AS QTDE\n"
        "  FROM QUIRA_VEN.PEDIDO P\n"
        "  LEFT JOIN QUIRA_VEN.CATEGORIA_PEDIDO CP\n"
        "         ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO\n"
        " WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
        {{"SEQUENCIAL_ROMANEIO", romaneio}});
    return qtde.toDouble() > 0;
}

// The latest entry wins: newest date first, undated entries last, and the higher id breaks ties.
// The value is trimmed so a padded "B" still compares equal.
QString ConsultaClienteSefaz::SituacaoBloqueioCliente(double codigoCliente) {
    return conn_
        .scalar(
            "SELECT /*PRG #9001*/ H.TIPO\n"
            "  FROM QUIRA_FIN.HISTORICO_BLOQUEIO_CLIENTE H\n"
            " WHERE H.CODIGO_CLIENTE = :CODIGO_CLIENTE\n"
            " ORDER BY H.DATA DESC NULLS LAST, H.ID_HISTORICO_BLOQUEIO DESC\n"
            " LIMIT 1",
            {{"CODIGO_CLIENTE", codigoCliente}})
        .toString()
        .trimmed();
}

// Every report row goes through here, so linhas_ always matches what the report window received.
void ConsultaClienteSefaz::escreve(RelatorioConsulta& relatorio, const QString& texto,
                                   CorLinha cor) {
    linhas_.push_back({texto, cor});
    relatorio.linha(texto, cor);
}

// Codes build up in check order: blocking customers 15 and 27 gives "15\r27". A customer blocked
// on two orders appears twice.
void ConsultaClienteSefaz::bloqueia(double codigoCliente) {
    bloqueado = true;
    if (!sMsg.isEmpty()) sMsg += QLatin1Char('\r');
    sMsg += db::formatDouble(codigoCliente);
}

// The flag is read by the loop before each query and by consultaCliente after the gateway returns;
// the gateway call is told to stop as well.
void ConsultaClienteSefaz::interrompe() {
    interrompida_ = true;
    sefaz_->interrompe();
}

// Every result field is reset so the fields describe only this run.
void ConsultaClienteSefaz::ConsultaClientesRomaneio(RelatorioConsulta& relatorio) {
    bloqueado = false;
    qtdeNaoConsultado = 0;
    sMsg.clear();
    linhas_.clear();
    interrompida_ = false;
    relatorio.limpa();
    const QString romaneio = db::formatDouble(romaneioConsulta);

    // The order's customer when the category asks for it, and the remittance customer
    // when the order also ships a remittance note; a manifest loaded at the store
    // checks only the orders that ship from the plant's dock.
    const db::Result clientes = conn_.exec(
        "SELECT /*PRG #9001*/ X.*, COUNT(*) OVER () AS TOTAL\n"
        "  FROM (SELECT P.SEQUENCIAL_PEDIDO, 1 AS TIPO_CONSULTA, P.CODIGO_EMPRESA,\n"
        "               C.CODIGO_CLIENTE, C.CGC, C.UF,\n"
        "               RPAD(COALESCE(C.NOME_FANTASIA, ''), 22) AS NOME_FANTASIA, C.TIPO_PESSOA\n"
        "          FROM QUIRA_VEN.PEDIDO P\n"
        "          JOIN QUIRA_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO\n"
        "          JOIN QUIRA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE\n"
        "          LEFT JOIN QUIRA_VEN.CATEGORIA_PEDIDO CP\n"
        "                 ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO\n"
        "         WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO\n"
        "           AND COALESCE(CP.CONSULTA_SIT_CLIENTE_SEFAZ, 1) = 1\n"
        "           AND (COALESCE(R.LOCAL_EXPEDICAO, ' ') <> 'M' OR P.LOCAL_EXPEDICAO = 'L')\n"
        "        UNION ALL\n"
        "        SELECT P.SEQUENCIAL_PEDIDO, 2 AS TIPO_CONSULTA, P.CODIGO_EMPRESA,\n"
        "               C.CODIGO_CLIENTE, C.CGC, C.UF,\n"
        "               RPAD(COALESCE(C.NOME_FANTASIA, ''), 22) AS NOME_FANTASIA, C.TIPO_PESSOA\n"
        "          FROM QUIRA_VEN.PEDIDO P\n"
        "          JOIN QUIRA_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO\n"
        "          JOIN QUIRA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE_REMESSA\n"
        "          LEFT JOIN QUIRA_VEN.CATEGORIA_PEDIDO CP\n"
        "                 ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO\n"
        "         WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO\n"
        "           AND COALESCE(CP.GERAR_NOTA_REMESSA, 0) = 1\n"
        "           AND (COALESCE(R.LOCAL_EXPEDICAO, ' ') <> 'M' OR P.LOCAL_EXPEDICAO = 'L')) X\n"
        " ORDER BY X.SEQUENCIAL_PEDIDO, X.TIPO_CONSULTA",
        {{"SEQUENCIAL_ROMANEIO", romaneioConsulta}});

    // With no rows the plain text replaces the report: no header and no progress maximum.
    if (clientes.isEmpty()) {
        const QString texto = QStringLiteral("NÃO EXISTEM PEDIDOS PARA CONSULTAR");
        linhas_.push_back({texto, CorLinha::Preto});
        relatorio.texto(texto);
        relatorio.legenda(QStringLiteral("Consulta do Romaneio %1 concluída.").arg(romaneio));
        return;
    }

    relatorio.legenda(QStringLiteral("Consultando o Romaneio... ") + romaneio);
    // TOTAL comes from a window count, so every row carries the same number and row 0 is enough.
    relatorio.progressoMaximo(static_cast<int>(clientes.value(0, "TOTAL").toInt()));
    escreve(relatorio, kLinhaSeparadora, CorLinha::Preto);
    escreve(relatorio, kLinhaTitulo, CorLinha::Preto);
    escreve(relatorio, kLinhaSeparadora, CorLinha::Preto);

    for (int row = 0; row < clientes.rowCount(); ++row) {
        relatorio.avancaProgresso();
        Cliente c;
        c.sequencialPedido = clientes.value(row, "SEQUENCIAL_PEDIDO");
        c.tipoConsulta = static_cast<int>(clientes.value(row, "TIPO_CONSULTA").toInt());
        c.codigoEmpresa = clientes.value(row, "CODIGO_EMPRESA").toDouble();
        c.codigoCliente = clientes.value(row, "CODIGO_CLIENTE");
        // Digits only: the number the gateway, the cache and the file name take.
        c.cgc = SoNumeros(clientes.value(row, "CGC").toString());
        c.uf = clientes.value(row, "UF").toString().trimmed();
        // Padded or cut to exactly 22 characters so the customer column keeps its width in every
        // row.
        c.nomeFantasia =
            clientes.value(row, "NOME_FANTASIA").toString().leftJustified(22, u' ', true);
        c.tipoPessoa = clientes.value(row, "TIPO_PESSOA").toString().trimmed();

        // If the codes print as 1234 and 56, the prefix is "|    1234|      56-" followed by the
        // 22-character name and "|".
        const QString prefixo = QLatin1Char('|') + numero(c.sequencialPedido).rightJustified(8) +
                                QLatin1Char('|') + numero(c.codigoCliente).rightJustified(8) +
                                QLatin1Char('-') + c.nomeFantasia + QLatin1Char('|');
        try {
            const double codigo = c.codigoCliente.toDouble();
            // The block check comes first: a customer already blocked is never queried, and its
            // order's situation is left as it was.
            if (SituacaoBloqueioCliente(codigo) == QLatin1String("B")) {
                escreve(relatorio, prefixo + kSufixoBloqueadoSemConsulta, CorLinha::Vermelho);
                bloqueia(codigo);
            } else if (c.tipoPessoa != QLatin1String("J")) {
                db::Transaction tx(conn_);
                AtualizaSituacaoSefazPedido(c, QStringLiteral("H"));
                tx.commit();
                escreve(relatorio, prefixo + kSufixoHabilitado, CorLinha::Verde);
            } else if (interrompida_) {
                naoConsultado(c, prefixo, relatorio);
            } else {
                consultaCliente(c, prefixo, relatorio);
            }
        } catch (const std::exception&) {
            // Whatever went wrong, this customer was not checked: the manifest may
            // only open through the release question, its right and its password.
            qtdeNaoConsultado += 1;
            escreve(relatorio, kLinhaErro, CorLinha::Vermelho);
        }
    }
    escreve(relatorio, kLinhaSeparadora, CorLinha::Preto);
    // The caption tells the window whether the run ended normally or was stopped.
    relatorio.legenda(interrompida_
                          ? QStringLiteral("Consulta do Romaneio %1 interrompida.").arg(romaneio)
                          : QStringLiteral("Consulta do Romaneio %1 concluída.").arg(romaneio));
}

// Marks the order "N" in its own transaction, commits, and only then counts the customer as not
// checked.
void ConsultaClienteSefaz::naoConsultado(const Cliente& c, const QString& prefixo,
                                         RelatorioConsulta& relatorio) {
    db::Transaction tx(conn_);
    AtualizaSituacaoSefazPedido(c, QStringLiteral("N"));
    tx.commit();
    qtdeNaoConsultado += 1;
    escreve(relatorio, prefixo + kSufixoNaoConsultado, CorLinha::Preto);
}

void ConsultaClienteSefaz::consultaCliente(const Cliente& c, const QString& prefixo,
                                           RelatorioConsulta& relatorio) {
    const double codigo = c.codigoCliente.toDouble();
    // The company code picks the gateway used for this query; the returned int is compared against
    // the Resultado values below.
    const int resultado = sefaz_->ConsultaCNPJ(c.cgc, c.uf, c.codigoEmpresa, codigo);
    // Stopped while the gateway was waited for: the answer, if any, is not used.
    if (interrompida_) return naoConsultado(c, prefixo, relatorio);
    // A reference into the gateway's own record of this query, read before the transaction opens.
    const TXMLCadastro& cadastro = sefaz_->XMLCadastro();

    // The gateway call is over before anything is written: no row stays locked while
    // the registry is asked.
    db::Transaction tx(conn_);
    QString sufixo;
    CorLinha cor = CorLinha::Verde;
    bool semConsulta = false;
    // Habilitado, Inconclusivo and UfSemWebservice all mark the order "H" so it may ship; only the
    // report suffix differs.
    switch (resultado) {
        case Habilitado:
            RegistraOcorrenciaCliente(c, kHistoricoConsulta, cadastro.XML);
            AtualizaSituacaoSefazPedido(c, QStringLiteral("H"));
            sufixo = kSufixoHabilitado;
            break;
        // Marking "B" and adding a block entry means the next check finds "B" in
        // SituacaoBloqueioCliente and skips the query.
        case NaoHabilitado:
            RegistraOcorrenciaCliente(c, kHistoricoConsulta, cadastro.XML);
            AtualizaSituacaoSefazPedido(c, QStringLiteral("B"));
            RegistraBloqueioCliente(codigo);
            sufixo = kSufixoBloqueado;
            cor = CorLinha::Vermelho;
            break;
        case Inconclusivo:
            RegistraOcorrenciaCliente(c, kHistoricoConsulta, cadastro.XML);
            AtualizaSituacaoSefazPedido(c, QStringLiteral("H"));
            sufixo = kSufixoIsento;
            break;
        case UfSemWebservice:
            RegistraOcorrenciaCliente(c, kHistoricoConsulta, cadastro.XML);
            AtualizaSituacaoSefazPedido(c, QStringLiteral("H"));
            sufixo = kSufixoUfSemWebservice;
            break;
        // Reached for NaoConsultado and for any value outside the enum.
        default:
            // No answer: the order waits for a release (the answer or, without one,
            // the failure's text goes with the occurrence).
            RegistraOcorrenciaCliente(
                c, kHistoricoSemConexao,
                cadastro.XML.isEmpty() ? cadastro.MotivoRetorno : cadastro.XML);
            AtualizaSituacaoSefazPedido(c, QStringLiteral("N"));
            sufixo = kSufixoNaoConsultado;
            cor = CorLinha::Preto;
            semConsulta = true;
            break;
    }
    tx.commit();

    // The counters change only after the commit. If a write throws, bloqueado and sMsg stay
    // untouched, and the caller's catch counts the customer as not checked.
    if (resultado == NaoHabilitado) bloqueia(codigo);
    if (semConsulta) qtdeNaoConsultado += 1;
    escreve(relatorio, prefixo + sufixo, cor);
}

// A tipoConsulta of 2 writes the remittance column; any other value writes the expedition column.
void ConsultaClienteSefaz::AtualizaSituacaoSefazPedido(const Cliente& c, const QString& situacao) {
    // The column is a code constant chosen by the kind of customer.
    const char* sql =
        c.tipoConsulta == 2
            ? "UPDATE /*PRG #9001*/ QUIRA_VEN.PEDIDO SET SITUACAO_SEFAZ_REMESSA = :SITUACAO\n"
              " WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO"
            : "UPDATE /*PRG #9001*/ QUIRA_VEN.PEDIDO SET SITUACAO_SEFAZ_EXPEDICAO = :SITUACAO\n"
              " WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO";
    conn_.exec(sql, {{"SITUACAO", situacao}, {"SEQUENCIAL_PEDIDO", c.sequencialPedido}});
}

void ConsultaClienteSefaz::RegistraOcorrenciaCliente(const Cliente& c, const QString& historico,
                                                     const QString& resposta) {
    // NULL || text is NULL: without an answer both file columns stay null.
    const bool comArquivo = !resposta.isEmpty();
    // The file name is the customer's digits followed by the day as DDMMYYYY and ".xml".
    // TIPO_CONSULTA 'Z' and TIPO_OCORRENCIA 0 are fixed for every occurrence written here.
    conn_.exec(
        "INSERT /*PRG #9001*/ INTO QUIRA_FIN.OCORRENCIA_CLIENTE (\n"
        "       SEQUENCIAL_OCORRENCIA_CLIENTE, CODIGO_CLIENTE, DATA, TIPO_CONSULTA,\n"
        "       TIPO_OCORRENCIA, HISTORICO, DATA_CRIACAO, USUARIO, ARQUIVO, NOME_ARQUIVO)\n"
        "VALUES (nextval('quira_fin.sq_ocorrencia_cliente'), :CODIGO_CLIENTE,\n"
        "        statement_timestamp()::timestamp, 'Z', 0, :HISTORICO,\n"
        "        statement_timestamp()::timestamp, session_user, :ARQUIVO,\n"
        "        CAST(:PREFIXO_ARQUIVO AS text) || to_char(statement_timestamp(), 'DDMMYYYY') || "
        "'.xml')",
        {{"CODIGO_CLIENTE", c.codigoCliente},
         {"HISTORICO", historico},
         {"ARQUIVO", comArquivo ? db::Value(resposta) : db::Value()},
         {"PREFIXO_ARQUIVO", comArquivo ? db::Value(c.cgc) : db::Value()}});
}

// TIPO 'B' is the value SituacaoBloqueioCliente reports, so this entry becomes the customer's
// latest state.
void ConsultaClienteSefaz::RegistraBloqueioCliente(double codigoCliente) {
    conn_.exec(
        "INSERT /*PRG #9001*/ INTO QUIRA_FIN.HISTORICO_BLOQUEIO_CLIENTE (\n"
        "       ID_HISTORICO_BLOQUEIO, DATA, MOTIVO, TIPO, CODIGO_CLIENTE, USUARIO, TIPO_MOTIVO)\n"
        "VALUES (nextval('quira_fin.sq_historico_bloqueio_cliente'),\n"
        "        statement_timestamp()::timestamp, 'NEGATIVADO - INATIVO NA SEFAZ', 'B',\n"
        "        :CODIGO_CLIENTE, session_user, 7)",
        {{"CODIGO_CLIENTE", codigoCliente}});
}

bool ConsultaClienteSefaz::validarPedidosSemConsulta(app::Interaction& interaction,
                                                     const AprovacaoSenha& aprovacao) {
    // The right is that of the person whose password was typed: the desk's account is
    // the workstation's, whoever sits at it.
    const QString usuario = aprovacao ? aprovacao().trimmed() : QString();
    // No accepted password returns false with no warning shown.
    if (usuario.isEmpty()) return false;
    // The user name matches regardless of case. When several accounts share it, the one with the
    // highest release flag is taken, and null flags come last.
    const db::Result funcionario = conn_.exec(
        " SELECT /*PRG #9001*/ f.libera_pedido_sem_sintegra, f.username \n"
        "   FROM quira_rh.funcionario f\n"
        "  WHERE upper(f.username) = upper(:USUARIO)\n"
        "  ORDER BY f.libera_pedido_sem_sintegra DESC NULLS LAST\n"
        "  LIMIT 1",
        {{"USUARIO", usuario}});
    // The flag must be exactly 1. A missing employee or any other value gives the warning followed
    // by a silent abort.
    if (funcionario.isEmpty() ||
        funcionario.value(0, "libera_pedido_sem_sintegra").toDouble() != 1) {
        interaction.warn(QStringLiteral("Usuário sem permissão para Liberar Romaneio"));
        app::abortSilently();
    }
    return true;
}

}  // namespace sefaz
