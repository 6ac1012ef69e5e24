#pragma once

#include <QString>

namespace impressao {

// Where finished label texts go: a printer port named as the workstation names it
// ("GENERIC", "TSPRN", "socket://host:9100", "LPT1"). Throws ErroImpressao when the
// port cannot take the text.
class DestinoImpressao {
public:
    virtual ~DestinoImpressao() = default;
    virtual void EnviarImpressora(const QString& texto, const QString& porta) = 0;
};

}  // namespace impressao
