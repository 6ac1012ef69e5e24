// The traceability route of a weighing against the database and a label printer on a
// local TCP port: a carcass quarter weighed by its label makes its box and quarter row
// and ships them in one transaction, its label sent after the commit; a capote splits
// the weight over its parts in grams; a refusal, before or after the boxes were made,
// leaves nothing written and prints nothing. The quarters of a multiple-label list and of
// an animal's six labels, a label quartered at shipping, the label read decoded before the
// weighing, a composed box replaced by the weighed one, and the carcass field of a reader
// that types into it.
#include <gtest/gtest.h>

#include <QFile>

#include "../printing/captura_tcp.h"
#include "app/interaction.h"
#include "devices/impressao/impressora_etiquetas.h"
#include "devices/impressao/layout_linhas.h"
#include "estacao_no_banco.h"

namespace {

using estacao::Milesimos;

// A hanging line (4, factory 7, address 11) with its lot, ten-digit box numbers, a line
// layout over the new box; the hindquarter 20001 of slaughter record 12345 (weighed as
// carcass 500) in its yield family, ordered in item 5010; a capote 20100 made of three
// parts (40/35/25 %) ordered in item 5011; traceability labels in use.
constexpr char kPlantaRastreabilidade[] = R"SQL(
update quira_pcp.parametros set producao = 1, estorno_entrada = 2, tipo_mov_quarteio_entrada = 50,
                                tipo_mov_quarteio_saida = 51 where codigo_empresa = 1;
update quira_ven.parametros set utiliza_etiqueta_rast = 1;
insert into quira_pcp.parametro_numero_etiqueta (codigo_empresa, imprime_empresa, formato_numero_caixa)
values (1, 0, '0000000000');
insert into quira_pcp.parametro_lote (id_parametro_lote, descricao, codigo_empresa, numero_lote, origem, operacao)
values (31, 'LOTE TENDAL', 1, 7, 'T', 'PR');
insert into quira_ven.layout_exp (id_layout_exp, descricao, ativo, novo_layout, sql)
values (41, 'CAIXA PESADA', 1, 0,
'SELECT l.numero_caixa AS codigo_barra, p.descricao AS produto, l.peso AS peso
   FROM quira_pcp.lote_entrada l
   JOIN quira_ven.produto p ON p.sequencial_produto = l.sequencial_produto
  WHERE l.numero_caixa = :NUMERO_CAIXA
  ORDER BY l.id_lote_entrada LIMIT 1');
insert into quira_ven.layout_exp_registro (id_layout_exp_registro, id_layout_exp, ordem)
values (411, 41, 1);
insert into quira_ven.layout_exp_campo (id_layout_exp_registro, ordem, tipo, formato, tamanho, conteudo, nome)
values (411, 1, 'V', null, 10, 'PRODUTO', 'produto'),
       (411, 2, 'V', '990D000', 7, 'PESO', 'peso'),
       (411, 3, 'V', null, 10, 'CODIGO_BARRA', 'caixa');
insert into quira_mat.material (codigo_material, descricao, id_layout_exp)
values (201, 'TRASEIRO', 41), (211, 'PARTE', 41);
insert into quira_ven.produto (sequencial_produto, codigo_produto, descricao, sequencial_linha,
                               codigo_material, peso_bruto, peso_liquido, dias_validade, sexo,
                               tara_embalagem, quarto_traseiro)
values (10, '20001', 'TRASEIRO', 1, 201, 60, 60, 10, 'M', 1, 1),
       (13, '20000', 'CARCACA', 1, 200, 250, 250, 5, 'M', 0, 0),
       (20, '20100', 'CAPOTE', 1, 210, 10, 10, 10, 'M', 1, 0),
       (21, '20101', 'PARTE A', 1, 211, 4, 4, 10, 'M', 0, 0),
       (22, '20102', 'PARTE B', 1, 211, 4, 4, 10, 'M', 0, 0),
       (23, '20103', 'PARTE C', 1, 211, 3, 3, 10, 'M', 0, 0);
insert into quira_ven.composicao (sequencial_produto, sequencial_produto_filho, codigo_almoxarifado,
                                  quantidade, percentual_peso)
values (20, 21, 1, 1, 40), (20, 22, 1, 1, 35), (20, 23, 1, 1, 25);
insert into quira_pcp.familia (id_familia, descricao, referencia_rastreabilidade) values (1, 'TRASEIRO', 1);
insert into quira_pcp.familia_materia_prima (id_familia, codigo_material) values (1, 201);
insert into quira_pec.especie_gado (id_especie_gado, descricao, sequencial_produto) values (1, 'BOVINO', 13);
insert into quira_pec.lote_abate (id_lote_abate, data_abate) values (1, date '2026-12-10');
insert into quira_pec.registro_abate (id_registro_abate, id_lote_abate, data_abate, sexo, id_especie_gado)
values (12345, 1, date '2026-12-10', 'M', 1);
insert into quira_pec.carcaca_pesagem (id_carcaca_pesagem, id_registro_abate, codigo_almoxarifado, peso)
values (500, 12345, 1, 250);
insert into quira_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto,
                                   codigo_produto, quantidade, quantidade_original, tipo_unidade_medida)
values (5010, 1000, 10, 20001, 2, 2, 'U'), (5011, 1000, 20, 20100, 6, 6, 'U');
update quira_ven.item_pedido set permite_carregar_producao_dia = 1;
)SQL";

class PesagemRastreabilidade : public EstacaoNoBanco {
protected:
    PesagemRastreabilidade()
        : EstacaoNoBanco(PlantaEstacao::kLinhaTendal, kPlantaRastreabilidade) {}
    void SetUp() override {
        EstacaoNoBanco::SetUp();
        QFile::remove(impressao::ArquivoEtiquetaEstacao("DOCA-TESTE"));
    }

    // The station in scale mode on order 1000, item of `produto` current and shown, the
    // traceability panel up with "read the label" ticked, tare 1.000 and automatic labels.
    estacao::EstacaoExpedicao& abre(const QString& produto) {
        estacao::EstacaoExpedicao& e = criaEstacao();
        vaiAoPedido(1000);
        vaiAoItem(produto);
        e.controles()["rbEmbarqueLeitor"].marcado = false;
        e.controles()["rbEmbarqueBalanca"].marcado = true;
        e.controles()["cbImprimeEtqAut"].marcado = true;
        e.controles()["AdrockDateTimeEdit1"].visivel = true;
        e.controles()["panel_rastreabilidade"].visivel = true;
        e.controles()["CheckBox_LerEtiqueta"].marcado = true;
        e.gravarDataabateLoteEntrada = true;
        e.IniciaPesagem();
        e.mostraProduto(produto, QString());
        e.NumEdit3Exit();
        e.NumEdit2Exit(1000);
        e.enviaArquivoEtiqueta = [this](const QString& arquivo) {
            // Sent only once the boxes are committed: another connection sees them.
            caixasVistasNoEnvio_ << caixasPesadas();
            return impressora_.EnviarArquivoImpressora(
                arquivo, captura_.endereco(), [this](const QString& m) { errosEnvio_ << m; });
        };
        operador_.mensagens.clear();
        return e;
    }

    int caixasPesadas() {
        return static_cast<int>(
            observador_->scalar("select count(*) from quira_pcp.lote_entrada where quarteio = 1")
                .toInt());
    }
    int conta(const char* tabela) {
        return static_cast<int>(
            observador_->scalar(QStringLiteral("select count(*) from %1").arg(tabela).toStdString())
                .toInt());
    }

    // Confirms `pesoBruto` with `etiqueta` read in the carcass field; true when refused.
    bool recusada(Milesimos pesoBruto, const QString& etiqueta = QString()) {
        estacao_->CodBarra = etiqueta;
        try {
            return !estacao_->B_ConfirmaClick(pesoBruto);
        } catch (const app::SilentAbort&) {
            return true;
        }
    }

    void esperaNadaGravado() {
        EXPECT_FALSE(conn().inTransaction());
        EXPECT_EQ(caixasPesadas(), 0);
        EXPECT_EQ(conta("quira_pcp.quarteio"), 0);
        EXPECT_EQ(conta("quira_ven.item_pedido_lote"), 0);
        EXPECT_TRUE(caixasVistasNoEnvio_.isEmpty());
        EXPECT_FALSE(captura_.temConexao());
    }

    // The station on order 1000, hindquarter item current, on a workstation whose reader
    // types into the carcass field ("L") and whose desk confirms hanging-line weights: the
    // traceability panel up, "Manual" ticked and its panel hidden.
    estacao::EstacaoExpedicao& abreLeitorNoCampo() {
        estacao::ContextoEstacao contexto = PlantaEstacao::contexto();
        contexto.parametroBalanca = {{"TIPO_LEITOR", QString("L")}};
        contexto.parametrosMesa.insert(QStringLiteral("CONFIRMA_PESO_EXPEDICAO_TENDAL"), 1.0);
        estacao::EstacaoExpedicao& e = criaEstacao(contexto);
        vaiAoPedido(1000);
        e.controles()["rbEmbarqueLeitor"].marcado = false;
        e.controles()["rbEmbarqueBalanca"].marcado = true;
        e.controles()["panel_rastreabilidade"].visivel = true;
        e.controles()["CheckBoxManual"].marcado = true;
        e.controles()["PanelManual"].visivel = false;
        e.mostraProduto(QStringLiteral("20001"), QString());
        e.NumEdit3Exit();
        operador_.mensagens.clear();
        return e;
    }

    CapturaTcp captura_;
    impressao::ImpressoraEtiquetas impressora_{{}};
    QStringList errosEnvio_;
    QList<int> caixasVistasNoEnvio_;
};

TEST_F(PesagemRastreabilidade, QuartoPesadoPelaEtiquetaFazCaixaQuarteioERegistroNumaTransacao) {
    estacao::EstacaoExpedicao& e = abre(QStringLiteral("20001"));
    EXPECT_FALSE(recusada(62450, QStringLiteral("r0000000012345a1")))
        << operador_.textos().join("|").toStdString();
    EXPECT_FALSE(conn().inTransaction());

    // The slaughter date of the label became the production date.
    EXPECT_EQ(e.dataProducaoInformada, QDate(2026, 12, 10));
    // One box of the net weight, held back by its quarter (no origin, not released).
    const db::Result caixa = observador_->exec(
        "select id_lote_entrada, numero_caixa, peso, origem, liberado, data_abate::date as abate"
        " from quira_pcp.lote_entrada where quarteio = 1");
    ASSERT_EQ(caixa.rowCount(), 1);
    EXPECT_EQ(caixa.first("NUMERO_CAIXA").toString(), "0000000001");
    EXPECT_EQ(caixa.first("PESO").toString(), "61.450");
    EXPECT_TRUE(caixa.first("ORIGEM").isNullOrEmpty());
    EXPECT_EQ(caixa.first("LIBERADO").toInt(), 0);
    EXPECT_EQ(caixa.first("ABATE").toDate(), QDate(2026, 12, 10));
    // Its quarter: the carcass, side and piece read, the order it was weighed for.
    const db::Result quarteio = observador_->exec(
        "select id_lote_entrada, id_registro_abate, banda, tipo_peca, id_carcaca_pesagem,"
        " origem, forma_pesagem, peso, sequencial_pedido, codigo_almoxarifado from "
        "quira_pcp.quarteio");
    ASSERT_EQ(quarteio.rowCount(), 1);
    EXPECT_EQ(quarteio.first("ID_LOTE_ENTRADA").toInt(), caixa.first("ID_LOTE_ENTRADA").toInt());
    EXPECT_EQ(quarteio.first("ID_REGISTRO_ABATE").toInt(), 12345);
    EXPECT_EQ(quarteio.first("BANDA").toInt(), 1);
    EXPECT_EQ(quarteio.first("TIPO_PECA").toInt(), 1);
    EXPECT_EQ(quarteio.first("ID_CARCACA_PESAGEM").toInt(), 500);
    EXPECT_EQ(quarteio.first("ORIGEM").toString(), "E");
    EXPECT_EQ(quarteio.first("FORMA_PESAGEM").toString(), "Q");
    EXPECT_EQ(quarteio.first("PESO").toString(), "61.450");
    EXPECT_EQ(quarteio.first("SEQUENCIAL_PEDIDO").toInt(), 1000);
    EXPECT_EQ(quarteio.first("CODIGO_ALMOXARIFADO").toInt(), 1);
    // One registration against the hindquarter's item.
    const db::Result registro = observador_->exec(
        "select sequencial_item_pedido, numero_caixa, peso from quira_ven.item_pedido_lote");
    ASSERT_EQ(registro.rowCount(), 1);
    EXPECT_EQ(registro.first("SEQUENCIAL_ITEM_PEDIDO").toInt(), 5010);
    EXPECT_NEAR(registro.first("PESO").toDouble(), 61.45, 1e-9);

    // The label went out once, after the commit.
    EXPECT_EQ(caixasVistasNoEnvio_, QList<int>{1});
    EXPECT_TRUE(errosEnvio_.isEmpty()) << errosEnvio_.join("|").toStdString();
    EXPECT_EQ(captura_.recebe(), QByteArray("TRASEIRO  61,450 0000000001\r\n"));
}

TEST_F(PesagemRastreabilidade, CapoteDivideOPesoEmGramasERegistraAsPartesJuntas) {
    estacao::EstacaoExpedicao& e = abre(QStringLiteral("20100"));
    ASSERT_TRUE(e.vComposicaoCapote);
    // The parts are weighed without a carcass label.
    e.controles()["CheckBox_LerEtiqueta"].marcado = false;
    // 11.001 gross, 1.000 tare: 10.001 net over 40/35/25 %.
    EXPECT_FALSE(recusada(11001)) << operador_.textos().join("|").toStdString()
                                  << operador_.paineis.join("|").toStdString();
    EXPECT_FALSE(conn().inTransaction());

    const db::Result caixas = observador_->exec(
        "select p.codigo_produto, l.peso, l.numero_caixa from quira_pcp.lote_entrada l"
        " join quira_ven.produto p on p.sequencial_produto = l.sequencial_produto"
        " where l.quarteio = 1 order by p.codigo_produto");
    ASSERT_EQ(caixas.rowCount(), 3);
    // The last two parts truncated to the gram, the first the remainder.
    EXPECT_EQ(caixas.value(0, "PESO").toString(), "4.001");
    EXPECT_EQ(caixas.value(1, "PESO").toString(), "3.500");
    EXPECT_EQ(caixas.value(2, "PESO").toString(), "2.500");
    // No quarter rows for a capote's parts; every part registered, all committed at once.
    EXPECT_EQ(conta("quira_pcp.quarteio"), 0);
    EXPECT_EQ(conta("quira_ven.item_pedido_lote"), 3);
    EXPECT_NEAR(observador_->scalar("select sum(peso) from quira_ven.item_pedido_lote").toDouble(),
                10.001, 1e-9);
    // Each part's label, every one sent after the commit.
    EXPECT_EQ(caixasVistasNoEnvio_, (QList<int>{3, 3, 3}));
}

TEST_F(PesagemRastreabilidade, RecusasDaRotaNaoGravamNada) {
    struct Caso {
        const char* nome;
        std::function<void(estacao::EstacaoExpedicao&)> ajuste;
        const char* etiqueta;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"tare factor above 1", [](auto& e) { e.nedtFatorPesagemExit(2000); }, "R0000000012345A1",
         "Não é permitido gerar \r\"Etiqueta Rastreabilidade\"\rcom fatores maiores do que 1 !"},
        {"no carcass label", [](auto&) {}, "",
         "É necessário informar o Código de Barras da Carcaça!"},
        {"carcass never weighed", [](auto&) {}, "R0000000012399A1",
         "Não foi encontrada a pesagem da carcaça para essa etiqueta lida !"},
        {"carcass shipped",
         [this](auto&) {
             conn().exec(
                 "insert into quira_pcp.quarteio (id_quarteio, id_registro_abate, banda,"
                 " tipo_peca, origem) values (1, 12345, 1, 1, 'E')");
         },
         "R0000000012345A1", "Esta Carcaça já foi expedida!!"},
        {"line without a valid warehouse address",
         [this](auto& e) {
             conn().exec("update quira_pcp.linha_producao set id_endereco_almoxarifado = 99");
             e.Q_LinhaProducao.open(conn());
         },
         "R0000000012345A1", "Endereço do Almoxarifado Inválido!!"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        abre(QStringLiteral("20001"));
        caso.ajuste(*estacao_);
        EXPECT_TRUE(recusada(62450, QString::fromUtf8(caso.etiqueta)));
        ASSERT_FALSE(operador_.mensagens.empty());
        EXPECT_EQ(operador_.mensagens.back().texto, QString::fromUtf8(caso.mensagem));
        conn().exec("delete from quira_pcp.quarteio");
        esperaNadaGravado();
        conn().exec("update quira_pcp.linha_producao set id_endereco_almoxarifado = 11");
    }
}

TEST_F(PesagemRastreabilidade, RecusaDepoisDasCaixasFeitasNaoDeixaCaixaNemEtiqueta) {
    // The hindquarter's weight is limited to 50 kg: after its box and quarter were
    // written its registration refuses the weight and the whole weighing rolls back.
    conn().exec(
        "update quira_ven.produto set validar_limite_peso = 1, tipo_limite_peso = 'L',"
        " peso_exped_minimo = 1, peso_exped_maximo = 50 where sequencial_produto = 10");
    abre(QStringLiteral("20001"));
    EXPECT_TRUE(recusada(62450, QStringLiteral("R0000000012345A1")));
    EXPECT_TRUE(observador_->scalar("select is_called from quira_pcp.sq_numero_caixa").toBool());
    esperaNadaGravado();
    EXPECT_FALSE(QFile::exists(impressao::ArquivoEtiquetaEstacao("DOCA-TESTE")));
}

TEST_F(PesagemRastreabilidade, ProdutoQueExigeTodasAsEtiquetasSemLeituraCompletaRecusa) {
    conn().exec(
        "update quira_ven.produto set exige_expedir_todas_etiquetas = 1"
        " where sequencial_produto = 10");
    abre(QStringLiteral("20001"));
    // The traceability-label dialog reports the reading incomplete.
    EXPECT_TRUE(recusada(62450));
    ASSERT_FALSE(operador_.mensagens.empty());
    EXPECT_EQ(operador_.mensagens.back().texto,
              QStringLiteral("Atenção! É necessário ler todas as etiquetas da rastreabilidade "
                             "deste animal!"));
    esperaNadaGravado();
}

// ---- Quarters of several labels, quartering at shipping, the label read decoded -------

// The quarter of record 12345 of one side as the multiple-label dialog lists it.
estacao::EtiquetaLida quartoDaLista(int ordem, const char* etiqueta, int banda) {
    estacao::EtiquetaLida l;
    l.idEtiqueta = ordem;
    l.codigoBarra = QString::fromLatin1(etiqueta);
    l.idRegistroAbate = 12345;
    l.banda = banda;
    l.tipoPeca = 1;
    l.idCarcacaPesagem = 500;
    l.idEnderecoAlmoxarifado = 11;
    l.codigoAlmoxarifado = 1;
    l.tipoMovimentoEntrada = 50;
    l.tipoMovimentoSaida = 51;
    return l;
}

TEST_F(PesagemRastreabilidade, QuartosDeUmaListaDeEtiquetasTemCadaUmSuaCaixaESeuQuarteio) {
    estacao::EstacaoExpedicao& e = abre(QStringLiteral("20001"));
    e.etiquetasLidas = {quartoDaLista(1, "R0000000012345A1", 1),
                        quartoDaLista(2, "R0000000012345B1", 2)};
    EXPECT_TRUE(e.lerMultiplasEtiquetas(QString(), 122900))
        << operador_.textos().join("|").toStdString();
    EXPECT_FALSE(conn().inTransaction());

    // Each box: the item's product, its share, no product tare, the quartering entry
    // movement, held back by the quarter of its own label's side.
    const db::Result r = observador_->exec(
        "select le.numero_caixa, le.sequencial_produto, le.peso, le.tara_total, le.tipo_movimento,"
        "       le.origem, le.liberado, q.id_registro_abate, q.banda, q.tipo_peca,"
        "       q.id_carcaca_pesagem, q.origem as origem_quarteio"
        "  from quira_pcp.lote_entrada le"
        "  left join quira_pcp.quarteio q on q.id_lote_entrada = le.id_lote_entrada"
        " where le.quarteio = 1 order by le.numero_caixa");
    ASSERT_EQ(r.rowCount(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r.value(i, "SEQUENCIAL_PRODUTO").toInt(), 10);
        EXPECT_EQ(r.value(i, "PESO").toString(), "61.450");
        EXPECT_EQ(r.value(i, "TARA_TOTAL").toDouble(), 0);
        EXPECT_EQ(r.value(i, "TIPO_MOVIMENTO").toInt(), 50);
        EXPECT_TRUE(r.value(i, "ORIGEM").isNullOrEmpty());
        EXPECT_EQ(r.value(i, "LIBERADO").toInt(), 0);
        EXPECT_EQ(r.value(i, "ID_REGISTRO_ABATE").toInt(), 12345);
        EXPECT_EQ(r.value(i, "BANDA").toInt(), i + 1);
        EXPECT_EQ(r.value(i, "TIPO_PECA").toInt(), 1);
        EXPECT_EQ(r.value(i, "ID_CARCACA_PESAGEM").toInt(), 500);
        EXPECT_EQ(r.value(i, "ORIGEM_QUARTEIO").toString(), "E");
    }
    EXPECT_EQ(conta("quira_ven.item_pedido_lote"), 2);
}

TEST_F(PesagemRastreabilidade, ProdutoQueExigeTodasAsEtiquetasFazUmQuarteioPorBandaDaLista) {
    conn().exec(
        "update quira_ven.produto set exige_expedir_todas_etiquetas = 1, validar_limite_peso = 1,"
        " tipo_limite_peso = 'L', peso_exped_minimo = 1, peso_exped_maximo = 50"
        " where sequencial_produto = 10");
    // What the traceability-label dialog leaves in the connection's list: the six labels.
    const auto leAnimal = [this] {
        conn().exec(
            "insert into quira_ven.item_pedido_lote_quarteio_tmp (id_registro_abate, tipo_peca, "
            "banda) values (12345, 1, 1), (12345, 2, 1), (12345, 3, 1), (12345, 1, 2),"
            " (12345, 2, 2), (12345, 3, 2)");
        operador_.etiquetasRastreabilidade = {QStringLiteral("R0000000012345B3")};
    };
    const auto lista = [this] {
        return conn()
            .scalar("select count(*) from quira_ven.item_pedido_lote_quarteio_tmp")
            .toInt();
    };

    // Refused after the box and its quarters were made: nothing stays, the list is emptied.
    abre(QStringLiteral("20001"));
    leAnimal();
    EXPECT_TRUE(recusada(62451));
    esperaNadaGravado();
    EXPECT_EQ(lista(), 0);

    conn().exec("update quira_ven.produto set validar_limite_peso = 0");
    abre(QStringLiteral("20001"));
    leAnimal();
    EXPECT_FALSE(recusada(62451)) << operador_.textos().join("|").toStdString();
    EXPECT_EQ(lista(), 0);
    const db::Result caixa = observador_->exec(
        "select id_lote_entrada, origem, liberado from quira_pcp.lote_entrada where quarteio = 1");
    ASSERT_EQ(caixa.rowCount(), 1);
    EXPECT_TRUE(caixa.first("ORIGEM").isNullOrEmpty());
    EXPECT_EQ(caixa.first("LIBERADO").toInt(), 0);
    // One quarter of the whole side per side of the animal, half the weight and tare each.
    const db::Result q = observador_->exec(
        "select id_registro_abate, banda, tipo_peca, origem, forma_pesagem, peso, tara,"
        "       id_carcaca_pesagem, id_lote_entrada from quira_pcp.quarteio order by banda");
    ASSERT_EQ(q.rowCount(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(q.value(i, "ID_REGISTRO_ABATE").toInt(), 12345);
        EXPECT_EQ(q.value(i, "BANDA").toInt(), i + 1);
        EXPECT_EQ(q.value(i, "TIPO_PECA").toInt(), 4);
        EXPECT_EQ(q.value(i, "ORIGEM").toString(), "Q");
        EXPECT_EQ(q.value(i, "FORMA_PESAGEM").toString(), "Q");
        EXPECT_EQ(q.value(i, "PESO").toDouble(), 30.7255);
        EXPECT_EQ(q.value(i, "TARA").toDouble(), 0.5);
        EXPECT_EQ(q.value(i, "ID_CARCACA_PESAGEM").toInt(), 500);
        EXPECT_EQ(q.value(i, "ID_LOTE_ENTRADA").toInt(), caixa.first("ID_LOTE_ENTRADA").toInt());
    }
    EXPECT_EQ(conta("quira_ven.item_pedido_lote"), 1);
}

// The dock's scale (quartering at shipping and confirmed hanging-line weights need one).
constexpr char kBalancaDaDoca[] = R"SQL(
insert into quira_pcp.balanca (id_balanca, nome_modelo_balanca) values (9, 'GENERICA');
insert into quira_pcp.parametro_balanca (codigo_empresa, estacao) values (1, 'DOCA-TESTE');
insert into quira_pcp.parametro_balanca_item (id_parametro_balanca, id_balanca, descricao_balanca, porta)
select id_parametro_balanca, 9, 'BALANCA', 'COM1' from quira_pcp.parametro_balanca;
)SQL";

// Quartering at shipping on the hanging line 4: its open production order 800 makes the
// hindquarter of bovines; carcass labels have a layout of their own.
constexpr char kQuarteioNaExpedicao[] = R"SQL(
update quira_pcp.parametros set utiliza_quarteio_expedicao = 1;
update quira_pcp.linha_producao set codigo_almoxarifado_producao = 1 where id_linha_producao = 4;
insert into quira_pcp.tabela_pcp (id_tabela_pcp, descricao, origem, id_linha_producao)
values (800, 'OP TENDAL', 'T', 4);
insert into quira_pcp.historico_horas_tabela_pcp (id_historico_horas_tabela_pcp, id_tabela_pcp,
                                                  situacao, data_inicio)
values (1, 800, 'A', date '2026-12-14');
insert into quira_pcp.item_tabela_pcp (id_item_tabela_pcp, id_tabela_pcp, sequencial_produto)
values (801, 800, 10);
insert into quira_pcp.parametro_quarteio_especie (sequencial_produto, id_especie_gado) values (10, 1);
insert into quira_pcp.parametro_codigo_barras (id_parametro_codigo_barras, campo_chave, descricao)
values (4, 16, 'RASTREABILIDADE');
insert into quira_pcp.item_parametro_codigo_barras (id_parametro_codigo_barras, coluna_relacionada, posicao, qtd_digitos)
values (4, 'NUMERO_CAIXA', 1, 16);
)SQL";

TEST_F(PesagemRastreabilidade, EtiquetaDeQuartoNuncaQuarteadoFazOQuarteioEExpedeASuaCaixa) {
    PlantaEstacao::executa(conn(), kBalancaDaDoca);
    PlantaEstacao::executa(conn(), kQuarteioNaExpedicao);
    abre(QStringLiteral("20001"));
    EXPECT_FALSE(recusada(62450, QStringLiteral("R0000000012345A1")))
        << operador_.textos().join("|").toStdString();
    EXPECT_FALSE(conn().inTransaction());
    // The quarter of the hanging line's order and its box under the label's number, the
    // only box made, registered with the net weight.
    const db::Result q = observador_->exec(
        "select q.origem, q.id_tabela_pcp, q.peso, le.numero_caixa, le.expedido"
        "  from quira_pcp.quarteio q join quira_pcp.lote_entrada le using (id_lote_entrada)");
    ASSERT_EQ(q.rowCount(), 1);
    EXPECT_EQ(q.first("ORIGEM").toString(), "E");
    EXPECT_EQ(q.first("ID_TABELA_PCP").toInt(), 800);
    EXPECT_EQ(q.first("PESO").toDouble(), 61.45);
    EXPECT_EQ(q.first("NUMERO_CAIXA").toString(), "R0000000012345A1");
    EXPECT_EQ(observador_->scalar("select count(distinct numero_caixa) from quira_pcp.lote_entrada")
                  .toInt(),
              1);
    const db::Result registro =
        observador_->exec("select numero_caixa, peso from quira_ven.item_pedido_lote");
    ASSERT_EQ(registro.rowCount(), 1);
    EXPECT_EQ(registro.first("NUMERO_CAIXA").toString().trimmed(), "R0000000012345A1");
    EXPECT_NEAR(registro.first("PESO").toDouble(), 61.45, 1e-9);

    // A refused quartering ends the weighing: nothing is made for the label.
    conn().exec("delete from quira_ven.item_pedido_lote");
    conn().exec("delete from quira_pcp.quarteio");
    conn().exec("delete from quira_pcp.lote_entrada");
    conn().exec("delete from quira_pcp.parametro_quarteio_especie");
    abre(QStringLiteral("20001"));
    EXPECT_TRUE(recusada(62450, QStringLiteral("R0000000012345A1")));
    EXPECT_TRUE(operador_.ultima().texto.startsWith("Não localizado produtos a produzir na OP 800"))
        << operador_.ultima().texto.toStdString();
    EXPECT_FALSE(conn().inTransaction());
    EXPECT_EQ(conta("quira_pcp.quarteio"), 0);
    EXPECT_EQ(conta("quira_pcp.lote_entrada"), 0);
    EXPECT_EQ(conta("quira_ven.item_pedido_lote"), 0);
}

TEST_F(PesagemRastreabilidade, EtiquetaLidaDecodificadaAntesDaPesagem) {
    // Hanging-line boxes weighed without a carcass label: box 0000000777 in stock, made by
    // the hanging line's order.
    conn().exec(
        "insert into quira_pcp.tabela_pcp (id_tabela_pcp, descricao, origem, id_linha_producao)"
        " values (800, 'OP TENDAL', 'T', 4)");
    planta_->caixa(QStringLiteral("0000000777"), 10, 60);
    conn().exec("update quira_pcp.lote_entrada set id_tabela_pcp = 800");
    // A label of no box of the plant is refused before anything is made.
    estacao::EstacaoExpedicao& e = abre(QStringLiteral("20001"));
    e.utiliza_quebra_frio = 1;
    EXPECT_TRUE(recusada(62450, QStringLiteral("0000000999")));
    EXPECT_EQ(operador_.ultima().texto, QStringLiteral("Código de Barras inválido!"));
    EXPECT_EQ(operador_.ultima().tamanho, 28);
    EXPECT_EQ(conta("quira_ven.item_pedido_lote"), 0);
    EXPECT_EQ(caixasPesadas(), 0);

    // A box of the hanging line's order is itself shipped with the weight on the scale.
    EXPECT_FALSE(recusada(62450, QStringLiteral("0000000777")))
        << operador_.textos().join("|").toStdString();
    EXPECT_EQ(caixasPesadas(), 0);
    const db::Result registro =
        observador_->exec("select numero_caixa from quira_ven.item_pedido_lote");
    ASSERT_EQ(registro.rowCount(), 1);
    EXPECT_EQ(registro.first("NUMERO_CAIXA").toString().trimmed(), "0000000777");
}

TEST_F(PesagemRastreabilidade, CaixaDeProdutoCompostoLidaNoCampoDaCarcacaDaLugarAUmaCaixaPesada) {
    // Box 0000600001 of the hindquarter was received composed from another firm.
    conn().exec(
        "insert into quira_ven.item_recepcao_produto (id_item_recepcao_produto,"
        " sequencial_produto, sequencial_produto_origem) values (1, 10, 13)");
    planta_->caixa(QStringLiteral("0000600001"), 10, 60);
    conn().exec(
        "update quira_pcp.lote_entrada set id_item_recepcao_produto = 1, especie_movimento = 'E',"
        " tipo_movimento = 1, quantidade = 1 where numero_caixa = '0000600001'");
    const int composta = static_cast<int>(
        conn().scalar("select id_lote_entrada from quira_pcp.lote_entrada").toInt());
    estacao::EstacaoExpedicao& e = abre(QStringLiteral("20001"));
    e.Edit_CarcacaExit(QStringLiteral("0000600001"));
    EXPECT_TRUE(e.LeuProdutoCompostoBalanca);
    EXPECT_FALSE(recusada(62450, QStringLiteral("0000600001")))
        << operador_.textos().join("|").toStdString();
    EXPECT_FALSE(conn().inTransaction());

    // The new box, of the quartering entry movement, points back at the composed one,
    // which is cancelled and booked out of stock; the new box is the one shipped.
    const db::Result nova = observador_->exec(
        "select numero_caixa, id_lote_anterior, tipo_movimento from quira_pcp.lote_entrada"
        " where quarteio = 1");
    ASSERT_EQ(nova.rowCount(), 1);
    EXPECT_EQ(nova.first("ID_LOTE_ANTERIOR").toInt(), composta);
    EXPECT_EQ(nova.first("TIPO_MOVIMENTO").toInt(), 50);
    EXPECT_EQ(observador_
                  ->scalar("select cancelado from quira_pcp.lote_entrada where id_lote_entrada = "
                           ":l",
                           {{"l", composta}})
                  .toInt(),
              1);
    const db::Result saida = observador_->exec(
        "select classe_movimento, peso from quira_pcp.conta_corrente_lote"
        " where id_lote_entrada = :l",
        {{"l", composta}});
    ASSERT_EQ(saida.rowCount(), 1);
    EXPECT_EQ(saida.first("CLASSE_MOVIMENTO").toString(), "S");
    EXPECT_EQ(saida.first("PESO").toDouble(), 60);
    const db::Result registro =
        observador_->exec("select numero_caixa, peso from quira_ven.item_pedido_lote");
    ASSERT_EQ(registro.rowCount(), 1);
    EXPECT_EQ(registro.first("NUMERO_CAIXA").toString().trimmed(),
              nova.first("NUMERO_CAIXA").toString().trimmed());
    EXPECT_NEAR(registro.first("PESO").toDouble(), 61.45, 1e-9);
}

TEST_F(PesagemRastreabilidade, LeitorQueDigitaNoCampoDaCarcacaPerguntaAntesDeLargarOQueAguarda) {
    // Hanging-line pallet 77 of two hindquarter boxes, whose weights are confirmed at the
    // dock's scale.
    PlantaEstacao::executa(conn(), kBalancaDaDoca);
    PlantaEstacao::executa(conn(), R"SQL(
update quira_ven.linha set origem = 'T' where sequencial_linha = 1;
update quira_ven.produto set tipo_classificacao = 'CCO' where sequencial_produto = 10;
insert into quira_pcp.pallet (id_pallet, codigo_empresa) values (77, 1);
)SQL");
    planta_->caixa(QStringLiteral("0000000771"), 10, 60);
    planta_->caixa(QStringLiteral("0000000772"), 10, 60);
    conn().exec("update quira_pcp.lote_entrada set id_pallet = 77");
    estacao::EstacaoExpedicao& e = abreLeitorNoCampo();
    ASSERT_EQ(e.v_confirma_peso_expedicao, 1);

    // The pallet read in the field waits for its weighing.
    e.Edit_CarcacaExit(QStringLiteral("P77"));
    EXPECT_TRUE(e.vLendoPalletTendal);
    EXPECT_EQ(e.cdsPalletTendal.size(), 2u);
    EXPECT_TRUE(e.controles()["Edit_Carcaca"].texto.value_or(QString()).isEmpty());

    // Another label meanwhile: kept waiting when the operator says no, the new label not read.
    const QString pergunta = QStringLiteral(
        "Existem Etiquetas Aguardando a Pesagem, Deseja Cancelar as mesmas e ler esta nova "
        "Etiqueta?");
    operador_.caixas.answers = {app::Interaction::Answer::No};
    e.Edit_CarcacaExit(QStringLiteral("R0000000012345A1"));
    EXPECT_EQ(operador_.caixas.texts(), QStringList{pergunta});
    EXPECT_TRUE(e.vLendoPalletTendal);
    EXPECT_EQ(e.cdsPalletTendal.size(), 2u);
    EXPECT_TRUE(e.CodBarra.isEmpty());
    // Dropped for it when the operator says yes; so is a list of several labels.
    operador_.caixas.answers = {app::Interaction::Answer::Yes};
    e.Edit_CarcacaExit(QStringLiteral("R0000000012345A1"));
    EXPECT_FALSE(e.vLendoPalletTendal);
    EXPECT_TRUE(e.cdsPalletTendal.empty());
    EXPECT_EQ(e.CodBarra, QStringLiteral("R0000000012345A1"));
    e.etiquetasLidas = {quartoDaLista(1, "R0000000012345B1", 2)};
    e.Edit_CarcacaExit(QStringLiteral("R0000000012345A1"));
    EXPECT_EQ(operador_.caixas.texts(), (QStringList{pergunta, pergunta, pergunta}));
    EXPECT_TRUE(e.etiquetasLidas.empty());
}

TEST_F(PesagemRastreabilidade, ProdutoSemEtiquetaImprimeAEtiquetaDoClienteDepoisDoCommit) {
    // 20200 ships without a label (moved 'S', produced 'A'), ordered in item 5012.
    PlantaEstacao::executa(conn(), R"SQL(
insert into quira_ven.produto (sequencial_produto, codigo_produto, descricao, sequencial_linha,
                               codigo_material, peso_bruto, peso_liquido, dias_validade, sexo,
                               tara_embalagem, forma_movimentacao, movimentacao_producao)
values (30, '20200', 'MOCOTO', 1, 211, 10, 10, 10, 'M', 1, 'S', 'A');
insert into quira_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto,
                                   codigo_produto, quantidade, quantidade_original, tipo_unidade_medida,
                                   permite_carregar_producao_dia)
values (5012, 1000, 30, 20200, 3, 3, 'U', 1);
)SQL");
    struct Caso {
        const char* nome;
        bool marcado, visivel;
        Milesimos pesoBruto;
        bool recusa;
        int etiquetas;
    };
    const Caso casos[] = {
        {"registered", true, true, 11001, false, 1},
        {"option not ticked", false, true, 11001, false, 0},
        {"option hidden", true, false, 11001, false, 0},
        {"weight refused: nothing written, no label", true, true, 40000, true, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        estacao::EstacaoExpedicao& e = abre(QStringLiteral("20200"));
        e.controles()["CheckBox_LerEtiqueta"].marcado = false;
        e.controles()["cbImprimeEtiquetaCliente"].marcado = c.marcado;
        e.controles()["cbImprimeEtiquetaCliente"].visivel = c.visivel;
        std::vector<estacao::EtiquetaCliente> impressas;
        QList<int> registrosVistos;
        e.ImprimirEtiquetaCliente = [&](const estacao::EtiquetaCliente& etiqueta) {
            impressas.push_back(etiqueta);
            registrosVistos << conta("quira_ven.item_pedido_lote");
        };
        const int antes = conta("quira_ven.item_pedido_lote");
        const bool recusou = recusada(c.pesoBruto);
        EXPECT_EQ(recusou, c.recusa) << operador_.textos().join("|").toStdString();
        EXPECT_FALSE(conn().inTransaction());
        ASSERT_EQ(static_cast<int>(impressas.size()), c.etiquetas);
        if (c.etiquetas == 0) continue;
        // Printed once the box and its registration were committed.
        EXPECT_EQ(registrosVistos, QList<int>{antes + 1});
        // The box weighed, as its registration names it.
        const db::Result caixa = observador_->exec(
            "select id_lote_entrada, numero_caixa from quira_ven.item_pedido_lote"
            " where sequencial_item_pedido = 5012");
        ASSERT_EQ(caixa.rowCount(), 1);
        const estacao::EtiquetaCliente& etiqueta = impressas.front();
        EXPECT_EQ(etiqueta.numeroCaixa, caixa.first("NUMERO_CAIXA").toString());
        EXPECT_EQ(etiqueta.idLoteEntrada.toInt(), caixa.first("ID_LOTE_ENTRADA").toInt());
        EXPECT_EQ(etiqueta.codigoCliente, QStringLiteral("7001"));
        EXPECT_EQ(etiqueta.nomeFantasia, QStringLiteral("CLIENTE A"));
        EXPECT_EQ(etiqueta.quantidadeEtiqueta, QStringLiteral("1"));
        EXPECT_EQ(etiqueta.sequencialPedido.toInt(), 1000);
        EXPECT_EQ(etiqueta.codigoProduto, QStringLiteral("20200"));
        EXPECT_EQ(etiqueta.dataProducao, e.dataProducaoInformada);
        EXPECT_NEAR(etiqueta.tara, 1.0, 1e-9);
        EXPECT_EQ(etiqueta.quantidadePecas, 1);
    }
}

}  // namespace
