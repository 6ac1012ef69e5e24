#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

#include "database/value.h"
#include "http_client.h"
#include "log_integracao.h"
#include "resposta_webhook.h"

namespace db {
class Connection;
}

namespace integracoes {

// Workstation settings of the webhook calls.
struct OpcoesWebhook {
    // Longest wait for the receiver's next bytes (connecting, handshake, every read).
    static constexpr int kTempoLimitePadraoMs = 15000;

    // Extra certificate authorities as for the tax gateway; certificate checks are
    // never switched off.
    HttpClientOptions http = comTempoLimite({});
    // An "http://" address is refused while the API has a user or password, since they
    // would cross the network in clear; a workstation that must reach such a receiver
    // (a test bench, a receiver on the same machine) says so explicitly.
    bool permiteHttpComCredenciais = false;

    // EXPEDICAO_CA_CERTIFICATES (a PEM file of extra authorities) and
    // EXPEDICAO_WEBHOOK_PERMITE_HTTP=1.
    static OpcoesWebhook fromEnvironment();
    static HttpClientOptions comTempoLimite(HttpClientOptions http);
};

// Where a resource of an integration API is sent and with which credentials.
struct RecursoIntegracao {
    db::Value idRecurso;
    QString url;      // without one trailing "/"
    QString usuario;  // trimmed; empty: no authentication
    QString senha;
    QString servico;  // the resource's stored_procedure, or its name when there is none
};

// The webhook connection: reads an API's resource from the integration console,
// posts a JSON document to it and records the call in the integration log.
//
// The API is the row whose name equals `nomeApi` apart from case and surrounding
// blanks, the same in every lookup, so that a resource found enabled is the one sent
// to. The configuration is read on `conn`; the log is written on the connection
// `conexaoLog` gives, in autocommit, so its rows stay whatever happens to the caller's
// transaction. Credentials never reach the log, an error text or the document.
class TConexao {
public:
    TConexao(db::Connection& conn, std::function<db::Connection&()> conexaoLog,
             OpcoesWebhook opcoes = OpcoesWebhook::fromEnvironment());
    ~TConexao();

    // The resource `nomeRecurso` (case-insensitive) of the API, when the API has an
    // address; none otherwise.
    std::optional<RecursoIntegracao> Recurso(const QString& nomeApi, const QString& nomeRecurso);
    bool RecursoHabilitado(const QString& nomeApi, const QString& nomeRecurso) {
        return Recurso(nomeApi, nomeRecurso).has_value();
    }

    // Posts `json` to url + "/" + servico with Basic authentication sent with the
    // request, judges the answer (InterpretaResposta) and logs the call under `chave`
    // and the operation word of `operacaoLog`. An address that cannot be used (none,
    // "http://" with credentials not allowed) sends and logs nothing. A failure to
    // write the log does not change the result: it is reported as a warning.
    ResultadoWebhook RequestJson(const RecursoIntegracao& recurso, const QByteArray& json,
                                 const QString& chave, TipoOperacao operacaoLog);

    // Records, as a pending call, that `json` was accepted by the receiver but the
    // operation that sent it was not saved (its transaction rolled back after the
    // send); a later call for the same key and operation resolves it. Never throws;
    // a failure is reported as a warning.
    void RegistraEnvioDesfeito(const RecursoIntegracao& recurso, const QByteArray& json,
                               const QString& chave, TipoOperacao operacaoLog,
                               const QString& motivo) noexcept;

    HttpClient& http() { return http_; }

private:
    void grava(const RecursoIntegracao& recurso, RegistroLogIntegracao registro) noexcept;

    db::Connection& conn_;
    std::function<db::Connection&()> conexaoLog_;
    OpcoesWebhook opcoes_;
    HttpClient http_;
};

// Replaces the password, and the Basic authentication value made from it, by "***".
QString SemCredenciais(QString texto, const QString& usuario, const QString& senha);

}  // namespace integracoes
