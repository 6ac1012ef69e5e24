// The manifest webhook against the database and a local HTTPS receiver: the document
// of a fixture manifest against golden files, the receiver's answers with their log
// rows and what the operator sees, the log's resolve chain, a send undone by its
// transaction, and the configurations that send nothing.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>
#include <memory>
#include <optional>

#include "database/connection.h"
#include "database/transaction.h"
#include "integrations/documento_expedicao.h"
#include "integrations/notifica_webhook_expedicao.h"
#include "support/https_test_server.h"
#include "support/qt_print.h"
#include "support/test_database.h"

namespace {

using integracoes::EnvioWebhook;
using integracoes::ErroWebhook;
using integracoes::NotificaWebhookExpedicao;
using integracoes::OpcoesWebhook;

// Created by the first SetUpTestSuite and shared by every test of the suite, so the certificates
// are made once.
TestPki* pki = nullptr;

const QString kUsuario = QStringLiteral("expedicao-hook");
const QString kSenha = QStringLiteral("S3nh@DoWebhook");
// The exact header value the receiver must get: "Basic " followed by user:password in base64, as
// HTTP Basic authentication builds it.
const QByteArray kBasic = "Basic " + QByteArray("expedicao-hook:S3nh@DoWebhook").toBase64();
// The operator's text when the receiver's answer lacks the expected status and message fields.
// Several cases expect it.
const QString kForaDoPadrao = QStringLiteral(
    "Atenção Json fora do padrão esperado pelo Morvelia ERP! Campos esperados: status e "
    "message, por favor verifique!");

// Reads a golden file from the fixture directory given at build time. The trim keeps a final
// newline in the file from mattering. A missing file returns empty.
QByteArray golden(const QString& name) {
    QFile f(QDir(QStringLiteral(EXPEDICAO_WEBHOOK_FIXTURES)).filePath(name));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll().trimmed();
}

// Manifest 5100: sealed, weighed, with a carrier, two orders (one cancelled, of a
// customer without CNPJ, its item without product). Manifest 5101: sealed, without
// departure, plate, freight, carrier or weighing. 5102 has no seal, 5103 a seal of
// blanks, 5104 no orders, 5105 an order without items.
constexpr char kPlanta[] = R"(
INSERT INTO quira_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'FRIGORIFICO TESTE');
INSERT INTO quira_pec.categoria_pesagem (id_categoria_pesagem, descricao) VALUES (1, 'EXPEDICAO');
INSERT INTO quira_pec.pesagem (id_pesagem, codigo_empresa, id_categoria_pesagem, placa,
                               peso_bruto, peso_liquido)
VALUES (901, 1, 1, 'QRA1A23', 32450.50, 18230.250);
INSERT INTO quira_ven.transportadora (sequencial_transportadora, razao_social)
VALUES (7, 'TRANSPORTES TESTE');
INSERT INTO quira_ven.produto (sequencial_produto, codigo_produto) VALUES (11, '1001'), (12, ' 0205 ');
INSERT INTO quira_fin.cliente (codigo_cliente, cgc) VALUES (31, '11.222.333/0001-81'), (32, NULL);
INSERT INTO quira_ven.romaneio (sequencial_romaneio, codigo_empresa, data, data_saida,
                                numero_lacre, placa_veiculo, valor_frete,
                                sequencial_transportadora, id_pesagem)
VALUES (5100, 1, '2026-03-14 07:05:09.75', '2026-03-14 15:30:00', 'LAÇ-45"87', 'QRA1A23',
        1250.50, 7, 901),
       (5101, 1, '2026-03-15 08:00:00', NULL, '0001', NULL, NULL, NULL, NULL),
       (5102, 1, '2026-03-15 08:00:00', NULL, NULL, NULL, NULL, NULL, NULL),
       (5103, 1, '2026-03-15 08:00:00', NULL, '  ', NULL, NULL, NULL, NULL),
       (5104, 1, '2026-03-15 08:00:00', NULL, '0004', NULL, NULL, NULL, NULL),
       (5105, 1, '2026-03-15 08:00:00', NULL, '0005', NULL, NULL, NULL, NULL);
INSERT INTO quira_ven.pedido (sequencial_pedido, numero_pedido, codigo_empresa,
                              sequencial_romaneio, codigo_cliente, situacao)
VALUES (7002, 21002, 1, 5100, 32, 'C'),
       (7001, 21001, 1, 5100, 31, 'A'),
       (7003, 21003, 1, 5101, 31, 'A'),
       (7005, 21005, 1, 5105, 31, 'A');
INSERT INTO quira_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto,
                                   quantidade_expedido, quantidade_peso)
VALUES (2, 7001, 12, 3, 60.000),
       (1, 7001, 11, 12, 254.380),
       (3, 7002, NULL, 0, 0),
       (4, 7003, 11, 1, 10.5);
INSERT INTO quira_mat.integracao_api (id_integracao_api, nome, url, usuario, senha)
VALUES (1, 'MorveliaWebhooks', NULL, ' expedicao-hook ', 'S3nh@DoWebhook');
INSERT INTO quira_mat.integracao_recurso (id_integracao_recurso, id_integracao_api,
                                          nome_recurso, stored_procedure)
VALUES (10, 1, 'Expedicao', 'expedicao_romaneio'),
       (11, 1, 'Faturamento', 'faturamento');
)";

// conn_ reads the manifest and holds the closing's transaction. log_ is a separate connection that
// reads the log rows, which are still there after conn_'s transaction rolls back.
class WebhookExpedicao : public testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!pki) pki = new TestPki;
    }

    void SetUp() override {
        // A failure to build the PKI is reported here, so every test fails with the reason instead
        // of crashing on bad certificates.
        ASSERT_TRUE(pki->ok()) << pki->error().toStdString();
        server_ = std::make_unique<TestHttpsServer>(pki->server, pki->serverKey);
        ASSERT_TRUE(server_->start());
        conn_ = database_.connect();
        log_ = database_.connect();
        // In the fixture the API's URL is NULL, so apontaPara must follow before any send. The
        // port is only known once the server has started.
        conn_->runScript(kPlanta);
        apontaPara(QStringLiteral("https://localhost:%1/hooks/").arg(server_->port()));
        // Only the test CA is trusted, so a server with a certificate from another CA must fail
        // the handshake.
        opcoes_.http.trustedCaCertificates = {pki->ca};
        // A generous timeout. The timeout case lowers it, and the loop restores it.
        opcoes_.http.readTimeoutMs = 10000;
    }

    void apontaPara(const QString& url) {
        // This has no where clause and sets every API row; the fixture has one.
        conn_->exec("update quira_mat.integracao_api set url = :url", {{"url", url}});
    }

    void responde(int status, const QByteArray& body) {
        // Every request gets this answer until the handler is replaced. The reason phrase is "OK"
        // only for 200.
        server_->handler = [status, body](const ReceivedRequest&) {
            return CannedResponse{status, status == 200 ? "OK" : "Status", body,
                                  "application/json"};
        };
    }

    EnvioWebhook notifica(const QString& romaneio, QChar operacao) {
        // The log connection is handed over as a callable that returns log_, while conn_ is passed
        // directly for the manifest.
        return NotificaWebhookExpedicao(
            *conn_, [this]() -> db::Connection& { return *log_; }, romaneio, operacao, opcoes_);
    }

    // The operator's text of a failed notification; empty when it went through.
    QString falhaAoNotificar(const QString& romaneio, QChar operacao = u'I') {
        try {
            // confirma runs right after the send. As the rollback test shows, a send that ends
            // without it is logged as pending.
            EnvioWebhook envio = notifica(romaneio, operacao);
            envio.confirma();
            return {};
        } catch (const ErroWebhook& e) {
            return QString::fromUtf8(e.what());
        }
    }

    db::Result logs() {
        // Ordered by id, so row indexes follow the order of the calls.
        return log_->exec(
            "select id_integracao_log, id_integracao_recurso, timestamp_log, identificador, chave,"
            "       situacao, json_envio, json_retorno, mensagem_retorno, resolve_integracao,"
            "       id_resolve_integracao"
            "  from quira_mat.integracao_log order by id_integracao_log");
    }

    // Resource 10 is 'Expedicao' in the fixture, the one this webhook uses.
    QString ultimaMensagem() {
        return log_
            ->scalar(
                "select ultima_mensagem from quira_mat.integracao_recurso"
                " where id_integracao_recurso = 10")
            .toString();
    }

    TestDatabase database_;
    std::unique_ptr<db::Connection> conn_;
    std::unique_ptr<db::Connection> log_;
    std::unique_ptr<TestHttpsServer> server_;
    OpcoesWebhook opcoes_;
};

TEST_F(WebhookExpedicao, DocumentMatchesTheGoldenFiles) {
    struct Caso {
        const char* romaneio;
        QChar operacao;
        const char* arquivo;
    };
    const Caso casos[] = {
        {"5100", u'I', "expedicao_5100_insert.json"},
        {"5101", u'D', "expedicao_5101_delete.json"},
    };
    // The document is built directly, without sending. It covers 5100 with every optional field
    // filled and 5101's delete with most of them missing.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.arquivo);
        const QByteArray esperado = golden(QString::fromLatin1(c.arquivo));
        // A missing golden file reads as empty and stops the case here.
        ASSERT_FALSE(esperado.isEmpty());
        EXPECT_EQ(
            integracoes::DocumentoExpedicao(*conn_, QString::fromLatin1(c.romaneio), c.operacao),
            esperado);
    }
}

TEST_F(WebhookExpedicao, EachAnswerGivesItsLogRowAndWhatTheOperatorSees) {
    // Every failure the operator sees starts with this prefix, including its trailing CR.
    const QString erro = QStringLiteral("Erro ao comunicar com o WebHooks \r");
    const QString concluida = QStringLiteral("Integração Concluida");
    const QString cliente = QStringLiteral("Integração Pendente (Cliente)");
    const QString pendencias = QStringLiteral("Integração com pendências");
    // A second receiver whose certificate comes from another CA, for the failed-handshake case.
    TestHttpsServer outraCa(pki->serverOfOtherCa, pki->serverOfOtherCaKey);
    ASSERT_TRUE(outraCa.start());
    const QString enderecoNormal =
        QStringLiteral("https://localhost:%1/hooks/").arg(server_->port());

    // situacao and pendente are the log row's status and resolve_integracao. ultimaMensagem is
    // resource 10's last message. chegouPedido tells whether the request reached the handler.
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        QString mensagem;      // empty: accepted
        bool mensagemInteira;  // else the message only begins so
        QString situacao;
        bool pendente;
        QString ultimaMensagem;
        bool chegouPedido;
    };
    // Accepted: status "OK" with either message or mensagem, and any 2xx such as 201. Status "ok"
    // in lower case fails, so the comparison keeps case. A missing status or a non-JSON body gives
    // kForaDoPadrao. 4xx logs Pendente (Cliente), 5xx logs Pendente (Servidor), and an empty 403
    // gets its own text.
    const Caso casos[] = {
        {"OK",
         [&] { responde(200, R"({"status":"OK","message":"Recebido"})"); },
         {},
         true,
         concluida,
         false,
         QStringLiteral("Integração OK"),
         true},
        {"OK com mensagem",
         [&] { responde(201, R"({"mensagem":"Recebido","status":"OK"})"); },
         {},
         true,
         concluida,
         false,
         QStringLiteral("Integração OK"),
         true},
        {"status não OK",
         [&] { responde(200, R"({"status":"Erro","message":"Romaneio já recebido"})"); },
         erro + "Romaneio já recebido", true, cliente, true, pendencias, true},
        {"status não OK com mensagem",
         [&] { responde(200, R"({"status":"ok","mensagem":"Cliente sem cadastro"})"); },
         erro + "Cliente sem cadastro", true, cliente, true, pendencias, true},
        {"sem status", [&] { responde(200, R"({"message":"Recebido"})"); }, erro + kForaDoPadrao,
         true, cliente, true, pendencias, true},
        {"palavras sem os campos",
         [&] { responde(200, R"({"retorno":"status OK, message recebida"})"); },
         erro + kForaDoPadrao, true, cliente, true, pendencias, true},
        {"não é JSON", [&] { responde(200, "OK"); }, erro + kForaDoPadrao, true, cliente, true,
         pendencias, true},
        {"403 vazio", [&] { responde(403, ""); }, erro + "403 : Permissão negada", true, cliente,
         true, pendencias, true},
        {"500 com texto", [&] { responde(500, "Falha interna do receptor"); },
         erro + "Falha interna do receptor", true, QStringLiteral("Integração Pendente (Servidor)"),
         true, pendencias, true},
        {"503 com JSON", [&] { responde(503, R"({"status":"Erro","message":"Fila cheia"})"); },
         erro + "Fila cheia", true, QStringLiteral("Integração Pendente (Servidor)"), true,
         pendencias, true},
        {"tempo esgotado",
         [&] {
             // The silent server accepts the connection but never answers, so the 1 s read timeout
             // expires. The message is only checked as a prefix.
             server_->silent = true;
             opcoes_.http.readTimeoutMs = 1000;
         },
         erro + "Tempo de espera esgotado", false, cliente, true, pendencias, true},
        {"conexão recusada",
         [&] { apontaPara(QStringLiteral("https://localhost:%1/hooks").arg(closedPort())); },
         erro + "Conexão recusada", false,
         QStringLiteral("Conexão Recusada (Servidor não está online)"), true,
         QStringLiteral("Não Houve Integração"), false},
        {"outra autoridade",
         [&] { apontaPara(QStringLiteral("https://localhost:%1/hooks").arg(outraCa.port())); },
         erro + "Falha na conexão segura", false, cliente, true, pendencias, false},
    };

    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case starts clean: log rows, last message, URL, silence, captured requests and
        // timeout are reset, because the previous case's prepara changed some of them.
        log_->exec("delete from quira_mat.integracao_log");
        log_->exec("update quira_mat.integracao_recurso set ultima_mensagem = null");
        apontaPara(enderecoNormal);
        server_->silent = false;
        server_->requests.clear();
        opcoes_.http.readTimeoutMs = 10000;
        // prepara runs after the reset, so a case's changes are the only difference from the
        // normal setup.
        c.prepara();

        QString mensagem;
        {
            // As the closing does: inside its transaction, which a failure rolls back.
            db::Transaction fechamento(*conn_);
            // The transaction ends without commit when this block closes. In the accepted cases
            // confirma has already run, so no second pending row is added as in the rollback test.
            mensagem = falhaAoNotificar(QStringLiteral("5101"));
        }
        if (c.mensagemInteira)
            EXPECT_EQ(mensagem, c.mensagem);
        else
            EXPECT_TRUE(mensagem.startsWith(c.mensagem)) << mensagem.toStdString();

        const db::Result r = logs();
        // Exactly one row: the log is written through log_, outside the transaction that rolls
        // back.
        ASSERT_EQ(r.rowCount(), 1) << "one row per call, kept after the rollback";
        EXPECT_EQ(r.value(0, "situacao").toString(), c.situacao);
        EXPECT_EQ(r.value(0, "resolve_integracao").toInt(), c.pendente ? 1 : 0);
        // Operation 'I' is logged as INCLUSÃO. The resolve test shows that 'D' is logged as
        // EXCLUSÃO.
        EXPECT_EQ(r.value(0, "identificador").toString(), QStringLiteral("INCLUSÃO"));
        EXPECT_EQ(r.value(0, "chave").toString(), QStringLiteral("5101"));
        EXPECT_EQ(r.value(0, "id_integracao_recurso").toInt(), 10);
        EXPECT_FALSE(r.value(0, "timestamp_log").isNull());
        // json_envio holds the exact document. It is rebuilt here and compared byte for byte.
        EXPECT_EQ(r.value(0, "json_envio").toString().toUtf8(),
                  integracoes::DocumentoExpedicao(*conn_, QStringLiteral("5101"), u'I'));
        // The log tells the cause the operator saw, or keeps the accepting answer.
        if (c.mensagem.isEmpty()) {
            // For an accepted answer, mensagem_retorno holds the raw answer, the same text as
            // json_retorno.
            EXPECT_EQ(r.value(0, "mensagem_retorno").toString(),
                      r.value(0, "json_retorno").toString());
        } else {
            // For a failure, mensagem_retorno is the operator's text without the common prefix.
            EXPECT_EQ(erro + r.value(0, "mensagem_retorno").toString(), mensagem);
        }
        EXPECT_EQ(ultimaMensagem(), c.ultimaMensagem);

        // A refused connection and a failed TLS handshake never reach the handler, so no request
        // is captured.
        ASSERT_EQ(server_->requests.size(), c.chegouPedido ? 1u : 0u);
        if (c.chegouPedido) {
            const ReceivedRequest& pedido = server_->requests.front();
            EXPECT_EQ(pedido.method, "POST");
            // The resource's stored_procedure name is appended to the URL's path.
            EXPECT_EQ(pedido.path(), QStringLiteral("/hooks/expedicao_romaneio"));
            // kBasic is built from the user without blanks, while the fixture stores it with
            // blanks, so the user is trimmed before the header is built.
            EXPECT_EQ(pedido.header("Authorization"), kBasic);
            EXPECT_EQ(pedido.header("Content-Type"), "application/json");
            EXPECT_EQ(pedido.body, r.value(0, "json_envio").toString().toUtf8());
        }
        // The credentials reach only the Authorization header.
        for (int col = 0; col < r.columnCount(); ++col) {
            const QString texto = r.value(0, col).toString();
            EXPECT_FALSE(texto.contains(kSenha) || texto.contains(QString::fromLatin1(kBasic)))
                << r.columnName(col).toStdString();
        }
        EXPECT_FALSE(mensagem.contains(kSenha));
    }
}

TEST_F(WebhookExpedicao, ACallResolvesTheEarlierPendingCallsOfItsKeyAndOperation) {
    responde(500, "fora do ar");
    EXPECT_FALSE(falhaAoNotificar("5101").isEmpty());
    EXPECT_FALSE(falhaAoNotificar("5101", u'D').isEmpty());
    EXPECT_FALSE(falhaAoNotificar("5100").isEmpty());
    responde(404, "não encontrado");
    EXPECT_FALSE(falhaAoNotificar("5101").isEmpty());
    // After the 404 the resource still reports pending work; only the later success changes it.
    EXPECT_EQ(ultimaMensagem(), QStringLiteral("Integração com pendências"));
    responde(200, R"({"status":"OK","message":"Recebido"})");
    EXPECT_EQ(falhaAoNotificar("5101"), QString());

    const db::Result r = logs();
    // Five calls give five rows, because a success is logged too.
    ASSERT_EQ(r.rowCount(), 5);
    // Maps a row index to its log id, to compare with id_resolve_integracao.
    const auto id = [&](int row) { return r.value(row, "id_integracao_log").toInt(); };
    struct Esperado {
        int pendente;
        int resolvidoPor;  // row index, -1 for none
    };
    // 5101 INCLUSÃO: 500 resolved by the 404, the 404 by the success; the EXCLUSÃO of
    // 5101 and the INCLUSÃO of 5100 stay pending.
    const Esperado esperado[] = {{0, 3}, {1, -1}, {1, -1}, {0, 4}, {0, -1}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r.value(i, "resolve_integracao").toInt(), esperado[i].pendente);
        if (esperado[i].resolvidoPor < 0)
            EXPECT_TRUE(r.value(i, "id_resolve_integracao").isNull());
        else
            EXPECT_EQ(r.value(i, "id_resolve_integracao").toInt(), id(esperado[i].resolvidoPor));
    }
    EXPECT_EQ(r.value(1, "identificador").toString(), QStringLiteral("EXCLUSÃO"));
    // The success that resolved a failure moves the resource's pointer to itself.
    EXPECT_EQ(ultimaMensagem(), QStringLiteral("Integração OK"));
    // Resource 10's ponteiro_integracao must equal the timestamp of row 4, the success.
    EXPECT_EQ(log_->scalar("select ponteiro_integracao = (select timestamp_log"
                           "  from quira_mat.integracao_log where id_integracao_log = :id)"
                           "  from quira_mat.integracao_recurso where id_integracao_recurso = 10",
                           {{"id", id(4)}})
                  .toBool(),
              true);
}

// The send is accepted, but the EnvioWebhook ends with the uncommitted transaction and without
// confirma. That adds a second, pending row that carries the same document.
TEST_F(WebhookExpedicao, ASendWhoseTransactionRollsBackIsLoggedAsPending) {
    responde(200, R"({"status":"OK","message":"Recebido"})");
    {
        db::Transaction fechamento(*conn_);
        EnvioWebhook envio = notifica(QStringLiteral("5101"), u'I');
        // enviado is true because the receiver accepted the document; the pending row comes only
        // later, when the send ends unconfirmed.
        EXPECT_TRUE(envio.enviado());
        // The commit fails (or anything after the send throws): the transaction and the
        // unconfirmed send end together.
    }
    db::Result r = logs();
    ASSERT_EQ(r.rowCount(), 2);
    // Row 0 is the accepted answer, and row 1 is the pending row written when the unconfirmed send
    // ended.
    EXPECT_EQ(r.value(0, "situacao").toString(), QStringLiteral("Integração Concluida"));
    EXPECT_EQ(r.value(1, "resolve_integracao").toInt(), 1);
    EXPECT_EQ(r.value(1, "situacao").toString(), QStringLiteral("Integração Pendente (Cliente)"));
    EXPECT_TRUE(r.value(1, "mensagem_retorno")
                    .toString()
                    .startsWith(QStringLiteral(
                        "O WebHooks recebeu o documento, mas a operação não foi gravada")));
    EXPECT_EQ(r.value(1, "json_envio").toString(), r.value(0, "json_envio").toString());
    EXPECT_EQ(ultimaMensagem(), QStringLiteral("Integração com pendências"));

    // Closing again, committed this time: the undone send is resolved, nothing more logged.
    {
        db::Transaction fechamento(*conn_);
        EnvioWebhook envio = notifica(QStringLiteral("5101"), u'I');
        // Commit comes before confirma, so the send is only confirmed once the closing's data is
        // saved.
        fechamento.commit();
        envio.confirma();
    }
    r = logs();
    // The repeated send adds one row (row 2), which resolves row 1. No pending row follows because
    // confirma ran.
    ASSERT_EQ(r.rowCount(), 3);
    EXPECT_EQ(r.value(1, "resolve_integracao").toInt(), 0);
    EXPECT_EQ(r.value(1, "id_resolve_integracao").toInt(), r.value(2, "id_integracao_log").toInt());
    EXPECT_EQ(ultimaMensagem(), QStringLiteral("Integração OK"));
}

// Each configuration runs in its own transaction, which rolls back at the end of its iteration, so
// the next one starts again from the fixture.
TEST_F(WebhookExpedicao, WithoutAnEnabledResourceNothingIsSent) {
    responde(200, R"({"status":"OK","message":"Recebido"})");
    // A blank URL, a different resource name, an API name that only contains the expected one (so
    // the match is not a substring search), and a missing resource.
    const char* const configuracoes[] = {
        "update quira_mat.integracao_api set url = '  '",
        "update quira_mat.integracao_recurso set nome_recurso = 'Expedicao2'"
        " where id_integracao_recurso = 10",
        // Another API whose name only contains the webhook API's.
        "update quira_mat.integracao_api set nome = 'MorveliaWebhooksAntigo'",
        "delete from quira_mat.integracao_recurso where id_integracao_recurso = 10",
    };
    for (const char* sql : configuracoes) {
        SCOPED_TRACE(sql);
        db::Transaction configuracao(*conn_);
        conn_->exec(sql);
        EnvioWebhook envio = notifica(QStringLiteral("5101"), u'I');
        // enviado is false, and the checks after the loop show that no request went out and no row
        // was logged.
        EXPECT_FALSE(envio.enviado());
    }
    EXPECT_TRUE(server_->requests.empty());
    EXPECT_EQ(logs().rowCount(), 0);

    // The name matches apart from case and blanks, in every lookup.
    conn_->exec("update quira_mat.integracao_api set nome = ' morveliawebhooks '");
    EXPECT_EQ(falhaAoNotificar("5101"), QString());
    EXPECT_EQ(server_->requests.size(), 1u);
    EXPECT_EQ(logs().rowCount(), 1);
}

// A missing seal, a seal of blanks, no orders, and an order without items each stop the call
// before HTTP, so nothing is captured or logged.
TEST_F(WebhookExpedicao, AManifestTheDocumentCannotDescribeStopsBeforeSending) {
    responde(200, R"({"status":"OK","message":"Recebido"})");
    const QString erro = QStringLiteral("Erro ao comunicar com o WebHooks \r");
    const struct {
        const char* romaneio;
        QString mensagem;
    } casos[] = {
        {"5102", "Romaneio 5102 está incompleto, verifique o número do lacre no Encerramento!"},
        {"5103", "Romaneio 5103 está incompleto, verifique o número do lacre no Encerramento!"},
        {"5104", "Romaneio 5104 não existe pedidos."},
        {"5105", "O Pedido Número 21005 não existe Itens, Processo parou."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.romaneio);
        // The message names the manifest number or, for 5105, the order's numero_pedido 21005
        // rather than its sequencial 7005.
        EXPECT_EQ(falhaAoNotificar(QString::fromLatin1(c.romaneio)), erro + c.mensagem);
    }
    EXPECT_TRUE(server_->requests.empty());
    EXPECT_EQ(logs().rowCount(), 0);
}

// A plain http URL with credentials is refused before connecting, and the message names the
// environment variable that allows it. The port is closed, so any real attempt fails as refused.
TEST_F(WebhookExpedicao, PlainHttpWithCredentialsNeedsTheWorkstationsConsent) {
    const quint16 porta = closedPort();
    apontaPara(QStringLiteral("http://127.0.0.1:%1/hooks").arg(porta));
    const QString recusado = falhaAoNotificar("5101");
    EXPECT_TRUE(recusado.contains(QStringLiteral("não usa https"))) << recusado.toStdString();
    EXPECT_TRUE(recusado.contains(QStringLiteral("EXPEDICAO_WEBHOOK_PERMITE_HTTP")));
    EXPECT_FALSE(recusado.contains(kSenha));
    EXPECT_EQ(logs().rowCount(), 0) << "nothing was sent";

    // Allowed by the workstation, or without credentials: the call is made (and here
    // refused by the closed port).
    const std::function<void()> liberacoes[] = {
        [&] { opcoes_.permiteHttpComCredenciais = true; },
        [&] {
            opcoes_.permiteHttpComCredenciais = false;
            // A null user and a password of blanks count as no credentials.
            conn_->exec("update quira_mat.integracao_api set usuario = null, senha = ' '");
        },
    };
    for (const auto& libera : liberacoes) {
        libera();
        EXPECT_TRUE(falhaAoNotificar("5101").contains(QStringLiteral("Conexão recusada")));
    }
    // Only the two allowed calls were attempted, and each logged one row.
    EXPECT_EQ(logs().rowCount(), 2);
}

}  // namespace
