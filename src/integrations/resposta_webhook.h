#pragma once

#include <QByteArray>
#include <QString>

namespace integracoes {

struct HttpResponse;

// {"errorCode":"404","status":"Erro","message": mensagem}: the answer recorded for a
// call that got none to record.
QByteArray RetornaJsonErro(const QString& mensagem);

// The text shown when an answer lacks "status" or "message".
extern const char* const kMsgJsonForaDoPadrao;

// What a webhook call came to: whether the receiver took the document, the cause to
// show when not, and what the integration log records.
struct ResultadoWebhook {
    bool ok = false;
    QString causa;            // the operator's text when !ok
    int statusLog = 0;        // the status code the log row is classified by
    QString jsonRetorno;      // json_retorno
    QString mensagemRetorno;  // mensagem_retorno: the answer on success, the cause otherwise
};

// Judges the receiver's answer to a post. It must be a JSON object with "status" and
// "message" ("mensagem" counts as "message"); status "OK" accepts the document and is
// classified by the HTTP status; any other status refuses it with the peer's message
// (classified as pending on the client's side, one log row). An answer without both
// members, or not a JSON object, gives kMsgJsonForaDoPadrao. An HTTP error status
// gives the peer's message or body ("403 : Permissão negada" for a 403 without a body)
// and is classified by that status; a transport failure gives the client's text and
// is classified as kStatusConexaoRecusada when the connection was refused, else as
// kStatusSemResposta.
ResultadoWebhook InterpretaResposta(const HttpResponse& resposta);

}  // namespace integracoes
