/*
 * A modeless, always-on-top dialog that collects label barcodes one at a time until the expected
 * piece count has been read. prepara resets the list and the counts. Each entry in edtCodBarManual
 * goes through validaEtiqueta, whether it arrives by Enter, by leaving the field or by the station
 * calling edtCodBarManualExit. validaEtiqueta hands the labels already read to
 * estacao::validaEtiquetaLeitura. An accepted label is appended to lidas_, linhas_ and the grid
 * model Q_Etq_ in step, and when the count reaches qtd_registros the dialog accepts itself.
 * closeEvent refuses every other close until OK or Cancel has set resultadoDado_.
 */
#include "ui/station/tf_expedicao_novo_detalhe_leitura_etiqueta.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>

#include "app/error_guard.h"
#include "database/connection.h"
#include "station/leitura_etiquetas.h"
#include "station/operador_estacao.h"
#include "ui_tf_expedicao_novo_detalhe_leitura_etiqueta.h"

namespace {
// Rounds and left-pads with zeros to at least three digits, e.g. 7 gives "007" and 1234 stays
// "1234".
QString tresDigitos(double n) { return QStringLiteral("%1").arg(qRound(n), 3, 10, QChar(u'0')); }
}  // namespace

TF_ExpedicaoNovoDetalheLeituraEtiqueta::TF_ExpedicaoNovoDetalheLeituraEtiqueta(
    db::Connection& conn, estacao::OperadorEstacao& operador, QWidget* parent)
    : TFilter5(parent),
      conn_(conn),
      operador_(operador),
      ui_(new Ui::TF_ExpedicaoNovoDetalheLeituraEtiquetaCliente) {
    ui_->setupUi(clientArea());
    setObjectName(QStringLiteral("F_ExpedicaoNovoDetalheLeituraEtiqueta"));
    setWindowTitle(QStringLiteral("Etiquetas Lidas"));
    setModal(false);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // The two columns hold the reading order and the barcode, and rows are appended in the order
    // labels are accepted.
    Q_Etq_ = new QStandardItemModel(0, 2, this);
    Q_Etq_->setHorizontalHeaderLabels(
        {QStringLiteral("Ordem"), QStringLiteral("Código de Barras")});
    ui_->grdEtq->setModel(Q_Etq_);
    // The filter sends Enter and focus-out on these fields to their exit handlers, and F12/F8 to
    // keyPressEvent.
    ui_->edtCodBarManual->installEventFilter(this);
    ui_->edtQuantidadePecas->installEventFilter(this);
    // setText replaces the whole text, so it runs only when the typed text actually has lower-case
    // letters.
    connect(ui_->edtCodBarManual, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t != t.toUpper()) ui_->edtCodBarManual->setText(t.toUpper());
    });
    // Unchecking makes the field read-only and clears it. Read-only also stops eventFilter from
    // running the exit handler on focus-out.
    connect(ui_->cbCodBarManual, &QCheckBox::toggled, this, [this](bool marcado) {
        ui_->edtCodBarManual->setReadOnly(!marcado);
        if (marcado) {
            ui_->edtCodBarManual->setFocus();
        } else {
            ui_->edtCodBarManual->clear();
        }
    });
}

TF_ExpedicaoNovoDetalheLeituraEtiqueta::~TF_ExpedicaoNovoDetalheLeituraEtiqueta() = default;

QTableView* TF_ExpedicaoNovoDetalheLeituraEtiqueta::grdEtq() const { return ui_->grdEtq; }
QLineEdit* TF_ExpedicaoNovoDetalheLeituraEtiqueta::edtCodBarManual() const {
    return ui_->edtCodBarManual;
}
QCheckBox* TF_ExpedicaoNovoDetalheLeituraEtiqueta::cbCodBarManual() const {
    return ui_->cbCodBarManual;
}
QCheckBox* TF_ExpedicaoNovoDetalheLeituraEtiqueta::ckbImprimirEtiquetaParaCadaPeca() const {
    return ui_->ckbImprimirEtiquetaParaCadaPeca;
}
QLabel* TF_ExpedicaoNovoDetalheLeituraEtiqueta::lblLidas() const { return ui_->lblLidas; }
QLabel* TF_ExpedicaoNovoDetalheLeituraEtiqueta::lblRestantes() const { return ui_->lblRestantes; }
QSpinBox* TF_ExpedicaoNovoDetalheLeituraEtiqueta::edtQuantidadePecas() const {
    return ui_->edtQuantidadePecas;
}

bool TF_ExpedicaoNovoDetalheLeituraEtiqueta::manual() const {
    return ui_->cbCodBarManual->isChecked();
}

// The grid rows, lidas_ and linhas_ describe the same labels and are always cleared together.
void TF_ExpedicaoNovoDetalheLeituraEtiqueta::esvazia() {
    Q_Etq_->removeRows(0, Q_Etq_->rowCount());
    lidas_.clear();
    linhas_.clear();
}

// With resultadoDado_ false, closeEvent refuses to close until OK or Cancel. setResult(0) drops
// the result of the previous use.
void TF_ExpedicaoNovoDetalheLeituraEtiqueta::prepara(int pecas, const QString& codigoProduto) {
    esvazia();
    qtd_registros = pecas;
    ui_->edtQuantidadePecas->setValue(pecas);
    CodigoProduto = codigoProduto;
    contexto.codigoProduto = codigoProduto;
    resultadoDado_ = false;
    setResult(0);
    AtualizaResumoEtiquetas();
}

// With manual mode set by the station, the checkbox is checked and locked. Reader type "L" checks
// it but leaves it switchable, and any other type keeps its current state. The per-piece print
// option is checked only when the product's MULTIPLAS_ETQ_EXPEDICAO_IMP is 1.
void TF_ExpedicaoNovoDetalheLeituraEtiqueta::FormShow() {
    TFilter5::FormShow();
    if (manualEstacao) {
        ui_->cbCodBarManual->setChecked(true);
        ui_->cbCodBarManual->setEnabled(false);
        ui_->edtCodBarManual->setFocus();
    } else if (tipoLeitor == u"L") {
        ui_->cbCodBarManual->setChecked(true);
        ui_->cbCodBarManual->setEnabled(true);
        ui_->edtCodBarManual->setFocus();
    } else {
        ui_->cbCodBarManual->setEnabled(true);
    }
    runHandler([this] {
        ui_->ckbImprimirEtiquetaParaCadaPeca->setChecked(
            conn_
                .scalar("SELECT /*PRG #7843*/ MULTIPLAS_ETQ_EXPEDICAO_IMP FROM QUIRA_VEN.PRODUTO"
                        " WHERE CODIGO_PRODUTO = :CODIGO_PRODUTO",
                        {{"CODIGO_PRODUTO", CodigoProduto}})
                .toInt() == 1);
    });
}

// Clearing first leaves numero_rastreabilidade empty after a refusal. On acceptance it and the
// field text come from ultimaValidada_, which is passed to the check. A refusal with an empty
// message shows nothing.
bool TF_ExpedicaoNovoDetalheLeituraEtiqueta::validaEtiqueta(const QString& vCodigoBarras) {
    numero_rastreabilidade.clear();
    const auto recusa = estacao::validaEtiquetaLeitura(conn_, vCodigoBarras, lidas_, manual(),
                                                       contexto, ultimaValidada_);
    if (recusa) {
        if (!recusa->mensagem.isEmpty())
            operador_.MostraMensagemExpedicao(recusa->mensagem, recusa->tamanho, recusa->comoRotulo,
                                              false);
        return false;
    }
    numero_rastreabilidade = ultimaValidada_.numeroRastreabilidade;
    ui_->edtCodBarManual->setText(ultimaValidada_.codigoBarra);
    return true;
}

void TF_ExpedicaoNovoDetalheLeituraEtiqueta::edtCodBarManualExit() {
    const QString texto = ui_->edtCodBarManual->text().trimmed();
    if (texto.isEmpty()) return;
    // The label is read from the field again because validaEtiqueta has just rewritten it with the
    // validated barcode. idEtiqueta is the 1-based position, so the third accepted label gets 3.
    if (validaEtiqueta(texto)) {
        const QString etiqueta = ui_->edtCodBarManual->text().trimmed();
        lidas_ << etiqueta;
        linhas_.push_back(ultimaValidada_);
        linhas_.back().idEtiqueta = static_cast<int>(linhas_.size());
        auto* ordem = new QStandardItem(QString::number(lidas_.size()));
        Q_Etq_->appendRow({ordem, new QStandardItem(etiqueta)});
        AtualizaResumoEtiquetas();
    }
    // The field is cleared even after a refusal, ready for the next scan.
    ui_->edtCodBarManual->clear();
    // Compares with the rounded expected count: with qtd_registros 5, accepting the fifth label
    // closes the dialog with Accept.
    if (lidas_.size() == qRound(qtd_registros)) {
        resultadoDado_ = true;
        requestClose(CloseRequest::Accept);
    } else if (manual() && isVisible()) {
        ui_->edtCodBarManual->setFocus();
    }
}

// Events are processed without user input so the counters repaint during a burst of scans, while
// queued keystrokes are not handled in between.
void TF_ExpedicaoNovoDetalheLeituraEtiqueta::AtualizaResumoEtiquetas() {
    ui_->lblLidas->setText(tresDigitos(lidas_.size()));
    ui_->lblRestantes->setText(tresDigitos(qtd_registros - lidas_.size()));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The piece count can be raised or kept, but not set below the labels already read. With 4 read,
// entering 3 shows the message and returns focus to the field.
void TF_ExpedicaoNovoDetalheLeituraEtiqueta::edtQuantidadePecasExit() {
    const int pecas = ui_->edtQuantidadePecas->value();
    if (pecas >= lidas_.size()) {
        qtd_registros = pecas;
        AtualizaResumoEtiquetas();
        return;
    }
    operador_.MostraMensagemExpedicao(
        QStringLiteral("A Quantidade Informada não pode ser Menor que a Lida!"), 19, false, false);
    ui_->edtQuantidadePecas->setFocus();
}

// OK needs the number of labels read to equal the spin box value; the message reports the rounded
// qtd_registros as the expected count.
void TF_ExpedicaoNovoDetalheLeituraEtiqueta::SpeedButton2Click() {
    if (lidas_.size() != ui_->edtQuantidadePecas->value()) {
        operador_.MostraMensagemExpedicao(
            estacao::mensagemContagemDiferente(static_cast<int>(lidas_.size()),
                                               qRound(qtd_registros)),
            12, false, false);
        return;
    }
    resultadoDado_ = true;
    TFilter5::SpeedButton2Click();
}

// resultadoDado_ is set before the base click so closeEvent lets the close through, and the
// station is left with an empty list.
void TF_ExpedicaoNovoDetalheLeituraEtiqueta::SpeedButton1Click() {
    resultadoDado_ = true;
    esvazia();
    AtualizaResumoEtiquetas();
    TFilter5::SpeedButton1Click();
}

// Without resultadoDado_, every close attempt is ignored and the operator is told to use OK or
// Cancel.
void TF_ExpedicaoNovoDetalheLeituraEtiqueta::closeEvent(QCloseEvent* event) {
    if (!resultadoDado_) {
        event->ignore();
        // The message window may look the label up ("Detalhes"): guarded like a handler.
        app::guarded([this] {
            operador_.MostraMensagemExpedicao(
                QStringLiteral("Você deve confirmar no botão \"OK\" ou cancelar o processo no "
                               "botão \"Cancela\" para sair desse tela!"),
                20, false, false);
        });
        return;
    }
    TFilter5::closeEvent(event);
}

// F12 toggles manual entry only while the checkbox is enabled, so not when the station's manual
// mode has locked it.
void TF_ExpedicaoNovoDetalheLeituraEtiqueta::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F12) {
        if (ui_->cbCodBarManual->isEnabled())
            ui_->cbCodBarManual->setChecked(!ui_->cbCodBarManual->isChecked());
        return;
    }
    if (event->key() == Qt::Key_F8) {
        ui_->edtQuantidadePecas->setFocus();
        return;
    }
    TFilter5::keyPressEvent(event);
}

// F12/F8 pressed inside a watched field are consumed here so the field does not get them.
// Focus-out runs the code field's handler only while that field is editable, and the quantity's
// handler every time. The event still passes on to the base class afterwards.
bool TF_ExpedicaoNovoDetalheLeituraEtiqueta::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_F12 || key == Qt::Key_F8) {
            keyPressEvent(static_cast<QKeyEvent*>(event));
            return true;
        }
        if (watched == ui_->edtCodBarManual && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            runHandler([this] { edtCodBarManualExit(); });
            return true;
        }
    } else if (event->type() == QEvent::FocusOut) {
        if (watched == ui_->edtCodBarManual && !ui_->edtCodBarManual->isReadOnly())
            runHandler([this] { edtCodBarManualExit(); });
        if (watched == ui_->edtQuantidadePecas) runHandler([this] { edtQuantidadePecasExit(); });
    }
    return TFilter5::eventFilter(watched, event);
}
