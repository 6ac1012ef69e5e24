/*
 * Maps integration operations and call statuses to what the integration log records, and writes a
 * log row. TipoOperacaoDaLetra and PalavraOperacao turn an operation letter into the word stored
 * as identificador. ClassificaStatus turns a status code into the row's situacao, the resource's
 * message and the pending flag. GravaLogIntegracao takes a filled record and, in one transaction
 * on its own connection, resolves earlier pending rows, inserts the new row and moves the
 * resource's pointer when the rule allows.
 */
#include "log_integracao.h"

#include "database/connection.h"
#include "database/errors.h"
#include "database/transaction.h"

namespace integracoes {

// The match is case-sensitive: 'i' gives Patch, like any letter not listed.
TipoOperacao TipoOperacaoDaLetra(QChar letra) {
    switch (letra.unicode()) {
        case u'I':
            return TipoOperacao::Inclusao;
        case u'U':
            return TipoOperacao::Alteracao;
        case u'G':
            return TipoOperacao::Consulta;
        case u'D':
            return TipoOperacao::Exclusao;
        default:
            return TipoOperacao::Patch;
    }
}

QString PalavraOperacao(TipoOperacao tipo) {
    switch (tipo) {
        case TipoOperacao::Inclusao:
            return QStringLiteral("INCLUSÃO");
        case TipoOperacao::Alteracao:
            return QStringLiteral("ALTERAÇÃO");
        case TipoOperacao::Consulta:
            return QStringLiteral("CONSULTA");
        case TipoOperacao::Exclusao:
            return QStringLiteral("EXCLUSÃO");
        case TipoOperacao::Patch:
            break;
    }
    return QStringLiteral("PATCH");
}

// The ranges are inclusive and leave gaps: 422 or 512 fall through to the unknown branch, which is
// still pending. kStatusSemResposta (404) lands in the client range.
Classificacao ClassificaStatus(int status) {
    const QString pendencias = QStringLiteral("Integração com pendências");
    if (status >= 200 && status <= 299)
        return {QStringLiteral("Integração Concluida"), QStringLiteral("Integração OK"), false};
    if (status >= 300 && status <= 414)
        return {QStringLiteral("Integração Pendente (Cliente)"), pendencias, true};
    if (status >= 500 && status <= 511)
        return {QStringLiteral("Integração Pendente (Servidor)"), pendencias, true};
    if (status == kStatusConexaoRecusada)
        return {QStringLiteral("Conexão Recusada (Servidor não está online)"),
                QStringLiteral("Não Houve Integração"), true};
    return {QStringLiteral("ERRO DESCONHECIDO"), pendencias, true};
}

db::Value GravaLogIntegracao(db::Connection& conexaoLog, const RegistroLogIntegracao& registro) {
    // The transaction below is committed on its own, so the log row is kept even when the caller's
    // operation on another connection is undone; an open transaction here would mix the two.
    if (conexaoLog.inTransaction())
        throw db::StatementError(
            "O log de integração exige uma conexão própria, sem transação aberta.");
    const QString identificador = PalavraOperacao(registro.operacao);
    db::Transaction transacao(conexaoLog);
    // The server's clock, read once: the row and the resource's pointer show the same time.
    const db::Result novo = conexaoLog.exec(
        "select /*PRG #7842*/ nextval('quira_mat.sq_integracao_log')::numeric as id,\n"
        "       statement_timestamp()::timestamp as agora");
    const db::Value id = novo.first("id");
    const db::Value agora = novo.first("agora");
    // Earlier rows of the same resource, operation word and key that are still pending
    // (resolve_integracao 1) and have a smaller sequence id are pointed at the new row and marked
    // resolved. Because identificador is the word, an 'I' call never resolves a 'D' row. The count
    // decides the pointer update below.
    const long long resolvidas = conexaoLog
                                     .exec(
                                         "update /*PRG #7842*/ quira_mat.integracao_log\n"
                                         "   set id_resolve_integracao = :id_novo,\n"
                                         "       resolve_integracao = 0\n"
                                         " where id_integracao_recurso = :id_recurso\n"
                                         "   and identificador = :identificador\n"
                                         "   and chave = :chave\n"
                                         "   and resolve_integracao = 1\n"
                                         "   and id_integracao_log < :id_novo",
                                         {{"id_novo", id},
                                          {"id_recurso", registro.idRecurso},
                                          {"identificador", identificador},
                                          {"chave", registro.chave}})
                                     .affectedRows();
    // The new row's resolve_integracao comes from its classification: a failed call stays 1 until
    // a later row resolves it.
    conexaoLog.exec(
        "insert /*PRG #7842*/ into quira_mat.integracao_log\n"
        "  (id_integracao_log, id_integracao_recurso, timestamp_log, identificador, chave,\n"
        "   situacao, json_envio, json_retorno, mensagem_retorno, resolve_integracao)\n"
        "values (:id, :id_recurso, :agora, :identificador, :chave,\n"
        "        :situacao, :json_envio, :json_retorno, :mensagem_retorno, :pendente)",
        {{"id", id},
         {"id_recurso", registro.idRecurso},
         {"agora", agora},
         {"identificador", identificador},
         {"chave", registro.chave},
         {"situacao", registro.classificacao.situacao},
         {"json_envio", registro.jsonEnvio},
         {"json_retorno", registro.jsonRetorno},
         {"mensagem_retorno", registro.mensagemRetorno},
         {"pendente", registro.classificacao.pendente ? 1 : 0}});
    // A success that resolved earlier failures moves the pointer too, so the resource
    // does not go on showing the failure it has just resolved.
    if (resolvidas == 0 || !registro.classificacao.pendente)
        conexaoLog.exec(
            "update /*PRG #7842*/ quira_mat.integracao_recurso\n"
            "   set ponteiro_integracao = :agora,\n"
            "       ultima_mensagem = :mensagem\n"
            " where id_integracao_recurso = :id_recurso",
            {{"agora", agora},
             {"mensagem", registro.classificacao.mensagemRecurso},
             {"id_recurso", registro.idRecurso}});
    // The pointer has moved only when nothing was resolved or the row is concluded. A failure
    // after two pending failures (2, pending) leaves the earlier time. A success after them (2,
    // concluded) and a first failure (0, pending) both move it. All three statements commit
    // together here.
    transacao.commit();
    // The id is returned as the sequence produced it, cast to numeric in the select.
    return id;
}

}  // namespace integracoes
