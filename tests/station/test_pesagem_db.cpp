// Weighed shipping against the database and a label printer on a local TCP port: a
// confirmed weight makes one stock box, registers it against the order item and sends
// its label only after the commit; a refusal, before or after the box was made, leaves
// nothing written and prints nothing.
#include <gtest/gtest.h>

#include <QFile>

#include "../printing/captura_tcp.h"
#include "app/interaction.h"
#include "devices/impressao/impressora_etiquetas.h"
#include "devices/impressao/layout_linhas.h"
#include "estacao_no_banco.h"

namespace {

using estacao::Milesimos;

// The hanging line of the plant (whose boxes are made the day they ship), its lot, its box
// numbering (ten digits, the plant's box-number label) and a line layout of two records over the
// new box.
constexpr char kPlantaPesagem[] = R"SQL(
update quira_pcp.parametros set producao = 1, estorno_entrada = 2, tara_carretilha = 1.2,
                                hora_inicio_dia = '05:00' where codigo_empresa = 1;
insert into quira_pcp.parametro_numero_etiqueta (codigo_empresa, imprime_empresa, formato_numero_caixa)
values (1, 0, '0000000000');
insert into quira_pcp.parametro_lote (id_parametro_lote, descricao, codigo_empresa, numero_lote, origem, operacao)
values (31, 'LOTE TENDAL', 1, 7, 'T', 'PR');
update quira_ven.produto set tara_embalagem = 0.8 where sequencial_produto in (1, 3);
update quira_ven.item_pedido set permite_carregar_producao_dia = 1;
insert into quira_ven.layout_exp (id_layout_exp, descricao, ativo, novo_layout, sql)
values (41, 'CAIXA PESADA', 1, 0,
'SELECT l.numero_caixa AS codigo_barra, p.descricao AS produto, l.peso AS peso
   FROM quira_pcp.lote_entrada l
   JOIN quira_ven.produto p ON p.sequencial_produto = l.sequencial_produto
  WHERE l.numero_caixa = :NUMERO_CAIXA
  ORDER BY l.id_lote_entrada LIMIT 1');
insert into quira_ven.layout_exp_registro (id_layout_exp_registro, id_layout_exp, ordem)
values (411, 41, 1), (412, 41, 2);
insert into quira_ven.layout_exp_campo (id_layout_exp_registro, ordem, tipo, formato, tamanho, conteudo, nome)
values (411, 1, 'C', null, 4, '^XA ', 'inicio'),
       (411, 2, 'V', null, 12, 'PRODUTO', 'produto'),
       (412, 1, 'V', '990D000', 7, 'PESO', 'peso'),
       (412, 2, 'V', null, 10, 'CODIGO_BARRA', 'caixa'),
       (412, 3, 'C', null, 3, '^XZ', 'fim');
insert into quira_mat.material (codigo_material, descricao, id_layout_exp)
values (101, 'PICANHA', 41), (103, 'CUPIM', 41);
)SQL";

class PesagemEstacao : public EstacaoNoBanco {
protected:
    PesagemEstacao() : EstacaoNoBanco(PlantaEstacao::kLinhaTendal, kPlantaPesagem) {}

    // The station in scale mode on order 1000 with `produto` on the panel, lot 7, tare
    // 1.000 per unit and automatic label printing.
    estacao::EstacaoExpedicao& abreNaBalanca(const QString& produto = QStringLiteral("10101")) {
        estacao::EstacaoExpedicao& e = criaEstacao();
        vaiAoPedido(1000);
        e.controles()["rbEmbarqueLeitor"].marcado = false;
        e.controles()["rbEmbarqueBalanca"].marcado = true;
        e.controles()["cbImprimeEtqAut"].marcado = true;
        e.controles()["AdrockDateTimeEdit1"].visivel = true;
        e.IniciaPesagem();
        e.mostraProduto(produto, QString());
        e.NumEdit3Exit();
        e.NumEdit2Exit(1000);
        e.enviaArquivoEtiqueta = [this](const QString& arquivo) {
            // Sent only once the box is committed: another connection sees it.
            caixasVistasNoEnvio_ = contaCaixasPesadas(*observador_);
            return impressora_.EnviarArquivoImpressora(
                arquivo, captura_.endereco(), [this](const QString& m) { errosEnvio_ << m; });
        };
        operador_.mensagens.clear();
        return e;
    }

    static int contaCaixasPesadas(db::Connection& c) {
        return static_cast<int>(
            c.scalar("select count(*) from quira_pcp.lote_entrada where quarteio = 1").toInt());
    }
    int registros() {
        return static_cast<int>(
            observador_->scalar("select count(*) from quira_ven.item_pedido_lote").toInt());
    }

    // Runs a confirmation; true when it ended with a refusal.
    bool recusada(Milesimos pesoBruto) {
        try {
            return !estacao_->B_ConfirmaClick(pesoBruto);
        } catch (const app::SilentAbort&) {
            return true;
        }
    }

    CapturaTcp captura_;
    impressao::ImpressoraEtiquetas impressora_{{}};
    QStringList errosEnvio_;
    int caixasVistasNoEnvio_ = -1;
};

TEST_F(PesagemEstacao, PesoConfirmadoFazRegistraEImprimeUmaCaixa) {
    estacao::EstacaoExpedicao& e = abreNaBalanca();
    EXPECT_EQ(e.entradasPesagem.lote, 7);
    EXPECT_NEAR(e.valorTara, 1.0, 1e-9);

    EXPECT_FALSE(recusada(21350)) << operador_.textos().join("|").toStdString();
    EXPECT_FALSE(conn().inTransaction());

    // One stock box of the net weight, made by shipping, and its one registration.
    const db::Result caixa = observador_->exec(
        "select numero_caixa, peso, quantidade, expedido, expedicao, quarteio, id_parametro_lote,"
        " codigo_almoxarifado, id_endereco_almoxarifado, tipo_movimento, nome_terminal"
        " from quira_pcp.lote_entrada where quarteio = 1");
    ASSERT_EQ(caixa.rowCount(), 1);
    EXPECT_EQ(caixa.first("NUMERO_CAIXA").toString(), "0000000001");
    EXPECT_EQ(caixa.first("PESO").toString(), "20.350");
    EXPECT_EQ(caixa.first("EXPEDICAO").toInt(), 1);
    EXPECT_EQ(caixa.first("QUARTEIO").toInt(), 1);
    EXPECT_EQ(caixa.first("ID_PARAMETRO_LOTE").toInt(), 31);
    EXPECT_EQ(caixa.first("CODIGO_ALMOXARIFADO").toInt(), 1);
    EXPECT_EQ(caixa.first("ID_ENDERECO_ALMOXARIFADO").toInt(), 11);
    EXPECT_EQ(caixa.first("TIPO_MOVIMENTO").toInt(), 1);
    EXPECT_EQ(caixa.first("NOME_TERMINAL").toString(), "DOCA-TESTE");
    const db::Result registro = observador_->exec(
        "select sequencial_item_pedido, numero_caixa, peso from quira_ven.item_pedido_lote");
    ASSERT_EQ(registro.rowCount(), 1);
    EXPECT_EQ(registro.first("SEQUENCIAL_ITEM_PEDIDO").toInt(), 5001);
    EXPECT_EQ(registro.first("NUMERO_CAIXA").toString(), "0000000001");
    EXPECT_NEAR(registro.first("PESO").toDouble(), 20.35, 1e-9);

    // The label reached the printer byte for byte, after the commit.
    EXPECT_EQ(caixasVistasNoEnvio_, 1);
    EXPECT_TRUE(errosEnvio_.isEmpty()) << errosEnvio_.join("|").toStdString();
    EXPECT_EQ(captura_.recebe(), QByteArray("^XA PICANHA20,350 0000000001^XZ\r\n"));
    EXPECT_FALSE(captura_.temConexao());
    EXPECT_TRUE(e.CodBarra.isEmpty());
    EXPECT_TRUE(e.pesagemAtiva);
}

TEST_F(PesagemEstacao, RecusaDepoisDaCaixaFeitaNaoDeixaCaixaNemEtiqueta) {
    // CUPIM is in no item of the order: after the box was written its reading asks
    // whether to ship it in place of the ordered product; the operator says no, so the
    // whole weighing rolls back.
    abreNaBalanca(QStringLiteral("10999"));
    EXPECT_TRUE(recusada(15800));
    EXPECT_TRUE(operador_.paineis.contains("Troca"));
    // The box had been made (its number drawn).
    EXPECT_TRUE(observador_->scalar("select is_called from quira_pcp.sq_numero_caixa").toBool());
    EXPECT_FALSE(conn().inTransaction());
    EXPECT_EQ(contaCaixasPesadas(*observador_), 0);
    EXPECT_EQ(registros(), 0);
    EXPECT_EQ(caixasVistasNoEnvio_, -1);
    EXPECT_FALSE(captura_.temConexao());
    EXPECT_FALSE(QFile::exists(impressao::ArquivoEtiquetaEstacao("DOCA-TESTE")));
}

TEST_F(PesagemEstacao, RecusasDaConfirmacaoNaoGravamNada) {
    struct Caso {
        const char* nome;
        std::function<void(estacao::EstacaoExpedicao&)> ajuste;
        Milesimos pesoBruto;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"no tare", [](auto& e) { e.NumEdit2Exit(0); }, 21000, "Informe a Tara !"},
        {"no lot", [](auto& e) { e.entradasPesagem.lote = 0; }, 21000, "Informe o Lote !"},
        {"no weight", [](auto&) {}, 0, "Informe o Peso da Balança !"},
        {"tare above the gross weight", [](auto& e) { e.NumEdit2Exit(25000); }, 21000,
         "Peso do produto deve ser maior que zero !"},
        {"line without warehouse address",
         [this](auto&) {
             conn().exec("update quira_pcp.linha_producao set id_endereco_almoxarifado = null");
             estacao_->Q_LinhaProducao.open(conn());
         },
         21000, "É necessário informar o Endereço do Almoxarifado na Linha de Produção!!"},
        {"no reversal movement type",
         [this](auto&) {
             conn().exec("update quira_pcp.parametros set estorno_entrada = null");
             estacao_->Q_Parametros.open(conn());
         },
         21000,
         "Informe o Tipo de Movimento de Estorno de Entrada no Cadastro de Parâmetros de "
         "Produção!!"},
        {"inactive quartering layout",
         [this](auto&) {
             PlantaEstacao::executa(conn(), R"SQL(
update quira_ven.layout_exp set ativo = 0 where id_layout_exp = 41;
update quira_pcp.parametros set layout_quarteio = 41;
)SQL");
             estacao_->Q_Parametros.open(conn());
         },
         21000,
         "Layout (41) parametrizado nos Parâmetros de Produção, encontrasse \"Inativo\", "
         "alterar o Layout no cadastro de Parâmetros de Produção!"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        estacao::EstacaoExpedicao& e = abreNaBalanca();
        caso.ajuste(e);
        EXPECT_TRUE(recusada(caso.pesoBruto));
        ASSERT_FALSE(operador_.mensagens.empty());
        EXPECT_EQ(operador_.mensagens.back().texto, QString::fromUtf8(caso.mensagem));
        EXPECT_FALSE(conn().inTransaction());
        EXPECT_EQ(contaCaixasPesadas(*observador_), 0);
        EXPECT_EQ(registros(), 0);
        EXPECT_FALSE(captura_.temConexao());
        PlantaEstacao::executa(conn(), R"SQL(
update quira_pcp.linha_producao set id_endereco_almoxarifado = 11;
update quira_pcp.parametros set estorno_entrada = 2, layout_quarteio = null;
update quira_ven.layout_exp set ativo = 1;
)SQL");
    }
}

TEST_F(PesagemEstacao, UltimaEtiquetaImprimeDeNovoSemRegistrar) {
    estacao::EstacaoExpedicao& e = abreNaBalanca();
    ASSERT_FALSE(recusada(21350));
    const QByteArray primeira = captura_.recebe();
    e.controles()["B_UltimaEtiqueta"].habilitado = true;
    e.ReimprimeUltimaEtiqueta();
    EXPECT_EQ(captura_.recebe(), primeira);
    EXPECT_EQ(registros(), 1);

    EXPECT_EQ(e.IdiomaLayout(41), 0);
    conn().exec("update quira_ven.layout_exp set id_idioma = 3 where id_layout_exp = 41");
    EXPECT_EQ(e.IdiomaLayout(41), 3);
    EXPECT_EQ(e.IdiomaLayout(999), 0);
}

TEST_F(PesagemEstacao, VoltarAoLeitorDesabilitaEZeraAsEntradasDaPesagem) {
    estacao::EstacaoExpedicao& e = abreNaBalanca();
    e.NumEdit4Exit(3);
    e.NumEdit2Exit(2500);
    ASSERT_TRUE(e.controles().habilitado("NumEdit2"));

    // The operator picks "Leitor": what rbEmbarqueClick runs on the station.
    e.controles()["rbEmbarqueBalanca"].marcado = false;
    e.controles()["rbEmbarqueLeitor"].marcado = true;
    e.ConfiguraModoLeitura();
    e.ConfiguraPainelModo();

    for (const char* campo : {"NumEdit1", "SpeedButton2", "NumEdit2", "NumEdit3", "SpeedButton3",
                              "NumEdit4", "nedtFatorPesagem", "AdrockDateTimeEdit1"}) {
        SCOPED_TRACE(campo);
        EXPECT_FALSE(e.controles().habilitado(campo));
    }
    EXPECT_FALSE(e.controles().visivel("panel_rastreabilidade"));
    EXPECT_FALSE(e.pesagemAtiva);
    EXPECT_EQ(e.entradasPesagem.tara, 0);
    EXPECT_EQ(e.valorTara, 0);
    EXPECT_EQ(e.controles()["NumEdit2"].texto, QStringLiteral("0,0"));
    EXPECT_EQ(e.entradasPesagem.pecas, 1);
    EXPECT_EQ(e.controles()["NumEdit4"].texto, QStringLiteral("1"));
}

}  // namespace
