/*
 * The manifest detail editor shows and edits the record held by desk::EditorRomaneio. monta
 * creates one line edit per column, registered in campos_ under its column, with search buttons,
 * F3 shortcuts and read-only name fields for the code columns. FormShow runs once: it starts the
 * editor, applies masks, fills the combos and the orders grid, and then calls mostra, which copies
 * the record into the controls and applies estado's visibility and enabling. Leaving an editable
 * field runs saiCampo, which writes every control back through leControles, lets the editor check
 * the code that was typed and shows the record again. B_GravaClick finishes the certificates,
 * checks the seal time, writes and closes.
 */
#include "ui/desk/tf_expedicao_novo_romaneio_detalhe.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "desk/fechamento/mascara_edicao.h"
#include "ui/desk/aba_certificado_sanitario.h"
#include "ui/forms/busy_cursor.h"
#include "ui/forms/enter_key_navigator.h"
#include "ui/forms/query_table_model.h"

namespace {

// Used for DATA and DATA_SAIDA, both to show them and as the first format tried when reading them
// back.
const QString kFormatoData = QStringLiteral("dd/MM/yyyy HH:mm");
const QString kHorarioLacre = QStringLiteral("HORARIO_LACRE");
// These three plate fields receive the plate mask when estado.mascaraPlaca is set.
const char* const kPlacas[] = {"PLACA_VEICULO", "PLACA_CARRETA", "PLACA_CARRETA2"};

// The code fields: their name column and what their exit looks up.
struct CampoCodigo {
    const char* coluna;
    const char* nome;  // the name shown beside it; null for none
};
// Entries with a null name get only the edit and its search button; codigo adds no name field for
// them.
constexpr CampoCodigo kCodigos[] = {
    {"SEQUENCIAL_TRANSPORTADORA", "RAZAO_SOCIAL_TRANSPORTADORA"},
    {"CODIGO_VEICULO", "VEICULO_DESCRICAO"},
    {"CODIGO_MOTORISTA", "MOTORISTA_NOME"},
    {"CODIGO_ENTREGADOR", "ENTREGADOR_NOME"},
    {"CODIGO_ENTREGADOR2", "ENTREGADOR_NOME2"},
    {"CODIGO_SETOR_ENTREGA", "DESCRICAO_SETOR_ENTREGA"},
    {"ID_PESAGEM", nullptr},
    {"ID_CTE_PEDIDO", nullptr},
};

bool ehData(const QString& coluna) { return coluna == u"DATA" || coluna == u"DATA_SAIDA"; }

QString textoDe(const QString& coluna, const db::Value& v) {
    // Null dates show as empty text instead of a formatted invalid value.
    if (ehData(coluna)) return v.isNull() ? QString() : v.toDateTime().toString(kFormatoData);
    return v.toString();
}

// Empty or blank text becomes a null value. A date tries "dd/MM/yyyy HH:mm" first, then a bare day
// at 00:00, and text that fits neither becomes null. Other columns keep the trimmed text.
db::Value valorDe(const QString& coluna, const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty()) return {};
    if (ehData(coluna)) {
        QDateTime quando = QDateTime::fromString(t, kFormatoData);
        if (!quando.isValid())
            quando = QDateTime(QDate::fromString(t, QStringLiteral("dd/MM/yyyy")), QTime(0, 0));
        return quando.isValid() ? db::Value(quando) : db::Value();
    }
    return t;
}

}  // namespace

// An empty `pesquisa` turns every search button and F3 into no-ops (see pesquisaCampo).
TF_ExpedicaoNovoRomaneioDetalhe::TF_ExpedicaoNovoRomaneioDetalhe(desk::EditorRomaneio& editor,
                                                                 Pesquisador pesquisa,
                                                                 QWidget* parent)
    : forms::ToolbarForm(parent), editor_(editor), pesquisa_(std::move(pesquisa)) {
    setObjectName(QStringLiteral("F_ExpedicaoNovoRomaneioDetalhe"));
    setWindowTitle(QStringLiteral("Detalhes Romaneio"));
    grava_ = createAction(QStringLiteral("B_Grava"), QStringLiteral("&Grava"),
                          QStringLiteral("Grava e fecha a tela"),
                          QKeySequence(QStringLiteral("Ctrl+S")));
    sair_ = createAction(QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                         QStringLiteral("Fechar a janela"));
    addToolbarAction(grava_);
    addToolbarAction(sair_);
    bindHandler(grava_, [this] { B_GravaClick(); });
    bindHandler(sair_, [this] { requestClose(CloseRequest::Reject); });
    // The Enter key moves between the controls according to the form5 policy.
    installEnterNavigator(forms::EnterPolicy::form5());
    monta();
    resize(860, 640);
}

TF_ExpedicaoNovoRomaneioDetalhe::~TF_ExpedicaoNovoRomaneioDetalhe() {
    // The focus leaving an edit while the form goes away looks nothing up.
    for (QLineEdit* e : std::as_const(campos_)) e->disconnect(this);
}

// The object name defaults to the column. A read-only field takes no focus and gets no exit
// handler. Registering twice under the same column replaces the earlier edit in campos_.
QLineEdit* TF_ExpedicaoNovoRomaneioDetalhe::criaCampo(const QString& coluna, const QString& objeto,
                                                      bool maiusculas, bool somenteLeitura) {
    auto* e = new QLineEdit(clientArea());
    e->setObjectName(objeto.isEmpty() ? coluna : objeto);
    e->setReadOnly(somenteLeitura);
    if (somenteLeitura) e->setFocusPolicy(Qt::NoFocus);
    if (maiusculas)
        connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            // textEdited fires only for typing, not for setText, so this upper-casing does not run
            // again on its own change. The cursor position is restored because setText moves it to
            // the end.
            if (t != t.toUpper()) {
                const int pos = e->cursorPosition();
                e->setText(t.toUpper());
                e->setCursorPosition(pos);
            }
        });
    if (!somenteLeitura)
        connect(e, &QLineEdit::editingFinished, this, [this, coluna] {
            if (isVisible()) runHandler([this, coluna] { saiCampo(coluna); });
        });
    campos_.insert(coluna, e);
    return e;
}

void TF_ExpedicaoNovoRomaneioDetalhe::monta() {
    QWidget* area = clientArea();
    auto* grade = new QGridLayout;
    int linha = 0;
    int col = 0;
    // Each grid row holds two label/control pairs. Pair `col` takes grid column col*3 for its
    // label and spans col*3+1 to col*3+2 for its control. The second pair of a row therefore uses
    // columns 3 to 5, and the row counter advances after it. A named group records the label, the
    // control and `extra`, which may be null.
    auto adiciona = [&](const QString& rotulo, QWidget* controle, QWidget* extra = nullptr,
                        const QString& grupo = {}) {
        auto* l = new QLabel(rotulo, area);
        l->setBuddy(controle);
        grade->addWidget(l, linha, col * 3);
        if (extra) {
            auto* caixa = new QHBoxLayout;
            caixa->addWidget(controle);
            caixa->addWidget(extra, 1);
            grade->addLayout(caixa, linha, col * 3 + 1, 1, 2);
        } else {
            grade->addWidget(controle, linha, col * 3 + 1, 1, 2);
        }
        if (!grupo.isEmpty()) grupos_[grupo] << l << controle << extra;
        if (++col == 2) {
            col = 0;
            ++linha;
        }
    };
    auto texto = [&](const char* coluna, const char* rotulo, bool maiusculas = false,
                     const QString& grupo = {}, const char* objeto = "") {
        adiciona(
            QString::fromUtf8(rotulo),
            criaCampo(QString::fromLatin1(coluna), QString::fromLatin1(objeto), maiusculas, false),
            nullptr, grupo);
    };
    // A code field is the edit plus a box holding its search button and, from kCodigos, the
    // read-only name field that stretches beside it.
    auto codigo = [&](const char* coluna, const char* rotulo, const char* objeto = "",
                      const QString& grupo = {}) {
        const QString c = QString::fromLatin1(coluna);
        QLineEdit* edit = criaCampo(c, QString::fromLatin1(objeto), false, false);
        edit->setMaximumWidth(110);
        auto* caixa = new QWidget(area);
        auto* h = new QHBoxLayout(caixa);
        h->setContentsMargins(0, 0, 0, 0);
        auto* botao = new QPushButton(QStringLiteral("..."), caixa);
        botao->setObjectName(QStringLiteral("B_Pesquisa_") + c);
        botao->setFocusPolicy(Qt::NoFocus);
        botao->setMaximumWidth(28);
        h->addWidget(botao);
        connect(botao, &QPushButton::clicked, this,
                [this, c] { runHandler([this, c] { pesquisaCampo(c); }); });
        // WidgetShortcut makes F3 search only while this edit has the focus.
        auto* f3 =
            new QShortcut(QKeySequence(Qt::Key_F3), edit, nullptr, nullptr, Qt::WidgetShortcut);
        connect(f3, &QShortcut::activated, this,
                [this, c] { runHandler([this, c] { pesquisaCampo(c); }); });
        for (const CampoCodigo& cc : kCodigos)
            if (c == QLatin1String(cc.coluna) && cc.nome)
                h->addWidget(criaCampo(QString::fromLatin1(cc.nome), {}, false, true), 1);
        adiciona(QString::fromUtf8(rotulo), edit, caixa, grupo);
    };

    adiciona(QStringLiteral("Número"),
             criaCampo(QStringLiteral("SEQUENCIAL_ROMANEIO"), {}, false, true));
    texto("DATA", "Data");
    texto("DATA_SAIDA", "Data Saída");
    codigo("SEQUENCIAL_TRANSPORTADORA", "Transportadora");

    auto* tipo = new QWidget(area);
    tipo->setObjectName(QStringLiteral("TIPO_TRANSPORTE"));
    auto* tipoLayout = new QHBoxLayout(tipo);
    tipoLayout->setContentsMargins(0, 0, 0, 0);
    transporte_ = new QButtonGroup(this);
    auto* terceiros = new QRadioButton(QStringLiteral("Terceiros"), tipo);
    auto* proprio = new QRadioButton(QStringLiteral("Próprio"), tipo);
    transporte_->addButton(terceiros, 0);
    transporte_->addButton(proprio, 1);
    tipoLayout->addWidget(terceiros);
    tipoLayout->addWidget(proprio);
    adiciona(QStringLiteral("Transporte"), tipo);

    modalidade_ = new QComboBox(area);
    modalidade_->setObjectName(QStringLiteral("CODIGO_MODALIDADE_FRETE"));
    adiciona(QStringLiteral("Frete por Conta"), modalidade_);
    codigo("CODIGO_VEICULO", "Veículo");
    texto("PLACA_VEICULO", "Placa Veículo", true, QStringLiteral("placa"), "dbEdtPlaca");
    uf_ = new QComboBox(area);
    uf_->setObjectName(QStringLiteral("cmbUF"));
    adiciona(QStringLiteral("UF"), uf_);
    texto("MARCA_VEICULO", "Marca", true);
    texto("PLACA_CARRETA", "Placa 1a Carreta", true);
    texto("PLACA_CARRETA2", "Placa 2a Carreta", true);
    codigo("CODIGO_MOTORISTA", "Motorista");
    codigo("CODIGO_ENTREGADOR", "Entregador 1");
    codigo("CODIGO_ENTREGADOR2", "Entregador 2");
    texto("NUMERO_LACRE", "Lacre");
    texto("HORARIO_LACRE", "Horário Lacre");
    // The time field gets a HH:MM mask. leControles skips it, and its value goes to the editor
    // through defineHorarioLacre instead.
    campo(kHorarioLacre)->setInputMask(QStringLiteral("99:99;_"));
    adiciona(QStringLiteral("Região Venda"),
             criaCampo(QStringLiteral("REGIAO_NOME"), {}, false, true));
    texto("NUMERO_CERTIFICADO", "Numero Certificado");
    texto("QUANTIDADE_GANCHO", "Qtde. Ganchos");
    texto("QUANTIDADE_PALLET", "Qtde. Pallet");
    codigo("CODIGO_SETOR_ENTREGA", "Setor Entrega");
    codigo("ID_PESAGEM", "Pesagem");
    codigo("ID_CTE_PEDIDO", "Pedido CT-e", "edtPedidoCTe", QStringLiteral("cte"));
    texto("SELO_FISCAL_NUMERO", "Selo Fiscal", true, QStringLiteral("selo"));
    texto("SELO_FISCAL_DIGITO", "Dígito", true, QStringLiteral("selo"));
    texto("SELO_FISCAL_SERIE", "Serie", true, QStringLiteral("selo"));
    texto("NUMERO_CONTAINER", "Número Container", false, QStringLiteral("container"));
    texto("NUMERO_LACRE_AGENCIA", "Lacre Agência", false, QStringLiteral("container"));
    texto("LACRE_NAVIO", "Lacre Navio", false, QStringLiteral("navio"));
    texto("LACRE_INSPECAO", "Lacre Inspeção", false, QStringLiteral("navio"));
    texto("CARREGAMENTO", "Carregamento", false, QStringLiteral("certificado"));

    // The orders grid fills in FormShow. The certificate tab is hidden by mostra unless estado
    // allows it.
    abas_ = new QTabWidget(area);
    auto* carga = new QWidget(abas_);
    auto* cargaLayout = new QVBoxLayout(carga);
    pedidos_ = new QTableView(carga);
    pedidos_->setObjectName(QStringLiteral("DBGrid1"));
    pedidos_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pedidos_->horizontalHeader()->setStretchLastSection(true);
    quantia_ = new QLabel(carga);
    quantia_->setObjectName(QStringLiteral("QUANTIA"));
    cargaLayout->addWidget(pedidos_);
    cargaLayout->addWidget(quantia_);
    abas_->addTab(carga, QStringLiteral("&Carga"));
    certificado_ =
        new AbaCertificadoSanitario(editor_.certificados(), editor_.interaction(), abas_);
    abas_->addTab(certificado_, QStringLiteral("Ce&rtificado Sanitário Nacional"));

    auto* layout = new QVBoxLayout(area);
    layout->addLayout(grade);
    layout->addWidget(abas_, 1);
}

void TF_ExpedicaoNovoRomaneioDetalhe::FormShow() {
    forms::ToolbarForm::FormShow();
    // iniciado_ keeps a second show from starting the editor and adding the combo items again.
    if (iniciado_) return;
    iniciado_ = true;
    runHandler([this] {
        forms::BusyCursor ocupado;
        // inicia runs first because the masks, the certificate flag and the combo lists below all
        // read the editor's state.
        editor_.inicia();
        aplicaMascaras();
        if (editor_.estado().certificadoVisivel) certificado_->carrega();
        uf_->addItems(editor_.ufs());
        for (const auto& [codigo, descricao] : editor_.modalidadesFrete())
            modalidade_->addItem(descricao, codigo);
        auto coluna = [](const char* campo, const char* titulo, const char* formato = "") {
            forms::QueryColumn c;
            c.field = QString::fromLatin1(campo);
            c.title = QString::fromUtf8(titulo);
            c.displayFormat = QString::fromLatin1(formato);
            return c;
        };
        // The model is parented to the orders grid, which therefore owns it.
        auto* modelo = new forms::QueryTableModel(
            db::Query(),
            {coluna("NUMERO_PEDIDO", "Pedido"), coluna("DATA_CHEGADA", "Chegada"),
             coluna("CGC_CLIENTE", "C.N.P.J."), coluna("NOME_FANTASIA_CLIENTE", "Cliente"),
             coluna("VALOR_TOTAL", "Valor Total", "#,###,###,##0.00")},
            pedidos_);
        const db::Result pedidos = editor_.pedidos();
        modelo->setResult(pedidos);
        pedidos_->setModel(modelo);
        quantia_->setText(QStringLiteral("Quantidade de Pedidos : ") +
                          QString::number(pedidos.rowCount()));
        // mostra runs after the combos are filled, so its findText and findData can find the
        // record's UF and freight mode.
        mostra();
        abas_->setCurrentIndex(0);
        campo(QStringLiteral("DATA"))->setFocus();
    });
}

void TF_ExpedicaoNovoRomaneioDetalhe::aplicaMascaras() {
    const desk::EstadoEditor& e = editor_.estado();
    for (const char* placa : kPlacas)
        campo(QString::fromLatin1(placa))
            ->setInputMask(e.mascaraPlaca ? QString::fromLatin1(desk::kMascaraPlaca) : QString());
    campo(QStringLiteral("NUMERO_CONTAINER"))->setInputMask(e.mascaraContainer);
}

void TF_ExpedicaoNovoRomaneioDetalhe::mostra() {
    desk::RegistroRomaneio& r = editor_.registro();
    for (auto it = campos_.cbegin(); it != campos_.cend(); ++it)
        it.value()->setText(textoDe(it.key(), r.valor(it.key())));
    // The seal time comes from the editor rather than the raw column, replacing what the loop
    // wrote there.
    campo(kHorarioLacre)->setText(editor_.horarioLacre());
    // A UF that is not listed falls back to the first item. A freight mode that is not found gives
    // index -1, an empty box.
    uf_->setCurrentIndex(
        std::max(0, uf_->findText(r.valor(QStringLiteral("UF_PLACA")).toString())));
    modalidade_->setCurrentIndex(
        modalidade_->findData(r.valor(QStringLiteral("CODIGO_MODALIDADE_FRETE")).toString()));
    // "PR" checks Próprio (id 1); any other value, null included, checks Terceiros.
    if (QAbstractButton* b = transporte_->button(
            r.valor(QStringLiteral("TIPO_TRANSPORTE")).toString() == u"PR" ? 1 : 0))
        b->setChecked(true);

    const desk::EstadoEditor& e = editor_.estado();
    auto mostraGrupo = [this](const QString& grupo, bool visivel) {
        // The null entries in a group come from pairs added without an `extra` and are skipped.
        for (QWidget* w : grupos_.value(grupo))
            if (w) w->setVisible(visivel);
    };
    mostraGrupo(QStringLiteral("cte"), e.pedidoCteVisivel);
    mostraGrupo(QStringLiteral("selo"), e.seloFiscalVisivel);
    mostraGrupo(QStringLiteral("container"), e.containerVisivel);
    mostraGrupo(QStringLiteral("navio"), e.lacresNavioVisivel);
    mostraGrupo(QStringLiteral("certificado"), e.certificadoVisivel);
    abas_->setTabVisible(abas_->indexOf(certificado_), e.certificadoVisivel);
    campo(QStringLiteral("PLACA_VEICULO"))->setEnabled(e.placaHabilitada);
    uf_->setEnabled(e.ufHabilitada);
    campo(QStringLiteral("ID_PESAGEM"))->setEnabled(e.pesagemHabilitada);
    if (auto* b = findChild<QPushButton*>(QStringLiteral("B_Pesquisa_ID_PESAGEM")))
        b->setEnabled(e.pesagemHabilitada);
    campo(QStringLiteral("QUANTIDADE_GANCHO"))->setEnabled(e.gancheiraHabilitada);
    campo(QStringLiteral("QUANTIDADE_PALLET"))->setEnabled(e.palletHabilitado);
}

void TF_ExpedicaoNovoRomaneioDetalhe::leControles() {
    desk::RegistroRomaneio& r = editor_.registro();
    for (auto it = campos_.cbegin(); it != campos_.cend(); ++it)
        if (!it.value()->isReadOnly() && it.key() != kHorarioLacre)
            r.define(it.key(), valorDe(it.key(), it.value()->text()));
    // An empty UF or freight mode is stored as null, because valorDe with no column treats blank
    // text as null.
    r.define(QStringLiteral("UF_PLACA"), valorDe({}, uf_->currentText()));
    r.define(QStringLiteral("CODIGO_MODALIDADE_FRETE"),
             valorDe({}, modalidade_->currentData().toString()));
    r.define(QStringLiteral("TIPO_TRANSPORTE"),
             transporte_->checkedId() == 1 ? QStringLiteral("PR") : QStringLiteral("TE"));
}

bool TF_ExpedicaoNovoRomaneioDetalhe::saiCampo(const QString& coluna) {
    QLineEdit* edit = campo(coluna);
    // A column without an edit is accepted without doing anything.
    if (!edit) return true;
    if (coluna == kHorarioLacre) {
        // The seal time is checked by the editor alone. A refused time keeps the focus and skips
        // the record write-back.
        const bool aceito = editor_.defineHorarioLacre(edit->text());
        if (!aceito) edit->setFocus();
        return aceito;
    }
    const db::Value novo = valorDe(coluna, edit->text());
    desk::RegistroRomaneio& r = editor_.registro();
    // mudou is computed before leControles overwrites the record. The comparison is on text, so
    // retyping the same code counts as no change and runs no lookup.
    const bool mudou = r.valor(coluna).toString() != novo.toString();
    leControles();
    bool aceito = true;
    if (mudou || coluna == u"ID_PESAGEM") {
        if (coluna == u"SEQUENCIAL_TRANSPORTADORA") aceito = editor_.saiTransportadora();
        if (coluna == u"CODIGO_VEICULO") aceito = editor_.saiVeiculo();
        if (coluna == u"CODIGO_MOTORISTA") aceito = editor_.saiMotorista();
        if (coluna == u"CODIGO_ENTREGADOR") aceito = editor_.saiEntregador(1);
        if (coluna == u"CODIGO_ENTREGADOR2") aceito = editor_.saiEntregador(2);
        // The delivery sector's lookup never refuses the exit.
        if (coluna == u"CODIGO_SETOR_ENTREGA") editor_.saiSetorEntrega();
        if (coluna == u"ID_PESAGEM" && mudou) aceito = editor_.saiPesagem();
        if (coluna == u"ID_CTE_PEDIDO") aceito = editor_.saiPedidoCte();
    }
    // The record is shown again after every exit, so the name fields and any values set by a
    // lookup appear at once.
    mostra();
    if (!aceito) edit->setFocus();
    return aceito;
}

desk::Pesquisa TF_ExpedicaoNovoRomaneioDetalhe::pesquisaDe(const QString& coluna) {
    const desk::RegistroRomaneio& r = editor_.registro();
    // Weighings and CT-e orders are searched within the record's company; CT-e orders are also
    // filtered by the current carrier.
    const db::Value empresa = r.valor(QStringLiteral("CODIGO_EMPRESA"));
    if (coluna == u"SEQUENCIAL_TRANSPORTADORA") return desk::pesquisaTransportadora();
    if (coluna == u"CODIGO_MOTORISTA") return desk::pesquisaMotorista();
    if (coluna == u"CODIGO_ENTREGADOR" || coluna == u"CODIGO_ENTREGADOR2")
        return desk::pesquisaEntregador();
    if (coluna == u"CODIGO_SETOR_ENTREGA") return desk::pesquisaSetorEntrega();
    if (coluna == u"ID_PESAGEM") return desk::pesquisaPesagem(empresa);
    if (coluna == u"ID_CTE_PEDIDO")
        return desk::pesquisaPedidoCte(empresa,
                                       r.valor(QStringLiteral("SEQUENCIAL_TRANSPORTADORA")));
    // Any other column, CODIGO_VEICULO included, gets the vehicle search.
    return desk::pesquisaVeiculo();
}

void TF_ExpedicaoNovoRomaneioDetalhe::pesquisaCampo(const QString& coluna) {
    QLineEdit* edit = campo(coluna);
    // A disabled edit, such as ID_PESAGEM when estado turns it off, ignores its search button and
    // F3.
    if (!edit || !pesquisa_ || !edit->isEnabled()) return;
    const db::Value escolhido = pesquisa_(pesquisaDe(coluna));
    // Cancelling a search leaves every other field untouched. The CT-e order alone is cleared and
    // its exit runs so the editor sees the empty value.
    if (escolhido.isNull()) {
        // Nothing chosen empties the CT-e order.
        if (coluna != u"ID_CTE_PEDIDO") return;
        edit->clear();
    } else {
        edit->setText(escolhido.toString());
    }
    // A chosen value goes through the same exit checks as typed text.
    saiCampo(coluna);
}

void TF_ExpedicaoNovoRomaneioDetalhe::B_GravaClick() {
    forms::BusyCursor ocupado;
    // The certificates are written on their own: a row still being typed goes now.
    if (editor_.estado().certificadoVisivel) certificado_->conclui();
    // The seal time is checked before the record is written; a refused time keeps the form open
    // with the focus on it.
    if (!editor_.defineHorarioLacre(campo(kHorarioLacre)->text())) {
        campo(kHorarioLacre)->setFocus();
        return;
    }
    leControles();
    const desk::ResultadoValidacao r =
        editor_.grava(campo(QStringLiteral("PLACA_VEICULO"))->isVisible());
    if (!r.valido) {
        // A refused CT-e order gets the focus only when its field is visible. The record is shown
        // again so any values the editor corrected appear.
        if (r.campo == desk::CampoRecusado::PedidoCte &&
            campo(QStringLiteral("ID_CTE_PEDIDO"))->isVisible())
            campo(QStringLiteral("ID_CTE_PEDIDO"))->setFocus();
        mostra();
        return;
    }
    // gravou_ is set before the accepted close, so a caller reading it afterwards sees the write
    // succeeded.
    gravou_ = true;
    requestClose(CloseRequest::Accept);
}
