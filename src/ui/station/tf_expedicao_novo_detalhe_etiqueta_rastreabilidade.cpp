/*
 * Runs the traceability label dialog. The constructor builds the grid over the station's label
 * query and wires the edit, the button and Ctrl+F2. FormShow opens the dialog's own serial port
 * when settings were given, then starts the reading and fills the grid. Each label, from the port
 * or from the edit's exit, goes through ProcessaEtiquetaRastreabilidade to leitura_, which keeps
 * the list. The grid is reread after every change, and the dialog closes accepted once leitura_
 * reports the reading complete. The static le wraps the whole exchange for the station, releasing
 * the station's reader while the dialog lives and restoring it afterwards.
 */
#include "ui/station/tf_expedicao_novo_detalhe_etiqueta_rastreabilidade.h"

#include <QAction>
#include <QHideEvent>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>

#include "database/query.h"
#include "station/dispositivos_estacao.h"
#include "station/estacao_expedicao.h"
#include "station/operador_estacao.h"
#include "ui/forms/query_table_model.h"
#include "ui/station/colunas_grade.h"
#include "ui_tf_expedicao_novo_detalhe_etiqueta_rastreabilidade.h"

TF_ExpedicaoNovoDetalheEtiquetaRastreabilidade::TF_ExpedicaoNovoDetalheEtiquetaRastreabilidade(
    db::Connection& conn, estacao::OperadorEstacao& operador,
    std::optional<devices::ConfiguracaoSerial> portaLeitor, devices::PortasLocais portas,
    QWidget* parent)
    : TF_Single_Form5(parent),
      operador_(operador),
      portaLeitor_(std::move(portaLeitor)),
      ui_(new Ui::TF_ExpedicaoNovoDetalheEtiquetaRastreabilidadeCliente),
      leitura_(conn, operador),
      leitor_(*this, std::move(portas)) {
    ui_->setupUi(clientArea());
    setObjectName(QStringLiteral("F_ExpedicaoNovoDetalheEtiquetaRastreabilidade"));
    setWindowTitle(QStringLiteral("Leitura Etiquetas Rastreabilidade"));
    setFitToContents(true);
    // The grid shows three columns, but b_estornarClick also reads TIPO_PECA by field name from
    // the same rows.
    modelo_ = new forms::QueryTableModel(
        db::Query(estacao::sqlEtiquetasRastreabilidade()),
        {{QStringLiteral("ID_REGISTRO_ABATE"), QStringLiteral("Registro Abate"),
          QStringLiteral("0")},
         {QStringLiteral("DESCRICAO_TIPO_PECA"), QStringLiteral("Tipo Peça"), QString()},
         {QStringLiteral("BANDA"), QStringLiteral("Banda"), QStringLiteral("0")}},
        this);
    // The model gets the connection separately; reabreEtiquetas reopens it after each label and
    // each reversal.
    modelo_->setConnection(&conn);
    ui_->DBGridEtiquetas->setModel(modelo_);
    ajustaColunas(ui_->DBGridEtiquetas);

    estornarUltima_ = new QAction(QStringLiteral("Estornar Última Etiqueta"), this);
    estornarUltima_->setObjectName(QStringLiteral("EstornarUltimaEtiqueta1"));
    estornarUltima_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F2));
    // The action belongs to the grid, but with a window context Ctrl+F2 fires while any widget of
    // this dialog has focus, including the label edit.
    estornarUltima_->setShortcutContext(Qt::WindowShortcut);
    ui_->DBGridEtiquetas->addAction(estornarUltima_);
    connect(estornarUltima_, &QAction::triggered, this, [this] { b_estornarClick(); });
    connect(ui_->b_estornar, &QPushButton::clicked, this, [this] { b_estornarClick(); });
    // editingFinished fires both on Return and on losing focus, which is why
    // ProcessaEtiquetaRastreabilidade guards against re-entry.
    connect(ui_->edtEtiquetaRastreabilidade, &QLineEdit::editingFinished, this,
            [this] { edtEtiquetaRastreabilidadeExit(); });
}

TF_ExpedicaoNovoDetalheEtiquetaRastreabilidade::~TF_ExpedicaoNovoDetalheEtiquetaRastreabilidade() {
    // This closes the port even when the dialog is destroyed without having been hidden.
    leitor_.fecha();
}

QLineEdit* TF_ExpedicaoNovoDetalheEtiquetaRastreabilidade::edtEtiquetaRastreabilidade() const {
    return ui_->edtEtiquetaRastreabilidade;
}
QTableView* TF_ExpedicaoNovoDetalheEtiquetaRastreabilidade::DBGridEtiquetas() const {
    return ui_->DBGridEtiquetas;
}
QPushButton* TF_ExpedicaoNovoDetalheEtiquetaRastreabilidade::b_estornar() const {
    return ui_->b_estornar;
}

std::optional<QString> TF_ExpedicaoNovoDetalheEtiquetaRastreabilidade::le(
    estacao::EstacaoExpedicao& estacao, estacao::OperadorEstacao& operador, QWidget* parent) {
    // With no devices, porta stays empty and the dialog only takes typed labels. A port is given
    // only for reader type "S". The station's reader is closed because the dialog opens the same
    // serial settings on its own LeitorCodigoBarras.
    estacao::DispositivosEstacao* dispositivos = estacao.dispositivos();
    std::optional<devices::ConfiguracaoSerial> porta;
    devices::PortasLocais portas;
    bool leitorAberto = false;
    if (dispositivos) {
        portas = dispositivos->portas();
        leitorAberto = dispositivos->leitor().conectado();
        if (estacao.tipoLeitorEstacao() == u"S") porta = dispositivos->configuracaoLeitor();
        dispositivos->leitor().fecha();
    }
    // The guard reopens the station's reader on every return path, including the nullopt one, and
    // only if it was connected before. dispositivos is non-null whenever leitorAberto is true.
    const auto reabreLeitor = qScopeGuard([&] {
        if (leitorAberto) dispositivos->abrirConexaoLeitor();
    });
    TF_ExpedicaoNovoDetalheEtiquetaRastreabilidade dialogo(estacao.conexao(), operador, porta,
                                                           portas, parent);
    dialogo.exec();
    // The dialog's port is closed here. The dialog is declared after the guard, so it is also
    // destroyed before the station's reader reopens.
    dialogo.leitor_.fecha();
    // A complete list stays for the weighing that takes it (its quarter rows are made from
    // it, and the station empties it when that weighing ends); an incomplete one goes now.
    if (!dialogo.leituraEtiquetasRastreabilidadeConcluida()) {
        dialogo.leitura_.encerra();
        return std::nullopt;
    }
    return dialogo.ultimaEtiquetaRastreabilidadeLida();
}

bool TF_ExpedicaoNovoDetalheEtiquetaRastreabilidade::leituraEtiquetasRastreabilidadeConcluida()
    const {
    return leitura_.leituraEtiquetasRastreabilidadeConcluida();
}

QString TF_ExpedicaoNovoDetalheEtiquetaRastreabilidade::ultimaEtiquetaRastreabilidadeLida() const {
    return leitura_.ultimaEtiquetaRastreabilidadeLida();
}

void TF_ExpedicaoNovoDetalheEtiquetaRastreabilidade::FormShow() {
    TF_Single_Form5::FormShow();
    QLineEdit* edit = ui_->edtEtiquetaRastreabilidade;
    QPalette cores = edit->palette();
    // The port is opened at each show only when settings exist and it is not already connected. If
    // opening fails, the warning is shown and peloLeitor turns false, so the edit accepts typed
    // labels instead.
    if (portaLeitor_ && !leitor_.conectado()) {
        const QString erro = leitor_.porta().abre(*portaLeitor_);
        if (!erro.isEmpty()) operador_.warn(erro);
    }
    // Labels come from the reader when its port is open, else they are typed.
    const bool peloLeitor = leitor_.conectado();
    edit->setReadOnly(peloLeitor);
    // A read-only edit takes the button colour, and a typed one is white.
    cores.setColor(QPalette::Base, peloLeitor ? palette().color(QPalette::Button) : Qt::white);
    edit->setPalette(cores);
    runHandler([this] {
        leitura_.inicia();
        reabreEtiquetas();
    });
    edit->setFocus();
}

void TF_ExpedicaoNovoDetalheEtiquetaRastreabilidade::hideEvent(QHideEvent* event) {
    leitor_.fecha();
    TF_Single_Form5::hideEvent(event);
}

void TF_ExpedicaoNovoDetalheEtiquetaRastreabilidade::ComDataPacket1Packet(const QString& codBarra) {
    ProcessaEtiquetaRastreabilidade(codBarra);
}

// Typed labels are trimmed and upper-cased. An empty edit, for example when focus leaves without
// typing, is ignored. Labels from the port are passed as received.
void TF_ExpedicaoNovoDetalheEtiquetaRastreabilidade::edtEtiquetaRastreabilidadeExit() {
    const QString texto = ui_->edtEtiquetaRastreabilidade->text().trimmed().toUpper();
    if (!texto.isEmpty()) ProcessaEtiquetaRastreabilidade(texto);
}

void TF_ExpedicaoNovoDetalheEtiquetaRastreabilidade::ProcessaEtiquetaRastreabilidade(
    const QString& etiqueta) {
    // A message shown for one label takes the focus from the edit; that exit is no
    // second label.
    if (processando_) return;
    processando_ = true;
    // The guard clears processando_ on any way out of this method, including an exception.
    const auto fim = qScopeGuard([this] { processando_ = false; });
    runHandler([&] {
        QLineEdit* edit = ui_->edtEtiquetaRastreabilidade;
        // The edit shows the completed form of the label while leitura_ processes the raw text,
        // which may show messages; then the edit is cleared.
        edit->setText(estacao::CompletaEtiquetaRastreabilidade(etiqueta));
        leitura_.ProcessaEtiquetaRastreabilidade(etiqueta);
        edit->clear();
        reabreEtiquetas();
        // The completed reading closes the dialog accepted, and le then returns the last label
        // read.
        if (leitura_.leituraEtiquetasRastreabilidadeConcluida()) {
            requestClose(CloseRequest::Accept);
        } else {
            edit->setFocus();
        }
    });
}

void TF_ExpedicaoNovoDetalheEtiquetaRastreabilidade::reabreEtiquetas() {
    modelo_->reopen();
    // The last row is selected after each reopen, so the row b_estornar takes back defaults to the
    // newest label. An empty result selects nothing.
    const int ultima = modelo_->rowCount() - 1;
    if (ultima >= 0) ui_->DBGridEtiquetas->selectRow(ultima);
}

void TF_ExpedicaoNovoDetalheEtiquetaRastreabilidade::b_estornarClick() {
    runHandler([this] {
        if (modelo_->rowCount() == 0) return;
        const QModelIndex atual = ui_->DBGridEtiquetas->currentIndex();
        // With no current index the last row is used. Example: three rows and no selection gives
        // linha 2.
        const int linha = atual.isValid() ? atual.row() : modelo_->rowCount() - 1;
        estacao::TRegistroAbate registro;
        registro.idRegistroAbate =
            modelo_->value(linha, QStringLiteral("ID_REGISTRO_ABATE")).toInt();
        registro.tipoPeca =
            static_cast<int>(modelo_->value(linha, QStringLiteral("TIPO_PECA")).toInt());
        registro.banda = static_cast<int>(modelo_->value(linha, QStringLiteral("BANDA")).toInt());
        leitura_.estornaEtiqueta(registro);
        reabreEtiquetas();
        ui_->edtEtiquetaRastreabilidade->setFocus();
    });
}
