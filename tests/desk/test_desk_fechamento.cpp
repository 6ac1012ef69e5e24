// Closing a manifest against the database and a local HTTPS webhook receiver: the
// closing with its approver, editor save and bookkeeping; the closing validation as a
// table; a save rolled back by the webhook or refused after another desk sealed the
// manifest; the reversal with its rights, weighing and webhook; ending and reopening;
// the maximum-load release with its notice.
#include <gtest/gtest.h>

#include <memory>

#include "app/interaction.h"
#include "database/session.h"
#include "desk/consultas_mesa.h"
#include "desk/fechamento/certificados_romaneio.h"
#include "desk/fechamento/editor_romaneio.h"
#include "desk/fechamento/fechamento_romaneio.h"
#include "desk/fechamento/gravacao_romaneio.h"
#include "desk/fechamento/liberacao_carga.h"
#include "desk/fechamento/mascara_edicao.h"
#include "desk/fechamento/registro_romaneio.h"
#include "desk/fechamento/validacao_fechamento.h"
#include "desk/regras_mesa.h"
#include "planta_teste.h"
#include "support/https_test_server.h"
#include "support/qt_print.h"
#include "support/scripted_interaction.h"

namespace {

using Answer = app::Interaction::Answer;
using desk::RegistroRomaneio;

// Created by the first suite that needs it and shared by every fixture after that. It holds the
// CA, and the certificate and key that each test's HTTPS receiver serves.
TestPki* pki = nullptr;

// Prefix of every webhook failure text the tests expect. The receiver's message follows directly
// after the carriage return.
const QString kErroWebhook = QStringLiteral("Erro ao comunicar com o WebHooks \r");

// Each test gets its own database from the Schema template, a session on it, a plant and an HTTPS
// receiver, so no rows or requests carry over between tests.
class FechamentoRomaneio : public testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!pki) pki = new TestPki;
    }

    // The order of steps matters. The plant needs the session's connection. The seed script needs
    // the receiver's port, which replaces %1 in the webhook URL, so the server must be started
    // before the script runs.
    void SetUp() override {
        ASSERT_TRUE(pki->ok()) << pki->error().toStdString();
        database_ = std::make_unique<TestDatabase>(TestDatabase::Template::Schema);
        session_ = std::make_unique<db::Session>(database_->connect());
        planta_ = std::make_unique<PlantaTeste>(conn());
        server_ = std::make_unique<TestHttpsServer>(pki->server, pki->serverKey);
        ASSERT_TRUE(server_->start());
        // By default every request gets a success reply. Tests that want a refusal call responde
        // again before acting.
        responde(R"({"status":"OK","message":"Recebido"})");
        // The webhook client is given the test CA, so the certificate chain of the local receiver
        // checks out.
        opcoes_.http.trustedCaCertificates = {pki->ca};
        // Seed data. Carrier 7 belongs to an active entity and carrier 8 to an inactive one.
        // Employee 1, username POSTGRES, may reverse and end manifests. Employee 2 (SUPERVISOR)
        // may change exit invoices and release loads. Employee 3 has no rights, and employee 4 is
        // tied to the inactive entity. Vehicle 50 is active with capacity 100 and tare 9000, and
        // vehicle 51 is inactive. Resource 10 routes Expedicao to the receiver.
        conn().runScript(QStringLiteral(R"(
INSERT INTO quira_ven.entidade (id_entidade, nome, cnpj_cpf, ativa)
VALUES (1, 'TRANSPORTES TESTE', '11.111.111/0001-11', 1), (2, 'INATIVA', NULL, 0),
       (3, 'MOTORISTA', NULL, 1);
INSERT INTO quira_ven.transportadora (sequencial_transportadora, razao_social, id_entidade)
VALUES (7, 'TRANSPORTES TESTE', 1), (8, 'TRANSPORTES PARADOS', 2);
INSERT INTO quira_rh.funcionario (codigo_funcionario, nome, username, id_entidade,
       permite_estorno_fech_expedicao, alterar_nota_saida, permite_encerrar_romaneio_exp,
       permite_liberar_carga_exp)
VALUES (1, 'CONTA DA DOCA', 'POSTGRES', 3, 1, 0, 1, 0),
       (2, 'SUPERVISOR', 'SUPERVISOR', 3, 0, 1, 0, 1),
       (3, 'OPERADOR', 'OPERADOR', 3, 0, 0, 0, 0),
       (4, 'MOTORISTA PARADO', NULL, 2, 0, 0, 0, 0);
INSERT INTO quira_fro.equipamento (codigo_equipamento, descricao, numero_placa, ativo_inativo,
       capacidade_carga, tara_kg)
VALUES (50, 'TRUCK BAU', 'QRA-1A23', 'A', 100, 9000), (51, 'TRUCK VELHO', 'QRZ9Z99', 'I', 0, 0);
INSERT INTO quira_mat.integracao_api (id_integracao_api, nome, url, usuario, senha)
VALUES (1, 'MorveliaWebhooks', 'https://localhost:%1/hooks', 'doca', 'S3nha#Hook');
INSERT INTO quira_mat.integracao_recurso (id_integracao_recurso, id_integracao_api,
       nome_recurso, stored_procedure)
VALUES (10, 1, 'Expedicao', 'expedicao');
)")
                             .arg(server_->port())
                             .toStdString());
    }

    // Teardown runs in reverse order of creation: the plant holds a reference to the session's
    // connection, and the session holds one to the database.
    void TearDown() override {
        planta_.reset();
        session_.reset();
        database_.reset();
    }

    // Every helper runs on the session's main connection, the same one the desk code uses, so the
    // checks see its work at once.
    db::Connection& conn() { return session_->main(); }
    // The key is bound as :k, so every query passed here must use that name.
    db::Value valor(const char* sql, double chave) { return conn().scalar(sql, {{"k", chave}}); }

    // Replaces the receiver's handler. corpo and status are captured by value, so every request
    // gets this same reply until the next call.
    void responde(const QByteArray& corpo, int status = 200) {
        server_->handler = [corpo, status](const ReceivedRequest&) {
            return CannedResponse{status, "OK", corpo, "application/json"};
        };
    }

    // A manifest ready to be closed: one order fully shipped with a box, a carrier, a
    // plate with its state and make; no seal.
    double pronto() {
        // The plant's insert has no carrier or vehicle columns, so they are set here. The plate is
        // written with seven characters and no dash. The returned key is that of the new manifest.
        const double seq = planta_->romaneio(QDateTime(QDate(2024, 3, 10), QTime(8, 0)));
        conn().exec(
            "update quira_ven.romaneio set sequencial_transportadora = 7, placa_veiculo = "
            "'QRA1A23', uf_placa = 'MT', marca_veiculo = 'VOLVO' where sequencial_romaneio = :k",
            {{"k", seq}});
        planta_->item(planta_->pedido(seq, "A", nullptr, 1), 1, 1);
        return seq;
    }

    // The editor's part of a closing: the seal typed and the row saved.
    bool grava(RegistroRomaneio& registro) {
        // Runs the desk's save with the fixture's session, scripted interaction and webhook
        // options. false means the save was refused or rolled back, and the reason is shown
        // through interaction_.
        return desk::GravaRomaneio(*session_, interaction_, registro, opcoes_);
    }
    RegistroRomaneio registro(double seq) {
        // A missing row records a test failure but still returns an empty record, so the test goes
        // on and fails at its later checks.
        std::optional<RegistroRomaneio> r = RegistroRomaneio::le(conn(), seq);
        EXPECT_TRUE(r.has_value());
        return r.value_or(RegistroRomaneio());
    }
    db::Value lacre(double seq) {
        return valor("select numero_lacre from quira_ven.romaneio where sequencial_romaneio = :k",
                     seq);
    }

    // Builds a new FechamentoRomaneio on each call and takes the operations by value, so a test
    // may change op between calls.
    desk::FechamentoRomaneio fechamento(desk::OperacoesFechamento operacoes) {
        return desk::FechamentoRomaneio(*session_, interaction_, std::move(operacoes), opcoes_);
    }

    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<db::Session> session_;
    std::unique_ptr<PlantaTeste> planta_;
    std::unique_ptr<TestHttpsServer> server_;
    integracoes::OpcoesWebhook opcoes_;
    ScriptedInteraction interaction_;
};

TEST_F(FechamentoRomaneio, ClosingIsRefusedWhileAnOrderHasAnUnshippedItem) {
    const double seq = pronto();
    // aberto has an unshipped item (expedido 0) and is the order the message must name. The
    // cancelled item sits in a separate order that is marked as shipped.
    const double aberto = planta_->pedido(seq);
    planta_->item(aberto, 0);
    // An unshipped item labelled as cancelled never holds a closing up.
    const double cancelado = planta_->item(planta_->pedido(seq, "A", nullptr, 1), 0);
    conn().exec(
        "update quira_ven.item_pedido set rotulo = 'CANCELADO' where "
        "sequencial_item_pedido = :k",
        {{"k", cancelado}});
    // aprovou shows that the refusal comes before approval is asked.
    bool aprovou = false;
    desk::OperacoesFechamento op;
    op.loginAprovacao = [&] {
        aprovou = true;
        return std::optional<QString>("SUPERVISOR");
    };
    // SilentAbort is thrown after the warning is shown. The message names only the order with the
    // real unshipped item.
    EXPECT_THROW(fechamento(op).b_fechamentoClick(seq), app::SilentAbort);
    EXPECT_EQ(interaction_.texts(),
              QStringList{QStringLiteral("Atenção! Operação não permitida!\rA Expedição do pedido "
                                         "%1 não foi encerrada!")
                              .arg(aberto)});
    EXPECT_EQ(interaction_.shown.front().icon, app::Interaction::Icon::Warning);
    EXPECT_FALSE(aprovou);
}

TEST_F(FechamentoRomaneio, ClosingSavesTheSealWithItsWebhookThenKeepsTheBooks) {
    const double seq = pronto();
    // An open log row lets the test check that the closing stamps its end time.
    conn().exec(
        "insert into quira_ven.romaneio_log (sequencial_romaneio, data_inicio) values "
        "(:k, statement_timestamp())",
        {{"k", seq}});
    QString usuarioDoEditor;
    int reaberturas = 0;
    desk::OperacoesFechamento op;
    // The approver comes back padded with spaces, and the editor must receive the name trimmed.
    op.loginAprovacao = [] { return std::optional<QString>(" SUPERVISOR "); };
    // Plays the editor: it reads the row, types the seal and saves it. The save is when the
    // webhook goes out.
    op.editaRomaneio = [&](const db::Value& romaneio, const QString& usuario) {
        usuarioDoEditor = usuario;
        RegistroRomaneio r = registro(romaneio.toDouble());
        r.define("NUMERO_LACRE", "0045871");
        EXPECT_TRUE(grava(r));
    };
    op.reabreRomaneios = [&] { ++reaberturas; };
    // When the editor returns, the closing marks the orders (similar_atualizado 1), ends the log
    // row and calls reabreRomaneios once, with no message shown.
    fechamento(op).b_fechamentoClick(seq);

    EXPECT_EQ(usuarioDoEditor, QStringLiteral("SUPERVISOR"));
    EXPECT_EQ(lacre(seq).toString(), QStringLiteral("0045871"));
    EXPECT_EQ(valor("select min(similar_atualizado) from quira_ven.pedido where "
                    "sequencial_romaneio = :k",
                    seq)
                  .toInt(),
              1);
    EXPECT_FALSE(valor("select data_termino from quira_ven.romaneio_log where "
                       "sequencial_romaneio = :k",
                       seq)
                     .isNull());
    // Exactly one request is expected: an insert that carries the typed seal.
    ASSERT_EQ(server_->requests.size(), 1u);
    EXPECT_TRUE(server_->requests.front().body.contains(R"("operacao":"insert")"));
    EXPECT_TRUE(server_->requests.front().body.contains(R"("numero_lacre":"0045871")"));
    EXPECT_EQ(reaberturas, 1);
    EXPECT_TRUE(interaction_.shown.empty());
}

TEST_F(FechamentoRomaneio, ClosingWithoutApprovalDoesNothing) {
    const double seq = pronto();
    bool editou = false;
    desk::OperacoesFechamento op;
    // An empty optional means approval was refused, so neither the editor nor the bookkeeping may
    // run.
    op.loginAprovacao = [] { return std::optional<QString>(); };
    op.editaRomaneio = [&](const db::Value&, const QString&) { editou = true; };
    fechamento(op).b_fechamentoClick(seq);
    EXPECT_FALSE(editou);
    EXPECT_EQ(valor("select max(similar_atualizado) from quira_ven.pedido where "
                    "sequencial_romaneio = :k",
                    seq)
                  .toInt(),
              0);
}

TEST_F(FechamentoRomaneio, AFailedWebhookRollsTheSaveBack) {
    const double seq = pronto();
    // The receiver answers with HTTP 200 but status Erro. The failure comes from the status in the
    // body.
    responde(R"({"status":"Erro","message":"Romaneio recusado"})");
    RegistroRomaneio r = registro(seq);
    r.define("NUMERO_LACRE", "0045871");
    EXPECT_FALSE(grava(r));
    EXPECT_EQ(interaction_.texts(), QStringList{kErroWebhook + "Romaneio recusado"});
    EXPECT_TRUE(lacre(seq).isNull());
    // The rollback leaves no transaction open, so the next save begins its own.
    EXPECT_FALSE(conn().inTransaction());
    // The row keeps what was typed, so the operator can try again.
    EXPECT_EQ(r.valor("NUMERO_LACRE").toString(), QStringLiteral("0045871"));
    // With a success reply the same record saves, so nothing left by the failed attempt blocks a
    // retry.
    responde(R"({"status":"OK","message":"Recebido"})");
    EXPECT_TRUE(grava(r));
    EXPECT_EQ(lacre(seq).toString(), QStringLiteral("0045871"));
}

TEST_F(FechamentoRomaneio, ASaveAfterAnotherDeskSealedTheManifestIsRefused) {
    const double seq = pronto();
    RegistroRomaneio r = registro(seq);
    // A second connection plays another desk and seals the row after this desk read it. r still
    // holds the values read before that.
    auto outraMesa = database_->connect();
    outraMesa->exec(
        "update quira_ven.romaneio set numero_lacre = 'OUTRO' where "
        "sequencial_romaneio = :k",
        {{"k", seq}});
    r.define("NUMERO_LACRE", "0045871");
    // The save notices the changed row and refuses before sending anything: no request is made,
    // and the other desk's seal stays.
    EXPECT_FALSE(grava(r));
    ASSERT_EQ(interaction_.shown.size(), 1u);
    EXPECT_TRUE(interaction_.shown.front().text.startsWith(
        QStringLiteral("O Romaneio %1 foi fechado ou alterado por outro usuário").arg(seq)));
    EXPECT_EQ(lacre(seq).toString(), QStringLiteral("OUTRO"));
    EXPECT_TRUE(server_->requests.empty());
}

TEST_F(FechamentoRomaneio, ClosingValidationRefusesInItsOrder) {
    const double seq = pronto();
    // Product 90 is of classification CCO and drives the hook count. CT-e orders 1 to 5 vary
    // issuer, situation and balance, one for each CT-e refusal below.
    conn().runScript(R"(
INSERT INTO quira_ven.produto (sequencial_produto, codigo_produto, tipo_classificacao)
VALUES (90, '9001', 'CCO');
INSERT INTO quira_fis.cte_pedido (id_cte_pedido, id_emitente, situacao, saldo)
VALUES (1, 1, 'A', 10), (2, 2, 'A', 10), (3, 1, 'F', 10), (4, 1, 'C', 10), (5, 1, 'A', 0);
)");
    // Three carcass units shipped without box rows.
    const double pedidoOsso = planta_->pedido(seq, "A", nullptr, 1);
    // Item 999 has three units shipped and no box rows, which sets the hook limit: -3 passes, and
    // 4 is refused with (3) in the text.
    conn().exec(
        "insert into quira_ven.item_pedido (sequencial_item_pedido, sequencial_pedido,"
        " sequencial_produto, quantidade_expedido, expedido) values (999, :p, 90, 3, 1)",
        {{"p", pedidoOsso}});
    // An empty QString marks an accepted case.
    const QString ok;
    struct Caso {
        const char* nome;
        std::vector<std::pair<const char*, db::Value>> campos;
        desk::ContextoValidacao contexto;
        QString mensagem;  // empty: accepted
    };
    // editor is the default context. comCte shows the CT-e order field, which makes that field
    // required. pedePesagem asks for a plate at dispatch, which makes a weighing required.
    const desk::ContextoValidacao editor;
    desk::ContextoValidacao comCte;
    comCte.pedidoCteVisivel = true;
    desk::ContextoValidacao pedePesagem;
    pedePesagem.solicitaPlacaExpedicao = true;
    const db::Value nulo;
    // Each case starts from the closable manifest with a typed seal, changes only its own fields
    // and expects at most one message. A plate of "-" or a blank seal counts as empty. Freight
    // mode 9 waives plate, carrier, UF and make. An inactive driver whose name is null is not
    // checked.
    const Caso casos[] = {
        {"válido", {}, editor, ok},
        {"sem placa",
         {{"PLACA_VEICULO", "-"}},
         editor,
         "É necessário digitar a Placa do Veículo !"},
        {"sem lacre", {{"NUMERO_LACRE", " "}}, editor, "É necessário digitar o Lacre !"},
        {"sem transportadora",
         {{"SEQUENCIAL_TRANSPORTADORA", nulo}},
         editor,
         "É necessário selecionar a Transportadora !"},
        {"placa sem UF",
         {{"UF_PLACA", " "}},
         editor,
         "Atenção: Para Romaneio que possui Placa Veículo é necessário informar a UF! Por favor, "
         "verifique!"},
        {"sem marca",
         {{"MARCA_VEICULO", nulo}},
         editor,
         "É necessário informar a Marca do Veículo!"},
        {"sem frete, sem placa, transportadora e UF",
         {{"CODIGO_MODALIDADE_FRETE", "9"},
          {"PLACA_VEICULO", nulo},
          {"SEQUENCIAL_TRANSPORTADORA", nulo},
          {"UF_PLACA", nulo},
          {"MARCA_VEICULO", nulo}},
         editor,
         ok},
        {"ganchos até a carga", {{"QUANTIDADE_GANCHO", -3}}, editor, ok},
        {"ganchos acima",
         {{"QUANTIDADE_GANCHO", 4}},
         editor,
         "Operação não permitida! Quantidade de ganchos maior que o carregamento de carne c/ osso "
         "(3)!"},
        {"terceira sem pedido CT-e",
         {},
         comCte,
         "Atenção! A Transportadora informada está parametrizada para gerar Conhecimento de "
         "Transporte.\nÉ necessário informar o Pedido CT-e. "},
        {"CT-e válido", {{"ID_CTE_PEDIDO", 1}}, comCte, ok},
        {"CT-e inexistente",
         {{"ID_CTE_PEDIDO", 77}},
         editor,
         "Atenção! Pedido CT-e não cadastrado."},
        {"CT-e de outro emitente",
         {{"ID_CTE_PEDIDO", 2}},
         editor,
         "Atenção! O emitente do Pedido CT-e é diferente da transportadora informada."},
        {"CT-e fechado",
         {{"ID_CTE_PEDIDO", 3}},
         editor,
         "Atenção! O Pedido CT-e informado já está Fechado."},
        {"CT-e cancelado",
         {{"ID_CTE_PEDIDO", 4}},
         editor,
         "Atenção! O Pedido CT-e informado foi Cancelado."},
        {"CT-e sem saldo",
         {{"ID_CTE_PEDIDO", 5}},
         editor,
         "Atenção! O Saldo do Pedido CT-e deve ser maior que zero."},
        {"sem pesagem", {}, pedePesagem, "É necessário informar uma pesagem para este romaneio."},
        {"transportadora inativa",
         {{"SEQUENCIAL_TRANSPORTADORA", 8}, {"RAZAO_SOCIAL_TRANSPORTADORA", "PARADOS"}},
         editor,
         "Atenção! Essa Transportadora encontra-se inativada no Sistema. Verificar o Cadastro de "
         "Entidades! "},
        {"entregador 2 inativo",
         {{"CODIGO_ENTREGADOR2", 4}, {"ENTREGADOR_NOME2", "PARADO"}},
         editor,
         "Atenção! Esse Entregador 2 encontra-se inativada no Sistema. Verificar o Cadastro de "
         "Entidades! "},
        {"inativo sem nome não é lido",
         {{"CODIGO_MOTORISTA", 4}, {"MOTORISTA_NOME", nulo}},
         editor,
         ok},
        {"veículo inexistente",
         {{"CODIGO_VEICULO", 404}},
         editor,
         "Atenção! Veículo não localizado. Verifique!"},
        {"veículo inativo",
         {{"CODIGO_VEICULO", 51}},
         editor,
         "Atenção! Veículo encontra-se Inativo no sistema. Verifique!"},
    };
    // shown is cleared on each pass, so each case's message list stands alone.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        interaction_.shown.clear();
        RegistroRomaneio r = registro(seq);
        r.define("NUMERO_LACRE", "0045871");
        for (const auto& [campo, v] : c.campos) r.define(QString::fromLatin1(campo), v);
        const desk::ResultadoValidacao resultado =
            desk::Q_RomaneioBeforePost(conn(), interaction_, r, c.contexto);
        // valido must agree with whether a message was expected.
        EXPECT_EQ(resultado.valido, c.mensagem.isEmpty());
        EXPECT_EQ(interaction_.texts(),
                  c.mensagem.isEmpty() ? QStringList() : QStringList{c.mensagem});
    }
}

TEST_F(FechamentoRomaneio, ValidationSetsTheDeliverySectorFromItsCode) {
    const double seq = pronto();
    // Sector 3 has code DOC3. Validation looks the code up and fills ID_SETOR_ENTREGA, which the
    // save then writes.
    conn().exec("insert into quira_ven.setor_entrega values (3, 'DOC3', 'DOCA 3')");
    RegistroRomaneio r = registro(seq);
    r.define("NUMERO_LACRE", "1");
    r.define("CODIGO_SETOR_ENTREGA", "DOC3");
    ASSERT_TRUE(desk::Q_RomaneioBeforePost(conn(), interaction_, r, {}).valido);
    EXPECT_EQ(r.valor("ID_SETOR_ENTREGA").toInt(), 3);
    ASSERT_TRUE(grava(r));
    EXPECT_EQ(
        valor("select id_setor_entrega from quira_ven.romaneio where sequencial_romaneio = :k", seq)
            .toInt(),
        3);
}

TEST_F(FechamentoRomaneio, TheEditorStartsFromTheCompanyAndTheUserAndLooksCodesUp) {
    const double seq = pronto();
    // The company's default carrier 9 generates transport documents. SUPERVISOR may type hook
    // counts. Freight modes 0, 4 and 9 exist.
    conn().runScript(R"(
UPDATE quira_ven.parametros SET sequencial_transportadora = 9;
INSERT INTO quira_ven.transportadora (sequencial_transportadora, razao_social, id_entidade,
       gerar_conhecimento_transporte) VALUES (9, 'TRANSPORTADORA PADRAO', 1, 1);
UPDATE quira_rh.funcionario SET permite_inf_qtde_ganchos_roman = 1 WHERE username = 'SUPERVISOR';
INSERT INTO quira_fis.modalidade_frete_nfe VALUES ('0', 'EMITENTE'), ('4', 'PROPRIO'), ('9', 'SEM');
INSERT INTO quira_ven.parametro_equipamento VALUES (50, 1);
)");
    // The user passed decides the hook-count right. SUPERVISOR was granted it above, so
    // gancheiraHabilitada is true.
    desk::EditorRomaneio editor(*session_, interaction_, registro(seq), "SUPERVISOR", false,
                                opcoes_);
    editor.inicia();
    RegistroRomaneio& r = editor.registro();
    EXPECT_EQ(r.valor("SEQUENCIAL_TRANSPORTADORA").toInt(), 9);
    EXPECT_EQ(r.valor("RAZAO_SOCIAL_TRANSPORTADORA").toString(),
              QStringLiteral("TRANSPORTADORA PADRAO"));
    EXPECT_EQ(r.valor("FRETE").toString(), QStringLiteral("E"));
    EXPECT_EQ(r.valor("TIPO_TRANSPORTE").toString(), QStringLiteral("TE"));
    EXPECT_EQ(r.valor("CODIGO_MODALIDADE_FRETE").toString(), QStringLiteral("0"));
    // Of the freight modes inserted (0, 4 and 9), only 0 and 9 are in the allowed set, which gives
    // 2.
    EXPECT_EQ(editor.modalidadesFrete().size(), 2) << "layout 3.10: 0, 1, 2 and 9 only";
    EXPECT_TRUE(editor.estado().pedidoCteVisivel);
    EXPECT_TRUE(editor.estado().gancheiraHabilitada);
    EXPECT_FALSE(editor.estado().palletHabilitado);

    // Carrier 7 has no transport-document flag, so leaving the field hides the CT-e order. Carrier
    // 8 belongs to an inactive entity and is refused with a message.
    r.define("SEQUENCIAL_TRANSPORTADORA", 7);
    EXPECT_TRUE(editor.saiTransportadora());
    EXPECT_FALSE(editor.estado().pedidoCteVisivel);
    r.define("SEQUENCIAL_TRANSPORTADORA", 8);
    EXPECT_FALSE(editor.saiTransportadora());

    // A vehicle with a default driver on a manifest with a driver changes only its
    // description and plate; without one it brings the driver too.
    r.define("CODIGO_MOTORISTA", 3);
    r.define("CODIGO_VEICULO", 50);
    EXPECT_TRUE(editor.saiVeiculo());
    EXPECT_EQ(r.valor("CODIGO_MOTORISTA").toInt(), 3);
    EXPECT_EQ(r.valor("VEICULO_DESCRICAO").toString(), QStringLiteral("TRUCK BAU"));
    // With the driver cleared, vehicle 50 fills driver 1 and its name.
    r.define("CODIGO_MOTORISTA", db::Value());
    EXPECT_TRUE(editor.saiVeiculo());
    EXPECT_EQ(r.valor("CODIGO_MOTORISTA").toInt(), 1);
    EXPECT_EQ(r.valor("MOTORISTA_NOME").toString(), QStringLiteral("CONTA DA DOCA"));
    r.define("CODIGO_VEICULO", 51);
    EXPECT_FALSE(editor.saiVeiculo());

    r.define("CODIGO_ENTREGADOR2", 4);
    EXPECT_FALSE(editor.saiEntregador(2));
    // Each refusal in the test adds one message, in order: carrier, vehicle, second deliverer. The
    // successful exits add none.
    EXPECT_EQ(interaction_.texts(),
              QStringList({"Atenção! Essa Transportadora encontra-se inativada no Sistema. "
                           "Verificar o Cadastro de Entidades! ",
                           "Atenção! Veículo encontra-se Inativo no sistema. Verifique!",
                           "Atenção! Esse Entregador 2 encontra-se inativada no Sistema. "
                           "Verificar o Cadastro de Entidades! "}));
}

TEST_F(FechamentoRomaneio, TheEditorsWeighingFillsThePlateUnlessCancelled) {
    const double seq = pronto();
    const double pesagem = planta_->pesagem();
    // The category flag is set before the exit, so the weighing's plate and UF are copied and the
    // plate field is locked.
    conn().exec("update quira_pec.pesagem set placa = 'QRC3C45', uf_placa = 'GO', tara = 9000");
    conn().exec("update quira_pec.categoria_pesagem set confere_faturamento = 1");
    // Built without a user and without calling inicia, since only the weighing exit is exercised.
    desk::EditorRomaneio editor(*session_, interaction_, registro(seq), {}, false, opcoes_);
    RegistroRomaneio& r = editor.registro();
    r.define("ID_PESAGEM", pesagem);
    EXPECT_TRUE(editor.saiPesagem());
    EXPECT_EQ(r.valor("PLACA_VEICULO").toString(), QStringLiteral("QRC3C45"));
    EXPECT_EQ(r.valor("UF_PLACA").toString(), QStringLiteral("GO"));
    EXPECT_FALSE(editor.estado().placaHabilitada);

    // A cancelled weighing is refused. The plate typed after the first exit stays, and the
    // weighing id is kept rather than cleared.
    conn().exec("update quira_pec.pesagem set cancelado = 1");
    r.define("PLACA_VEICULO", "QRA1A23");
    EXPECT_FALSE(editor.saiPesagem());
    EXPECT_EQ(interaction_.texts(), QStringList{"Esta Pesagem está cancelada!"});
    EXPECT_EQ(r.valor("PLACA_VEICULO").toString(), QStringLiteral("QRA1A23"));
    EXPECT_EQ(r.valor("ID_PESAGEM").toDouble(), pesagem) << "the value stays";
}

TEST(MascaraEdicao, TheHostsMasksBecomeQtMasks) {
    // Traced from the cases. In ">LLLL 000000-0;1;_", > is kept, L becomes A, 0 becomes 9 and ;_
    // ends the mask. A leading ! is dropped, a blank fill character is kept, and a missing one
    // becomes _. <> becomes !, C becomes X and c becomes x. N and X are escaped, and an escaped \L
    // stays escaped. A mask that is empty, or only its suffix, gives an empty string.
    const std::pair<const char*, const char*> casos[] = {
        {"", ""},
        {";1;_", ""},
        {">LLLL 000000-0;1;_", ">AAAA 999999-9;_"},
        {"!>LLLU 000000-0;0; ", ">AAAU 999999-9; "},
        {"aaa-99;1", "nnn-00;_"},
        {"<>CCcc", "!XXxx;_"},
        {"\\L0:00", "\\L9:99;_"},
        {"NX-0", "\\N\\X-9;_"},
    };
    for (const auto& [host, qt] : casos) {
        SCOPED_TRACE(host);
        EXPECT_EQ(desk::mascaraEdicaoQt(QString::fromLatin1(host)), QString::fromLatin1(qt));
    }
}

TEST_F(FechamentoRomaneio, TheEditorsMasksFollowTheCompanyAndItsCustomers) {
    const double seq = pronto();
    // Builds a fresh editor on each call, so each check reads the masks from the data as it stands
    // at that moment.
    auto estado = [&] {
        desk::EditorRomaneio editor(*session_, interaction_, registro(seq), "SUPERVISOR", false,
                                    opcoes_);
        editor.inicia();
        return editor.estado();
    };
    EXPECT_TRUE(estado().mascaraPlaca) << "a Brazilian company, customers at home";
    EXPECT_TRUE(estado().mascaraContainer.isEmpty());

    // A container mask for company 1 comes back in Qt form.
    conn().exec(
        "insert into quira_ven.parametro_exportacao (codigo_empresa, mascara_numero_container)"
        " values (1, '>LLLL 000000-0;1;_')");
    EXPECT_EQ(estado().mascaraContainer, QStringLiteral(">AAAA 999999-9;_"));

    conn().runScript(R"(
INSERT INTO quira_ven.entidade (id_entidade, nome, tipo_entidade) VALUES (40, 'IMPORTADOR', 'E');
INSERT INTO quira_fin.cliente (codigo_cliente, id_entidade) VALUES (40, 40);
)");
    // A customer whose entity is of type E, set on the manifest's orders, turns the plate mask
    // off.
    conn().exec("update quira_ven.pedido set codigo_cliente = 40 where sequencial_romaneio = :k",
                {{"k", seq}});
    EXPECT_FALSE(estado().mascaraPlaca) << "a customer abroad: foreign plates";
    conn().exec("update quira_ven.pedido set codigo_cliente = null");
    // With the customer removed, changing the company's country code also turns the plate mask
    // off.
    conn().exec("update quira_fis.empresa set codigo_pais = 595 where codigo_empresa = 1");
    EXPECT_FALSE(estado().mascaraPlaca) << "a company of another country";
}

TEST_F(FechamentoRomaneio, TheSealTimeIsTypedOnTheDepartureDayAndSaved) {
    const double seq = pronto();
    // The departure is set so that the typed time is combined with the departure day, not with the
    // manifest's own date.
    conn().exec(
        "update quira_ven.romaneio set data_saida = '2024-03-11 06:00' where "
        "sequencial_romaneio = :k",
        {{"k", seq}});
    desk::EditorRomaneio editor(*session_, interaction_, registro(seq), "SUPERVISOR", false,
                                opcoes_);
    struct Caso {
        const char* texto;
        bool aceito;
        const char* horario;  // what the field shows afterwards
    };
    // The cases run in order on one editor. A refused text keeps the last accepted time (07:05)
    // and shows one message. An all-blank mask, "__:__" or " : ", clears the time.
    const Caso casos[] = {
        {"17:40", true, "17:40"},  {"__:__", true, ""},       {"07:05", true, "07:05"},
        {"25:10", false, "07:05"}, {"1_:__", false, "07:05"}, {" : ", true, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        interaction_.shown.clear();
        EXPECT_EQ(editor.defineHorarioLacre(QString::fromLatin1(c.texto)), c.aceito);
        EXPECT_EQ(editor.horarioLacre(), QString::fromLatin1(c.horario));
        EXPECT_EQ(interaction_.texts(),
                  c.aceito ? QStringList()
                           : QStringList{"Horário Lacre inválido! Informe a hora e os minutos "
                                         "(hh:mm)."});
    }
    ASSERT_TRUE(editor.defineHorarioLacre("17:40"));
    editor.registro().define("NUMERO_LACRE", "0045871");
    // grava returns the validation result. The saved timestamp must pair the departure day with
    // 17:40.
    EXPECT_TRUE(editor.grava().valido);
    EXPECT_EQ(valor("select to_char(horario_lacre, 'YYYY-MM-DD HH24:MI') from quira_ven.romaneio"
                    " where sequencial_romaneio = :k",
                    seq)
                  .toString(),
              QStringLiteral("2024-03-11 17:40"));
}

TEST_F(FechamentoRomaneio, CertificatesAreWrittenAtOnceAndNeverBlank) {
    const double seq = pronto();
    // Each call writes at once, outside any transaction. Numbers are trimmed, and a blank one is
    // refused: adiciona returns null and altera returns false.
    desk::CertificadosRomaneio certificados(conn(), seq);
    const db::Value primeiro = certificados.adiciona(" CSN-1 ");
    EXPECT_FALSE(primeiro.isNull());
    EXPECT_TRUE(certificados.adiciona("  ").isNull());
    const db::Value segundo = certificados.adiciona("CSN-2");
    EXPECT_TRUE(certificados.altera(segundo, "CSN-2B"));
    // The first certificate keeps its number when a blank change is refused.
    EXPECT_FALSE(certificados.altera(primeiro, " "));
    certificados.exclui(segundo);
    const QList<desk::CertificadoRomaneio> lista = certificados.lista();
    ASSERT_EQ(lista.size(), 1);
    EXPECT_EQ(lista.front().numero, QStringLiteral("CSN-1"));
    EXPECT_FALSE(conn().inTransaction()) << "nothing waits for the editor's save";
    EXPECT_EQ(valor("select count(*) from quira_ven.romaneio_certificado where "
                    "sequencial_romaneio = :k",
                    seq)
                  .toInt(),
              1);
}

// A closed manifest to reverse. It is sealed, weighed with gross 32000 and net 18000, has its
// orders marked and a log row open. The search callback always picks it and records the SQL it was
// given.
class EstornoFechamento : public FechamentoRomaneio {
protected:
    void SetUp() override {
        FechamentoRomaneio::SetUp();
        seq_ = pronto();
        planta_->pesagem();
        // These updates have no key. pesagem() above made id 1, which the manifest then points to.
        conn().exec("update quira_pec.pesagem set peso_bruto = 32000, peso_liquido = 18000");
        conn().exec(
            "update quira_ven.romaneio set numero_lacre = '0045871', id_pesagem = 1 where "
            "sequencial_romaneio = :k",
            {{"k", seq_}});
        conn().exec("update quira_ven.pedido set similar_atualizado = 1");
        conn().exec("insert into quira_ven.romaneio_log (sequencial_romaneio) values (:k)",
                    {{"k", seq_}});
        op_.loginAprovacao = [] { return std::optional<QString>("SUPERVISOR"); };
        op_.pesquisa = [this](const desk::Pesquisa& p) {
            pesquisas_ << p.sql;
            return db::Value(seq_);
        };
        op_.reabreRomaneios = [this] { ++reaberturas_; };
    }

    // The reversal picks its manifest through op_.pesquisa, so no key is passed.
    void estorna() { fechamento(op_).B_EstornarFechamentoClick(); }
    double pesoBruto() {
        return valor("select peso_bruto from quira_pec.pesagem where id_pesagem = :k", 1)
            .toDouble();
    }

    double seq_ = 0;
    desk::OperacoesFechamento op_;
    QStringList pesquisas_;
    int reaberturas_ = 0;
};

TEST_F(EstornoFechamento, ReversalNotifiesFirstThenClearsTheSealAndUndoesTheBooks) {
    estorna();  // Yes to the question and to the gross weighing
    // The weighing question appears only because the manifest has a weighing, and it comes after
    // the confirmation.
    EXPECT_EQ(
        interaction_.texts(),
        QStringList({"Deseja estornar o fechamento do Romaneio Selecionado? ",
                     "Este Romaneio já possui uma Pesagem Balanção fechada! Ao estornar o "
                     "fechamento do Romaneio será necessário pesar o caminhão novamente antes "
                     "do Faturamento! Deseja continuar?"}));
    EXPECT_TRUE(lacre(seq_).isNull());
    // The reversal zeroes the weighing's gross weight, unmarks the orders, stamps
    // data_desfazer_termino and reopens the list once.
    EXPECT_EQ(pesoBruto(), 0.0);
    EXPECT_EQ(valor("select max(similar_atualizado) from quira_ven.pedido where "
                    "sequencial_romaneio = :k",
                    seq_)
                  .toInt(),
              0);
    EXPECT_FALSE(valor("select data_desfazer_termino from quira_ven.romaneio_log where "
                       "sequencial_romaneio = :k",
                       seq_)
                     .isNull());
    ASSERT_EQ(server_->requests.size(), 1u);
    // Sent while the seal was still there.
    EXPECT_TRUE(server_->requests.front().body.contains(R"("operacao":"delete")"));
    EXPECT_TRUE(server_->requests.front().body.contains(R"("numero_lacre":"0045871")"));
    EXPECT_EQ(reaberturas_, 1);
}

TEST_F(EstornoFechamento, AFailedWebhookKeepsTheSealAndTheWeighing) {
    responde(R"({"status":"Erro","message":"Romaneio já faturado no destino"})");
    // The refusal aborts after its message. Seal, weight and transaction state stay as they were
    // before the call.
    EXPECT_THROW(estorna(), app::SilentAbort);
    EXPECT_EQ(interaction_.texts().last(), kErroWebhook + "Romaneio já faturado no destino");
    EXPECT_EQ(lacre(seq_).toString(), QStringLiteral("0045871"));
    EXPECT_EQ(pesoBruto(), 32000.0);
    EXPECT_FALSE(conn().inTransaction());
}

TEST_F(EstornoFechamento, RefusalsLeaveTheClosingAsItWas) {
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        QString ultimaMensagem;
        bool aborta;
    };
    // Each case changes one thing before the reversal. aborta tells whether the call ends in
    // SilentAbort or returns. A refused approval, or an approver without the exit-invoice right,
    // returns without throwing.
    const Caso casos[] = {
        {"sem permissão de estorno",
         [&] { conn().exec("update quira_rh.funcionario set permite_estorno_fech_expedicao = 0"); },
         "Usuário não possui permissão para estornar o fechamento !", true},
        {"aprovação recusada",
         [&] { op_.loginAprovacao = [] { return std::optional<QString>(); }; },
         "Usuário sem permissão para esta operação!", false},
        {"aprovador sem alterar nota de saída",
         [&] { op_.loginAprovacao = [] { return std::optional<QString>("OPERADOR"); }; },
         "Usuário sem permissão para esta operação!", false},
        {"auditoria fechada",
         [&] {
             // A weighing audit row in situation F blocks the reversal.
             conn().exec("insert into quira_pec.pesagem_auditoria values (1, :k, 'F')",
                         {{"k", seq_}});
         },
         "OPERAÇÃO NÃO PERMITIDA! O Romaneio possui Auditoria Fechada. Por favor verifique.", true},
        {"pesagem: não",
         [&] {
             interaction_.answers = {Answer::Yes, Answer::No};
         },
         "Este Romaneio já possui uma Pesagem Balanção fechada! Ao estornar o fechamento do "
         "Romaneio será necessário pesar o caminhão novamente antes do Faturamento! Deseja "
         "continuar?",
         true},
        {"faturado depois da escolha",
         [&] {
             // The order is invoiced between the choice and the reversal, so the reversal must
             // check again after the search.
             op_.pesquisa = [this](const desk::Pesquisa&) {
                 conn().exec(
                     "update quira_ven.pedido set data_faturamento = statement_timestamp()");
                 return db::Value(seq_);
             };
         },
         QStringLiteral("O fechamento do Romaneio %1 não pode mais ser estornado: ele não está "
                        "fechado ou possui pedido faturado.")
             .arg(seq_),
         true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // SetUp and TearDown run by hand on each pass, so each case gets a new database, receiver
        // and operations. interaction_ is reset separately because TearDown does not touch it.
        SetUp();
        c.prepara();
        if (c.aborta)
            EXPECT_THROW(estorna(), app::SilentAbort);
        else
            EXPECT_NO_THROW(estorna());
        // value with index -1 gives an empty string when nothing was shown, rather than failing.
        EXPECT_EQ(interaction_.texts().value(interaction_.texts().size() - 1), c.ultimaMensagem);
        EXPECT_EQ(lacre(seq_).toString(), QStringLiteral("0045871"));
        EXPECT_EQ(pesoBruto(), 32000.0);
        EXPECT_TRUE(server_->requests.empty());
        TearDown();
        interaction_ = ScriptedInteraction();
    }
}

// Three manifests: the fixture's closed one, one sealed but invoiced, and one open. Only the first
// may be offered.
TEST_F(EstornoFechamento, TheSearchOffersClosedManifestsWithoutInvoicedOrders) {
    const double faturado = pronto();
    conn().exec("update quira_ven.romaneio set numero_lacre = 'X' where sequencial_romaneio = :k",
                {{"k", faturado}});
    conn().exec(
        "update quira_ven.pedido set data_faturamento = statement_timestamp() where "
        "sequencial_romaneio = :k",
        {{"k", faturado}});
    const double aberto = pronto();
    // The search's SQL is run directly, not through op_.pesquisa, to see which keys it yields.
    const db::Result r = conn().exec(desk::pesquisaRomaneioEstorno().sql.toStdString());
    QList<double> oferecidos;
    for (int i = 0; i < r.rowCount(); ++i) oferecidos << r.value(i, 0).toDouble();
    EXPECT_EQ(oferecidos, QList<double>{seq_});
    EXPECT_FALSE(oferecidos.contains(aberto));
}

TEST_F(FechamentoRomaneio, EndingAndUndoingFollowTheCaptionAndTheSelection) {
    // Two manifests, each with one unshipped item in its own order. pendentes counts the unshipped
    // items of one manifest.
    const double a = planta_->romaneio(QDateTime(QDate(2024, 3, 10), QTime(8, 0)));
    const double b = planta_->romaneio(QDateTime(QDate(2024, 3, 10), QTime(9, 0)));
    for (double r : {a, b}) planta_->item(planta_->pedido(r), 0, 1);
    auto pendentes = [&](double r) {
        return valor(
                   "select count(*) from quira_ven.item_pedido i join quira_ven.pedido p using "
                   "(sequencial_pedido) where i.expedido = 0 and p.sequencial_romaneio = :k",
                   r)
            .toInt();
    };
    int reaberturas = 0;
    desk::OperacoesFechamento op;
    op.reabreRomaneios = [&] { ++reaberturas; };
    const QString encerrar = QString::fromUtf8(desk::kCaptionEncerrar);
    const QString desfazer = QString::fromUtf8(desk::kCaptionDesfazer);

    // An empty selection is refused before any question is asked.
    EXPECT_EQ(fechamento(op).B_EncerrarRomaneioClick(encerrar, {}, a),
              desk::ResultadoEncerramento::SemSelecao);
    // Cancel at the confirmation leaves the items unshipped. The next call takes the default
    // answer and ends both manifests.
    interaction_.answers = {Answer::Cancel};
    EXPECT_EQ(fechamento(op).B_EncerrarRomaneioClick(encerrar, {a, b}, a),
              desk::ResultadoEncerramento::Nada);
    EXPECT_EQ(pendentes(a), 1);
    EXPECT_EQ(fechamento(op).B_EncerrarRomaneioClick(encerrar, {a, b}, a),
              desk::ResultadoEncerramento::Feito);
    EXPECT_EQ(pendentes(a) + pendentes(b), 0);
    EXPECT_TRUE(desk::RomaneioEncerrado(conn(), b));
    // Undoing acts on the current manifest only, whatever is selected.
    EXPECT_EQ(fechamento(op).B_EncerrarRomaneioClick(desfazer, {a, b}, b),
              desk::ResultadoEncerramento::Feito);
    EXPECT_EQ(pendentes(a), 0);
    EXPECT_EQ(pendentes(b), 1);
    EXPECT_EQ(reaberturas, 2);
    EXPECT_EQ(interaction_.texts(),
              QStringList({"ATENÇÃO: É necessário selecionar o(s) romaneio(s) !",
                           "Confirma Encerramento do(s) Romaneio(s) selecionado(s)?",
                           "Confirma Encerramento do(s) Romaneio(s) selecionado(s)?",
                           "Confirma a ação Desfazer Encerramento do(s) Romaneio(s) "
                           "selecionado(s)?"}));

    interaction_.shown.clear();
    // Without the ending right the call refuses, names the connected user in lower case and
    // changes nothing.
    conn().exec("update quira_rh.funcionario set permite_encerrar_romaneio_exp = 0");
    EXPECT_EQ(fechamento(op).B_EncerrarRomaneioClick(encerrar, {b}, b),
              desk::ResultadoEncerramento::Nada);
    EXPECT_EQ(interaction_.texts(),
              QStringList{"OPERAÇÃO NÃO PERMITIDA! O usuário (postgres) não possui permissão "
                          "para esta operação. Por favor verifique."});
    EXPECT_EQ(pendentes(b), 1);
}

class LiberacaoCarga : public FechamentoRomaneio {
protected:
    // A closable manifest tied to a weighing with the vehicle's plate. The template's tags are
    // filled in the notice checked below. The sender comes from processo_notificacao, and the
    // recipient from the sales parameters.
    void SetUp() override {
        FechamentoRomaneio::SetUp();
        seq_ = pronto();
        const double pesagem = planta_->pesagem();
        conn().exec("update quira_pec.pesagem set placa = 'QRA1A23'");
        conn().exec("update quira_ven.romaneio set id_pesagem = :p where sequencial_romaneio = :k",
                    {{"p", pesagem}, {"k", seq_}});
        conn().runScript(R"(
INSERT INTO quira.auto_texto (id_auto_texto, assunto, mensagem)
VALUES (1, 'Carga máxima', 'Placa <placa_veiculo>: <PESO_ROMANEIO> de <CAPACIDADE_CARGA_VEICULO> (tara <TARA_VEICULO>, resta <DIFERENCA_PESO_ROMANEIO>). <MOTIVO_LIBERACAO>');
UPDATE quira_ven.parametros SET id_auto_texto_exped_logistica = 1,
       email_dest_exped_logistica = 'logistica@teste';
INSERT INTO quira.processo_notificacao VALUES (5, 'CARGA', 'expedicao@teste');
)");
        op_.verificaSenha = [] { return std::optional<QString>("supervisor"); };
        // Records the data shown to the operator and answers with motivo_, which a test shortens
        // to force a refusal.
        op_.justificativa = [this](const desk::DadosLiberacaoCarga& d) {
            dados_ = d;
            return std::optional<QString>(motivo_);
        };
    }
    bool libera() {
        return desk::LiberacaoCarga(conn(), interaction_, op_).liberacaoCargaMaxima(seq_);
    }
    int liberacoes() {
        return valor(
                   "select count(*) from quira_ven.log_permissao_carga_exp where "
                   "sequencial_romaneio = :k",
                   seq_)
            .toInt();
    }

    double seq_ = 0;
    desk::OperacoesLiberacaoCarga op_;
    desk::DadosLiberacaoCarga dados_;
    QString motivo_ = QStringLiteral("excesso autorizado pela gerência");
};

TEST_F(LiberacaoCarga, AReleaseIsRecordedAndItsNoticeQueuedOnce) {
    ASSERT_TRUE(libera());
    // The weighing's plate QRA1A23 is shown as the vehicle row writes it, QRA-1A23. The load of 20
    // is the one box of 20, and capacity 100 leaves 80.
    EXPECT_EQ(dados_.NUMERO_PLACA.toString(), QStringLiteral("QRA-1A23"));
    EXPECT_EQ(dados_.CARREGADO_CARGA.toDouble(), 20.0);
    EXPECT_EQ(dados_.RESTANTE_CARGA.toDouble(), 80.0);
    EXPECT_EQ(dados_.USUARIO, QStringLiteral("supervisor"));
    EXPECT_TRUE(
        dados_.DESCRICAO_ROMANEIO.startsWith(QStringLiteral("%1 - Data Saída: ").arg(seq_)));
    EXPECT_EQ(liberacoes(), 1);
    const db::Result aviso = conn().exec(
        "select remetente, destinatario, assunto, mensagem, chave, enviado from quira.notificacao");
    ASSERT_EQ(aviso.rowCount(), 1);
    EXPECT_EQ(aviso.value(0, "remetente").toString(), QStringLiteral("expedicao@teste"));
    EXPECT_EQ(aviso.value(0, "destinatario").toString(), QStringLiteral("logistica@teste"));
    // The lower-case <placa_veiculo> tag is filled like the upper-case ones, and
    // <MOTIVO_LIBERACAO> becomes the typed reason.
    EXPECT_EQ(aviso.value(0, "mensagem").toString(),
              QStringLiteral("Placa QRA-1A23: 20 de 100 (tara 9000, resta 80). ") + motivo_);
    EXPECT_TRUE(interaction_.shown.empty());

    // A second release of the same weighing asks nothing.
    op_.verificaSenha = [] {
        ADD_FAILURE() << "asked again";
        return std::optional<QString>();
    };
    // Because a release is already recorded for this weighing, the second call succeeds without
    // asking and writes no new row.
    EXPECT_TRUE(libera());
    EXPECT_EQ(liberacoes(), 1);
}

TEST_F(LiberacaoCarga, RefusalsRecordNothing) {
    // OPERADOR lacks the release right and is refused with a message. An empty password answer
    // refuses without one. A reason of 19 characters is too short, while 20 is accepted.
    op_.verificaSenha = [] { return std::optional<QString>("OPERADOR"); };
    EXPECT_FALSE(libera());
    EXPECT_EQ(interaction_.texts(),
              QStringList{"ATENÇÃO! O Usuário OPERADOR não possui permissão para Liberação de "
                          "Carga Máxima na Expedição. Por favor verifique."});
    op_.verificaSenha = [] { return std::optional<QString>(); };
    EXPECT_FALSE(libera());
    op_.verificaSenha = [] { return std::optional<QString>("SUPERVISOR"); };
    motivo_ = QString(19, u'x');
    EXPECT_FALSE(libera());
    EXPECT_EQ(liberacoes(), 0);
    EXPECT_FALSE(desk::motivoLiberacaoValido(motivo_));
    EXPECT_TRUE(desk::motivoLiberacaoValido(QString(20, u'x')));
}

TEST_F(LiberacaoCarga, WithoutASenderTheReleaseStaysAndTheOperatorIsTold) {
    // With no sender row, the release is still recorded. Only the notice is skipped, and a message
    // says why.
    conn().exec("delete from quira.processo_notificacao");
    EXPECT_TRUE(libera());
    EXPECT_EQ(liberacoes(), 1);
    EXPECT_EQ(interaction_.texts(),
              QStringList{"Email do Remetente não configurado para envio das Divergências de "
                          "Carga, verifique as configurações no \"Pralvo\"!"});
    // The query ignores the key passed as :k.
    EXPECT_EQ(valor("select count(*) from quira.notificacao", 0).toInt(), 0);
}

// The Protheus integration of a closing and of its reversal: in the transaction that
// seals or unseals the manifest, before the webhook, so that the seal, the integration
// and the receiver never disagree.
class FechamentoComProtheus : public EstornoFechamento {
protected:
    void SetUp() override {
        EstornoFechamento::SetUp();
        // Two procedures record each call in chamada_protheus and raise when their resource name
        // is in protheus_fora, so a test can make either one fail.
        conn().runScript(R"(
INSERT INTO quira_mat.integracao_api (id_integracao_api, nome, url)
VALUES (2, 'Totvs Protheus', 'https://protheus.local/api');
INSERT INTO quira_mat.integracao_recurso (id_integracao_recurso, id_integracao_api,
       nome_recurso, stored_procedure)
VALUES (20, 2, 'ROMANEIOEXPEDICAO', 'integra_romaneio'),
       (21, 2, 'RECLASSIFICACAO', 'integra_reclassificacao');
CREATE TABLE chamada_protheus (chamada text);
CREATE TABLE protheus_fora (recurso text);
CREATE PROCEDURE integra_romaneio(chave text, operacao text) LANGUAGE plpgsql AS $$
BEGIN
    IF EXISTS (SELECT 1 FROM protheus_fora WHERE recurso = 'romaneio') THEN
        RAISE EXCEPTION 'Protheus recusou o romaneio %', chave;
    END IF;
    INSERT INTO chamada_protheus VALUES ('romaneio ' || chave || ' ' || operacao);
END $$;
CREATE PROCEDURE integra_reclassificacao(chave text, operacao text, extra text)
LANGUAGE plpgsql AS $$
BEGIN
    IF EXISTS (SELECT 1 FROM protheus_fora WHERE recurso = 'reclassificacao') THEN
        RAISE EXCEPTION 'Protheus fora do ar';
    END IF;
    INSERT INTO chamada_protheus VALUES ('reclassificacao ' || chave || ' ' || operacao || ' '
                                         || extra);
END $$;
)");
        // aberto_ is a second, unsealed manifest for closing. seq_ from the parent fixture is the
        // sealed one for reversal.
        aberto_ = pronto();
    }

    void foraDoAr(const char* recurso) {
        conn().exec("insert into protheus_fora values (:r)", {{"r", recurso}});
    }
    QStringList chamadas() {
        // Descending text order puts the romaneio line before the reclassificacao line. It does
        // not reflect the order of the calls.
        const db::Result r = conn().exec("select chamada from chamada_protheus order by 1 desc");
        QStringList out;
        for (int i = 0; i < r.rowCount(); ++i) out << r.value(i, 0).toString();
        return out;
    }
    bool fecha() {
        RegistroRomaneio r = registro(aberto_);
        r.define("NUMERO_LACRE", "0099001");
        return grava(r);
    }

    double aberto_ = 0;
};

TEST_F(FechamentoComProtheus, TheClosingTellsProtheusThenTheReceiverInOneTransaction) {
    ASSERT_TRUE(fecha());
    const QString k = QString::number(aberto_);
    // Both procedures get operation I, the second with extra EX. The webhook still goes out once.
    EXPECT_EQ(chamadas(), QStringList({"romaneio " + k + " I", "reclassificacao " + k + " I EX"}));
    EXPECT_EQ(lacre(aberto_).toString(), QStringLiteral("0099001"));
    ASSERT_EQ(server_->requests.size(), 1u);
    EXPECT_TRUE(interaction_.shown.empty());
}

TEST_F(FechamentoComProtheus, AFailedIntegrationSendsNothingAndLeavesTheManifestOpen) {
    struct Caso {
        const char* recurso;
        const char* mensagem;
    };
    const Caso casos[] = {{"romaneio", "Protheus recusou o romaneio"},
                          {"reclassificacao", "Protheus fora do ar"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.recurso);
        // Each pass first removes the previous failure, so only the named procedure raises.
        conn().exec("delete from protheus_fora");
        foraDoAr(c.recurso);
        interaction_.shown.clear();
        EXPECT_FALSE(fecha());
        ASSERT_EQ(interaction_.shown.size(), 1u);
        EXPECT_TRUE(interaction_.shown.front().text.contains(QString::fromUtf8(c.mensagem)));
        EXPECT_TRUE(lacre(aberto_).isNull());
        EXPECT_TRUE(chamadas().isEmpty()) << "the first call went back with the rest";
        EXPECT_TRUE(server_->requests.empty()) << "the receiver never heard of it";
        EXPECT_FALSE(conn().inTransaction());
    }
}

// The webhook is sent after the procedures ran in the same transaction, so its refusal rolls back
// their rows as well.
TEST_F(FechamentoComProtheus, AFailedWebhookUndoesTheIntegrationToo) {
    responde(R"({"status":"Erro","message":"Romaneio recusado"})");
    EXPECT_FALSE(fecha());
    EXPECT_EQ(interaction_.texts(), QStringList{kErroWebhook + "Romaneio recusado"});
    EXPECT_TRUE(lacre(aberto_).isNull());
    EXPECT_TRUE(chamadas().isEmpty());
}

TEST_F(FechamentoComProtheus, ReversalIntegratesInsideItsTransaction) {
    estorna();
    const QString k = QString::number(seq_);
    // The reversal passes D, keyed by the sealed manifest.
    EXPECT_EQ(chamadas(), QStringList({"romaneio " + k + " D", "reclassificacao " + k + " D EX"}));
    EXPECT_TRUE(lacre(seq_).isNull());
    ASSERT_EQ(server_->requests.size(), 1u);
}

TEST_F(FechamentoComProtheus, AFailedReversalKeepsTheClosingTheWeighingAndTheReceiverAsTheyWere) {
    foraDoAr("reclassificacao");
    // The integration failure is shown and the call returns without throwing, unlike the webhook
    // refusal below. The list is not reopened.
    estorna();
    EXPECT_TRUE(interaction_.texts().last().contains(QStringLiteral("Protheus fora do ar")));
    EXPECT_EQ(lacre(seq_).toString(), QStringLiteral("0045871"));
    EXPECT_EQ(pesoBruto(), 32000.0);
    EXPECT_TRUE(chamadas().isEmpty());
    EXPECT_TRUE(server_->requests.empty());
    EXPECT_EQ(reaberturas_, 0);

    conn().exec("delete from protheus_fora");
    // Second attempt: the integration succeeds, the receiver refuses, and that rollback takes the
    // integration rows with it.
    responde(R"({"status":"Erro","message":"Romaneio já faturado no destino"})");
    EXPECT_THROW(estorna(), app::SilentAbort);
    EXPECT_EQ(lacre(seq_).toString(), QStringLiteral("0045871"));
    EXPECT_TRUE(chamadas().isEmpty()) << "the webhook's refusal undid the integration";
}

TEST_F(FechamentoRomaneio, AManifestAlreadyClosedIsNotClosedAgain) {
    const double seq = pronto();
    // Another desk closed it after this desk's list was read.
    conn().exec(
        "update quira_ven.romaneio set numero_lacre = 'OUTRO' where "
        "sequencial_romaneio = :k",
        {{"k", seq}});
    int reaberturas = 0;
    desk::OperacoesFechamento op;
    op.loginAprovacao = [] {
        ADD_FAILURE() << "approval asked";
        return std::optional<QString>("SUPERVISOR");
    };
    op.reabreRomaneios = [&] { ++reaberturas; };
    // The seal is checked first: approval is never asked, the list is reopened once and the call
    // aborts.
    EXPECT_THROW(fechamento(op).b_fechamentoClick(seq), app::SilentAbort);
    EXPECT_EQ(interaction_.texts(),
              QStringList{QStringLiteral("O Romaneio %1 já está fechado. A lista de romaneios foi "
                                         "atualizada.")
                              .arg(seq)});
    EXPECT_EQ(reaberturas, 1);

    // An editor opened on the sealed row cannot save it either: no second closing.
    interaction_.shown.clear();
    RegistroRomaneio r = registro(seq);
    r.define("NUMERO_LACRE", "0045871");
    // The record was read after the seal was written, and the save still refuses to replace the
    // existing seal and sends nothing.
    EXPECT_FALSE(grava(r));
    EXPECT_EQ(lacre(seq).toString(), QStringLiteral("OUTRO"));
    EXPECT_TRUE(server_->requests.empty());
}

}  // namespace
