#pragma once

#include <QString>
#include <vector>

#include "database/value.h"

namespace rotinas {

// What an editing screen knows about the record on it: whether it is open, whether it
// holds any row, the editing state and each field's old and new value. Screens build
// it from their form; RegistroAlterado decides whether leaving would lose changes.
struct EstadoRegistro {
    enum class Estado { Consulta, Edicao, Insercao };

    struct Campo {
        QString nome;
        db::Value valorAntigo;
        db::Value valorNovo;
        bool blob = false;
        bool blobModificado = false;  // a blob's content was replaced in this edit
    };

    bool aberto = true;
    bool vazio = false;
    Estado estado = Estado::Consulta;
    std::vector<Campo> campos;
};

// False for no record, a closed one or one without rows. Otherwise true at the first
// field, in order, that shows a change: a modified blob (in any state); in edit, a
// field whose new and old values differ as text; in insert, a field that is not null.
bool RegistroAlterado(const EstadoRegistro* registro);

}  // namespace rotinas
