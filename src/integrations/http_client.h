#pragma once

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QSslCertificate>
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;

namespace integracoes {

// Settings of the HTTP client shared by the webhooks and the tax gateway.
struct HttpClientOptions {
    // Certificate authorities trusted in addition to the system's. Certificate checks
    // are never switched off: a peer must present a chain to one of these or to a
    // system authority, for the host name of the address.
    QList<QSslCertificate> trustedCaCertificates;
    // Longest wait for the next bytes of the peer (connecting, the TLS handshake and
    // every read), in milliseconds.
    int readTimeoutMs = 12000;

    // The workstation's settings: EXPEDICAO_CA_CERTIFICATES names a PEM file of extra
    // certificate authorities (for example a plant's own gateway authority). A file
    // that cannot be read adds nothing.
    static HttpClientOptions fromEnvironment();
};

// Reads every PEM certificate of a file; empty when the file is missing or holds none.
QList<QSslCertificate> loadCaCertificates(const QString& pemFile);

using HttpHeaders = std::vector<std::pair<QByteArray, QByteArray>>;
using QueryItems = std::vector<std::pair<QString, QString>>;

struct HttpRequest {
    QByteArray method = "GET";  // GET, POST, PUT, DELETE
    QUrl url;
    HttpHeaders headers;  // sent as given; they replace the client's defaults
    QByteArray body;
    // Basic authentication, sent with the first request when `user` is not empty.
    QString user;
    QString password;
    // Replaces the client's read timeout for this request.
    std::optional<int> readTimeoutMs;
};

enum class HttpFailure {
    None,
    ConnectionRefused,  // nobody listens at the address
    HostNotFound,
    Tls,         // handshake or certificate verification failed
    Timeout,     // the peer stayed silent longer than the read timeout
    Network,     // any other transport failure
    HttpStatus,  // an answer came, with a status of 400 or more
    InvalidUrl,
    Cancelled,  // cancel() ended the call, or another call of this client was waiting
};

struct HttpResponse {
    HttpFailure failure = HttpFailure::None;
    int status = 0;       // HTTP status of the answer; 0 when none came
    QByteArray reason;    // its reason phrase
    QByteArray body;      // the answer's body, also with an error status
    HttpHeaders headers;  // the answer's header fields
    // One text telling what went wrong; empty on success. Never holds credentials.
    QString error;

    bool ok() const { return failure == HttpFailure::None; }
    QByteArray header(const QByteArray& name) const;  // case-insensitive; empty when absent
};

// A synchronous HTTP(S) client over Qt Network for the user-interface thread: each
// call runs a local event loop until the answer is complete, the peer stays silent
// for the read timeout, the transfer fails or cancel() is called. User input is held
// back meanwhile, so no handler of the window that called can run in between, unless
// the caller lets it through (setDeliversUserInput) and guards its own handlers.
// Redirects are not followed.
class HttpClient {
public:
    explicit HttpClient(HttpClientOptions options = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    HttpResponse send(const HttpRequest& request);
    HttpResponse get(const QUrl& url, HttpHeaders headers = {}, const QString& user = {},
                     const QString& password = {});
    HttpResponse post(const QUrl& url, const QByteArray& body, HttpHeaders headers = {},
                      const QString& user = {}, const QString& password = {});

    const HttpClientOptions& options() const { return options_; }

    // While a call waits, the operator's clicks and keys are delivered too, so that a
    // window stays usable during a slow peer. Its handlers then run in the middle of
    // the call: they must not start another call of this client (such a call fails
    // with Cancelled at once) nor destroy it.
    void setDeliversUserInput(bool delivers) { deliversUserInput_ = delivers; }
    bool deliversUserInput() const { return deliversUserInput_; }
    // Ends the waiting call at once with HttpFailure::Cancelled; nothing when none
    // waits. A later call is not affected.
    void cancel();

private:
    HttpClientOptions options_;
    std::unique_ptr<QNetworkAccessManager> manager_;
    bool deliversUserInput_ = false;
    QPointer<QNetworkReply> waiting_;
    bool cancelled_ = false;
};

// `base` (scheme, host, port and path, without a query) followed by "?" and the
// items, each name and value percent-encoded, so that no value can add a parameter or
// change the address.
QUrl urlWithQuery(const QString& base, const QueryItems& items);

// The address without user information, query or fragment: what an error text may show.
QString displayAddress(const QUrl& url);

}  // namespace integracoes
