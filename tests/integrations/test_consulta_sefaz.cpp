// The taxpayer status check of a manifest against the database and a local HTTPS
// gateway that answers from fixture files: results, report, writes, cache, failures.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <memory>

#include "app/interaction.h"
#include "database/connection.h"
#include "https_test_server.h"
#include "integrations/consulta_cliente_sefaz.h"
#include "integrations/http_client.h"
#include "integrations/tf_sefaz.h"
#include "qt_print.h"
#include "support/scripted_interaction.h"
#include "support/test_database.h"

namespace {

using sefaz::CorLinha;
using sefaz::LinhaRelatorio;

TestPki* pki = nullptr;

const QString kSenhaGateway = QStringLiteral("SenhaDoGateway#1");
const QString kSemConexao = QStringLiteral(
    "Não foi possível efetuar a consulta na Sefaz no momento da Expedição por problemas com "
    "conexão na Internet.");

QByteArray fixture(const QString& cnpj) {
    QFile f(QDir(QStringLiteral(EXPEDICAO_SEFAZ_FIXTURES)).filePath(cnpj + ".xml"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

QString prefixo(int pedido, int cliente, const QString& fantasia) {
    return QStringLiteral("|%1|%2-%3|")
        .arg(pedido, 8)
        .arg(cliente, 8)
        .arg(fantasia.leftJustified(22, u' ', true));
}

// What the window would show, kept for the assertions.
class RelatorioGravado : public sefaz::RelatorioConsulta {
public:
    void limpa() override { ++limpezas; }
    void legenda(const QString& t) override { legendaAtual = t; }
    void texto(const QString& t) override { textoInteiro = t; }
    void progressoMaximo(int m) override { maximo = m; }
    void avancaProgresso() override { ++progresso; }
    int limpezas = 0, maximo = 0, progresso = 0;
    QString legendaAtual, textoInteiro;
};

class ConsultaSefaz : public testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!pki) pki = new TestPki;
    }

    void SetUp() override {
        ASSERT_TRUE(pki->ok()) << pki->error().toStdString();
        server_ = std::make_unique<TestHttpsServer>(pki->server, pki->serverKey);
        ASSERT_TRUE(server_->start());
        server_->handler = [](const ReceivedRequest& r) {
            const QByteArray body =
                fixture(sefaz::SoNumeros(r.query(QStringLiteral("CNPJConsCad"))));
            if (body.isEmpty())
                return CannedResponse{404, "Not Found", "sem resposta", "text/plain"};
            return CannedResponse{200, "OK", body};
        };
        conn_ = database_.connect();
        seedPlant();
        integracoes::HttpClientOptions options;
        options.trustedCaCertificates = {pki->ca};
        http_ = std::make_shared<integracoes::HttpClient>(options);
        sefaz_ = std::make_shared<TF_SEFAZ>(*conn_, http_);
        consulta_ = std::make_unique<sefaz::ConsultaClienteSefaz>(*conn_, sefaz_);
    }

    void seedPlant() {
        conn_->exec(
            "INSERT INTO quira_fis.empresa (codigo_empresa, razao_social, cnpj, uf)"
            " VALUES (1, 'FRIGORIFICO TESTE LTDA', '12345678000195', 'MT')");
        conn_->exec(
            "INSERT INTO quira_nfe.parametros"
            " (codigo_empresa, edoc_host, edoc_porta, edoc_grupo, edoc_usuario, edoc_senha)"
            " VALUES (1, 'https://localhost', :porta, 'GRUPO1', 'gateway', :senha)",
            {{"porta", static_cast<int>(server_->port())}, {"senha", kSenhaGateway}});
        conn_->exec(
            "INSERT INTO quira_fin.cidade (codigo_cidade, descricao, uf, codigo_municipio_ibge)"
            " VALUES (1, 'CUIABÁ', 'MT', 5103403), (2, 'CUIABÁ DO SUL', 'RS', 5103403)");
        conn_->exec(
            "INSERT INTO quira_ven.categoria_pedido"
            " (sequencial_categoria_pedido, descricao, consulta_sit_cliente_sefaz, "
            "gerar_nota_remessa)"
            " VALUES (1, 'VENDA', NULL, NULL), (2, 'VENDA COM REMESSA', 1, 1),"
            "        (3, 'TRANSFERENCIA', 0, 0)");
        conn_->exec(
            "INSERT INTO quira_ven.romaneio (sequencial_romaneio, codigo_empresa, local_expedicao)"
            " VALUES (100, 1, 'L'), (200, 1, 'M'), (300, 1, 'L'), (400, 1, 'L')");
    }

    void cliente(int codigo, const QString& cgc, const QString& fantasia, const QString& tipo = "J",
                 const QString& ie = {}) {
        conn_->exec(
            "INSERT INTO quira_fin.cliente"
            " (codigo_cliente, razao_social, nome_fantasia, cgc, inscricao_estadual, tipo_pessoa, "
            "uf)"
            " VALUES (:c, :f, :f, :cgc, :ie, :t, 'MT')",
            {{"c", codigo},
             {"f", fantasia},
             {"cgc", cgc},
             {"ie", ie.isEmpty() ? db::Value() : db::Value(ie)},
             {"t", tipo}});
    }

    void pedido(int seq, int romaneio, int cliente, int categoria = 1, db::Value remessa = {},
                const QString& local = "L") {
        conn_->exec(
            "INSERT INTO quira_ven.pedido (sequencial_pedido, numero_pedido, codigo_empresa,"
            " sequencial_romaneio, codigo_cliente, sequencial_categoria_pedido,"
            " codigo_cliente_remessa, local_expedicao)"
            " VALUES (:s, :s, 1, :r, :c, :cat, :rem, :local)",
            {{"s", seq},
             {"r", romaneio},
             {"c", cliente},
             {"cat", categoria},
             {"rem", remessa},
             {"local", local}});
    }

    void bloqueio(int codigo, const char* tipo, const char* quando, int id) {
        conn_->exec(
            "INSERT INTO quira_fin.historico_bloqueio_cliente"
            " (id_historico_bloqueio, data, motivo, tipo, codigo_cliente, usuario, tipo_motivo)"
            " VALUES (:id, CAST(:quando AS timestamp), 'MANUAL', :tipo, :c, 'TESTE', 1)",
            {{"id", id}, {"quando", quando}, {"tipo", tipo}, {"c", codigo}});
    }

    QString situacao(int seq, const char* coluna = "situacao_sefaz_expedicao") {
        return conn_
            ->scalar(QStringLiteral("SELECT %1 FROM quira_ven.pedido WHERE sequencial_pedido = :s")
                         .arg(QLatin1String(coluna))
                         .toStdString(),
                     {{"s", seq}})
            .toString();
    }

    std::vector<LinhaRelatorio> consulta(double romaneio) {
        consulta_->romaneioConsulta = romaneio;
        consulta_->ConsultaClientesRomaneio(relatorio_);
        return consulta_->linhas();
    }

    // The customer lines of the report (without the table's frame).
    std::vector<LinhaRelatorio> linhasDeClientes() {
        std::vector<LinhaRelatorio> out;
        for (const auto& l : consulta_->linhas())
            if (l.texto != sefaz::kLinhaSeparadora && l.texto != sefaz::kLinhaTitulo)
                out.push_back(l);
        return out;
    }

    TestDatabase database_;
    std::unique_ptr<db::Connection> conn_;
    std::unique_ptr<TestHttpsServer> server_;
    std::shared_ptr<integracoes::HttpClient> http_;
    std::shared_ptr<TF_SEFAZ> sefaz_;
    std::unique_ptr<sefaz::ConsultaClienteSefaz> consulta_;
    RelatorioGravado relatorio_;
};

TEST_F(ConsultaSefaz, EachRegistryAnswerGivesItsLineSituationAndRecords) {
    struct Linha {
        const char* cgc;
        const char* fantasia;
        const char* ie;
        QString sufixo;
        CorLinha cor;
        const char* situacao;
        bool semConsulta;
    };
    const QString habilitado = QStringLiteral(" HABILITADO      |     NÃO    |");
    const QString bloqueado = QStringLiteral(" BLOQUEADO       |     SIM    |");
    const QString naoConsultado = QStringLiteral(" NAO CONSULTADO  |     NÃO    |");
    const QString isento = QStringLiteral(" ISENTO          |     NÃO    |");
    // Customer i+1, order 1001+i, answered from the fixture of its CNPJ's digits.
    const Linha tabela[] = {
        {"11111111000111", "HABILITADA", "", habilitado, CorLinha::Verde, "H", false},
        // Name cut to 22 characters.
        {"22222222000122", "BAIXADA DE OFICIO LTDA ALIMENTOS", "", bloqueado, CorLinha::Vermelho,
         "B", false},
        // 112: the customer's own registration (IE 13.000.002-2) is not enabled.
        {"33.333.333/0001-33", "TRES INSCRICOES", "13.000.002-2", bloqueado, CorLinha::Vermelho,
         "B", false},
        // 112 without any registration: nothing known.
        {"44444444000144", "SEM BLOCOS", "", naoConsultado, CorLinha::Preto, "N", true},
        {"55555555000155", "GATEWAY EM FALHA", "", naoConsultado, CorLinha::Preto, "N", true},
        // 259: not a taxpayer in the state.
        {"66666666000166", "NAO CONTRIBUINTE", "", isento, CorLinha::Verde, "H", false},
        // Same CNPJ as customer 3 (cached answer), its own registration is the enabled one.
        {"33333333000133", "OUTRA INSCRICAO", "130000033", habilitado, CorLinha::Verde, "H", false},
        // Namespace prefixes and attributes.
        {"77777777000177", "COM NAMESPACE", "", habilitado, CorLinha::Verde, "H", false},
        // 111 whose block is cut short: no readable situation.
        {"88888888000188", "BLOCO INCOMPLETO", "", naoConsultado, CorLinha::Preto, "N", true},
        // 109: the state's service stopped.
        {"99999999000199", "SERVICO PARALISADO", "", naoConsultado, CorLinha::Preto, "N", true},
        // The gateway's failure word in the taxpayer's name.
        {"10101010000110", "EXCEPTION CARNES", "", bloqueado, CorLinha::Vermelho, "B", false},
    };
    const int n = static_cast<int>(std::size(tabela));
    for (int i = 0; i < n; ++i) {
        cliente(i + 1, tabela[i].cgc, tabela[i].fantasia, "J", tabela[i].ie);
        pedido(1001 + i, 100, i + 1);
    }

    consulta(100);

    EXPECT_EQ(relatorio_.legendaAtual, QStringLiteral("Consulta do Romaneio 100 concluída."));
    EXPECT_EQ(relatorio_.maximo, n);
    EXPECT_EQ(relatorio_.progresso, n);
    const auto& linhas = consulta_->linhas();
    ASSERT_EQ(static_cast<int>(linhas.size()), n + 4);
    EXPECT_EQ(linhas[0].texto, sefaz::kLinhaSeparadora);
    EXPECT_EQ(linhas[1].texto, sefaz::kLinhaTitulo);
    EXPECT_EQ(linhas[2].texto, sefaz::kLinhaSeparadora);
    EXPECT_EQ(linhas[n + 3].texto, sefaz::kLinhaSeparadora);
    int semConsulta = 0;
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(tabela[i].fantasia);
        EXPECT_EQ(
            linhas[3 + i].texto,
            prefixo(1001 + i, i + 1, QString::fromUtf8(tabela[i].fantasia)) + tabela[i].sufixo);
        EXPECT_EQ(linhas[3 + i].cor, tabela[i].cor);
        EXPECT_EQ(situacao(1001 + i), tabela[i].situacao);
        semConsulta += tabela[i].semConsulta;
    }
    EXPECT_TRUE(consulta_->bloqueado);
    EXPECT_EQ(consulta_->sMsg, "2\r3\r11");
    EXPECT_EQ(consulta_->qtdeNaoConsultado, semConsulta);

    // One occurrence per order, with the answer as its file.
    const db::Result ocorrencias = conn_->exec(
        "SELECT codigo_cliente, tipo_consulta, tipo_ocorrencia, historico, usuario, arquivo,"
        "       nome_arquivo, data IS NOT NULL AND data_criacao IS NOT NULL AS datada"
        "  FROM quira_fin.ocorrencia_cliente ORDER BY codigo_cliente");
    ASSERT_EQ(ocorrencias.rowCount(), n);
    const QString hoje = conn_->scalar("SELECT to_char(current_date, 'DDMMYYYY')").toString();
    for (int r = 0; r < n; ++r) {
        EXPECT_EQ(ocorrencias.value(r, "tipo_consulta").toString(), "Z");
        EXPECT_EQ(ocorrencias.value(r, "tipo_ocorrencia").toInt(), 0);
        EXPECT_EQ(ocorrencias.value(r, "usuario").toString(), "postgres");
        EXPECT_TRUE(ocorrencias.value(r, "datada").toBool());
        EXPECT_FALSE(ocorrencias.value(r, "arquivo").toString().contains(kSenhaGateway));
        EXPECT_EQ(
            ocorrencias.value(r, "historico").toString(),
            tabela[r].semConsulta ? kSemConexao : QStringLiteral("Consulta Automática Sefaz"));
    }
    EXPECT_EQ(ocorrencias.value(0, "arquivo").toString(),
              QString::fromUtf8(fixture("11111111000111")));
    EXPECT_EQ(ocorrencias.value(0, "nome_arquivo").toString(), "11111111000111" + hoje + ".xml");
    // The CNPJ as digits: no "/" in a file name.
    EXPECT_EQ(ocorrencias.value(2, "nome_arquivo").toString(), "33333333000133" + hoje + ".xml");

    // The two customers that are not enabled are blocked from now on.
    const db::Result bloqueios = conn_->exec(
        "SELECT codigo_cliente, motivo, tipo, tipo_motivo, usuario"
        "  FROM quira_fin.historico_bloqueio_cliente ORDER BY codigo_cliente");
    ASSERT_EQ(bloqueios.rowCount(), 3);
    EXPECT_EQ(bloqueios.value(0, "codigo_cliente").toInt(), 2);
    EXPECT_EQ(bloqueios.value(1, "codigo_cliente").toInt(), 3);
    EXPECT_EQ(bloqueios.value(2, "codigo_cliente").toInt(), 11);
    EXPECT_EQ(bloqueios.value(0, "motivo").toString(), "NEGATIVADO - INATIVO NA SEFAZ");
    EXPECT_EQ(bloqueios.value(0, "tipo").toString(), "B");
    EXPECT_EQ(bloqueios.value(0, "tipo_motivo").toInt(), 7);
    EXPECT_EQ(consulta_->SituacaoBloqueioCliente(2), "B");

    // The request, as the gateway received it.
    ASSERT_EQ(server_->requests.size(), static_cast<size_t>(n - 1));  // customer 7 from the cache
    const ReceivedRequest& r = server_->requests.front();
    EXPECT_EQ(r.method, "GET");
    EXPECT_EQ(r.path(), "/ManagerAPIWeb/nfe/conscad");
    EXPECT_EQ(QString::fromLatin1(r.target),
              "/ManagerAPIWeb/nfe/conscad?grupo=GRUPO1&cnpj=12345678000195"
              "&CNPJConsCad=11111111000111&UF=MT");
    EXPECT_EQ(server_->requests[2].query("CNPJConsCad"), "33333333000133");
    EXPECT_EQ(r.header("encode"), "true");
    EXPECT_EQ(r.header("cnpj"), "12345678000195");
    EXPECT_EQ(r.header("grupo"), "GRUPO1");
    EXPECT_EQ(r.header("accept"),
              "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
    EXPECT_EQ(r.header("user-agent"), "Mozilla/3.0 (compatible; Indy Library)");
    EXPECT_EQ(r.header("authorization"),
              "Basic " + ("gateway:" + kSenhaGateway).toUtf8().toBase64());

    // Answers that concluded something are cached, under the CNPJ's digits; those that
    // left the customer not checked are asked again next time.
    EXPECT_EQ(conn_->scalar("SELECT string_agg(cnpj, ',' ORDER BY cnpj) FROM quira.cache_cadastro")
                  .toString(),
              "10101010000110,11111111000111,22222222000122,33333333000133,66666666000166,"
              "77777777000177");
}

TEST_F(ConsultaSefaz, SecondOrderOfACustomerWithinADayUsesTheCache) {
    cliente(1, "11111111000111", "HABILITADA");
    pedido(1001, 100, 1);
    pedido(1002, 100, 1);

    consulta(100);

    EXPECT_EQ(server_->requests.size(), 1u);
    EXPECT_TRUE(sefaz_->respostaDoCache());
    EXPECT_EQ(situacao(1001), "H");
    EXPECT_EQ(situacao(1002), "H");
    EXPECT_EQ(
        conn_->scalar("SELECT count(*) FROM quira_fin.ocorrencia_cliente WHERE arquivo IS NOT NULL")
            .toInt(),
        2);
    // The record of the cached answer, town looked up from the municipality code.
    EXPECT_EQ(sefaz_->XMLCadastro().Cidade, QStringLiteral("CUIABÁ"));
    EXPECT_EQ(sefaz_->XMLCadastro().CEP, "78005-000");
    EXPECT_EQ(sefaz_->XMLCadastro().Nome, QStringLiteral("HABILITADA COMÉRCIO LTDA"));
}

TEST_F(ConsultaSefaz, CacheExpiresAfterADayIsPurgedAfterTwoAndTakesShortAnswersOnly) {
    const QString velha = QString::fromUtf8(fixture("22222222000122"));  // would block
    conn_->exec(
        "INSERT INTO quira.cache_cadastro (cnpj, uf, xml, data) VALUES"
        " ('11111111000111', 'MT', :xml, statement_timestamp()::timestamp - interval '25 hours'),"
        " ('99999999000199', 'MT', :xml, statement_timestamp()::timestamp - interval '3 days')",
        {{"xml", velha}});

    EXPECT_EQ(sefaz_->ConsultaCNPJ("11111111000111", "MT", 1), sefaz::Habilitado);
    EXPECT_FALSE(sefaz_->respostaDoCache());
    EXPECT_EQ(server_->requests.size(), 1u);
    EXPECT_EQ(conn_->scalar("SELECT string_agg(cnpj, ',') FROM quira.cache_cadastro").toString(),
              "11111111000111");

    // An answer longer than 4,000 characters is used but not kept.
    server_->handler = [](const ReceivedRequest&) {
        QByteArray body = fixture("11111111000111");
        body.insert(body.indexOf("<infCad>"), "<!--" + QByteArray(4000, '.') + "-->");
        return CannedResponse{200, "OK", body};
    };
    EXPECT_EQ(sefaz_->ConsultaCNPJ("77777777000177", "MT", 1), sefaz::Habilitado);
    EXPECT_EQ(sefaz_->ConsultaCNPJ("77777777000177", "MT", 1), sefaz::Habilitado);
    EXPECT_EQ(server_->requests.size(), 3u);
}

TEST_F(ConsultaSefaz, FailedCallsAreNotCheckedAndWaitForARelease) {
    cliente(1, "11111111000111", "HABILITADA");
    pedido(1001, 100, 1);
    const quint16 fechada = closedPort();
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        const char* motivoTem;
    } casos[] = {
        {"silent peer", [&] { server_->silent = true; }, "Tempo de espera esgotado"},
        {"closed port",
         [&] {
             server_->silent = false;
             conn_->exec("UPDATE quira_nfe.parametros SET edoc_porta = :p",
                         {{"p", static_cast<int>(fechada)}});
         },
         "Conexão recusada"},
        {"HTTP 500",
         [&] {
             conn_->exec("UPDATE quira_nfe.parametros SET edoc_porta = :p",
                         {{"p", static_cast<int>(server_->port())}});
             server_->handler = [](const ReceivedRequest&) {
                 return CannedResponse{500, "Internal Server Error", "erro interno", "text/plain"};
             };
         },
         "HTTP 500"},
        {"no gateway parameters", [&] { conn_->exec("DELETE FROM quira_nfe.parametros"); },
         "Parametros NFE não configurado para a empresa"},
    };
    sefaz_->setTempoLimiteMs(300);
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        caso.prepara();
        conn_->exec("DELETE FROM quira.cache_cadastro");
        conn_->exec("DELETE FROM quira_fin.ocorrencia_cliente");
        consulta(100);
        const auto clientes = linhasDeClientes();
        ASSERT_EQ(clientes.size(), 1u);
        EXPECT_EQ(clientes[0].texto, prefixo(1001, 1, "HABILITADA") +
                                         QStringLiteral(" NAO CONSULTADO  |     NÃO    |"));
        EXPECT_EQ(clientes[0].cor, CorLinha::Preto);
        EXPECT_EQ(situacao(1001), "N");
        EXPECT_EQ(consulta_->qtdeNaoConsultado, 1);
        EXPECT_FALSE(consulta_->bloqueado);
        EXPECT_TRUE(sefaz_->XMLCadastro().MotivoRetorno.contains(QString::fromUtf8(caso.motivoTem)))
            << sefaz_->XMLCadastro().MotivoRetorno.toStdString();
        const db::Result o =
            conn_->exec("SELECT historico, arquivo FROM quira_fin.ocorrencia_cliente");
        ASSERT_EQ(o.rowCount(), 1);
        EXPECT_EQ(o.value(0, "historico").toString(), kSemConexao);
        EXPECT_FALSE(o.value(0, "arquivo").toString().contains(kSenhaGateway));
        EXPECT_FALSE(sefaz_->XMLCadastro().MotivoRetorno.contains(kSenhaGateway));
        EXPECT_EQ(conn_->scalar("SELECT count(*) FROM quira.cache_cadastro").toInt(), 0);
    }
}

TEST_F(ConsultaSefaz, RemittanceCustomerIsWrittenToItsOwnColumn) {
    cliente(1, "11111111000111", "HABILITADA");
    cliente(2, "22222222000122", "BAIXADA");
    pedido(1001, 100, 1, 2, 2);  // category with a remittance note
    pedido(1002, 100, 1, 1, 2);  // remittance customer set, category without the note
    conn_->exec(
        "UPDATE quira_ven.pedido SET situacao_sefaz_remessa = 'X' WHERE sequencial_pedido = 1002");

    consulta(100);

    const auto clientes = linhasDeClientes();
    ASSERT_EQ(clientes.size(), 3u);
    EXPECT_EQ(clientes[0].texto,
              prefixo(1001, 1, "HABILITADA") + QStringLiteral(" HABILITADO      |     NÃO    |"));
    EXPECT_EQ(clientes[1].texto, prefixo(1001, 2, "BAIXADA") + " BLOQUEADO       |     SIM    |");
    EXPECT_EQ(clientes[2].texto,
              prefixo(1002, 1, "HABILITADA") + QStringLiteral(" HABILITADO      |     NÃO    |"));
    EXPECT_EQ(situacao(1001, "situacao_sefaz_expedicao"), "H");
    EXPECT_EQ(situacao(1001, "situacao_sefaz_remessa"), "B");
    EXPECT_EQ(situacao(1002, "situacao_sefaz_expedicao"), "H");
    EXPECT_EQ(situacao(1002, "situacao_sefaz_remessa"), "X");
    EXPECT_EQ(consulta_->sMsg, "2");
}

TEST_F(ConsultaSefaz, BlockedCustomersAndPrivatePersonsNeedNoCall) {
    cliente(1, "11111111000111", "HABILITADA");
    cliente(8, "11111111000111", "LIBERADO DEPOIS");
    cliente(9, "11111111000111", "BLOQUEADO NO CADASTRO");
    cliente(10, "52998224725", "PESSOA FISICA", "F");
    bloqueio(8, "B", "2024-01-01 08:00", 1);
    bloqueio(8, "L", "2024-02-01 08:00", 2);
    bloqueio(9, "L", "2024-03-01 08:00", 3);
    bloqueio(9, "B", "2024-03-01 08:00", 4);  // same moment, later id: the block counts
    pedido(1008, 100, 8);
    pedido(1009, 100, 9);
    pedido(1010, 100, 10);

    consulta(100);

    const auto clientes = linhasDeClientes();
    ASSERT_EQ(clientes.size(), 3u);
    EXPECT_EQ(clientes[0].texto, prefixo(1008, 8, "LIBERADO DEPOIS") +
                                     QStringLiteral(" HABILITADO      |     NÃO    |"));
    EXPECT_EQ(clientes[1].texto,
              prefixo(1009, 9, "BLOQUEADO NO CADASTRO") + " NAO CONSULTADO  |     SIM    |");
    EXPECT_EQ(clientes[1].cor, CorLinha::Vermelho);
    EXPECT_EQ(clientes[2].texto, prefixo(1010, 10, "PESSOA FISICA") +
                                     QStringLiteral(" HABILITADO      |     NÃO    |"));
    EXPECT_EQ(clientes[2].cor, CorLinha::Verde);
    EXPECT_EQ(server_->requests.size(), 1u);  // customer 8 only
    EXPECT_TRUE(consulta_->bloqueado);
    EXPECT_EQ(consulta_->sMsg, "9");
    EXPECT_EQ(situacao(1009), "");  // a blocked customer's order is left as it was
    EXPECT_EQ(situacao(1010), "H");
    EXPECT_EQ(conn_->scalar("SELECT count(*) FROM quira_fin.ocorrencia_cliente").toInt(), 1);
}

TEST_F(ConsultaSefaz, WhichOrdersAreChecked) {
    cliente(1, "52998224725", "PESSOA FISICA", "F");
    // A manifest loaded at the store checks only what ships from the plant's dock.
    pedido(2001, 200, 1, 1, {}, "L");
    pedido(2002, 200, 1, 1, {}, "M");
    // Categories that do not ask for the check.
    pedido(3001, 300, 1, 3);
    pedido(3002, 300, 1, 3);

    consulta(200);
    const auto clientes = linhasDeClientes();
    ASSERT_EQ(clientes.size(), 1u);
    EXPECT_TRUE(clientes[0].texto.startsWith(prefixo(2001, 1, "PESSOA FISICA")));

    EXPECT_TRUE(consulta_->ExigeConsultaSefaz(200));
    EXPECT_FALSE(consulta_->ExigeConsultaSefaz(300));
    EXPECT_FALSE(consulta_->ExigeConsultaSefaz(400));  // no orders

    consulta(300);
    EXPECT_EQ(relatorio_.textoInteiro, QStringLiteral("NÃO EXISTEM PEDIDOS PARA CONSULTAR"));
    EXPECT_FALSE(consulta_->bloqueado);
    EXPECT_EQ(consulta_->qtdeNaoConsultado, 0);
}

TEST_F(ConsultaSefaz, ReleaseWithoutCheckNeedsThePasswordOfSomeoneWithTheRight) {
    // The desk's own account holds the right; that must not matter.
    conn_->exec(
        "INSERT INTO quira_rh.funcionario (codigo_funcionario, nome, username, "
        "libera_pedido_sem_sintegra)"
        " VALUES (1, 'CONTA DA MESA', 'POSTGRES', 1), (2, 'OPERADOR', 'OPERADOR', 0),"
        "        (3, 'SUPERVISOR', 'SUPERVISOR', 1)");
    ScriptedInteraction operador;
    int senhas = 0;
    auto aprovadoPor = [&](const char* usuario) {
        return sefaz::AprovacaoSenha([&senhas, usuario] {
            ++senhas;
            return QString::fromUtf8(usuario);
        });
    };

    // The operator's own password proves him, not a right he lacks.
    EXPECT_THROW(consulta_->validarPedidosSemConsulta(operador, aprovadoPor("OPERADOR")),
                 app::SilentAbort);
    EXPECT_EQ(operador.texts(),
              QStringList{QStringLiteral("Usuário sem permissão para Liberar Romaneio")});
    EXPECT_EQ(operador.shown.front().icon, app::Interaction::Icon::Warning);
    EXPECT_THROW(consulta_->validarPedidosSemConsulta(operador, aprovadoPor("NINGUEM")),
                 app::SilentAbort);

    EXPECT_TRUE(consulta_->validarPedidosSemConsulta(operador, aprovadoPor("supervisor")));
    EXPECT_EQ(senhas, 3);
    // No password accepted (cancelled, refused) or nobody to ask: no release, no message.
    EXPECT_FALSE(consulta_->validarPedidosSemConsulta(operador, aprovadoPor("")));
    EXPECT_FALSE(consulta_->validarPedidosSemConsulta(operador, {}));
    EXPECT_EQ(operador.shown.size(), 2u);
}

TEST_F(ConsultaSefaz, AnErrorWithOneCustomerLeavesItNotCheckedAndGoesOn) {
    // The block history refuses the row, as when its INSERT right is revoked.
    conn_->exec(
        "CREATE FUNCTION public.recusa_bloqueio() RETURNS trigger LANGUAGE plpgsql AS $$"
        " BEGIN RAISE EXCEPTION 'permission denied for table historico_bloqueio_cliente'"
        " USING ERRCODE = '42501'; END $$");
    conn_->exec(
        "CREATE TRIGGER recusa BEFORE INSERT ON quira_fin.historico_bloqueio_cliente"
        " FOR EACH ROW EXECUTE FUNCTION public.recusa_bloqueio()");
    cliente(1, "11111111000111", "HABILITADA");
    cliente(2, "22222222000122", "BAIXADA");
    pedido(1001, 100, 2);
    pedido(1002, 100, 1);

    consulta(100);

    const auto clientes = linhasDeClientes();
    ASSERT_EQ(clientes.size(), 2u);
    EXPECT_EQ(clientes[0].texto, "***ERRO NA CONSULTA A SEFAZ***");
    EXPECT_EQ(clientes[0].cor, CorLinha::Vermelho);
    EXPECT_TRUE(clientes[1].texto.endsWith(QStringLiteral(" HABILITADO      |     NÃO    |")));
    // Counted as not checked: the opening goes through the release question.
    EXPECT_EQ(consulta_->qtdeNaoConsultado, 1);
    EXPECT_FALSE(consulta_->bloqueado);
    // Nothing of the failed customer was half-written.
    EXPECT_EQ(situacao(1001), "");
    EXPECT_EQ(conn_->scalar("SELECT count(*) FROM quira_fin.ocorrencia_cliente").toInt(), 1);
    EXPECT_EQ(situacao(1002), "H");
}

TEST_F(ConsultaSefaz, TheGatewayIsThatOfTheOrdersCompany) {
    conn_->exec(
        "INSERT INTO quira_fis.empresa (codigo_empresa, razao_social, cnpj, uf)"
        " VALUES (2, 'FRIGORIFICO FILIAL LTDA', '98.765.432/0001-98', 'MT')");
    conn_->exec(
        "INSERT INTO quira_nfe.parametros"
        " (codigo_empresa, edoc_host, edoc_porta, edoc_grupo, edoc_usuario, edoc_senha)"
        " VALUES (2, 'https://localhost', :porta, 'GRUPO2', 'filial', 'outra')",
        {{"porta", static_cast<int>(server_->port())}});
    conn_->exec("UPDATE quira_nfe.parametros SET edoc_porta = :p WHERE codigo_empresa = 1",
                {{"p", static_cast<int>(closedPort())}});
    conn_->scalar("SELECT pkg_quira.set_empresa(1)");  // the session's company
    cliente(1, "11111111000111", "HABILITADA");
    cliente(6, "66666666000166", "DA MATRIZ");
    pedido(1001, 100, 6);  // company 1, whose gateway is down
    pedido(1002, 100, 1);
    conn_->exec("UPDATE quira_ven.pedido SET codigo_empresa = 2 WHERE sequencial_pedido = 1002");

    consulta(100);

    EXPECT_EQ(situacao(1001), "N");
    EXPECT_EQ(situacao(1002), "H");
    ASSERT_EQ(server_->requests.size(), 1u);
    const ReceivedRequest& r = server_->requests.front();
    EXPECT_EQ(r.query("cnpj"), "98765432000198");
    EXPECT_EQ(r.query("grupo"), "GRUPO2");
    EXPECT_EQ(r.header("cnpj"), "98765432000198");
    EXPECT_EQ(r.header("authorization"), "Basic " + QByteArray("filial:outra").toBase64());
}

TEST_F(ConsultaSefaz, StoppingTheCheckLeavesTheCustomersNotAskedNotChecked) {
    cliente(1, "11111111000111", "HABILITADA");
    cliente(2, "22222222000122", "BAIXADA");
    cliente(9, "11111111000111", "BLOQUEADO NO CADASTRO");
    bloqueio(9, "B", "2024-03-01 08:00", 1000);  // clear of the sequence's ids
    pedido(1001, 100, 1);
    pedido(1002, 100, 2);
    pedido(1003, 100, 9);
    server_->silent = true;
    sefaz_->setTempoLimiteMs(120000);
    // Stops as soon as the first query waits on the gateway.
    QTimer espera;
    QObject::connect(&espera, &QTimer::timeout, [&] {
        if (server_->requests.empty()) return;
        espera.stop();
        consulta_->interrompe();
    });
    espera.start(5);

    consulta(100);

    EXPECT_TRUE(consulta_->interrompida());
    EXPECT_EQ(server_->requests.size(), 1u);
    EXPECT_EQ(relatorio_.legendaAtual, QStringLiteral("Consulta do Romaneio 100 interrompida."));
    const auto clientes = linhasDeClientes();
    ASSERT_EQ(clientes.size(), 3u);
    EXPECT_EQ(clientes[0].texto,
              prefixo(1001, 1, "HABILITADA") + QStringLiteral(" NAO CONSULTADO  |     NÃO    |"));
    EXPECT_EQ(clientes[1].texto,
              prefixo(1002, 2, "BAIXADA") + QStringLiteral(" NAO CONSULTADO  |     NÃO    |"));
    // A customer already blocked stays blocked: that takes no query.
    EXPECT_EQ(clientes[2].texto,
              prefixo(1003, 9, "BLOQUEADO NO CADASTRO") + " NAO CONSULTADO  |     SIM    |");
    EXPECT_EQ(consulta_->qtdeNaoConsultado, 2);
    EXPECT_TRUE(consulta_->bloqueado);
    EXPECT_EQ(situacao(1001), "N");
    EXPECT_EQ(situacao(1002), "N");
    EXPECT_EQ(conn_->scalar("SELECT count(*) FROM quira_fin.ocorrencia_cliente").toInt(), 0);

    // The next check asks again.
    server_->silent = false;
    consulta(100);
    EXPECT_FALSE(consulta_->interrompida());
    EXPECT_EQ(situacao(1001), "H");
    EXPECT_EQ(situacao(1002), "B");
}

// The demo plant against the demo gateway program: what the README promises.
TEST(DemoSefaz, DemoManifestsAgainstTheDemoGateway) {
    TestDatabase database(TestDatabase::Template::Demo);
    auto conn = database.connect("expedicao");
    const db::Result gw = conn->exec(
        "SELECT edoc_usuario, edoc_senha FROM quira_nfe.parametros WHERE codigo_empresa = 1");
    ASSERT_EQ(gw.rowCount(), 1);

    const quint16 porta = closedPort();
    QProcess gateway;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("EXPEDICAO_GATEWAY_USUARIO", gw.value(0, "edoc_usuario").toString());
    env.insert("EXPEDICAO_GATEWAY_SENHA", gw.value(0, "edoc_senha").toString());
    gateway.setProcessEnvironment(env);
    gateway.start(QStringLiteral(EXPEDICAO_DEMO_GATEWAY), {"--porta", QString::number(porta)});
    ASSERT_TRUE(gateway.waitForStarted());
    ASSERT_TRUE(gateway.waitForReadyRead(10000)) << gateway.readAllStandardError().toStdString();
    conn->exec("UPDATE quira_nfe.parametros SET edoc_porta = :p", {{"p", static_cast<int>(porta)}});

    sefaz::ConsultaClienteSefaz consulta(*conn, nullptr);
    RelatorioGravado relatorio;
    auto clientes = [&](double romaneio) {
        consulta.romaneioConsulta = romaneio;
        consulta.ConsultaClientesRomaneio(relatorio);
        QStringList out;
        for (const auto& l : consulta.linhas())
            if (l.texto.startsWith('|') && l.texto != sefaz::kLinhaTitulo)
                out << l.texto.section('|', 3).trimmed();
        return out;
    };

    EXPECT_EQ(clientes(5012),
              QStringList({"HABILITADO      |     NÃO    |", "HABILITADO      |     NÃO    |"}));
    EXPECT_FALSE(consulta.bloqueado);
    EXPECT_EQ(consulta.qtdeNaoConsultado, 0);

    EXPECT_EQ(clientes(5010),
              QStringList({"HABILITADO      |     NÃO    |", "NAO CONSULTADO  |     NÃO    |",
                           "HABILITADO      |     NÃO    |"}));
    EXPECT_EQ(consulta.qtdeNaoConsultado, 1);
    EXPECT_TRUE(consulta.sefaz().respostaDoCache());  // BOM PREÇO was asked for 5012
    ScriptedInteraction operador;
    EXPECT_TRUE(
        consulta.validarPedidosSemConsulta(operador, [] { return QStringLiteral("SUPERVISOR"); }));

    EXPECT_EQ(clientes(5002), QStringList({"NAO CONSULTADO  |     SIM    |"}));
    EXPECT_TRUE(consulta.bloqueado);
    EXPECT_EQ(consulta.sMsg, "5003");

    gateway.terminate();
    gateway.waitForFinished();
    const QString log = QString::fromUtf8(gateway.readAllStandardOutput());
    EXPECT_FALSE(log.contains(gw.value(0, "edoc_senha").toString()));
    EXPECT_FALSE(log.contains(" 401 ")) << log.toStdString();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
