// A label read by the reader (label edit or serial reader) while the scale side weighs
// traceability labels: the label waits for its weighing in the carcass field, where the
// confirmation of the weight takes it. Labels already waiting for a weighing (a label
// list, a hanging-line pallet) are dropped only when the operator agrees.
#include "station/estacao_expedicao.h"
#include "station/modo_estorno.h"

namespace estacao {

namespace {

constexpr char kPerguntaEtiquetasAguardando[] =
    "Existem Etiquetas Aguardando a Pesagem, Deseja Cancelar as mesmas e ler esta nova "
    "Etiqueta?";

}  // namespace

bool EstacaoExpedicao::descartaEtiquetasAguardandoPesagem() {
    const bool aguardando =
        !etiquetasLidas.empty() || (vLendoPalletTendal && !cdsPalletTendal.empty());
    if (!aguardando) return true;
    if (operador_.ask(app::Interaction::Icon::Confirmation,
                      QString::fromUtf8(kPerguntaEtiquetasAguardando),
                      QString::fromUtf8(kCaptionConfirmacao),
                      app::Interaction::Buttons::YesNo) != app::Interaction::Answer::Yes)
        return false;
    etiquetasLidas.clear();
    cdsPalletTendal.clear();
    vLendoPalletTendal = false;
    LendoMultiplasEtiquetas = false;
    return true;
}

void EstacaoExpedicao::leituraRastreabilidade() {
    // In reversal mode the label is taken back at once (a hook rack's label was taken
    // back before).
    if (Estorno) {
        ProcessaLeituraEtiqueta();
        CodBarra.clear();
        return;
    }
    // "No" keeps the waiting labels and ignores this one.
    if (!descartaEtiquetasAguardandoPesagem()) {
        CodBarra.clear();
        controles_["EditCodBarra"].texto = QString();
        return;
    }
    controles_["Edit_Carcaca"].texto = CodBarra.trimmed().toUpper();
}

}  // namespace estacao
