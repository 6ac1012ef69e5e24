/*
 * Reads the label layout of one length from the parameter tables and checks it, and keeps each
 * layout in a per-length cache for the station's session. carcaLayout binds the length with an
 * empty related column, turns each row into an item with its column name trimmed and uppercased,
 * and throws when the layout reports a configuration error. It also answers whether a company
 * prints the long label.
 */
#include "station/layouts.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "database/connection.h"
#include "database/query.h"
#include "station/consultas_estacao.h"

namespace estacao {

LayoutEtiqueta carregaLayout(db::Connection& conn, int campoChave) {
    db::Query q(sql::parametroCodigoBarras());
    q.bind("CAMPO_CHAVE", campoChave).bind("COLUNA_RELACIONADA", QString());
    const db::Result& r = q.open(conn);
    // Values beyond int stay beyond the bounds instead of wrapping into them.
    auto inteiro = [](const db::Value& v) {
        // For example, a stored position of 5,000,000,000 becomes INT_MAX, which the layout's
        // bounds check then refuses.
        return static_cast<int>(std::clamp<std::int64_t>(v.toInt(), INT_MIN, INT_MAX));
    };
    QList<ItemLayout> itens;
    for (int i = 0; i < r.rowCount(); ++i)
        itens.push_back({r.value(i, "COLUNA_RELACIONADA").toString().trimmed().toUpper(),
                         inteiro(r.value(i, "POSICAO")), inteiro(r.value(i, "QTD_DIGITOS"))});
    LayoutEtiqueta layout(campoChave, std::move(itens));
    if (const std::optional<QString> erro = layout.erroConfiguracao())
        throw LayoutInvalido(erro->toStdString());
    return layout;
}

bool imprimeEmpresa(db::Connection& conn, const db::Value& codigoEmpresa) {
    if (codigoEmpresa.isNullOrEmpty()) return false;
    db::Query q(sql::imprimeEmpresa());
    q.bind("CODIGO_EMPRESA", codigoEmpresa);
    return q.open(conn).scalar().toInt() == 1;
}

const LayoutEtiqueta& CacheLayouts::layout(db::Connection& conn, int campoChave) {
    auto it = layouts_.find(campoChave);
    // A layout that throws is never inserted, so the next lookup of that length reads the tables
    // again instead of returning a broken entry.
    if (it == layouts_.end()) it = layouts_.insert(campoChave, carregaLayout(conn, campoChave));
    return it.value();
}

}  // namespace estacao
