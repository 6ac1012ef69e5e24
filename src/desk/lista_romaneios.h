#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include "database/value.h"

namespace db {
class Query;
}

namespace desk {

// Program tag of every statement of the manifest desk.
inline constexpr char kTagMesa[] = "/*PRG #7842*/";

// Status texts of the list's SITUACAO column; "NADA" matches none of them.
inline constexpr char kPendente[] = "PENDENTE";
inline constexpr char kProcesso[] = "PROCESSO";
inline constexpr char kConcluido[] = "CONCLUIDO";
inline constexpr char kNada[] = "NADA";

// What the desk's filter controls hold when the list is (re)opened.
struct FiltroRomaneios {
    db::Value codigoEmpresa;  // key of the company box
    QDate dataInicial;        // null: the date edit is empty
    QDate dataFinal;
    bool pendente = true;
    bool processo = true;
    bool concluido = false;
};

// Why the filter does not allow the list to open.
enum class FalhaFiltro {
    Nenhuma,
    SemSituacao,    // no status box checked
    DatasVazias,    // both date edits empty
    InicioAposFim,  // start date after end date
};

// Checks in the order the operator sees them: status boxes, empty dates, date order.
// An empty date on one side only counts as the earliest date, so an empty end date
// after a filled start date is an order error.
FalhaFiltro validaFiltro(const FiltroRomaneios& filtro);
// The error text shown for a failure; empty for Nenhuma.
QString mensagemFalha(FalhaFiltro falha);
// The list is closed after the status and date-order errors and stays as it was
// after the empty-dates error.
bool falhaFechaLista(FalhaFiltro falha);

// The value bound to a status parameter: the status text when its box is checked,
// otherwise "NADA".
QString parametroSituacao(bool marcado, const char* situacao);

// The manifest list (Q_Romaneio): the manifests of a company and period that are not
// cancelled, not closed under invoicing by manifest and have no pending order, with
// their order counts, status and load-release flag; newest first. The text carries
// the "/* Clausula WHERE */" and "/* Clausula ORDER BY */" markers so that the title
// sort can replace its ordering. Parameters: CODIGO_EMPRESA, DATA_INICIAL,
// DATA_FINAL, PENDENTE, PROCESSO, CONCLUIDO. The end day counts up to its last
// instant.
QStringList sqlListaRomaneios();

// Binds the filter to a query holding sqlListaRomaneios().
void vinculaFiltro(db::Query& query, const FiltroRomaneios& filtro);

}  // namespace desk
