#pragma once

#include <QScopeGuard>
#include <QString>

#include "database/value.h"
#include "station/estacao_expedicao.h"

// Helpers shared by the files that make up the loading station.
namespace estacao {

// The weighing panel's controls (shown for every station but the reader-only one).
inline const char* const kPainelPesagem[] = {
    "AdrockGroupBox1", "rbEmbarqueLeitor", "rbEmbarqueBalanca", "lblLote",
    "NumEdit1",        "SpeedButton2",     "lblTara",           "NumEdit2",
    "lblProduto",      "NumEdit3",         "SpeedButton3",      "Label18",
    "lblQuantidade",   "NumEdit4",         "lblPeso",           "Label3D1",
    "B_Confirma",      "B_Desativa",       "lblDataProducao",   "AdrockDateTimeEdit1",
    "lblFator",        "nedtFatorPesagem", "Label23",           "Bevel1",
    "Bevel2",          "Label3D2"};
// Shown but not editable until the scale mode takes them.
inline const char* const kPesagemDesabilitados[] = {
    "NumEdit1",      "SpeedButton2", "SpeedButton3",     "NumEdit2", "NumEdit3",
    "NumEdit4",      "Label3D1",     "lblLote",          "lblTara",  "lblProduto",
    "lblQuantidade", "lblPeso",      "nedtFatorPesagem", "lblFator"};

// The weighing's inputs and their searches: enabled in scale mode with a production line,
// disabled in reader mode.
inline const char* const kEntradasPesagem[] = {"NumEdit1",         "SpeedButton2",       "NumEdit2",
                                               "NumEdit3",         "SpeedButton3",       "NumEdit4",
                                               "nedtFatorPesagem", "AdrockDateTimeEdit1"};

inline QString texto(const db::Value& v) { return v.toString().trimmed(); }

// The message details belong to one reading: its label from the start, so that a
// refusal before the box is decoded does not show the previous box, and nothing once
// it ends, so that no later message shows this box.
[[nodiscard]] inline auto detalheDaLeitura(EstacaoExpedicao& estacao, const QString& etiqueta) {
    estacao.DefineDetalheMensagem(etiqueta, QStringLiteral("0"), 0, 0, 0, 0);
    return qScopeGuard(
        [&estacao] { estacao.DefineDetalheMensagem(QString(), QStringLiteral("0"), 0, 0, 0, 0); });
}

}  // namespace estacao
