#pragma once

#include <QStringList>

namespace impressao {

// The workstation's system printer used as a text device ("TSPRN"): every line is
// printed as a line of text on the page. Throws std::exception when it cannot print.
class ImpressoraTexto {
public:
    virtual ~ImpressoraTexto() = default;
    virtual void ImprimeLinhas(const QStringList& linhas) = 0;
};

}  // namespace impressao
