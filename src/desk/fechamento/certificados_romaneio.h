#pragma once

#include <QList>
#include <QString>

#include "database/value.h"

namespace db {
class Connection;
}

namespace desk {

// One national sanitary certificate of a manifest (Q_Certificado).
struct CertificadoRomaneio {
    db::Value id;    // ID_ROMANEIO_CERTIFICADO
    QString numero;  // CERTIFICADO_SANITARIO_NACIONAL
};

// The national sanitary certificates of a manifest, written at once, each statement on
// its own (they do not wait for the editor's save and do not go back with it). A row
// without a number is never written.
class CertificadosRomaneio {
public:
    CertificadosRomaneio(db::Connection& conn, db::Value sequencialRomaneio);

    QList<CertificadoRomaneio> lista();
    // A new certificate: its id from QUIRA_VEN.SQ_ROMANEIO_CERTIFICADO; null (nothing
    // written) for a blank number.
    db::Value adiciona(const QString& numero);
    // A certificate's new number; a blank number writes nothing and gives false (the
    // row keeps its number).
    bool altera(const db::Value& id, const QString& numero);
    void exclui(const db::Value& id);

private:
    db::Connection& conn_;
    db::Value sequencialRomaneio_;
};

}  // namespace desk
