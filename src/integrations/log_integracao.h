#pragma once

#include <QChar>
#include <QString>

#include "database/value.h"

namespace db {
class Connection;
}

namespace integracoes {

// Kind of operation of an integration call, as the log names it (TipoOperacao).
enum class TipoOperacao { Inclusao = 0, Alteracao = 1, Consulta = 2, Exclusao = 3, Patch = 4 };

// 'I' Inclusao, 'U' Alteracao, 'G' Consulta, 'D' Exclusao, any other letter Patch.
TipoOperacao TipoOperacaoDaLetra(QChar letra);
// The log's `identificador`: "INCLUSÃO", "ALTERAÇÃO", "CONSULTA", "EXCLUSÃO", "PATCH".
QString PalavraOperacao(TipoOperacao tipo);

// Status codes of calls that got no HTTP answer to classify.
constexpr int kStatusConexaoRecusada = 10061;  // nobody listened at the address
constexpr int kStatusSemResposta = 404;        // any other failure

// How a call is recorded: the log row's `situacao`, the resource's `ultima_mensagem`
// and whether the call is still pending (`resolve_integracao` 1).
struct Classificacao {
    QString situacao;
    QString mensagemRecurso;
    bool pendente = true;
};

// 200-299 concluded; 300-414 pending on the client's side; 500-511 pending on the
// server's side; kStatusConexaoRecusada refused; anything else unknown (pending).
Classificacao ClassificaStatus(int status);

// One row of quira_mat.integracao_log.
struct RegistroLogIntegracao {
    db::Value idRecurso;  // id_integracao_recurso
    TipoOperacao operacao = TipoOperacao::Inclusao;
    QString chave;
    Classificacao classificacao;
    QString jsonEnvio;
    QString jsonRetorno;
    QString mensagemRetorno;
};

// Writes the row on `conexaoLog`, which must be a connection in autocommit of its own
// (db::StatementError otherwise), in one short transaction there: the earlier rows of
// the resource still pending for the same operation word and key are marked resolved
// by the new one; the new row is stamped with the database server's clock; the
// resource's `ponteiro_integracao` and `ultima_mensagem` follow the new row when it
// resolved nothing or is itself concluded. Returns the new row's id.
db::Value GravaLogIntegracao(db::Connection& conexaoLog, const RegistroLogIntegracao& registro);

}  // namespace integracoes
