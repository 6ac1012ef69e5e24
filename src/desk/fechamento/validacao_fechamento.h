#pragma once

#include <QString>

#include "database/value.h"

namespace app {
class Interaction;
}
namespace db {
class Connection;
}

namespace desk {

class RegistroRomaneio;

// What the closing validation reads besides the row: the editor's state and the desk's
// parameter.
struct ContextoValidacao {
    bool placaVisivel = true;             // the editor's plate block (dbEdtPlaca) is shown
    bool pedidoCteVisivel = false;        // the editor's CT-e order field is shown
    bool solicitaPlacaExpedicao = false;  // desk parameter SOLICITA_PLACA_EXPEDICAO = 1
};

// Where the editor puts the focus after a refusal.
enum class CampoRecusado { Nenhum, PedidoCte };

struct ResultadoValidacao {
    bool valido = true;
    CampoRecusado campo = CampoRecusado::Nenhum;
};

// Freight with transport: the freight modality is neither 2 nor 9.
bool freteComTransporte(const db::Value& modalidadeFrete);

// The closing validation every save of a manifest's closing data passes
// (Q_RomaneioBeforePost), its checks in their fixed order: plate, seal, carrier,
// plate's state and make, delivery sector (its id is set from its code), hooks against
// the bone-in load, the carrier's transport-document order, the weighing, active
// carrier, driver and deliverers, the vehicle. The first refusal is shown and
// returned; nothing is written.
ResultadoValidacao Q_RomaneioBeforePost(db::Connection& conn, app::Interaction& interaction,
                                        RegistroRomaneio& registro,
                                        const ContextoValidacao& contexto);

// The checks of a transport-document order for a carrier (registered, issued by that
// carrier, neither closed nor cancelled, with a balance): the first refusal is shown
// and false returned.
bool verificaPedidoCte(db::Connection& conn, app::Interaction& interaction,
                       const db::Value& idCtePedido, const db::Value& sequencialTransportadora);

// A vehicle of the fleet (the equipment).
struct Veiculo {
    bool existe = false;
    QString descricao;  // at most 30 characters
    QString placa;
    bool ativo = false;
};
Veiculo leVeiculo(db::Connection& conn, const db::Value& codigoVeiculo);
// Not found: "Atenção! Veículo não localizado. Verifique!"; inactive: "... Inativo ...";
// each a warning, false returned.
bool verificaVeiculo(app::Interaction& interaction, const Veiculo& veiculo);

// The carrier is a third party: it exists and its tax number matches no company of the
// plant.
bool TransportadoraTerceira(db::Connection& conn, const db::Value& sequencialTransportadora);

}  // namespace desk
