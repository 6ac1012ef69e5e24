#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "database/value.h"

namespace impressao {

// One value a printing routine offers to a layout's data statement.
struct TParametrosEtiqueta {
    QString nome;
    db::Value valor;
    // The value's data type; the value is bound with it as it is.
    db::Value::Kind tipoDados = db::Value::Kind::Null;
};

// The values offered to a layout's data statement, in the order they were added.
class TParametrosEtiquetaList {
public:
    void Add(TParametrosEtiqueta parametro) { itens_.push_back(std::move(parametro)); }
    void Add(const QString& nome, db::Value valor) {
        const db::Value::Kind tipo = valor.kind();
        itens_.push_back({nome, std::move(valor), tipo});
    }
    int Count() const { return static_cast<int>(itens_.size()); }
    const TParametrosEtiqueta& Get(int posicao) const { return itens_.at(posicao); }
    // The first value named `ParamName` ignoring case; null when none is.
    const TParametrosEtiqueta* GetParam(const QString& ParamName) const {
        for (const TParametrosEtiqueta& p : itens_)
            if (p.nome.compare(ParamName, Qt::CaseInsensitive) == 0) return &p;
        return nullptr;
    }

private:
    std::vector<TParametrosEtiqueta> itens_;
};

}  // namespace impressao
