#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <string_view>

#include "database/query.h"
#include "database/value.h"
#include "desk/lista_romaneios.h"
#include "desk/regras_mesa.h"

namespace app {
class Interaction;
}

namespace desk {

// What the desk takes from the workstation; tests replace each part.
struct AmbienteMesa {
    // The workstation name (rotinas::NomeTerminal when unset).
    std::function<QString()> nomeTerminal;
    // Folder of the workstation's PORT.INI (diretorioTrabalhoPadrao() when empty).
    QString diretorioTrabalho;
    // Today's date (the server's date when unset).
    std::function<QDate()> hoje;
};

// The module's local work folder: the system temporary folder followed by "MORVELIA".
QString diretorioTrabalhoPadrao();

// Days the initial period reaches back from today.
inline constexpr int kDiasPeriodoInicial = 15;

// The manifest desk without its widgets: the queries it lists and reads its
// parameters from, the per-station and per-company settings other screens read, the
// filter checks and the rules that follow the current row. The window binds its
// controls to it; every method runs on the caller's thread and lets database errors
// through.
class MesaExpedicao {
public:
    MesaExpedicao(db::Connection& conn, app::Interaction& interaction, AmbienteMesa ambiente = {});

    // Settings read when the desk is shown.
    QString arquivo_balanca;   // configuration arquivo_balanca_expedicao
    QString porta_impressora;  // label printer port of this station
    QString clausula_in;       // manifest numbers of the report, "1,2,3"
    bool BalancaParametrizada = false;
    bool utilizaValidacaoCapacidadeCarga = false;
    int versao_controle_estoque = 0;

    db::Query Q_Empresa;
    db::Query Q_Romaneio;
    db::Query Q_Parametros;
    db::Query Q_ParametroBalanca;

    // Start-up values for the controls.
    struct Inicio {
        db::Value empresa;                   // company box key
        QDate dataInicial;                   // today minus 15 days
        QDate dataFinal;                     // today
        bool especieEmbarqueVisivel = true;  // false with stock control version 2
        bool liberarCargaVisivel = false;
    };
    // Reads the configuration, the current company, the station's printer port (the
    // workstation's PORT.INI overriding the database), the stock control version and
    // the company list, in that order.
    Inicio inicia();
    // "&Fechamento" is hidden with invoicing by order.
    bool fechamentoVisivel();

    // Validates the filter. On a failure shows its error, closes the list when the
    // failure calls for it and returns the failure (the caller moves the focus and
    // stops). Otherwise re-opens the list, the sale parameters and the station's
    // scale parameters and returns Nenhuma. The current row is left to the caller
    // (see moveParaLinha).
    FalhaFiltro atualizaRomaneio(const FiltroRomaneios& filtro);
    // Re-opens the sale parameters of a company.
    void reabreParametros(const db::Value& codigoEmpresa);

    // Re-opens the list with its current text and parameters and returns the row to
    // make current (linhaAposReabrir): the same manifest when still listed, else the
    // same position clamped to the list, -1 when empty.
    int reabreRomaneios();
    // Sorts the list by one of its columns, ascending (title click), and re-opens it.
    void ordenaPorColuna(int coluna);

    const db::Result& romaneios() const { return Q_Romaneio.result(); }
    bool listaAberta() const { return Q_Romaneio.isOpen(); }
    int quantidadeRomaneios() const;

    // Makes a row current (after every move in the list) and gives the button states
    // that follow it; -1 for no row.
    EstadoBotoes moveParaLinha(int linha);
    int linhaAtual() const { return linhaAtual_; }
    // A column of the current row; null without a current row.
    db::Value campoAtual(std::string_view coluna) const;
    db::Value sequencialRomaneioAtual() const { return campoAtual("SEQUENCIAL_ROMANEIO"); }
    // A column of any row of the list.
    db::Value campo(int linha, std::string_view coluna) const;
    FigurasLinha figuras(int linha) const;

    // Precondition of opening a manifest: a scale file or a scale parameter row for
    // this station. Otherwise warns and stops silently.
    void PossuiBalancaParametrizada();

    // Fills clausula_in with the manifest numbers of the selected rows (in list
    // order). With no row selected, says so and returns false.
    bool preparaImpressao(QList<int> linhasSelecionadas);

    QString nomeTerminal() const;
    QString diretorioTrabalho() const;
    QDate hoje() const;

private:
    db::Connection& conn_;
    app::Interaction& interaction_;
    AmbienteMesa ambiente_;
    int linhaAtual_ = -1;
};

}  // namespace desk
