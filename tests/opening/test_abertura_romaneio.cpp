// Opening a manifest for loading, driven by a scripted operator: every precondition
// stops the chain with its message and leaves the later steps undone; the weighing
// link and the loading log's start row are the only writes, made with no dialog
// waiting on an open transaction.
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/interaction.h"
#include "desk/abertura/abertura_romaneio.h"
#include "desk/abertura/pesagem_placa.h"
#include "desk/mesa_expedicao.h"
#include "desk/regras_mesa.h"
#include "estacao_roteirizada.h"
#include "planta_abertura.h"
#include "support/scripted_interaction.h"
#include "support/test_database.h"

namespace {

namespace msg = desk::mensagens_abertura;
using Icon = app::Interaction::Icon;
using Answer = app::Interaction::Answer;

const QString kEstacao = QStringLiteral("DOCA-TESTE");

// The operator's side of opening: scripted dialogs, taxpayer check and station, each
// recording that it ran and whether a transaction was open while it was on screen.
class OperadorRoteirizado {
public:
    // Only references are kept, so the connection and the interaction must outlive this operator
    // and every callback that operacoes() hands out.
    OperadorRoteirizado(db::Connection& conn, app::Interaction& ui) : conn_(conn), ui_(ui) {}

    // When false, the scale step shows the no-scale warning and aborts silently. Only abre()
    // catches that abort, so tests that call b_contarClick directly see it as an exception.
    bool temBalanca = true;
    bool senhaAceita = true;
    // The plate typed in the plate dialog. The default is the plant's plate, which
    // BuscaPesagemAberta matches to weighing 501 in the plate table below.
    QString placaDigitada = QStringLiteral("QRA 1A23");
    bool cancelaPlaca = false;
    // Returned unchanged by the taxpayer check, so a case sets bloqueado, sMsg or
    // qtdeNaoConsultado here to choose how the chain continues after "sefaz".
    desk::SituacaoContribuintes situacao;
    bool liberaSemConsulta = true;
    bool estacaoFalha = false;         // the station ends with an error
    bool criacaoEstacaoFalha = false;  // the station cannot even be created

    // Names of the scripted steps in the order they ran. Each case compares this list exactly, so
    // a skipped step or an extra one fails the test.
    QStringList passos;
    QString placaProposta;             // plate the plate dialog was opened with
    bool dialogoEmTransacao = false;   // some dialog was up while a transaction was open
    long long logAoAbrirEstacao = -1;  // start rows when the station was shown
    db::Value romaneioDaEstacao;       // the manifest the station was created for
    // Counts Consulta objects still alive. It is static and shared, so every case expects it back
    // at 0 once the chain has finished with the check window.
    static inline int consultasVivas = 0;

    // Each call builds a new set of callbacks that capture this. The operator must outlive the
    // chain that receives them.
    desk::OperacoesAbertura operacoes() {
        desk::OperacoesAbertura o;
        // Records the step before the check, so a stopped chain still lists "balanca". The warning
        // uses the same text as kTextoBalanca, so the two compare equal.
        o.possuiBalancaParametrizada = [this] {
            passos << "balanca";
            if (temBalanca) return;
            ui_.warn(desk::mensagemBalancaNaoParametrizada(kEstacao));
            app::abortSilently();
        };
        // Goes through mostra like the other dialog steps, so asking for the password inside a
        // transaction is caught.
        o.senhaExpedicao = [this] {
            mostra("senha");
            return senhaAceita;
        };
        // Keeps the plate the chain proposes. A cancel returns cancelou with no weighing.
        // Otherwise the typed plate is looked up for this manifest, and pesagem_ok is true only
        // when a weighing id came back.
        o.placa = [this](const db::Value& romaneio, const QString& placa) {
            mostra("placa");
            placaProposta = placa;
            desk::ResultadoPlaca r;
            if (cancelaPlaca) {
                r.cancelou = true;
                return r;
            }
            r.id_pesagem = desk::BuscaPesagemAberta(conn_, placaDigitada, romaneio);
            r.pesagem_ok = !r.id_pesagem.isNull();
            return r;
        };
        // Makes a new check object each time. Its constructor and destructor move consultasVivas,
        // which shows whether the chain released it.
        o.consultaContribuintes = [this]() -> std::unique_ptr<desk::ConsultaContribuintes> {
            return std::make_unique<Consulta>(*this);
        };
        // Throwing before anything is recorded models a station that cannot be built. The
        // romaneio's number is kept so tests can check which manifest the station got.
        o.criaEstacao = [this](const desk::DadosAbertura& romaneio, bool estorno) {
            if (criacaoEstacaoFalha) throw std::runtime_error("estação não criada");
            romaneioDaEstacao = romaneio.SEQUENCIAL_ROMANEIO;
            return estacaoRoteirizada([this, estorno] {
                mostra(estorno ? "estacao-estorno" : "estacao");
                // Counts every start row in the log at the moment the station is shown. Cases that
                // open expect 1, which proves the start row was written before the station
                // appeared.
                logAoAbrirEstacao =
                    conn_.scalar("select count(*) from quira_ven.romaneio_log").toInt();
                if (estacaoFalha) throw std::runtime_error("falha na estação");
            });
        };
        o.reabreRomaneios = [this] { passos << "reabre"; };
        return o;
    }

private:
    // The scripted taxpayer check window. Its answers come from the owning operator's situacao and
    // liberaSemConsulta.
    class Consulta : public desk::ConsultaContribuintes {
    public:
        explicit Consulta(OperadorRoteirizado& op) : op_(op) { ++consultasVivas; }
        ~Consulta() override { --consultasVivas; }
        desk::SituacaoContribuintes gerenciaConsultaClienteSefaz(
            const db::Value& romaneio) override {
            op_.mostra("sefaz");
            // Also checks that the chain hands the plant's manifest to the check.
            EXPECT_EQ(romaneio.toDouble(), PlantaAbertura::kRomaneio);
            return op_.situacao;
        }
        bool validarPedidosSemConsulta() override {
            op_.mostra("validar");
            return op_.liberaSemConsulta;
        }

    private:
        OperadorRoteirizado& op_;
    };

    // Records the step and latches dialogoEmTransacao if the connection has a transaction open.
    // The flag is never reset, so one bad step is enough to fail the run.
    void mostra(const char* passo) {
        passos << passo;
        if (conn_.inTransaction()) dialogoEmTransacao = true;
    }

    db::Connection& conn_;
    app::Interaction& ui_;
};

// One expected message. Entries are compared in order with ScriptedInteraction::shown, icon and
// text alike.
struct Mensagem {
    Icon icone;
    QString texto;
};

// One row of the parameterized table. Every row starts from the same plant and operator defaults,
// and its prepara changes only what the case is about.
struct Caso {
    const char* nome;
    // Changes the plant and the operator's script.
    std::function<void(db::Connection&, PlantaAbertura&, OperadorRoteirizado&,
                       ScriptedInteraction&)>
        prepara;
    // The exact messages shown. An empty list means the chain ran without any message.
    std::vector<Mensagem> mensagens;
    QStringList passos;
    bool abriu = false;        // the station was shown and the start row written
    double pesagemLigada = 0;  // the manifest's weighing afterwards, 0: none
};

// The step order when nothing stops the chain.
const QStringList kTodos = {"balanca", "senha", "placa", "sefaz", "estacao", "reabre"};

// The prefix of kTodos up to and including ultimo. For example, ate("placa") gives balanca, senha,
// placa. A name not in the list yields the whole list.
QStringList ate(const char* ultimo) {
    QStringList passos;
    for (const QString& p : kTodos) {
        passos << p;
        if (p == QLatin1String(ultimo)) break;
    }
    return passos;
}

// A copy without the named step. For example, sem(kTodos, "senha") gives balanca, placa, sefaz,
// estacao, reabre.
QStringList sem(QStringList passos, const char* fora) {
    passos.removeAll(QString::fromLatin1(fora));
    return passos;
}

void exec(db::Connection& c, const char* sql) { c.exec(sql); }

// Built with the same call and terminal name as the operator's warning, so the expected text
// matches exactly.
const QString kTextoBalanca = desk::mensagemBalancaNaoParametrizada(kEstacao);

// Fields left out of a row keep their defaults: abriu false and pesagemLigada 0, meaning no start
// row and no weighing linked.
std::vector<Caso> casos() {
    using P = PlantaAbertura;
    auto nada = [](db::Connection&, P&, OperadorRoteirizado&, ScriptedInteraction&) {};
    return {
        {"TudoEmOrdemAbreAEstacao", nada, {}, kTodos, true, P::kPesagem},
        {"RomaneioNaoLiberado",
         [](db::Connection& c, P&, OperadorRoteirizado&, ScriptedInteraction&) {
             // An unreleased manifest is refused before any scripted step runs, so passos stays
             // empty.
             exec(c, "update quira_ven.romaneio set expedido = 0");
         },
         {{Icon::Information, msg::kNaoLiberado}},
         {}},
        {"SemBalanca",
         [](db::Connection&, P&, OperadorRoteirizado& op, ScriptedInteraction&) {
             op.temBalanca = false;
         },
         {{Icon::Warning, kTextoBalanca}},
         ate("balanca")},
        {"SemParametrosDeProducao",
         [](db::Connection& c, P&, OperadorRoteirizado&, ScriptedInteraction&) {
             // Parameter checks run after the scale step and before the password, hence
             // ate("balanca").
             exec(c, "delete from quira_pcp.parametros");
         },
         {{Icon::Warning, msg::kSemParametrosProducao}},
         ate("balanca")},
        {"SemMovimentoDeSaida",
         [](db::Connection& c, P&, OperadorRoteirizado&, ScriptedInteraction&) {
             exec(c, "update quira_pcp.parametros set expedicao = null");
         },
         {{Icon::Warning, msg::kSemSaida}},
         ate("balanca")},
        {"SemMovimentoDeEstorno",
         [](db::Connection& c, P&, OperadorRoteirizado&, ScriptedInteraction&) {
             exec(c, "update quira_pcp.parametros set estorno_expedicao = null");
         },
         {{Icon::Warning, msg::kSemEstorno}},
         ate("balanca")},
        {"SemAjusteDeQuebraComPesoNoTendal",
         [](db::Connection& c, P&, OperadorRoteirizado&, ScriptedInteraction&) {
             // With only the entry adjustment missing and weight confirmation left on, the chain
             // gives an information message, not a warning.
             exec(c, "update quira_pcp.parametros set tp_mov_expedicao_ajuste_entda = null");
         },
         {{Icon::Information, msg::kSemQuebraPeso}},
         ate("balanca")},
        {"SemAjusteDeQuebraSemPesoNoTendalAbre",
         [](db::Connection& c, P&, OperadorRoteirizado&, ScriptedInteraction&) {
             // Both adjustments missing is accepted once the weight confirmation on the rail is
             // turned off.
             exec(c,
                  "update quira_pcp.parametros set tp_mov_expedicao_ajuste_saida = null,"
                  " tp_mov_expedicao_ajuste_entda = null");
             exec(c, "update quira_ven.parametros set confirma_peso_expedicao_tendal = 0");
         },
         {},
         kTodos,
         true,
         P::kPesagem},
        {"EstoqueForaDeLinhaNaoExigeParametros",
         [](db::Connection& c, P&, OperadorRoteirizado&, ScriptedInteraction&) {
             // With stock off-line and the older stock control, the production parameters are not
             // required at all.
             exec(c, "update quira.config_quira set estoque_on_line = 0");
             exec(c, "delete from quira_pcp.parametros");
         },
         {},
         kTodos,
         true,
         P::kPesagem},
        {"ControleDeEstoqueVersao2ExigeParametros",
         [](db::Connection& c, P&, OperadorRoteirizado&, ScriptedInteraction&) {
             // Stock control version 2 requires the parameters again, even with stock off-line.
             exec(c,
                  "update quira.config_quira set estoque_on_line = 0, versao_controle_estoque = 2");
             exec(c, "delete from quira_pcp.parametros");
         },
         {{Icon::Warning, msg::kSemParametrosProducao}},
         ate("balanca")},
        {"SenhaRecusada",
         [](db::Connection&, P&, OperadorRoteirizado& op, ScriptedInteraction&) {
             // A refused password stops the chain with an information message right after the
             // password step.
             op.senhaAceita = false;
         },
         {{Icon::Information, msg::kSemSenha}},
         ate("senha")},
        {"SenhaNaoSolicitada",
         [](db::Connection& c, P&, OperadorRoteirizado& op, ScriptedInteraction&) {
             // With the password not requested, the step is not shown at all. senhaAceita false
             // proves that its answer is not consulted.
             exec(c, "update quira.config_quira set solicita_senha_expedicao = 0");
             op.senhaAceita = false;
         },
         {},
         sem(kTodos, "senha"),
         true,
         P::kPesagem},
        {"PlacaSemPesagem",
         [](db::Connection&, P&, OperadorRoteirizado& op, ScriptedInteraction&) {
             // A plate with no open weighing gives the same message as cancelling the plate
             // dialog.
             op.placaDigitada = QStringLiteral("QRZ 9Z99");
         },
         {{Icon::Information, msg::kSemPesagem}},
         ate("placa")},
        {"PlacaCancelada",
         [](db::Connection&, P&, OperadorRoteirizado& op, ScriptedInteraction&) {
             op.cancelaPlaca = true;
         },
         {{Icon::Information, msg::kSemPesagem}},
         ate("placa")},
        {"PesoDeEntradaFaltandoDeixaAPesagemLigada",
         [](db::Connection&, P& planta, OperadorRoteirizado&, ScriptedInteraction&) {
             // The weight checks run after the weighing is linked, and the link is not undone when
             // they fail. That is why pesagemLigada stays kPesagem.
             planta.item(P::kPesagem, 2, 1500, 0);
         },
         {{Icon::Warning, msg::kSemPesoEntrada}},
         ate("placa"),
         false,
         P::kPesagem},
        {"PesoDeEntradaNuloContaComoZero",
         [](db::Connection&, P& planta, OperadorRoteirizado&, ScriptedInteraction&) {
             // A null entry weight fails the same way as 0.
             planta.item(P::kPesagem, 2, 1500, db::Value());
         },
         {{Icon::Warning, msg::kSemPesoEntrada}},
         ate("placa"),
         false,
         P::kPesagem},
        {"DivergenciaSemJustificativaNumItemAntigo",
         [](db::Connection& c, P& planta, OperadorRoteirizado&, ScriptedInteraction&) {
             // Item 1 is 200 under with a justification of only blanks, which counts as none. Item
             // 2, at 10 under, is within the limit.
             exec(c, "delete from quira_pec.pesagem_item");
             planta.item(P::kPesagem, 1, 12000, 11800, QStringLiteral("   "));
             planta.item(P::kPesagem, 2, 12000, 11990);
         },
         {{Icon::Warning, msg::kDivergencia}},
         ate("placa"),
         false,
         P::kPesagem},
        {"DivergenciaJustificadaAbre",
         [](db::Connection& c, P& planta, OperadorRoteirizado&, ScriptedInteraction&) {
             exec(c, "delete from quira_pec.pesagem_item");
             // A justified item opens even 400 over the limit.
             planta.item(P::kPesagem, 1, 12000, 12400, QStringLiteral("Pneu trocado"));
         },
         {},
         kTodos,
         true,
         P::kPesagem},
        {"LimiteDaFrotaPrevaleceSobreODaEmpresa",
         [](db::Connection& c, P& planta, OperadorRoteirizado&, ScriptedInteraction&) {
             exec(c, "delete from quira_pec.pesagem_item");
             planta.item(P::kPesagem, 1, 12000, 11880);  // 120 over: company 100, truck 150
         },
         {},
         kTodos,
         true,
         P::kPesagem},
        {"PlacaDaFrotaComparadaComoNaBusca",
         [](db::Connection& c, P& planta, OperadorRoteirizado&, ScriptedInteraction&) {
             // The fleet plate is stored lowercase with a hyphen and the weighing plate with a
             // space. Matching them the way the plate search does lets the truck's 150 limit apply
             // to the 120 difference.
             exec(c, "update quira_fro.equipamento set numero_placa = 'qra-1a23'");
             exec(c, "update quira_pec.pesagem set placa = 'QRA 1A23'");
             exec(c, "delete from quira_pec.pesagem_item");
             planta.item(P::kPesagem, 1, 12000, 11880);  // within the truck's 150
         },
         {},
         kTodos,
         true,
         P::kPesagem},
        {"FrotaSemLimiteUsaODaEmpresa",
         [](db::Connection& c, P& planta, OperadorRoteirizado&, ScriptedInteraction&) {
             // With this truck type no fleet limit is found, so the company's 100 applies and 120
             // is a divergence.
             exec(c, "update quira_fro.equipamento set codigo_tipo = 2");
             exec(c, "delete from quira_pec.pesagem_item");
             planta.item(P::kPesagem, 1, 12000, 11880);
         },
         {{Icon::Warning, msg::kDivergencia}},
         ate("placa"),
         false,
         P::kPesagem},
        {"CaminhaoSemCadastroUsaOLimiteDaEmpresaAbaixo",
         [](db::Connection& c, P& planta, OperadorRoteirizado&, ScriptedInteraction&) {
             // With no truck record, the company limit also applies to weights below the expected
             // one: 101 under fails against 100.
             exec(c, "delete from quira_fro.equipamento");
             exec(c, "delete from quira_pec.pesagem_item");
             planta.item(P::kPesagem, 1, 12000, 12101);  // 101 under, limit 100
         },
         {{Icon::Warning, msg::kDivergencia}},
         ate("placa"),
         false,
         P::kPesagem},
        {"CategoriaSemConferenciaNaoPedePlaca",
         [](db::Connection& c, P&, OperadorRoteirizado&, ScriptedInteraction&) {
             // This order category skips the plate dialog, so no weighing gets linked and
             // pesagemLigada stays 0.
             exec(c, "update quira_ven.pedido set sequencial_categoria_pedido = 1");
         },
         {},
         sem(kTodos, "placa"),
         true},
        {"PlacaNaoSolicitadaNosParametros",
         [](db::Connection& c, P&, OperadorRoteirizado&, ScriptedInteraction&) {
             exec(c, "update quira_ven.parametros set solicita_placa_expedicao = 0");
         },
         {},
         sem(kTodos, "placa"),
         true},
        {"ClienteBloqueado",
         [](db::Connection&, P&, OperadorRoteirizado& op, ScriptedInteraction&) {
             // The error message names manifest 1001 and appends sMsg after a carriage return. The
             // chain stops after the check.
             op.situacao.bloqueado = true;
             op.situacao.sMsg = QStringLiteral("5001\r5002");
         },
         {{Icon::Error, QStringLiteral("OPERAÇÃO NÃO PERMITIDA! O Romaneio (1001) possui "
                                       "Cliente(s) Bloqueado(s). \r5001\r5002")}},
         ate("sefaz"),
         false,
         P::kPesagem},
        {"PedidosNaoConsultadosRespondeNao",
         [](db::Connection&, P&, OperadorRoteirizado& op, ScriptedInteraction& ui) {
             // Answering No to the unchecked orders stops before the permission check, so
             // "validar" never runs.
             op.situacao.qtdeNaoConsultado = 2;
             ui.answers = {Answer::No};
         },
         {{Icon::Confirmation, msg::kPedidosSemConsulta}},
         ate("sefaz"),
         false,
         P::kPesagem},
        {"PedidosNaoConsultadosSimSemPermissao",
         [](db::Connection&, P&, OperadorRoteirizado& op, ScriptedInteraction& ui) {
             // Answering Yes without permission stops after "validar". No message beyond the
             // confirmation is shown.
             op.situacao.qtdeNaoConsultado = 1;
             op.liberaSemConsulta = false;
             ui.answers = {Answer::Yes};
         },
         {{Icon::Confirmation, msg::kPedidosSemConsulta}},
         QStringList(ate("sefaz")) << "validar",
         false,
         P::kPesagem},
        {"PedidosNaoConsultadosSimComPermissaoAbre",
         [](db::Connection&, P&, OperadorRoteirizado& op, ScriptedInteraction& ui) {
             op.situacao.qtdeNaoConsultado = 1;
             ui.answers = {Answer::Yes};
         },
         {{Icon::Confirmation, msg::kPedidosSemConsulta}},
         {"balanca", "senha", "placa", "sefaz", "validar", "estacao", "reabre"},
         true,
         P::kPesagem},
        {"RomaneioSemPedidosNaoConsultaSefaz",
         [](db::Connection& c, P&, OperadorRoteirizado&, ScriptedInteraction&) {
             // A manifest with no orders skips both the plate dialog and the taxpayer check.
             exec(c, "delete from quira_ven.pedido");
         },
         {},
         {"balanca", "senha", "estacao", "reabre"},
         true},
    };
}

// Each test gets a new schema database and plant. ui_ is declared before operador_, so the
// operator holding a reference to it is destroyed first.
class BaseAbertura : public testing::Test {
protected:
    void SetUp() override {
        database_ = std::make_unique<TestDatabase>(TestDatabase::Template::Schema);
        conn_ = database_->connect();
        planta_ = std::make_unique<PlantaAbertura>(*conn_);
        operador_ = std::make_unique<OperadorRoteirizado>(*conn_, ui_);
    }

    // b_contarClick as the desk's handler runs it: a silent abort ends it quietly.
    void abre() {
        // A new chain and new callbacks for each call. Calling abre twice runs the whole opening
        // again.
        desk::AberturaRomaneio abertura(*conn_, ui_, operador_->operacoes());
        try {
            // The manifest's data is read from the plant when the chain starts, after prepara has
            // changed it.
            abertura.b_contarClick(planta_->dados());
        } catch (const app::SilentAbort&) {
        }
    }

    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<db::Connection> conn_;
    std::unique_ptr<PlantaAbertura> planta_;
    ScriptedInteraction ui_;
    std::unique_ptr<OperadorRoteirizado> operador_;
};

class AberturaRomaneio : public BaseAbertura, public testing::WithParamInterface<Caso> {};

TEST_P(AberturaRomaneio, ParaNaPrimeiraCondicaoQueFalha) {
    const Caso& caso = GetParam();
    caso.prepara(*conn_, *planta_, *operador_, ui_);
    abre();

    // ASSERT so the indexed comparisons below stay in range. The failure message lists every text
    // actually shown.
    ASSERT_EQ(ui_.shown.size(), caso.mensagens.size()) << ui_.texts().join(" | ").toStdString();
    for (size_t i = 0; i < caso.mensagens.size(); ++i) {
        EXPECT_EQ(ui_.shown[i].icon, caso.mensagens[i].icone);
        EXPECT_EQ(ui_.shown[i].text, caso.mensagens[i].texto);
    }
    EXPECT_EQ(operador_->passos, caso.passos);
    // abriu means exactly one start row was written. Every other case must leave the log empty.
    EXPECT_EQ(planta_->linhasLog(), caso.abriu ? 1 : 0);
    if (caso.abriu) {
        EXPECT_EQ(operador_->logAoAbrirEstacao, 1) << "start row written first";
    }
    EXPECT_EQ(planta_->pesagemDoRomaneio().toDouble(), caso.pesagemLigada);
    // No scripted dialog may have appeared while a transaction was open. The connection must also
    // end with no transaction.
    EXPECT_FALSE(operador_->dialogoEmTransacao);
    EXPECT_FALSE(conn_->inTransaction());
    EXPECT_EQ(OperadorRoteirizado::consultasVivas, 0) << "taxpayer check window not released";
}

// Test names come from nome, so each must be a unique identifier.
INSTANTIATE_TEST_SUITE_P(Casos, AberturaRomaneio, testing::ValuesIn(casos()),
                         [](const testing::TestParamInfo<Caso>& info) {
                             return std::string(info.param.nome);
                         });

class AberturaRomaneioUnico : public BaseAbertura {};

// A second opening runs every step again but writes no second start row and keeps the first row's
// time. usuario_inicio is the database user.
TEST_F(AberturaRomaneioUnico, ReaberturaNaoGravaSegundoInicioNemMudaOPrimeiro) {
    abre();
    const db::Result antes =
        conn_->exec("select data_inicio, usuario_inicio from quira_ven.romaneio_log");
    ASSERT_EQ(antes.rowCount(), 1);
    EXPECT_EQ(antes.value(0, "usuario_inicio").toString(), QStringLiteral("postgres"));

    // Cleared so the second opening's steps are compared on their own.
    operador_->passos.clear();
    abre();
    EXPECT_EQ(operador_->passos, kTodos);
    const db::Result depois =
        conn_->exec("select data_inicio, usuario_inicio from quira_ven.romaneio_log");
    ASSERT_EQ(depois.rowCount(), 1);
    EXPECT_EQ(depois.value(0, "data_inicio"), antes.value(0, "data_inicio"));
}

// The manifest's own weighing supplies the proposed plate. The typed default plate then finds the
// plant's weighing, and the manifest is relinked to it.
TEST_F(AberturaRomaneioUnico, RomaneioComPesagemPropoeAPlacaDela) {
    planta_->pesagem(777, "QRB-2B34", 30);
    conn_->exec("update quira_ven.romaneio set id_pesagem = 777");
    abre();
    EXPECT_EQ(operador_->placaProposta, QStringLiteral("QRB-2B34"));
    // The typed plate found another weighing: the manifest now points at it.
    EXPECT_EQ(planta_->pesagemDoRomaneio().toDouble(), PlantaAbertura::kPesagem);
}

// A station error propagates out of b_contarClick, yet passos ends with "reabre", so the list is
// still reread.
TEST_F(AberturaRomaneioUnico, ErroNaEstacaoAindaRelendoALista) {
    operador_->estacaoFalha = true;
    desk::AberturaRomaneio abertura(*conn_, ui_, operador_->operacoes());
    EXPECT_THROW(abertura.b_contarClick(planta_->dados()), std::runtime_error);
    EXPECT_EQ(operador_->passos, kTodos);
    EXPECT_EQ(operador_->romaneioDaEstacao.toDouble(), PlantaAbertura::kRomaneio);
}

// When creation throws, "estacao" never runs and no start row remains. "reabre" still runs.
TEST_F(AberturaRomaneioUnico, EstacaoQueNaoPodeSerCriadaNaoDeixaInicioGravado) {
    operador_->criacaoEstacaoFalha = true;
    desk::AberturaRomaneio abertura(*conn_, ui_, operador_->operacoes());
    EXPECT_THROW(abertura.b_contarClick(planta_->dados()), std::runtime_error);
    EXPECT_EQ(operador_->passos, sem(kTodos, "estacao"));
    EXPECT_EQ(planta_->linhasLog(), 0);
}

// Without a taxpayer check, a manifest with orders gets the unavailable message and a silent
// abort. The abort is thrown out because abre is not used here.
TEST_F(AberturaRomaneioUnico, SemConsultaSefazRomaneioComPedidosNaoAbre) {
    desk::OperacoesAbertura operacoes = operador_->operacoes();
    operacoes.consultaContribuintes = nullptr;
    desk::AberturaRomaneio abertura(*conn_, ui_, std::move(operacoes));
    EXPECT_THROW(abertura.b_contarClick(planta_->dados()), app::SilentAbort);
    EXPECT_EQ(ui_.texts(), QStringList{QString::fromUtf8(msg::kConsultaIndisponivel)});
    EXPECT_EQ(planta_->linhasLog(), 0);
}

// Without a station to create, the chain finishes normally. It writes no start row and still
// rereads the list.
TEST_F(AberturaRomaneioUnico, SemEstacaoLigadaNaoGravaOInicioMasReleALista) {
    desk::OperacoesAbertura operacoes = operador_->operacoes();
    operacoes.criaEstacao = nullptr;
    desk::AberturaRomaneio(*conn_, ui_, std::move(operacoes)).b_contarClick(planta_->dados());
    EXPECT_EQ(operador_->passos, QStringList({"balanca", "senha", "placa", "sefaz", "reabre"}));
    EXPECT_EQ(planta_->linhasLog(), 0);
}

// The desk's current row and parameters reach the chain.
TEST_F(AberturaRomaneioUnico, DadosDaMesa) {
    // Links weighing 501 so the desk row must carry ID_PESAGEM through.
    conn_->exec("update quira_ven.romaneio set id_pesagem = 501");
    ScriptedInteraction ui;
    desk::AmbienteMesa ambiente;
    ambiente.nomeTerminal = [] { return kEstacao; };
    ambiente.hoje = [] { return QDate::currentDate(); };
    desk::MesaExpedicao mesa(*conn_, ui, ambiente);
    // Set on the desk itself. The assertion below shows dadosDaMesa copies it.
    mesa.versao_controle_estoque = 2;
    desk::FiltroRomaneios filtro;
    filtro.codigoEmpresa = 1;
    // A window from yesterday to tomorrow with all three states selected lists exactly the plant's
    // manifest, as asserted below.
    filtro.dataInicial = QDate::currentDate().addDays(-1);
    filtro.dataFinal = QDate::currentDate().addDays(1);
    filtro.pendente = filtro.processo = filtro.concluido = true;
    // Nenhuma means the filter was accepted and the list was read.
    ASSERT_EQ(mesa.atualizaRomaneio(filtro), desk::FalhaFiltro::Nenhuma);
    ASSERT_EQ(mesa.quantidadeRomaneios(), 1);
    mesa.moveParaLinha(0);

    const desk::DadosAbertura d = desk::dadosDaMesa(mesa, 1);
    EXPECT_EQ(d.EXPEDIDO.toInt(), 1);
    EXPECT_EQ(d.SEQUENCIAL_ROMANEIO.toDouble(), PlantaAbertura::kRomaneio);
    EXPECT_EQ(d.ID_PESAGEM.toDouble(), 501);
    EXPECT_EQ(d.CONSULTA_SEFAZ.toInt(), 1);
    EXPECT_EQ(d.CODIGO_EMPRESA.toDouble(), 1);
    EXPECT_EQ(d.codigoEmpresa.toDouble(), 1);
    EXPECT_EQ(d.versao_controle_estoque, 2);
    EXPECT_EQ(d.confirma_peso_expedicao_tendal.toInt(), 1);
    EXPECT_EQ(d.solicita_placa_expedicao.toInt(), 1);
}

// The truck's open weighing found by the plate dialog.
class PesagemPorPlaca : public BaseAbertura {};

// Matching ignores case, spaces and hyphens at either end or inside. Prefixes do not match, and
// "_" and "%" are taken literally, not as wildcards. An empty plate finds nothing.
TEST_F(PesagemPorPlaca, SoPlacasInteirasIguaisEncontramPesagem) {
    // Weighing 601 is 20 minutes old. The third argument is in minutes, as the three-day case
    // below shows.
    planta_->pesagem(601, "QRC-3C45", 20);
    struct {
        const char* digitada;
        double esperada;
    } const tabela[] = {
        {"QRA 1A23", 501}, {"qra1a23", 501}, {" QRA-1A23 ", 501}, {"QRC 3C45", 601},
        {"QRA 1A2", 0},    {"QRA 1", 0},     {"QRA 1A2_", 0},     {"QRA_1A23", 0},
        {"QR% 1A23", 0},   {"", 0},          {"QRA 1A24", 0},
    };
    for (const auto& linha : tabela) {
        // Tags any failure with the plate that was typed.
        SCOPED_TRACE(linha.digitada);
        const db::Value achada = desk::BuscaPesagemAberta(*conn_, QString::fromUtf8(linha.digitada),
                                                          PlantaAbertura::kRomaneio);
        EXPECT_EQ(achada.toDouble(), linha.esperada);
    }
}

TEST_F(PesagemPorPlaca, SoPesagensAbertasRecentesELivres) {
    conn_->exec("delete from quira_pec.pesagem_item");
    conn_->exec("delete from quira_pec.pesagem");
    const double outro = 1002;
    conn_->exec(
        "insert into quira_ven.romaneio (sequencial_romaneio, codigo_empresa, expedido)"
        " values (1002, 1, 1)");
    // Each of these would otherwise match, and each breaks one rule: gross weight already taken,
    // cancelled, no tare, older than three days, or linked to manifest 1002.
    planta_->pesagem(701, "QRA1A23", 60, 11900, 25000);           // gross weight taken
    planta_->pesagem(702, "QRA1A23", 60, 11900, db::Value(), 1);  // cancelled
    planta_->pesagem(703, "QRA1A23", 60, 0);                      // no tare
    // 60 * 24 * 3 + 5 is 4325 minutes, five minutes past three days.
    planta_->pesagem(704, "QRA1A23", 60 * 24 * 3 + 5);            // just over three days old
    planta_->pesagem(705, "QRA1A23", 90);                         // another manifest's
    conn_->exec("update quira_ven.romaneio set id_pesagem = 705 where sequencial_romaneio = :r",
                {{"r", outro}});
    EXPECT_TRUE(desk::BuscaPesagemAberta(*conn_, "QRA1A23", PlantaAbertura::kRomaneio).isNull());
    // The other manifest may use its own weighing.
    EXPECT_EQ(desk::BuscaPesagemAberta(*conn_, "QRA1A23", outro).toDouble(), 705);

    // Two usable ones: the one created first; for equal times the highest id.
    planta_->pesagem(711, "QRA1A23", 50);
    // 711 is 50 minutes old and 712 is 40, so the older 711 wins.
    planta_->pesagem(712, "QRA1A23", 40);
    EXPECT_EQ(desk::BuscaPesagemAberta(*conn_, "QRA1A23", PlantaAbertura::kRomaneio).toDouble(),
              711);
    conn_->exec(
        "update quira_pec.pesagem set data_criacao = (select data_criacao from quira_pec.pesagem"
        " where id_pesagem = 711) where id_pesagem = 712");
    // Once 712 has 711's creation time, the higher id, 712, is chosen.
    EXPECT_EQ(desk::BuscaPesagemAberta(*conn_, "QRA1A23", PlantaAbertura::kRomaneio).toDouble(),
              712);
    // This manifest's own weighing stays usable.
    conn_->exec("update quira_ven.romaneio set id_pesagem = 711 where sequencial_romaneio = 1001");
    // Linked to 1001 and made an hour older, 711 is not excluded by its own link. As the oldest,
    // it is the one returned.
    conn_->exec(
        "update quira_pec.pesagem set data_criacao = data_criacao - interval '1 hour'"
        " where id_pesagem = 711");
    EXPECT_EQ(desk::BuscaPesagemAberta(*conn_, "QRA1A23", PlantaAbertura::kRomaneio).toDouble(),
              711);
}

}  // namespace
