#pragma once

#include <QString>

namespace db {
class Connection;
}

// The manifest's counts of hooks and pallets (QUIRA_VEN.ROMANEIO), typed at the station
// by operators allowed to give them.
namespace estacao {

inline constexpr char kSemPermissaoPalletGancho[] =
    "Usuário não tem permissão para executar essa operação!";

// Which of the two counts the connection's user may give (QUIRA_RH.FUNCIONARIO by
// username). A user without an employee row may give neither.
struct PermissaoPalletGancho {
    bool ganchos = false;
    bool pallets = false;
    bool nenhuma() const { return !ganchos && !pallets; }
};
PermissaoPalletGancho LePermissaoPalletGancho(db::Connection& conn);

// Q_QtdePalletGancho: the manifest's counts (:SEQUENCIAL_ROMANEIO); and its update
// object UPD_QtdePalletGancho, which writes both counts back by the manifest.
QString sqlQtdePalletGancho();
QString sqlUpdQtdePalletGancho();

}  // namespace estacao
