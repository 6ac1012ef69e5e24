#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <stdexcept>

namespace db {
class Connection;
}

namespace integracoes {

// The "operacao" of a webhook document: "delete" for 'D', "insert" for 'I', "update"
// for any other letter.
QString RetornaOperacao(QChar letra);

// A manifest the document cannot describe (not sealed, no orders, an order without
// items); what() is the operator's text. Nothing is sent.
class ErroDocumentoExpedicao : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The shipping document of a closed manifest for the webhook, as UTF-8 JSON text with
// its members in this order: "documento" ("Expedicao"), "operacao" (RetornaOperacao of
// `operacao`), "id_integracao" (the manifest number) and "dados": the manifest
// (company, number, dates, seal, the truck weighing's net and gross weights, plate,
// freight, carrier, document id) with "pedidos", each order (number, the customer's
// CNPJ) with its "itens" (product code, shipped quantity, weight).
//
// Read on `conn`, so that a closing's changes not yet committed are what is sent.
// Throws ErroDocumentoExpedicao when the manifest is not sealed, has no orders or has
// an order without items; database errors propagate.
QByteArray DocumentoExpedicao(db::Connection& conn, const QString& romaneio, QChar operacao);

}  // namespace integracoes
