// The traceability route of a weighing: the carcass label read, the boxes the weight
// makes (one, or one per part of a capote, each its share in grams), the components
// without label, a product without label registered directly, and an existing label
// weighed. Everything a weighing writes (boxes, quarters, registrations, item closing)
// is one transaction that commits only when the boxes made were all shipped; their
// labels are sent after the commit, never for a box rolled back.
#include <QScopeGuard>

#include "app/interaction.h"
#include "database/connection.h"
#include "station/dados_carcaca.h"
#include "station/estacao_auxiliares.h"
#include "station/estacao_expedicao.h"
#include "station/etiquetas_rastreabilidade.h"
#include "station/leitura_etiquetas.h"

namespace estacao {

namespace {

// The slaughter date of a slaughter record.
constexpr char kDataAbate[] = R"SQL(
SELECT /*PRG #7843*/ DATA_ABATE
  FROM QUIRA_PEC.REGISTRO_ABATE
 WHERE ID_REGISTRO_ABATE = :ID_REGISTRO_ABATE
)SQL";

// The latest box of that number in a warehouse of the company, and its hook rack.
constexpr char kEtiquetaEmGancheira[] = R"SQL(
SELECT /*PRG #7843*/ COALESCE(LE.ID_GANCHEIRA, 0) AS ID_GANCHEIRA
  FROM QUIRA_PCP.LOTE_ENTRADA LE
  JOIN QUIRA_MAT.V_ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = LE.CODIGO_ALMOXARIFADO
 WHERE LE.NUMERO_CAIXA = :NUMERO_CAIXA
   AND COALESCE(LE.CANCELADO, 0) = 0
   AND A.CODIGO_EMPRESA = :CODIGO_EMPRESA
 ORDER BY LE.ID_LOTE_ENTRADA DESC
 LIMIT 1
)SQL";

// Q_ComposicaoSemEtiqueta: the components of a product shipped by its components
// without label, each with its share of the weight and its pieces.
constexpr char kComposicaoSemEtiqueta[] = R"SQL(
SELECT /*PRG #7843*/ F.CODIGO_PRODUTO, F.SEQUENCIAL_PRODUTO,
       ROUND(:PESO * COALESCE(C.PERCENTUAL_PESO, 0) / 100, 3) AS PESO_PECA,
       ROUND(:QUANTIDADE * COALESCE(C.QUANTIDADE, 1), 1) AS QUANTIDADE_PECA
  FROM QUIRA_VEN.PRODUTO P
  JOIN QUIRA_VEN.COMPOSICAO C ON C.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO
  JOIN QUIRA_VEN.PRODUTO F ON F.SEQUENCIAL_PRODUTO = C.SEQUENCIAL_PRODUTO_FILHO
 WHERE P.CODIGO_PRODUTO = :CODIGO_PRODUTO
   AND P.FORMA_MOVIMENTACAO = 'S'
   AND P.MOVIMENTACAO_PRODUCAO = 'A'
   AND COALESCE(P.ROMANEIO_COMPOSICAO, 0) = 0
 ORDER BY C.SEQUENCIAL_PRODUTO_FILHO
)SQL";

// The quarters of a box whose product demands every label of the animal: one per side
// (record, side and the record's carcass weighing) of the labels read, each half the
// box's weight and half the tare, linked to the box.
constexpr char kGravaQuarteiosDoAnimal[] = R"SQL(
INSERT /*PRG #7843*/ INTO QUIRA_PCP.QUARTEIO
       (ID_QUARTEIO, CODIGO_ALMOXARIFADO, ID_ENDERECO_ALMOXARIFADO, SEQUENCIAL_PRODUTO,
        ID_CARCACA_PESAGEM, DATA_MOVIMENTACAO, PESO, TARA, USUARIO_CRIACAO, ID_LINHA_PRODUCAO,
        FORMA_PESAGEM, TIPO_PECA, ID_REGISTRO_ABATE, BANDA, ORIGEM, SEQUENCIAL_PEDIDO,
        HISTORICO_ESTOQUE, NOME_TERMINAL, ID_LOTE_ENTRADA)
SELECT nextval('quira_pcp.sq_quarteio'), LE.CODIGO_ALMOXARIFADO, LE.ID_ENDERECO_ALMOXARIFADO,
       LE.SEQUENCIAL_PRODUTO, A.ID_CARCACA_PESAGEM, statement_timestamp()::timestamp,
       LE.PESO / 2, :TARA::numeric / 2, TRIM(current_user), LE.ID_LINHA_PRODUCAO, :FORMA_PESAGEM, 4,
       A.ID_REGISTRO_ABATE, A.BANDA, 'Q', :SEQUENCIAL_PEDIDO, :HISTORICO_ESTOQUE,
       LE.NOME_TERMINAL, LE.ID_LOTE_ENTRADA
  FROM QUIRA_PCP.LOTE_ENTRADA LE
 CROSS JOIN (SELECT DISTINCT T.ID_REGISTRO_ABATE, T.BANDA,
                    (SELECT MAX(C.ID_CARCACA_PESAGEM) FROM QUIRA_PEC.CARCACA_PESAGEM C
                      WHERE C.ID_REGISTRO_ABATE = R.ID_REGISTRO_ABATE) AS ID_CARCACA_PESAGEM
               FROM QUIRA_VEN.ITEM_PEDIDO_LOTE_QUARTEIO_TMP T
               JOIN QUIRA_PEC.REGISTRO_ABATE R ON R.ID_REGISTRO_ABATE = T.ID_REGISTRO_ABATE) A
 WHERE LE.ID_LOTE_ENTRADA = :ID_LOTE_ENTRADA
 ORDER BY A.ID_REGISTRO_ABATE, A.BANDA
)SQL";

bool vazioOuZero(const db::Value& v) { return v.isNullOrEmpty() || v.toDouble() == 0; }

}  // namespace

void EstacaoExpedicao::AdicionaEtiquetaRastreabilidade(const QString& codigoProduto,
                                                       const QString& numeroEtiqueta,
                                                       double percentualComposicao,
                                                       double sequencialProduto) {
    TProdutoGancheira p;
    p.codigoProduto = codigoProduto.trimmed();
    p.numeroEtiqueta = numeroEtiqueta;
    p.percentualComposicao = percentualComposicao;
    p.sequencialProduto = sequencialProduto;
    ListaEtiquetaRastreabilidade.push_back(p);
}

bool EstacaoExpedicao::ExigeTodasEtiquetas() {
    if (parametroVenda("UTILIZA_ETIQUETA_RAST").toDouble() == 1 &&
        contexto_.versao_controle_estoque == 1 && !modoLeitor())
        controles_["panel_rastreabilidade"].visivel = true;
    if (!exigeTodasEtiquetasProduto()) return false;
    controles_["panel_rastreabilidade"].visivel = false;
    return true;
}

void EstacaoExpedicao::DataAbateCarcaca(const QString& etiqueta) {
    const QString e = etiqueta.trimmed().toUpper();
    if (modoLeitor() || !e.startsWith(u'R') || e.size() < 14) return;
    bool numero = false;
    const qint64 registro = e.mid(1, 13).toLongLong(&numero);
    if (!numero) return;
    const db::Value data = conexao().scalar(kDataAbate, {{"ID_REGISTRO_ABATE", registro}});
    if (data.isNullOrEmpty()) return;
    dataProducaoInformada = data.toDate();
    controles_["AdrockDateTimeEdit1"].data = dataProducaoInformada;
}

bool EstacaoExpedicao::EtiquetaEmGancheira(const QString& numeroCaixa) {
    return conexao()
               .scalar(kEtiquetaEmGancheira, {{"NUMERO_CAIXA", numeroCaixa.trimmed()},
                                              {"CODIGO_EMPRESA", codigoEmpresa()}})
               .toDouble() != 0;
}

// ---- The route ---------------------------------------------------------------------------

bool EstacaoExpedicao::confirmaPesagemRastreabilidade() {
    if (entradasPesagem.fator > kMil) {
        controles_.focaliza("nedtFatorPesagem");
        recusa(QStringLiteral("Não é permitido gerar \r\"Etiqueta Rastreabilidade\"\rcom fatores "
                              "maiores do que 1 !"),
               25, true);
    }
    // The quartering at shipping of the label read: a quarter never registered is made
    // with its stock box, in the weighing's transaction, and that box is what the weight
    // ships. A refused quartering ends the weighing.
    if (!CodBarra.trimmed().isEmpty()) {
        carcaca.etiqueta_lida = true;
        carcaca.quarteioRecusado = false;
        GerarQuarteioExpedicao(CodBarra, emUnidades(peso_liquido_estabilizado));
        if (carcaca.quarteioRecusado || !carcaca.etiqueta_lida) throw app::SilentAbort();
        if (!carcaca.quarteioGravado.idLoteEntrada.isNullOrEmpty()) {
            numero_caixa_rastreabilidade = CodBarra.trimmed();
            gerou_quarteio = true;
            return expedeCaixaExistente();
        }
    }
    // The label read is a box of the plant (a carcass label may name a quarter not in
    // stock yet, which the carcass reading below takes).
    if (!CodBarra.trimmed().isEmpty() && !CodBarra.startsWith(u'G')) {
        const std::unique_ptr<db::Query> lote = LocalizaCodigoBarras();
        if (lote->result().rowCount() == 0 && !ehEtiquetaCarcaca(CodBarra.trimmed().toUpper()))
            recusa(QStringLiteral("Código de Barras inválido!"), 28);
        leitura_.origemOp = texto(lote->result().first("ORIGEM_OP"));
    }
    const bool exigeTodas = ExigeTodasEtiquetas();
    const bool loteEmLeitura = pesandoGancheira || LendoMultiplasEtiquetas || vLendoPalletTendal;
    const int versao = contexto_.versao_controle_estoque;
    carcaca.etiqueta_lida = true;
    carcaca.numero_caixa_rastreabilidade.clear();
    // The carcass field's label (its exit put it in CodBarra).
    if (controles_.visivel("panel_rastreabilidade")) CodBarra = CodBarra.trimmed().toUpper();

    // The carcass label of the piece on the scale.
    if (!LeuProdutoCompostoBalanca && !exigeTodas && !loteEmLeitura) {
        const bool semCarcaca = utiliza_quebra_frio == 1 && !CodBarra.startsWith(u'R');
        if (!semCarcaca && versao != 2) {
            numero_caixa_rastreabilidade.clear();
            LeEtiquetaCarcaca(emUnidades(peso_liquido_estabilizado));
        }
    }
    if (!carcaca.etiqueta_lida && !LeuProdutoCompostoBalanca && !exigeTodas) return false;

    if (versao == 2 && detalheProduto("PERMITE_TENDAL").toDouble() == 0 &&
        detalheProduto("PRODUTO_SEM_ETIQUETA").toDouble() == 0 && CodBarra.trimmed().isEmpty())
        recusa(QStringLiteral("É Necessário Informar o Código de Barras!"), 21);
    if (utiliza_quebra_frio == 1 && (!CodBarra.startsWith(u'R') || versao == 2) &&
        leitura_.origemOp == u"T")
        return pesaEtiquetaExistente();
    if (loteEmLeitura) return pesaEtiquetaExistente();

    // A quarter in stock already: its box is weighed and shipped.
    if (!carcaca.numero_caixa_rastreabilidade.isEmpty()) {
        numero_caixa_rastreabilidade = carcaca.numero_caixa_rastreabilidade;
        gerou_quarteio = true;
        return expedeCaixaExistente();
    }
    return criaCaixasRastreabilidade();
}

bool EstacaoExpedicao::resolveAlmoxarifadoPesagem() {
    idEnderecoAlmoxPesagem_ = vazioOuZero(carcaca.id_endereco_almox)
                                  ? linhaProducaoAtual("ID_ENDERECO_ALMOXARIFADO")
                                  : carcaca.id_endereco_almox;
    codigoAlmoxPesagem_ = carcaca.codigo_almox;
    if (vazioOuZero(codigoAlmoxPesagem_))
        codigoAlmoxPesagem_ = almoxarifadoDoEndereco(conexao(), idEnderecoAlmoxPesagem_);
    if (!vazioOuZero(codigoAlmoxPesagem_)) return true;
    carcaca.etiqueta_lida = false;
    recusa(QStringLiteral("Endereço do Almoxarifado Inválido!!"), 20);
}

bool EstacaoExpedicao::criaCaixasRastreabilidade() {
    gerou_quarteio = false;
    v_expediu_quarteio = false;
    vExpedidoPesandoCapoteSemEtiqueta = false;
    etiquetasPendentes_.clear();
    ListaEtiquetaRastreabilidade.clear();
    bool listaDoAnimal = false;
    const auto fim = qScopeGuard([this, &listaDoAnimal] {
        produtoCaixaPesagem_.clear();
        pesoCaixaPesagem_.reset();
        LendoMultiplasEtiquetas = false;
        vLendoPalletTendal = false;
        // The animal's labels served this weighing only, committed or rolled back.
        if (listaDoAnimal) esvaziaEtiquetasDoAnimal();
    });

    // Components without label take the weighing when the item's product has them.
    const bool semEtiqueta = !LeuProdutoCompostoBalanca &&
                             conexao()
                                     .exec(kComposicaoSemEtiqueta,
                                           {{"CODIGO_PRODUTO", texto(campoItem("CODIGO_PRODUTO"))},
                                            {"PESO", numerico(peso_liquido_estabilizado)},
                                            {"QUANTIDADE", entradasPesagem.pecas}})
                                     .rowCount() > 0;
    // Every label of the animal is read before anything is written: no dialog waits
    // while the weighing's transaction is open.
    if (!semEtiqueta && ExigeTodasEtiquetas()) {
        const std::optional<QString> ultima = operador_.LeEtiquetasRastreabilidade();
        listaDoAnimal = ultima.has_value();
        if (!ultima) {
            carcaca.etiqueta_lida = false;
            FinalizaGravacao(false);
            desligaArquivoBalanca();
            MostraMensagemExpedicao(QStringLiteral("Atenção! É necessário ler todas as etiquetas "
                                                   "da rastreabilidade deste animal!"),
                                    15);
            return false;
        }
        CodBarra = *ultima;
        const bool lida = LeEtiquetaCarcaca(emUnidades(peso_liquido_estabilizado));
        CodBarra.clear();
        controles_["Edit_Carcaca"].texto = QString();
        if (!lida) return false;
    }

    if (vComposicaoCapote && Q_Composicao.isOpen()) {
        const db::Result& r = Q_Composicao.result();
        for (int i = 0; i < r.rowCount(); ++i)
            AdicionaEtiquetaRastreabilidade(r.value(i, "CODIGO_PRODUTO").toString(),
                                            GeraNumeroCaixa(),
                                            r.value(i, "PERCENTUAL_PESO").toDouble(),
                                            r.value(i, "SEQUENCIAL_PRODUTO").toDouble());
    } else {
        AdicionaEtiquetaRastreabilidade(produtoMostrado(), GeraNumeroCaixa(), 100,
                                        detalheProduto("SEQUENCIAL_PRODUTO").toDouble());
    }

    abreTransacaoLeitura();
    const QString arquivo = arquivoEtiqueta();
    try {
        if (semEtiqueta) {
            ExpedeComposicaoSemEtiqueta();
            return concluiPesagem(arquivo);
        }
        resolveAlmoxarifadoPesagem();
        validaTaraProduto(entradasPesagem.tara);
        dividePesoLiquido(ListaEtiquetaRastreabilidade, peso_liquido_estabilizado);
        const bool semRotulo = detalheProduto("PRODUTO_SEM_ETIQUETA").toDouble() == 1;
        bool todasExpedidas = true;
        for (auto it = ListaEtiquetaRastreabilidade.rbegin();
             todasExpedidas && it != ListaEtiquetaRastreabilidade.rend(); ++it) {
            numero_caixa_rastreabilidade = it->numeroEtiqueta;
            CaixaPesada caixa;
            caixa.numeroCaixa = it->numeroEtiqueta;
            caixa.peso = it->pesoLiquido;
            caixa.pecas = entradasPesagem.pecas;
            caixa.codigoAlmoxarifado = codigoAlmoxPesagem_;
            caixa.idEnderecoAlmoxarifado = idEnderecoAlmoxPesagem_;
            caixa.codigoProduto = it->codigoProduto;
            caixa.insereQuarteio = !vComposicaoCapote;
            // A composed box read takes the quartering entry movement its reading set.
            if (LeuProdutoCompostoBalanca) caixa.tipoMovimento = carcaca.tipo_movimento_entrada;
            gravaCaixaPesada(caixa);
            leitura_.gravou = false;
            if (semRotulo) {
                // Registered with the share written for this box, not the whole weight.
                RegistraProdutoSemEtiqueta(
                    it->codigoProduto, it->numeroEtiqueta, dataProducaoInformada,
                    codigoAlmoxPesagem_, entradasPesagem.pecas, emUnidades(it->pesoLiquido),
                    campoPedido("SEQUENCIAL_PEDIDO"), emUnidades(peso_bruto_estabilizado));
            } else {
                gerou_quarteio = true;
                produtoCaixaPesagem_ = it->codigoProduto;
                pesoCaixaPesagem_ = it->pesoLiquido;
                GeraEtiquetaPesagem(QString());
            }
            // One box left unshipped undoes the whole weighing.
            todasExpedidas = leitura_.gravou;
        }
        if (!todasExpedidas) v_expediu_quarteio = false;
    } catch (...) {
        gerou_quarteio = false;
        etiquetasPendentes_.clear();
        FinalizaGravacao(false);
        throw;
    }
    return concluiPesagem(arquivo);
}

void EstacaoExpedicao::gravaQuarteiosDoAnimal(const db::Value& idLoteEntrada) {
    const bool formaQuarteio = CodBarra.trimmed() != u"RSE";
    conexao().exec(kGravaQuarteiosDoAnimal,
                   {{"ID_LOTE_ENTRADA", idLoteEntrada},
                    {"TARA", numerico(valorTaraExato)},
                    {"FORMA_PESAGEM", formaQuarteio ? QStringLiteral("Q") : QStringLiteral("P")},
                    {"SEQUENCIAL_PEDIDO", campoPedido("SEQUENCIAL_PEDIDO")},
                    {"HISTORICO_ESTOQUE", carcaca.historico_estoque.isEmpty()
                                              ? db::Value()
                                              : db::Value(carcaca.historico_estoque)}});
}

void EstacaoExpedicao::esvaziaEtiquetasDoAnimal() noexcept {
    try {
        LeituraEtiquetasRastreabilidade(conexao(), operador_).encerra();
    } catch (...) {
        // A connection lost now loses its own list with it.
    }
}

bool EstacaoExpedicao::ExpedeComposicaoSemEtiqueta() {
    if (LeuProdutoCompostoBalanca) return false;
    const db::Result componentes = conexao().exec(
        kComposicaoSemEtiqueta, {{"CODIGO_PRODUTO", texto(campoItem("CODIGO_PRODUTO"))},
                                 {"PESO", numerico(peso_liquido_estabilizado)},
                                 {"QUANTIDADE", entradasPesagem.pecas}});
    if (componentes.rowCount() == 0) return false;
    resolveAlmoxarifadoPesagem();
    validaTaraProduto(entradasPesagem.tara);
    for (int i = 0; i < componentes.rowCount(); ++i) {
        vExpedidoPesandoCapoteSemEtiqueta = true;
        CaixaPesada caixa;
        caixa.numeroCaixa = GeraNumeroCaixa();
        caixa.peso = milesimosDe(componentes.value(i, "PESO_PECA"));
        caixa.pecas = componentes.value(i, "QUANTIDADE_PECA").toDouble();
        caixa.codigoAlmoxarifado = codigoAlmoxPesagem_;
        caixa.idEnderecoAlmoxarifado = idEnderecoAlmoxPesagem_;
        caixa.codigoProduto = componentes.value(i, "CODIGO_PRODUTO").toString().trimmed();
        gravaCaixaPesada(caixa);
        numero_caixa_rastreabilidade = caixa.numeroCaixa;
        gerou_quarteio = true;
        produtoCaixaPesagem_ = caixa.codigoProduto;
        pesoCaixaPesagem_ = caixa.peso;
        leitura_.gravou = false;
        GeraEtiquetaPesagem(caixa.numeroCaixa);
        if (!leitura_.gravou) {
            v_expediu_quarteio = false;
            break;
        }
    }
    return true;
}

bool EstacaoExpedicao::pesaEtiquetaExistente() {
    if (EtiquetaEmGancheira(CodBarra))
        recusa(
            QStringLiteral("Atenção! Esta etiqueta pertence a uma gancheira, desmonte a mesma ou "
                           "informe a etiqueta da gancheira!"),
            10);
    gerou_quarteio = true;
    const Milesimos liquido = peso_liquido_estabilizado;
    // The batch readings keep their own transaction until the batch ends.
    if (vLendoPalletTendal) return PesaPalletTendal(liquido);
    if (pesandoGancheira) return lerEtiquetaGancheira(CodBarra, liquido);
    if (LendoMultiplasEtiquetas) return lerMultiplasEtiquetas(CodBarra, liquido);
    numero_caixa_rastreabilidade = CodBarra.trimmed();
    return expedeCaixaExistente();
}

// The box numero_caixa_rastreabilidade names, already made, registered in the weighing's
// transaction; its label goes after the commit.
bool EstacaoExpedicao::expedeCaixaExistente() {
    v_expediu_quarteio = false;
    etiquetasPendentes_.clear();
    abreTransacaoLeitura();
    try {
        leitura_.gravou = false;
        GeraEtiquetaPesagem(QString());
    } catch (...) {
        gerou_quarteio = false;
        etiquetasPendentes_.clear();
        FinalizaGravacao(false);
        throw;
    }
    return concluiPesagem(arquivoEtiqueta());
}

}  // namespace estacao
