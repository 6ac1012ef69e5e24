/*
 * Connects the item closing and invoicing release, which work on a connection and keys, to the
 * station: the item and order keys come from the station's current grid rows. The closing result
 * then decides whether to switch the scale file off or refresh the closed item.
 */
#include "station/estacao_encerramento.h"

#include "station/estacao_estorno.h"
#include "station/estacao_expedicao.h"
#include "station/registro_leitura.h"

namespace estacao {

ResultadoEncerramento B_EncerraClick(EstacaoExpedicao& estacao,
                                     const std::function<LoginLiberacao()>& login) {
    // Read before closing, so the refresh targets the item that was closed.
    const db::Value item = estacao.campoItem("SEQUENCIAL_ITEM_PEDIDO");
    const ResultadoEncerramento r =
        B_EncerraClick(estacao.conexao(), estacao.operador(), item, login);
    if (r.tipo == ResultadoEncerramento::Tipo::SemPermissao) estacao.desligaArquivoBalanca();
    if (r.tipo == ResultadoEncerramento::Tipo::Encerrado && !estacao.LendoMultiplasEtiquetas &&
        !estacao.vLendoPalletTendal)
        atualizaItensNoItem(estacao, item);
    return r;
}

bool b_liberar_faturamentoClick(EstacaoExpedicao& estacao) {
    return LiberaFaturamento(estacao.conexao(), estacao.campoPedido("SEQUENCIAL_PEDIDO"));
}

}  // namespace estacao
