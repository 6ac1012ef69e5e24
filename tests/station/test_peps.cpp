// The FIFO step of a reading without the database: which check runs, the alert and
// block days, and the campaign reservations.
#include <gtest/gtest.h>

#include "station/campanha_fifo.h"
#include "station/peps.h"
#include "support/qt_print.h"

using namespace estacao;

namespace {

const QDate kValidade(2027, 1, 20);
const QDate kProducao(2026, 12, 6);

// A running campaign whose range holds the box and that needs every box of it.
CampanhaFifoVigente campanhaQuePrendeACaixa() { return {7, QStringLiteral("NATAL"), 3, true, 3}; }

// These are the warning and refusal shapes that every FIFO outcome in the tables below must equal;
// both take the same extra arguments.
ResultadoPasso avisoPeps(const QString& texto) {
    return ResultadoPasso::aviso(texto, 16, true, true);
}
ResultadoPasso recusaPeps(const QString& texto) {
    return ResultadoPasso::recusa(texto, 16, true, true);
}

TEST(Peps, TextosExatos) {
    EXPECT_EQ(msgPepsValidade(),
              "Etiqueta lida não atende o critério de PEPS.\r Existem etiquetas produzidas com "
              "data de Validade mais antiga disponível no estoque.");
    EXPECT_EQ(msgPepsProducao(),
              "Etiqueta lida não atende o critério de PEPS.\r Existem etiquetas produzidas com "
              "data de Produção mais antiga disponível no estoque.");
    // A campaign refusal differs from the FIFO ones: its text ends with id-description, and it
    // takes one flag fewer.
    EXPECT_EQ(recusaReservaCampanhaFifo(7, "NATAL"),
              ResultadoPasso::recusa("Esta etiqueta não pode ser expedida neste pedido!\r A mesma "
                                     "encontra-se reservada para venda da campanha: \r7-NATAL\r",
                                     16, true));
}

TEST(Peps, QualVerificacaoRodaEOQueDecide) {
    struct Caso {
        const char* nome;
        ParametrosPeps parametros;
        int diasMaisAntiga;  // how many days older the oldest box is; 0: none older
        bool terceiros;
        bool campanhaPrende;  // a running campaign needs this box
        ResultadoPasso peps;
        bool verificouCampanha;
        bool campanhaRecusa;
        bool detalhesPreenchidos;
    };
    const ParametrosPeps validade{2, 2, 5};
    const ParametrosPeps producao{1, 2, 5};
    // Only the production-date warning carries the extra Alerta! line; the validity warning is the
    // bare message.
    const QString alertaProducao = msgPepsProducao() + "\r\nAlerta!";
    // Copies the parameters and applies one change, so each exemption case differs from its base
    // in a single flag.
    auto com = [](ParametrosPeps p, auto muda) {
        muda(p);
        return p;
    };
    // A refusal leaves the campaign unchecked, while a warning or a pass still runs it.
    // clienteIsento, liberacaoPeps, modoBalanca and habilitaPeps 0 or 3 skip only FIFO, and a
    // third party's warehouse skips both checks.
    const Caso casos[] = {
        {"validade 3 dias: alerta", validade, 3, false, false, avisoPeps(msgPepsValidade()), true,
         false, true},
        {"validade 5 dias: bloqueio", validade, 5, false, true, recusaPeps(msgPepsValidade()),
         false, false, true},
        {"validade 1 dia: nada", validade, 1, false, false, ResultadoPasso::continua(), true, false,
         true},
        {"validade sem caixa mais antiga", validade, 0, false, false, ResultadoPasso::continua(),
         true, false, false},
        {"producao 3 dias: alerta", producao, 3, false, false, avisoPeps(alertaProducao), true,
         false, true},
        {"producao 5 dias: bloqueio", producao, 5, false, false, recusaPeps(msgPepsProducao()),
         false, false, true},
        {"alerta nao dispensa a campanha", validade, 3, false, true, avisoPeps(msgPepsValidade()),
         true, true, true},
        {"abaixo do alerta nao dispensa a campanha", producao, 1, false, true,
         ResultadoPasso::continua(), true, true, true},
        {"cliente isento: so a campanha",
         com(validade, [](ParametrosPeps& p) { p.clienteIsento = true; }), 9, false, true,
         ResultadoPasso::continua(), true, true, false},
        {"liberacao PEPS: so a campanha",
         com(producao, [](ParametrosPeps& p) { p.liberacaoPeps = true; }), 9, false, true,
         ResultadoPasso::continua(), true, true, false},
        {"modo balanca: so a campanha",
         com(validade, [](ParametrosPeps& p) { p.modoBalanca = true; }), 9, false, false,
         ResultadoPasso::continua(), true, false, false},
        {"linha sem PEPS: so a campanha",
         {0, 2, 5},
         9,
         false,
         true,
         ResultadoPasso::continua(),
         true,
         true,
         false},
        {"linha com valor desconhecido",
         {3, 2, 5},
         9,
         false,
         false,
         ResultadoPasso::continua(),
         true,
         false,
         false},
        {"almoxarifado de terceiros: nada roda", validade, 9, true, true,
         ResultadoPasso::continua(), false, false, false},
        {"bloqueio 0: qualquer caixa mais antiga recusa",
         {2, 0, 0},
         1,
         false,
         false,
         recusaPeps(msgPepsValidade()),
         false,
         false,
         true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The box read has fixed dates; only the stock's oldest dates and campaigns change from
        // case to case.
        const CaixaPeps caixa{QStringLiteral("10205"), kValidade, kProducao};
        DadosPeps dados;
        dados.almoxarifadoTerceiros = c.terceiros;
        // Both oldest dates move back by the same number of days, so whichever date is compared
        // sees the same gap.
        if (c.diasMaisAntiga > 0) {
            dados.menorDataValidade = kValidade.addDays(-c.diasMaisAntiga);
            dados.menorDataProducao = kProducao.addDays(-c.diasMaisAntiga);
        } else {
            // The oldest box FIFO weighs is the box itself.
            dados.menorDataValidade = kValidade;
            dados.menorDataProducao = kProducao;
        }
        // campanhaQuePrendeACaixa has 3 boxes reserved against 3 in range, so a campaign check
        // that runs refuses.
        if (c.campanhaPrende) dados.campanhas = {campanhaQuePrendeACaixa()};

        const DecisaoPeps d = VerificaPeps(c.parametros, caixa, dados);
        EXPECT_EQ(d.peps, c.peps);
        EXPECT_EQ(d.verificouCampanha, c.verificouCampanha);
        EXPECT_EQ(d.campanha.recusou(), c.campanhaRecusa);
        // Details for the message are filled only when FIFO compared and an older box exists, even
        // when the outcome is to continue.
        EXPECT_EQ(d.codigo_produto_msg.has_value(), c.detalhesPreenchidos);
        if (c.detalhesPreenchidos) {
            EXPECT_EQ(*d.codigo_produto_msg, "10205");
            // The base date is the read box's production date when habilitaPeps is 1, and its
            // validity otherwise.
            EXPECT_EQ(*d.data_base_msg, c.parametros.habilitaPeps == 1 ? kProducao : kValidade);
        }
    }
}

TEST(Peps, SemEstoqueParaComparar) {
    // No box FIFO weighs (no row), or a box without the date compared: nothing to say.
    DadosPeps vazio;
    CaixaPeps caixa{QStringLiteral("10205"), kValidade, kProducao};
    EXPECT_EQ(VerificaPeps({2, 2, 5}, caixa, vazio).peps, ResultadoPasso::continua());
    DadosPeps antiga;
    antiga.menorDataValidade = kValidade.addDays(-9);
    // Clearing the box's validity, the date these parameters compare, lets it pass a stock 9 days
    // older, and no details are filled.
    caixa.dataValidade = QDate();
    const DecisaoPeps d = VerificaPeps({2, 2, 5}, caixa, antiga);
    EXPECT_EQ(d.peps, ResultadoPasso::continua());
    EXPECT_FALSE(d.codigo_produto_msg.has_value());
}

TEST(Peps, ReservaDeCampanha) {
    struct Caso {
        const char* nome;
        qint64 campanhaDoItem;
        QList<CampanhaFifoVigente> campanhas;
        ResultadoPasso esperado;
    };
    // Positions are id, description, boxes still reserved, whether the box is in range, and boxes
    // in range. Reserved at or above the range's stock refuses, 10 of 11 passes, and out of range
    // or 0 reserved passes. When two campaigns run, the refusal names the one that holds the box,
    // here the second.
    const Caso casos[] = {
        {"reserva igual ao estoque da faixa",
         0,
         {{7, "NATAL", 10, true, 10}},
         recusaReservaCampanhaFifo(7, "NATAL")},
        {"reserva acima do estoque da faixa",
         0,
         {{7, "NATAL", 12, true, 10}},
         recusaReservaCampanhaFifo(7, "NATAL")},
        {"sobra estoque na faixa", 0, {{7, "NATAL", 10, true, 11}}, ResultadoPasso::continua()},
        {"caixa fora da faixa", 0, {{7, "NATAL", 10, false, 10}}, ResultadoPasso::continua()},
        {"campanha que nada mais reserva",
         0,
         {{7, "NATAL", 0, true, 0}},
         ResultadoPasso::continua()},
        {"a segunda campanha recusa",
         0,
         {{7, "NATAL", 1, true, 5}, {9, "ANO NOVO", 5, true, 5}},
         recusaReservaCampanhaFifo(9, "ANO NOVO")},
        {"item de campanha passa", 7, {{7, "NATAL", 10, true, 10}}, ResultadoPasso::continua()},
        {"sem campanha vigente", 0, {}, ResultadoPasso::continua()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        DadosPeps dados;
        // An item already on campaign 7 passes even when that campaign reserves every box of its
        // range.
        dados.idCampanhaFifoItem = c.campanhaDoItem;
        dados.campanhas = c.campanhas;
        EXPECT_EQ(ValidaReservaCampanhaFIFO(dados), c.esperado);
    }
}

}  // namespace
