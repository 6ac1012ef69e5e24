/*
 * Turns an HTTP client's outcome for a webhook post into a ResultadoWebhook. It says whether the
 * receiver took the document, gives the operator's cause, and supplies the status and texts for
 * the integration log. InterpretaResposta branches on the kind of failure: answered posts are
 * judged by their JSON body, error statuses by their message or body, and transport failures by
 * the client's error text. RetornaJsonErro builds a JSON body for the log when there is none to
 * record.
 */
#include "resposta_webhook.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include "http_client.h"
#include "json_writer.h"
#include "log_integracao.h"

namespace integracoes {

const char* const kMsgJsonForaDoPadrao =
    "Atenção Json fora do padrão esperado pelo Morvelia ERP! Campos esperados: status e "
    "message, por favor verifique!";

namespace {

QString textoDoValor(const QJsonValue& v) {
    if (v.isString()) return v.toString();
    if (v.isObject())
        return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    if (v.isArray())
        return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    // Numbers, booleans and null go through QVariant: 3 gives "3", true gives "true", and null
    // gives an empty string.
    return v.toVariant().toString();
}

// The answer as a JSON object; empty when it is not one.
QJsonObject objetoJson(const QByteArray& corpo) {
    QJsonParseError erro{};
    const QJsonDocument doc = QJsonDocument::fromJson(corpo, &erro);
    // A JSON array, or text that fails to parse, gives an empty object, so every lookup on it
    // finds nothing.
    return erro.error == QJsonParseError::NoError ? doc.object() : QJsonObject();
}

// "message", or "mensagem" as some receivers name it.
QJsonValue mensagemDe(const QJsonObject& o) {
    return o.contains(QStringLiteral("message")) ? o.value(QStringLiteral("message"))
                                                 : o.value(QStringLiteral("mensagem"));
}

// The cause doubles as the log's mensagem_retorno.
ResultadoWebhook falha(const QString& causa, int status, const QString& jsonRetorno) {
    return {false, causa, status, jsonRetorno, causa};
}

ResultadoWebhook respostaRecebida(const HttpResponse& resposta) {
    const QString corpo = QString::fromUtf8(resposta.body);
    const QJsonObject o = objetoJson(resposta.body);
    const QJsonValue mensagem = mensagemDe(o);
    if (!o.contains(QStringLiteral("status")) || mensagem.isUndefined())
        return falha(QString::fromUtf8(kMsgJsonForaDoPadrao), kStatusSemResposta, corpo);
    const QJsonValue status = o.value(QStringLiteral("status"));
    // Only the exact string "OK" accepts; "ok" or a number counts as a refusal. The log is
    // classified by the real HTTP status, so 201 counts as concluded.
    if (status.isString() && status.toString() == QStringLiteral("OK"))
        return {true, {}, resposta.status, corpo, corpo};
    QString causa = textoDoValor(mensagem);
    // An empty message falls back to the status: {"status":"ERRO","message":""} gives the cause
    // "status ERRO".
    if (causa.trimmed().isEmpty()) causa = QStringLiteral("status ") + textoDoValor(status);
    return falha(causa, kStatusSemResposta, corpo);
}

ResultadoWebhook statusDeErro(const HttpResponse& resposta) {
    if (resposta.status == 403 && resposta.body.trimmed().isEmpty()) {
        const QString causa = QStringLiteral("403 : Permissão negada");
        return falha(causa, 403, QString::fromUtf8(RetornaJsonErro(causa)));
    }
    const QString corpo = QString::fromUtf8(resposta.body);
    QString causa = textoDoValor(mensagemDe(objetoJson(resposta.body)));
    if (causa.trimmed().isEmpty()) causa = corpo.trimmed();
    // The cause is taken from the peer's message, then the trimmed body, then the client's error
    // text.
    if (causa.isEmpty()) causa = resposta.error;
    return falha(causa, resposta.status,
                 corpo.trimmed().isEmpty() ? QString::fromUtf8(RetornaJsonErro(causa)) : corpo);
}

}  // namespace

QByteArray RetornaJsonErro(const QString& mensagem) {
    JsonWriter json;
    json.beginObject()
        .key(u"errorCode")
        .text(u"404")
        .key(u"status")
        .text(u"Erro")
        .key(u"message")
        .text(mensagem)
        .endObject();
    return json.json();
}

ResultadoWebhook InterpretaResposta(const HttpResponse& resposta) {
    switch (resposta.failure) {
        case HttpFailure::None:
            return respostaRecebida(resposta);
        case HttpFailure::HttpStatus:
            return statusDeErro(resposta);
        case HttpFailure::ConnectionRefused:
            // 10061 classifies the call as a refused connection, with its own situacao.
            return falha(resposta.error, kStatusConexaoRecusada,
                         QString::fromUtf8(RetornaJsonErro(resposta.error)));
        default:
            return falha(resposta.error, kStatusSemResposta,
                         QString::fromUtf8(RetornaJsonErro(resposta.error)));
    }
}

}  // namespace integracoes
