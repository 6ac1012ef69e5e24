// Batch readings: a hook rack, the multiple-label list and a hanging-line pallet stand
// for several boxes weighed at once; each box goes through the reading with its share.
//
// Shares are exact thousandths that add up to the weight weighed (partilha_peso.h).
// A hook rack is one transaction: every box of the rack is registered, or none (a refusal
// of any box rolls the rack back). The boxes of a multiple reading and of a hanging-line
// pallet are each one transaction of their own: a refusal stops the batch and keeps the
// boxes registered before it. Labels that belong to a batch are sent after its commit.
#include <QScopeGuard>

#include "app/interaction.h"
#include "database/connection.h"
#include "devices/impressao/etiqueta_gancheira.h"
#include "station/caixas_lote.h"
#include "station/dados_carcaca.h"
#include "station/estacao_auxiliares.h"
#include "station/estacao_expedicao.h"
#include "station/partilha_peso.h"

namespace estacao {

// Where the station stood when a batch began: its order and item, the product it read
// (the composition's when the composition is shown or a capote is read) and whether the
// weighing labels print by themselves.
struct EstacaoExpedicao::PosicaoLote {
    db::Value pedido;
    db::Value item;
    QString codigoProduto;
    db::Value sequencialProduto;
    bool composicao = false;
    bool imprimeEtqAut = false;
};

EstacaoExpedicao::PosicaoLote EstacaoExpedicao::lembraPosicaoLote() {
    PosicaoLote p;
    p.pedido = campoPedido("SEQUENCIAL_PEDIDO");
    p.item = campoItem("SEQUENCIAL_ITEM_PEDIDO");
    p.composicao = controles_.visivel("GB_Composicao") || vComposicaoCapote;
    if (p.composicao) {
        p.codigoProduto = texto(campoComposicao("CODIGO_PRODUTO"));
        p.sequencialProduto = campoComposicao("SEQUENCIAL_PRODUTO");
    } else {
        p.codigoProduto = texto(campoItem("CODIGO_PRODUTO"));
        p.sequencialProduto = campoItem("SEQUENCIAL_PRODUTO");
    }
    p.imprimeEtqAut = controles_.marcado("cbImprimeEtqAut");
    return p;
}

// One box of a batch: its number read as a weighed label (the reading keeps the batch's
// transaction and takes the share as the box's weight). True when the box was registered,
// or in reversal mode taken back.
bool EstacaoExpedicao::leCaixaDoLote(const QString& numeroCaixa, Milesimos peso) {
    CodBarra = numeroCaixa.trimmed();
    const int chave = static_cast<int>(CodBarra.size());
    if (!layout(chave).existe()) {
        MostraMensagemExpedicao(msgParametrizeCodigoBarras(chave, QString()), 19, true);
        desligaArquivoBalanca();
        CodBarra.clear();
        return false;
    }
    const bool estorno = Estorno;
    ExpedicaoPesando = true;
    const auto fim = qScopeGuard([this] {
        ExpedicaoPesando = false;
        CodBarra.clear();
    });
    pesoInformado = emUnidades(peso);
    xquantidadeInformada = 1;
    ProcessaLeituraEtiqueta();
    // A reversal ends the reading by itself; it was done unless it was refused.
    if (estorno) return leitura_.encerrada && !leitura_.vErro;
    return leitura_.gravou;
}

void EstacaoExpedicao::voltaAoPedido(const db::Value& pedido, const db::Value& item) {
    Q_Pedidos.open(conexao());
    ++geracaoPedidos_;
    const db::Result& pedidos = Q_Pedidos.result();
    int linha = pedidos.rowCount() > 0 ? 0 : -1;
    for (int i = 0; i < pedidos.rowCount(); ++i)
        if (pedidos.value(i, "SEQUENCIAL_PEDIDO").toDouble() == pedido.toDouble()) linha = i;
    linhaPedido_ = -1;
    movePedido(linha);
    if (!Q_Itens.isOpen()) return;
    const db::Result& itens = Q_Itens.result();
    for (int i = 0; i < itens.rowCount(); ++i)
        if (itens.value(i, "SEQUENCIAL_ITEM_PEDIDO").toDouble() == item.toDouble()) moveItem(i);
}

// The common end of the multiple-label and hanging-line pallet readings: the batch's
// label when its boxes were registered, the flags down, the orders, items and totals
// read again once, back on the order, item and product the batch began on, and the
// scale waits for the next weighing.
void EstacaoExpedicao::fimDeLote(const PosicaoLote& posicao, bool gravou) {
    // The batch's boxes are committed: its label (a new box number, the whole weight)
    // goes out at once.
    if (gravou && !Estorno && posicao.imprimeEtqAut) GeraEtiquetaPesagem(QString());
    controles_["Edit_Carcaca"].texto = QString();
    LendoMultiplasEtiquetas = false;
    vLendoPalletTendal = false;
    cdsPalletTendal.clear();
    etiquetasLidas.clear();
    voltaAoPedido(posicao.pedido, posicao.item);
    if (posicao.composicao && Q_Composicao.isOpen()) {
        const db::Result& r = Q_Composicao.result();
        for (int i = 0; i < r.rowCount(); ++i)
            if (texto(r.value(i, "CODIGO_PRODUTO")) == posicao.codigoProduto) moveComposicao(i);
        mostraProdutoAtual();
    } else {
        SelecionaItemPedido();
    }
    pesagemAtiva = true;
    numero_caixa_rastreabilidade.clear();
    leitura_.Nova_Pesagem = true;
    EtiquetaClienteUnica = false;
}

// ---- Hook rack -------------------------------------------------------------------------

bool EstacaoExpedicao::lerEtiquetaGancheira(const QString& vCodBarra, Milesimos vPeso) {
    pesandoGancheira = true;
    const auto fim = qScopeGuard([this] {
        pesandoGancheira = false;
        CodBarra.clear();
    });
    const bool estorno = Estorno;
    const QString idGancheira = idDaEtiquetaLote(vCodBarra);
    const std::vector<CaixaGancheira> caixas =
        CarregaCaixasGancheira(conexao(), idGancheira, estorno);
    if (caixas.empty()) {
        MostraMensagemExpedicao(QStringLiteral("Etiqueta de Gancheira não Localizada!"), 19, true);
        desligaArquivoBalanca();
        return false;
    }
    const std::vector<Milesimos> partes = partesIguais(vPeso, static_cast<int>(caixas.size()));
    const db::Value pedido = campoPedido("SEQUENCIAL_PEDIDO");
    const db::Value item = campoItem("SEQUENCIAL_ITEM_PEDIDO");

    // The whole rack in one transaction; each box's registration is a savepoint in it.
    abreTransacaoLeitura();
    bool gravou = false;
    try {
        for (size_t i = 0; i < caixas.size(); ++i) {
            gravou = leCaixaDoLote(caixas[i].numeroCaixa, partes[i]);
            if (!gravou) break;
            // The reversal batch was counted out: the rest of the rack stays shipped.
            if (estorno && !Estorno) break;
        }
    } catch (...) {
        FinalizaGravacao(false);
        voltaAoPedido(pedido, item);
        throw;
    }
    FinalizaGravacao(gravou);
    voltaAoPedido(pedido, item);
    // The rack's label only for a rack that was shipped and committed.
    if (gravou && !estorno && controles_.marcado("cbImprimeEtiquetaCliente"))
        ImprimeEtiquetaGancheira(idGancheira);
    return gravou;
}

void EstacaoExpedicao::ImprimeEtiquetaGancheira(const QString& idGancheira) {
    if (!impressoraEtiquetas) return;
    impressao::PedidoEtiquetaGancheira pedido;
    pedido.idGancheira = idGancheira.toLongLong();
    pedido.codigoEmpresa = codigoEmpresa();
    pedido.porta = porta_impressora.isEmpty() ? contexto_.porta_impressora : porta_impressora;
    pedido.estacao = nomeTerminal;
    pedido.linhaDescricao = linhaProducaoAtual("DESCRICAO").toString();
    pedido.codigoFabrica = linhaProducaoAtual("CODIGO_FABRICA");
    const impressao::ResultadoEtiquetaGancheira r =
        impressao::ImprimeEtiquetaGancheira(conexao(), *impressoraEtiquetas, pedido);
    for (const impressao::MensagemEtiqueta& m : r.mensagens)
        MostraMensagemExpedicao(m.texto, m.fonte);
}

void EstacaoExpedicao::setarPesoExpedidoLoteEntrada(const db::Value& idLoteEntrada,
                                                    Milesimos pesoExpedido) {
    estacao::setarPesoExpedidoLoteEntrada(conexao(), idLoteEntrada, pesoExpedido);
}

// ---- Multiple labels -------------------------------------------------------------------

ContextoLeituraEtiquetas EstacaoExpedicao::contextoLeituraEtiquetas() const {
    ContextoLeituraEtiquetas c;
    c.codigoProduto = produtoMostrado();
    c.codigoEmpresa = codigoEmpresa();
    c.validarSexo = parametroVenda("VALIDAR_SEXO_PRODUTO_EXPEDICAO").toDouble() == 1;
    c.tipoMovimentoEntrada = parametroEstacao("TIPO_MOV_QUARTEIO_ENTRADA");
    c.tipoMovimentoSaida = parametroEstacao("TIPO_MOV_QUARTEIO_SAIDA");
    c.idEnderecoLinha = linhaProducaoAtual("ID_ENDERECO_ALMOXARIFADO");
    return c;
}

// A carcass quarter of the list: its stock box when it has one, else a new box of the
// share made the way a weighing makes one, of the product the batch reads, with the
// quarter row of the label's carcass; both registered in one transaction.
// `interrompe`: the batch stops without the item's recomputation.
bool EstacaoExpedicao::leQuartoDaLista(const EtiquetaLida& etiqueta, Milesimos peso,
                                       const PosicaoLote& posicao, bool& interrompe) {
    gerou_quarteio = false;
    v_expediu_quarteio = false;
    numero_caixa_rastreabilidade = etiqueta.numeroRastreabilidade.trimmed();
    // The carcass of this label is the one its box and quarter are written for.
    carcaca.id_registro_abate = etiqueta.idRegistroAbate;
    carcaca.banda = etiqueta.banda;
    carcaca.tipo_peca = etiqueta.tipoPeca;
    carcaca.id_carcaca_pesagem = etiqueta.idCarcacaPesagem;
    carcaca.historico_estoque.clear();
    carcaca.tipo_movimento_entrada = etiqueta.tipoMovimentoEntrada;
    carcaca.tipo_movimento_saida = etiqueta.tipoMovimentoSaida;
    abreTransacaoLeitura();
    try {
        if (numero_caixa_rastreabilidade.isEmpty()) {
            CaixaPesada caixa;
            caixa.idEnderecoAlmoxarifado = etiqueta.idEnderecoAlmoxarifado.isNullOrEmpty() ||
                                                   etiqueta.idEnderecoAlmoxarifado.toDouble() == 0
                                               ? linhaProducaoAtual("ID_ENDERECO_ALMOXARIFADO")
                                               : etiqueta.idEnderecoAlmoxarifado;
            caixa.codigoAlmoxarifado = etiqueta.codigoAlmoxarifado;
            if (caixa.codigoAlmoxarifado.isNullOrEmpty() ||
                caixa.codigoAlmoxarifado.toDouble() == 0)
                caixa.codigoAlmoxarifado =
                    almoxarifadoDoEndereco(conexao(), caixa.idEnderecoAlmoxarifado);
            if (caixa.codigoAlmoxarifado.isNullOrEmpty()) {
                leitura_.etiqueta_lida = false;
                FinalizaGravacao(false);
                MostraMensagemExpedicao(QStringLiteral("Endereço do Almoxarifado Inválido!!"), 20);
                desligaArquivoBalanca();
                interrompe = true;
                return false;
            }
            numero_caixa_rastreabilidade = GeraNumeroCaixa();
            caixa.numeroCaixa = numero_caixa_rastreabilidade;
            caixa.peso = peso;
            caixa.pecas = 1;
            caixa.codigoProduto = posicao.codigoProduto;
            caixa.insereQuarteio = true;
            caixa.tipoMovimento = etiqueta.tipoMovimentoEntrada;
            caixa.semTaraTotal = true;
            gravaCaixaPesada(caixa);
        }
        gerou_quarteio = true;
        controles_["B_Confirma"].habilitado = true;
        const bool gravou = leCaixaDoLote(numero_caixa_rastreabilidade, peso);
        FinalizaGravacao(gravou);
        return gravou;
    } catch (const app::SilentAbort&) {
        FinalizaGravacao(false);
        interrompe = true;
        return false;
    } catch (...) {
        FinalizaGravacao(false);
        throw;
    }
}

bool EstacaoExpedicao::lerMultiplasEtiquetas(const QString&, Milesimos vPeso) {
    FinalizaGravacao(false);
    const PosicaoLote posicao = lembraPosicaoLote();
    const std::vector<EtiquetaLida> etiquetas = etiquetasLidas;
    if (etiquetas.empty()) return false;
    vProdutoGancheira = posicao.codigoProduto;
    LendoMultiplasEtiquetas = true;
    EtiquetaClienteUnica = false;
    numero_caixa_rastreabilidade.clear();
    const std::vector<Milesimos> partes = partesIguais(vPeso, static_cast<int>(etiquetas.size()));
    const bool etiquetaCliente = controles_.marcado("cbImprimeEtiquetaCliente");
    bool gravou = false;
    bool interrompe = false;
    try {
        for (size_t i = 0; i < etiquetas.size(); ++i) {
            const EtiquetaLida& e = etiquetas[i];
            // Only the first piece gets a customer label unless the dialog asks one each.
            EtiquetaClienteUnica = i > 0 && !imprimirEtiquetaParaCadaPeca;
            if (ehEtiquetaCarcaca(e.codigoBarra.trimmed().toUpper())) {
                gravou = leQuartoDaLista(e, partes[i], posicao, interrompe);
            } else {
                abreTransacaoLeitura();
                gravou = leCaixaDoLote(e.codigoBarra, partes[i]);
                FinalizaGravacao(gravou);
            }
            if (!gravou) break;
            if (etiquetaCliente && !EtiquetaClienteUnica && etiquetaClienteDaCaixa)
                etiquetaClienteDaCaixa(leitura_.numeroCaixa);
            if (vComposicaoCapote) abreComposicao();
        }
        // The item's figures once more, after the whole list.
        if (!interrompe && !posicao.item.isNullOrEmpty())
            conexao().exec(
                "SELECT /*PRG #7843*/ PKG_ITEM_PEDIDO_LOTE.ATUALIZA_ITEM_PEDIDO("
                ":SEQUENCIAL_ITEM_PEDIDO, 1)",
                {{"SEQUENCIAL_ITEM_PEDIDO", posicao.item}});
    } catch (...) {
        fimDeLote(posicao);
        throw;
    }
    fimDeLote(posicao, gravou);
    return gravou;
}

// ---- Hanging-line pallet ---------------------------------------------------------------

bool EstacaoExpedicao::IdentificaPalletTendal() {
    vLendoPalletTendal = false;
    const QString aparado = CodBarra.trimmed();
    if (!aparado.toUpper().startsWith(u'P') || v_confirma_peso_expedicao != 1 || Estorno)
        return false;
    cdsPalletTendal.clear();
    const QString pallet = numeroPallet(aparado);
    const std::optional<std::vector<CaixaPallet>> caixas = CarregaCaixasPallet(conexao(), pallet);
    if (!caixas || caixas->empty()) {
        MostraMensagemExpedicao(QStringLiteral("Pallet não Encontrado ou Desmontado!"), 28);
        desligaArquivoBalanca();
        CodBarra.clear();
        FinalizaGravacao(false);
        controles_.focaliza("Edit_Carcaca");
        return false;
    }
    // Every box must be a hanging-line box that was not quartered elsewhere.
    if (ContaCaixasPalletTendal(conexao(), pallet) != static_cast<int>(caixas->size()))
        return false;
    controles_["NumEdit4"].texto = QString::number(caixas->size());
    entradasPesagem.pecas = static_cast<double>(caixas->size());
    CodBarra = caixas->front().codigoBarra.trimmed();
    cdsPalletTendal = *caixas;
    vLendoPalletTendal = true;
    return true;
}

bool EstacaoExpedicao::PesaPalletTendal(Milesimos peso) {
    if (!vLendoPalletTendal || cdsPalletTendal.empty()) return false;
    FinalizaGravacao(false);
    const PosicaoLote posicao = lembraPosicaoLote();
    vProdutoGancheira = posicao.codigoProduto;
    const std::vector<CaixaPallet> caixas = cdsPalletTendal;
    EtiquetaClienteUnica = false;
    numero_caixa_rastreabilidade.clear();
    std::vector<Milesimos> pesos;
    for (const CaixaPallet& c : caixas) pesos.push_back(c.peso);
    const std::vector<Milesimos> partes = partesProporcionais(peso, pesos);
    bool gravou = false;
    try {
        for (size_t i = 0; i < caixas.size(); ++i) {
            const CaixaPallet& c = caixas[i];
            EtiquetaClienteUnica = i > 0;
            const bool quarto = c.codigoBarra.trimmed().toUpper().startsWith(u'R');
            // Each box with its weighed weight in one transaction.
            abreTransacaoLeitura();
            if (quarto) {
                v_expediu_quarteio = false;
                numero_caixa_rastreabilidade = c.codigoBarra.trimmed();
                gerou_quarteio = true;
                controles_["B_Confirma"].habilitado = true;
            }
            gravou = leCaixaDoLote(c.codigoBarra, partes[i]);
            if (gravou && quarto && v_confirma_peso_expedicao == 1)
                setarPesoExpedidoLoteEntrada(c.idLoteEntrada, partes[i]);
            FinalizaGravacao(gravou);
            if (!gravou) break;
        }
    } catch (...) {
        FinalizaGravacao(false);
        fimDeLote(posicao);
        throw;
    }
    fimDeLote(posicao, gravou);
    return gravou;
}

}  // namespace estacao
