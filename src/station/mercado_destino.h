#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "database/value.h"
#include "station/decimal_exato.h"
#include "station/resultado_passo.h"

// The destination-market requirements of a box whose order item is sold to a slaughter
// destination (id_destino_abate of the item, an export market). The market may demand
// that the carcass the box was cut from has an allowed origin ("procedência"), an
// allowed Chile classification, pH within limits, enough maturation in the chilling
// chamber, an age class within its chronology and no disqualifying anomaly. The carcass
// is found through the quarter (quira_pcp.quarteio) linked to the box's lot, so only
// boxes of a quartering weighing can pass. Data the requirements need and do not find
// refuses the box, saying what is missing: an export box is never shipped unchecked.
namespace estacao {

// The destination (Q_VerificaDestino); numeric columns are 0 when null.
struct DestinoAbate {
    QString sigla;
    QString descricao;
    bool ph = false;                 // ph = 1: the carcass's pH is checked
    bool tempoMaturacao = false;     // tempo_maturacao = 1: its maturation time is checked
    bool classificadoAbate = false;  // classificado_abate = 1: disqualifying anomalies
    bool exigenciaCronologia = false;
    // "S" traceability model 3, "B" 2, "N" 1, anything else 0.
    QString modeloRastreabilidade;
    DecimalExato qtdeTempoMaturacao;  // hours
    DecimalExato mesMinimoCronologia;
    DecimalExato mesMaximoCronologia;
    DecimalExato minimoPh;
    DecimalExato limitePh;
    DecimalExato minimoPhMaturado;
    DecimalExato limitePhMaturado;
};

// Age class of a carcass in months (quira_pec.idade: meses_inicio, meses_fim).
struct FaixaIdade {
    DecimalExato minima;
    DecimalExato maxima;
};

// The carcass of the box (Q_LocalizaRegistroAbate): its slaughter record through the
// quarter of the box's lot.
struct RegistroAbateCaixa {
    db::Value idRegistroAbate;
    db::Value idLoteAbate;  // null: the record has no slaughter lot
    // The box lot's procedencia, else the record's procedencia_final, else the slaughter
    // lot's destination; null when none of them is set.
    db::Value idDestinoProcedencia;
    std::optional<FaixaIdade> idade;  // nullopt: the record has no age class
    QString classificacaoChileA;
    QString classificacaoChileB;
    // Side of the carcass the quarter was cut from (1 A, 2 B); 0 when not recorded.
    int bandaQuarteio = 0;
};

// The allowed-origin row of the destination for the carcass's origin
// (quira_pec.destino_abate_procedencia with the origin's destination row).
struct ProcedenciaDestino {
    QString siglaProcedencia;
    QString descricaoProcedencia;
    bool permitir = false;
    bool exigeClassificacaoChile = false;
    // Allowed Chile classifications, separated by ';'.
    QString classificacoesPermitidas;
};

// One row of the carcass's pH and chamber history (Q_VerificaPH): a chamber opening
// with the carcass's pH reading, or the traceability data of a box received from
// outside (its sanitary maturation as hours).
struct HistoricoPH {
    QString camara;  // chamber number " - " description; empty for a received box
    // Whole hours between the chamber's closing and opening (the maturation hours of a
    // received box); nullopt when a date is missing.
    std::optional<DecimalExato> horas;
    bool maturacao = false;
    std::optional<DecimalExato> valorPh;
    QString resultadoClassificacao;  // "EX", "NR", "NE" from the pH entry
};

// What the requirements read for one box and one destination.
struct DadosMercadoDestino {
    // habilitado_ue of the company's livestock parameters is 1.
    bool habilitadoUE = false;
    std::optional<DestinoAbate> destino;        // nullopt: no such destination
    std::optional<RegistroAbateCaixa> carcaca;  // nullopt: no quartering data
    // What desclassifica_destino_abate says of the carcass's slaughter lot; empty: not
    // disqualified.
    QString loteDesclassificado;
    std::optional<ProcedenciaDestino> procedencia;  // nullopt: origin not configured
    // The history in a fixed order: chamber openings by closing date (oldest first), then
    // received-box rows; the first row is the one maturation and classification read.
    std::vector<HistoricoPH> historicoPH;
    // The destination's disqualifying reasons found in the carcass's anomaly history
    // (Q_VerificaDesclassificacao), in the order of their descriptions.
    QStringList motivosDesclassificacao;
};

// The traceability model of a destination: "S" 3, "B" 2, "N" 1, anything else 0.
int modeloRastreabilidade(const QString& modelo);

// Q_ClassificacaoChile: whether a classification is one of the ';'-separated list
// (values compared trimmed; an empty classification is never allowed).
bool classificacaoChilePermitida(const QString& classificacoesPermitidas,
                                 const QString& classificacao);

// Every requirement of the destination, in order: quartering data, disqualified slaughter
// lot, allowed origin and Chile classification, pH, maturation, chronology,
// disqualifying anomalies. bandaLeitura is the side the reading decoded, used when the
// quarter does not record its own. The first failure refuses (size 16, as label).
ResultadoPasso verificaMercadoDestino(const DadosMercadoDestino& dados, int bandaLeitura);

}  // namespace estacao
