#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "database/value.h"

namespace desk {

// Captions and hints of the manifest-ending button; the closing action reads the
// caption to know which way it goes.
inline constexpr char kCaptionEncerrar[] = "Encerrar &Romaneio";
inline constexpr char kHintEncerrar[] = "Encerra o Romaneio Selecionado";
inline constexpr char kCaptionDesfazer[] = "Desfazer Encerramento";
inline constexpr char kHintDesfazer[] =
    "Desfaz o Encerramento da Expedição do Romaneio Selecionado";

// What the button rules read about the current row of the list.
struct LinhaAtual {
    bool existe = false;                // the list has a current row
    long long pedidos = 0;              // PEDIDOS
    long long expedidos = 0;            // EXPEDIDOS
    QString localExpedicao;             // LOCAL_EXPEDICAO
    bool romaneioEncerrado = false;     // no item of its orders is unshipped
    bool possuiLiberacaoCarga = false;  // its weighing already has a maximum-load release
    bool possuiPesagem = false;         // it (or its master) has a weighing
};

struct EstadoBotoes {
    bool detalhes = false;    // b_contar
    bool fechamento = false;  // b_fechamento
    bool encerrar = false;    // B_EncerrarRomaneio
    QString captionEncerrar;
    QString hintEncerrar;
    // B_LiberarCarga; untouched (nullopt) while the button is hidden.
    std::optional<bool> liberarCarga;
};

// Button states after every move in the list. "&Fechamento" needs every order
// shipped; "Encerrar &Romaneio" turns into "Desfazer Encerramento" on an ended
// manifest and is disabled for manifests shipped from the store ('M'); "&Liberar
// Carga" needs a manifest with a weighing (a release belongs to one) and without a
// release yet. Without a current row the buttons that
// act on one are disabled.
EstadoBotoes estadoBotoes(const LinhaAtual& linha, bool liberarCargaVisivel);

// Font colour of a list row.
enum class CorLinha {
    Selecionada,  // white: selected row
    Concluido,    // green
    Processo,     // blue
    Pendente,     // black
};

struct FigurasLinha {
    long long pedidos = 0;
    long long expedidos = 0;
    long long faturados = 0;
    long long temItemLote = 0;
};

CorLinha corLinha(const FigurasLinha& figuras, bool selecionada);

// The row to make current after the list is opened again: the row of the manifest
// that was current when it is still listed; otherwise the row at the same position,
// or the last row when the list got shorter; -1 for an empty list.
int linhaAposReabrir(const QList<db::Value>& sequenciais, const db::Value& sequencialAnterior,
                     int linhaAnterior);

// The manifest numbers of the report, in list order, separated by ",".
QString montaClausulaIn(const QList<db::Value>& sequenciaisSelecionados);

// Texts of the desk's own messages.
QString mensagemSelecioneRomaneios();
QString mensagemBalancaNaoParametrizada(const QString& estacao);

}  // namespace desk
