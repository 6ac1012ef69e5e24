// The HTTP client against a local HTTPS server whose certificate authority is made at
// test time: what it sends, and how each kind of failure comes back.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <memory>

#include "integrations/http_client.h"
#include "support/https_test_server.h"
#include "support/qt_print.h"

using integracoes::HttpClient;
using integracoes::HttpClientOptions;
using integracoes::HttpFailure;
using integracoes::HttpRequest;
using integracoes::HttpResponse;

namespace {

// Created lazily by the first suite setup and shared by every test in this file.
TestPki* pki = nullptr;

class HttpClientTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!pki) pki = new TestPki;
    }
    void SetUp() override { ASSERT_TRUE(pki->ok()) << pki->error().toStdString(); }

    // Returns a client that trusts only the test CA, so the local server's certificate verifies
    // while certificates from any other authority do not.
    static HttpClient trustingTestCa() {
        HttpClientOptions options;
        options.trustedCaCertificates = {pki->ca};
        return HttpClient(options);
    }
    // The host parameter lets a case connect by IP address instead of the name the certificate was
    // issued for.
    static QString base(quint16 port, const char* host = "localhost") {
        return QStringLiteral("https://%1:%2").arg(QLatin1String(host)).arg(port);
    }
};

TEST_F(HttpClientTest, GetSendsHeadersPreemptiveBasicAuthAndEncodedQuery) {
    TestHttpsServer server(pki->server, pki->serverKey);
    ASSERT_TRUE(server.start());
    server.handler = [](const ReceivedRequest&) {
        return CannedResponse{200, "OK", "<ok>çé</ok>", "application/xml"};
    };
    HttpClient client = trustingTestCa();

    // The value holds a space, &, =, +, a non-ASCII letter, # and ?. Each of these would split or
    // cut the query if it were not encoded.
    const QString awkward = QStringLiteral("a b&c=d+é#x/?");
    HttpRequest request;
    request.url = integracoes::urlWithQuery(base(server.port()) + "/ManagerAPIWeb/nfe/conscad",
                                            {{"grupo", awkward}, {"UF", "MT"}});
    request.headers = {{"encode", "true"},
                       {"User-Agent", "Mozilla/3.0 (compatible; Indy Library)"}};
    // A non-ASCII user and a password with colons: the expected header joins them with one colon
    // and base64-encodes the UTF-8 bytes.
    request.user = QStringLiteral("usuário");
    request.password = QStringLiteral("s3nha:com:dois-pontos");
    const HttpResponse response = client.send(request);

    ASSERT_TRUE(response.ok()) << response.error.toStdString();
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, QByteArray("<ok>çé</ok>"));
    // The header is looked up in lower case, matching what the server sent under its own spelling.
    EXPECT_EQ(response.header("content-type"), QByteArray("application/xml"));
    // One request: the credentials went with it, no challenge was needed.
    ASSERT_EQ(server.requests.size(), 1u);
    const ReceivedRequest& got = server.requests.front();
    EXPECT_EQ(got.method, QByteArray("GET"));
    EXPECT_EQ(got.path(), QStringLiteral("/ManagerAPIWeb/nfe/conscad"));
    EXPECT_EQ(got.query("grupo"), awkward);
    EXPECT_EQ(got.query("UF"), QStringLiteral("MT"));
    // No parameter named c shows that the & and = inside the value stayed encoded.
    EXPECT_TRUE(got.query("c").isNull());  // the value could not add a parameter
    EXPECT_EQ(got.header("encode"), QByteArray("true"));
    EXPECT_EQ(got.header("user-agent"), QByteArray("Mozilla/3.0 (compatible; Indy Library)"));
    EXPECT_EQ(got.header("authorization"),
              "Basic " + QStringLiteral("usuário:s3nha:com:dois-pontos").toUtf8().toBase64());
}

// A handler that runs while a call waits on a silent peer can end it at once; a call it
// starts meanwhile fails without disturbing the waiting one; afterwards the client
// works as before.
TEST_F(HttpClientTest, CancelEndsTheWaitingCallAtOnce) {
    TestHttpsServer server(pki->server, pki->serverKey);
    ASSERT_TRUE(server.start());
    server.silent = true;
    server.handler = [](const ReceivedRequest&) { return CannedResponse{200, "OK", "ok"}; };
    HttpClient client = trustingTestCa();
    const QUrl url(base(server.port()) + "/lento");

    HttpResponse aninhada;
    QTimer handler;
    // Runs on a timer while send is still waiting. Once the server holds the first request, a
    // nested get is made; it comes back Cancelled and reaches no server, since the count stays 1.
    // Only then does cancel end the outer call.
    QObject::connect(&handler, &QTimer::timeout, [&] {
        if (server.requests.empty()) return;
        handler.stop();
        aninhada = client.get(url);
        client.cancel();
    });
    handler.start(5);
    HttpRequest request;
    request.url = url;
    // Two minutes, so only cancel can end this call within the test.
    request.readTimeoutMs = 120000;
    const HttpResponse response = client.send(request);

    EXPECT_EQ(response.failure, HttpFailure::Cancelled);
    EXPECT_FALSE(response.error.isEmpty());
    EXPECT_EQ(aninhada.failure, HttpFailure::Cancelled);
    EXPECT_EQ(server.requests.size(), 1u);

    server.silent = false;
    // A cancel issued with nothing pending must not carry over to the next call.
    client.cancel();  // nothing waits: no effect on the next call
    EXPECT_TRUE(client.get(url).ok());
}

TEST_F(HttpClientTest, PostSendsTheBody) {
    TestHttpsServer server(pki->server, pki->serverKey);
    ASSERT_TRUE(server.start());
    server.handler = [](const ReceivedRequest& r) {
        return CannedResponse{201, "Created", r.body, "application/json"};
    };
    HttpClient client = trustingTestCa();
    // The handler echoes the body, so an equal response shows it went out unchanged.
    const QByteArray json = R"({"documento":"Expedicao","id":5012})";
    const HttpResponse response = client.post(QUrl(base(server.port()) + "/webhooks/expedicao"),
                                              json, {{"Content-Type", "application/json"}});
    ASSERT_TRUE(response.ok()) << response.error.toStdString();
    EXPECT_EQ(response.status, 201);
    EXPECT_EQ(response.body, json);
    ASSERT_EQ(server.requests.size(), 1u);
    EXPECT_EQ(server.requests.front().method, QByteArray("POST"));
    EXPECT_EQ(server.requests.front().header("content-type"), QByteArray("application/json"));
}

struct FailureCase {
    const char* name;
    // Each Peer value picks how the server is set up to fail for one case.
    enum class Peer { OtherCa, WrongHostName, Silent, ClosedPort, Status500 } peer;
    HttpFailure failure;
    const char* textHas;
};

// Inherits the fixture so the shared certificates are ready for the parameterised cases too.
class HttpClientFailure : public HttpClientTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(HttpClientFailure, IsReportedAsOneClearTextWithoutCredentials) {
    const FailureCase& c = GetParam();
    using Peer = FailureCase::Peer;
    const bool otherCa = c.peer == Peer::OtherCa;
    // Only the other-CA case serves a certificate the client does not trust.
    TestHttpsServer server(otherCa ? pki->serverOfOtherCa : pki->server,
                           otherCa ? pki->serverOfOtherCaKey : pki->serverKey);
    ASSERT_TRUE(server.start());
    server.silent = c.peer == Peer::Silent;
    server.handler = [](const ReceivedRequest&) {
        return CannedResponse{500, "Internal Server Error", "falhou no servidor", "text/plain"};
    };
    HttpClient client = trustingTestCa();

    HttpRequest request;
    // closedPort gives a port with nothing listening, for the refused-connection case.
    const quint16 port = c.peer == Peer::ClosedPort ? closedPort() : server.port();
    request.url = QUrl(base(port, c.peer == Peer::WrongHostName ? "127.0.0.1" : "localhost") +
                       "/servico?cnpj=1");
    request.user = QStringLiteral("gateway");
    request.password = QStringLiteral("SenhaSecreta123");
    // 400 ms keeps the silent case short, and it is the figure the timeout text is expected to
    // contain.
    request.readTimeoutMs = 400;
    const HttpResponse response = client.send(request);

    EXPECT_FALSE(response.ok());
    EXPECT_EQ(response.failure, c.failure) << response.error.toStdString();
    EXPECT_TRUE(response.error.contains(QString::fromUtf8(c.textHas), Qt::CaseInsensitive))
        << response.error.toStdString();
    // Neither the password nor the query string may appear in the error text.
    EXPECT_FALSE(response.error.contains(QStringLiteral("SenhaSecreta123")));
    EXPECT_FALSE(response.error.contains(QStringLiteral("cnpj=1")));
    // When TLS verification fails, the server must have recorded no request at all.
    if (c.peer == Peer::OtherCa || c.peer == Peer::WrongHostName) {
        EXPECT_TRUE(server.requests.empty()) << "nothing may be sent over an unverified channel";
    }
    if (c.peer == Peer::Status500) {
        EXPECT_EQ(response.status, 500);
        EXPECT_EQ(response.body, QByteArray("falhou no servidor"));
    }
}

// The naming lambda gives each instance its case name, so failures read as
// Peers/HttpClientFailure.IsReported.../Silent and so on.
INSTANTIATE_TEST_SUITE_P(
    Peers, HttpClientFailure,
    testing::Values(
        FailureCase{"OtherCa", FailureCase::Peer::OtherCa, HttpFailure::Tls, "conexão segura"},
        FailureCase{"WrongHostName", FailureCase::Peer::WrongHostName, HttpFailure::Tls,
                    "host name"},
        FailureCase{"Silent", FailureCase::Peer::Silent, HttpFailure::Timeout, "400 ms"},
        FailureCase{"ClosedPort", FailureCase::Peer::ClosedPort, HttpFailure::ConnectionRefused,
                    "recusada"},
        FailureCase{"Status500", FailureCase::Peer::Status500, HttpFailure::HttpStatus,
                    "HTTP 500 Internal Server Error"}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST(HttpClientAddress, RefusesWhatIsNotHttp) {
    HttpClient client;
    // A file URL is rejected before any connection is tried, and comes back as InvalidUrl.
    const HttpResponse response = client.get(QUrl(QStringLiteral("file:///etc/passwd")));
    EXPECT_EQ(response.failure, HttpFailure::InvalidUrl);
}

}  // namespace
