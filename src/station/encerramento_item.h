#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "database/value.h"
#include "station/figuras_item.h"
#include "station/quantidade_exata.h"

namespace app {
class Interaction;
}
namespace db {
class Connection;
}

namespace estacao {

struct LoginLiberacao;

// Texts of the manual closing of an item.
inline constexpr char kCaptionAdvertencia[] = ".:: Advertência ::.";
inline constexpr char kPedidoJaFaturado[] =
    "O pedido selecionado já se encontra faturado, por favor verifique!";
inline constexpr char kItemSemLeitor[] =
    "A Forma de Expedição do item selecionado está setado como \"Sem Leitor\", por favor "
    "verifique!";
// "A quantidade Expedida está fora da margem de tolerância aceitável(<lower> a <upper>),
// por favor verifique!" with both bounds as "###,###,##0.000".
QString msgForaDaTolerancia(Milesimos inferior, Milesimos superior);

// What the manual closing of an item decides on, read under the item's lock.
struct DadosEncerramento {
    QString situacaoPedido;
    QString modoEmbarque;  // "L": loaded with the reader
    // The first container product of the order; without one the weight is not checked.
    bool temContainer = false;
    bool desativarTolerancia = false;
    QString tipoTolerancia;              // "P" kilograms, anything else percentage
    Milesimos pesoTolerancia = 0;        // kg
    Milesimos percentTolerancia = 0;     // %
    Milesimos quantidadePesoPedido = 0;  // ordered weight (units × net weight for units)
    Milesimos pesoTotal = 0;             // weight registered against the item
    bool triangular = false;             // a triangular export's reception names the order
    QString codigoProduto;
    QString numeroPedido;
};

// The accepted shipped weight, both bounds inclusive; off without a container product
// or when it disables the check.
struct JanelaTolerancia {
    bool ativa = false;
    Milesimos inferior = 0;
    Milesimos superior = 0;
    bool operator==(const JanelaTolerancia&) const = default;
};
JanelaTolerancia janelaTolerancia(const DadosEncerramento& d);

// The refusals of a manual closing in their order (order invoiced, item not loaded with
// the reader, shipped weight outside the window); nothing when the item may close.
std::optional<QString> recusaEncerramento(const DadosEncerramento& d);

// "(ENCERRAMENTO) - PRODUTO : … - PEDIDO : …".
QString logEncerramentoManual(const QString& produto, const QString& pedido);

// The outcome of a manual closing.
struct ResultadoEncerramento {
    enum class Tipo {
        Cancelado,     // the login was cancelled or refused: nothing happened
        SemPermissao,  // the user may not close items (the scale-file switch goes off)
        Recusado,      // a refusal or a database error; `mensagem` was shown
        Encerrado      // closed, logged and committed
    };
    Tipo tipo = Tipo::Cancelado;
    QString mensagem;
    FigurasItem figuras;  // the item afterwards (Encerrado)
};

// Closes an item by hand in one short transaction: locks the item (and its order),
// reads what the refusals need, and when none applies closes it, marks a triangular
// export's receptions, recomputes its figures and writes its two log rows (the user of
// the login, then the connection's user), all committed together. Shows nothing.
ResultadoEncerramento EncerraItemManual(db::Connection& conn, const db::Value& item,
                                        const QString& usuarioLogin);

// B_EncerraClick without its grids: the login (TF_Verifica_Senha with encerra_item), the
// right, then EncerraItemManual; refusals as warnings (".:: Advertência ::."), a database
// error as its own text with the error icon and an empty caption.
ResultadoEncerramento B_EncerraClick(db::Connection& conn, app::Interaction& operador,
                                     const db::Value& item,
                                     const std::function<LoginLiberacao()>& login);

// Q_LiberaFaturamento: the order is shipped (EXPEDIDO 1) exactly when every item of it
// is; its own statement, committed by itself outside a transaction. Returns the
// order's EXPEDIDO afterwards.
bool LiberaFaturamento(db::Connection& conn, const db::Value& sequencialPedido);

}  // namespace estacao
