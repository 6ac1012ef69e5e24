#pragma once

#include <QDialog>
#include <memory>

#include "station/detalhe_etiqueta.h"

namespace Ui {
class TF_MensagemExpedicaoNovoDetalheEtiqueta;
}
namespace db {
class Connection;
}
namespace forms {
class QueryTableModel;
}

// "Detalhes das Etiquetas": the older stock boxes of the product of a FIFO refusal,
// grouped by date (qryEtiqueta), and the boxes of the date selected
// (qryEtiquetaDetalhe). Expired boxes are never listed.
class TF_MensagemExpedicaoNovoDetalheEtiqueta : public QDialog {
    Q_OBJECT
public:
    TF_MensagemExpedicaoNovoDetalheEtiqueta(db::Connection& conn,
                                            estacao::FiltroEtiquetasPeps filtro,
                                            QWidget* parent = nullptr);
    ~TF_MensagemExpedicaoNovoDetalheEtiqueta() override;

    forms::QueryTableModel* qryEtiqueta() const { return datas_; }
    forms::QueryTableModel* qryEtiquetaDetalhe() const { return caixas_; }
    // Shows the boxes of a row of the date grid.
    void mostraData(int linha);

private:
    std::unique_ptr<Ui::TF_MensagemExpedicaoNovoDetalheEtiqueta> ui_;
    db::Connection& conn_;
    estacao::FiltroEtiquetasPeps filtro_;
    forms::QueryTableModel* datas_ = nullptr;
    forms::QueryTableModel* caixas_ = nullptr;
};
