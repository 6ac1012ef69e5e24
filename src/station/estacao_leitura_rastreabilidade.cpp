// A label read by the reader (label edit or serial reader) while the scale side weighs
// traceability labels: a stock box whose weight needs no confirmation is labelled and
// shipped at once; any other label waits for its weighing in the carcass field, where the
// confirmation of the weight takes it. Labels already waiting for a weighing (a label
// list, a hanging-line pallet) are dropped only when the operator agrees.
#include "station/dispositivos_estacao.h"
#include "station/estacao_expedicao.h"
#include "station/etiqueta.h"

namespace estacao {

void EstacaoExpedicao::leituraRastreabilidade() {
    const TipoEtiqueta tipo = tipoEtiqueta(CodBarra);
    if (Q_LoteEntrada.result().rowCount() == 0 && !Estorno) {
        MostraMensagemExpedicao(QStringLiteral("Etiqueta não localizada ou já Expedida!"), 20);
        CodBarra.clear();
        controles_["EditCodBarra"].texto = QString();
        controles_["Edit_Carcaca"].texto = QString();
        return;
    }
    if (Estorno) {
        // The label is taken back at once (a hook rack's label was taken back by the
        // entry already).
        {
            const EstacaoOcupada ocupada(dispositivos_);
            ProcessaLeituraEtiqueta();
        }
        CodBarra.clear();
        return;
    }
    NumEdit3Exit();
    const double multiplas =
        tipo == TipoEtiqueta::Rastreabilidade
            ? detalheProduto("MULTIPLAS_ETQ_EXPEDICAO").toDouble()
            : Q_LoteEntrada.result().first("MULTIPLAS_ETQ_EXPEDICAO").toDouble();
    multiplas_etiquetas = entradasPesagem.pecas > 1 && multiplas == 1;
    // "No" keeps the labels waiting for a weighing and ignores this one.
    if (!descartaEtiquetasAguardando()) {
        CodBarra.clear();
        controles_["EditCodBarra"].texto = QString();
        return;
    }
    if (tipo != TipoEtiqueta::Rastreabilidade)
        LeuProdutoCompostoBalanca =
            Q_LoteEntrada.result().first("PRODUTO_COMPOSTO").toDouble() == 1;
    // A stock box whose weight needs no confirmation is labelled and shipped at once.
    if (tipo != TipoEtiqueta::Rastreabilidade && tipo != TipoEtiqueta::Gancheira &&
        !LeuProdutoCompostoBalanca && utiliza_quebra_frio != 1 && !multiplas_etiquetas) {
        {
            const EstacaoOcupada ocupada(dispositivos_);
            GeraEtiquetaRastreabilidade();
        }
        CodBarra.clear();
        return;
    }
    if ((utiliza_quebra_frio == 1 || multiplas_etiquetas) && !CodBarra.isEmpty() &&
        tipo != TipoEtiqueta::Gancheira) {
        if (multiplas_etiquetas && abreLeituraEtiquetas) abreLeituraEtiquetas(CodBarra);
        SelecionaItemPedido();
    }
    // Any other label waits in the carcass field for the weighing's confirmation.
    controles_["Edit_Carcaca"].texto = CodBarra.trimmed().toUpper();
}

}  // namespace estacao
