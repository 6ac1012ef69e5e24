// Sending GRF files to the printer: each marked file's text exactly, a status and a
// result line per file, the sending logged without committing the station's work.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <QCoreApplication>

#include "captura_tcp.h"
#include "database/connection.h"
#include "database/routines/in_list.h"
#include "devices/impressao/envio_grf.h"
#include "devices/impressao/impressora_etiquetas.h"
#include "devices/impressao/selecao_grf.h"
#include "support/qt_print.h"
#include "support/test_database.h"

namespace {

using namespace impressao;

// Uses two connections: conn_ carries the station's own work and log_ writes the sending log, so
// the log can be committed while conn_ still has an open transaction. Package 1 holds three files.
class EnvioGRFTest : public testing::Test {
protected:
    void SetUp() override {
        conn_ = database_.connect();
        log_ = database_.connect();
        conn_->exec(R"(insert into quira_pcp.pacote_grf values (1, 'LOGOTIPOS'))");
        // LOGO.GRF's text contains a chr(10) line break, so the capture can show that the file
        // goes out byte for byte.
        conn_->exec(R"(insert into quira_pcp.arquivos_grf values
            (10, 1, 'LOGO.GRF', '~DGR:LOGO.GRF,00004,001,FF00' || chr(10) || 'FF00'),
            (11, 1, 'SELO.GRF', '~DGR:SELO.GRF,00002,001,AA'),
            (12, 1, 'NAO.GRF', 'nao marcado'))");
        // Only the first two files are marked, so the third must be neither sent nor given a
        // status.
        arquivos_ = {{10, "LOGO.GRF", "LOGOTIPOS", true, {}},
                     {11, "SELO.GRF", "LOGOTIPOS", true, {}},
                     {12, "NAO.GRF", "LOGOTIPOS", false, {}}};
    }
    // Counts the log rows through a fresh connection, which sees only rows that have been
    // committed.
    long long registros() {
        return database_.connect()
            ->scalar("select count(*) from quira_pcp.arquivos_grf_impressao")
            .toInt();
    }

    TestDatabase database_;
    std::unique_ptr<db::Connection> conn_, log_;
    QList<ArquivoGRF> arquivos_;
    ImpressoraEtiquetas impressora_{{nullptr, [](const QString&) { return QString(); }}};
};

// An open transaction with an uncommitted package 2 on conn_ shows that sending does not commit
// the station's pending work.
TEST_F(EnvioGRFTest, MarkedFilesGoExactlyAndAreLoggedOnTheirOwn) {
    CapturaTcp captura;
    conn_->exec("begin");
    conn_->exec("insert into quira_pcp.pacote_grf values (2, 'PENDENTE')");
    // Sends the marked files to the capture's TCP address, with station name DOCA1. The station
    // name and the port appear again in the log row checked below.
    const ResultadoEnvioGRF r =
        EnviaArquivosGRF(*conn_, *log_, impressora_, arquivos_, captura.endereco(), "DOCA1");
    // Each file arrives as a separate receive on the capture, in list order, with exactly its
    // stored bytes.
    EXPECT_EQ(captura.recebe(), QByteArray("~DGR:LOGO.GRF,00004,001,FF00\nFF00"));
    EXPECT_EQ(captura.recebe(), QByteArray("~DGR:SELO.GRF,00002,001,AA"));
    EXPECT_EQ(r.memo,
              QStringList({"SUCESSO: Arquivo LOGO.GRF OK!", "SUCESSO: Arquivo SELO.GRF OK!"}));
    EXPECT_EQ(r.falhas, 0);
    EXPECT_EQ(arquivos_[0].status, "Enviado com sucesso!");
    // A file that was sent is unmarked, so it is not sent again. File 12 was never marked, so it
    // keeps its empty status.
    EXPECT_FALSE(arquivos_[0].selecionado);
    EXPECT_EQ(arquivos_[2].status, "");

    // The log is visible to others while the station's own work is still pending.
    EXPECT_EQ(registros(), 2);
    // A third connection sees the two log rows but not package 2. So the log was committed through
    // log_ alone.
    auto outra = database_.connect();
    EXPECT_EQ(
        outra->scalar("select count(*) from quira_pcp.pacote_grf where id_pacote_grf = 2").toInt(),
        0);
    EXPECT_EQ(outra
                  ->scalar("select estacao_trabalho || ' ' || porta_impressao || ' ' || "
                           "nome_arquivo from quira_pcp.arquivos_grf_impressao "
                           "order by id_arquivos_grf limit 1")
                  .toString(),
              "DOCA1 " + captura.endereco() + " LOGO.GRF");
    // Rolling back drops package 2. The log rows committed through log_ are not part of this
    // transaction.
    conn_->exec("rollback");
}

// Each marked file fails separately: it gets its own FALHA line with the port and file name and
// adds one to falhas. It stays marked with status "Falhou", so it can be sent again.
TEST_F(EnvioGRFTest, EachFileFailsOnItsOwn) {
    ResultadoEnvioGRF r = EnviaArquivosGRF(*conn_, *log_, impressora_, arquivos_, "generic", "D");
    EXPECT_EQ(r.memo, QStringList({"FALHA: Porta inválida! (generic). Arquivo LOGO.GRF",
                                   "FALHA: Porta inválida! (generic). Arquivo SELO.GRF"}));
    EXPECT_EQ(r.falhas, 2);
    EXPECT_EQ(arquivos_[1].status, "Falhou");
    EXPECT_TRUE(arquivos_[1].selecionado);

    // A second round to LPT1 fails at the port with "Acesso Negado" for each file. This round and
    // the first both leave the log empty.
    r = EnviaArquivosGRF(*conn_, *log_, impressora_, arquivos_, "LPT1", "D");
    EXPECT_EQ(r.memo, QStringList({"FALHA: Acesso Negado. Arquivo LOGO.GRF",
                                   "FALHA: Acesso Negado. Arquivo SELO.GRF"}));
    EXPECT_EQ(registros(), 0);
}

// A package comes marked when a layout whose id is in the kChaveLayoutsGRF list links to it.
// Layout 42 is linked to package 2 but is not in the list, so package 2 stays unmarked.
TEST_F(EnvioGRFTest, PackagesTheLayoutsInUseNeedComeMarkedAndTheirFilesAreListed) {
    conn_->runScript(R"SQL(
        insert into quira_pcp.pacote_grf values (2, 'SELOS'), (3, 'SEM USO'), (4, 'RODAPE');
        insert into quira_pcp.arquivos_grf values (20, 4, 'RODAPE.GRF', 'r'), (21, 2, 'S.GRF', 's');
        insert into quira_ven.layout_exp (id_layout_exp, descricao)
            values (40, 'CAIXA'), (41, 'CLIENTE'), (42, 'OUTRO');
        -- Package 1 is needed by both layouts in use, package 4 by one of them.
        insert into quira_ven.layout_exp_grf values (40, 1), (41, 1), (41, 4), (42, 2);
    )SQL");
    // Ids 41 and then 40 are added to the in-list key that PacotesGRF and LayoutsUtilizados read.
    rotinas::InsereClausulaIn(*conn_, kChaveLayoutsGRF, 41);
    rotinas::InsereClausulaIn(*conn_, kChaveLayoutsGRF, 40);

    QList<PacoteGRF> pacotes = PacotesGRF(*conn_);
    QStringList marcas;
    for (const PacoteGRF& p : pacotes)
        marcas << QStringLiteral("%1 %2 %3").arg(p.idPacote).arg(p.descricao).arg(p.selecionado);
    // Every package is listed in id order, marked 1 or 0. Package 3 has no layout at all.
    EXPECT_EQ(marcas, QStringList({"1 LOGOTIPOS 1", "2 SELOS 0", "3 SEM USO 0", "4 RODAPE 1"}));
    // The layouts come back in id order (40, then 41), even though they were added to the key as
    // 41 and then 40.
    const QList<LayoutUtilizado> layouts = LayoutsUtilizados(*conn_);
    ASSERT_EQ(layouts.size(), 2);
    EXPECT_EQ(layouts[0].idLayout, 40);
    EXPECT_EQ(layouts[1].descricao, "CLIENTE");

    // The files of the marked packages, in package order, every one marked.
    pacotes[0].selecionado = false;
    pacotes[1].selecionado = true;
    QStringList arquivos;
    for (const ArquivoGRF& a : ArquivosDosPacotes(*conn_, pacotes))
        arquivos << QStringLiteral("%1 %2 %3 %4")
                        .arg(a.descricaoPacote, a.nomeArquivo)
                        .arg(a.idArquivo)
                        .arg(a.selecionado);
    EXPECT_EQ(arquivos, QStringList({"SELOS S.GRF 21 1", "RODAPE RODAPE.GRF 20 1"}));
    // Choosing again starts from an empty key 1.
    pacotes[1].selecionado = false;
    // With only package 4 marked, a single file is returned, so the previous call's selection does
    // not carry over.
    EXPECT_EQ(ArquivosDosPacotes(*conn_, pacotes).size(), 1);
}

}  // namespace
