#pragma once

#include <QList>
#include <QString>

#include "devices/impressao/envio_grf.h"

namespace db {
class Connection;
}

namespace impressao {

// Keys of quira.clausula_in the GRF dialogs use: the layouts in use (filled by whoever
// opens the package dialog) and the packages chosen for sending.
inline constexpr int kChaveLayoutsGRF = 99;
inline constexpr int kChavePacotesGRF = 1;

// A package of graphic files as the package grid shows it.
struct PacoteGRF {
    double idPacote = 0;
    QString descricao;
    bool selecionado = false;
};

struct LayoutUtilizado {
    double idLayout = 0;
    QString descricao;
};

// Every package in number order (Q_Grf), those a layout in use (key 99) needs already
// marked: every package linked to any of them, however many layouts share it.
QList<PacoteGRF> PacotesGRF(db::Connection& conn);

// The layouts in use (key 99) in number order (Q_Layout).
QList<LayoutUtilizado> LayoutsUtilizados(db::Connection& conn);

// The files of the marked packages (Q_GrfItem), every one marked and in package order:
// key 1 is cleared and filled with the marked packages first.
QList<ArquivoGRF> ArquivosDosPacotes(db::Connection& conn, const QList<PacoteGRF>& pacotes);

}  // namespace impressao
