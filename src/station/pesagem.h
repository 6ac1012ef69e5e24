#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

#include "station/etiqueta.h"
#include "station/quantidade_exata.h"

// The rules of weighed shipping as plain values: the tare of a product, the check of a
// typed tare, the number of a box made at the scale, the default production date, the
// refusals of a confirmation and the split of one weighing over several labels. Weights
// are exact thousandths of a kilogram (grams).
namespace estacao {

// What the product's tare query reads (Q_Tara) and the station's own trolley and rack
// tares.
struct DadosTaraProduto {
    QString tipoClassificacao;
    bool utilizaGancheira = false;
    Milesimos taraGancheiraProduto = 0;
    Milesimos taraCarretilhaProduto = 0;
    Milesimos embalagemIndividual = 0;
    Milesimos embalagemColetiva = 0;
    Milesimos taraTotal = 0;      // quira_ven.peso_bruto_produto(…, 0, pieces, 1)
    Milesimos pesoEmbalagem = 0;  // the packaging's own weight
    Milesimos taraCarretilhaEstacao = 0;
    Milesimos taraGancheiraEstacao = 0;
};

// TaraProduto: the product's tare for `pecas` pieces and its parts.
struct TaraCalculada {
    Milesimos pesoCarretilha = 0;  // p_pesoCarretilha
    Milesimos pesoGancheira = 0;   // p_pesoGancheira
    Milesimos taraCaixa = 0;
    Milesimos taraEmbalagem = 0;
    Milesimos taraProduto = 0;  // tara_produto
    Milesimos tara = 0;         // the result: tara_total + trolley + rack
};
TaraCalculada calculaTaraProduto(const DadosTaraProduto& dados, int pecas);

// CalculaTara: the tare per unit times the factor (valorTara).
Milesimos calculaValorTara(Milesimos taraUnidade, Milesimos fator);

// validaTaraProduto's comparison: the typed tare and the product's, both rounded to two
// decimals, are equal.
bool taraInformadaConfere(Milesimos informada, Milesimos correta);
// "Atenção! A Tara informada para o Produto esta incorreta! A Tara correta é: <tara>"
QString msgTaraIncorreta(Milesimos correta);

// GeraNumeroCaixa: the sequence value in the company's format (its zeros give the
// width; "00000000" when empty), followed by the factory code in three digits when the
// company prints it. A longer number keeps all its digits.
QString formataNumeroCaixa(qint64 sequencia, const QString& formato,
                           std::optional<int> codigoFabrica);

// The production date a weighing starts with: the server's date, or the day before
// while the server's time ("HH:mm") sorts before the production day's first hour.
QDate dataProducaoPesagem(const QDateTime& servidor, const QString& horaInicioDia);

// What a confirmation checks before it writes anything, in its order.
struct ConfirmacaoPesagem {
    bool movimentoProducao = true;  // the production movement type is set
    QString situacaoSefazExpedicao;
    QString situacaoSefazRemessa;
    bool pedidoFechado = true;
    bool dataVisivel = true;
    QDate dataProducao;
    Milesimos valorTara = 0;
    Milesimos taraProduto = 0;
    double lote = 0;
    double produto = 0;
    double pecas = 0;
    Milesimos pesoBruto = 0;
    Milesimos pesoLiquido = 0;
};
// The first refusal of the confirmation, or none. Beyond the plant's checks, a net
// weight not above zero (a tare above the gross weight) is refused: a box is never made
// with no weight.
std::optional<Recusa> recusaConfirmacao(const ConfirmacaoPesagem& c);

// TProdutoGancheira: one label to create for a weighing (ListaEtiquetaRastreabilidade).
struct TProdutoGancheira {
    double sequencialProduto = 0;
    QString codigoProduto;
    QString numeroEtiqueta;
    double percentualComposicao = 100;
    Milesimos pesoLiquido = 0;
};
using ListaEtiquetaRastreabilidade = std::vector<TProdutoGancheira>;

// The weight of each label of one weighing: every label but the first takes its share
// of the net weight truncated to the gram, the first the rest, so the shares always add
// up to the net weight.
void dividePesoLiquido(ListaEtiquetaRastreabilidade& lista, Milesimos liquido);

}  // namespace estacao
