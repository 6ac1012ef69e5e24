#pragma once

#include <QList>
#include <functional>
#include <memory>
#include <string_view>

#include "database/session.h"
#include "desk/abertura/abertura_romaneio.h"
#include "desk/fechamento/fechamento_romaneio.h"
#include "desk/fechamento/liberacao_carga.h"
#include "desk/mesa_expedicao.h"
#include "ui/forms/single_form.h"

namespace Ui {
class TF_ExpedicaoNovoCliente;
}
namespace app {
class Interaction;
}
class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QTableView;

namespace desk {
class ModeloRomaneios;
}

// The manifest desk "Expedição" (F_ExpedicaoNovo): the load manifests of a company and
// period with their status and colour, and the actions on a whole manifest. Other
// screens read the current manifest, the desk's parameter queries and its public
// fields from it.
class TF_ExpedicaoNovo : public TF_Single_Form {
    Q_OBJECT
public:
    TF_ExpedicaoNovo(db::Session& session, app::Interaction& interaction,
                     QWidget* parent = nullptr);
    // `ambiente` replaces the workstation's name, work folder or clock (tests).
    TF_ExpedicaoNovo(db::Session& session, app::Interaction& interaction,
                     desk::AmbienteMesa ambiente, QWidget* parent = nullptr);
    ~TF_ExpedicaoNovo() override;

    // Settings of this station and company, read when the desk is shown.
    QString& arquivo_balanca;
    QString& porta_impressora;
    QString& clausula_in;
    bool& BalancaParametrizada;
    bool& utilizaValidacaoCapacidadeCarga;
    int& versao_controle_estoque;

    // The list and parameter queries (Q_Romaneio, Q_Parametros, Q_ParametroBalanca,
    // Q_Empresa) and the rules behind the window.
    desk::MesaExpedicao& mesa() { return *mesa_; }
    db::Session& session() { return session_; }
    app::Interaction& interaction() { return interaction_; }

    // The current manifest row of the list.
    int linhaAtual() const;
    db::Value campoRomaneio(std::string_view coluna) const;
    db::Value sequencialRomaneioAtual() const;
    // Rows selected in the grid, in list order.
    QList<int> linhasSelecionadas() const;
    // Key of the company box (null without a company).
    db::Value codigoEmpresa() const;
    // Item of "Espécie de Embarque": 0 Misto, 1 Caixas, 2 Tendal.
    int rdgEspecieEmbarqueItemIndex() const;
    void setRdgEspecieEmbarqueItemIndex(int index);
    // The current caption of B_EncerrarRomaneio ("Encerrar &Romaneio" or
    // "Desfazer Encerramento"); the ending action goes by it.
    QString captionEncerrarRomaneio() const;

    // Controls.
    QComboBox* combo_empresas() const;
    QDateEdit* AdrockDateTimeEdit1() const;
    QDateEdit* AdrockDateTimeEdit2() const;
    QCheckBox* cbPendente() const;
    QCheckBox* cbProcesso() const;
    QCheckBox* cbConcluido() const;
    QGroupBox* rdgEspecieEmbarque() const;
    QTableView* DBGrid1() const;
    QAction* b_contar() const { return b_contar_; }
    QAction* b_imprimir() const { return b_imprimir_; }
    QAction* B_EncerrarRomaneio() const { return b_encerrar_; }
    QAction* b_fechamento() const { return b_fechamento_; }
    QAction* B_EstornarFechamento() const { return b_estornar_; }
    QAction* B_LiberarCarga() const { return b_liberar_; }

    // Validates the filter and re-opens the list and the parameter queries. A filter
    // error is shown and stops the handler (silent abort).
    virtual void AtualizaRomaneio();
    // Re-opens the list after an action and keeps the current manifest when it is
    // still listed; otherwise the row now at its position (the last row when the list
    // got shorter).
    virtual void ReabreRomaneios();
    // Opening precondition: the station's scale is set up or fed by a file; otherwise
    // a warning and a silent abort.
    void PossuiBalancaParametrizada();

    // The loading station that opening a manifest shows: creates it for the manifest
    // the opening chain validated (handed over, never read back from the list), with
    // the caption "Detalhes da Expedição" and the given Estorno. Supplied by whoever
    // creates the desk; unset, opening shows no station.
    std::function<std::unique_ptr<desk::EstacaoCarregamento>(const desk::DadosAbertura& romaneio,
                                                             bool estorno)>
        criaEstacao;

    // Actions on the manifests. b_contarClick opens the current manifest for loading
    // (desk::AberturaRomaneio); b_imprimirClick checks the selection and fills
    // clausula_in, then opens the report (abreRelatorio); b_fechamentoClick closes the
    // current manifest and B_EstornarFechamentoClick reverses a closing
    // (desk::FechamentoRomaneio); B_EncerrarRomaneioClick ends the selected manifests'
    // shipping or reopens the current one, by the button's caption; B_LiberarCargaClick
    // releases the current manifest's overweight load (desk::LiberacaoCarga). Each
    // re-reads the list afterwards, keeping the current manifest when still listed.
    virtual void b_contarClick();
    virtual void b_imprimirClick();
    virtual void B_EncerrarRomaneioClick();
    virtual void b_fechamentoClick();
    virtual void B_EstornarFechamentoClick();
    virtual void B_LiberarCargaClick();

    // Sorts the list by a grid column (title click), ascending.
    virtual void DBGrid1TitleClick(int coluna);

protected:
    void FormShow() override;
    // The shipping report of the manifests in clausula_in.
    virtual void abreRelatorio() {}
    // The dialogs of the closing actions and of the load release (approval, manifest
    // editor, searches, password, justification); tests script them.
    virtual desk::OperacoesFechamento operacoesFechamento();
    virtual desk::OperacoesLiberacaoCarga operacoesLiberacaoCarga();
    // Button states that follow the current row (after every move in the list).
    virtual void Q_RomaneioAfterScroll();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TF_ExpedicaoNovo(db::Session& session, app::Interaction& interaction,
                     std::unique_ptr<desk::MesaExpedicao> mesa, QWidget* parent);
    void montaBarra();
    void montaGrade();
    void ligaEventos();
    desk::FiltroRomaneios filtro() const;
    // Shows the list's rows and makes `linha` current (-1: none), then runs the
    // after-scroll handling once.
    void mostraRomaneios(int linha);
    void aplicaEstado(const desk::EstadoBotoes& estado);
    // Runs an action of the tool bar or pop-up menu; while it runs, nothing refreshes
    // the list under it.
    void executaAcao(const std::function<void()>& acao);

    db::Session& session_;
    app::Interaction& interaction_;
    std::unique_ptr<desk::MesaExpedicao> mesa_;
    std::unique_ptr<Ui::TF_ExpedicaoNovoCliente> ui_;
    desk::ModeloRomaneios* modelo_ = nullptr;
    QButtonGroup* especie_ = nullptr;
    QAction* b_contar_ = nullptr;
    QAction* b_imprimir_ = nullptr;
    QAction* b_encerrar_ = nullptr;
    QAction* b_fechamento_ = nullptr;
    QAction* b_estornar_ = nullptr;
    QAction* b_liberar_ = nullptr;
    QAction* separadorLiberar_ = nullptr;
    bool mostrando_ = false;  // the list is being reloaded: no after-scroll
    int acoesEmCurso_ = 0;    // actions running (nested through their dialogs)
};
