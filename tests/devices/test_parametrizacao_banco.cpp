// Loading a workstation's peripheral configuration from the database and storing the
// serial port a scale was found on.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "database/connection.h"
#include "devices/balancas_estacao.h"
#include "devices/deteccao_porta_balanca.h"
#include "devices/parametrizacao_periferico.h"
#include "support/pty.h"
#include "support/test_database.h"

namespace {

class ParametrizacaoBanco : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // One database for the whole suite, so every test sees the rows inserted here and the
        // changes made by earlier tests. Tests run in declaration order by default, so the port
        // change to item 9011 further down is visible to any later test reading it.
        banco_ = new TestDatabase(TestDatabase::Template::Demo);
        // The connection is taken out of its owner and deleted by hand in TearDownTestSuite,
        // before the database it belongs to.
        conn_ = banco_->connect().release();
        conn_->exec(R"(
            INSERT INTO quira_pcp.balanca (id_balanca, nome_modelo_balanca, rotina)
            VALUES (901, 'lider', 'f'), (902, 'digitron', NULL))");
        conn_->exec(R"(
            INSERT INTO quira_pcp.parametro_balanca
                   (id_parametro_balanca, codigo_empresa, estacao, balanca, porta, bits_segundos,
                    paridade, controle_fluxo, caracter_estab, tamanho_string, porta_leitor,
                    paridade_leitor)
            VALUES (901, 1, 'DOCA-9', 'TOLEDO', 'com1', 9600, 'Par', 'Software', 'S', 6, 'com2', 'Par'),
                   (902, 1, 'DOCA-SO', 'FILIZOLA', 'com4', 2400, 'Nenhum', NULL, NULL, 5, NULL, NULL))");
        conn_->exec(R"(
            INSERT INTO quira_pcp.parametro_balanca_item
                   (id_parametro_balanca_item, id_parametro_balanca, id_balanca, descricao_balanca,
                    padrao, comunicacao, porta, bits_segundos, paridade, tamanho_string)
            VALUES (9011, 901, 901, 'PADRAO', NULL, 'S', 'com3', 19200, 'ímpar', NULL),
                   (9012, 901, 902, 'OUTRA', 0, 'I', NULL, NULL, NULL, 8))");
    }
    static void TearDownTestSuite() {
        delete conn_;
        delete banco_;
    }
    static TestDatabase* banco_;
    static db::Connection* conn_;
};
TestDatabase* ParametrizacaoBanco::banco_ = nullptr;
db::Connection* ParametrizacaoBanco::conn_ = nullptr;

TEST_F(ParametrizacaoBanco, BalancaPadraoSobrepoeAEstacao) {
    // Without an item id, item 9011 is chosen. Its model's name (LIDER) and routine ("f" to "F"),
    // and its own port, speed and parity, win over the workstation row. Flow control and string
    // size are NULL on the item, so the workstation's Software and 6 apply.
    const auto p = devices::CarregaParametrizacaoPeriferico(*conn_, 1, "DOCA-9");
    EXPECT_TRUE(p.Parametrizado);
    EXPECT_EQ(p.id_parametro_balanca_item, 9011);
    EXPECT_EQ(p.Balanca, "LIDER");  // the model's name before the workstation's
    EXPECT_EQ(p.TipoRotinaBalanca, "F");
    EXPECT_EQ(p.PortaComunicacao, "COM3");
    EXPECT_EQ(p.BitsSegundos, 19200);
    EXPECT_EQ(p.Paridade, devices::TParidadePeriferico::ppImpar);
    EXPECT_EQ(p.ControleFluxo, devices::TControleFluxo::cfSoftware);  // the workstation's
    EXPECT_EQ(p.TamanhoString, 6);
    EXPECT_EQ(p.ParidadeLeitor, devices::TParidadePeriferico::ppPar);
    EXPECT_EQ(p.PortaComunicacaoLeitor, "COM2");
}

TEST_F(ParametrizacaoBanco, ItemEscolhidoEstacaoSemBalancaESemLinha) {
    // Item 9012 is asked for by id. Its model has no routine, so "G" applies. Its NULL port falls
    // back to the workstation's com1, while its own string size 8 wins.
    const auto outra = devices::CarregaParametrizacaoPeriferico(*conn_, 1, "DOCA-9", 9012);
    EXPECT_EQ(outra.Balanca, "DIGITRON");
    EXPECT_EQ(outra.TipoRotinaBalanca, "G");  // model without a routine
    EXPECT_EQ(outra.balancaComunicacao, "I");
    EXPECT_EQ(outra.TamanhoString, 8);
    EXPECT_EQ(outra.PortaComunicacao, "COM1");

    // A workstation with no item still counts as configured, with item id 0 and its own row id.
    const auto soEstacao = devices::CarregaParametrizacaoPeriferico(*conn_, 1, "DOCA-SO");
    EXPECT_TRUE(soEstacao.Parametrizado);
    EXPECT_EQ(soEstacao.Balanca, "FILIZOLA");
    EXPECT_EQ(soEstacao.id_parametro_balanca_item, 0);
    EXPECT_EQ(soEstacao.id_parametro_balanca, 902);

    for (auto [empresa, estacao, item] :
         {std::tuple{2, "DOCA-9", 0}, {1, "NENHUMA", 0}, {1, "DOCA-SO", 9011}}) {
        const auto p = devices::CarregaParametrizacaoPeriferico(*conn_, empresa, estacao, item);
        EXPECT_FALSE(p.Parametrizado) << estacao;
        EXPECT_EQ(p.UtilizaEstabilizacaoBalanca, 1);
        EXPECT_EQ(p.UtilizaEstabilizacaoBalancao, 1);
        EXPECT_EQ(p.id_parametro_balanca, 0);
        EXPECT_TRUE(p.PortaComunicacao.isEmpty());
    }
}

TEST_F(ParametrizacaoBanco, PortaEncontradaGravadaNoItem) {
    auto p = devices::CarregaParametrizacaoPeriferico(*conn_, 1, "DOCA-9", 9011);
    // Stores the port found into item 9011. A blank name is ignored, so the second call leaves
    // COM5 in place.
    devices::AtualizaPortaSerialBalanca(*conn_, p, "COM5");
    devices::AtualizaPortaSerialBalanca(*conn_, p, "  ");  // a blank name does nothing
    EXPECT_EQ(devices::CarregaParametrizacaoPeriferico(*conn_, 1, "DOCA-9", 9011).PortaComunicacao,
              "COM5");
}

TEST_F(ParametrizacaoBanco, BalancasDaEstacaoPadraoPrimeiroEPortaCompartilhada) {
    conn_->exec(
        "INSERT INTO quira_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao) "
        "VALUES (903, 1, 'DOCA-3')");
    // Items B and A share the same port, spelled in different cases. C is a network scale with no
    // model, and D is on COM1.
    conn_->exec(R"(
        INSERT INTO quira_pcp.parametro_balanca_item
               (id_parametro_balanca_item, id_parametro_balanca, id_balanca, descricao_balanca, padrao,
                comunicacao, porta, ip, ip_porta)
        VALUES (9031, 903, 901, 'A', 0, 'S', 'COM2', NULL, NULL),
               (9032, 903, 901, 'B', 1, 'S', 'com2', NULL, NULL),
               (9033, 903, NULL, 'C', NULL, 'I', NULL, '10.0.0.5', 4001),
               (9034, 903, 902, 'D', 0, 'S', 'COM1', NULL, NULL))");
    QStringList ordem;
    QList<int> indices;
    for (const auto& b : devices::qryBalanca(*conn_, 1, "DOCA-3")) {
        ordem << b.DESCRICAO_BALANCA;
        indices << b.INDICE;
    }
    // B, the only item with padrao 1, comes first.
    EXPECT_EQ(ordem, (QStringList{"B", "C", "A", "D"}));
    // Each distinct connection gets one index, so A and B share 2 although one port is lower-case.
    EXPECT_EQ(indices, (QList<int>{2, 0, 2, 1}));  // 10.0.0.5:4001, COM1, COM2
    // The same workstation under another company has no scales.
    EXPECT_TRUE(devices::qryBalanca(*conn_, 2, "DOCA-3").isEmpty());
}

TEST_F(ParametrizacaoBanco, BalancaEncontradaEmOutraPortaFicaGravada) {
    conn_->exec(
        "UPDATE quira_pcp.parametro_balanca_item SET porta = 'COM2', detectar_porta_serial = 1, "
        "inicio_string = 91, fim_string = 93, posicoes_peso = 3, posicoes_estab = 2, "
        "caracter_estab = 'E' WHERE id_parametro_balanca_item = 9011");
    // Odd parity, two stop bits and software flow from the configuration, on every port tried.
    const auto p = devices::CarregaParametrizacaoPeriferico(*conn_, 1, "DOCA-9", 9011);
    Pty leitor, balanca;
    QTemporaryDir dir;
    {
        QFile ini(dir.filePath("portas.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(
            ("[Portas]\nCOM2=" + leitor.dispositivo() + "\nCOM6=" + balanca.dispositivo() + "\n")
                .toUtf8());
    }
    // COM2 answers with a barcode line, not a scale frame, so detection must move on and find the
    // scale on COM6.
    DispositivoFalante falaLeitor(leitor, "0000100001\r\n");
    DispositivoFalante falaBalanca(balanca, "[E12.345]");
    devices::TransporteSerial porta(devices::PortasLocais(dir.filePath("portas.ini")));
    // Detection returns COM6 and writes it into item 9011, as the reload below shows.
    EXPECT_EQ(devices::DetectaPortaSerialBalanca(p, porta, conn_, 300).porta, "COM6");
    EXPECT_EQ(devices::CarregaParametrizacaoPeriferico(*conn_, 1, "DOCA-9", 9011).PortaComunicacao,
              "COM6");
}

}  // namespace
