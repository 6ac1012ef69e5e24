// The hook-rack label: the production parameters' line layout over its own statement
// for the rack, sent to the desk's port; each refusal with its message and nothing sent
// (an unmapped port, LPT1 here, would add its own message had anything been sent).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>

#include "captura_tcp.h"
#include "database/connection.h"
#include "devices/impressao/etiqueta_gancheira.h"
#include "devices/impressao/impressora_etiquetas.h"
#include "devices/impressao/layout_linhas.h"
#include "devices/portas_locais.h"
#include "support/qt_print.h"
#include "support/test_database.h"

namespace {

using namespace impressao;

// Layout 30: the rack's code on the first line, its boxes and weight on the second.
// The demo's box 0000101015 (19,8 kg) hangs on rack 1.
constexpr const char* kLayoutGancheira = R"SQL(
insert into quira_ven.layout_exp (id_layout_exp, descricao, ativo, novo_layout, sql)
values (30, 'GANCHEIRA', 1, 0,
        'select ''G'' || lpad(l.id_gancheira::text, 6, ''0'') as codigo, count(*) as caixas,
                sum(l.peso) as peso
           from quira_pcp.lote_entrada l
          where l.id_gancheira = :ID_GANCHEIRA
          group by l.id_gancheira'),
       (31, 'GANCHEIRA COM ERRO', 1, 0, 'select l.nao_existe from quira_pcp.lote_entrada l
          where l.id_gancheira = :ID_GANCHEIRA');
insert into quira_ven.layout_exp_registro (id_layout_exp_registro, id_layout_exp, ordem)
values (301, 30, 1), (302, 30, 2), (311, 31, 1);
insert into quira_ven.layout_exp_campo
       (id_layout_exp_registro, ordem, tipo, formato, tamanho, conteudo)
values (301, 1, 'C', null, 6, '^XA^FD'), (301, 2, 'V', null, 7, 'CODIGO'),
       (301, 3, 'C', null, 3, '^FS'),
       (302, 1, 'C', null, 3, '^FD'), (302, 2, 'V', '990', 4, 'CAIXAS'),
       (302, 3, 'V', '9990D000', 8, 'PESO'), (302, 4, 'C', null, 6, '^FS^XZ'),
       (311, 1, 'V', null, 5, 'NAO_EXISTE');
)SQL";

// Each test gets a fresh demo database with layouts 30 and 31 loaded, and the session's company is
// set to 1 before the production parameters are read.
class EtiquetaGancheiraTest : public testing::Test {
protected:
    void SetUp() override {
        conn_ = database_.connect();
        conn_->runScript(kLayoutGancheira);
        conn_->exec("select pkg_quira.set_empresa(1)");
    }
    // Runs one adjustment statement, such as pointing layout_gancheira at a layout.
    void layout(const char* sql) { conn_->exec(sql); }
    // Builds the label request for rack 1 at station DOCA-GANCHO on line TENDAL 1. codigoFabrica
    // defaults to 1, so a test can pass a null db::Value to leave the line without a factory code.
    ResultadoEtiquetaGancheira imprime(const QString& porta, db::Value codigoFabrica = 1) {
        return ImprimeEtiquetaGancheira(*conn_, impressora_,
                                        {1, 1, porta, "DOCA-GANCHO", "TENDAL 1", codigoFabrica});
    }
    // Flattens each message to "fonte|texto", so one list comparison checks both the source number
    // and the text.
    static QStringList textos(const ResultadoEtiquetaGancheira& r) {
        QStringList t;
        for (const MensagemEtiqueta& m : r.mensagens)
            t << QStringLiteral("%1|%2").arg(m.fonte).arg(m.texto);
        return t;
    }

    // The Demo template supplies box 0000101015, which hangs on rack 1.
    TestDatabase database_{TestDatabase::Template::Demo};
    std::unique_ptr<db::Connection> conn_;
    QTemporaryDir dir_;
    // The outputs read their port map from portas.ini in a fresh temporary directory. That file
    // does not exist, so no local port such as LPT1 or LPT9 is mapped.
    ImpressoraEtiquetas impressora_{
        saidasDaEstacao(devices::PortasLocais(dir_.filePath("portas.ini")))};
};

// Record 301 gives "^XA^FD" plus CODIGO "G000001" (7 wide) plus "^FS". Record 302 gives "^FD",
// CAIXAS 1 padded to 4 as "1   ", PESO 19.8 through 9990D000 as "19,800" padded to 8, and then
// "^FS^XZ".
TEST_F(EtiquetaGancheiraTest, TheRacksLabelReachesThePrinterAsOneLine) {
    layout("update quira_pcp.parametros set layout_gancheira = 30 where codigo_empresa = 1");
    CapturaTcp captura;
    const ResultadoEtiquetaGancheira r = imprime(captura.endereco());
    EXPECT_EQ(textos(r), QStringList());
    EXPECT_TRUE(r.enviada);
    // Both records arrive joined on a single line that ends in CRLF.
    EXPECT_EQ(captura.recebe(), QByteArray("^XA^FDG000001^FS^FD1   19,800  ^FS^XZ\r\n"));
    // The layout's use is not stamped by the hook-rack label.
    EXPECT_TRUE(
        conn_->scalar("select data_utilizacao from quira_ven.layout_exp where id_layout_exp = 30")
            .isNull());
}

// Each case adjusts the parameters, prints to its port and expects exactly its messages, each with
// a source number, and nothing sent.
TEST_F(EtiquetaGancheiraTest, EachRefusalHasItsMessageAndSendsNothing) {
    // A case holds its name, the SQL that sets it up, the port, the line's factory code and the
    // expected "fonte|texto" messages.
    struct Caso {
        const char* nome;
        const char* ajuste;
        QString porta;
        db::Value codigoFabrica;
        QStringList mensagens;
    };
    // Every case except the first sets layout_gancheira itself, so the cases do not depend on one
    // another's parameter value.
    const QList<Caso> casos = {
        {"sem layout",
         "update quira_pcp.parametros set layout_gancheira = null",
         "LPT1",
         1,
         {"12|É necessário configurar o Layout de Etiqueta da Gancheira no Cadastro de "
          "Parâmetros de Produção!!!"}},
        {"layout inativo",
         "update quira_pcp.parametros set layout_gancheira = 30;"
         "update quira_ven.layout_exp set ativo = 0 where id_layout_exp = 30",
         "LPT1",
         1,
         {"19|O Layout (30) parametrizado nos Parãmetros de Produção, encontrasse \"Inativo\", "
          "alterar o Layout no cadastro de Parâmetros de Produção!"}},
        {"linha sem código de fábrica",
         "update quira_pcp.parametros set layout_gancheira = 30",
         "LPT1",
         db::Value(),
         {"20|\nÉ necessário parametrizar o Código de Fábrica no Cadastro de Linha de "
          "Produção (Linha: TENDAL 1)! "}},
        {"porta não mapeada",
         "update quira_pcp.parametros set layout_gancheira = 30",
         "LPT9",
         1,
         {"18|Problemas ao abrir a porta LPT9 da impressora !\nA porta LPT9 não está "
          "configurada nesta estação."}},
        {"layout que não serve aos dados",
         "update quira_pcp.parametros set layout_gancheira = 31",
         "LPT1",
         1,
         {"19|Erro ao formatar campo do arquivo! Verifique Lay-Out de Exportação : GANCHEIRA "
          "COM ERRO!"}},
    };
    // SCOPED_TRACE tags any failure with the case name, because all cases share one test.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        conn_->runScript(c.ajuste);
        const ResultadoEtiquetaGancheira r = ImprimeEtiquetaGancheira(
            *conn_, impressora_, {1, 1, c.porta, "DOCA-GANCHO", "TENDAL 1", c.codigoFabrica});
        EXPECT_EQ(textos(r), c.mensagens);
        EXPECT_FALSE(r.enviada);
        // Reactivates layout 30 after each case, because the "layout inativo" case switches it off
        // and later cases need it active.
        conn_->runScript("update quira_ven.layout_exp set ativo = 1 where id_layout_exp = 30");
    }
}

}  // namespace
