// The station's message form on the offscreen platform: each panel's texts, options
// and results, the heights, the status bars and the error signal.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "ui/forms/beep.h"
#include "ui/station/tf_mensagem_expedicao_novo.h"

using estacao::PainelMensagem;

namespace {

// Runs `uso` (which shows the form modally) and, once the form is up, `acao` on it.
template <class R>
R comForm(TF_MensagemExpedicaoNovo& form, const std::function<R()>& uso,
          const std::function<void(TF_MensagemExpedicaoNovo&)>& acao) {
    // The poll timer lives in this frame and fires inside the modal loop that `uso` starts. `uso`
    // does not return until the form is closed, so the timer is the only way to act on the form
    // while it is up.
    QTimer poll;
    // The lambda captures `poll`, `form` and `acao` by reference. This holds because all three
    // outlive `uso()`, and the timer stops before this function returns.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Up and active: the focus of its first option is set by then.
        if (QApplication::activeModalWidget() == &form && form.isVisible() &&
            form.isActiveWindow()) {
            // Stopping before `acao` makes the action run only once, even though closing or
            // clicking inside `acao` spins events again.
            poll.stop();
            acao(form);
        }
    });
    // The 10 ms check repeats until the form is the active modal widget. `acao` never runs against
    // a form that is still being shown.
    poll.start(10);
    // The modal run ends when `acao` closes the form or clicks an option. The value the showing
    // method returns is passed straight back as the result.
    return uso();
}

// Looks only at the buttons of the panel now shown and returns the first whose text matches
// exactly. If none matches, it records a non-fatal test failure and returns null.
QPushButton* botao(TF_MensagemExpedicaoNovo& form, const QString& texto) {
    for (QPushButton* b : form.painelAtual()->findChildren<QPushButton*>())
        if (b->text() == texto) return b;
    ADD_FAILURE() << "sem botão " << texto.toStdString();
    return nullptr;
}

// Keeps the texts of buttons visible relative to the current panel, in `findChildren` order. A
// panel's hidden options drop out, so the expected lists check both which options show and their
// order.
QStringList opcoesVisiveis(TF_MensagemExpedicaoNovo& form) {
    QStringList r;
    for (QPushButton* b : form.painelAtual()->findChildren<QPushButton*>())
        if (b->isVisibleTo(form.painelAtual())) r << b->text();
    return r;
}

// One modal call with its expected form height, visible options in order, the option to click and
// the value the call returns.
struct Caso {
    const char* nome;
    std::function<int(TF_MensagemExpedicaoNovo&)> uso;
    int altura;
    QStringList opcoes;
    QString escolha;  // empty: close the form without a choice
    int resultado;
};

// Each panel is shown once through its own method, read while up, then answered by a click or by
// closing.
TEST(MensagemExpedicao, PaineisOpcoesEResultados) {
    const QString naoContinua = "Não aceita o produto e Continua ?";
    const QString naoEncerra = "Não aceita o produto e Encerra ?";
    // Two rows differ only in their choice, such as "excesso de peso" and "excesso de peso
    // fechado". Closing without a choice is expected to return 0 in every such row.
    // `OpcaoPeso(false)` is expected to show only two of the three weight options.
    const Caso casos[] = {
        {"excesso de peso",
         [](auto& f) { return f.MensagemOpcao(true); },
         320,
         {naoContinua, naoEncerra, "Aceita o produto e Encerra ?"},
         "Aceita o produto e Encerra ?",
         2},
        {"excesso de peso fechado",
         [](auto& f) { return f.MensagemOpcao(false); },
         320,
         {naoContinua, naoEncerra, "Aceita o produto e Encerra ?"},
         "",
         0},
        {"limite minimo",
         [](auto& f) { return int(f.MensagemEncerrar()); },
         250,
         {"Deseja Continuar ?", "Deseja Encerrar ?"},
         "Deseja Encerrar ?",
         1},
        {"fora do pedido",
         [](auto& f) { return int(f.MensagemTroca()); },
         280,
         {"Deseja Cancelar ?", "Deseja substituir este produto por outro ?"},
         "Deseja substituir este produto por outro ?",
         1},
        {"item completo",
         [](auto& f) { return int(f.MensagemLiberacao()); },
         280,
         {"Deseja Cancelar ?", "Deseja liberar expedição deste produto ?"},
         "Deseja Cancelar ?",
         0},
        {"peso fora da faixa com encerra",
         [](auto& f) { return f.OpcaoPeso(true); },
         320,
         {naoContinua, naoEncerra, "Aceita o produto e Continua ?"},
         naoEncerra,
         1},
        {"peso fora da faixa sem encerra",
         [](auto& f) { return f.OpcaoPeso(false); },
         320,
         {naoContinua, "Aceita o produto e Continua ?"},
         "Aceita o produto e Continua ?",
         3},
        {"peso fora da faixa fechado",
         [](auto& f) { return f.OpcaoPeso(false); },
         320,
         {naoContinua, "Aceita o produto e Continua ?"},
         "",
         0},
        {"produto diferente",
         [](auto& f) { return int(f.MensagemDiferenca()); },
         240,
         {"Retorna"},
         "Retorna",
         0},
        {"carga maxima liberada",
         [](auto& f) { return f.OpcaoCargaMaxima(); },
         320,
         {"Voltar", "Liberar carga"},
         "Liberar carga",
         3},
        {"carga maxima voltar",
         [](auto& f) { return f.OpcaoCargaMaxima(); },
         320,
         {"Voltar", "Liberar carga"},
         "Voltar",
         0},
        {"arquivo com erros",
         [](auto& f) { return f.MensagemImportaArquivo(); },
         320,
         {"Exibir relatório de erros ?", "Cancelar operação ?"},
         "Exibir relatório de erros ?",
         3},
        {"arquivo com erros cancela",
         [](auto& f) { return f.MensagemImportaArquivo(); },
         320,
         {"Exibir relatório de erros ?", "Cancelar operação ?"},
         "Cancelar operação ?",
         1},
    };
    // A fresh form per case keeps a previous panel, height or error-signal handler from carrying
    // into the next case.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TF_MensagemExpedicaoNovo form;
        int sinais = 0;
        // Counts calls of the error signal. Every panel is expected to fire it exactly once per
        // showing.
        form.setSinalErro([&] { ++sinais; });
        QStringList vistas;
        int altura = 0;
        QString foco;
        const int r = comForm<int>(
            form, [&] { return c.uso(form); },
            [&](TF_MensagemExpedicaoNovo& f) {
                vistas = opcoesVisiveis(f);
                altura = f.height();
                if (QWidget* w = QApplication::focusWidget()) foco = w->property("text").toString();
                // An empty choice closes the form through the window instead of through an option.
                // A null from `botao` has already failed the case, so nothing is clicked.
                if (c.escolha.isEmpty())
                    f.close();
                else if (QPushButton* b = botao(f, c.escolha))
                    b->click();
            });
        EXPECT_EQ(r, c.resultado);
        EXPECT_EQ(vistas, c.opcoes);
        EXPECT_EQ(altura, c.altura);
        EXPECT_EQ(foco, c.opcoes.first());
        EXPECT_EQ(sinais, 1);
        // Every panel keeps the form 710 wide; only the height changes.
        EXPECT_EQ(form.width(), 710);
    }
}

// Plain messages: `rotulo` picks which label shows the text and `detalhes` shows the details
// frame. Either flag raises the height from 180 to 250.
TEST(MensagemExpedicao, MensagemCurtaEAltaEBarras) {
    struct Caso {
        bool rotulo, detalhes;
        int altura;
    };
    for (const Caso& c :
         {Caso{false, false, 180}, Caso{true, false, 250}, Caso{false, true, 250}}) {
        SCOPED_TRACE(c.altura);
        TF_MensagemExpedicaoNovo form;
        estacao::BarrasMensagem barras;
        barras.codigo += "0000100001";
        barras.pedida += "40";
        form.setBarras(barras);
        int altura = 0;
        QString rotulo, titulo;
        bool detalhesVisivel = false;
        int fonte = 0;
        comForm<int>(
            form,
            [&] {
                form.MostraMensagemExpedicao("Código de barra inválido !\rLinha 2", 28, c.rotulo,
                                             c.detalhes);
                return 0;
            },
            [&](TF_MensagemExpedicaoNovo& f) {
                altura = f.height();
                rotulo = f.findChild<QLabel*>("Label14")->text();
                titulo = f.findChild<QLabel*>("PanelMsgCaption")->text();
                fonte = f.findChild<QLabel*>("Label14")->font().pointSize();
                detalhesVisivel = f.findChild<QFrame*>("pnlDetalhes")->isVisible();
                // Enter closes a message.
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QApplication::sendEvent(&f, &enter);
            });
        EXPECT_EQ(altura, c.altura);
        EXPECT_EQ(detalhesVisivel, c.detalhes);
        EXPECT_EQ(fonte, 28);
        // With `rotulo` the text goes to Label14, otherwise to PanelMsgCaption. The label not
        // chosen must be left empty.
        EXPECT_EQ(c.rotulo ? rotulo : titulo, "Código de barra inválido !\nLinha 2");
        EXPECT_TRUE((c.rotulo ? titulo : rotulo).isEmpty());
        // Each status bar shows its value after a fixed leading caption, here " Código : " plus
        // the code.
        EXPECT_EQ(form.findChild<QLabel*>("BarProdutoCodigo")->text(), " Código : 0000100001");
        EXPECT_EQ(form.findChild<QLabel*>("BarQuantidadePedida")->text(), " Quantia Pedida : 40");
        EXPECT_EQ(form.findChild<QLabel*>("BarProdutoCodigo")->width(), 180);
        // `ID()` is expected to read 1 after a plain message.
        EXPECT_EQ(form.ID(), 1);
    }
}

// Every message is shown whole at its size: the text, drawn as its label draws it,
// fits the label's contents, short ones wrapping like the long ones.
TEST(MensagemExpedicao, MensagemCabeInteiraNoTamanhoDado) {
    struct Caso {
        const char* texto;
        int tamanho;
        bool rotulo;
    };
    // Sizes from 19 to 28 and texts from one line to several `\r` lines. The two long ones go to
    // Label14.
    const Caso casos[] = {
        {"Peso do produto deve ser maior que zero !", 26, false},
        {"Peso do produto deve ser maior que zero !", 28, false},
        {"Código de barra inválido !", 28, false},
        {"É necessário parametrizar o Código de Barras no Parâmetros de Código de Barra !\r"
         "Chave: 24\rCampo: NUMERO_CAIXA",
         19, true},
        {"Esta etiqueta não pode ser expedida, pois não atingiu o tempo de liberação para venda "
         "(Bloqueio Produção). Verifique o cadastro de produtos, aba Informações "
         "Complementares/Produção!",
         28, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        TF_MensagemExpedicaoNovo form;
        QRect conteudo, precisa;
        int altura = 0;
        comForm<int>(
            form,
            [&] {
                form.MostraMensagemExpedicao(QString::fromUtf8(c.texto), c.tamanho, c.rotulo,
                                             false);
                return 0;
            },
            [&](TF_MensagemExpedicaoNovo& f) {
                // Measures the label that actually holds the text, chosen the same way
                // `MostraMensagemExpedicao` chooses it.
                auto* rotulo = f.findChild<QLabel*>(c.rotulo ? "Label14" : "PanelMsgCaption");
                conteudo = rotulo->contentsRect();
                // Word wrap is taken from the label itself, so the measured box wraps exactly as
                // the label draws.
                const int quebra = rotulo->wordWrap() ? Qt::TextWordWrap : 0;
                precisa =
                    QFontMetrics(rotulo->font())
                        .boundingRect(conteudo, quebra | int(rotulo->alignment()), rotulo->text());
                altura = f.height();
                f.close();
            });
        EXPECT_LE(precisa.width(), conteudo.width());
        EXPECT_LE(precisa.height(), conteudo.height());
        // Messages may grow the form but never below the heights of a short message, 180 or 250.
        EXPECT_GE(altura, c.rotulo ? 250 : 180);
        EXPECT_EQ(form.width(), 710);
    }
}

// The 36-digit code of another producer's label is shown whole in the status bar;
// the other panels keep their values whole too.
TEST(MensagemExpedicao, BarraMostraCodigoLongoInteiro) {
    TF_MensagemExpedicaoNovo form;
    estacao::BarrasMensagem barras;
    // A 36-digit code is the longest value the bars are given here; product, weight and date are
    // filled too.
    barras.codigo += "789123456789577018450226121000000099";
    barras.produto += "30001";
    barras.peso += "184,500";
    barras.data += "10/12/2026";
    form.setBarras(barras);
    QStringList cortados;
    comForm<int>(
        form,
        [&] {
            form.MostraMensagemExpedicao("Caixa Estornada", 14, false, false);
            return 0;
        },
        [&](TF_MensagemExpedicaoNovo& f) {
            for (const char* nome :
                 {"BarProdutoCodigo", "BarProdutoProduto", "BarProdutoPeso", "BarProdutoData"}) {
                auto* painel = f.findChild<QLabel*>(nome);
                // A bar counts as cut if its text advances wider than its contents, or if its
                // bottom-right corner, mapped into the form, falls outside the form's rectangle.
                if (painel->fontMetrics().horizontalAdvance(painel->text()) >
                        painel->contentsRect().width() ||
                    !f.rect().contains(painel->mapTo(&f, painel->rect().bottomRight())))
                    cortados << nome;
            }
            f.close();
        });
    // On failure the names of the cut bars are printed.
    EXPECT_TRUE(cortados.isEmpty()) << cortados.join(", ").toStdString();
}

// On an options panel Enter must not close the form. The button click then ends the modal run,
// returning 3 as in "carga maxima liberada".
TEST(MensagemExpedicao, EnterSoFechaMensagemETroca) {
    TF_MensagemExpedicaoNovo form;
    bool aberto = false;
    const int r = comForm<int>(
        form, [&] { return form.OpcaoCargaMaxima(); },
        [&](TF_MensagemExpedicaoNovo& f) {
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(&f, &enter);
            // Read right after Enter has been handled synchronously by `sendEvent`.
            aberto = f.isVisible();
            botao(f, "Liberar carga")->click();
        });
    EXPECT_TRUE(aberto);
    EXPECT_EQ(r, 3);
}

}  // namespace

// Tests run offscreen unless `QT_QPA_PLATFORM` is already set. `QApplication` must exist before
// any form is built. It also removes the Qt arguments it recognizes from `argv` before gtest
// parses what is left.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
