/*
 * Carries one webhook notification's database work and HTTP traffic. Recurso reads the resource's
 * address, credentials and service on the caller's connection. RequestJson checks the address,
 * posts the document, interprets the answer and logs it, and RegistraEnvioDesfeito logs a send
 * whose operation was undone. Both logging paths go through grava, which strips credentials from
 * every text and reaches the log connection through the stored accessor only when a row is
 * written, swallowing any error.
 */
#include "tconexao.h"

#include <QUrl>
#include <QtGlobal>
#include <exception>
#include <utility>

#include "database/connection.h"

namespace integracoes {

namespace {

// The API by its name, the same match as every other lookup of the webhook; the
// address without one trailing "/"; the service is the resource's stored procedure,
// or its name when there is none.
constexpr char kRecurso[] =
    "select /*PRG #7842*/ ir.id_integracao_recurso,\n"
    "       regexp_replace(trim(ia.url), '/$', '') as url,\n"
    "       trim(coalesce(ia.usuario, '')) as usuario,\n"
    "       trim(coalesce(ia.senha, '')) as senha,\n"
    "       coalesce(nullif(trim(ir.stored_procedure), ''), ir.nome_recurso) as servico\n"
    "  from quira_mat.integracao_api ia\n"
    "  join quira_mat.integracao_recurso ir\n"
    "    on ir.id_integracao_api = ia.id_integracao_api\n"
    " where upper(trim(ia.nome)) = upper(trim(:nome_api))\n"
    "   and upper(trim(ir.nome_recurso)) = upper(trim(:nome_recurso))\n"
    "   and trim(coalesce(ia.url, '')) <> ''\n"
    " order by ia.id_integracao_api, ir.id_integracao_recurso\n"
    " limit 1";

// Early refusals carry statusLog 0, and RequestJson returns them before any post or log row.
ResultadoWebhook enderecoRecusado(const QString& causa) { return {false, causa, 0, {}, causa}; }

}  // namespace

HttpClientOptions OpcoesWebhook::comTempoLimite(HttpClientOptions http) {
    // Replaces whatever read timeout the environment gave with kTempoLimitePadraoMs.
    http.readTimeoutMs = kTempoLimitePadraoMs;
    return http;
}

OpcoesWebhook OpcoesWebhook::fromEnvironment() {
    OpcoesWebhook opcoes;
    opcoes.http = comTempoLimite(HttpClientOptions::fromEnvironment());
    // Only the value "1", after trimming, allows it; "true" or "yes" do not.
    opcoes.permiteHttpComCredenciais =
        qEnvironmentVariable("EXPEDICAO_WEBHOOK_PERMITE_HTTP").trimmed() == QStringLiteral("1");
    return opcoes;
}

QString SemCredenciais(QString texto, const QString& usuario, const QString& senha) {
    // Without a password there is nothing to hide, even when a user name is set.
    if (senha.isEmpty()) return texto;
    const QString basic =
        QString::fromLatin1((usuario + QLatin1Char(':') + senha).toUtf8().toBase64());
    // The Basic token is replaced first, while it is still whole, and then each occurrence of the
    // password. E.g. user "a" and password "b" give the token of "a:b", "YTpi"; each "YTpi" and
    // then each "b" becomes ***.
    return texto.replace(basic, QStringLiteral("***")).replace(senha, QStringLiteral("***"));
}

TConexao::TConexao(db::Connection& conn, std::function<db::Connection&()> conexaoLog,
                   OpcoesWebhook opcoes)
    : conn_(conn),
      conexaoLog_(std::move(conexaoLog)),
      opcoes_(std::move(opcoes)),
      http_(opcoes_.http) {}

TConexao::~TConexao() = default;

std::optional<RecursoIntegracao> TConexao::Recurso(const QString& nomeApi,
                                                   const QString& nomeRecurso) {
    const db::Result r =
        conn_.exec(kRecurso, {{"nome_api", nomeApi}, {"nome_recurso", nomeRecurso}});
    // The query skips APIs with a blank address, so such an API reads as not configured. When
    // several rows match, the lowest ids win.
    if (r.isEmpty()) return std::nullopt;
    return RecursoIntegracao{r.value(0, "id_integracao_recurso"), r.value(0, "url").toString(),
                             r.value(0, "usuario").toString(), r.value(0, "senha").toString(),
                             r.value(0, "servico").toString().trimmed()};
}

ResultadoWebhook TConexao::RequestJson(const RecursoIntegracao& recurso, const QByteArray& json,
                                       const QString& chave, TipoOperacao operacaoLog) {
    if (recurso.url.trimmed().isEmpty())
        return enderecoRecusado(QStringLiteral("URL API não informado."));
    const QUrl url(recurso.url + QLatin1Char('/') + recurso.servico);
    const bool temCredenciais =
        !recurso.usuario.isEmpty() || !recurso.senha.isEmpty() || !url.userInfo().isEmpty();
    // Credentials count whether they come from the resource or from user info in the URL. Only a
    // plain http scheme is refused here, matched in any case.
    if (url.scheme().compare(QStringLiteral("http"), Qt::CaseInsensitive) == 0 && temCredenciais &&
        !opcoes_.permiteHttpComCredenciais)
        return enderecoRecusado(
            QStringLiteral("O endereço do WebHooks (%1) não usa https e a API tem usuário e "
                           "senha, que iriam abertos pela rede. Use https:// no Console de "
                           "Integração (ou EXPEDICAO_WEBHOOK_PERMITE_HTTP=1 nesta estação).")
                .arg(displayAddress(url)));

    HttpRequest pedido;
    pedido.method = "POST";
    pedido.url = url;
    pedido.body = json;
    pedido.headers = {
        {"Content-Type", "application/json"},
        {"Content-Encoding", "UTF-8"},
        {"Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"},
        {"User-Agent", "Mozilla/3.0 (compatible; Indy Library)"},
    };
    pedido.user = recurso.usuario;
    pedido.password = recurso.senha;

    // The peer's message or the client's error text may echo the credentials, so the operator's
    // cause is stripped too.
    ResultadoWebhook resultado = InterpretaResposta(http_.send(pedido));
    resultado.causa = SemCredenciais(resultado.causa, recurso.usuario, recurso.senha);
    // Every post that gets this far is logged before returning, classified by statusLog. grava
    // swallows its own failures, so the result is the same either way.
    grava(recurso, {recurso.idRecurso, operacaoLog, chave, ClassificaStatus(resultado.statusLog),
                    QString::fromUtf8(json), resultado.jsonRetorno, resultado.mensagemRetorno});
    return resultado;
}

void TConexao::RegistraEnvioDesfeito(const RecursoIntegracao& recurso, const QByteArray& json,
                                     const QString& chave, TipoOperacao operacaoLog,
                                     const QString& motivo) noexcept {
    try {
        const QString mensagem =
            QStringLiteral(
                "O WebHooks recebeu o documento, mas a operação não foi gravada e "
                "foi desfeita: %1")
                .arg(motivo);
        // Classified with 404, so the row is pending on the client's side. A later call with the
        // same key and operation word resolves it in GravaLogIntegracao.
        grava(recurso,
              {recurso.idRecurso, operacaoLog, chave, ClassificaStatus(kStatusSemResposta),
               QString::fromUtf8(json), QString::fromUtf8(RetornaJsonErro(mensagem)), mensagem});
    } catch (...) {
        // The method is noexcept and runs from EnvioWebhook's destructor, so any error ends here
        // as a warning.
        qWarning("webhook: a operação desfeita após o envio não foi registrada");
    }
}

void TConexao::grava(const RecursoIntegracao& recurso, RegistroLogIntegracao registro) noexcept {
    try {
        for (QString* texto :
             {&registro.jsonEnvio, &registro.jsonRetorno, &registro.mensagemRetorno})
            *texto = SemCredenciais(*texto, recurso.usuario, recurso.senha);
        // conexaoLog_ is called only here, so a failure to obtain the log connection is caught
        // below like a failed insert.
        GravaLogIntegracao(conexaoLog_(), registro);
    } catch (const std::exception& e) {
        qWarning("webhook: o log de integração não foi gravado: %s", e.what());
    } catch (...) {
        qWarning("webhook: o log de integração não foi gravado");
    }
}

}  // namespace integracoes
