#include <QScopeGuard>
#include <functional>

#include "database/connection.h"
#include "station/campanha_fifo.h"
#include "station/carrega_mercado_destino.h"
#include "station/dados_peps.h"
#include "station/estacao_auxiliares.h"
#include "station/estacao_estorno.h"
#include "station/estacao_expedicao.h"
#include "station/mercado_destino.h"
#include "station/paralisacao.h"
#include "station/peps.h"
#include "station/verificacoes_caixa.h"
#include "station/verificacoes_item.h"

namespace estacao {

// ---- Transactions -----------------------------------------------------------------------

void EstacaoExpedicao::abreTransacaoLeitura() {
    if (!transacao_ && !conexao().inTransaction()) transacao_.emplace(conexao());
}

void EstacaoExpedicao::FinalizaGravacao(bool gravou) {
    leitura_.gravou = gravou;
    if (!gravou && vExpedidoPesandoCapoteSemEtiqueta) v_expediu_quarteio = false;
    if (!transacao_) return;
    if (transacao_->isActive()) {
        if (gravou && !conexao().transactionFailed())
            transacao_->commit();
        else
            transacao_->rollback();
    }
    transacao_.reset();
}

// ---- The reading pipeline -----------------------------------------------------------------
//
// Transactions of a reading. The checks read without a transaction of the reading and
// without row locks: each statement sees what is committed and nothing is held while a
// message or a decision panel waits for the operator. Rows that must survive a refusal
// (the end of a stoppage, a confirmed hanging-line weight, the label-reading log) are
// written by their own short statements that commit by themselves; data the operator
// may look at after a refusal (the FIFO details) is kept outside any rollback. Only the
// registration takes row locks, in one short transaction after every dialog was
// answered. A reading starts with nothing open: whatever an earlier reading left open
// is rolled back, never committed.

void EstacaoExpedicao::iniciaLeitura() {
    // A weighed box is read inside the weighing's transaction, which holds the new box.
    if (!ExpedicaoPesando) transacao_.reset();
    const QString texto = CodBarra;
    const std::optional<double> quantidade = xquantidadeInformada;
    const std::optional<double> peso = pesoInformado;
    const bool produtoTerceiro = produtoTerceiroInformado;
    xquantidadeInformada.reset();
    pesoInformado.reset();
    produtoTerceiroInformado = false;
    leitura_ = Leitura{};
    leitura_.texto = texto;
    leitura_.produtoTerceiro = produtoTerceiro;
    if (quantidade) leitura_.xquantidade = *quantidade;
    if (peso) leitura_.peso = *peso;
}

void EstacaoExpedicao::ProcessaLeituraEtiqueta() {
    iniciaLeitura();
    const auto fim = qScopeGuard([this] { limpezaFinal(); });
    if (CodBarra.isEmpty()) return;

    Leitura& l = leitura_;
    const EstacaoCaixa estacao = estacaoCaixa();
    DadosCaixa caixa;
    DadosItemLeitura item;
    bool paralisacaoAberta = false;
    // Composition and capote items take the composition registration after the
    // destination market; the product, contract and item checks are for other items.
    bool& caminhoComposicao = l.caminhoComposicao;
    auto foraDaComposicao = [&](auto verifica) {
        return [&caminhoComposicao, verifica] {
            return caminhoComposicao ? ResultadoPasso::continua() : verifica();
        };
    };

    // The steps in their order; the first refusal ends the reading, a warning is shown
    // and the reading goes on.
    const std::function<ResultadoPasso()> passos[] = {
        // The box number and side of the label.
        [&] { return decodificaCaixa(); },
        // One round trip: the box's lot, everything the checks of the box ask about
        // it, and whether the manifest has an open stoppage.
        [&] {
            caixa = carregaFatosDaCaixa(paralisacaoAberta);
            return ResultadoPasso::continua();
        },
        [&] { return verificaRecepcaoDevolvida(caixa, l); },
        [&] { return verificaPedidoFechado(caixa, l); },
        [&] { return estacao::EtiquetaEmGancheira(caixa, estacao, l); },
        [&] { return estornaCaixa(); },
        // The first reading ends an open stoppage, by a statement that commits by
        // itself, so the end stays when the reading is refused later.
        [&] {
            if (paralisacaoAberta)
                encerraParalisacao(conexao(), contexto_.sequencialRomaneio.toInt());
            return ResultadoPasso::continua();
        },
        [&] { return VerificaAnaliseLaboratorial(caixa, l); },
        [&] { return quantidadeDaEtiqueta(); },
        [&] { return verificaCaixaExpedida(caixa, l); },
        [&] { return verificaCaixaNoPedido(caixa, l); },
        [&] { return verificaAlmoxarifadoTerceiro(caixa, l); },
        [&] { return verificaAlmoxarifadoDoTerceiro(caixa, l); },
        [&] { return verificaAlmoxarifadoOutraEmpresa(caixa, estacao, l); },
        [&] { return verificaCaixasImportadas(caixa, estacao, l); },
        [&] { return ProdutoUtilizaEtiqueta(caixa, l); },
        [&] { return verificaRastreabilidadeSemBalanca(caixa, estacao, l); },
        [&] { return verificaLoteEntradaDevolucao(caixa, estacao, l); },
        [&] { return VerificaSIF(caixa, l); },
        [&] { return verificaSobraProducao(caixa, l); },
        [&] {
            LeuProdutoCompostoBalanca = caixa.linha.first("PRODUTO_COMPOSTO").toDouble() == 1;
            return ResultadoPasso::continua();
        },
        [&] { return verificaEtiquetaCancelada(caixa, estacao, l); },
        [&] { return verificaAlmoxarifadoDevolucao(caixa, estacao, l); },
        [&] { return verificaLoteEntradaBloqueio(caixa, estacao, l); },
        // Product, quantity, weight, dates and warehouse: from the lot, or from the
        // label of a box not in stock.
        [&] { return dadosDaCaixa(caixa.linha); },
        [&] { return VerificaPrateleira(caixa, estacao, l); },
        [&] { return confirmaPesoLinhaPendura(); },
        [&] { return verificaQuebraFrioSemBalanca(estacao, l); },
        // The order item of the box, then one round trip for what the item's checks
        // read (item, criteria, line, customer, releases, pallet, sale orders).
        [&] { return casaItemPedido(); },
        [&] {
            item = carregaDadosItemLeitura(
                conexao(), chavesDaLeitura(l, codigoEmpresa(), campoPedido("SEQUENCIAL_PEDIDO"),
                                           produtoDaLinha()));
            return ResultadoPasso::continua();
        },
        [&] { return verificaTravaValidade(item, l, vPermiteLiberarProdutoVencido); },
        [&] { return verificaPeps(item); },
        [&] { return verificaPalletizacao(item, l); },
        [&] {
            caminhoComposicao = controles_.visivel("GB_Composicao") || vComposicaoCapote;
            return caminhoComposicao ? localizaComposicaoDaCaixa() : ResultadoPasso::continua();
        },
        [&] { return verificaMercadoDestinoDoItem(item); },
        foraDaComposicao([this] { return verificaProdutoNoPedido(); }),
        foraDaComposicao([&item] { return verificaOrdemVendaContrato(item); }),
        foraDaComposicao([&item, &l] { return verificaCriteriosItem(item, l); }),
        // Weight limits and the registration.
        [&] { return registraLeitura(); },
    };
    try {
        for (const auto& passo : passos) {
            const ResultadoPasso resultado = passo();
            if (resultado.avisou()) {
                const Recusa& m = resultado.mensagem();
                MostraMensagemExpedicao(m.mensagem, m.tamanho, m.comoRotulo, m.detalhes);
            } else if (resultado.recusou()) {
                encerraComRecusa(resultado);
                return;
            }
            if (leitura_.encerrada) return;
        }
    } catch (...) {
        transacao_.reset();
        throw;
    }
}

EstacaoCaixa EstacaoExpedicao::estacaoCaixa() const {
    EstacaoCaixa e;
    e.pesandoGancheira = pesandoGancheira;
    e.modoLeitor = modoLeitor();
    e.versaoControleEstoque = contexto_.versao_controle_estoque;
    e.ArquivoImportacao = ArquivoImportacao;
    e.empresa = codigoEmpresa().toInt();
    e.utilizaRemessaArmazenagem =
        static_cast<int>(contexto_.parametroMesa("UTILIZA_REMESSA_ARMAZENAGEM").toInt());
    e.expedirComUmaDevPendente =
        static_cast<int>(parametroVenda("EXPEDIR_COM_UMA_DEV_PENDENTE").toInt());
    e.almoxarifadoDevolucao = parametroVenda("ALMOXARIFADO_DEVOLUCAO").toInt();
    e.devolucao = static_cast<int>(parametroVenda("DEVOLUCAO").toInt());
    e.utilizaQuebraFrio = utiliza_quebra_frio;
    e.produtoMostradoSemEtiqueta = detalheProduto("PRODUTO_SEM_ETIQUETA").toDouble() == 1;
    return e;
}

DadosCaixa EstacaoExpedicao::carregaFatosDaCaixa(bool& paralisacaoAberta) {
    ChavesCaixa chaves;
    chaves.numeroCaixa = leitura_.numeroCaixa;
    chaves.empresa = codigoEmpresa().toInt();
    chaves.sequencialPedido = campoPedido("SEQUENCIAL_PEDIDO").toInt();
    const std::vector<db::Result> r =
        conexao().execBatch({comandoParalisacaoAberta(contexto_.sequencialRomaneio.toInt()),
                             comandoDadosCaixa(chaves)});
    paralisacaoAberta = r.at(0).first("ABERTA").toBool();
    DadosCaixa caixa = dadosCaixaDaLinha(r.at(1));
    leitura_.emEstoque = caixa.emEstoque;
    leitura_.origemOp = texto(caixa.linha.first("ORIGEM_OP"));
    leitura_.idPallet = caixa.linha.first("ID_PALLET");
    leitura_.permiteExpedirSobra = caixa.permitiExpedirSobra == 1;
    if (caixa.emEstoque && !controles_.habilitado("AdrockDateTimeEdit1"))
        controles_["AdrockDateTimeEdit1"].data = caixa.linha.first("DATA_PRODUCAO").toDate();
    return caixa;
}

db::Value EstacaoExpedicao::produtoDaLinha() const {
    // A composition or capote shown: the order item's product rules; else the box's.
    if (controles_.visivel("GB_Composicao") || vComposicaoCapote)
        return campoItem("SEQUENCIAL_PRODUTO");
    return leitura_.sequencialProduto;
}

ResultadoPasso EstacaoExpedicao::verificaPeps(const DadosItemLeitura& item) {
    ParametrosPeps parametros;
    parametros.habilitaPeps = item.habilita_peps;
    parametros.diasAlertaPeps = item.dias_alerta_peps;
    parametros.diasBloqueioPeps = item.dias_bloqueio_peps;
    parametros.modoBalanca = !modoLeitor();
    parametros.clienteIsento = item.isenta_peps != 0;
    parametros.liberacaoPeps = item.liberacaoPeps;

    ChavesPeps chaves;
    chaves.habilitaPeps = datasComparadasPeps(parametros);
    chaves.codigoEmpresa = codigoEmpresa();
    chaves.sequencialProduto = leitura_.sequencialProduto;
    chaves.sequencialPedido = campoPedido("SEQUENCIAL_PEDIDO");
    chaves.sequencialItemPedido = leitura_.sequencialItemPedido;
    chaves.codigoAlmoxarifado = leitura_.codigoAlmoxarifado;
    chaves.dataValidade = leitura_.dataValidade;
    chaves.dataProducao = leitura_.dataProducao;
    chaves.dataCriterio = item.criterioDataInicial;
    chaves.incluirDevolucao = contexto_.parametroMesa("INCLUIR_DEVOLUCAO_PEPS").toDouble() == 1;
    const DadosPeps dados = carregaDadosPeps(conexao(), chaves);

    const DecisaoPeps decisao = VerificaPeps(
        parametros, CaixaPeps{leitura_.codigoProduto, leitura_.dataValidade, leitura_.dataProducao},
        dados);
    if (decisao.codigo_produto_msg) codigo_produto_msg = *decisao.codigo_produto_msg;
    if (decisao.data_base_msg) data_base_msg = *decisao.data_base_msg;
    if (decisao.peps.recusou()) return decisao.peps;
    if (decisao.peps.avisou()) {
        const Recusa& m = decisao.peps.mensagem();
        MostraMensagemExpedicao(m.mensagem, m.tamanho, m.comoRotulo, m.detalhes);
    }
    return decisao.campanha;
}

ResultadoPasso EstacaoExpedicao::verificaMercadoDestinoDoItem(const DadosItemLeitura& item) {
    if (item.idDestinoAbate.isNullOrEmpty()) return ResultadoPasso::continua();
    const DadosMercadoDestino dados = carregaMercadoDestino(
        conexao(), {item.idDestinoAbate, leitura_.idLoteEntrada, contexto_.empresaRomaneio});
    return verificaMercadoDestino(dados, leitura_.banda);
}

ResultadoPasso EstacaoExpedicao::estornaCaixa() {
    // Reversal mode takes the box back instead of shipping it.
    if (!Estorno) return ResultadoPasso::continua();
    leitura_.encerrada = true;
    return EstornaLeitura(*this, modoEstorno, leitura_.numeroCaixa).passo;
}

ResultadoPasso EstacaoExpedicao::confirmaPesoLinhaPendura() {
    // A hanging-line box whose weight the station confirms: the scale's stabilised
    // weight becomes the lot's shipped weight (the weighing flow fills this in).
    return ResultadoPasso::continua();
}

void EstacaoExpedicao::encerraComRecusa(const ResultadoPasso& resultado) {
    // Rolled back before the message: no dialog waits on the reading's transaction.
    FinalizaGravacao(false);
    desligaArquivoBalanca();
    CodBarra.clear();
    if (resultado.silenciosa()) return;
    leitura_.vErro = true;
    const Recusa& m = resultado.mensagem();
    MostraMensagemExpedicao(m.mensagem, m.tamanho, m.comoRotulo, m.detalhes);
}

void EstacaoExpedicao::limpezaFinal() {
    controles_["Edit_Carcaca"].texto = QString();
    controles_["EditCodBarra"].texto = QString();
    leitura_.peso = 0;
}

}  // namespace estacao
