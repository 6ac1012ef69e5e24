#include <algorithm>

#include "database/connection.h"
#include "database/routines/session_routines.h"
#include "station/estacao_auxiliares.h"
#include "station/estacao_expedicao.h"
#include "station/registro_composicao.h"
#include "station/registro_leitura.h"

namespace estacao {

namespace {

// What the weight limits read about the weight product, the chosen item's minimum, the
// registration product's key and whether the box's pallet is taken apart on shipping.
constexpr char kProdutoRegistro[] = R"SQL(
SELECT /*PRG #7843*/ P.PESO_BRUTO, P.VALIDAR_LIMITE_PESO, P.TIPO_LIMITE_PESO,
       P.PESO_EXPED_MINIMO, P.PESO_EXPED_MAXIMO,
       (SELECT I.PESO_MINIMO_EXPEDICAO FROM QUIRA_VEN.ITEM_PEDIDO I
         WHERE I.SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO) AS PESO_MINIMO_ITEM,
       (SELECT MIN(R.SEQUENCIAL_PRODUTO) FROM QUIRA_VEN.PRODUTO R
         WHERE R.CODIGO_PRODUTO = :CODIGO_PRODUTO_REGISTRO) AS SEQUENCIAL_PRODUTO_REGISTRO,
       (SELECT PL.DESMONTAR_AUTOMATICO FROM QUIRA_PCP.PALLET PL
         WHERE PL.ID_PALLET = :ID_PALLET) AS DESMONTAR_AUTOMATICO
  FROM (SELECT 1) UM
  LEFT JOIN QUIRA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO
)SQL";

}  // namespace

ResultadoPasso EstacaoExpedicao::registraLeitura() {
    Leitura& l = leitura_;
    l.prontaParaRegistro = true;
    // The weight product: the box's on the simple path; on the composition path the
    // item's for a capote item, else the registration product.
    const bool composicao = l.caminhoComposicao;
    const db::Value produtoPeso = composicao && vComposicaoCapote ? campoItem("SEQUENCIAL_PRODUTO")
                                  : composicao && !l.codigoProdutoRegistro.isEmpty()
                                      ? db::Value()
                                      : l.sequencialProduto;
    const db::Value idPallet = l.idPallet;

    // One round trip: the item's figures, what the limits read and, when the load is
    // weighed against the vehicle, the manifest's weighing and what is loaded on it now
    // (other stations load the same truck).
    const bool validaCapacidade = contexto_.utilizaValidacaoCapacidadeCarga;
    std::vector<db::Statement> leituras{comandoFigurasItem(l.sequencialItemPedido),
                                        {kProdutoRegistro,
                                         {{"SEQUENCIAL_PRODUTO", produtoPeso},
                                          {"SEQUENCIAL_ITEM_PEDIDO", l.sequencialItemPedido},
                                          {"CODIGO_PRODUTO_REGISTRO", l.codigoProdutoRegistro},
                                          {"ID_PALLET", idPallet}}}};
    if (validaCapacidade)
        leituras.push_back(
            Q_DadosVeiculo.bind("SEQUENCIAL_ROMANEIO", contexto_.sequencialRomaneio).statement());
    std::vector<db::Result> lidos = conexao().execBatch(leituras);
    const db::Result& produto = lidos.at(1);

    EntradaRegistro e;
    e.figuras = figurasItemDe(lidos.at(0));
    e.peso = milesimosDe(l.peso);
    e.pesoBrutoLote = milesimosDe(l.vPesoBrutoLE);
    e.pecas = milesimosDe(l.xquantidade > 0 ? l.xquantidade : 1.0);
    e.pesoBrutoProduto = milesimosDe(produto.first("PESO_BRUTO"));
    // Sale parameters are percentages; the rules take thousandths of a percent.
    e.parametrosPeso.pesoMaximoExpedicao = milesimosDe(parametroVenda("PESO_MAXIMO_EXPEDICAO"));
    e.parametrosPeso.pesoMinimoExpedicao = milesimosDe(parametroVenda("PESO_MINIMO_EXPEDICAO"));
    e.parametrosPeso.pesoLimiteExpedicao = milesimosDe(parametroVenda("PESO_LIMITE_EXPEDICAO"));
    e.limiteProduto.utilizaPesoMinimo =
        contexto_.parametroMesa("UTILIZA_PESO_MINIMO").toDouble() == 1;
    e.limiteProduto.pesoMinimoExpedicaoItem = milesimosDe(produto.first("PESO_MINIMO_ITEM"));
    e.limiteProduto.validarLimitePeso = produto.first("VALIDAR_LIMITE_PESO").toDouble() == 1;
    e.limiteProduto.tipoLimitePeso = texto(produto.first("TIPO_LIMITE_PESO"));
    e.limiteProduto.pesoExpedMinimo = milesimosOuNada(produto.first("PESO_EXPED_MINIMO"));
    e.limiteProduto.pesoExpedMaximo = milesimosOuNada(produto.first("PESO_EXPED_MAXIMO"));
    e.permiteExpedirSobra = l.permiteExpedirSobra;
    e.validaCapacidadeCarga = validaCapacidade;
    if (validaCapacidade) {
        // The manifest's weighbridge weighing and its vehicle: no row, no weighing.
        const db::Result& v = Q_DadosVeiculo.adopt(std::move(lidos.at(2)));
        e.capacidade.possuiPesagemCadastrada = v.rowCount() > 0;
        e.capacidade.taraVeiculo = milesimosDe(v.first("TARA_KG"));
        e.capacidade.capacidadeCarga = milesimosDe(v.first("CAPACIDADE_CARGA"));
        e.capacidade.carregadoCarga = milesimosDe(v.first("CARREGADO_CARGA"));
        e.capacidade.percentualToleranciaCarga =
            milesimosDe(contexto_.parametroMesa("PERCENTUAL_TOLERANCIA_CARGA"));
    }
    e.exibeOpcaoNaoAceitaEncerra = parametroVenda("EXIBE_OPCAO_NAO_ACEITA_ENCERRA").toDouble() == 1;
    e.importando = ArquivoImportacao;
    e.dataProducao = l.dataProducao;
    e.codigoProdutoCaixa = l.codigoProduto;
    e.codigoProdutoItem = texto(campoItem("CODIGO_PRODUTO"));
    e.codigoProdutoRegistro = l.codigoProdutoRegistro;
    e.substituido = l.substituido;
    if (!usuarioBanco_) usuarioBanco_ = rotinas::UsuarioBanco(conexao());
    e.usuario = *usuarioBanco_;
    e.codigoEmpresa = codigoEmpresa();

    PedidoRegistro& r = e.registro;
    r.sequencialItemPedido = l.sequencialItemPedido;
    const db::Value produtoRegistro = l.codigoProdutoRegistro.isEmpty()
                                          ? db::Value()
                                          : produto.first("SEQUENCIAL_PRODUTO_REGISTRO");
    r.partes.push_back(ParteRegistro{l.numeroCaixa, l.idLoteEntrada, e.peso, produtoRegistro});
    if (composicao) {
        const ResultadoPasso partes = partesDoCapote(r.partes, e.peso);
        if (partes.recusou()) return partes;
    }
    r.idLote = l.texto.trimmed();
    r.dataProducao = l.dataProducao;
    r.quantidade = e.pecas;
    r.codigoAlmoxarifado = l.codigoAlmoxarifado;
    r.importado = ArquivoImportacao;
    r.nomeTerminal = nomeTerminal;
    r.tara = milesimosDe(valorTara);
    r.encerraSeCompleto = !LendoMultiplasEtiquetas && !vLendoPalletTendal;
    // A box of a hook rack, a label list, a hanging-line pallet or a capote weighed
    // without label: its lot's tare is cleared (the weighing's tare went to the batch).
    if (pesandoGancheira || multiplas_etiquetas || vLendoPalletTendal ||
        vExpedidoPesandoCapoteSemEtiqueta) {
        r.idLoteTara = l.idLoteEntrada;
        r.taraTotal = 0;
    }
    r.faturamentoNaLiberacao = v_forma_faturamento.trimmed() == u"P";
    r.idPalletDesmontar =
        palletADesmontar(l.texto.trimmed(), controles_.marcado("cbLeituraDePallets"), idPallet,
                         produto.first("DESMONTAR_AUTOMATICO").toDouble() == 1);

    SeamsRegistro seams;
    seams.loginLiberacao = [this] {
        return loginLiberacaoItem ? loginLiberacaoItem() : LoginLiberacao{};
    };
    seams.liberacaoCargaMaxima = [] { return false; };

    const ResultadoLeituraRegistro resultado =
        composicao ? RegistraLeituraComposicao(conexao(), operador_, e, seams)
                   : RegistraLeituraSimples(conexao(), operador_, e, seams);
    return aplicaRegistro(resultado);
}

ResultadoPasso EstacaoExpedicao::aplicaRegistro(const ResultadoLeituraRegistro& resultado) {
    Leitura& l = leitura_;
    l.gravou = resultado.gravou;
    if (resultado.gravou) {
        ++contador_caixas;
        v_expediu_quarteio = true;
        l.xquantidade = 0;
        if (l.caminhoComposicao) CodigoComposicao = l.codigoProdutoRegistro;
    }
    // The grids follow what was written: the item and its order afresh and the totals,
    // in one round trip; the next order when this one is complete.
    if (resultado.atualizaGrades || resultado.gravou) atualizaGradesAposRegistro(resultado);
    CodigoComposicao.clear();
    if (resultado.passo.recusou()) return resultado.passo;
    if (resultado.gravou) {
        SomOK();
        controles_["pnlEtiquetaExpedida"].visivel = true;
    }
    if (resultado.mensagemPosterior)
        MostraMensagemExpedicao(*resultado.mensagemPosterior, 20, false, false);
    CodBarra.clear();
    return ResultadoPasso::continua();
}

bool EstacaoExpedicao::mudaLinhaDoPedido(const ResultadoLeituraRegistro& resultado) const {
    if (!resultado.gravou || !resultado.registro) return true;
    const ResultadoRegistro& r = *resultado.registro;
    const bool liberacao = std::any_of(r.decisao.logs.begin(), r.decisao.logs.end(),
                                       [](const LogItemPedido& log) { return log.liberacao; });
    return r.figuras.expedido || r.pedidoCompleto || resultado.avancaPedido || liberacao ||
           campoPedido("TEM_ITEM_LOTE").toDouble() == 0;
}

void EstacaoExpedicao::atualizaGradesAposRegistro(const ResultadoLeituraRegistro& resultado) {
    const db::Value pedido = campoPedido("SEQUENCIAL_PEDIDO");
    const db::Value item = campoItem("SEQUENCIAL_ITEM_PEDIDO");
    // The list of orders is read over the whole manifest: it is read again only when
    // the order's line changes (an item closed, its first box, a release logged).
    const bool pedidos = mudaLinhaDoPedido(resultado);
    // The vehicle's load too, when it is shown.
    const bool veiculo = contexto_.utilizaValidacaoCapacidadeCarga && Q_DadosVeiculo.isOpen();
    std::vector<db::Statement> consultas{Q_Itens.statement(), Q_Totalizacao_Romaneio.statement()};
    if (veiculo) consultas.push_back(Q_DadosVeiculo.statement());
    if (pedidos) consultas.push_back(Q_Pedidos.statement());
    std::vector<db::Result> r = conexao().execBatch(consultas);
    Q_Itens.adopt(std::move(r.at(0)));
    Q_Totalizacao_Romaneio.adopt(std::move(r.at(1)));
    if (veiculo) Q_DadosVeiculo.adopt(std::move(r.at(2)));
    if (pedidos) {
        Q_Pedidos.adopt(std::move(r.back()));
        ++geracaoPedidos_;
    }
    ++geracaoItens_;
    ++geracaoTotais_;
    auto linhaDe = [](const db::Result& rs, const char* coluna, const db::Value& chave) {
        for (int i = 0; i < rs.rowCount(); ++i)
            if (rs.value(i, coluna).toDouble() == chave.toDouble()) return i;
        return rs.rowCount() > 0 ? 0 : -1;
    };
    linhaPedido_ = linhaDe(Q_Pedidos.result(), "SEQUENCIAL_PEDIDO", pedido);
    linhaItem_ = linhaDe(Q_Itens.result(), "SEQUENCIAL_ITEM_PEDIDO", item);
    if (resultado.avancaPedido && linhaPedido_ + 1 < Q_Pedidos.result().rowCount()) {
        // The order is complete: on to the next one.
        movePedido(linhaPedido_ + 1);
        SomPedido();
    } else if (campoItem("EXPEDIDO").toDouble() == 1) {
        // The item is closed: the grid goes to its first row.
        controles_.focaliza("DBGrid1");
        if (linhaItem_ != 0) moveItem(0);
    }
}

}  // namespace estacao
