/*
 * Shows the files of the chosen GRF packages, one grid row per file, and sends the marked ones to
 * the GRF port. The constructor builds the grid once from arquivos_. "&Enviar" copies the grid's
 * marks back into arquivos_, refuses to go on when none is marked, sends under a busy cursor,
 * writes the result lines to Memo1 and redraws the grid from arquivos_. The grid and arquivos_
 * must keep the same rows in the same order, because marks are read back by row index.
 */
#include "ui/impressao/tf_impressao_etiqueta_interna_grf_enviar.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <algorithm>

#include "app/interaction.h"
#include "database/session.h"
#include "devices/impressao/impressora_etiquetas.h"
#include "ui/forms/busy_cursor.h"
#include "ui_tf_impressao_etiqueta_interna_grf_enviar.h"

namespace {

// Column order of each grid row; it matches the header labels and the item order in
// mostraArquivos, which also indexes a row's items by these values.
enum Coluna { Selecionado, Arquivo, Id, Pacote, Status };

}  // namespace

TF_ImpressaoEtiquetaInternaGRF_Enviar::TF_ImpressaoEtiquetaInternaGRF_Enviar(
    db::Session& session, app::Interaction& interaction, impressao::ImpressoraEtiquetas& impressora,
    QList<impressao::ArquivoGRF> arquivos, QString porta, QString estacao, QWidget* parent)
    : TF_Single_Form5(parent),
      ui_(new Ui::TF_ImpressaoEtiquetaInternaGRF_EnviarCliente),
      session_(session),
      interaction_(interaction),
      impressora_(impressora),
      arquivos_(std::move(arquivos)),
      porta_(std::move(porta)),
      estacao_(std::move(estacao)) {
    ui_->setupUi(clientArea());
    setObjectName(QStringLiteral("F_ImpressaoEtiquetaInternaGRF_Enviar"));
    setWindowTitle(QStringLiteral("Selecionar Arquivos"));
    confirmar_ = createAction(QStringLiteral("btnConfirmar"), QStringLiteral("&Enviar"));
    addToolbarAction(confirmar_);
    bindHandler(confirmar_, [this] { btnConfirmarClick(); });

    // Starts with no rows and five columns; the form owns it as its parent, so nothing deletes it
    // by hand.
    modelo_ = new QStandardItemModel(0, 5, this);
    modelo_->setHorizontalHeaderLabels({QString(), QStringLiteral("Arquivo GRF"),
                                        QStringLiteral("ID"), QStringLiteral("Pacote"),
                                        QStringLiteral("Status")});
    ui_->DBGrid1->setModel(modelo_);
    mostraArquivos();
    resize(640, 420);
}

TF_ImpressaoEtiquetaInternaGRF_Enviar::~TF_ImpressaoEtiquetaInternaGRF_Enviar() = default;

QTableView* TF_ImpressaoEtiquetaInternaGRF_Enviar::DBGrid1() const { return ui_->DBGrid1; }
QPlainTextEdit* TF_ImpressaoEtiquetaInternaGRF_Enviar::Memo1() const { return ui_->Memo1; }

void TF_ImpressaoEtiquetaInternaGRF_Enviar::mostraArquivos() {
    // Clears the old rows first, because this runs again after every send and would otherwise
    // append a second copy of each file.
    modelo_->setRowCount(0);
    for (const impressao::ArquivoGRF& a : arquivos_) {
        auto* marca = new QStandardItem;
        marca->setCheckable(true);
        marca->setEditable(false);
        marca->setCheckState(a.selecionado ? Qt::Checked : Qt::Unchecked);
        QList<QStandardItem*> linha{marca, new QStandardItem(a.nomeArquivo),
                                    new QStandardItem(QString::number(a.idArquivo, 'f', 0)),
                                    new QStandardItem(a.descricaoPacote),
                                    new QStandardItem(a.status)};
        // Only the mark column takes input, through its checkbox; name, id, package and status
        // stay read-only.
        for (int c = Arquivo; c <= Status; ++c) linha[c]->setEditable(false);
        modelo_->appendRow(linha);
    }
}

// Row i is taken to hold arquivos_[i], as mostraArquivos appends one row per file in list order;
// only Qt::Checked counts as marked.
void TF_ImpressaoEtiquetaInternaGRF_Enviar::leMarcas() {
    for (int i = 0; i < arquivos_.size(); ++i)
        arquivos_[i].selecionado = modelo_->item(i, Selecionado)->checkState() == Qt::Checked;
}

void TF_ImpressaoEtiquetaInternaGRF_Enviar::btnConfirmarClick() {
    // Empties the log so it holds only this send's lines.
    ui_->Memo1->clear();
    leMarcas();
    // With nothing marked the send is not started and the grid is left as it is.
    if (std::none_of(arquivos_.cbegin(), arquivos_.cend(),
                     [](const impressao::ArquivoGRF& a) { return a.selecionado; })) {
        interaction_.warn(QStringLiteral("É Necessário selecionar ao menos um arquivo!"));
        return;
    }
    impressao::ResultadoEnvioGRF resultado;
    {
        const forms::BusyCursor ocupado;
        // Errors met while sending are shown through interaction_.error as they occur, and the
        // send goes on; the returned falhas count decides the closing message.
        resultado = impressao::EnviaArquivosGRF(
            session_.main(), session_.side(), impressora_, arquivos_, porta_, estacao_,
            [this](const QString& erro) { interaction_.error(erro); });
    }
    for (const QString& linha : resultado.memo) ui_->Memo1->appendPlainText(linha);
    // Rebuilt from arquivos_, so the grid shows the marks and status the send left in that list.
    mostraArquivos();
    if (modelo_->rowCount() > 0) ui_->DBGrid1->setCurrentIndex(modelo_->index(0, Arquivo));
    // Any failure at all gives the warning; zero failures gives the completion message.
    if (resultado.falhas > 0)
        interaction_.warn(QStringLiteral(
            "Procedimento de Envio concluído com falhas, verifique e tente novamente!"));
    else
        interaction_.inform(QStringLiteral("Procedimento de Envio concluído!"));
}
