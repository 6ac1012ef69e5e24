#pragma once

#include <utility>

#include "station/etiqueta.h"

namespace estacao {

// What one step of a reading decides: the reading goes on, goes on after a warning the
// operator sees, or ends with a refusal. A refusal is a value: the station shows its
// message, rolls back what the reading holds and ends the reading. A refusal without a
// text ends the reading silently (the same label read again within ten seconds).
class ResultadoPasso {
public:
    enum class Tipo { Continua, Aviso, Recusa };

    static ResultadoPasso continua() { return ResultadoPasso(Tipo::Continua, {}); }
    static ResultadoPasso aviso(Recusa mensagem) {
        return ResultadoPasso(Tipo::Aviso, std::move(mensagem));
    }
    static ResultadoPasso recusa(Recusa mensagem) {
        return ResultadoPasso(Tipo::Recusa, std::move(mensagem));
    }
    static ResultadoPasso recusa(QString texto, int tamanho, bool comoRotulo = false,
                                 bool detalhes = false) {
        return recusa(Recusa{std::move(texto), tamanho, comoRotulo, detalhes});
    }
    static ResultadoPasso aviso(QString texto, int tamanho, bool comoRotulo = false,
                                bool detalhes = false) {
        return aviso(Recusa{std::move(texto), tamanho, comoRotulo, detalhes});
    }
    static ResultadoPasso recusaSilenciosa() { return ResultadoPasso(Tipo::Recusa, {}); }

    Tipo tipo() const { return tipo_; }
    bool recusou() const { return tipo_ == Tipo::Recusa; }
    bool avisou() const { return tipo_ == Tipo::Aviso; }
    // The message of a warning or refusal; empty text for a silent refusal.
    const Recusa& mensagem() const { return mensagem_; }
    bool silenciosa() const { return recusou() && mensagem_.mensagem.isEmpty(); }

    bool operator==(const ResultadoPasso&) const = default;

private:
    ResultadoPasso(Tipo tipo, Recusa mensagem) : tipo_(tipo), mensagem_(std::move(mensagem)) {}
    Tipo tipo_;
    Recusa mensagem_;
};

}  // namespace estacao
