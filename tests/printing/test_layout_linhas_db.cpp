// Line layouts against the stand-in: the fields compiled to one statement over the
// label data, golden lines for numbers, dates, text and a null, widths kept.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "captura_tcp.h"
#include "database/connection.h"
#include "devices/impressao/erro_impressao.h"
#include "devices/impressao/impressora_etiquetas.h"
#include "devices/impressao/layout_linhas.h"
#include "support/qt_print.h"
#include "support/test_database.h"

namespace {

using namespace impressao;

// Reads the file as UTF-8. A file that cannot be opened yields an empty string.
QString leArquivo(const QString& caminho) {
    QFile f(caminho);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

// The label data of one box: a number of each kind, dates, text, a null and a type
// that is not written.
const QString kDados = QStringLiteral(R"(select :NUMERO_CAIXA::text as numero_caixa,
       12.5::numeric as peso, 1234567.891::numeric as peso_bruto, 123 as sequencia,
       date '2026-03-09' as data_validade, timestamp '2026-03-09 07:05:00' as data_producao,
       null::text as lote, 'PICANHA BOVINA RESFRIADA' as produto, '{}'::json as extra)");

// Loads layout 9 once for the suite. Tests that change its fields must restore them, because every
// test shares the database.
class LayoutLinhasTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        database_ = new TestDatabase();
        database_->connect()->runScript(R"SQL(
            insert into quira_ven.layout_exp (id_layout_exp, descricao) values (9, 'Linhas');
            -- Both records have the same order: they are still two lines.
            insert into quira_ven.layout_exp_registro (id_layout_exp_registro, id_layout_exp, ordem)
                values (91, 9, 1), (92, 9, 1);
            insert into quira_ven.layout_exp_campo
                (id_layout_exp_registro, ordem, tipo, formato, tamanho, conteudo) values
                (91, 1, 'C', null, 6, '^XA^FD'),
                (91, 2, 'V', null, 10, 'PRODUTO'),
                (91, 3, 'V', null, 5, 'LOTE'),
                (91, 4, 'V', null, 10, 'numero_caixa'),
                (91, 5, 'C', null, 3, '^FS'),
                (92, 1, 'V', '9990D000', 9, 'PESO'),
                (92, 2, 'V', 'FM9G999G999D00', 12, 'PESO_BRUTO'),
                (92, 3, 'V', '00000000', 9, 'SEQUENCIA'),
                (92, 4, 'V', 'DD/MM/RRRR', 10, 'DATA_VALIDADE'),
                (92, 5, 'V', 'HH24:MI', 5, 'DATA_PRODUCAO'),
                (92, 6, 'V', null, 4, 'EXTRA'),
                (92, 7, 'V', '', 6, 'PESO');
        )SQL");
    }
    static void TearDownTestSuite() {
        delete database_;
        database_ = nullptr;
    }
    void SetUp() override { conn_ = database_->connect(); }

    static TestDatabase* database_;
    std::unique_ptr<db::Connection> conn_;
    QTemporaryDir dir_;
};
TestDatabase* LayoutLinhasTest::database_ = nullptr;

TEST_F(LayoutLinhasTest, GoldenLinesKeepEveryWidth) {
    const QString arquivo = dir_.filePath("etiqueta.txt");
    EXPECT_EQ(EscreveArquivoEtiqueta(*conn_, 9, kDados, {{"numero_caixa", "0000100001"}}, arquivo),
              1);
    EXPECT_EQ(leArquivo(arquivo),
              // text cut to its width, the null lote kept as 5 blanks
              "^XA^FDPICANHA BO     0000100001^FS\n"
              // 12,500 | 1.234.567,89 | 00000123 | date | time | (json left out) | 12,5
              "12,500   1.234.567,8900000123 09/03/202607:0512,5\n");
}

// No data rows returns 0, and the file is still written, empty.
TEST_F(LayoutLinhasTest, NoDataRowLeavesTheFileEmpty) {
    const QString arquivo = dir_.filePath("etiqueta.txt");
    EXPECT_EQ(EscreveArquivoEtiqueta(*conn_, 9, kDados + " where false", {{"numero_caixa", "1"}},
                                     arquivo),
              0);
    EXPECT_EQ(leArquivo(arquivo), "");
}

// A field naming an absent column raises ErroImpressao with that column's name. The field is
// restored afterwards for the other tests.
TEST_F(LayoutLinhasTest, FieldNamingAMissingColumnIsAnError) {
    conn_->exec(
        "update quira_ven.layout_exp_campo set conteudo = 'NAO_EXISTE' "
        "where id_layout_exp_registro = 91 and ordem = 2");
    try {
        EscreveArquivoEtiqueta(*conn_, 9, kDados, {{"numero_caixa", "1"}}, dir_.filePath("x"));
        ADD_FAILURE() << "no error";
    } catch (const ErroImpressao& e) {
        EXPECT_EQ(e.mensagem(),
                  "A coluna NAO_EXISTE do Lay-Out de Exportação não existe nos dados da etiqueta.");
    }
    conn_->exec(
        "update quira_ven.layout_exp_campo set conteudo = 'PRODUTO' "
        "where id_layout_exp_registro = 91 and ordem = 2");
}

// Writes demo layout 21 with its own stored statement, then sends the file over TCP. The output
// has no configured ports, and no message is reported on success.
TEST(LayoutLinhasDemo, DemoLineLayoutReachesThePrinter) {
    TestDatabase demo(TestDatabase::Template::Demo);
    auto conn = demo.connect();
    QTemporaryDir dir;
    const QString arquivo = dir.filePath("etiqueta.txt");
    const QString sql =
        conn->scalar("select sql from quira_ven.layout_exp where id_layout_exp = 21").toString();
    EscreveArquivoEtiqueta(*conn, 21, sql, {{"numero_caixa", "0000100001"}, {"codigo_empresa", 1}},
                           arquivo);
    CapturaTcp impressora;
    ImpressoraEtiquetas saida({});
    QStringList mensagens;
    EXPECT_TRUE(saida.EnviarArquivoImpressora(arquivo, impressora.endereco(),
                                              [&](const QString& m) { mensagens << m; }));
    const QByteArray zpl = impressora.recebe();
    // The demo's boxes are dated relative to today.
    const QString pesoEValidade =
        conn->scalar(
                "select replace(to_char(round(peso, 3), 'FM990.000'), '.', ',') || ' kg ' || "
                "to_char(data_validade, 'DD/MM/YYYY') from quira_pcp.lote_entrada "
                "where numero_caixa = '0000100001'")
            .toString();
    // PRODUTO is padded with blanks to its field width, and the file goes out as one line ending
    // in CRLF.
    EXPECT_EQ(QString::fromUtf8(zpl),
              "^XA^FO40,40^A0N,40,40^FDPICANHA BOVINA RESFRIADA      ^FS"
              "^FO40,100^A0N,30,30^FD" +
                  pesoEValidade + "^FS^XZ\r\n");
    EXPECT_TRUE(mensagens.isEmpty());
}

// Spaces, slashes and dots in the station name each become "_": "DOCA 1/../X" gives "DOCA_1____X",
// so the name adds no path segments. Different stations get different files.
TEST(ArquivoEtiquetaEstacao, OneFilePerWorkstationInTheTemporaryFolder) {
    const QString a = ArquivoEtiquetaEstacao("DOCA 1/../X");
    EXPECT_TRUE(a.endsWith("/etiqueta_DOCA_1____X.txt")) << a.toStdString();
    EXPECT_NE(a, ArquivoEtiquetaEstacao("DOCA2"));
}

}  // namespace
