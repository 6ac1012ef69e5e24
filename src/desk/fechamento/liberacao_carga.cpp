/*
 * Records a maximum-load release for a manifest's group and queues an e-mail about it.
 * liberacaoCargaMaxima drives the steps. It stops early when a release exists or the group has no
 * weighing. It then asks for a password and later a reason through the two OperacoesLiberacaoCarga
 * callbacks, checks the user's permission and fills the row with preparaLiberacao. Finally it
 * inserts the log row and hands off to EnviaNotificacaoLiberacaoCarga, which fills the company's
 * template with mensagemLiberacaoCarga. Every statement runs on the one connection held by
 * reference, and every message goes through the held Interaction.
 */
#include "liberacao_carga.h"

#include "app/interaction.h"
#include "database/connection.h"
#include "database/routines/config_lookup.h"
#include "database/routines/session_routines.h"
#include "database/transaction.h"
#include "desk/consultas_mesa.h"
#include "desk/fechamento/mensagens_fechamento.h"

namespace desk {

namespace m = mensagens_fechamento;

namespace {

// Weights in the notice: a plain decimal number.
QString numero(const db::Value& v) { return db::formatDouble(v.toDouble()); }

}  // namespace

// Counts characters with nothing trimmed, so twenty spaces pass; a reason of 19 characters fails
// and one of 20 passes.
bool motivoLiberacaoValido(const QString& motivo) { return motivo.size() >= kMotivoMinimo; }

QString mensagemLiberacaoCarga(QString modelo, const DadosLiberacaoCarga& dados,
                               const QString& motivo) {
    // Tags are replaced in this order, each wherever it appears. The reason goes last, so tags an
    // operator types into it stay as typed. Weights become plain decimals through numero, and the
    // plate is its text.
    const std::pair<const char*, QString> marcas[] = {
        {"<DIFERENCA_PESO_ROMANEIO>", numero(dados.RESTANTE_CARGA)},
        {"<CAPACIDADE_CARGA_VEICULO>", numero(dados.CAPACIDADE_CARGA)},
        {"<PESO_ROMANEIO>", numero(dados.CARREGADO_CARGA)},
        {"<TARA_VEICULO>", numero(dados.TARA_KG)},
        {"<PLACA_VEICULO>", dados.NUMERO_PLACA.toString()},
        {"<MOTIVO_LIBERACAO>", motivo},
    };
    for (const auto& [marca, valor] : marcas)
        modelo.replace(QString::fromLatin1(marca), valor, Qt::CaseInsensitive);
    return modelo;
}

// Keeps the connection and interaction by reference, so both must outlive this object; an empty
// callback in operacoes ends the release as a cancelled dialog would.
LiberacaoCarga::LiberacaoCarga(db::Connection& conn, app::Interaction& interaction,
                               OperacoesLiberacaoCarga operacoes)
    : conn_(conn), interaction_(interaction), operacoes_(std::move(operacoes)) {}

DadosLiberacaoCarga LiberacaoCarga::preparaLiberacao(const db::Value& sequencialRomaneio,
                                                     const QString& usuario) {
    DadosLiberacaoCarga d;
    // Only fills the row's id, user and server date and time; nothing is written here, the insert
    // is made by liberacaoCargaMaxima once a reason is confirmed.
    d.ID_LOG_PERMISSAO_CARGA_EXP = rotinas::ProximoValorSequence(
        conn_, QStringLiteral("QUIRA_VEN.SQ_LOG_PERMISSAO_CARGA_EXP"));
    d.USUARIO = usuario;
    d.DATA_LIBERACAO = rotinas::DataHoraServidor(conn_);
    // A grouped manifest answers with its master's number, and with the master's weighing or else
    // its own. For example, manifest 120 whose master is 100 gives MESTRE 100, so the release is
    // kept against 100. A manifest without a master answers with itself.
    const db::Result romaneio = conn_.exec(
        "SELECT /*PRG #7842*/ R.SEQUENCIAL_ROMANEIO,\n"
        "       TO_CHAR(R.DATA_SAIDA, 'DD/MM/YYYY HH24:MI:SS') AS DATA_SAIDA,\n"
        "       COALESCE(M.ID_PESAGEM, R.ID_PESAGEM) AS ID_PESAGEM,\n"
        "       COALESCE(M.SEQUENCIAL_ROMANEIO, R.SEQUENCIAL_ROMANEIO) AS MESTRE\n"
        "  FROM QUIRA_VEN.ROMANEIO R\n"
        "  LEFT JOIN QUIRA_VEN.ROMANEIO M ON M.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO_MESTRE\n"
        " WHERE R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
        {{"SEQUENCIAL_ROMANEIO", sequencialRomaneio}});
    d.DESCRICAO_ROMANEIO = sequencialRomaneio.toString() + QStringLiteral(" - Data Saída: ") +
                           romaneio.first("DATA_SAIDA").toString();
    d.ID_PESAGEM = romaneio.first("ID_PESAGEM");
    d.SEQUENCIAL_ROMANEIO = romaneio.first("MESTRE");

    // Q_DadosVeiculo: the loaded weight of the whole group against the capacity of the
    // vehicle whose plate is the weighing's.
    const db::Result veiculo = conn_.exec(
        "SELECT /*PRG #7842*/ EQ.CAPACIDADE_CARGA - X.PESO_EXPEDIDO AS RESTANTE_CARGA,\n"
        "       EQ.CAPACIDADE_CARGA, X.PESO_EXPEDIDO AS CARREGADO_CARGA, X.PESO_EXPEDIDO,\n"
        "       EQ.TARA_KG, EQ.NUMERO_PLACA, PS.ID_PESAGEM, X.SEQUENCIAL_ROMANEIO\n"
        "  FROM (SELECT M.SEQUENCIAL_ROMANEIO, M.ID_PESAGEM,\n"
        "               COALESCE(SUM(COALESCE(IL.PESO, 0)), 0) AS PESO_EXPEDIDO\n"
        "          FROM QUIRA_VEN.ROMANEIO R2\n"
        "          JOIN QUIRA_VEN.ROMANEIO M\n"
        "            ON M.SEQUENCIAL_ROMANEIO = COALESCE(R2.SEQUENCIAL_ROMANEIO_MESTRE,"
        " R2.SEQUENCIAL_ROMANEIO)\n"
        "          LEFT JOIN QUIRA_VEN.ROMANEIO G\n"
        "            ON G.SEQUENCIAL_ROMANEIO = M.SEQUENCIAL_ROMANEIO\n"
        "            OR G.SEQUENCIAL_ROMANEIO_MESTRE = M.SEQUENCIAL_ROMANEIO\n"
        "          LEFT JOIN QUIRA_VEN.PEDIDO P ON P.SEQUENCIAL_ROMANEIO = G.SEQUENCIAL_ROMANEIO\n"
        "          LEFT JOIN QUIRA_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO\n"
        "          LEFT JOIN QUIRA_VEN.ITEM_PEDIDO_LOTE IL\n"
        "            ON IL.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM_PEDIDO\n"
        "         WHERE R2.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO\n"
        "         GROUP BY M.SEQUENCIAL_ROMANEIO, M.ID_PESAGEM) X\n"
        "  JOIN QUIRA_PEC.PESAGEM PS ON PS.ID_PESAGEM = X.ID_PESAGEM\n"
        "  JOIN QUIRA_FRO.EQUIPAMENTO EQ\n"
        "    ON UPPER(REPLACE(REPLACE(TRIM(EQ.NUMERO_PLACA), ' ', ''), '-', ''))\n"
        "     = UPPER(REPLACE(REPLACE(TRIM(PS.PLACA), ' ', ''), '-', ''))\n"
        " LIMIT 1",
        {{"SEQUENCIAL_ROMANEIO", sequencialRomaneio}});
    // No row when the group has no weighing or no equipment carries the weighing's plate; the
    // vehicle figures then keep their default-constructed values.
    if (!veiculo.isEmpty()) {
        d.NUMERO_PLACA = veiculo.first("NUMERO_PLACA");
        d.TARA_KG = veiculo.first("TARA_KG");
        d.CAPACIDADE_CARGA = veiculo.first("CAPACIDADE_CARGA");
        d.CARREGADO_CARGA = veiculo.first("CARREGADO_CARGA");
        d.RESTANTE_CARGA = veiculo.first("RESTANTE_CARGA");
    }
    return d;
}

bool LiberacaoCarga::liberacaoCargaMaxima(const db::Value& sequencialRomaneio) {
    // An existing release passes at once, with nothing asked or written.
    if (possuiLiberacaoCargaMaxima(conn_, sequencialRomaneio)) return true;
    // Checked before the password, so a group without a weighing is refused with nothing asked.
    if (!possuiPesagemCadastrada(conn_, sequencialRomaneio)) {
        interaction_.warn(
            QString::fromUtf8(m::kSemPesagemLiberarCarga).arg(sequencialRomaneio.toString()));
        return false;
    }
    // A missing callback and a dialog left without a valid password both give nullopt and end
    // silently with false.
    const std::optional<QString> usuario =
        operacoes_.verificaSenha ? operacoes_.verificaSenha() : std::nullopt;
    if (!usuario) return false;
    // Looked up by user name regardless of case, with the typed name trimmed; among several
    // employees with one name the lowest code wins. Null or any value other than 1 refuses with an
    // error.
    const db::Value permite = conn_.scalar(
        "SELECT /*PRG #7842*/ PERMITE_LIBERAR_CARGA_EXP FROM QUIRA_RH.FUNCIONARIO\n"
        " WHERE UPPER(USERNAME) = UPPER(TRIM(:USUARIO))\n"
        " ORDER BY CODIGO_FUNCIONARIO LIMIT 1",
        {{"USUARIO", *usuario}});
    if (permite.isNull() || permite.toDouble() != 1.0) {
        interaction_.error(QString::fromUtf8(m::kSemPermissaoLiberarCarga).arg(*usuario));
        return false;
    }

    // Built only after the permission check, so a refused user never reaches the sequence.
    const DadosLiberacaoCarga dados = preparaLiberacao(sequencialRomaneio, *usuario);
    const std::optional<QString> motivo =
        operacoes_.justificativa ? operacoes_.justificativa(dados) : std::nullopt;
    // A cancelled dialog or a reason shorter than kMotivoMinimo ends with false and nothing
    // written.
    if (!motivo || !motivoLiberacaoValido(*motivo)) return false;

    // The row is keyed by the master's number and weighing from preparaLiberacao, not by the
    // manifest asked for.
    conn_.exec(
        "INSERT /*PRG #7842*/ INTO QUIRA_VEN.LOG_PERMISSAO_CARGA_EXP\n"
        "       (ID_LOG_PERMISSAO_CARGA_EXP, ID_PESAGEM, SEQUENCIAL_ROMANEIO, USUARIO,\n"
        "        DATA_LIBERACAO, MOTIVO_LIBERACAO)\n"
        "VALUES (:ID_LOG_PERMISSAO_CARGA_EXP, :ID_PESAGEM, :SEQUENCIAL_ROMANEIO, :USUARIO,\n"
        "        :DATA_LIBERACAO, :MOTIVO_LIBERACAO)",
        {{"ID_LOG_PERMISSAO_CARGA_EXP", dados.ID_LOG_PERMISSAO_CARGA_EXP},
         {"ID_PESAGEM", dados.ID_PESAGEM},
         {"SEQUENCIAL_ROMANEIO", dados.SEQUENCIAL_ROMANEIO},
         {"USUARIO", dados.USUARIO},
         {"DATA_LIBERACAO", dados.DATA_LIBERACAO},
         {"MOTIVO_LIBERACAO", *motivo}});
    // The notice's result is not used: once the row is inserted the release stands, and a failed
    // notice only shows its message.
    EnviaNotificacaoLiberacaoCarga(dados, *motivo);
    return true;
}

bool LiberacaoCarga::EnviaNotificacaoLiberacaoCarga(const DadosLiberacaoCarga& dados,
                                                    const QString& motivo) {
    const db::Result parametros = conn_.exec(
        "SELECT /*PRG #7842*/ P.ID_AUTO_TEXTO_EXPED_LOGISTICA, P.EMAIL_DEST_EXPED_LOGISTICA,\n"
        "       AT.ASSUNTO, AT.MENSAGEM, R.CODIGO_EMPRESA\n"
        "  FROM QUIRA_VEN.ROMANEIO R\n"
        "  JOIN QUIRA_VEN.PARAMETROS P ON P.CODIGO_EMPRESA = R.CODIGO_EMPRESA\n"
        "  LEFT JOIN QUIRA.AUTO_TEXTO AT ON AT.ID_AUTO_TEXTO = P.ID_AUTO_TEXTO_EXPED_LOGISTICA\n"
        " WHERE R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
        {{"SEQUENCIAL_ROMANEIO", dados.SEQUENCIAL_ROMANEIO}});
    // Nothing configured is no failure. No parameter row for the manifest's company, or a template
    // id of 0, returns true with nothing queued.
    if (parametros.isEmpty() || parametros.first("ID_AUTO_TEXTO_EXPED_LOGISTICA").toDouble() == 0)
        return true;

    // The sender is notification process 5's default sender, or else an e-mail of the employee
    // whose user name is the database user; the first row returned is used.
    const db::Result remetente = conn_.exec(
        "SELECT /*PRG #7842*/ PN.REMETENTE_DEFAULT FROM QUIRA.PROCESSO_NOTIFICACAO PN\n"
        " WHERE PN.ID_PROCESSO_NOTIFICACAO = :ID_PROCESSO AND PN.REMETENTE_DEFAULT IS NOT NULL\n"
        "UNION ALL\n"
        "SELECT EE.EMAIL FROM QUIRA_RH.FUNCIONARIO F\n"
        "  JOIN QUIRA_VEN.ENTIDADE_EMAIL EE ON EE.ID_ENTIDADE = F.ID_ENTIDADE\n"
        " WHERE UPPER(TRIM(F.USERNAME)) = UPPER(TRIM(:USUARIO))",
        {{"ID_PROCESSO", 5}, {"USUARIO", rotinas::UsuarioBanco(conn_)}});
    if (remetente.isEmpty()) {
        interaction_.warn(QString::fromUtf8(m::kSemRemetente));
        return false;
    }
    try {
        // Queued rather than sent: ENVIADO 0, dated at the start of today, with the master's
        // number as text in CHAVE; any exception here shows kErroEmail and returns false.
        conn_.exec(
            "INSERT /*PRG #7842*/ INTO QUIRA.NOTIFICACAO\n"
            "       (ID_NOTIFICACAO, ID_PROCESSO_NOTIFICACAO, DATA_CRIACAO, USUARIO_CRIACAO, "
            "TIPO,\n"
            "        REMETENTE, DESTINATARIO, ASSUNTO, MENSAGEM, ENVIADO, TABELA, CHAVE,\n"
            "        CODIGO_EMPRESA)\n"
            "VALUES (nextval('quira.sq_notificacao'), 5,\n"
            "        date_trunc('day', statement_timestamp()::timestamp), TRIM(session_user),\n"
            "        'E', :REMETENTE, :DESTINATARIO, :ASSUNTO, :MENSAGEM, 0, NULL, :CHAVE,\n"
            "        :CODIGO_EMPRESA)",
            {{"REMETENTE", remetente.value(0, 0)},
             {"DESTINATARIO", parametros.first("EMAIL_DEST_EXPED_LOGISTICA")},
             {"ASSUNTO", parametros.first("ASSUNTO")},
             {"MENSAGEM",
              mensagemLiberacaoCarga(parametros.first("MENSAGEM").toString(), dados, motivo)},
             {"CHAVE", dados.SEQUENCIAL_ROMANEIO.toString()},
             {"CODIGO_EMPRESA", parametros.first("CODIGO_EMPRESA")}});
    } catch (const std::exception&) {
        interaction_.warn(QString::fromUtf8(m::kErroEmail));
        return false;
    }
    return true;
}

}  // namespace desk
