#pragma once

#include <QHash>
#include <QString>
#include <functional>

#include "database/value.h"
#include "desk/fechamento/editor_romaneio.h"
#include "desk/fechamento/pesquisas_fechamento.h"
#include "ui/forms/toolbar_form.h"

class AbaCertificadoSanitario;
class QAction;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTableView;
class QWidget;

// "Detalhes Romaneio" (F_ExpedicaoNovoRomaneioDetalhe): the closing data of one manifest
// over desk::EditorRomaneio. Each field is named by its column (the plate dbEdtPlaca,
// its state cmbUF, the CT-e order edtPedidoCTe); leaving a code field looks it up, F3
// or its button "..." searches it; "Horário Lacre" takes "hh:mm"; the plates carry the
// national mask unless the company or a customer is abroad; "&Grava" (Ctrl+S)
// validates and saves with the closing's webhook and closes; "&Sair" and Esc close
// without saving. The tab "&Carga" lists the manifest's orders; the tab
// "Ce&rtificado Sanitário Nacional" (companies that keep them) its certificates.
class TF_ExpedicaoNovoRomaneioDetalhe : public forms::ToolbarForm {
    Q_OBJECT
public:
    using Pesquisador = std::function<db::Value(const desk::Pesquisa&)>;

    TF_ExpedicaoNovoRomaneioDetalhe(desk::EditorRomaneio& editor, Pesquisador pesquisa,
                                    QWidget* parent = nullptr);
    ~TF_ExpedicaoNovoRomaneioDetalhe() override;

    QLineEdit* campo(const QString& coluna) const { return campos_.value(coluna); }
    QComboBox* cmbUF() const { return uf_; }
    QComboBox* modalidadeFrete() const { return modalidade_; }
    QTableView* gradePedidos() const { return pedidos_; }
    QLabel* quantidadePedidos() const { return quantia_; }
    QTabWidget* abas() const { return abas_; }
    AbaCertificadoSanitario* certificado() const { return certificado_; }
    QAction* B_Grava() const { return grava_; }
    QAction* B_Sair() const { return sair_; }
    bool gravou() const { return gravou_; }

    // Leaving a field: its text goes into the row and a code field is looked up; false
    // when the look-up refused it (the focus goes back to it).
    bool saiCampo(const QString& coluna);
    // F3 or the field's button: the field's search; a choice fills it and is looked up.
    void pesquisaCampo(const QString& coluna);
    void B_GravaClick();

protected:
    void FormShow() override;

private:
    void monta();
    QLineEdit* criaCampo(const QString& coluna, const QString& objeto, bool maiusculas,
                         bool somenteLeitura);
    // The row's values into the controls, and what is shown and enabled.
    void mostra();
    // The plates' national mask (or none) and the container number's mask.
    void aplicaMascaras();
    void leControles();
    desk::Pesquisa pesquisaDe(const QString& coluna);

    desk::EditorRomaneio& editor_;
    Pesquisador pesquisa_;
    QHash<QString, QLineEdit*> campos_;
    QHash<QString, QList<QWidget*>> grupos_;  // controls shown or hidden together
    QComboBox* uf_ = nullptr;
    QComboBox* modalidade_ = nullptr;
    QButtonGroup* transporte_ = nullptr;
    QTabWidget* abas_ = nullptr;
    QTableView* pedidos_ = nullptr;
    QLabel* quantia_ = nullptr;
    AbaCertificadoSanitario* certificado_ = nullptr;
    QAction* grava_ = nullptr;
    QAction* sair_ = nullptr;
    bool gravou_ = false;
    bool iniciado_ = false;
};
