/*
 * Filter dialog that builds a CriterioFiltro, made of conditions plus an ordering, over the
 * columns of the caller's query. Filtro loads the columns, keeps a copy of Criterio for Restaurar
 * and fills the lists. When hidden it runs confirma directly; otherwise it shows the dialog
 * modally and returns what B_OKClick stored. Operator buttons append conditions joined by the
 * connector chosen with E/OU, asking their values through pedeValor. Every button handler runs
 * through runHandler. confirma builds the filtered statement and executes it wrapped in WHERE 1 =
 * 0, so the database checks it without returning rows.
 */
#include "ui/forms/tf_filtro_global.h"

#include <QCheckBox>
#include <QInputDialog>
#include <QListWidget>
#include <QPushButton>

#include "app/interaction.h"
#include "database/errors.h"
#include "ui_tf_filtro_global.h"

namespace forms {

TF_FiltroGlobal::TF_FiltroGlobal(db::Connection& conn, app::Interaction& operador, QWidget* parent)
    : TFilter(parent), conn_(conn), operador_(operador), ui_(new Ui::TF_FiltroGlobalCliente) {
    ui_->setupUi(clientArea());
    setObjectName(QStringLiteral("F_FiltroGlobal"));
    setWindowTitle(QStringLiteral("Filtro"));
    // The default prompt is a modal input box titled with the operator; returning false aborts
    // adding the condition.
    pedeValor = [this](const QString& titulo, QString& valor) {
        bool ok = false;
        valor = QInputDialog::getText(this, titulo, titulo, QLineEdit::Normal, QString(), &ok);
        return ok;
    };
    const QList<std::pair<QPushButton*, QString>> operadores{
        {ui_->B_Igual, QStringLiteral("=")},
        {ui_->B_Diferente, QStringLiteral("<>")},
        {ui_->B_Menor, QStringLiteral("<")},
        {ui_->B_Maior, QStringLiteral(">")},
        {ui_->B_MenorIgual, QStringLiteral("<=")},
        {ui_->B_MaiorIgual, QStringLiteral(">=")},
        {ui_->B_Iniciado, QStringLiteral("Iniciado por")},
        {ui_->B_Contendo, QStringLiteral("Contendo")},
        {ui_->B_Finalizado, QStringLiteral("Finalizado por")},
        {ui_->B_Periodo, QStringLiteral("Período")}};
    // Each lambda captures its own copy of the operator text (op = op) instead of the loop's
    // structured binding.
    for (const auto& [botao, op] : operadores)
        connect(botao, &QPushButton::clicked, this,
                [this, op = op] { runHandler([&] { adicionaCondicao(op); }); });
    // Wires a button to a member-function pointer, so the remaining buttons share one connection
    // through runHandler.
    const auto liga = [this](QPushButton* botao, void (TF_FiltroGlobal::*acao)()) {
        connect(botao, &QPushButton::clicked, this,
                [this, acao] { runHandler([&] { (this->*acao)(); }); });
    };
    liga(ui_->B_E, &TF_FiltroGlobal::B_EClick);
    liga(ui_->B_OU, &TF_FiltroGlobal::B_OUClick);
    liga(ui_->B_Limpar, &TF_FiltroGlobal::B_LimparClick);
    liga(ui_->B_Restaurar, &TF_FiltroGlobal::B_RestaurarClick);
    liga(ui_->B_Adiciona, &TF_FiltroGlobal::B_AdicionaClick);
    liga(ui_->B_Remove, &TF_FiltroGlobal::B_RemoveClick);
    connect(ui_->ListFieldOrder, &QListWidget::itemDoubleClicked, this,
            [this] { runHandler([this] { B_AdicionaClick(); }); });
    connect(ui_->ListFieldOrderSelect, &QListWidget::itemDoubleClicked, this,
            [this] { runHandler([this] { B_RemoveClick(); }); });
}

TF_FiltroGlobal::~TF_FiltroGlobal() = default;

QWidget* TF_FiltroGlobal::campo(const char* nome) const {
    return findChild<QWidget*>(QString::fromLatin1(nome));
}

// Columns are reloaded on every call from SQL_MAINTABLE and ParametersValues. restaurar_ keeps the
// criterion as it was on entry, for Restaurar. resultado_ is reset, so a cancelled exec returns
// nullopt.
std::optional<ConsultaFiltrada> TF_FiltroGlobal::Filtro(bool Oculto) {
    colunas_ = colunasConsulta(conn_, SQL_MAINTABLE, ParametersValues);
    ui_->ListCampos->clear();
    for (const ColunaFiltro& c : colunas_) ui_->ListCampos->addItem(c.nome);
    restaurar_ = Criterio;
    mostraCriterio();
    preencheOrdem();
    resultado_.reset();
    if (Oculto) return confirma();
    exec();
    return resultado_;
}

void TF_FiltroGlobal::mostraCriterio() {
    ui_->MemoWhere->clear();
    CriterioFiltro um;
    // Each condition is rendered alone through a one-condition criterion. From the second line on,
    // its connector is prepended: conditions A and then OU B show as A's text, then "OU " plus B's
    // text. The first condition's connector is never shown.
    for (const CondicaoFiltro& c : Criterio.condicoes) {
        um.condicoes = {c};
        QString linha = um.texto();
        if (ui_->MemoWhere->count() > 0)
            linha.prepend(c.conector == CondicaoFiltro::Conector::Ou ? QStringLiteral("OU ")
                                                                     : QStringLiteral("E "));
        ui_->MemoWhere->addItem(linha);
    }
}

void TF_FiltroGlobal::preencheOrdem() {
    ui_->ListFieldOrder->clear();
    ui_->ListFieldOrderSelect->clear();
    ui_->ListFieldOrderSelect->addItems(Criterio.ordem);
    // A column already in the ordering, plain or with " desc" and compared case-insensitively, is
    // left out of the available list, so each column is offered only once.
    for (const ColunaFiltro& c : colunas_)
        if (!Criterio.ordem.contains(c.nome, Qt::CaseInsensitive) &&
            !Criterio.ordem.contains(c.nome + QStringLiteral(" desc"), Qt::CaseInsensitive))
            ui_->ListFieldOrder->addItem(c.nome);
}

void TF_FiltroGlobal::adicionaCondicao(const QString& operador) {
    QListWidgetItem* campo = ui_->ListCampos->currentItem();
    if (!campo) {
        operador_.error(QStringLiteral("Selecione um campo disponível!"));
        return;
    }
    CondicaoFiltro c;
    // The connector chosen with E/OU applies to this new condition; once the condition is added,
    // it resets to E.
    c.conector = proximoConector_;
    c.campo = campo->text();
    c.operador = operador;
    // Período asks for a start and an end value; cancelling either one abandons the condition and
    // leaves the criterion unchanged.
    if (operador == u"Período") {
        if (!pedeValor(QStringLiteral("Valor Inicial"), c.valor) ||
            !pedeValor(QStringLiteral("Valor Final"), c.valorFinal))
            return;
    } else if (!pedeValor(operador, c.valor)) {
        return;
    }
    Criterio.condicoes.append(c);
    proximoConector_ = CondicaoFiltro::Conector::E;
    mostraCriterio();
}

void TF_FiltroGlobal::B_EClick() { proximoConector_ = CondicaoFiltro::Conector::E; }
void TF_FiltroGlobal::B_OUClick() { proximoConector_ = CondicaoFiltro::Conector::Ou; }

void TF_FiltroGlobal::B_LimparClick() {
    Criterio.condicoes.clear();
    mostraCriterio();
}

void TF_FiltroGlobal::B_RestaurarClick() {
    // Only the conditions are restored; the ordering keeps the operator's edits.
    Criterio.condicoes = restaurar_.condicoes;
    mostraCriterio();
}

void TF_FiltroGlobal::B_AdicionaClick() {
    QListWidgetItem* item = ui_->ListFieldOrder->currentItem();
    if (!item) return;
    // For example, column NOME with Decrescente checked is stored as "NOME desc", which
    // preencheOrdem then keeps out of the available list.
    Criterio.ordem.append(
        item->text() + (ui_->CheckDecrescente->isChecked() ? QStringLiteral(" desc") : QString()));
    preencheOrdem();
}

void TF_FiltroGlobal::B_RemoveClick() {
    const int linha = ui_->ListFieldOrderSelect->currentRow();
    if (linha < 0) return;
    // The row index matches Criterio.ordem, because preencheOrdem fills ListFieldOrderSelect
    // straight from it in the same order.
    Criterio.ordem.removeAt(linha);
    preencheOrdem();
}

std::optional<ConsultaFiltrada> TF_FiltroGlobal::confirma() {
    try {
        ConsultaFiltrada f = montaConsultaFiltrada(SQL_MAINTABLE, ParametersValues, colunas_,
                                                   Criterio, CONDICAO_EXTRA);
        // Tried without reading a row: a value the column cannot take is told here.
        conn_.exec((QStringLiteral("SELECT * FROM (\n") + f.linhas.join(u'\n') +
                    QStringLiteral("\n) FILTRO WHERE 1 = 0"))
                       .toStdString(),
                   f.params);
        return f;
    } catch (const db::DatabaseError& e) {
        // A lost connection is rethrown instead of being shown as a criterion error. Any other
        // database error is reported and yields nullopt.
        if (dynamic_cast<const db::ConnectionLost*>(&e)) throw;
        operador_.error(QStringLiteral("Erro no filtro!\nVerifique se o CRITÉRIO DE SELEÇÃO não "
                                       "possui erros.\n") +
                        QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}

void TF_FiltroGlobal::B_OKClick() {
    resultado_ = confirma();
    // The dialog accepts only a validated statement; on nullopt it stays open so the criterion can
    // be corrected.
    if (resultado_) TFilter::B_OKClick();
}

}  // namespace forms
