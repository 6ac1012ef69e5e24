#pragma once

#include <QList>
#include <QString>
#include <memory>

#include "devices/impressao/envio_grf.h"
#include "ui/forms/single_form.h"

namespace Ui {
class TF_ImpressaoEtiquetaInternaGRF_EnviarCliente;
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
class QPlainTextEdit;
class QStandardItemModel;
class QTableView;

// "Selecionar Arquivos": the files of the chosen GRF packages (DBGrid1: the mark,
// "Arquivo GRF", "ID", "Pacote", "Status") and "&Enviar" (btnConfirmar), which sends
// every marked file to the GRF port, one result line per file in Memo1. A file sent is
// unmarked; the sending of each is logged on the session's side connection, so the
// station's pending work is never committed by it.
class TF_ImpressaoEtiquetaInternaGRF_Enviar : public TF_Single_Form5 {
    Q_OBJECT
public:
    TF_ImpressaoEtiquetaInternaGRF_Enviar(db::Session& session, app::Interaction& interaction,
                                          impressao::ImpressoraEtiquetas& impressora,
                                          QList<impressao::ArquivoGRF> arquivos, QString porta,
                                          QString estacao, QWidget* parent = nullptr);
    ~TF_ImpressaoEtiquetaInternaGRF_Enviar() override;

    QTableView* DBGrid1() const;
    QPlainTextEdit* Memo1() const;
    QAction* btnConfirmar() const { return confirmar_; }
    const QList<impressao::ArquivoGRF>& arquivos() const { return arquivos_; }

    virtual void btnConfirmarClick();

private:
    void mostraArquivos();
    void leMarcas();

    std::unique_ptr<Ui::TF_ImpressaoEtiquetaInternaGRF_EnviarCliente> ui_;
    db::Session& session_;
    app::Interaction& interaction_;
    impressao::ImpressoraEtiquetas& impressora_;
    QList<impressao::ArquivoGRF> arquivos_;
    QString porta_;
    QString estacao_;
    QStandardItemModel* modelo_ = nullptr;
    QAction* confirmar_ = nullptr;
};
