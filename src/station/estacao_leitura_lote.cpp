// Batch readings: a hook rack, the multiple-label list and a hanging-line pallet stand
// for several boxes weighed at once; each box goes through the reading with its share.
#include "estacao_expedicao.h"

namespace estacao {

// Not built yet: a batch reading registers nothing.
bool EstacaoExpedicao::lerEtiquetaGancheira(const QString&, Milesimos) { return false; }
bool EstacaoExpedicao::lerMultiplasEtiquetas(const QString&, Milesimos) { return false; }
bool EstacaoExpedicao::IdentificaPalletTendal() { return false; }
bool EstacaoExpedicao::PesaPalletTendal(Milesimos) { return false; }

}  // namespace estacao
