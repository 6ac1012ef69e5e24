// "Etiquetas Lidas" on the offscreen platform: each label checked as it arrives, the
// summary, OK refused with another count, the pieces never below the labels read, the
// dialog closing itself with OK on the last piece, and a typed carcass label completed.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include "database/connection.h"
#include "operador_roteirizado.h"
#include "station/etiqueta_carcaca.h"
#include "station/leitura_etiquetas.h"
#include "support/test_database.h"
#include "ui/station/tf_expedicao_novo_detalhe_leitura_etiqueta.h"

namespace {

TEST(LeituraEtiqueta, EtiquetaDeCarcacaCompletadaEDecodificada) {
    EXPECT_EQ(estacao::completaEtiquetaManual("R123"), "R000000000000123");
    EXPECT_EQ(estacao::completaEtiquetaManual("R12A3"), "R0000000000012A3");
    EXPECT_EQ(estacao::decodificaEtiquetaCarcaca("R0000000000012A3"),
              (estacao::EtiquetaCarcaca{12, 1, 3}));
    EXPECT_EQ(estacao::decodificaEtiquetaCarcaca("R000000000012B3"), std::nullopt);
    EXPECT_EQ(estacao::decodificaEtiquetaCarcaca("R000000000012X3"), std::nullopt);
}

class LeituraEtiquetaDialogo : public testing::Test {
protected:
    void SetUp() override {
        conn_->runScript(R"SQL(
insert into quira_pcp.lote_entrada (id_lote_entrada, numero_caixa, expedido, cancelado)
values (1, '0000100001', 0, 0), (2, '0000100002', 0, 0), (3, '0000100003', 0, 0),
       (4, '0000100004', 1, 0), (5, '0000100005', 0, 1), (6, 'R0000000000012A3', 0, 1);
)SQL");
    }
    // Types the label into the edit and leaves it, as the station does.
    void le(const QString& etiqueta) {
        d_.edtCodBarManual()->setText(etiqueta);
        d_.edtCodBarManualExit();
    }
    QStringList mensagens() {
        QStringList out;
        for (const auto& m : operador_.mensagens)
            out << QStringLiteral("%1@%2").arg(m.texto).arg(m.tamanho);
        operador_.mensagens.clear();
        return out;
    }

    TestDatabase database_{TestDatabase::Template::Schema};
    std::unique_ptr<db::Connection> conn_ = database_.connect();
    OperadorRoteirizado operador_;
    TF_ExpedicaoNovoDetalheLeituraEtiqueta d_{*conn_, operador_};
};

TEST_F(LeituraEtiquetaDialogo, CaixasConferidasAteAUltimaPeca) {
    d_.prepara(3, QStringLiteral("10101"));
    d_.show();
    EXPECT_EQ(d_.windowTitle(), "Etiquetas Lidas");
    EXPECT_FALSE(d_.isModal());

    le("0000100001");
    for (const char* recusada : {"0000100001", "0000199999", "0000100004", "0000100005"})
        le(recusada);
    EXPECT_EQ(mensagens(),
              (QStringList{"Etiqueta já lida no Sistema!@19", "Caixa não Localizada!@19",
                           "Caixa Expedida no Sistema!@19", "Caixa Cancelada no Sistema!@19"}));
    le("0000100002");
    EXPECT_EQ(d_.lblLidas()->text(), "002");
    EXPECT_EQ(d_.lblRestantes()->text(), "001");

    // Leaving is only through OK or Cancel; OK with a count short of the pieces stays.
    d_.close();
    d_.SpeedButton2()->trigger();
    EXPECT_TRUE(d_.isVisible());
    EXPECT_EQ(mensagens(),
              (QStringList{"Você deve confirmar no botão \"OK\" ou cancelar o processo no botão "
                           "\"Cancela\" para sair desse tela!@20",
                           "Foram lidas 2 etiquetas. Porém foram informadas 3 peças, Cancele a "
                           "operação ou complete a leitura!@12"}));

    // The pieces: never below the labels read; raised to 5, three remain.
    d_.edtQuantidadePecas()->setValue(1);
    d_.edtQuantidadePecasExit();
    EXPECT_EQ(mensagens(), QStringList{"A Quantidade Informada não pode ser Menor que a Lida!@19"});
    d_.edtQuantidadePecas()->setValue(5);
    d_.edtQuantidadePecasExit();
    EXPECT_EQ(d_.lblRestantes()->text(), "003");
    d_.edtQuantidadePecas()->setValue(3);
    d_.edtQuantidadePecasExit();

    le("0000100003");
    EXPECT_FALSE(d_.isVisible());
    EXPECT_EQ(d_.result(), QDialog::Accepted);
    EXPECT_EQ(d_.lblRestantes()->text(), "000");
    EXPECT_EQ(d_.etiquetas(), (QStringList{"0000100001", "0000100002", "0000100003"}));
}

TEST_F(LeituraEtiquetaDialogo, CarcacaDigitadaECancelar) {
    d_.prepara(2, QStringLiteral("10101"));
    d_.show();
    // Read by the reader, a carcass label must already have its 16 characters.
    le("R00000000001231");
    EXPECT_EQ(mensagens(), QStringList{"Código de barra inválido !@28"});
    le("R0000000000012A3");
    EXPECT_EQ(mensagens(), QStringList{"Etiqueta Cancelada no Sistema!@19"});

    d_.cbCodBarManual()->setChecked(true);
    EXPECT_FALSE(d_.edtCodBarManual()->isReadOnly());
    // Typed, it is completed to 16 characters and checked as a carcass (record 123 was
    // never weighed here).
    le("R123");
    EXPECT_EQ(mensagens(),
              QStringList{"Não foi encontrada a pesagem da carcaça para essa etiqueta lida !@18"});
    EXPECT_TRUE(d_.etiquetas().isEmpty());
    le("0000100001");
    EXPECT_EQ(d_.etiquetas(), QStringList{"0000100001"});
    ASSERT_EQ(d_.etiquetasLidas().size(), 1u);
    EXPECT_EQ(d_.etiquetasLidas().front().idEtiqueta, 1);

    d_.SpeedButton1()->trigger();
    EXPECT_FALSE(d_.isVisible());
    EXPECT_EQ(d_.result(), QDialog::Rejected);
    EXPECT_TRUE(d_.etiquetas().isEmpty());
}

}  // namespace
