// A stock box read by its label in the carcass field of the scale side, when its weight
// needs no confirmation, against the database and a label printer on a local TCP port:
// the box's lot is found by the number the label carries, the box is registered and
// its label, written by the material's line layout, reaches the printer only after the
// commit; every refusal shows its message, registers nothing, prints nothing and leaves
// no transaction open.
#include <gtest/gtest.h>

#include <QFile>
#include <ostream>
#include <string>

#include "../printing/captura_tcp.h"
#include "app/interaction.h"
#include "devices/impressao/impressora_etiquetas.h"
#include "devices/impressao/layout_linhas.h"
#include "estacao_no_banco.h"

namespace {

// Traceability labels in use; the hanging line 4 (factory 7) the operator works on; a
// line layout of two records over the lot of the box read (its gross weight from the
// bound parameter); PICANHA's material prints by it; stock boxes 0000100001 (18.5 kg,
// tare 0.8) and 0000100002 (shipped already); a layout of 8-character labels whose box
// number would need 10.
constexpr char kPlantaEtiquetaEstoque[] = R"SQL(
update quira_ven.parametros set utiliza_etiqueta_rast = 1;
insert into quira_pcp.parametro_numero_etiqueta (codigo_empresa, imprime_empresa, formato_numero_caixa)
values (1, 0, '0000000000');
insert into quira_ven.layout_exp (id_layout_exp, descricao, ativo, novo_layout, sql)
values (41, 'CAIXA ESTOQUE', 1, 0,
'SELECT l.numero_caixa AS codigo_barra, p.descricao AS produto, l.peso AS peso,
        CAST(:PESO_BRUTO AS numeric) AS bruto
   FROM quira_pcp.lote_entrada l
   JOIN quira_ven.produto p ON p.sequencial_produto = l.sequencial_produto
  WHERE l.numero_caixa = :NUMERO_CAIXA
  ORDER BY l.id_lote_entrada DESC LIMIT 1');
insert into quira_ven.layout_exp_registro (id_layout_exp_registro, id_layout_exp, ordem)
values (411, 41, 1), (412, 41, 2);
insert into quira_ven.layout_exp_campo (id_layout_exp_registro, ordem, tipo, formato, tamanho, conteudo, nome)
values (411, 1, 'C', null, 4, '^XA ', 'inicio'),
       (411, 2, 'V', null, 12, 'PRODUTO', 'produto'),
       (412, 1, 'V', '990D000', 7, 'PESO', 'peso'),
       (412, 2, 'V', '990D000', 7, 'BRUTO', 'bruto'),
       (412, 3, 'V', null, 10, 'CODIGO_BARRA', 'caixa'),
       (412, 4, 'C', null, 3, '^XZ', 'fim');
insert into quira_mat.material (codigo_material, descricao, id_layout_exp)
values (101, 'PICANHA', 41), (103, 'CUPIM', 41);
insert into quira_pcp.parametro_codigo_barras (id_parametro_codigo_barras, campo_chave, descricao)
values (4, 8, 'CURTA');
insert into quira_pcp.item_parametro_codigo_barras (id_parametro_codigo_barras, coluna_relacionada, posicao, qtd_digitos)
values (4, 'NUMERO_CAIXA', 1, 10);
)SQL";

class EtiquetaEstoque : public EstacaoNoBanco {
protected:
    EtiquetaEstoque() : EstacaoNoBanco(PlantaEstacao::kLinhaTendal, kPlantaEtiquetaEstoque) {}
    void SetUp() override {
        EstacaoNoBanco::SetUp();
        planta_->caixa(QStringLiteral("0000100001"), 1, 18.5);
        planta_->caixa(QStringLiteral("0000100002"), 1, 18.5, {}, 1);
        planta_->caixa(QStringLiteral("0000900001"), 3, 15.2);
        QFile::remove(arquivo());
    }
    static QString arquivo() { return impressao::ArquivoEtiquetaEstacao("DOCA-TESTE"); }

    // The station in scale mode on order 1000 with PICANHA on the panel, automatic
    // labels and a desk whose scale is fed by a file (its switch on).
    estacao::EstacaoExpedicao& abre() {
        estacao::ContextoEstacao contexto = PlantaEstacao::contexto();
        contexto.arquivo_balanca = QStringLiteral("/tmp/peso-balanca.txt");
        estacao::EstacaoExpedicao& e = criaEstacao(contexto);
        vaiAoPedido(1000);
        e.controles()["rbEmbarqueLeitor"].marcado = false;
        e.controles()["rbEmbarqueBalanca"].marcado = true;
        e.controles()["cbImprimeEtqAut"].marcado = true;
        e.controles()["b_Liga"].habilitado = true;
        e.controles()["b_Liga"].marcado = true;
        e.mostraProduto(QStringLiteral("10101"), QString());
        e.NumEdit3Exit();
        e.enviaArquivoEtiqueta = [this](const QString& caminho) {
            // Sent only once the box is committed: another connection sees it.
            registrosNoEnvio_ = registros();
            return impressora_.EnviarArquivoImpressora(
                caminho, captura_.endereco(), [this](const QString& m) { errosEnvio_ << m; });
        };
        operador_.mensagens.clear();
        return e;
    }

    // The label read in the carcass field; true when the reading ended silently.
    bool le(const QString& etiqueta) {
        try {
            estacao_->Edit_CarcacaExit(etiqueta);
            return false;
        } catch (const app::SilentAbort&) {
            return true;
        }
    }

    int registros() {
        return static_cast<int>(
            observador_->scalar("select count(*) from quira_ven.item_pedido_lote").toInt());
    }

    CapturaTcp captura_;
    impressao::ImpressoraEtiquetas impressora_{{}};
    QStringList errosEnvio_;
    int registrosNoEnvio_ = -1;
};

TEST_F(EtiquetaEstoque, CaixaLidaNoCampoCarcacaEhRegistradaEImpressaDepoisDoCommit) {
    estacao::EstacaoExpedicao& e = abre();
    // A plant label of 24 characters: the box number is its first ten.
    EXPECT_FALSE(le(QStringLiteral(" 000010000107001850261201 ")))
        << operador_.textos().join("|").toStdString();

    const db::Result registro = observador_->exec(
        "select sequencial_item_pedido, numero_caixa, peso, quantidade"
        " from quira_ven.item_pedido_lote");
    ASSERT_EQ(registro.rowCount(), 1) << operador_.textos().join("|").toStdString();
    EXPECT_EQ(registro.first("SEQUENCIAL_ITEM_PEDIDO").toInt(), 5001);
    EXPECT_EQ(registro.first("NUMERO_CAIXA").toString(), "0000100001");
    EXPECT_NEAR(registro.first("PESO").toDouble(), 18.5, 1e-9);
    EXPECT_NEAR(registro.first("QUANTIDADE").toDouble(), 1, 1e-9);
    EXPECT_EQ(observador_
                  ->scalar("select expedido from quira_pcp.lote_entrada"
                           " where numero_caixa = '0000100001'")
                  .toInt(),
              1);

    // The lot's label (net and gross weight), sent after the registration committed, and
    // the layout's use stamped.
    EXPECT_EQ(registrosNoEnvio_, 1);
    EXPECT_TRUE(errosEnvio_.isEmpty()) << errosEnvio_.join("|").toStdString();
    EXPECT_EQ(captura_.recebe(), QByteArray("^XA PICANHA18,500 19,300 0000100001^XZ\r\n"));
    EXPECT_FALSE(captura_.temConexao());
    EXPECT_FALSE(observador_
                     ->scalar("select data_utilizacao from quira_ven.layout_exp"
                              " where id_layout_exp = 41")
                     .isNull());

    EXPECT_FALSE(conn().inTransaction());
    EXPECT_TRUE(e.CodBarra.isEmpty());
    EXPECT_EQ(e.controles()["Edit_Carcaca"].texto.value_or("?"), QString());
    EXPECT_FALSE(e.ExpedicaoPesando);
    EXPECT_EQ(e.numero_etiqueta, "0000100001");
    EXPECT_TRUE(e.controles().marcado("b_Liga"));
}

// A refusal of the flow: the label read, the plant's change before the station opens,
// what the operator is shown, and whether the scale-file switch goes off.
struct RecusaEtiquetaEstoque {
    const char* nome;
    const char* etiqueta;
    const char* ajuste;    // empty: none
    const char* mensagem;  // the station message; empty: none
    int tamanho;
    const char* caixaErro;  // the error box; empty: none
    bool desligaBalanca;
};

const RecusaEtiquetaEstoque kRecusas[] = {
    {"SemLayoutDoTamanho", "123456789012", "",
     "É necessário parametrizar o Código de Barras no Parâmetros de Código de Barra !\r"
     "Chave: 12\rCampo: NUMERO_CAIXA",
     19, "", true},
    {"EtiquetaMaisCurtaQueONumero", "00001000", "", "Código de barra inválido !", 28, "", true},
    {"CaixaInexistente", "0000100099", "",
     "Carcaça expedida, ou não foi passada pela Pesagem de Quarteio !", 18, "", true},
    {"CaixaJaExpedida", "0000100002", "",
     "Carcaça expedida, ou não foi passada pela Pesagem de Quarteio !", 18, "", true},
    {"LayoutInativo", "0000100001",
     "update quira_ven.layout_exp set ativo = 0 where id_layout_exp = 41",
     "O Layout (41) parametrizado no Material, encontrasse \"Inativo\", alterar o Layout no "
     "cadastro de Materiais!",
     19, "", false},
    {"LinhaSemCodigoDeFabrica", "0000100001",
     "update quira_pcp.linha_producao set codigo_fabrica = null where id_linha_producao = 4",
     "\r\nÉ necessário parametrizar o Código de Fábrica no Cadastro de Linha de Produção "
     "(Linha: TENDAL TESTE)! ",
     20, "", false},
    {"ComandoDoLayoutFalha", "0000100001",
     "update quira_ven.layout_exp set sql = 'SELECT l.nao_existe AS codigo_barra"
     " FROM quira_pcp.lote_entrada l WHERE l.numero_caixa = :NUMERO_CAIXA'"
     " where id_layout_exp = 41",
     "", 0, "Erro ao formatar campo do arquivo! Verifique Lay-Out de Exportação : CAIXA ESTOQUE!",
     true},
    {"CampoDoLayoutSemColuna", "0000100001",
     "update quira_ven.layout_exp_campo set conteudo = 'LOTE' where conteudo = 'PRODUTO'", "", 0,
     "A coluna LOTE do Lay-Out de Exportação não existe nos dados da etiqueta.", true},
    // CUPIM is in no item of the order: after its label was written its reading asks
    // whether to ship it in place of the ordered product, and the operator says no.
    {"LeituraRecusadaDepoisDaEtiquetaEscrita", "0000900001", "", "", 0, "", true},
};

void PrintTo(const RecusaEtiquetaEstoque& c, std::ostream* os) { *os << c.nome; }

class RecusaEstoque : public EtiquetaEstoque,
                      public testing::WithParamInterface<RecusaEtiquetaEstoque> {};

TEST_P(RecusaEstoque, NaoRegistraNemImprimeNemDeixaTransacao) {
    const RecusaEtiquetaEstoque& c = GetParam();
    if (*c.ajuste) conn().exec(c.ajuste);
    estacao::EstacaoExpedicao& e = abre();
    const bool silenciosa = le(QString::fromLatin1(c.etiqueta));

    if (*c.mensagem) {
        ASSERT_EQ(operador_.mensagens.size(), 1u) << operador_.textos().join("|").toStdString();
        EXPECT_EQ(operador_.ultima().texto, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(operador_.ultima().tamanho, c.tamanho);
    } else {
        EXPECT_TRUE(operador_.mensagens.empty()) << operador_.textos().join("|").toStdString();
    }
    // Without a message of its own the reading itself declined the box.
    if (!*c.mensagem && !*c.caixaErro) {
        EXPECT_TRUE(operador_.paineis.contains("Troca"));
    }
    if (*c.caixaErro) {
        ASSERT_EQ(operador_.caixas.shown.size(), 1u);
        EXPECT_EQ(operador_.caixas.shown.front().icon, app::Interaction::Icon::Error);
        EXPECT_EQ(operador_.caixas.shown.front().text, QString::fromUtf8(c.caixaErro));
        EXPECT_TRUE(silenciosa);
    } else {
        EXPECT_TRUE(operador_.caixas.shown.empty())
            << operador_.caixas.texts().join("|").toStdString();
    }
    EXPECT_EQ(registros(), 0);
    EXPECT_EQ(registrosNoEnvio_, -1);
    EXPECT_FALSE(captura_.temConexao());
    EXPECT_FALSE(QFile::exists(arquivo()));
    EXPECT_FALSE(conn().inTransaction());
    EXPECT_FALSE(e.ExpedicaoPesando);
    EXPECT_TRUE(e.CodBarra.isEmpty());
    EXPECT_EQ(e.controles().marcado("b_Liga"), !c.desligaBalanca);
}

INSTANTIATE_TEST_SUITE_P(EtiquetaEstoque, RecusaEstoque, testing::ValuesIn(kRecusas),
                         [](const testing::TestParamInfo<RecusaEtiquetaEstoque>& i) {
                             return std::string(i.param.nome);
                         });

TEST_F(EtiquetaEstoque, SemEtiquetasDeRastreabilidadeSoLimpaOCampo) {
    conn().exec("update quira_ven.parametros set utiliza_etiqueta_rast = 0");
    estacao::EstacaoExpedicao& e = abre();
    e.controles()["Edit_Carcaca"].texto = QStringLiteral("0000100001");
    EXPECT_FALSE(le(QStringLiteral("0000100001")));
    EXPECT_TRUE(operador_.mensagens.empty());
    EXPECT_EQ(registros(), 0);
    EXPECT_FALSE(captura_.temConexao());
    EXPECT_EQ(e.controles()["Edit_Carcaca"].texto.value_or("?"), QString());
}

TEST_F(EtiquetaEstoque, EtiquetaDoLeitorSerialNaBalancaChegaAoFluxo) {
    estacao::EstacaoExpedicao& e = abre();
    // A box that is not in stock is refused before anything is written.
    e.LeituraEntregue(QStringLiteral("0000100099"));
    ASSERT_EQ(operador_.mensagens.size(), 1u);
    EXPECT_EQ(operador_.ultima().texto, "Etiqueta não localizada ou já Expedida!");
    EXPECT_EQ(operador_.ultima().tamanho, 20);
    EXPECT_TRUE(e.CodBarra.isEmpty());

    // A stock box is labelled, registered and printed as from the carcass field.
    e.LeituraEntregue(QStringLiteral("000010000107001850261201"));
    EXPECT_EQ(operador_.mensagens.size(), 1u) << operador_.textos().join("|").toStdString();
    EXPECT_EQ(registros(), 1);
    EXPECT_EQ(registrosNoEnvio_, 1);
    EXPECT_EQ(captura_.recebe(), QByteArray("^XA PICANHA18,500 19,300 0000100001^XZ\r\n"));
    EXPECT_FALSE(conn().inTransaction());
    EXPECT_TRUE(e.CodBarra.isEmpty());
}

// The demo plant's tour: box 0000522001 of TRASEIRO typed into the carcass field of
// manifest 5220 with traceability labels switched on.
TEST(EtiquetaEstoqueDemonstracao, CaixaDoRomaneio5220) {
    TestDatabase database(TestDatabase::Template::Demo);
    database.connect()->exec(
        "update quira_ven.parametros set utiliza_etiqueta_rast = 1 where codigo_empresa = 1");
    db::Session session(database.connect("expedicao"));
    session.main().exec("select pkg_quira.set_empresa(1)");
    auto observador = database.connect();
    OperadorRoteirizado operador;
    estacao::ContextoEstacao contexto = PlantaEstacao::contexto();
    contexto.sequencialRomaneio = 5220.0;
    estacao::EstacaoExpedicao e(session, contexto, operador);
    e.FormCreate();
    e.FormShow();
    e.controles()["rbEmbarqueLeitor"].marcado = false;
    e.controles()["rbEmbarqueBalanca"].marcado = true;
    // The TRASEIRO item chosen (the MOCOTÓ, without label, prints nothing), then the label
    // option ticked.
    for (int i = 0; i < e.Q_Itens.result().rowCount(); ++i)
        if (e.Q_Itens.result().value(i, "SEQUENCIAL_ITEM_PEDIDO").toInt() == 922001) e.moveItem(i);
    e.setGradeItensComFoco(true);
    e.SelecionaItemPedido();
    ASSERT_EQ(e.produtoMostrado(), "50101");
    e.controles()["cbImprimeEtqAut"].marcado = true;
    CapturaTcp captura;
    impressao::ImpressoraEtiquetas impressora{{}};
    e.enviaArquivoEtiqueta = [&](const QString& caminho) {
        return impressora.EnviarArquivoImpressora(caminho, captura.endereco(),
                                                  [&](const QString& m) { operador.error(m); });
    };
    e.Edit_CarcacaExit(QStringLiteral("0000522001"));
    EXPECT_TRUE(operador.mensagens.empty()) << operador.textos().join("|").toStdString();
    EXPECT_EQ(observador
                  ->scalar("select count(*) from quira_ven.item_pedido_lote"
                           " where sequencial_item_pedido = 922001 and numero_caixa = '0000522001'")
                  .toInt(),
              1);
    EXPECT_TRUE(operador.caixas.shown.empty()) << operador.caixas.texts().join("|").toStdString();
    const QByteArray etiqueta = captura.recebe();
    EXPECT_TRUE(etiqueta.startsWith("^XA^FO40,40^A0N,40,40^FDTRASEIRO BOVINO RESFRIADO"))
        << etiqueta.toStdString();
    EXPECT_TRUE(etiqueta.endsWith("^FD0000522001^FS^XZ\r\n")) << etiqueta.toStdString();
}

}  // namespace
