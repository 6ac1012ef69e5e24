// Reading a label at the station, against the database: the label edit's entry (log,
// box number, sale block, order item) and the decoding steps of the reading pipeline,
// for boxes in stock and labels of other producers.
#include <gtest/gtest.h>

#include "app/interaction.h"
#include "devices/sinal_erro.h"
#include "estacao_no_banco.h"
#include "station/consultas_estacao.h"
#include "station/detalhe_etiqueta.h"

namespace {

class LeituraEstacao : public EstacaoNoBanco {
protected:
    void SetUp() override {
        EstacaoNoBanco::SetUp();
        planta_->caixa("0000100001", 1, 20.35);
        planta_->caixa("0000200001", 2, 21.10);
        planta_->caixa("0000900001", 3, 15.00);
    }

    estacao::EstacaoExpedicao& abre() {
        criaEstacao();
        operador_.mensagens.clear();
        return *estacao_;
    }

    // The station on order 1000 (items 10205 then 10101).
    estacao::EstacaoExpedicao& abreNoPedido1000() {
        estacao::EstacaoExpedicao& e = abre();
        vaiAoPedido(1000);
        return e;
    }

    // Runs an action that may end with a refusal; true when it was refused: at the entry
    // (a silent abort after the message) or by a step of the reading (vErro).
    template <class F>
    bool recusada(F&& f) {
        try {
            f();
        } catch (const app::SilentAbort&) {
            return true;
        }
        return estacao_->leitura().vErro;
    }
};

TEST_F(LeituraEstacao, CaixaEmEstoqueMoveOItemEEDecodificadaSemDeixarTransacao) {
    estacao::EstacaoExpedicao& e = abreNoPedido1000();
    ASSERT_EQ(e.campoItem("CODIGO_PRODUTO").toString(), "10205");

    // Both layouts of the plant's label, each on a box of its own: the box registers.
    planta_->caixa("0000100002", 1, 20.35);
    for (const auto& [texto, caixa] :
         {std::pair{QStringLiteral("0000100001"), QStringLiteral("0000100001")},
          std::pair{QStringLiteral("000010000201002045261210"), QStringLiteral("0000100002")}}) {
        SCOPED_TRACE(texto.toStdString());
        e.moveItem(0);
        EXPECT_FALSE(recusada([&] { e.EditCodBarraExit(texto); }));
        EXPECT_TRUE(operador_.mensagens.empty()) << operador_.textos().join("|").toStdString();
        EXPECT_EQ(e.campoItem("CODIGO_PRODUTO").toString(), "10101");
        EXPECT_EQ(e.produtoMostrado(), "10101");
        EXPECT_EQ(e.leitura().numeroCaixa, caixa);
        EXPECT_TRUE(e.leitura().emEstoque);
        EXPECT_EQ(e.leitura().codigoProduto, "10101");
        EXPECT_EQ(e.leitura().dataProducao, QDate(2026, 12, 1));
        EXPECT_EQ(e.leitura().dataValidade, QDate(2027, 1, 15));
        EXPECT_NEAR(e.leitura().vPesoBrutoLE, 21.15, 1e-9);
        EXPECT_TRUE(e.leitura().gravou);
        EXPECT_FALSE(conn().inTransaction());
        EXPECT_TRUE(e.CodBarra.isEmpty());
    }
}

// The reading from the label to the committed registration: the box's row, the stock
// side and the grids follow; the same box read again is refused and nothing more is
// written; the item's last unit closes it. The round trips of a reading are counted.
TEST_F(LeituraEstacao, LeituraRegistraACaixaUmaVezEAsGradesSeguem) {
    for (const char* caixa : {"0000100002", "0000100003", "0000100004"})
        planta_->caixa(QString::fromLatin1(caixa), 1, 20.35);
    estacao::EstacaoExpedicao& e = abreNoPedido1000();

    EXPECT_FALSE(recusada([&] { e.EditCodBarraExit("0000100001"); }));
    EXPECT_TRUE(operador_.mensagens.empty()) << operador_.textos().join("|").toStdString();
    EXPECT_TRUE(e.leitura().gravou);
    EXPECT_FALSE(conn().inTransaction());
    EXPECT_EQ(planta_->registrosDoItem(5001), 1);
    EXPECT_EQ(conn()
                  .exec("select expedido from quira_pcp.lote_entrada where numero_caixa ="
                        " '0000100001' and origem is distinct from 'E'")
                  .first("expedido")
                  .toInt(),
              1);
    EXPECT_EQ(e.contador_caixas, 1);
    EXPECT_TRUE(e.controles().visivel("pnlEtiquetaExpedida"));
    EXPECT_EQ(e.campoItem("SEQUENCIAL_ITEM_PEDIDO").toInt(), 5001);
    EXPECT_DOUBLE_EQ(e.campoItem("PESADO").toDouble(), 1);
    // The order's first box shows on its line; the next boxes leave the list of orders
    // alone until an item closes.
    EXPECT_EQ(e.campoPedido("TEM_ITEM_LOTE").toInt(), 1);
    const int listaDePedidos = e.geracaoPedidos();

    // The same box again: a second scan within ten seconds is ignored without a word;
    // later it is refused with where it went. Nothing more is written either way.
    EXPECT_TRUE(recusada([&] { e.EditCodBarraExit("0000100001"); }));
    EXPECT_TRUE(operador_.mensagens.empty());
    conn().exec(
        "update quira_ven.item_pedido_lote set data_movimentacao = data_movimentacao"
        " - interval '1 minute', data = data - interval '1 minute'");
    EXPECT_TRUE(recusada([&] { e.EditCodBarraExit("0000100001"); }));
    ASSERT_EQ(operador_.mensagens.size(), 1u);
    EXPECT_TRUE(operador_.ultima().texto.startsWith(
        "Este produto já foi expedido no Pedido: 1000, Romaneio: 100 em: "));
    EXPECT_FALSE(e.leitura().gravou);
    EXPECT_EQ(planta_->registrosDoItem(5001), 1);
    EXPECT_FALSE(conn().inTransaction());

    // A box of a station that has read before: from the label to the committed
    // registration and the grids refreshed in at most ten round trips.
    operador_.mensagens.clear();
    const std::uint64_t antes = conn().roundTrips();
    EXPECT_FALSE(recusada([&] { e.EditCodBarraExit("0000100002"); }));
    const std::uint64_t viagens = conn().roundTrips() - antes;
    EXPECT_LE(viagens, 10u);
    EXPECT_TRUE(e.leitura().gravou);
    EXPECT_EQ(e.geracaoPedidos(), listaDePedidos);
    EXPECT_DOUBLE_EQ(e.campoItem("PESADO").toDouble(), 2);

    // The item's last units: the fourth box closes it.
    for (const char* caixa : {"0000100003", "0000100004"})
        EXPECT_FALSE(recusada([&] { e.EditCodBarraExit(QString::fromLatin1(caixa)); }))
            << operador_.textos().join("|").toStdString();
    EXPECT_EQ(planta_->registrosDoItem(5001), 4);
    EXPECT_EQ(conn()
                  .exec("select expedido from quira_ven.item_pedido where sequencial_item_pedido"
                        " = 5001")
                  .first("expedido")
                  .toInt(),
              1);
    EXPECT_EQ(e.contador_caixas, 4);
    EXPECT_GT(e.geracaoPedidos(), listaDePedidos);
}

// An open station's statements are planned generically from its first reading on;
// closing it gives the session its own setting back.
TEST_F(LeituraEstacao, EstacaoAbertaPlanejaDeFormaGenerica) {
    const auto modo = [&] {
        return conn().scalar("select current_setting('plan_cache_mode')").toString();
    };
    const QString antes = modo();
    abreNoPedido1000();
    EXPECT_EQ(modo(), "force_generic_plan");
    estacao_->FormClose();
    EXPECT_EQ(modo(), antes);
}

TEST_F(LeituraEstacao, ProdutoForaDoPedidoERecusadoSemMoverOItem) {
    estacao::EstacaoExpedicao& e = abreNoPedido1000();
    const int linha = e.linhaItem();
    QString detalheNaMensagem;
    operador_.aoMostrar = [&] { detalheNaMensagem = e.detalheMensagem().texto; };
    EXPECT_TRUE(recusada([&] { e.EditCodBarraExit("0000900001"); }));
    ASSERT_EQ(operador_.mensagens.size(), 1u);
    EXPECT_EQ(operador_.ultima().texto, "O produto 10999 - CUPIM não Pertence a este Pedido");
    EXPECT_EQ(operador_.ultima().tamanho, 19);
    EXPECT_TRUE(operador_.ultima().comoRotulo);
    EXPECT_TRUE(e.leitura().vErro);
    EXPECT_EQ(e.linhaItem(), linha);
    // The details are the refused label's while its message is up, and end with it.
    EXPECT_EQ(detalheNaMensagem, "0000900001");
    EXPECT_TRUE(e.detalheMensagem().texto.isEmpty());
    EXPECT_FALSE(conn().inTransaction());
}

TEST_F(LeituraEstacao, ProdutoComSubstitutoNoItemAtualNaoMoveAGrade) {
    conn().exec(
        "insert into quira_ven.grupo_produto (sequencial_produto, produto_substituido) values (2, "
        "3)");
    estacao::EstacaoExpedicao& e = abreNoPedido1000();
    ASSERT_EQ(e.campoItem("CODIGO_PRODUTO").toString(), "10205");
    EXPECT_FALSE(recusada([&] { e.SetaItemPedido("0000900001"); }));
    EXPECT_TRUE(operador_.mensagens.empty());
    EXPECT_EQ(e.campoItem("CODIGO_PRODUTO").toString(), "10205");
}

TEST_F(LeituraEstacao, LogDaLeituraFicaMesmoComALeituraDesfeita) {
    conn().exec("update quira_ven.parametros set ativa_controle_log_etiqueta = 1");
    estacao::EstacaoExpedicao& e = abreNoPedido1000();
    recusada([&] { e.EditCodBarraExit("0000900001"); });
    auto outra = database_->connect();
    const db::Result r =
        outra->exec("select codbar, chave, terminal, processo from quira.log_leitura_etiqueta");
    ASSERT_EQ(r.rowCount(), 1);
    EXPECT_EQ(r.value(0, "codbar").toString(), "0000900001");
    EXPECT_EQ(r.value(0, "chave").toString(), "1000");
    EXPECT_EQ(r.value(0, "terminal").toString(), "DOCA-TESTE");
    EXPECT_EQ(r.value(0, "processo").toString(), "EXPEDICAO");
}

// A label of only blanks is no label: nothing is logged, read or refused, whatever the
// blanks (the edit's text, a reader's line).
TEST_F(LeituraEstacao, EtiquetaSoDeBrancosNaoELida) {
    conn().exec("update quira_ven.parametros set ativa_controle_log_etiqueta = 1");
    estacao::EstacaoExpedicao& e = abreNoPedido1000();
    for (const QString& texto : {QStringLiteral("   "), QStringLiteral("\t "), QString()}) {
        EXPECT_FALSE(recusada([&] { e.EditCodBarraExit(texto); }));
        EXPECT_FALSE(recusada([&] { e.LeituraEntregue(texto); }));
    }
    EXPECT_TRUE(operador_.mensagens.empty()) << operador_.textos().join("|").toStdString();
    EXPECT_TRUE(e.leitura().numeroCaixa.isEmpty());
    auto outra = database_->connect();
    EXPECT_EQ(outra->exec("select count(*) from quira.log_leitura_etiqueta").scalar().toInt(), 0);
}

// A box without a lot leaves nothing of the box read before it: a stale origin would
// send the next unknown label to carcass weighing.
TEST_F(LeituraEstacao, CaixaSemLoteLimpaOQueVinhaDoLoteAnterior) {
    // The first box's product is a carcass cut: its lot's origin is "T".
    conn().exec(
        "update quira_ven.produto set tipo_classificacao = 'CCO' where codigo_produto = '10101'");
    estacao::EstacaoExpedicao& e = abreNoPedido1000();
    recusada([&] { e.EditCodBarraExit("0000100001"); });
    ASSERT_TRUE(e.leitura().emEstoque);
    ASSERT_EQ(e.leitura().origemOp, "T");
    recusada([&] { e.EditCodBarraExit("0000100777"); });
    EXPECT_FALSE(e.leitura().emEstoque);
    EXPECT_TRUE(e.leitura().origemOp.isEmpty());
    EXPECT_TRUE(e.leitura().idLoteEntrada.isNull());
}

// The status bars only add context: a database that fails while they are filled (the
// connection lost) leaves them bare, and the refusal's own message is still shown.
TEST_F(LeituraEstacao, BarrasSemBancoNaoTomamOLugarDaMensagem) {
    estacao::EstacaoExpedicao& e = abreNoPedido1000();
    e.DefineDetalheMensagem("0000200001", "0.00", 5, 3, 1, 4);
    auto outra = database_->connect();
    const db::Value pid = conn().scalar("select pg_backend_pid()");
    outra->exec("select pg_terminate_backend(:p::int)", {{"p", pid}});
    estacao::BarrasMensagem b;
    EXPECT_NO_THROW(b = e.barrasMensagem());
    EXPECT_EQ(b.codigo, estacao::BarrasMensagem{}.codigo);
    EXPECT_EQ(b.produto, estacao::BarrasMensagem{}.produto);
}

TEST_F(LeituraEstacao, BloqueiosDeVenda) {
    planta_->caixa("0000100901", 1, 20, 11.0);  // addressed in a chamber closed to sales
    conn().exec(
        "update quira_ven.produto set horas_liberacao_venda = 48 where sequencial_produto = 2");
    conn().exec(
        "insert into quira_pcp.lote_entrada (numero_caixa, sequencial_produto, data_producao, peso,"
        " codigo_almoxarifado) values ('0000200777', 2, statement_timestamp()::timestamp, 20, 1)");
    estacao::EstacaoExpedicao& e = abreNoPedido1000();

    EXPECT_TRUE(recusada([&] { e.EditCodBarraExit("0000100901"); }));
    EXPECT_TRUE(
        operador_.ultima().texto.contains("câmara marcada como \"Não disponível para venda\""));
    EXPECT_EQ(operador_.ultima().tamanho, 18);
    EXPECT_TRUE(operador_.ultima().comoRotulo);

    EXPECT_TRUE(recusada([&] { e.EditCodBarraExit("0000200777"); }));
    EXPECT_TRUE(
        operador_.ultima().texto.contains("tempo de liberação para venda (Bloqueio Produção)"));
    EXPECT_EQ(operador_.ultima().tamanho, 18);
    EXPECT_EQ(operador_.mensagens.size(), 2u);
}

TEST_F(LeituraEstacao, PesoZeroNoLoteERecusado) {
    planta_->caixa("0000100998", 1, 0);
    estacao::EstacaoExpedicao& e = abreNoPedido1000();
    EXPECT_TRUE(recusada([&] { e.EditCodBarraExit("0000100998"); }));
    ASSERT_EQ(operador_.mensagens.size(), 1u);
    EXPECT_EQ(operador_.ultima().texto, "Peso do produto deve ser maior que zero !");
    EXPECT_EQ(operador_.ultima().tamanho, 26);
    EXPECT_TRUE(e.leitura().vErro);
    EXPECT_FALSE(conn().inTransaction());
}

TEST_F(LeituraEstacao, RecusasDaEntrada) {
    estacao::EstacaoExpedicao& e = abreNoPedido1000();
    // A pallet label checks the pallet option and goes to the pallet reading (pallet 123
    // does not exist).
    EXPECT_FALSE(recusada([&] { e.EditCodBarraExit("P123"); }));
    EXPECT_TRUE(e.controles().marcado("cbLeituraDePallets"));
    ASSERT_EQ(operador_.mensagens.size(), 1u);
    EXPECT_EQ(operador_.ultima().texto, "Pallet inválido !");
    // A box label unchecks it again. Refusals at the entry end like every refusal of a
    // reading: with vErro set, so that no caller adds a "not found" message.
    EXPECT_TRUE(recusada([&] { e.EditCodBarraExit("12345"); }));
    EXPECT_EQ(operador_.ultima().texto,
              "É necessário parametrizar o Código de Barras no Parâmetros de Código de Barra !"
              "\rChave: 5\rCampo: ");
    EXPECT_EQ(operador_.ultima().tamanho, 19);

    EXPECT_TRUE(recusada([&] { e.EditCodBarraExit("G000000001"); }));
    EXPECT_EQ(operador_.ultima().texto,
              "Para ler Etiqueta de Gancheira é Necessário informar a Opção Balança!");
    EXPECT_FALSE(conn().inTransaction());
}

TEST_F(LeituraEstacao, ComImprimeEmpresaOsDoisCaminhosCortamAMesmaCaixa) {
    PlantaEstacao::executa(conn(), R"SQL(
insert into quira_pcp.parametro_numero_etiqueta (codigo_empresa, imprime_empresa) values (1, 1);
insert into quira_pcp.parametro_codigo_barras (id_parametro_codigo_barras, campo_chave) values (4, 30), (5, 12);
insert into quira_pcp.item_parametro_codigo_barras (id_parametro_codigo_barras, coluna_relacionada, posicao, qtd_digitos)
values (4, 'NUMERO_CAIXA', 3, 10), (4, 'CODIGO_FABRICA', 13, 2), (5, 'NUMERO_CAIXA', 1, 12);
)SQL");
    planta_->caixa("000010000107", 1, 19.9);
    planta_->caixa("000010000207", 1, 19.9);
    estacao::EstacaoExpedicao& e = abreNoPedido1000();
    const QString etiqueta = "XX0000100001077777777777777777";

    EXPECT_FALSE(recusada([&] { e.EditCodBarraExit(etiqueta); }));
    EXPECT_EQ(e.campoItem("CODIGO_PRODUTO").toString(), "10101");
    EXPECT_EQ(e.leitura().numeroCaixa, "000010000107");
    EXPECT_TRUE(e.leitura().emEstoque);

    // The manual path cuts the same way (another box: the first one is shipped now).
    EXPECT_FALSE(recusada([&] { e.ExecutaLeituraManual("XX0000100002077777777777777777"); }));
    EXPECT_EQ(e.leitura().numeroCaixa, "000010000207");
    EXPECT_TRUE(e.leitura().emEstoque);
    EXPECT_NEAR(e.leitura().vPesoBrutoLE, 20.7, 1e-9);
    EXPECT_TRUE(operador_.mensagens.empty()) << operador_.textos().join("|").toStdString();
}

class EtiquetaExterna : public LeituraEstacao {
protected:
    void SetUp() override {
        LeituraEstacao::SetUp();
        // The products on the panel allow boxes that are not in stock.
        conn().exec("update quira_ven.produto set permite_tendal = 1");
    }
    static QString etiqueta(const QString& ean, const QString& peso, const QString& data,
                            const QString& serie = "00000001") {
        return ean + "77" + peso + "2" + data + serie;
    }
};

TEST_F(EtiquetaExterna, EanPorSufixoEPorPrefixo) {
    estacao::EstacaoExpedicao& e = abreNoPedido1000();
    EXPECT_FALSE(
        recusada([&] { e.ExecutaLeituraManual(etiqueta("7891234567895", "018450", "261210")); }));
    EXPECT_TRUE(operador_.mensagens.empty()) << operador_.textos().join("|").toStdString();
    EXPECT_FALSE(e.leitura().emEstoque);
    EXPECT_EQ(e.leitura().codigoProduto, "30001");
    EXPECT_EQ(e.leitura().v_sexo_produto, "FEMEA");
    EXPECT_EQ(e.leitura().dataProducao, QDate(2026, 12, 10));
    EXPECT_EQ(e.leitura().dataValidade, QDate(2026, 12, 10).addDays(60));
    EXPECT_EQ(e.leitura().numeroCaixa.size(), 36);

    EXPECT_FALSE(
        recusada([&] { e.ExecutaLeituraManual(etiqueta("7899999000011", "020000", "261201")); }));
    EXPECT_EQ(e.leitura().codigoProduto, "30002");
    EXPECT_EQ(e.leitura().v_sexo_produto, "MACHO");
    EXPECT_FALSE(conn().inTransaction());
}

TEST_F(EtiquetaExterna, PesoEDataDaEtiqueta) {
    estacao::EstacaoExpedicao& e = abreNoPedido1000();
    // The weight survives the pipeline only until its final clean-up; the detail
    // values keep the label.
    EXPECT_TRUE(
        recusada([&] { e.ExecutaLeituraManual(etiqueta("7891234567895", "000000", "261210")); }));
    EXPECT_EQ(operador_.ultima().texto, "Peso do produto deve ser maior que zero !");
    EXPECT_TRUE(
        recusada([&] { e.ExecutaLeituraManual(etiqueta("7891234567895", "018450", "26121X")); }));
    EXPECT_EQ(operador_.ultima().texto, "Data inválida !");
    EXPECT_EQ(operador_.ultima().tamanho, 28);
    EXPECT_TRUE(
        recusada([&] { e.ExecutaLeituraManual(etiqueta("7891234567895", "018450", "261310")); }));
    EXPECT_EQ(operador_.ultima().texto, "Data inválida !");
    EXPECT_FALSE(conn().inTransaction());
}

TEST_F(EtiquetaExterna, EanDesconhecidoECuringasDaEtiqueta) {
    estacao::EstacaoExpedicao& e = abreNoPedido1000();
    EXPECT_TRUE(
        recusada([&] { e.ExecutaLeituraManual(etiqueta("1111111111111", "018450", "261210")); }));
    EXPECT_EQ(operador_.ultima().texto,
              "É necessário informar o Código EAN no Cadastro de Produtos !");
    EXPECT_EQ(operador_.ultima().tamanho, 18);
    // '%' and '_' on a label are characters, not patterns that would find 07891234567895.
    EXPECT_TRUE(
        recusada([&] { e.ExecutaLeituraManual(etiqueta("789123456789%", "018450", "261210")); }));
    EXPECT_EQ(operador_.ultima().texto,
              "É necessário informar o Código EAN no Cadastro de Produtos !");
    EXPECT_TRUE(
        recusada([&] { e.ExecutaLeituraManual(etiqueta("_891234567895", "018450", "261210")); }));
    EXPECT_EQ(operador_.ultima().texto,
              "É necessário informar o Código EAN no Cadastro de Produtos !");
}

TEST_F(EtiquetaExterna, CaixaEstornadaAntes) {
    const QString texto = etiqueta("7891234567895", "018450", "261210", "00000099");
    conn().exec(
        "insert into quira_pcp.lote_entrada_estorno (id_lote_entrada_estorno, numero_caixa,"
        " data_estorno, usuario_estorno) values (1, :n, timestamp '2026-12-14 16:30:05', "
        "'SUPERVISOR')",
        {{"n", texto}});
    estacao::EstacaoExpedicao& e = abreNoPedido1000();
    EXPECT_TRUE(recusada([&] { e.ExecutaLeituraManual(texto); }));
    EXPECT_EQ(operador_.ultima().texto,
              "Caixa Estornada no dia 14/12/2026 16:30:05 por SUPERVISOR");
    EXPECT_EQ(operador_.ultima().tamanho, 14);
}

TEST_F(EtiquetaExterna, LeitorExigeACaixaNoEstoqueQuandoOProdutoNaoEDeTendal) {
    conn().exec("update quira_ven.produto set permite_tendal = 0");
    estacao::EstacaoExpedicao& e = abreNoPedido1000();
    EXPECT_TRUE(
        recusada([&] { e.ExecutaLeituraManual(etiqueta("7891234567895", "018450", "261210")); }));
    EXPECT_EQ(operador_.ultima().texto, "Etiqueta não Localizada no Estoque!");
    EXPECT_EQ(operador_.ultima().tamanho, 21);
}

}  // namespace

namespace {

class CanalGravado : public devices::CanalSerial {
public:
    bool conectado() const override { return true; }
    bool envia(const QByteArray& dados) override {
        enviados += dados;
        return true;
    }
    QByteArray enviados;
};

TEST_F(LeituraEstacao, BarrasDaMensagemNaoMexemNaLeitura) {
    estacao::EstacaoExpedicao& e = abreNoPedido1000();
    ASSERT_FALSE(recusada([&] { e.EditCodBarraExit("0000100001"); }));
    const int linhasLote = e.Q_LoteEntrada.result().rowCount();

    e.DefineDetalheMensagem("000020000101002045261210", "0.00", 5, 3, 1, 4);
    const estacao::BarrasMensagem b = e.barrasMensagem();
    EXPECT_EQ(b.codigo, " Código : 0000200001");
    EXPECT_EQ(b.produto, " Produto : 10205");
    EXPECT_EQ(b.peso, " Peso : 21,100");
    EXPECT_EQ(b.data, " Data : 01/12/2026");
    EXPECT_EQ(b.pedida, " Quantia Pedida : 4,00");
    EXPECT_EQ(b.maxima, " Quantia Máxima : 5,00");
    // The station's own lot query still holds the box of the reading.
    EXPECT_EQ(e.Q_LoteEntrada.result().rowCount(), linhasLote);
    EXPECT_EQ(e.leitura().numeroCaixa, "0000100001");

    // A label of another producer: its EAN product, weight and date.
    e.DefineDetalheMensagem("789123456789577018450226121000000001", "0", 0, 0, 0, 0);
    const estacao::BarrasMensagem x = e.barrasMensagem();
    EXPECT_EQ(x.produto, " Produto : 30001");
    EXPECT_EQ(x.peso, " Peso : 184,500");
    EXPECT_EQ(x.data, " Data : 10/12/2026");

    // A box nobody knows leaves the captions bare.
    e.DefineDetalheMensagem("9999999999", "0", 0, 0, 0, 0);
    EXPECT_EQ(e.barrasMensagem().produto, " Produto : ");
}

TEST_F(LeituraEstacao, SinalDeErroVaiAoLeitorSerialQueDaRetorno) {
    conn().exec(
        "insert into quira_pcp.parametro_balanca (codigo_empresa, estacao, tipo_leitor,"
        " enviar_feedback_leitor_serial) values (1, 'DOCA-TESTE', 'S', 1)");
    CanalGravado leitor;
    estacao::EstacaoExpedicao& e = abreNoPedido1000();
    e.setLeitorSerial(&leitor);
    EXPECT_EQ(e.FeedBackLeitorSerial, 1);
    // With a serial reader the label edit is not shown.
    EXPECT_FALSE(e.controles().visivel("EditCodBarra"));
    e.sinalErro();
    EXPECT_EQ(leitor.enviados, QByteArray(5, '\x07'));

    conn().exec("update quira_pcp.parametro_balanca set enviar_feedback_leitor_serial = 0");
    CanalGravado outro;
    estacao::EstacaoExpedicao& sem = abreNoPedido1000();
    sem.setLeitorSerial(&outro);
    sem.sinalErro();
    EXPECT_TRUE(outro.enviados.isEmpty());
}

TEST_F(LeituraEstacao, EtiquetasMaisAntigasDoPeps) {
    PlantaEstacao::executa(conn(), R"SQL(
insert into quira_pcp.lote_entrada (numero_caixa, sequencial_produto, data_producao, data_impressa, data_validade, peso, codigo_almoxarifado)
values ('A1', 2, date '2026-11-01', date '2026-11-01', current_date + 10, 20, 1),
       ('A2', 2, date '2026-11-01', date '2026-11-01', current_date + 12, 21, 1),
       ('A3', 2, date '2026-11-05', date '2026-11-05', current_date + 10, 22, 1),
       ('VENCIDA', 2, date '2026-10-01', date '2026-10-01', current_date - 1, 20, 1),
       ('EXPEDIDA', 2, date '2026-10-01', date '2026-10-01', current_date + 10, 20, 1);
update quira_pcp.lote_entrada set expedido = 1 where numero_caixa = 'EXPEDIDA';
)SQL");
    estacao::EstacaoExpedicao& e = abreNoPedido1000();
    e.codigo_produto_msg = "10205";
    e.data_base_msg = QDate(2026, 12, 1);
    estacao::FiltroEtiquetasPeps f = estacao::filtroEtiquetasPeps(e);
    EXPECT_EQ(f.tipoData, "V");  // the line's habilita_peps is not 1
    EXPECT_EQ(f.dataCriterio, QDate(1899, 1, 1));

    // By production date: two dates, the expired and the shipped boxes left out.
    f.tipoData = "P";
    db::Query datas(estacao::sql::etiquetasPeps());
    estacao::vinculaFiltro(datas, f);
    const db::Result& r = datas.open(conn());
    ASSERT_EQ(r.rowCount(), 2);
    EXPECT_EQ(r.value(0, "DATA").toDate(), QDate(2026, 11, 1));
    EXPECT_EQ(r.value(0, "QTDE_ETIQUETA").toInt(), 2);
    EXPECT_DOUBLE_EQ(r.value(0, "PESO_TOTAL").toDouble(), 41);
    db::Query caixas(estacao::sql::etiquetasPepsDetalhe());
    estacao::vinculaFiltro(caixas, f);
    caixas.bind("DATA", r.value(0, "DATA"));
    const db::Result& c = caixas.open(conn());
    ASSERT_EQ(c.rowCount(), 2);
    EXPECT_EQ(c.value(0, "ETIQUETA").toString(), "A1");

    // By validity date: grouped by the validity, only dates before the refused box's.
    f.tipoData = "V";
    f.dataBase = QDate::currentDate().addDays(12);
    db::Query validade(estacao::sql::etiquetasPeps());
    estacao::vinculaFiltro(validade, f);
    const db::Result& v = validade.open(conn());
    ASSERT_EQ(v.rowCount(), 1);
    EXPECT_EQ(v.value(0, "QTDE_ETIQUETA").toInt(), 2);
}

}  // namespace
