/*
 * Wraps a dialog as a loading station whose mostra runs it modally. The wrapper owns the dialog,
 * so destroying the returned object destroys the window.
 */
#include "ui/desk/estacao_modal.h"

#include <QDialog>

namespace desk {

namespace {

class EstacaoModal : public EstacaoCarregamento {
public:
    explicit EstacaoModal(std::unique_ptr<QDialog> janela) : janela_(std::move(janela)) {}
    void mostra() override { janela_->exec(); }

private:
    std::unique_ptr<QDialog> janela_;
};

}  // namespace

std::unique_ptr<EstacaoCarregamento> estacaoModal(std::unique_ptr<QDialog> janela) {
    return std::make_unique<EstacaoModal>(std::move(janela));
}

}  // namespace desk
