#pragma once

#include <QList>
#include <QString>
#include <memory>

#include "devices/impressao/envio_grf.h"
#include "devices/impressao/selecao_grf.h"
#include "devices/portas_locais.h"
#include "ui/forms/single_form.h"

namespace Ui {
class TF_ImpressaoEtiquetaInternaGRFCliente;
}
namespace app {
class Interaction;
}
namespace db {
class Session;
}
namespace impressao {
class ImpressoraEtiquetas;
}
namespace ui {
class ImpressoraTextoQt;
}
class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QTableView;

// "Selecionar Pacotes GRF": the graphic-file packages (DBGrid1 on "Pacotes": the mark,
// "Código Pacote", "Descrição Pacote"; those the layouts in use need come marked) and
// the layouts in use ("Layouts Utilizados"). Whoever opens it fills selection key 99
// with the layouts in use first; closing clears that key. "&Porta" chooses the GRF
// port (TF_PortaImpressao, kept in the workstation's settings file); "&Arquivos" lists
// the marked packages' files in "Selecionar Arquivos" for sending to that port.
class TF_ImpressaoEtiquetaInternaGRF : public TF_Single_Form5 {
    Q_OBJECT
public:
    TF_ImpressaoEtiquetaInternaGRF(db::Session& session, app::Interaction& interaction,
                                   QString estacao,
                                   devices::PortasLocais portas = devices::PortasLocais(),
                                   QWidget* parent = nullptr);
    ~TF_ImpressaoEtiquetaInternaGRF() override;

    QTabWidget* PageControl1() const;
    QTableView* DBGrid1() const;  // packages
    QTableView* DBGrid2() const;  // layouts in use
    QPushButton* b_SelecionarTodos() const;
    QPushButton* b_DesmarcarTodos() const;
    QPushButton* b_InverterSelecao() const;
    QAction* btnConfirmar() const { return confirmar_; }
    QAction* btnPorta() const { return porta_; }
    // The packages with their marks as the grid shows them.
    QList<impressao::PacoteGRF> pacotes() const;

    void FormShow() override;
    virtual void btnConfirmarClick();
    virtual void btnPortaClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void marcaTodos(const std::function<Qt::CheckState(Qt::CheckState)>& marca);

    std::unique_ptr<Ui::TF_ImpressaoEtiquetaInternaGRFCliente> ui_;
    db::Session& session_;
    app::Interaction& interaction_;
    QString estacao_;
    devices::PortasLocais portas_;
    std::unique_ptr<ui::ImpressoraTextoQt> impressoraTexto_;
    std::unique_ptr<impressao::ImpressoraEtiquetas> impressora_;
    QList<impressao::PacoteGRF> pacotes_;
    QStandardItemModel* modeloPacotes_ = nullptr;
    QStandardItemModel* modeloLayouts_ = nullptr;
    QAction* confirmar_ = nullptr;
    QAction* porta_ = nullptr;
};
