// Weighed shipping: the scale panel's inputs, the tare, the confirmation of a weight and
// the box it makes (a new stock box, its registration against the order item and its
// label). A weighing is one transaction: the new box and its registration commit
// together or not at all, and its label is sent only after the commit.
#include <QFile>
#include <QScopeGuard>

#include "app/interaction.h"
#include "database/connection.h"
#include "database/routines/config_lookup.h"
#include "database/routines/session_routines.h"
#include "devices/impressao/layout_linhas.h"
#include "station/dados_carcaca.h"
#include "station/estacao_auxiliares.h"
#include "station/estacao_expedicao.h"
#include "station/registro_leitura.h"

namespace estacao {

namespace {

// The hanging line's lots of the company (Q_BuscaLote), the first is the default.
constexpr char kBuscaLote[] = R"SQL(
SELECT /*PRG #7843*/ NUMERO_LOTE AS "Número do Lote", NUMERO_LOTE, DESCRICAO
  FROM QUIRA_PCP.PARAMETRO_LOTE
 WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND ORIGEM = 'T'
   AND OPERACAO = 'PR'
 ORDER BY NUMERO_LOTE
)SQL";

// Q_ParametroLote: a lot of the company by its number.
constexpr char kParametroLote[] = R"SQL(
SELECT /*PRG #7843*/ ID_PARAMETRO_LOTE, DESCRICAO
  FROM QUIRA_PCP.PARAMETRO_LOTE
 WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND NUMERO_LOTE = :NUMERO_LOTE
)SQL";

// Q_Tara: what the product's tare is made of.
constexpr char kTara[] = R"SQL(
SELECT /*PRG #7843*/ P.TIPO_CLASSIFICACAO, P.UTILIZA_GANCHEIRA, P.TARA_GANCHEIRA,
       P.TARA_CARRETILHA, 0 AS EMBALAGEM_INDIVIDUAL, 0 AS EMBALAGEM_COLETIVA,
       QUIRA_VEN.PESO_BRUTO_PRODUTO(P.SEQUENCIAL_PRODUTO, 0, :P_QTD_PC, :P_QTD_CX) AS TARA_TOTAL,
       COALESCE(E.PESO, 0) AS PESO_EMBALAGEM
  FROM QUIRA_VEN.PRODUTO P
  LEFT JOIN QUIRA_VEN.EMBALAGEM E ON E.ID_EMBALAGEM = P.ID_EMBALAGEM
 WHERE P.CODIGO_PRODUTO = :P_CODIGO_PRODUTO
)SQL";

// Q_ParametroNumeroEtiqueta: the company's label numbering and its SIF.
constexpr char kParametroNumeroEtiqueta[] = R"SQL(
SELECT /*PRG #7843*/ N.*, E.SIF
  FROM QUIRA_PCP.PARAMETRO_NUMERO_ETIQUETA N
  JOIN QUIRA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = N.CODIGO_EMPRESA
 WHERE N.CODIGO_EMPRESA = :CODIGO_EMPRESA
)SQL";

// The box a weighing makes: a stock box of the hanging line made by shipping, weighed
// with its tare; made by shipping and released (origem 'E') unless a quarter goes with
// it (origem null, released by the quartering).
constexpr char kGravaCaixa[] = R"SQL(
INSERT /*PRG #7843*/ INTO QUIRA_PCP.LOTE_ENTRADA
       (ID_LOTE_ENTRADA, NUMERO_CAIXA, DATA_PRODUCAO, SEQUENCIAL_PRODUTO, PESO, TIPO_MOVIMENTO,
        ESPECIE_MOVIMENTO, DATA_VALIDADE, QUANTIDADE, TIPO_EMBALAGEM, TARA_TOTAL, REIMPRESSAO,
        PRODUCAO, REPROCESSAMENTO, TARA_EMBALAGEM, TARA_CAIXA, ID_IDIOMA, DATA_IMPRESSA,
        CODIGO_SIF, CODIGO_ALMOXARIFADO, ID_ENDERECO_ALMOXARIFADO, QUARTEIO, EXPEDICAO,
        DATA_ABATE, ORIGEM, LIBERADO, NOME_TERMINAL, ID_PARAMETRO_LOTE, ID_LINHA_PRODUCAO,
        USUARIO_CRIACAO)
SELECT nextval('quira_pcp.sq_lote_entrada'), :NUMERO_CAIXA,
       date_trunc('day', statement_timestamp()::timestamp), P.SEQUENCIAL_PRODUTO, :PESO,
       :TIPO_MOVIMENTO, 'PED', date_trunc('day', :DATA_VALIDADE::timestamp), :QUANTIDADE, '1',
       :TARA_TOTAL, 0, 1, 0, :TARA_EMBALAGEM, :TARA_CAIXA, :ID_IDIOMA, :DATA_IMPRESSA::timestamp,
       :CODIGO_SIF, :CODIGO_ALMOXARIFADO, :ID_ENDERECO_ALMOXARIFADO, 1, 1,
       :DATA_ABATE::timestamp, :ORIGEM, :LIBERADO, :NOME_TERMINAL, :ID_PARAMETRO_LOTE,
       :ID_LINHA_PRODUCAO, TRIM(current_user)
  FROM QUIRA_VEN.PRODUTO P
 WHERE P.CODIGO_PRODUTO = :CODIGO_PRODUTO
RETURNING ID_LOTE_ENTRADA
)SQL";

// The quarter of the carcass read that goes with a weighed box (INSERE_QUARTEIO), linked
// to the box.
constexpr char kGravaQuarteioCaixa[] = R"SQL(
INSERT /*PRG #7843*/ INTO QUIRA_PCP.QUARTEIO
       (ID_QUARTEIO, CODIGO_ALMOXARIFADO, ID_ENDERECO_ALMOXARIFADO, SEQUENCIAL_PRODUTO,
        ID_CARCACA_PESAGEM, DATA_MOVIMENTACAO, PESO, TARA, USUARIO_CRIACAO, ID_LINHA_PRODUCAO,
        FORMA_PESAGEM, TIPO_PECA, ID_REGISTRO_ABATE, BANDA, ORIGEM, SEQUENCIAL_PEDIDO,
        HISTORICO_ESTOQUE, NOME_TERMINAL, ID_LOTE_ENTRADA)
SELECT nextval('quira_pcp.sq_quarteio'), LE.CODIGO_ALMOXARIFADO, LE.ID_ENDERECO_ALMOXARIFADO,
       LE.SEQUENCIAL_PRODUTO, :ID_CARCACA_PESAGEM, statement_timestamp()::timestamp, LE.PESO,
       :TARA, TRIM(current_user), LE.ID_LINHA_PRODUCAO, :FORMA_PESAGEM, :TIPO_PECA,
       :ID_REGISTRO_ABATE, :BANDA, 'E', :SEQUENCIAL_PEDIDO, :HISTORICO_ESTOQUE, LE.NOME_TERMINAL,
       LE.ID_LOTE_ENTRADA
  FROM QUIRA_PCP.LOTE_ENTRADA LE
 WHERE LE.ID_LOTE_ENTRADA = :ID_LOTE_ENTRADA
RETURNING ID_QUARTEIO, SEQUENCIAL_PRODUTO
)SQL";

// The first address of a warehouse (EnderecoAlmoxarifado).
constexpr char kEnderecoAlmoxarifado[] = R"SQL(
SELECT /*PRG #7843*/ ID_ENDERECO_ALMOXARIFADO
  FROM QUIRA_MAT.ENDERECO_ALMOXARIFADO
 WHERE CODIGO_ALMOXARIFADO = :CODIGO_ALMOXARIFADO
 ORDER BY ID_ENDERECO_ALMOXARIFADO
 LIMIT 1
)SQL";

// Database numbers are kept as Milesimos through milesimosDe, and emUnidades turns them back into
// units for display and SQL.
Milesimos gramas(const db::Value& v) { return milesimosDe(v); }

// A number as the panel's fields write it: decimal comma.
QString textoCampo(Milesimos valor, int casas) {
    // For example, 12.5 units with casas 1 prints "12.5", which becomes "12,5" for the panel.
    return QString::number(emUnidades(valor), 'f', casas).replace(u'.', u',');
}

}  // namespace

// ---- Scale mode and inputs -----------------------------------------------------------

const char* EstacaoExpedicao::sqlPesquisaLote() { return kBuscaLote; }

// Lists every product as code and description, ordered by description, for the panel's product
// search.
const char* EstacaoExpedicao::sqlPesquisaProduto() {
    return R"SQL(
SELECT /*PRG #7843*/ P.CODIGO_PRODUTO AS "Código", P.DESCRICAO AS "Descrição"
  FROM QUIRA_VEN.PRODUTO P
 ORDER BY P.DESCRICAO
)SQL";
}

void EstacaoExpedicao::IniciaPesagem() {
    // Traceability labels: the carcass (or, in reversal mode, the box label) is read on
    // the traceability panel for every weighing.
    if (!modoLeitor() && parametroVenda("UTILIZA_ETIQUETA_RAST").toDouble() == 1) {
        // The traceability panel takes over from Panel5, and its label names what is read: the box
        // label when reversing, the carcass otherwise.
        controles_["panel_rastreabilidade"].visivel = true;
        controles_["CheckBox_LerEtiqueta"].marcado = true;
        controles_["Panel5"].visivel = false;
        controles_["Label32"].titulo =
            Estorno ? QStringLiteral("Etiqueta") : QStringLiteral("Carcaça");
    }
    // The default lot: the first of the hanging line's lots.
    const db::Result r = conexao().exec(kBuscaLote, {{"CODIGO_EMPRESA", codigoEmpresa()}});
    // With no lot registered the operator is told, the scale link control is turned off and focus
    // goes to the lot field; entradasPesagem.lote keeps its previous value.
    if (r.rowCount() == 0) {
        operador_.error(
            QStringLiteral("É necessário cadastrar os lotes antes de dar início à "
                           "Pesagem! "));
        desligaArquivoBalanca();
        controles_.focaliza("NumEdit1");
    } else {
        // The query orders by NUMERO_LOTE, so the lowest lot number becomes the default, shown on
        // the field without decimals.
        entradasPesagem.lote = r.first("NUMERO_LOTE").toDouble();
        controles_["NumEdit1"].texto = QString::number(entradasPesagem.lote, 'f', 0);
    }
    // The production date: the day before while the production day has not begun.
    dataProducaoInformada =
        dataProducaoPesagem(relogio().now(), parametroEstacao("HORA_INICIO_DIA").toString());
    // dataProducaoInformada is the date the confirmation checks and the box insert writes; the
    // date control only mirrors it.
    controles_["AdrockDateTimeEdit1"].data = dataProducaoInformada;
    // A production line of the operator opens the weighing's inputs and their searches.
    const bool comLinha = Q_LinhaProducao.isOpen() && Q_LinhaProducao.result().rowCount() > 0;
    // Every input in kEntradasPesagem is enabled only when Q_LinhaProducao is open with at least
    // one row; otherwise all of them are disabled.
    for (const char* campo : kEntradasPesagem) controles_[campo].habilitado = comLinha;
    // The product on the panel, its tare and the automatic-print option.
    NumEdit3Exit();
    // The tare is recalculated only when a product is shown and the tare is zero or not fixed.
    if (!produtoMostrado().isEmpty() && TaraPodeSerRecalculada()) recalculaTara();
    if (controles_.podeFocar("NumEdit3")) controles_.focaliza("NumEdit3");
}

// Ignored in reader mode and when the code equals old_produto, so re-entering the same product
// keeps a tare typed by hand.
void EstacaoExpedicao::produtoPesagemMudou(double codigo) {
    // Another product on the scale panel takes its own tare unless the tare is fixed.
    if (!modoLeitor() && codigo != old_produto && TaraPodeSerRecalculada()) recalculaTara();
}

void EstacaoExpedicao::recalculaTara() {
    // The product's tare for the current piece count goes through NumEdit2Exit, which recomputes
    // valorTaraExato, and is then written back to the tare field with one decimal.
    NumEdit2Exit(TaraProduto(produtoMostrado(), static_cast<int>(entradasPesagem.pecas)).tara);
    controles_["NumEdit2"].texto = textoCampo(entradasPesagem.tara, 1);
}

// Returns true for lot 0 or a lot registered for the company. The value is stored before the
// check, so an invalid lot stays in entradasPesagem.lote while the operator is sent back to the
// field.
bool EstacaoExpedicao::NumEdit1Exit(double lote) {
    entradasPesagem.lote = lote;
    if (lote == 0) return true;
    if (conexao()
            .exec(kParametroLote, {{"CODIGO_EMPRESA", codigoEmpresa()}, {"NUMERO_LOTE", lote}})
            .rowCount() > 0)
        return true;
    operador_.error(QStringLiteral("Lote Inválido!"));
    desligaArquivoBalanca();
    controles_.focaliza("NumEdit1");
    return false;
}

void EstacaoExpedicao::NumEdit2Exit(Milesimos taraUnidade) {
    // Storing the tare and recomputing at once keeps valorTaraExato in step with the field.
    entradasPesagem.tara = taraUnidade;
    CalculaTara();
}

void EstacaoExpedicao::nedtFatorPesagemExit(Milesimos fator) {
    // A zero factor is read as kMil, a factor of 1. The field is rewritten with two decimals so it
    // shows the factor actually used, e.g. 0 becomes "1,00".
    entradasPesagem.fator = fator == 0 ? kMil : fator;
    controles_["nedtFatorPesagem"].texto = textoCampo(entradasPesagem.fator, 2);
    CalculaTara();
}

void EstacaoExpedicao::NumEdit4Exit(double pecas) {
    // Zero pieces become one, both in the input and on the field, so the tare by piece count never
    // uses zero.
    if (pecas == 0) {
        pecas = 1;
        controles_["NumEdit4"].texto = QStringLiteral("1");
    }
    entradasPesagem.pecas = pecas;
    // The tare follows the piece count only when it may be recalculated, the count differs from
    // the last one seen, a product is shown and its details query has a row.
    if (TaraPodeSerRecalculada() && pecas != xquantidadePesagem_ && !produtoMostrado().isEmpty() &&
        Q_DetalhesProduto.isOpen() && Q_DetalhesProduto.result().rowCount() > 0) {
        recalculaTara();
    }
    // Remembered so the next exit with the same count does not recalculate; B_ConfirmaClick also
    // sets it at confirmation.
    xquantidadePesagem_ = pecas;
}

bool EstacaoExpedicao::TaraPodeSerRecalculada() const {
    // A zero tare can always be recalculated, even when marked fixed; only a non-zero fixed tare
    // is kept.
    return entradasPesagem.tara == 0 || !entradasPesagem.taraFixa;
}

void EstacaoExpedicao::CalculaTara() {
    // A negative tare is only reported: the calculation below still runs with it.
    if (entradasPesagem.tara < 0)
        MostraMensagemExpedicao(
            QStringLiteral("Valor Tara (%1) não pode ser menor que zero!")
                .arg(QString::number(emUnidades(entradasPesagem.tara), 'f', 2).replace(u'.', u',')),
            18);
    // valorTaraExato keeps the exact tare after the factor, and it is what the net weight and the
    // quarter's TARA use; valorTara is the same value in units.
    valorTaraExato = calculaValorTara(entradasPesagem.tara, entradasPesagem.fator);
    valorTara = emUnidades(valorTaraExato);
    // One decimal padded to five characters with zeros, e.g. 2,5 shows as "002,5".
    controles_["Label23"].titulo = textoCampo(valorTaraExato, 1).rightJustified(5, u'0');
}

TaraCalculada EstacaoExpedicao::TaraProduto(const QString& codigoProduto, int pecas) {
    // The query is run for the product code, the piece count and one box. PESO_BRUTO_PRODUTO works
    // out TARA_TOTAL in the database, while both packaging columns always come back as 0.
    const db::Result r = conexao().exec(
        kTara, {{"P_CODIGO_PRODUTO", codigoProduto}, {"P_QTD_PC", pecas}, {"P_QTD_CX", 1}});
    DadosTaraProduto d;
    d.tipoClassificacao = r.first("TIPO_CLASSIFICACAO").toString();
    d.utilizaGancheira = r.first("UTILIZA_GANCHEIRA").toDouble() == 1;
    d.taraGancheiraProduto = gramas(r.first("TARA_GANCHEIRA"));
    d.taraCarretilhaProduto = gramas(r.first("TARA_CARRETILHA"));
    d.embalagemIndividual = gramas(r.first("EMBALAGEM_INDIVIDUAL"));
    d.embalagemColetiva = gramas(r.first("EMBALAGEM_COLETIVA"));
    d.taraTotal = gramas(r.first("TARA_TOTAL"));
    d.pesoEmbalagem = gramas(r.first("PESO_EMBALAGEM"));
    // The station's own reel and hook-rack tares go in alongside the product's, and
    // calculaTaraProduto combines them with the piece count.
    d.taraCarretilhaEstacao = gramas(parametroEstacao("TARA_CARRETILHA"));
    d.taraGancheiraEstacao = gramas(parametroEstacao("TARA_GANCHEIRA"));
    // Also kept in taraProdutoAtual, which the confirmation and gravaCaixaPesada read for the
    // box's tare columns.
    taraProdutoAtual = calculaTaraProduto(d, pecas);
    return taraProdutoAtual;
}

bool EstacaoExpedicao::validaTaraProduto(Milesimos vTara) {
    // The check passes when the tare field cannot take focus or the tare is fixed. Otherwise the
    // typed tare must agree with the product's computed tare, or the reading is marked as an error
    // and refused with the correct value.
    if (!controles_.podeFocar("NumEdit2") || entradasPesagem.taraFixa) return true;
    const Milesimos correta =
        TaraProduto(produtoMostrado(), static_cast<int>(entradasPesagem.pecas)).tara;
    if (taraInformadaConfere(vTara, correta)) return true;
    leitura_.vErro = true;
    recusa(msgTaraIncorreta(correta), 18, true);
}

// ---- Box numbers ---------------------------------------------------------------------

QString EstacaoExpedicao::GeraNumeroCaixa() {
    // The numbering follows the shipping list's company (empresaRomaneio), not codigoEmpresa, and
    // its SIF is kept in sifPesagem_ for the box insert that follows.
    const db::Result p =
        conexao().exec(kParametroNumeroEtiqueta, {{"CODIGO_EMPRESA", contexto_.empresaRomaneio}});
    sifPesagem_ = p.first("SIF");
    const auto n = static_cast<qint64>(
        rotinas::ProximoValorSequence(conexao(), QStringLiteral("QUIRA_PCP.SQ_NUMERO_CAIXA")));
    std::optional<int> fabrica;
    // The factory code of the current production line joins the number only when IMPRIME_EMPRESA
    // is 1.
    if (p.first("IMPRIME_EMPRESA").toDouble() == 1)
        fabrica = static_cast<int>(linhaProducaoAtual("CODIGO_FABRICA").toInt());
    return formataNumeroCaixa(n, p.first("FORMATO_NUMERO_CAIXA").toString(), fabrica);
}

db::Value EstacaoExpedicao::linhaProducaoAtual(std::string_view coluna) const {
    if (!Q_LinhaProducao.isOpen()) return {};
    const db::Result& r = Q_LinhaProducao.result();
    // Returns the column from the first row whose ID_LINHA_PRODUCAO matches idLinhaProducao, or
    // from the very first row when no line is chosen. A closed query or no match gives a null
    // value.
    for (int i = 0; i < r.rowCount(); ++i)
        if (idLinhaProducao.isNullOrEmpty() ||
            r.value(i, "ID_LINHA_PRODUCAO").toDouble() == idLinhaProducao.toDouble())
            return r.value(i, coluna);
    return {};
}

// ---- The confirmation ----------------------------------------------------------------

bool EstacaoExpedicao::B_ConfirmaClick(Milesimos pesoBruto) {
    // The guard runs on every exit, including refusals and exceptions, so the panel is always
    // reset and accepts the next weight.
    const auto fim = qScopeGuard([this] {
        // Whatever happened, the station waits for the next weight.
        pesagemAtiva = true;
        numero_caixa_rastreabilidade.clear();
        CodBarra.clear();
        controles_["EditCodBarra"].texto = QString();
        controles_["B_Confirma"].habilitado = false;
        controles_["LedConfirma"].marcado = false;
    });
    // The slaughter date of the carcass label becomes the production date.
    if (!modoLeitor() && controles_.visivel("panel_rastreabilidade")) DataAbateCarcaca(CodBarra);
    // The tare is recalculated first so a changed tare or factor counts. For example, a gross
    // weight of 120,5 with a tare of 2,5 gives a net weight of 118,0.
    CalculaTara();
    peso_bruto_estabilizado = pesoBruto;
    peso_liquido_estabilizado = pesoBruto - valorTaraExato;

    ConfirmacaoPesagem c;
    // A production movement exists when the station has a PRODUCAO type.
    c.movimentoProducao = !parametroEstacao("PRODUCAO").isNullOrEmpty();
    c.situacaoSefazExpedicao = texto(campoPedido("SITUACAO_SEFAZ_EXPEDICAO"));
    c.situacaoSefazRemessa = texto(campoPedido("SITUACAO_SEFAZ_REMESSA"));
    // An order whose FECHADO is null counts as closed, as does any non-zero value.
    c.pedidoFechado = campoPedido("FECHADO").isNull() || campoPedido("FECHADO").toDouble() != 0;
    c.dataVisivel = controles_.visivel("AdrockDateTimeEdit1");
    c.dataProducao = dataProducaoInformada;
    c.valorTara = valorTaraExato;
    c.taraProduto = taraProdutoAtual.taraProduto;
    c.lote = entradasPesagem.lote;
    c.produto = produtoMostrado().toDouble();
    c.pecas = entradasPesagem.pecas;
    c.pesoBruto = peso_bruto_estabilizado;
    c.pesoLiquido = peso_liquido_estabilizado;
    // Every check on the filled ConfirmacaoPesagem sits in recusaConfirmacao, and any refusal it
    // returns ends the weighing here.
    if (const std::optional<Recusa> r = recusaConfirmacao(c)) recusa(*r);
    // From here no new weight is accepted until the guard sets pesagemAtiva back.
    pesagemAtiva = false;
    xquantidadePesagem_ = entradasPesagem.pecas;

    if (rotaRastreabilidade()) return confirmaPesagemRastreabilidade();
    return confirmaPesagemSimples();
}

bool EstacaoExpedicao::rotaRastreabilidade() const {
    const bool rastreabilidade = parametroVenda("UTILIZA_ETIQUETA_RAST").toDouble() == 1;
    // Traceability applies outside reversal and reader mode when the sales parameter is on and
    // either the traceability panel is visible or the product demands every label. Otherwise only
    // stock control version 2 with v_confirma_peso_expedicao at 1 takes that route.
    if (!Estorno && !modoLeitor() && rastreabilidade &&
        (controles_.visivel("panel_rastreabilidade") || exigeTodasEtiquetasProduto()))
        return true;
    return contexto_.versao_controle_estoque == 2 && v_confirma_peso_expedicao == 1;
}

bool EstacaoExpedicao::confirmaPesagemSimples() {
    // Reversal and reader mode: a label of the next box number is read as any label,
    // in the reading's own transaction.
    if (Estorno || modoLeitor()) {
        // Pending labels and leitura_.gravou are reset so that concluiPesagem commits only what
        // this reading recorded.
        etiquetasPendentes_.clear();
        leitura_.gravou = false;
        GeraEtiquetaPesagem(QString());
        v_expediu_quarteio = leitura_.gravou;
        return concluiPesagem(arquivoEtiqueta());
    }
    // The warehouse of the line's address and the movement types.
    const db::Value endereco = linhaProducaoAtual("ID_ENDERECO_ALMOXARIFADO");
    // These checks refuse before the transaction opens, so a misconfigured line or station writes
    // nothing.
    if (endereco.isNullOrEmpty())
        recusa(QStringLiteral("É necessário informar o Endereço do Almoxarifado na Linha de "
                              "Produção!!"),
               12);
    const db::Value almoxarifado = almoxarifadoDoEndereco(conexao(), endereco);
    if (almoxarifado.isNull()) recusa(QStringLiteral("Endereço do Almoxarifado Inválido!!"), 20);
    if (parametroEstacao("ESTORNO_ENTRADA").isNullOrEmpty())
        recusa(QStringLiteral("Informe o Tipo de Movimento de Estorno de Entrada no Cadastro de "
                              "Parâmetros de Produção!!"),
               12);

    CaixaPesada caixa;
    caixa.codigoAlmoxarifado = almoxarifado;
    caixa.idEnderecoAlmoxarifado = endereco;
    caixa.peso = peso_liquido_estabilizado;
    caixa.pecas = entradasPesagem.pecas;

    // The flags start false for this weighing; gerou_quarteio turns true only after the box row is
    // written.
    gerou_quarteio = false;
    v_expediu_quarteio = false;
    vNaoImprimirEtiqueta = false;
    // The weighing's transaction: the box, its registration; the label after the commit.
    abreTransacaoLeitura();
    const QString arquivo = arquivoEtiqueta();
    try {
        numero_caixa_rastreabilidade = GeraNumeroCaixa();
        caixa.numeroCaixa = numero_caixa_rastreabilidade;
        gravaCaixaPesada(caixa);
        gerou_quarteio = true;
        GeraEtiquetaPesagem(numero_caixa_rastreabilidade);
    } catch (...) {
        gerou_quarteio = false;
        FinalizaGravacao(false);
        QFile::remove(arquivo);
        throw;
    }
    return concluiPesagem(arquivo);
}

bool EstacaoExpedicao::concluiPesagem(const QString& arquivo) {
    // The weighing commits only when a box was shipped and the reading recorded; anything else
    // rolls back and deletes the label file.
    const bool expediu = v_expediu_quarteio && leitura_.gravou;
    // The pending list is emptied before FinalizaGravacao, so these labels can never be printed by
    // a later weighing.
    const std::vector<EtiquetaPendente> etiquetas = std::exchange(etiquetasPendentes_, {});
    FinalizaGravacao(expediu);
    if (!expediu) {
        QFile::remove(arquivo);
        return false;
    }
    controles_["Edit_Carcaca"].texto = QString();
    // The boxes are committed: now their labels may go to the printer, one by one.
    for (const EtiquetaPendente& etiqueta : etiquetas) {
        // Customer labels go through their own printing callback instead of the station file.
        if (etiqueta.cliente) {
            imprimeEtiquetaCliente(*etiqueta.cliente);
            continue;
        }
        // Each label overwrites the same station file; if the file cannot be opened, that label is
        // skipped.
        QFile f(arquivo);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) continue;
        f.write(etiqueta.conteudo);
        f.close();
        // The layout's use is registered only when a sender is set and reports success.
        if (enviaArquivoEtiqueta && enviaArquivoEtiqueta(arquivo))
            rotinas::RegistraUtilizacaoLayout(conexao(), etiqueta.layout);
    }
    return true;
}

void EstacaoExpedicao::imprimeEtiquetaCliente(const EtiquetaCliente& etiqueta) {
    // With no printing callback no customer label is made. Errors are shown rather than rethrown,
    // since the boxes are already committed.
    if (!ImprimirEtiquetaCliente) return;
    try {
        ImprimirEtiquetaCliente(etiqueta);
    } catch (const app::SilentAbort&) {
        // Its own message was shown.
    } catch (const std::exception& erro) {
        MostraMensagemExpedicao(QString::fromUtf8(erro.what()) + QStringLiteral("\r") +
                                    QString::fromUtf8(kErroEtiquetaCliente),
                                20);
    }
}

void EstacaoExpedicao::gravaCaixaPesada(const CaixaPesada& caixa) {
    // Writes the LOTE_ENTRADA row for one box inside the caller's open transaction. When the box
    // carries a quarter, it also writes that quarter, or the animal's quarters, and calls the
    // automatic quartering.
    const QDate data = dataProducaoInformada;
    const int diasValidade = static_cast<int>(detalheProduto("DIAS_VALIDADE").toInt());
    const db::Value layoutQuarteio = parametroEstacao("LAYOUT_QUARTEIO");
    // An inactive quartering layout stops the weighing before any box is written.
    if (!layoutQuarteio.isNullOrEmpty() &&
        parametroEstacao("LAYOUT_QUARTEIO_ATIVO").toDouble() == 0) {
        leitura_.etiqueta_lida = false;
        recusa(QStringLiteral("Layout (%1) parametrizado nos Parâmetros de Produção, "
                              "encontrasse \"Inativo\", alterar o Layout no cadastro de "
                              "Parâmetros de Produção!")
                   .arg(layoutQuarteio.toString()),
               10);
    }
    db::Value idioma;
    if (!layoutQuarteio.isNullOrEmpty()) {
        // Only a positive language id from the quartering layout is written; 0 leaves ID_IDIOMA
        // null.
        const double id = IdiomaLayout(layoutQuarteio.toDouble());
        if (id > 0) idioma = id;
    }
    db::Value validade, impressa, abate;
    // Validity is the production date plus DIAS_VALIDADE, e.g. 10 days from the 3rd gives the
    // 13th. An invalid date leaves validity, print date and slaughter date null, and the slaughter
    // date is written only when gravarDataabateLoteEntrada is set.
    if (data.isValid()) {
        validade = data.addDays(diasValidade);
        impressa = data;
        if (gravarDataabateLoteEntrada) abate = data;
    }
    // An order returning a third party's goods (or shipping bone-in meat from its own
    // warehouse) takes the box into that warehouse, at its first address.
    db::Value almoxarifado = caixa.codigoAlmoxarifado, endereco = caixa.idEnderecoAlmoxarifado;
    const db::Value terceiro = campoPedido("CODIGO_ALMOXARIFADO_TERCEIRO");
    if ((campoPedido("RETORNO_BENEF_TERCEIRO").toDouble() == 1 ||
         campoPedido("ALMOXARIFADO_EXP_CARNE_OSSO").toDouble() == 1) &&
        !terceiro.isNullOrEmpty()) {
        almoxarifado = terceiro;
        const db::Value primeiro =
            conexao().scalar(kEnderecoAlmoxarifado, {{"CODIGO_ALMOXARIFADO", terceiro}});
        // When the third party's warehouse has no address, the new warehouse is written with the
        // line's address.
        if (!primeiro.isNullOrEmpty()) endereco = primeiro;
    }
    db::Params p;
    p.set("NUMERO_CAIXA", caixa.numeroCaixa);
    p.set("PESO", numerico(caixa.peso));
    p.set("TIPO_MOVIMENTO",
          caixa.tipoMovimento.isNullOrEmpty() ? parametroEstacao("PRODUCAO") : caixa.tipoMovimento);
    p.set("DATA_VALIDADE", validade);
    p.set("QUANTIDADE", caixa.pecas);
    // semTaraTotal writes a zero total tare, while the packaging and box tares always come from
    // the last computed product tare.
    p.set("TARA_TOTAL", caixa.semTaraTotal ? numerico(0) : numerico(taraProdutoAtual.taraProduto));
    p.set("TARA_EMBALAGEM", numerico(taraProdutoAtual.taraEmbalagem));
    p.set("TARA_CAIXA", numerico(taraProdutoAtual.taraCaixa));
    p.set("ID_IDIOMA", idioma);
    p.set("DATA_IMPRESSA", impressa);
    p.set("CODIGO_SIF", sifPesagem_);
    p.set("CODIGO_ALMOXARIFADO", almoxarifado);
    p.set("ID_ENDERECO_ALMOXARIFADO", endereco);
    p.set("DATA_ABATE", abate);
    // A box carrying a quarter is written unreleased with a null origin, and the quartering
    // releases it; any other box has origin E and is released.
    p.set("ORIGEM", caixa.insereQuarteio ? db::Value() : db::Value(QStringLiteral("E")));
    p.set("LIBERADO", caixa.insereQuarteio ? 0 : 1);
    p.set("NOME_TERMINAL", nomeTerminal);
    // The lot is looked up when the box is written, so the box takes the lot in the field at
    // confirmation.
    p.set("ID_PARAMETRO_LOTE", idParametroLote());
    p.set("ID_LINHA_PRODUCAO", linhaProducaoAtual("ID_LINHA_PRODUCAO"));
    p.set("CODIGO_PRODUTO",
          caixa.codigoProduto.isEmpty() ? produtoMostrado() : caixa.codigoProduto);
    // The new box's id links the composed-product write-off and the quarters below.
    const db::Value idLote = conexao().exec(kGravaCaixa, p).first("ID_LOTE_ENTRADA");
    // A composed product read at the scale is written off against this box, except for a capote
    // composition.
    if (LeuProdutoCompostoBalanca && !vComposicaoCapote) baixaCaixaComposta(idLote);
    if (!caixa.insereQuarteio) return;
    // A product that demands every label gets one quarter per side read instead of the single
    // quarter below.
    if (exigeTodasEtiquetasProduto()) return gravaQuarteiosDoAnimal(idLote);

    // The quarter of the carcass read, weighed with the box.
    const CarcacaLida& c = carcaca;
    // Zero is written as null for the slaughter record and the side.
    const auto seNaoZero = [](double v) { return v != 0 ? db::Value(v) : db::Value(); };
    // FORMA_PESAGEM is Q when a label is read or every label is demanded and the barcode is not
    // "RSE"; otherwise it is P.
    const bool formaQuarteio =
        (controles_.marcado("CheckBox_LerEtiqueta") || exigeTodasEtiquetasProduto()) &&
        CodBarra.trimmed() != u"RSE";
    db::Params q;
    q.set("ID_LOTE_ENTRADA", idLote);
    // A missing or zero carcass weighing id is written as null.
    q.set("ID_CARCACA_PESAGEM",
          c.id_carcaca_pesagem.isNullOrEmpty() || c.id_carcaca_pesagem.toDouble() == 0
              ? db::Value()
              : c.id_carcaca_pesagem);
    q.set("TARA", numerico(valorTaraExato));
    q.set("FORMA_PESAGEM", formaQuarteio ? QStringLiteral("Q") : QStringLiteral("P"));
    // Only piece types 1 to 3 are written; any other value becomes null.
    q.set("TIPO_PECA", c.tipo_peca >= 1 && c.tipo_peca <= 3 ? db::Value(c.tipo_peca) : db::Value());
    q.set("ID_REGISTRO_ABATE", seNaoZero(static_cast<double>(c.id_registro_abate)));
    q.set("BANDA", seNaoZero(c.banda));
    q.set("SEQUENCIAL_PEDIDO", campoPedido("SEQUENCIAL_PEDIDO"));
    q.set("HISTORICO_ESTOQUE",
          c.historico_estoque.isEmpty() ? db::Value() : db::Value(c.historico_estoque));
    const db::Result quarteio = conexao().exec(kGravaQuarteioCaixa, q);
    // The automatic quartering gets the same record and side as the quarter, plus the quarter's id
    // and product from the insert's RETURNING row.
    conexao().exec(
        "SELECT /*PRG #7843*/ PKG_QUARTEIO.GERAR_QUARTEIO_AUTOMATICO(:ID_REGISTRO_ABATE, :BANDA,"
        " :ID_QUARTEIO, :SEQUENCIAL_PRODUTO)",
        {{"ID_REGISTRO_ABATE", *q.find("ID_REGISTRO_ABATE")},
         {"BANDA", *q.find("BANDA")},
         {"ID_QUARTEIO", quarteio.first("ID_QUARTEIO")},
         {"SEQUENCIAL_PRODUTO", quarteio.first("SEQUENCIAL_PRODUTO")}});
}

db::Value EstacaoExpedicao::idParametroLote() {
    return conexao()
        .exec(kParametroLote,
              {{"CODIGO_EMPRESA", codigoEmpresa()}, {"NUMERO_LOTE", entradasPesagem.lote}})
        .first("ID_PARAMETRO_LOTE");
}

double EstacaoExpedicao::IdiomaLayout(double idLayoutExp) {
    const db::Result r = conexao().exec(
        "SELECT /*PRG#7794*/ COALESCE(LE.ID_IDIOMA, 0) AS ID_IDIOMA"
        "  FROM QUIRA_VEN.LAYOUT_EXP LE WHERE LE.ID_LAYOUT_EXP = :ID_LAYOUT_EXP",
        {{"ID_LAYOUT_EXP", idLayoutExp}});
    // Returns the layout's language id, or 0 when the layout has none.
    return r.first("ID_IDIOMA").toDouble();
}

QString EstacaoExpedicao::arquivoEtiqueta() const {
    // Every label of this terminal goes to one file named from nomeTerminal, which concluiPesagem
    // rewrites for each label.
    return impressao::ArquivoEtiquetaEstacao(nomeTerminal);
}

}  // namespace estacao
