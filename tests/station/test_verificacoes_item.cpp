// The checks of a reading on the chosen order item, over plain values: validity lock,
// palletization, sale order and contract, the item's own criteria.
#include <gtest/gtest.h>

#include <functional>

#include "station/verificacoes_item.h"

namespace estacao {
// Lets gtest print a ResultadoPasso in failure messages as its kind number, the quoted text, the
// size, and the label and details flags. It sits in namespace estacao so that argument-dependent
// lookup finds it.
void PrintTo(const ResultadoPasso& r, std::ostream* os) {
    *os << static_cast<int>(r.tipo()) << " \"" << r.mensagem().mensagem.toStdString() << "\" "
        << r.mensagem().tamanho << (r.mensagem().comoRotulo ? " label" : "")
        << (r.mensagem().detalhes ? " details" : "");
}
}  // namespace estacao

namespace {

using estacao::DadosItemLeitura;
using estacao::Leitura;
using estacao::ResultadoPasso;

// A fixed today, so every date rule is checked against 15/12/2026 and never against the clock.
const QDate kHoje(2026, 12, 15);

// An item that was found, with destination M.I. Every other rule stays at its default, under which
// the "nothing set" cases continue.
DadosItemLeitura dadosBase() {
    DadosItemLeitura d;
    d.hoje = kHoje;
    d.itemEncontrado = true;
    d.destinoItem = QStringLiteral("M.I.");
    return d;
}

// A box produced on 10/12/2026 with 45 days of validity: 21 days to the end of December plus 24
// gives 24/01/2027. It weighs 20.35 and is in stock.
Leitura leituraBase() {
    Leitura l;
    l.numeroCaixa = QStringLiteral("0000100001");
    l.emEstoque = true;
    l.peso = 20.35;
    l.diasValidade = 45;
    l.dataProducao = QDate(2026, 12, 10);
    l.dataValidade = QDate(2027, 1, 24);
    l.numeroLote = QStringLiteral("L261210");
    return l;
}

// A case names itself, changes the base values, and gives the single result that is expected.
struct Caso {
    const char* nome;
    std::function<void(DadosItemLeitura&, Leitura&)> prepara;
    ResultadoPasso esperado;
};

// Runs each case on fresh base values so no setting leaks between cases. The checker comes in as a
// callable because each check takes different arguments.
template <class Verificacao>
void confere(const std::vector<Caso>& casos, Verificacao verifica) {
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        DadosItemLeitura d = dadosBase();
        Leitura l = leituraBase();
        c.prepara(d, l);
        EXPECT_EQ(verifica(d, l), c.esperado);
    }
}

const ResultadoPasso kContinua = ResultadoPasso::continua();

// The expected text of the validity lock: the box's validity date, then the delivery deadline,
// both as dd/MM/yyyy.
ResultadoPasso recusaPrazo(const char* validade, const char* prazo) {
    return ResultadoPasso::recusa(QStringLiteral("Data Validade %1 atingiu o prazo de entrega %2 !")
                                      .arg(QString::fromUtf8(validade), QString::fromUtf8(prazo)),
                                  17);
}

TEST(VerificacoesItem, TravaDeValidade) {
    // Turns the lock on with a limit in days. A limit of 10 from 15/12/2026 gives the deadline
    // 25/12/2026.
    auto trava = [](int limite) {
        return [limite](DadosItemLeitura& d, Leitura&) {
            d.trava_data_validade_expedicao = 1;
            d.limite_dias_entrega = limite;
        };
    };
    // Chains two preparations, the first before the second, so the lock and a change to the box
    // combine in one case.
    auto com = [](auto primeiro, std::function<void(DadosItemLeitura&, Leitura&)> depois) {
        return [primeiro, depois](DadosItemLeitura& d, Leitura& l) {
            primeiro(d, l);
            depois(d, l);
        };
    };
    auto validade = [](QDate v) {
        return [v](DadosItemLeitura&, Leitura& l) { l.dataValidade = v; };
    };
    // A validity equal to the deadline passes and one day earlier is refused. When the shelf life
    // (5) is below the limit (10), only expiry counts: valid until today passes, while 14/12 is
    // refused and the message still quotes 25/12. A release needs both the customer's permission
    // and the order's release.
    const std::vector<Caso> casos = {
        {"lock off: an expired box passes",
         [](DadosItemLeitura&, Leitura& l) { l.dataValidade = QDate(2026, 12, 1); }, kContinua},
        {"product without validity days",
         com(trava(10), [](DadosItemLeitura&, Leitura& l) { l.diasValidade = 0; }),
         ResultadoPasso::recusa(QStringLiteral("Produto não possui dias de validade!"), 25)},
        {"deadline exactly today + limit passes", com(trava(10), validade(QDate(2026, 12, 25))),
         kContinua},
        {"one day short of the deadline", com(trava(10), validade(QDate(2026, 12, 24))),
         recusaPrazo("24/12/2026", "25/12/2026")},
        {"shelf life below the limit, still valid: the deadline does not apply",
         com(trava(10),
             [](DadosItemLeitura&, Leitura& l) {
                 l.diasValidade = 5;
                 l.dataValidade = QDate(2026, 12, 16);
             }),
         kContinua},
        {"shelf life below the limit, valid until today",
         com(trava(10),
             [](DadosItemLeitura&, Leitura& l) {
                 l.diasValidade = 5;
                 l.dataValidade = kHoje;
             }),
         kContinua},
        {"shelf life below the limit, already expired",
         com(trava(10),
             [](DadosItemLeitura&, Leitura& l) {
                 l.diasValidade = 5;
                 l.dataValidade = QDate(2026, 12, 14);
             }),
         recusaPrazo("14/12/2026", "25/12/2026")},
        {"release without the customer's permission",
         com(trava(10),
             [](DadosItemLeitura& d, Leitura& l) {
                 l.dataValidade = QDate(2026, 12, 20);
                 d.liberacaoProdutoVencido = true;
             }),
         recusaPrazo("20/12/2026", "25/12/2026")},
        {"customer's permission without the order's release",
         com(trava(10),
             [](DadosItemLeitura& d, Leitura& l) {
                 l.dataValidade = QDate(2026, 12, 20);
                 d.permite_expedir_prod_vencido = 1;
             }),
         recusaPrazo("20/12/2026", "25/12/2026")},
        {"customer's permission and the order's release",
         com(trava(10),
             [](DadosItemLeitura& d, Leitura& l) {
                 l.dataValidade = QDate(2026, 12, 20);
                 d.permite_expedir_prod_vencido = 1;
                 d.liberacaoProdutoVencido = true;
             }),
         kContinua},
    };
    // The release flag is ignored here and tested on its own below.
    confere(casos, [](const DadosItemLeitura& d, const Leitura& l) {
        bool liberado = false;
        return estacao::verificaTravaValidade(d, l, liberado);
    });

    // The flag tells the registration that the release was used, and only then.
    DadosItemLeitura d = dadosBase();
    Leitura l = leituraBase();
    // Lock at 10 with both the permission and the release, so a box due on 20/12 passes only by
    // using the release.
    trava(10)(d, l);
    d.permite_expedir_prod_vencido = 1;
    d.liberacaoProdutoVencido = true;
    l.dataValidade = QDate(2026, 12, 20);
    bool liberado = false;
    EXPECT_EQ(estacao::verificaTravaValidade(d, l, liberado), kContinua);
    EXPECT_TRUE(liberado);
    // After the release was used, a box that meets the deadline sets liberado back to false. So
    // the check writes the flag on each call and does not only raise it.
    l.dataValidade = QDate(2027, 1, 24);
    EXPECT_EQ(estacao::verificaTravaValidade(d, l, liberado), kContinua);
    EXPECT_FALSE(liberado);
}

TEST(VerificacoesItem, Palletizacao) {
    // This second line ends every palletization refusal, and every one of them passes true as the
    // third argument.
    const QString linha2 = QStringLiteral("\rA linha desse produto obriga a montagem de pallet!");
    auto exige = [](std::function<void(DadosItemLeitura&, Leitura&)> mais) {
        return [mais](DadosItemLeitura& d, Leitura& l) {
            d.valida_palletizacao_expedicao = 1;
            mais(d, l);
        };
    };
    // A log entry for pallet 77. In the cases below, operation 1 lets the box through, 2 refuses
    // it as taken off, and 3 as belonging to a dismantled pallet.
    auto log = [](int operacao) {
        return [operacao](DadosItemLeitura& d, Leitura&) {
            d.temLogPallet = true;
            d.idPallet = QStringLiteral("77");
            d.operacaoPallet = operacao;
        };
    };
    auto recusa = [&](const char* texto) {
        return ResultadoPasso::recusa(QString::fromUtf8(texto) + linha2, 20, true);
    };
    // Without the rule, even a box never put on a pallet passes. With the rule, a label out of
    // stock gets its own text.
    const std::vector<Caso> casos = {
        {"line without the rule: a box off any pallet passes", [](auto&, auto&) {}, kContinua},
        {"label not in stock", exige([](DadosItemLeitura&, Leitura& l) { l.emEstoque = false; }),
         recusa("Foi obtida a Etiqueta 0000100001 porém ela não está Palletizada!")},
        {"never on a pallet", exige([](auto&, auto&) {}),
         recusa("A Etiqueta 0000100001 não está Palletizada!")},
        {"on a pallet", exige(log(1)), kContinua},
        {"taken off the pallet", exige(log(2)),
         recusa("A Etiqueta 0000100001 foi retirada do Pallet 77 e neste momento não está "
                "Palletizada!")},
        {"pallet dismantled", exige(log(3)),
         recusa("A Etiqueta 0000100001 pertence ao Pallet 77 desmontado!")},
    };
    confere(casos, [](const DadosItemLeitura& d, const Leitura& l) {
        return estacao::verificaPalletizacao(d, l);
    });
}

TEST(VerificacoesItem, OrdemDeVendaEContrato) {
    // Sets the item's and the box's sale orders and destination CHN. The refusal quotes the order
    // and the destination.
    auto ov = [](const char* item, const char* caixa) {
        return [item, caixa](DadosItemLeitura& d, Leitura&) {
            d.ordemVendaItem = QString::fromUtf8(item);
            d.ordemVendaCaixa = QString::fromUtf8(caixa);
            d.destinoItem = QStringLiteral("CHN");
        };
    };
    const QString naoPertence = QStringLiteral("Etiqueta não pertence a Ordem Venda 801 - CHN\r\r");
    // Thirty nines. The box's part of the message is 'Etiqueta lida foi produzida para a O.V. ',
    // 40 characters, and is cut at 60 in all, so the expected text keeps only 20 of the nines.
    const QString longa(30, u'9');
    const std::vector<Caso> casos = {
        {"neither has a sale order", ov("", ""), kContinua},
        {"the same sale order", ov("801", "801"), kContinua},
        {"item without, box made for one", ov("", "802"),
         ResultadoPasso::recusa(
             QStringLiteral("Etiqueta não pode ser expedida pois pertence a Ordem de Venda 802"),
             20, true)},
        {"item with one, box without", ov("801", ""),
         ResultadoPasso::recusa(
             naoPertence + QStringLiteral("Etiqueta lida foi produzida SEM CONTRATO"), 20, true)},
        {"item with one, box of another", ov("801", "802"),
         ResultadoPasso::recusa(
             naoPertence + QStringLiteral("Etiqueta lida foi produzida para a O.V. 802"), 20,
             true)},
        {"the box's side is cut at 60 characters",
         [&](DadosItemLeitura& d, Leitura& l) {
             ov("801", "")(d, l);
             d.ordemVendaCaixa = longa;
         },
         ResultadoPasso::recusa(naoPertence +
                                    QStringLiteral("Etiqueta lida foi produzida para a O.V. ") +
                                    longa.left(20),
                                20, true)},
        {"contract check switched off on the item",
         [&](DadosItemLeitura& d, Leitura& l) {
             // With the contract check switched off on the item, mismatched orders pass even under
             // configuration 'C'.
             ov("801", "802")(d, l);
             d.desativar_contrato = 1;
             d.contrato_exportacao = QStringLiteral("C");
         },
         kContinua},
        {"configuration 'C' refuses even matching orders",
         [&](DadosItemLeitura& d, Leitura& l) {
             // With configuration 'C' and no switch-off, even matching orders are refused with the
             // misconfiguration message.
             ov("801", "801")(d, l);
             d.contrato_exportacao = QStringLiteral("C");
         },
         ResultadoPasso::recusa(estacao::msgContratoExportacaoMalConfigurado(), 20, true)},
    };
    confere(casos, [](const DadosItemLeitura& d, const Leitura&) {
        return estacao::verificaOrdemVendaContrato(d);
    });
    // The misconfiguration text names the setting in double quotes.
    EXPECT_TRUE(estacao::msgContratoExportacaoMalConfigurado().contains(
        QStringLiteral("\"Contrato Exportação\"")));
}

TEST(VerificacoesItem, CriteriosDoItem) {
    // Sets a criterion row of the given type, either matching or not. The quota and the shipped
    // count are given in whole boxes and stored multiplied by 1000. A quota of 0 with 0 shipped is
    // already exceeded, as the lot case shows.
    auto criterio = [](const char* tipo, bool casado, long long quota = 0, long long expedido = 0) {
        return [=](DadosItemLeitura& d, Leitura&) {
            d.idCriterioExpedicao = 1;
            d.criterio = QString::fromUtf8(tipo);
            d.criterioCasado = casado;
            d.quantidadeCriterioMilesimos = quota * 1000;
            d.quantidadeExpedidoMilesimos = expedido * 1000;
        };
    };
    // Applies a preparation first and then sets the production date to today, so the wrapped
    // setting cannot overwrite it.
    auto comHoje = [](std::function<void(DadosItemLeitura&, Leitura&)> antes) {
        return [antes](DadosItemLeitura& d, Leitura& l) {
            antes(d, l);
            l.dataProducao = kHoje;
        };
    };
    // foraP is the production-date refusal for a box with no matching row. hojeCriterio is the
    // same refusal when the box was produced today and same-day loading is not allowed.
    const ResultadoPasso foraP = ResultadoPasso::recusa(
        QStringLiteral(
            "Produto com Data de Produção fora da especificação dos critérios do pedido!"),
        15, true);
    const ResultadoPasso hojeCriterio = ResultadoPasso::recusa(
        QStringLiteral("Data de Produção da caixa fora do \"Critério de Expedição\" e não está "
                       "permitido carregar produtos produzidos hoje !"),
        26, true);
    // The same-day refusal that applies when no criterion is set.
    const ResultadoPasso hojeSemCriterio =
        ResultadoPasso::recusa(QStringLiteral("Não carregar produtos produzidos hoje !"), 28);
    const std::vector<Caso> casos = {
        {"nothing set", [](auto&, auto&) {}, kContinua},
        {"production-order table: obsolete",
         [](DadosItemLeitura& d, Leitura& l) {
             // A production-order table on the item is refused as obsolete.
             d.idTabelaPcp = 9;
             l.dataProducao = kHoje;
         },
         ResultadoPasso::recusa(
             QStringLiteral("Critério de expedição usado no item é obsoleto! (Ordem de Produção)"),
             26, true)},
        // Minimum weight, exact to the gram.
        {"one gram below the minimum",
         [](DadosItemLeitura& d, Leitura& l) {
             // 20.35 against a minimum of 20351 is refused, both shown with three decimals and a
             // comma. The next case, at 20350, passes, so equality is accepted.
             d.pesoMinimoExpedicaoMilesimos = 20351;
             l.peso = 20.35;
         },
         ResultadoPasso::recusa(
             QStringLiteral("Peso(20,350) inferior ao Peso Mínimo(20,351) especificado no Pedido!"),
             25, true)},
        {"exactly the minimum",
         [](DadosItemLeitura& d, Leitura& l) {
             d.pesoMinimoExpedicaoMilesimos = 20350;
             l.peso = 20.35;
         },
         kContinua},
        // Earliest production date of the item.
        {"produced before the item's date",
         [](DadosItemLeitura& d, Leitura&) { d.dataValidadeItem = QDate(2026, 12, 11); },
         ResultadoPasso::recusa(
             QStringLiteral("Data de Produção(10/12/2026) da Etiqueta não permitida !\r"
                            "Foi fixado no Pedido datas à partir de 11/12/2026"),
             25, true)},
        {"produced on the item's date",
         [](DadosItemLeitura& d, Leitura&) { d.dataValidadeItem = QDate(2026, 12, 10); },
         kContinua},
        // Criterion quota: quantity 10 takes the box while at most 9 were shipped.
        {"quota 10, 9 shipped", criterio("P", true, 10, 9), kContinua},
        {"quota 10, 10 shipped", criterio("P", true, 10, 10),
         ResultadoPasso::recusa(QStringLiteral("Caixas excedidas na Data de Produção 10/12/2026!"),
                                20)},
        {"quota 10, 11 shipped", criterio("P", true, 10, 11),
         ResultadoPasso::recusa(QStringLiteral("Caixas excedidas na Data de Produção 10/12/2026!"),
                                20)},
        {"validity quota", criterio("V", true, 3, 3),
         ResultadoPasso::recusa(QStringLiteral("Caixas excedidas na Data de Validade 24/01/2027!"),
                                20)},
        {"lot quota", criterio("L", true, 0, 0),
         ResultadoPasso::recusa(QStringLiteral("Caixas excedidas no Número de Lote L261210!"), 20)},
        {"another criterion over quota: silent", criterio("X", true, 1, 1),
         ResultadoPasso::recusaSilenciosa()},
        {"a matching row without a quota",
         [&](DadosItemLeitura& d, Leitura& l) {
             // A matching row whose quota is reset passes, whatever count was shipped.
             criterio("P", true)(d, l);
             d.quantidadeCriterioMilesimos.reset();
         },
         kContinua},
        // No matching row.
        {"lot outside the criteria", criterio("L", false),
         ResultadoPasso::recusa(
             QStringLiteral(
                 "Produto com Número de Lote fora da especificação dos critérios do pedido!"),
             15, true)},
        {"validity outside the criteria", criterio("V", false),
         ResultadoPasso::recusa(
             QStringLiteral(
                 "Produto com Data de Validade fora da especificação dos critérios do pedido!"),
             15, true)},
        {"production outside the criteria", criterio("P", false), foraP},
        {"production outside the criteria, of today", comHoje(criterio("P", false)), hojeCriterio},
        {"of today, item allows it", comHoje([&](DadosItemLeitura& d, Leitura& l) {
             // Production of today outside the criteria passes when the item allows same-day
             // loading, as it does for a third-party product in the next case.
             criterio("P", false)(d, l);
             d.permite_carregar_producao_dia = 1;
         }),
         kContinua},
        {"of today, third-party product", comHoje([&](DadosItemLeitura& d, Leitura& l) {
             criterio("P", false)(d, l);
             l.produtoTerceiro = true;
         }),
         kContinua},
        {"another criterion without a row passes", criterio("X", false), kContinua},
        {"the criterion decides alone: a future box within quota",
         [&](DadosItemLeitura& d, Leitura& l) {
             // A matching row within quota lets even a box produced tomorrow through, although
             // future production is checked.
             criterio("P", true, 10, 0)(d, l);
             d.validar_producao_expedicao = 1;
             l.dataProducao = kHoje.addDays(1);
         },
         kContinua},
        // Production of the day and in the future, without a criterion.
        {"of today", [](DadosItemLeitura&, Leitura& l) { l.dataProducao = kHoje; },
         hojeSemCriterio},
        {"of today, item allows it",
         [](DadosItemLeitura& d, Leitura& l) {
             // Without a criterion, a box of today passes only when the item allows same-day
             // loading or when the product is a third party's.
             l.dataProducao = kHoje;
             d.permite_carregar_producao_dia = 1;
         },
         kContinua},
        {"of today, third-party product",
         [](DadosItemLeitura&, Leitura& l) {
             l.dataProducao = kHoje;
             l.produtoTerceiro = true;
         },
         kContinua},
        {"tomorrow, future production checked",
         [](DadosItemLeitura& d, Leitura& l) {
             // A box produced tomorrow is refused only while validar_producao_expedicao is on. The
             // next case, without it, passes.
             l.dataProducao = kHoje.addDays(1);
             d.validar_producao_expedicao = 1;
         },
         ResultadoPasso::recusa(
             QStringLiteral("Etiqueta com data de produção maior que a data do dia!"), 20)},
        {"tomorrow, future production not checked",
         [](DadosItemLeitura&, Leitura& l) { l.dataProducao = kHoje.addDays(1); }, kContinua},
    };
    // Each case is checked through verificaCriteriosItem on fresh base values.
    confere(casos, [](const DadosItemLeitura& d, const Leitura& l) {
        return estacao::verificaCriteriosItem(d, l);
    });
}

}  // namespace
