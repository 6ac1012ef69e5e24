#pragma once

#include <QString>

#include "desk/fechamento/liberacao_carga.h"
#include "ui/forms/toolbar_form.h"

namespace app {
class Interaction;
}
class QAction;
class QPlainTextEdit;

// "Justificativa Liberação Carga Máxima": the release row being made (code, manifest,
// user, date), the reason "Motivo" and the vehicle's figures. "&Confirmar" accepts a
// reason of at least 20 characters (a shorter one is warned about and the dialog stays
// open); "&Sair" and Esc cancel.
class TF_ExpedicaoNovoJustificativaLiberacaoCarga : public forms::ToolbarForm {
    Q_OBJECT
public:
    TF_ExpedicaoNovoJustificativaLiberacaoCarga(const desk::DadosLiberacaoCarga& dados,
                                                app::Interaction& interaction,
                                                QWidget* parent = nullptr);

    QString motivo() const;
    QPlainTextEdit* MOTIVO_LIBERACAO() const { return motivo_; }
    QAction* B_Confirmar() const { return confirmar_; }
    QAction* B_Sair() const { return sair_; }

    void B_ConfirmarClick();

private:
    app::Interaction& interaction_;
    QPlainTextEdit* motivo_ = nullptr;
    QAction* confirmar_ = nullptr;
    QAction* sair_ = nullptr;
};
