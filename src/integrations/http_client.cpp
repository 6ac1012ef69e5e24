/*
 * Implements the blocking client. send normalizes the address and credentials, builds a
 * QNetworkRequest with caching, HTTP/2 and automatic redirects off, and spins a local QEventLoop
 * until the reply finishes. A single-shot timer restarted on each sign of activity turns prolonged
 * silence into an abort, and cancel() aborts the reply held in waiting_. After the loop the
 * outcome becomes one HttpFailure and an error text that names only the host and port. The helpers
 * below build query URLs and strip user info from displayed addresses.
 */
#include "http_client.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QSslError>
#include <QSslSocket>
#include <QStringList>
#include <QTimer>
#include <utility>

namespace integracoes {

namespace {

QSslConfiguration tlsConfiguration(const HttpClientOptions& options) {
    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    // Setting a list replaces the system's authorities, so they are listed first.
    if (!options.trustedCaCertificates.isEmpty())
        conf.setCaCertificates(QSslConfiguration::systemCaCertificates() +
                               options.trustedCaCertificates);
    // Forced on even if the default configuration was changed, so certificate checks cannot be
    // turned off through it.
    conf.setPeerVerifyMode(QSslSocket::VerifyPeer);
    return conf;
}

QString hostAndPort(const QUrl& url) {
    const int defaultPort = url.scheme().compare("https", Qt::CaseInsensitive) == 0 ? 443 : 80;
    return QStringLiteral("%1:%2").arg(url.host()).arg(url.port(defaultPort));
}

// Qt's texts sometimes quote the whole address; keep only what an error may show.
QString withoutAddress(QString text, const QUrl& url) {
    // Every occurrence of the full address, user info and query included, is swapped for the short
    // form. The swap is skipped when the address is empty.
    const QString full = url.toString();
    if (!full.isEmpty()) text.replace(full, displayAddress(url));
    return text;
}

}  // namespace

HttpClientOptions HttpClientOptions::fromEnvironment() {
    HttpClientOptions options;
    const QString file = qEnvironmentVariable("EXPEDICAO_CA_CERTIFICATES");
    if (!file.isEmpty()) options.trustedCaCertificates = loadCaCertificates(file);
    return options;
}

QList<QSslCertificate> loadCaCertificates(const QString& pemFile) {
    QFile file(pemFile);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QSslCertificate::fromData(file.readAll(), QSsl::Pem);
}

// A linear scan: when a name repeats, the first in the reply's order is returned.
QByteArray HttpResponse::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    return {};
}

HttpClient::HttpClient(HttpClientOptions options)
    : options_(std::move(options)), manager_(std::make_unique<QNetworkAccessManager>()) {
    // Redirects come back as 3xx answers instead of being followed. Since they are below 400 and
    // carry no network error, such a response reports ok().
    manager_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

HttpClient::~HttpClient() = default;

HttpResponse HttpClient::get(const QUrl& url, HttpHeaders headers, const QString& user,
                             const QString& password) {
    HttpRequest request;
    request.url = url;
    request.headers = std::move(headers);
    request.user = user;
    request.password = password;
    return send(request);
}

HttpResponse HttpClient::post(const QUrl& url, const QByteArray& body, HttpHeaders headers,
                              const QString& user, const QString& password) {
    HttpRequest request;
    request.method = "POST";
    request.url = url;
    request.body = body;
    request.headers = std::move(headers);
    request.user = user;
    request.password = password;
    return send(request);
}

// Only sets the flag and aborts. The waiting send sees cancelled_ once its loop returns and
// reports Cancelled. waiting_ is a QPointer, so it reads null once the reply is gone.
void HttpClient::cancel() {
    if (!waiting_) return;
    cancelled_ = true;
    waiting_->abort();
}

HttpResponse HttpClient::send(const HttpRequest& request) {
    HttpResponse response;
    if (waiting_) {
        // Only a handler running inside a waiting call gets here: one call at a time.
        response.failure = HttpFailure::Cancelled;
        response.error = QStringLiteral("Outra chamada ainda aguarda resposta.");
        return response;
    }
    QUrl url = request.url;
    QString user = request.user;
    QString password = request.password;
    // Credentials written into the address travel in the Authorization header instead,
    // so that the address can appear in texts.
    if (!url.userName().isEmpty()) {
        // Explicit user and password take precedence over those in the address. The address's user
        // info is removed either way.
        if (user.isEmpty()) {
            user = url.userName();
            password = url.password();
        }
        url.setUserInfo({});
    }
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != "http" && scheme != "https")) {
        response.failure = HttpFailure::InvalidUrl;
        response.error = QStringLiteral("Endereço inválido: \"%1\".").arg(displayAddress(url));
        return response;
    }

    QNetworkRequest req(url);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                     QNetworkRequest::ManualRedirectPolicy);
    req.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    req.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    if (scheme == "https") req.setSslConfiguration(tlsConfiguration(options_));
    // Caller headers are set first, so with a non-empty user the Authorization built below
    // replaces any caller-supplied one.
    for (const auto& [name, value] : request.headers) req.setRawHeader(name, value);
    if (!user.isEmpty()) {
        const QByteArray pair = (user + QLatin1Char(':') + password).toUtf8();
        req.setRawHeader("Authorization", "Basic " + pair.toBase64());
    }

    const QByteArray method = request.method.toUpper();
    QNetworkReply* reply = nullptr;
    // A GET with a body goes through sendCustomRequest so that the body is sent. DELETE and any
    // other method go the same way. Upper-casing lets "get" and "post" match.
    if (method == "GET" && request.body.isEmpty())
        reply = manager_->get(req);
    else if (method == "POST")
        reply = manager_->post(req, request.body);
    else if (method == "PUT")
        reply = manager_->put(req, request.body);
    else
        reply = manager_->sendCustomRequest(req, method, request.body);

    QStringList tlsProblems;
    bool timedOut = false;
    // The per-request value wins over the client's. It measures silence, not total duration,
    // because each activity signal restarts the timer.
    const int timeoutMs = request.readTimeoutMs.value_or(options_.readTimeoutMs);

    QEventLoop loop;
    QTimer silence;
    silence.setSingleShot(true);
    // timedOut tells this abort apart from one made by cancel(). Using reply as context means the
    // lambda cannot run after the reply is deleted below.
    QObject::connect(&silence, &QTimer::timeout, reply, [&] {
        timedOut = true;
        reply->abort();
    });
    auto activity = [&] { silence.start(timeoutMs); };
    QObject::connect(reply, &QNetworkReply::readyRead, &silence, activity);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &silence, activity);
    QObject::connect(reply, &QNetworkReply::uploadProgress, &silence, activity);
    QObject::connect(reply, &QNetworkReply::encrypted, &silence, activity);
    // Reasons are only collected for the error text. Connected with the loop as context, so the
    // handler cannot outlive this call.
    QObject::connect(reply, &QNetworkReply::sslErrors, &loop, [&](const QList<QSslError>& errors) {
        // Never ignored: the handshake fails with these reasons.
        for (const QSslError& e : errors) tlsProblems << e.errorString();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    silence.start(timeoutMs);
    waiting_ = reply;
    cancelled_ = false;
    // A reply already finished would leave the loop waiting for a finished signal that has already
    // been emitted, so exec is skipped then.
    if (!reply->isFinished())
        loop.exec(deliversUserInput_ ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    // Cleared before classifying, so a late cancel() does nothing and the next call can start.
    // std::exchange also resets the flag for that call.
    waiting_ = nullptr;
    const bool cancelled = std::exchange(cancelled_, false);
    silence.stop();

    response.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    response.reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
    // The body is kept for error statuses as well, as long as the reply is still open.
    if (reply->isOpen()) response.body = reply->readAll();
    for (const auto& pair : reply->rawHeaderPairs()) response.headers.emplace_back(pair);

    const QNetworkReply::NetworkError error = reply->error();
    const QString where = hostAndPort(url);
    // Order matters. An abort from cancel() or the timer also sets a network error, so those flags
    // are tested first, and an HTTP status of 400 or more takes precedence over any transport
    // error.
    if (cancelled) {
        response.failure = HttpFailure::Cancelled;
        response.error = QStringLiteral("Chamada a %1 interrompida.").arg(where);
    } else if (timedOut) {
        response.failure = HttpFailure::Timeout;
        response.error = QStringLiteral("Tempo de espera esgotado: %1 não respondeu em %2 ms.")
                             .arg(where)
                             .arg(timeoutMs);
    } else if (response.status >= 400) {
        response.failure = HttpFailure::HttpStatus;
        // With an empty reason phrase, %3 leaves "HTTP 503 ." and the replace turns it into "HTTP
        // 503.".
        response.error = QStringLiteral("O servidor %1 respondeu HTTP %2 %3.")
                             .arg(where)
                             .arg(response.status)
                             .arg(QString::fromLatin1(response.reason))
                             .replace(QStringLiteral(" ."), QStringLiteral("."));
    } else if (error == QNetworkReply::NoError) {
        response.failure = HttpFailure::None;
    } else if (error == QNetworkReply::ConnectionRefusedError) {
        response.failure = HttpFailure::ConnectionRefused;
        response.error = QStringLiteral("Conexão recusada por %1.").arg(where);
    } else if (error == QNetworkReply::HostNotFoundError) {
        response.failure = HttpFailure::HostNotFound;
        response.error = QStringLiteral("Servidor %1 não encontrado.").arg(url.host());
    } else if (error == QNetworkReply::SslHandshakeFailedError || !tlsProblems.isEmpty()) {
        response.failure = HttpFailure::Tls;
        const QString reasons = tlsProblems.isEmpty() ? withoutAddress(reply->errorString(), url)
                                                      : tlsProblems.join(QStringLiteral("; "));
        response.error = QStringLiteral("Falha na conexão segura com %1: %2").arg(where, reasons);
    } else {
        response.failure = HttpFailure::Network;
        response.error = QStringLiteral("Erro de rede ao acessar %1: %2")
                             .arg(where, withoutAddress(reply->errorString(), url));
    }
    // Deleted directly: the loop has ended, and the signal connections that used the reply as
    // context go with it.
    delete reply;
    return response;
}

QUrl urlWithQuery(const QString& base, const QueryItems& items) {
    QByteArray query;
    for (const auto& [name, value] : items) {
        if (!query.isEmpty()) query += '&';
        query += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    QUrl url(base, QUrl::StrictMode);
    if (!query.isEmpty()) url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return url;
}

QString displayAddress(const QUrl& url) {
    return url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

}  // namespace integracoes
