#pragma once

#include <memory>

#include "desk/abertura/abertura_romaneio.h"

class QDialog;

namespace desk {

// A loading station window as opening shows it: modally, over the desk. The window is
// released with the returned object.
std::unique_ptr<EstacaoCarregamento> estacaoModal(std::unique_ptr<QDialog> janela);

}  // namespace desk
