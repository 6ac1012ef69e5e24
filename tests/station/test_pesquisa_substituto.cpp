// The substitution search on the offscreen platform: the shared search dialog lists the
// substitutes, the word search narrows them, OK gives the chosen code, Cancel nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <functional>

#include "ui/station/pesquisa_substituto.h"

namespace {

// Runs the search and, once its dialog is up, `acao` on it.
std::optional<QString> pesquisa(const std::function<void(QWidget&)>& acao) {
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* dialogo = QApplication::activeModalWidget();
        if (dialogo && dialogo->isVisible()) {
            poll.stop();
            acao(*dialogo);
        }
    });
    poll.start(10);
    return pesquisaSubstituto(nullptr, {{"10300", "FRALDINHA"}, {"10310", "COSTELA"}});
}

template <class W>
W* filho(QWidget& dialogo, const char* nome) {
    W* w = dialogo.findChild<W*>(QString::fromLatin1(nome));
    EXPECT_NE(w, nullptr) << nome;
    return w;
}

TEST(PesquisaSubstituto, ListaPesquisaEEscolhe) {
    struct Caso {
        const char* nome;
        QString palavra;  // typed and searched when not empty
        const char* botao;
        std::optional<QString> esperado;
    };
    const Caso casos[] = {
        {"primeira linha", {}, "B_OK", QStringLiteral("10300")},
        {"pesquisa pela descrição, sem caixa", QStringLiteral("costela"), "B_OK",
         QStringLiteral("10310")},
        {"pesquisa sem resultado", QStringLiteral("CUPIM"), "B_OK", std::nullopt},
        {"cancela", {}, "B_Cancela", std::nullopt},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QStringList titulos;
        const std::optional<QString> r = pesquisa([&](QWidget& d) {
            EXPECT_EQ(d.objectName(), "F_PesquisaGlobal2");
            auto* grade = filho<QTableWidget>(d, "DBGrid1");
            for (int i = 0; i < grade->columnCount(); ++i)
                titulos << grade->horizontalHeaderItem(i)->text();
            if (!c.palavra.isEmpty()) {
                filho<QLineEdit>(d, "Word_Search")->setText(c.palavra);
                filho<QPushButton>(d, "B_Pesquisa")->click();
            }
            filho<QPushButton>(d, c.botao)->click();
        });
        EXPECT_EQ(titulos, (QStringList{"Produto", "Descricao"}));
        EXPECT_EQ(r, c.esperado);
    }
}

}  // namespace
