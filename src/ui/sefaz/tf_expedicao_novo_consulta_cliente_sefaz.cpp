#include "ui/sefaz/tf_expedicao_novo_consulta_cliente_sefaz.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QProgressBar>
#include <QScopedValueRollback>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

#include "app/interaction.h"
#include "integrations/http_client.h"
#include "ui/forms/busy_cursor.h"
#include "ui_tf_expedicao_novo_consulta_cliente_sefaz.h"

// The report as the window shows it: the label, the progress bar and the coloured
// lines of the rich text. The screen is repainted after each step, since the check
// keeps the user-interface thread busy.
class TF_ExpedicaoNovoConsultaClienteSefaz::Relatorio : public sefaz::RelatorioConsulta {
public:
    explicit Relatorio(Ui::TF_ExpedicaoNovoConsultaClienteSefazCliente& ui) : ui_(ui) {}

    void limpa() override {
        ui_.barraProgressoConsulta->setValue(0);
        ui_.lblConsultandoRomaneio->setText({});
        ui_.redtResultado->clear();
        atualizaTela();
    }
    void legenda(const QString& texto) override {
        ui_.lblConsultandoRomaneio->setText(texto);
        atualizaTela();
    }
    void texto(const QString& texto) override { ui_.redtResultado->setPlainText(texto); }
    void progressoMaximo(int maximo) override {
        ui_.barraProgressoConsulta->setMaximum(maximo);
        ui_.barraProgressoConsulta->setValue(0);
    }
    void avancaProgresso() override {
        ui_.barraProgressoConsulta->setValue(ui_.barraProgressoConsulta->value() + 1);
        atualizaTela();
    }
    void linha(const QString& texto, sefaz::CorLinha cor) override {
        QTextEdit* edit = ui_.redtResultado;
        QTextCursor cursor(edit->document());
        cursor.movePosition(QTextCursor::End);
        QTextCharFormat formato;
        formato.setFontWeight(QFont::Normal);
        formato.setFontItalic(false);
        formato.setForeground(cor == sefaz::CorLinha::Verde      ? QColor(0, 128, 0)
                              : cor == sefaz::CorLinha::Vermelho ? QColor(255, 0, 0)
                                                                 : QColor(0, 0, 0));
        if (!edit->document()->isEmpty()) cursor.insertBlock();
        cursor.insertText(texto, formato);
        edit->setTextCursor(cursor);
        edit->ensureCursorVisible();
    }

private:
    static void atualizaTela() {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    Ui::TF_ExpedicaoNovoConsultaClienteSefazCliente& ui_;
};

TF_ExpedicaoNovoConsultaClienteSefaz::TF_ExpedicaoNovoConsultaClienteSefaz(
    db::Connection& conn, app::Interaction& interaction, QWidget* parent,
    std::shared_ptr<TF_SEFAZ> sefaz)
    : TF_ExpedicaoNovoConsultaClienteSefaz(
          std::make_unique<sefaz::ConsultaClienteSefaz>(
              conn, sefaz ? std::move(sefaz) : std::make_shared<TF_SEFAZ>(conn)),
          interaction, parent) {}

TF_ExpedicaoNovoConsultaClienteSefaz::TF_ExpedicaoNovoConsultaClienteSefaz(
    std::unique_ptr<sefaz::ConsultaClienteSefaz> consulta, app::Interaction& interaction,
    QWidget* parent)
    : TF_Single_Form5(parent),
      romaneioConsulta(consulta->romaneioConsulta),
      bloqueado(consulta->bloqueado),
      qtdeNaoConsultado(consulta->qtdeNaoConsultado),
      sMsg(consulta->sMsg),
      interaction_(interaction),
      consulta_(std::move(consulta)),
      ui_(new Ui::TF_ExpedicaoNovoConsultaClienteSefazCliente) {
    setObjectName(QStringLiteral("F_ExpedicaoNovoConsultaClienteSefaz"));
    setWindowTitle(QStringLiteral("Consulta Cliente Sefaz"));
    ui_->setupUi(clientArea());
    // The report is a table drawn with characters: a fixed-width font keeps it aligned.
    ui_->redtResultado->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    relatorio_ = std::make_unique<Relatorio>(*ui_);
    // A slow gateway must not freeze the window: while a query waits, "&Sair" and Esc
    // still reach it (and stop the check). Nothing else of the module can run then:
    // the window is modal and starts the check only once.
    F_SEFAZ().http().setDeliversUserInput(true);
    B_Sair()->setToolTip(QStringLiteral("Fechar a janela"));
    resize(680, 440);
}

TF_ExpedicaoNovoConsultaClienteSefaz::~TF_ExpedicaoNovoConsultaClienteSefaz() = default;

QLabel* TF_ExpedicaoNovoConsultaClienteSefaz::lblConsultandoRomaneio() const {
    return ui_->lblConsultandoRomaneio;
}
QProgressBar* TF_ExpedicaoNovoConsultaClienteSefaz::barraProgressoConsulta() const {
    return ui_->barraProgressoConsulta;
}
QTextEdit* TF_ExpedicaoNovoConsultaClienteSefaz::redtResultado() const {
    return ui_->redtResultado;
}

void TF_ExpedicaoNovoConsultaClienteSefaz::LimpaResultado() { relatorio_->limpa(); }

void TF_ExpedicaoNovoConsultaClienteSefaz::FormShow() {
    TF_Single_Form5::FormShow();
    LimpaResultado();
    // One check per opening: re-activating the window (after a message box, or when
    // the operator switches windows) shows the same report and asks nothing again.
    pendente_ = true;
    concluida_ = false;
    QTimer::singleShot(0, this, [this] { executaUmaVez(); });
}

bool TF_ExpedicaoNovoConsultaClienteSefaz::event(QEvent* e) {
    const bool handled = TF_Single_Form5::event(e);
    if (e->type() == QEvent::WindowActivate && pendente_)
        QTimer::singleShot(0, this, [this] { executaUmaVez(); });
    return handled;
}

void TF_ExpedicaoNovoConsultaClienteSefaz::executaUmaVez() {
    if (!pendente_) return;
    pendente_ = false;
    runHandler([this] { executaConsultaSefaz(); });
}

void TF_ExpedicaoNovoConsultaClienteSefaz::executaConsultaSefaz() {
    if (consultando_) return;
    QScopedValueRollback<bool> emCurso(consultando_, true);
    concluida_ = false;
    forms::BusyCursor ocupado;
    consulta_->ConsultaClientesRomaneio(*relatorio_);
    concluida_ = true;
}

void TF_ExpedicaoNovoConsultaClienteSefaz::B_SairClick() {
    // The check stops first; the window closes when its handler has returned (the
    // close waits for the running handler).
    if (consultando_) consulta_->interrompe();
    TF_Single_Form5::B_SairClick();
}

void TF_ExpedicaoNovoConsultaClienteSefaz::closeEvent(QCloseEvent* event) {
    if (consultando_) {
        // The window's own close button: like "&Sair", it waits for the check to stop.
        event->ignore();
        B_Sair()->trigger();
        return;
    }
    TF_Single_Form5::closeEvent(event);
}

void TF_ExpedicaoNovoConsultaClienteSefaz::gerenciaConsultaClienteSefaz(double romaneio) {
    romaneioConsulta = romaneio;
    if (!consulta_->ExigeConsultaSefaz(romaneio)) {
        bloqueado = false;
        qtdeNaoConsultado = 0;
        return;
    }
    exec();
    if (!concluida_) app::abortSilently();
}

bool TF_ExpedicaoNovoConsultaClienteSefaz::validarPedidosSemConsulta() {
    return consulta_->validarPedidosSemConsulta(interaction_, aprovacao_);
}
