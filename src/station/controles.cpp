/*
 * Answers the logic's questions about controls, with defaults for unset properties, and drops the
 * one-shot orders once the window has applied them.
 */
#include "station/controles.h"

namespace estacao {

const EstadoControle* Controles::procura(const QString& nome) const {
    auto it = estados_.constFind(nome);
    return it == estados_.constEnd() ? nullptr : &it.value();
}

bool Controles::visivel(const char* nome) const {
    const EstadoControle* e = procura(QString::fromLatin1(nome));
    // Unknown names read as hidden and disabled; a known control with the property unset reads as
    // visible and enabled, but unchecked (see marcado).
    return e && e->visivel.value_or(true);
}

bool Controles::habilitado(const char* nome) const {
    const EstadoControle* e = procura(QString::fromLatin1(nome));
    return e && e->habilitado.value_or(true);
}

bool Controles::marcado(const char* nome) const {
    const EstadoControle* e = procura(QString::fromLatin1(nome));
    return e && e->marcado.value_or(false);
}

// Visibility, enablement, checks, captions and geometry persist; only texts, dates and the focus
// request are dropped.
void Controles::consumeOrdens() {
    for (EstadoControle& e : estados_) {
        e.texto.reset();
        e.data.reset();
    }
    foco.clear();
}

}  // namespace estacao
