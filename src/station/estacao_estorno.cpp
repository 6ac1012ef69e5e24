/*
 * Turns the station's state into reversal requests and applies what they return. pedidoDaEstacao
 * builds a PedidoEstorno from the current order, the manifest, and the batch's user and motive,
 * and parametrosDaEstacao adds the flags derived from the station's parameter sets. EstornaCaixa
 * then runs on the main connection. After a reversal, the box counter goes down, the batch is
 * counted through `modo` (leaving reversal mode when it is complete), and the items grid is
 * reopened on the affected item with the totals refreshed.
 */
#include "station/estacao_estorno.h"

#include "database/connection.h"
#include "station/estacao_expedicao.h"

namespace estacao {

namespace {

// The labels shipped in the manifest (QUANTIDADE_ETIQUETA of the totals), the most a
// batch may take back.
int etiquetasExpedidas(EstacaoExpedicao& estacao) {
    // The totals are opened only when closed, so an open result is reused. An empty result gives
    // 0, so nothing may be taken back.
    if (!estacao.Q_Totalizacao_Romaneio.isOpen()) estacao.AtualizaTotalizacao();
    const db::Result& t = estacao.Q_Totalizacao_Romaneio.result();
    return t.isEmpty() ? 0 : static_cast<int>(t.first("QUANTIDADE_ETIQUETA").toInt());
}

ParametrosEstorno parametrosDaEstacao(EstacaoExpedicao& estacao) {
    ParametrosEstorno p;
    // Needs both conditions: with UTILIZA_REMESSA_ARMAZENAGEM 1 but ArquivoImportacao set, the
    // check is off.
    p.verificaCaixasImportadas =
        estacao.contexto().parametroMesa("UTILIZA_REMESSA_ARMAZENAGEM").toDouble() == 1 &&
        !estacao.ArquivoImportacao;
    // Either the sale's traceability labels or the station's quartering switch is enough, but only
    // when weight confirmation is 1.
    p.quarteiaNaExpedicao =
        (estacao.parametroVenda("UTILIZA_ETIQUETA_RAST").toDouble() == 1 ||
         estacao.parametroEstacao("UTILIZA_QUARTEIO_EXPEDICAO").toDouble() == 1) &&
        estacao.v_confirma_peso_expedicao == 1;
    return p;
}

PedidoEstorno pedidoDaEstacao(EstacaoExpedicao& estacao, const ModoEstorno& modo) {
    PedidoEstorno p;
    // Null when the order grid has no current row (campoPedido returns an empty value).
    p.sequencialPedido = estacao.campoPedido("SEQUENCIAL_PEDIDO");
    p.sequencialRomaneio = estacao.contexto().sequencialRomaneio;
    p.usuarioEstorno = modo.usuario;
    p.motivo = modo.codigoMotivoEstorno;
    return p;
}

// A reversal done: the OK sound and the batch counted; true when that ended it.
bool contaEstorno(EstacaoExpedicao& estacao, ModoEstorno& modo) {
    estacao.SomOK();
    // False while the batch still expects boxes. Only the count that completes it leaves the mode
    // and redraws it.
    if (!modo.contaEstorno()) return false;
    modo.sai();
    aplicaModoEstorno(estacao, modo);
    return true;
}

}  // namespace

// The first row whose SEQUENCIAL_ITEM_PEDIDO equals `item` as a double becomes current. Without a
// match the grid stays where AbreItensPedido left it, and the totals are refreshed either way.
void atualizaItensNoItem(EstacaoExpedicao& estacao, const db::Value& item) {
    estacao.AbreItensPedido();
    const db::Result& itens = estacao.Q_Itens.result();
    for (int i = 0; i < itens.rowCount(); ++i) {
        if (itens.value(i, "SEQUENCIAL_ITEM_PEDIDO").toDouble() == item.toDouble()) {
            estacao.moveItem(i);
            break;
        }
    }
    estacao.AtualizaTotalizacao();
}

void aplicaModoEstorno(EstacaoExpedicao& estacao, const ModoEstorno& modo) {
    estacao.Estorno = modo.ativo;
    // UsuarioEstorno is only written on entry, so leaving the mode keeps the last user.
    if (modo.ativo) estacao.UsuarioEstorno = modo.usuario;
    const ApresentacaoModo a = apresentacaoModo(modo.ativo);
    estacao.controles()["B_Processo"].titulo = a.tituloBotao;
    estacao.controles()["pnlEstorno"].visivel = a.painelEstorno;
    // Runs after Estorno is set, so the reading mode follows the new state.
    estacao.ConfiguraModoLeitura();
}

void B_ProcessoClick(EstacaoExpedicao& estacao, ModoEstorno& modo,
                     const DialogosEstorno& dialogos) {
    estacao.UltimaTag = db::Value();
    estacao.controles()["NumEdit4"].texto = QStringLiteral("1");
    // The batch starts from the flag the station shows, so AlternaModoEstorno toggles from the
    // real state.
    modo.ativo = estacao.Estorno;
    // The shipped label count caps the batch quantity. The mode is redrawn only when
    // AlternaModoEstorno reports a change.
    if (AlternaModoEstorno(estacao.conexao(), estacao.operador(), etiquetasExpedidas(estacao),
                           dialogos, modo))
        aplicaModoEstorno(estacao, modo);
    // Focus returns to the label edit whether or not the mode changed.
    estacao.controles().focaliza("EditCodBarra");
}

ResultadoEstornoEstacao EstornaLeitura(EstacaoExpedicao& estacao, ModoEstorno& modo,
                                       const QString& numeroCaixa) {
    ResultadoEstornoEstacao r;
    // PosicionaComposicaoEstorno: the composition grid on the component the box is part of.
    estacao.LocalizaCapoteDaCaixa(numeroCaixa);
    PedidoEstorno pedido = pedidoDaEstacao(estacao, modo);
    pedido.numeroCaixa = numeroCaixa;
    pedido.parametros = parametrosDaEstacao(estacao);
    r.estorno = EstornaCaixa(estacao.conexao(), pedido);
    // A refusal is handed back before the counter or the batch is touched.
    if (!r.estorno->estornou()) {
        r.passo = r.estorno->recusa;
        return r;
    }
    // The counter never goes below 0.
    if (estacao.contador_caixas > 0) --estacao.contador_caixas;
    // The batch is counted before the items are reopened, so the mode shown is settled first.
    r.modoEncerrado = contaEstorno(estacao, modo);
    atualizaItensNoItem(estacao, r.estorno->sequencialItemPedido);
    return r;
}

bool EstornaSemEtiqueta(EstacaoExpedicao& estacao, ModoEstorno& modo, const QString& idLote) {
    // Both the reversal-mode check and the lookup use the trimmed id; a blank id is refused.
    if (!estacao.Estorno || idLote.trimmed().isEmpty()) return false;
    PedidoEstorno pedido = pedidoDaEstacao(estacao, modo);
    pedido.idLoteSemEtiqueta = idLote.trimmed();
    const ResultadoEstorno r = EstornaCaixa(estacao.conexao(), pedido);
    // A missing registration returns false, so the caller reports an unknown label. Any other
    // refusal is shown here and counts as handled.
    if (r.tipo == ResultadoEstorno::Tipo::NaoEncontrado) return false;
    if (!r.estornou()) {
        estacao.desligaArquivoBalanca();
        const Recusa& m = r.recusa.mensagem();
        estacao.MostraMensagemExpedicao(m.mensagem, m.tamanho, m.comoRotulo, m.detalhes);
        return true;
    }
    contaEstorno(estacao, modo);
    atualizaItensNoItem(estacao, r.sequencialItemPedido);
    return true;
}

}  // namespace estacao
