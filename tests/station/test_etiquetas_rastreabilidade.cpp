// "Leitura Etiquetas Rastreabilidade" on the offscreen platform, its labels from a
// serial reader on a pseudo-terminal: the completion and decoding of a label, the
// checks as a table, six labels of one animal closing the dialog with the last one,
// another animal's and an already read label refused, Ctrl+F2 taking the last one back,
// and the connection's list empty for the next animal.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "database/connection.h"
#include "database/session.h"
#include "operador_roteirizado.h"
#include "planta_estacao.h"
#include "station/estacao_expedicao.h"
#include "station/etiquetas_rastreabilidade.h"
#include "support/pty.h"
#include "support/scripted_interaction.h"
#include "support/test_database.h"
#include "ui/forms/query_table_model.h"
#include "ui/station/tf_expedicao_novo_detalhe_etiqueta_rastreabilidade.h"
#include "ui/station/tf_mensagem_expedicao_novo.h"

namespace {

using estacao::TRegistroAbate;

TEST(EtiquetasRastreabilidade, CompletaEDecodifica) {
    EXPECT_EQ(estacao::CompletaEtiquetaRastreabilidade("12345"), "R000000000012345");
    EXPECT_EQ(estacao::CompletaEtiquetaRastreabilidade("R12"), "R000000000000012");
    EXPECT_EQ(estacao::CompletaEtiquetaRastreabilidade("R0000002200001A12"), "R0000002200001A12");

    struct Caso {
        const char* etiqueta;
        TRegistroAbate registro;
        bool formaInvalida;
        const char* erro;
    };
    const Caso casos[] = {
        {"R0000002200001A1", {2200001, 1, 1, "Traseiro"}, false, ""},
        {"R0000002200001B2", {2200001, 2, 2, "P.A."}, false, ""},
        {"00000022000012 3",
         {},
         false,
         "Código de Barras Inválido! Permitido somente os caracteres 1, 2, A e B para o campo "
         "banda"},
        {"X0000002200001 3",
         {},
         false,
         "Código de Barras Inválido! Permitido somente os caracteres 1, 2, A e B para o campo "
         "banda"},
        {"R00000022000X1A1",
         {},
         false,
         "Código de Barras Inválido! Informe somente números para o campo registro abate."},
        {"R0000002200001AX",
         {},
         false,
         "Código de Barras Inválido! Informe somente números para o campo peça"},
        {"R0000002200001A12", {}, true, ""},
        {"X0000002200001A4", {}, true, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.etiqueta);
        const auto d = estacao::DecodificaEtiquetaRastreabilidade(QString::fromUtf8(c.etiqueta));
        EXPECT_EQ(d.registro, c.registro);
        EXPECT_EQ(d.formaInvalida, c.formaInvalida);
        EXPECT_EQ(d.erroCampo, QString::fromUtf8(c.erro));
    }
}

// Animals 2200001 and 2200002 weighed, 2200003 not; 2200004 has its hindquarter of
// side 1 quartered, 2200005 a whole carcass quartered (piece 4) but reversed.
constexpr char kAnimais[] = R"SQL(
insert into quira_pec.registro_abate (id_registro_abate)
values (2200001), (2200002), (2200003), (2200004), (2200005);
insert into quira_pec.carcaca_pesagem (id_carcaca_pesagem, id_registro_abate)
values (1, 2200001), (2, 2200002), (4, 2200004), (5, 2200005);
insert into quira_pcp.quarteio (id_quarteio, id_registro_abate, banda, tipo_peca, data_estorno)
values (41, 2200004, 1, 1, null), (51, 2200005, 1, 4, timestamp '2026-12-01 10:00');
)SQL";

TEST(EtiquetasRastreabilidade, Validacoes) {
    TestDatabase database(TestDatabase::Template::Schema);
    auto conn = database.connect();
    conn->runScript(kAnimais);
    conn->exec(
        "insert into quira_ven.item_pedido_lote_quarteio_tmp (id_registro_abate, tipo_peca, banda)"
        " values (2200001, 1, 1)");
    struct Caso {
        TRegistroAbate registro;
        const char* recusa;
    };
    const Caso casos[] = {
        {{2200001, 1, 1, {}}, "Esta Etiqueta já foi lida!"},
        {{2200001, 1, 2, {}}, ""},
        {{2200004, 1, 2, {}}, "Esta Etiqueta já foi lida!"},  // the piece quartered
        {{2200004, 2, 1, {}}, "Atenção! Todas as etiquetas devem pertencer ao mesmo animal!"},
        {{2200009, 1, 1, {}}, "Atenção! Etiqueta inexistente!"},
        {{0, 0, 0, {}}, "Atenção! Etiqueta inexistente!"},
        {{2200003, 1, 1, {}}, "Não foi encontrada a pesagem da carcaça para essa etiqueta lida !"},
        {{2200002, 1, 1, {}}, "Atenção! Todas as etiquetas devem pertencer ao mesmo animal!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.registro.idRegistroAbate);
        EXPECT_EQ(estacao::ValidaEtiquetaRastreabilidade(*conn, c.registro),
                  QString::fromUtf8(c.recusa));
    }
    // A reversed quartering of the whole carcass does not count as read.
    conn->exec("delete from quira_ven.item_pedido_lote_quarteio_tmp");
    EXPECT_EQ(estacao::ValidaEtiquetaRastreabilidade(*conn, {2200005, 3, 1, {}}), "");
}

class LeituraRastreabilidade : public testing::Test {
protected:
    void SetUp() override { conn_->runScript(kAnimais); }

    devices::ConfiguracaoSerial porta() const {
        devices::ConfiguracaoSerial c;
        c.porta = pty_.dispositivo();
        c.baudRate = 9600;
        c.dataBits = 8;
        return c;
    }
    int lidas() {
        return static_cast<int>(
            conn_->scalar("select count(*) from quira_ven.item_pedido_lote_quarteio_tmp").toInt());
    }
    // Reads a label on the serial reader and waits until the dialog handled it.
    void le(TF_ExpedicaoNovoDetalheEtiquetaRastreabilidade& d, const char* etiqueta) {
        const std::size_t mensagens = operador_.mensagens.size();
        const int antes = d.Q_Etiquetas()->rowCount();
        pty_.envia(QByteArray(etiqueta) + "\r\n");
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return d.Q_Etiquetas()->rowCount() != antes ||
                   operador_.mensagens.size() != mensagens || !d.isVisible();
        }));
    }

    TestDatabase database_{TestDatabase::Template::Schema};
    std::unique_ptr<db::Connection> conn_ = database_.connect();
    OperadorRoteirizado operador_;
    Pty pty_;
};

TEST_F(LeituraRastreabilidade, SeisEtiquetasDoAnimalFechamODialogo) {
    // A label left over from an earlier reading is not counted.
    conn_->exec(
        "insert into quira_ven.item_pedido_lote_quarteio_tmp (id_registro_abate, tipo_peca, banda)"
        " values (2200002, 1, 1)");
    TF_ExpedicaoNovoDetalheEtiquetaRastreabilidade d(*conn_, operador_, porta());
    d.show();
    ASSERT_TRUE(d.leitorConectado());
    EXPECT_EQ(d.windowTitle(), "Leitura Etiquetas Rastreabilidade");
    EXPECT_TRUE(d.edtEtiquetaRastreabilidade()->isReadOnly());
    EXPECT_EQ(d.Q_Etiquetas()->rowCount(), 0);

    for (const char* e : {"R0000002200001A1", "R0000002200001A2", "R0000002200001A3",
                          "R0000002200001B1", "R0000002200001B2"})
        le(d, e);
    EXPECT_TRUE(operador_.mensagens.empty()) << operador_.textos().join(" | ").toStdString();
    ASSERT_EQ(d.Q_Etiquetas()->rowCount(), 5);
    EXPECT_EQ(d.Q_Etiquetas()->value(1, QStringLiteral("DESCRICAO_TIPO_PECA")).toString(), "P.A.");
    EXPECT_EQ(d.Q_Etiquetas()->headerData(0, Qt::Horizontal).toString(), "Registro Abate");

    // Another animal, and a label already read: refused, the list as it was.
    le(d, "R0000002200002A1");
    le(d, "R0000002200001A2");
    EXPECT_EQ(operador_.textos(),
              (QStringList{"Atenção! Todas as etiquetas devem pertencer ao mesmo animal!",
                           "Esta Etiqueta já foi lida!"}));
    EXPECT_EQ(operador_.ultima().tamanho, 18);
    EXPECT_EQ(lidas(), 5);

    // Ctrl+F2 takes the last label back; it can be read again.
    EXPECT_EQ(d.EstornarUltimaEtiqueta1()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F2));
    d.EstornarUltimaEtiqueta1()->trigger();
    EXPECT_EQ(lidas(), 4);
    EXPECT_EQ(d.Q_Etiquetas()->rowCount(), 4);
    le(d, "R0000002200001B2");
    EXPECT_EQ(lidas(), 5);
    EXPECT_TRUE(d.isVisible());

    le(d, "R0000002200001B3");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !d.isVisible(); }));
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_TRUE(d.leituraEtiquetasRastreabilidadeConcluida());
    EXPECT_EQ(d.ultimaEtiquetaRastreabilidadeLida(), "R0000002200001B3");
    EXPECT_FALSE(d.leitorConectado());
}

TEST_F(LeituraRastreabilidade, EtiquetaDigitadaCompletadaEInvalidaRecusada) {
    TF_ExpedicaoNovoDetalheEtiquetaRastreabilidade d(*conn_, operador_);
    d.show();
    EXPECT_FALSE(d.leitorConectado());
    EXPECT_FALSE(d.edtEtiquetaRastreabilidade()->isReadOnly());
    // Typed short: completed to 16 characters before it is decoded.
    d.edtEtiquetaRastreabilidade()->setText(QStringLiteral("22000011"));
    d.edtEtiquetaRastreabilidadeExit();
    EXPECT_EQ(d.ultimaEtiquetaRastreabilidadeLida(), "R000000022000011");
    EXPECT_EQ(operador_.textos(), (QStringList{"Atenção! Etiqueta inexistente!"}));
    EXPECT_TRUE(d.edtEtiquetaRastreabilidade()->text().isEmpty());
    operador_.mensagens.clear();
    // Not a traceability label's shape: told so, then refused as a label that does not exist.
    d.edtEtiquetaRastreabilidade()->setText(QStringLiteral("R0000002200001A12"));
    d.edtEtiquetaRastreabilidadeExit();
    EXPECT_EQ(operador_.textos(),
              (QStringList{"Código de Barras Inválido!", "Atenção! Etiqueta inexistente!"}));
    EXPECT_EQ(lidas(), 0);
}

// The station's operator shows the dialog modally: the labels are typed once it is up.
void digitaNoDialogo(const QStringList& etiquetas) {
    auto* espera = new QTimer;
    QObject::connect(espera, &QTimer::timeout, [espera, etiquetas] {
        TF_ExpedicaoNovoDetalheEtiquetaRastreabilidade* d = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* r = qobject_cast<TF_ExpedicaoNovoDetalheEtiquetaRastreabilidade*>(w))
                if (r->isVisible() && QApplication::activeModalWidget() == r) d = r;
        if (!d) return;
        espera->stop();
        espera->deleteLater();
        for (const QString& e : etiquetas) {
            d->edtEtiquetaRastreabilidade()->setText(e);
            d->edtEtiquetaRastreabilidadeExit();
        }
        if (d->isVisible()) d->B_Sair()->trigger();
    });
    espera->start(0);
}

TEST(EtiquetasRastreabilidade, OperadorDaJanelaDevolveAUltimaEEsvaziaALista) {
    TestDatabase database(TestDatabase::Template::Schema);
    db::Session session(database.connect());
    PlantaEstacao planta(session.main());
    session.main().runScript(kAnimais);
    ScriptedInteraction caixas;
    OperadorJanela operador(nullptr, &caixas);
    estacao::EstacaoExpedicao estacao(session, PlantaEstacao::contexto(), operador);
    operador.setEstacao(&estacao);
    const auto lidas = [&] {
        return session.main()
            .scalar("select count(*) from quira_ven.item_pedido_lote_quarteio_tmp")
            .toInt();
    };

    digitaNoDialogo({"R0000002200001A1", "R0000002200001A2", "R0000002200001A3", "R0000002200001B1",
                     "R0000002200001B2", "R0000002200001B3"});
    EXPECT_EQ(operador.LeEtiquetasRastreabilidade(), QStringLiteral("R0000002200001B3"));
    // The complete list stays for the weighing that makes the animal's quarters of it.
    EXPECT_EQ(lidas(), 6);

    // The next animal starts from an empty list; left incomplete, nothing is returned
    // and nothing stays.
    digitaNoDialogo({"R0000002200002A1", "R0000002200002A2"});
    EXPECT_EQ(operador.LeEtiquetasRastreabilidade(), std::nullopt);
    EXPECT_EQ(lidas(), 0);
}

}  // namespace
