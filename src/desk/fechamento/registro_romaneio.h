#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

#include "database/value.h"

namespace db {
class Connection;
}

namespace desk {

// The closing data of one manifest while it is edited: every column of the manifest
// as the desk reads it (names upper case), with the value read and the value now.
// Saving writes the editable columns (kColunasGravadas) back.
class RegistroRomaneio {
public:
    // The manifest's row; nullopt when it does not exist.
    static std::optional<RegistroRomaneio> le(db::Connection& conn,
                                              const db::Value& sequencialRomaneio);
    // A row made of the given values (read and current alike).
    explicit RegistroRomaneio(QHash<QString, db::Value> valores = {});

    db::Value valor(const QString& campo) const { return novos_.value(campo.toUpper()); }
    db::Value antigo(const QString& campo) const { return antigos_.value(campo.toUpper()); }
    void define(const QString& campo, const db::Value& valor);
    // Some column differs from the value read, compared as text.
    bool alterado() const;
    db::Value sequencial() const { return antigo(QStringLiteral("SEQUENCIAL_ROMANEIO")); }
    // Puts the values read back (the editor was cancelled or its save failed and the
    // operator starts again).
    void descarta() { novos_ = antigos_; }
    // The values now become the values read (after a save).
    void confirma() { antigos_ = novos_; }

private:
    QHash<QString, db::Value> antigos_;
    QHash<QString, db::Value> novos_;
};

// The manifest columns a save writes, in the update's order.
const QStringList& colunasGravadas();

}  // namespace desk
