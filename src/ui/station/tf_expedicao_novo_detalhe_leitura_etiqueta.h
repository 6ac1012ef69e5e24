#pragma once

#include <QStringList>
#include <memory>
#include <vector>

#include "station/leitura_etiquetas.h"
#include "ui/forms/filter.h"

namespace Ui {
class TF_ExpedicaoNovoDetalheLeituraEtiquetaCliente;
}
namespace db {
class Connection;
}
namespace estacao {
class OperadorEstacao;
}
class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QStandardItemModel;
class QTableView;

// "Etiquetas Lidas": the labels of a multiple reading, collected one by one (each
// checked as it arrives) until the pieces informed are read; then the dialog closes by
// itself with OK and the station registers the list. Modeless and on top of the
// station; it can be left only through OK or "&Cancela" (which empties the list).
class TF_ExpedicaoNovoDetalheLeituraEtiqueta : public TFilter5 {
    Q_OBJECT
public:
    TF_ExpedicaoNovoDetalheLeituraEtiqueta(db::Connection& conn, estacao::OperadorEstacao& operador,
                                           QWidget* parent = nullptr);
    ~TF_ExpedicaoNovoDetalheLeituraEtiqueta() override;

    // Set by the station before each use (prepara sets the first two).
    double qtd_registros = 0;
    QString CodigoProduto;
    bool manualEstacao = false;  // the station's CheckBoxManual
    QString tipoLeitor;          // the workstation's reader type
    QString numero_rastreabilidade;
    // What the carcass labels' checks take from the station (set with the product).
    estacao::ContextoLeituraEtiquetas contexto;

    // Empties the list and sets the pieces expected and the product.
    void prepara(int pecas, const QString& codigoProduto);
    // The labels read, in reading order (Q_Etq's CODBAR_ETIQUETA).
    QStringList etiquetas() const { return lidas_; }
    // The rows of the list as plain values, for the station to register after the weighing.
    const std::vector<estacao::EtiquetaLida>& etiquetasLidas() const { return linhas_; }

    // The entry of a label: the station puts its text in edtCodBarManual and calls it.
    void edtCodBarManualExit();
    // Checks one label; on false the operator has been told why.
    bool validaEtiqueta(const QString& vCodigoBarras);
    void AtualizaResumoEtiquetas();
    void edtQuantidadePecasExit();

    void SpeedButton2Click() override;
    void SpeedButton1Click() override;

    QTableView* grdEtq() const;
    QLineEdit* edtCodBarManual() const;
    QCheckBox* cbCodBarManual() const;
    QCheckBox* ckbImprimirEtiquetaParaCadaPeca() const;
    QLabel* lblLidas() const;
    QLabel* lblRestantes() const;
    QSpinBox* edtQuantidadePecas() const;

protected:
    void FormShow() override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void esvazia();
    bool manual() const;

    db::Connection& conn_;
    estacao::OperadorEstacao& operador_;
    std::unique_ptr<Ui::TF_ExpedicaoNovoDetalheLeituraEtiquetaCliente> ui_;
    QStandardItemModel* Q_Etq_ = nullptr;
    QStringList lidas_;
    std::vector<estacao::EtiquetaLida> linhas_;
    estacao::EtiquetaLida ultimaValidada_;
    bool resultadoDado_ = false;
};
