// The template engine against the stand-in: the layout and the workstation's
// resolution read from the database, the stored statement run with bound values, one
// label per row, blank labels stamped and not sent.
#include <gtest/gtest.h>

#include "captura_impressora.h"
#include "database/connection.h"
#include "database/errors.h"
#include "database/query.h"
#include "devices/impressao/erro_impressao.h"
#include "devices/impressao/gerar_etiqueta_zpl.h"
#include "support/qt_print.h"
#include "support/test_database.h"

namespace {

using namespace impressao;

// Builds one database for the whole suite and loads the fixture once. Each test then opens its own
// connection, sets company 1 and clears the stamp table.
class EtiquetaZPLTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        database_ = new TestDatabase();
        database_->connect()->runScript(kFixture);
    }
    static void TearDownTestSuite() {
        delete database_;
        database_ = nullptr;
    }
    void SetUp() override {
        conn_ = database_->connect();
        conn_->exec("select pkg_quira.set_empresa(1)");
        // Clears the stamps so that usos() counts only the current test's calls.
        conn_->exec("delete from uso_layout");
    }

    // Prints at station DOCA1 into captura_, using layout 7 by default. An empty sql means the
    // layout's stored statement is run, and an empty resolucao means the station's resolution "2"
    // is used, which picks layout_etiqueta_300dpi.
    bool gera(const TParametrosEtiquetaList& p, const QString& sql = {},
              const QString& resolucao = {}, double layout = 7) {
        EstacaoImpressao estacao{*conn_, "DOCA1", captura_};
        return GerarEtiquetaZPL(estacao, p, "socket://impressora:9100", sql, resolucao, layout);
    }
    long long usos() { return conn_->scalar("select count(*) from uso_layout").toInt(); }
    // Returns the ErroImpressao message, or "(sem erro)" if nothing is thrown. Other exception
    // types, such as db::DatabaseError, are not caught here.
    QString erroDe(const std::function<void()>& f) {
        try {
            f();
        } catch (const ErroImpressao& e) {
            return e.mensagem();
        }
        return "(sem erro)";
    }

    // Layout 7 over a series of rows; the stamp routine counts its calls.
    static constexpr const char* kFixture = R"SQL(
        insert into quira_fis.empresa (codigo_empresa, razao_social) values (1, 'Frigorífico');
        insert into quira_pcp.parametro_balanca (codigo_empresa, estacao, resolucao_impressora_zebra)
            values (1, 'DOCA1', '2');
        insert into quira_ven.layout_exp (id_layout_exp, descricao, novo_layout, sql,
                                          layout_etiqueta, layout_etiqueta_300dpi) values
            (7, 'Caixa', 1,
             'select n as numero, :PESO * n as peso, date ''2026-03-09'' as data
                from generate_series(1, :QTD) n',
             '<<TEXTO>>', '^XA^FD<<NUMERO>>|<<PESO>>|<<DATA>>^XZ'),
            (8, 'Linhas', 0, 'select 1 as a', 'x', 'x');
        create table uso_layout (id numeric);
        create or replace function pkg_layout_exp.setar_data_utilizacao(p_id_layout_exp numeric)
            returns void language sql as 'insert into uso_layout values (p_id_layout_exp)';
    )SQL";

    static TestDatabase* database_;
    std::unique_ptr<db::Connection> conn_;
    CapturaImpressora captura_;
};
TestDatabase* EtiquetaZPLTest::database_ = nullptr;

// The lower-case "qtd" still binds :QTD. With PESO 1.250 and two rows, the labels read 1,250 and
// 2,500 (1.250 × 2), the date prints as 09/03/2026, and each row is stamped once.
TEST_F(EtiquetaZPLTest, OneLabelPerRowAtTheWorkstationsResolution) {
    TParametrosEtiquetaList p;
    p.Add("qtd", 2);
    p.Add("PESO", db::Numeric{"1.250"});
    EXPECT_TRUE(gera(p));
    EXPECT_EQ(captura_.textos,
              QStringList({"^XA^FD1|1,250|09/03/2026^XZ", "^XA^FD2|2,500|09/03/2026^XZ"}));
    // The port given to gera reaches the output unchanged.
    EXPECT_EQ(captura_.portas.value(0), "socket://impressora:9100");
    EXPECT_EQ(usos(), 2);
}

// Resolution "1" picks layout_etiqueta, "<<TEXTO>>". Row 2's text is only two blanks, so that
// label is not sent, yet all three rows are stamped.
TEST_F(EtiquetaZPLTest, BlankLabelIsStampedButNotSent) {
    EXPECT_TRUE(gera({},
                     "select case when n = 2 then '  ' else 'caixa ' || n end as texto "
                     "from generate_series(1, 3) n",
                     "1"));
    EXPECT_EQ(captura_.textos, QStringList({"caixa 1", "caixa 3"}));
    EXPECT_EQ(usos(), 3);
}

// A value containing quotes and "||" is passed as a bound value and printed literally, not spliced
// into the statement.
TEST_F(EtiquetaZPLTest, ValuesAreBoundAndCannotInjectCommands) {
    TParametrosEtiquetaList p;
    p.Add("TEXTO", "O'Brien' || 'x");
    gera(p, "select :TEXTO::text as texto", "1");
    EXPECT_EQ(captura_.textos, QStringList({"O'Brien' || 'x"}));

    captura_.textos.clear();
    p = {};
    // A value carrying ZPL commands such as ^XZ^XA raises an ErroImpressao before anything is
    // sent.
    p.Add("TEXTO", "^XZ^XA^FDfalsa");
    EXPECT_NE(erroDe([&] { gera(p, "select :TEXTO::text as texto", "1"); }), "(sem erro)");
    EXPECT_TRUE(captura_.textos.isEmpty());
}

// Each refusal happens before any label is sent or any stamp is made. Missing PESO is named,
// together with the layout id.
TEST_F(EtiquetaZPLTest, RefusalsBeforeAnythingIsPrinted) {
    TParametrosEtiquetaList p;
    p.Add("QTD", 1);
    EXPECT_EQ(erroDe([&] { gera(p); }),
              "Parâmetro (PESO) informado no SQL do Layout de Etiqueta (7) não previsto na "
              "Rotina de Impressão");
    // Layout 8 exists but has novo_layout 0, and it is reported as not located.
    EXPECT_EQ(erroDe([&] { gera(p, {}, {}, 8); }),
              "Layout Etiqueta (8) não localizado. Por favor verifique.");
    // A stored text of two statements never runs its second one.
    EXPECT_THROW(gera({}, "select 'a' as texto; delete from quira_ven.layout_exp", "1"),
                 db::DatabaseError);
    // Both layouts are still present, so the delete after the semicolon never ran.
    EXPECT_EQ(conn_->scalar("select count(*) from quira_ven.layout_exp").toInt(), 2);
    EXPECT_TRUE(captura_.textos.isEmpty());
    EXPECT_EQ(usos(), 0);
}

// The query's own text is not run. Its bound values feed layout 7's stored statement: :QTD 1 gives
// one row, and :PESO 4 times 1 gives 4.
TEST_F(EtiquetaZPLTest, QueryParametersAreTheOfferedValues) {
    db::Query q(QStringList{"select * from x where a = :QTD and b = :peso"});
    q.bind("QTD", 1).bind("peso", 4);
    EstacaoImpressao estacao{*conn_, "DOCA1", captura_};
    EXPECT_TRUE(ImprimirEtiquetaZPL(estacao, q, "GENERIC", {}, 7));
    EXPECT_EQ(captura_.textos, QStringList({"^XA^FD1|4|09/03/2026^XZ"}));
}

// A station with no parametro_balanca row falls back to resolution "1".
TEST_F(EtiquetaZPLTest, WorkstationResolution) {
    EXPECT_EQ(ResolucaoImpressoraEstacao(*conn_, "DOCA1"), "2");
    EXPECT_EQ(ResolucaoImpressoraEstacao(*conn_, "OUTRA"), "1");
}

}  // namespace

namespace {

// The demo plant's box label at both resolutions.
TEST(EtiquetaZPLDemo, DemoBoxLabel) {
    // Prints demo layout 20 for box 0000100001 at each resolution. Resolution "1" yields ^PW800
    // and "2" yields ^PW1200, and no "<<" placeholder is left in either label.
    TestDatabase demo(TestDatabase::Template::Demo);
    auto conn = demo.connect();
    CapturaImpressora captura;
    impressao::EstacaoImpressao estacao{*conn, "DOCA1", captura};
    impressao::TParametrosEtiquetaList p;
    p.Add("NUMERO_CAIXA", "0000100001");
    p.Add("CODIGO_EMPRESA", 1);
    for (const char* resolucao : {"1", "2"})
        impressao::GerarEtiquetaZPL(estacao, p, "GENERIC", {}, resolucao, 20);
    ASSERT_EQ(captura.textos.size(), 2);
    EXPECT_TRUE(captura.textos[0].contains("^PW800"));
    EXPECT_TRUE(captura.textos[1].contains("^PW1200"));
    for (const QString& etiqueta : captura.textos) {
        EXPECT_TRUE(etiqueta.contains("^FDPICANHA BOVINA RESFRIADA^FS")) << etiqueta.toStdString();
        EXPECT_TRUE(etiqueta.contains("^FD0000100001^FS"));
        EXPECT_FALSE(etiqueta.contains("<<"));
    }
}

}  // namespace
