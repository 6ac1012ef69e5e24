/*
 * Decides from a screen's snapshot of its record whether any field holds an unsaved change.
 */
#include "record_state.h"

namespace rotinas {

bool RegistroAlterado(const EstadoRegistro* registro) {
    if (!registro || !registro->aberto || registro->vazio) return false;
    using Estado = EstadoRegistro::Estado;
    for (const auto& campo : registro->campos) {
        // Blob fields count only by their flag, never by comparing values.
        if (campo.blob) {
            if (campo.blobModificado) return true;
            continue;
        }
        if (registro->estado == Estado::Edicao &&
            campo.valorNovo.toString() != campo.valorAntigo.toString())
            return true;
        // In Consulta neither test applies, so only a modified blob returns true.
        if (registro->estado == Estado::Insercao && !campo.valorNovo.isNull()) return true;
    }
    return false;
}

}  // namespace rotinas
