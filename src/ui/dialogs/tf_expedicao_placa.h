#pragma once

#include <memory>

#include "database/value.h"
#include "ui/forms/filter.h"

namespace Ui {
class TF_ExpedicaoPlacaCliente;
}
namespace db {
class Connection;
}
class QLineEdit;

// The vehicle plate of a manifest being opened (caption "Placa", "Digite a Placa do
// Veículo:"): MaskEdit1 takes a plate as three letters, a blank, a digit, a letter or
// digit and two digits, in upper case. "&OK" (also Enter in the plate) closes the
// dialog and looks for the truck's open weighing for the manifest in
// sequencial_romaneio (desk::BuscaPesagemAberta); "&Cancela" closes it with cancelou.
class TF_ExpedicaoPlaca : public TFilter {
    Q_OBJECT
public:
    explicit TF_ExpedicaoPlaca(db::Connection& conn, QWidget* parent = nullptr);
    ~TF_ExpedicaoPlaca() override;

    db::Value sequencial_romaneio;  // set by the caller
    db::Value id_pesagem;           // the weighing found, or null
    bool pesagem_ok = false;        // a usable weighing was found
    bool cancelou = false;          // the operator cancelled

    QLineEdit* MaskEdit1() const;
    // Prefills the plate (a stored plate, with or without its blank or hyphen).
    void setPlaca(const QString& placa);

    void B_OKClick() override;
    void B_CancelaClick() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    db::Connection& conn_;
    std::unique_ptr<Ui::TF_ExpedicaoPlacaCliente> ui_;
};
