#pragma once

#include <QString>

#include "devices/impressao/impressora_texto.h"

namespace ui {

// The system printer as a text device through Qt Print Support: each line of text is
// drawn as a line of the page in a fixed-width font, with new pages as needed.
class ImpressoraTextoQt : public impressao::ImpressoraTexto {
public:
    // The workstation's default printer.
    ImpressoraTextoQt() = default;
    // A PDF file instead of a printer (previews and tests).
    explicit ImpressoraTextoQt(QString arquivoPdf) : arquivoPdf_(std::move(arquivoPdf)) {}

    void ImprimeLinhas(const QStringList& linhas) override;

private:
    QString arquivoPdf_;
};

}  // namespace ui
