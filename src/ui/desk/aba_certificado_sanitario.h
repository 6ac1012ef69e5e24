#pragma once

#include <QWidget>

class QAction;
class QTableWidget;
class QTableWidgetItem;

namespace app {
class Interaction;
}
namespace desk {
class CertificadosRomaneio;
}

// The tab "Ce&rtificado Sanitário Nacional" of the manifest editor: the manifest's
// national sanitary certificates in a one-column grid ("CSN"), each row written at
// once (desk::CertificadosRomaneio), whatever happens to the editor's save.
// "&Adiciona" (Insert) appends a row and edits it; a filled row is written when its
// cell is committed and the next row opens (continuous entry); a row left blank is
// dropped unwritten and an emptied number is put back; Enter on a cell not being
// edited opens a new row too; "&Modifica" stays disabled;
// "&Exclui" (Ctrl+Delete) deletes the current row. The buttons are the grid's pop-up
// menu too.
class AbaCertificadoSanitario : public QWidget {
    Q_OBJECT
public:
    AbaCertificadoSanitario(desk::CertificadosRomaneio& certificados, app::Interaction& interaction,
                            QWidget* parent = nullptr);

    QTableWidget* grade() const { return grade_; }
    QAction* B_Adiciona() const { return adiciona_; }
    QAction* B_Modifica() const { return modifica_; }
    QAction* B_Exclui() const { return exclui_; }

    // The manifest's certificates, read again.
    void carrega();
    void B_AdicionaClick();
    void B_ExcluiClick();
    // At the editor's save: a row still being edited is written, blank rows dropped.
    void conclui();

private:
    void gravaLinha(QTableWidgetItem* item);
    void removeBrancas(int exceto = -1);

    desk::CertificadosRomaneio& certificados_;
    app::Interaction& interaction_;
    QTableWidget* grade_ = nullptr;
    QAction* adiciona_ = nullptr;
    QAction* modifica_ = nullptr;
    QAction* exclui_ = nullptr;
    bool carregando_ = false;  // rows put in by the code: nothing to write
    bool continua_ = true;     // a written row opens the next one
};
