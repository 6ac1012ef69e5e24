#pragma once

#include <QString>
#include <stdexcept>

namespace impressao {

// The step at which a printer port failed; the senders word their messages by it.
enum class EtapaPorta { Abrir, Escrever, Fechar };

// A printer port that failed, with what the system said (for the operator's second
// line; never a secret).
class FalhaPorta : public std::runtime_error {
public:
    FalhaPorta(EtapaPorta etapa, const QString& detalhe)
        : std::runtime_error(detalhe.toStdString()), etapa_(etapa), detalhe_(detalhe) {}
    EtapaPorta etapa() const { return etapa_; }
    const QString& detalhe() const { return detalhe_; }

private:
    EtapaPorta etapa_;
    QString detalhe_;
};

}  // namespace impressao
