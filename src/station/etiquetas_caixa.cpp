// The labels of boxes the station makes or labels again, written by the export layout
// of the product's material into the workstation's print file: the common frame, the
// label of a weighed box (GeraEtiquetaPesagem) and the operator's last box again
// (ReimprimeUltimaEtiqueta); a stock box read by its label has its own file
// (estacao_etiqueta_estoque.cpp). A weighed box's file is sent only after the box committed.
#include <QFile>
#include <QScopeGuard>

#include "database/connection.h"
#include "database/routines/session_routines.h"
#include "devices/impressao/erro_impressao.h"
#include "devices/impressao/layout_linhas.h"
#include "station/estacao_auxiliares.h"
#include "station/estacao_expedicao.h"

namespace estacao {

namespace {

// Q_Layout: the export layout of the product's material and whether it is active.
constexpr char kLayout[] = R"SQL(
SELECT /*PRG #7843*/ M.ID_LAYOUT_EXP, L.ATIVO AS LAYOUT_ATIVO, L.NOVO_LAYOUT, L.DESCRICAO,
       L.SQL
  FROM QUIRA_VEN.PRODUTO P
  JOIN QUIRA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = P.CODIGO_MATERIAL
  LEFT JOIN QUIRA_VEN.LAYOUT_EXP L ON L.ID_LAYOUT_EXP = M.ID_LAYOUT_EXP
 WHERE P.CODIGO_PRODUTO = :CODIGO_PRODUTO
)SQL";

// Q_UltimaEtiqueta: the newest box registered by the database user in the company, with
// its tares and validity.
constexpr char kUltimaEtiqueta[] = R"SQL(
SELECT /*PRG #7843*/ IPL.NUMERO_CAIXA, LE.DATA_PRODUCAO, LE.DATA_VALIDADE::date AS DATA_VALIDADE,
       IPL.PESO, LE.QUANTIDADE, P.CODIGO_PRODUTO, LE.TARA_EMBALAGEM, LE.TARA_CAIXA,
       LE.TARA_TOTAL, P.SEQUENCIAL_PRODUTO, COALESCE(E.PESO, 0) AS PESO_EMBALAGEM
  FROM QUIRA_VEN.ITEM_PEDIDO_LOTE IPL
  JOIN QUIRA_VEN.ITEM_PEDIDO IP ON IP.SEQUENCIAL_ITEM_PEDIDO = IPL.SEQUENCIAL_ITEM_PEDIDO
  JOIN QUIRA_VEN.PEDIDO PE ON PE.SEQUENCIAL_PEDIDO = IP.SEQUENCIAL_PEDIDO
  JOIN QUIRA_PCP.LOTE_ENTRADA LE ON LE.ID_LOTE_ENTRADA = IPL.ID_LOTE_ENTRADA
  JOIN QUIRA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = LE.SEQUENCIAL_PRODUTO
  LEFT JOIN QUIRA_VEN.EMBALAGEM E ON E.ID_EMBALAGEM = P.ID_EMBALAGEM
 WHERE PE.CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND UPPER(IPL.USUARIO) = UPPER(:USUARIO)
 ORDER BY IPL.ID_ITEM_PEDIDO_LOTE DESC
 LIMIT 1
)SQL";

}  // namespace

// ---- The common frame ------------------------------------------------------------------

EstacaoExpedicao::EtiquetaCaixa EstacaoExpedicao::escreveEtiquetaCaixa(const QString& codigoProduto,
                                                                       db::Params parametros,
                                                                       const QString& arquivo,
                                                                       const QString& inativo) {
    // If a check in preencheEtiquetaCaixa stops early, the returned label keeps produzida false,
    // which tells callers nothing was written.
    EtiquetaCaixa etiqueta;
    preencheEtiquetaCaixa(etiqueta, codigoProduto, std::move(parametros), arquivo, inativo);
    return etiqueta;
}

void EstacaoExpedicao::preencheEtiquetaCaixa(EtiquetaCaixa& etiqueta, const QString& codigoProduto,
                                             db::Params parametros, const QString& arquivo,
                                             const QString& inativo) {
    const db::Result layout = conexao().exec(kLayout, {{"CODIGO_PRODUTO", codigoProduto}});
    // Layout id and description are stored before the active check, so the failure messages can
    // still name them.
    etiqueta.layout = layout.first("ID_LAYOUT_EXP").toDouble();
    etiqueta.descricao = layout.first("DESCRICAO").toString();
    // inativo is the verb inserted into the message, and the two callers pass different spellings
    // of it.
    if (layout.first("LAYOUT_ATIVO").toDouble() != 1) {
        MostraMensagemExpedicao(QStringLiteral("O Layout (%1) parametrizado no Material, %2 "
                                               "\"Inativo\", alterar o Layout no cadastro de "
                                               "Materiais!")
                                    .arg(layout.first("ID_LAYOUT_EXP").toString(), inativo),
                                19);
        return;
    }
    const db::Value fabrica = linhaProducaoAtual("CODIGO_FABRICA");
    if (fabrica.isNullOrEmpty()) {
        // Any file already at arquivo is removed before refusing for a missing factory code.
        QFile::remove(arquivo);
        MostraMensagemExpedicao(QStringLiteral("\r\nÉ necessário parametrizar o Código de Fábrica "
                                               "no Cadastro de Linha de Produção (Linha: %1)! ")
                                    .arg(linhaProducaoAtual("DESCRICAO").toString()),
                                20);
        return;
    }
    // Company and factory code are added to the caller's parameters, which is why those are taken
    // by value.
    parametros.set("CODIGO_EMPRESA", rotinas::EmpresaAtual(conexao()));
    parametros.set("CODIGO_FABRICA", fabrica);
    // The label data statement: the plant's (sql_carne_com_osso), else the layout's own.
    const QString sqlDados = Q_CarneComOsso.sql().trimmed().isEmpty()
                                 ? layout.first("SQL").toString()
                                 : Q_CarneComOsso.sql();
    try {
        // The returned line count drives what follows. When it is above 0, the same statement runs
        // a second time, and CODIGO_BARRA is read from its first row.
        etiqueta.linhas = impressao::EscreveArquivoEtiqueta(conexao(), etiqueta.layout, sqlDados,
                                                            parametros, arquivo);
        if (etiqueta.linhas > 0)
            etiqueta.codigoBarra =
                conexao().exec(sqlDados.toStdString(), parametros).first("CODIGO_BARRA").toString();
    } catch (...) {
        // A partly written file is removed, and the exception is rethrown with produzida still
        // false.
        QFile::remove(arquivo);
        throw;
    }
    // Set even when zero lines were written; callers then remove the empty file after sending.
    etiqueta.produzida = true;
}

db::Params EstacaoExpedicao::parametrosCaixaGravada(const db::Result& caixa) {
    // The weight is carried in thousandths so the gross weight adds exactly. Example: PESO 25.300
    // plus TARA_TOTAL 1.200 gives PESO_BRUTO 26.500, and PESO_LIQUIDO stays 25.300.
    const Milesimos peso = milesimosDe(caixa.first("PESO"));
    db::Params p;
    p.set("NUMERO_CAIXA", caixa.first("NUMERO_CAIXA"));
    p.set("DATA_PRODUCAO", caixa.first("DATA_PRODUCAO"));
    p.set("DATA_VALIDADE", caixa.first("DATA_VALIDADE"));
    p.set("PESO", numerico(peso));
    // The lot comes from the station's current entries, not from the registered row.
    p.set("NUMERO_LOTE", entradasPesagem.lote);
    p.set("QUANTIDADE", caixa.first("QUANTIDADE"));
    p.set("CODIGO_PRODUTO", caixa.first("CODIGO_PRODUTO"));
    p.set("TARA_CAIXA", caixa.first("TARA_CAIXA"));
    p.set("PESO_BRUTO", numerico(peso + milesimosDe(caixa.first("TARA_TOTAL"))));
    p.set("PESO_LIQUIDO", numerico(peso));
    p.set("SEQUENCIAL_PRODUTO", caixa.first("SEQUENCIAL_PRODUTO"));
    p.set("CLIENTE", campoPedido("CODIGO_CLIENTE"));
    p.set("ORDEM_CARREGAMENTO", campoPedido("ORDEM_CARREGAMENTO"));
    return p;
}

// ---- GeraEtiquetaPesagem ---------------------------------------------------------------

void EstacaoExpedicao::GeraEtiquetaPesagem(const QString& numeroCaixa) {
    // Cleared first, so every early return below leaves it false.
    imprimiuEtiqueta = false;
    // At the end of a batch (a label list, a hanging-line pallet) its boxes are
    // registered already: the label is the batch's, of the product it read.
    const bool fimDeSerie = LendoMultiplasEtiquetas || vLendoPalletTendal;
    // The product is chosen in this order: the hanging-line product at the end of a batch (when
    // set), else the product captured for this weighing, else the product on screen.
    const QString produto = fimDeSerie && !vProdutoGancheira.isEmpty() ? vProdutoGancheira
                            : produtoCaixaPesagem_.isEmpty()           ? produtoMostrado()
                                                                       : produtoCaixaPesagem_;
    // The net weight is the captured box weight when there is one, otherwise the stabilised net
    // weight.
    const Milesimos liquido = pesoCaixaPesagem_.value_or(peso_liquido_estabilizado);
    // The box a quartering made keeps its number; otherwise the number given, or the
    // next box number.
    const QString rastreabilidade =
        gerou_quarteio ? numero_caixa_rastreabilidade.trimmed() : QString();
    const QString numero = !rastreabilidade.isEmpty()        ? rastreabilidade
                           : numeroCaixa.trimmed().isEmpty() ? GeraNumeroCaixa()
                                                             : numeroCaixa;
    const QDate dataCampo = dataProducaoInformada;
    const int diasValidade = static_cast<int>(detalheProduto("DIAS_VALIDADE").toInt());
    const QDate hoje = relogio().today();
    double layoutPendente = 0;

    if (controles_.marcado("cbImprimeEtqAut")) {
        db::Params p;
        p.set("NUMERO_CAIXA", numero);
        // Production defaults to the current date and time. An informed date replaces it only when
        // it differs from today. Validity and DATA_IMPRESSA stay empty unless a date was informed.
        // Example: an informed date with DIAS_VALIDADE 30 gives a validity 30 days after that
        // date.
        db::Value producao = relogio().now(), validade, impressa;
        if (dataCampo.isValid()) {
            if (dataCampo != hoje) producao = dataCampo;
            validade = dataCampo.addDays(diasValidade);
            impressa = dataCampo;
        }
        p.set("DATA_PRODUCAO", producao);
        p.set("DATA_VALIDADE", validade);
        p.set("PESO", numerico(liquido));
        p.set("NUMERO_LOTE", entradasPesagem.lote);
        p.set("QUANTIDADE", entradasPesagem.pecas);
        p.set("CODIGO_PRODUTO", produto);
        p.set("TARA_EMBALAGEM", numerico(valorTaraExato));
        p.set("TARA_CAIXA", numerico(taraProdutoAtual.taraCaixa));
        p.set("PESO_BRUTO", numerico(peso_bruto_estabilizado));
        p.set("PESO_LIQUIDO", numerico(liquido));
        // The product's sequence is reused from the product details when the product is the one
        // shown, and queried by code otherwise.
        const db::Value sequencial =
            produto == produtoMostrado()
                ? detalheProduto("SEQUENCIAL_PRODUTO")
                : conexao().scalar(
                      "SELECT /*PRG #7843*/ SEQUENCIAL_PRODUTO FROM QUIRA_VEN.PRODUTO"
                      " WHERE CODIGO_PRODUTO = :CODIGO_PRODUTO",
                      {{"CODIGO_PRODUTO", produto}});
        p.set("SEQUENCIAL_PRODUTO", sequencial);
        p.set("CLIENTE", campoPedido("CODIGO_CLIENTE"));
        p.set("DATA_IMPRESSA", impressa);
        p.set("PRODUTO_SIMILAR", 0);
        p.set("SEQUENCIAL_PRODUTO_SIMILAR", sequencial);
        p.set("SEQUENCIAL_PEDIDO", campoPedido("SEQUENCIAL_PEDIDO"));
        p.set("ORDEM_CARREGAMENTO", campoPedido("ORDEM_CARREGAMENTO"));
        EtiquetaCaixa etiqueta;
        // On a formatting error the scale file is turned off and two messages are shown: the
        // layout message, then the error text. The method then returns with imprimiuEtiqueta still
        // false.
        try {
            etiqueta =
                escreveEtiquetaCaixa(produto, p, arquivoEtiqueta(), QStringLiteral("encontra-se"));
        } catch (const std::exception& e) {
            desligaArquivoBalanca();
            MostraMensagemExpedicao(
                QStringLiteral("Erro ao formatar Etiqueta! Verifique Lay-Out de Exportação : "
                               "%1 - %2!")
                    .arg(QString::number(etiqueta.layout), etiqueta.descricao),
                19);
            operador_.ask(app::Interaction::Icon::Error,
                          QStringLiteral("Erro original : ") + QString::fromUtf8(e.what()),
                          QStringLiteral(".::Advertência::."), app::Interaction::Buttons::Ok);
            return;
        }
        // An inactive layout or a missing factory code leaves nothing to print or register.
        if (!etiqueta.produzida) return;
        // Kept so the pending label can stamp its layout when it is sent after the commit.
        layoutPendente = etiqueta.layout;
        // A batch's boxes are already registered, so its label is sent at once.
        if (fimDeSerie) {
            imprimiuEtiqueta = true;
            enviaEtiquetaPesagem(etiqueta);
            return;
        }
    }
    // Reached also when automatic printing is off, so the flag is set even though no file was
    // written.
    imprimiuEtiqueta = true;
    if (fimDeSerie) return;

    // The box is read as a label of its number and registered against the order item.
    CodBarra = gerou_quarteio ? numero_caixa_rastreabilidade.trimmed() : numero.trimmed();
    controles_["Edit_Carcaca"].texto = QString();
    // The barcode parameters are looked up by the number's length. Example: a 12-character number
    // uses key 12, and the refusal shows "Chave: 12".
    const ItemLayout parametro = LocalizaParametros(static_cast<int>(CodBarra.size()), QString());
    if (parametro.posicao == 0 && parametro.qtdDigitos == 0 &&
        Q_ParametoCodigoBarras.result().rowCount() == 0) {
        MostraMensagemExpedicao(
            QStringLiteral("É necessário parametrizar o Código de Barras no Parâmetros de Código "
                           "de Barra !\r\nChave: %1\r\nCampo: NUMERO_CAIXA")
                .arg(CodBarra.size()),
            19);
        return;
    }
    ExpedicaoPesando = true;
    // The guard resets the weighing flag and clears both numbers on every exit, including an
    // exception from ProcessaLeituraEtiqueta.
    const auto fim = qScopeGuard([this] {
        ExpedicaoPesando = false;
        numero_caixa_rastreabilidade.clear();
        CodBarra.clear();
    });
    // The weighed net weight and pieces are handed over as if the operator had typed them.
    pesoInformado = emUnidades(liquido);
    xquantidadeInformada = entradasPesagem.pecas;
    ProcessaLeituraEtiqueta();
    // The label waits for the weighing's commit; the next box's label overwrites the
    // print file, so its content is kept.
    if (leitura_.gravou && controles_.marcado("cbImprimeEtqAut")) {
        QFile arquivo(arquivoEtiqueta());
        // If the file cannot be opened, no label is queued.
        if (arquivo.open(QIODevice::ReadOnly))
            etiquetasPendentes_.push_back({arquivo.readAll(), layoutPendente, std::nullopt});
    }
}

void EstacaoExpedicao::enviaEtiquetaPesagem(const EtiquetaCaixa& etiqueta) {
    const QString arquivo = arquivoEtiqueta();
    // The sender may be unset. The layout's use is registered only when sending reports success.
    if (enviaArquivoEtiqueta && enviaArquivoEtiqueta(arquivo))
        rotinas::RegistraUtilizacaoLayout(conexao(), etiqueta.layout);
    // The empty file is removed whether or not it was sent.
    if (etiqueta.linhas == 0) QFile::remove(arquivo);
}

// ---- ReimprimeUltimaEtiqueta -----------------------------------------------------------

void EstacaoExpedicao::ReimprimeUltimaEtiqueta() {
    // A disabled reprint button does nothing.
    if (!controles_.habilitado("B_UltimaEtiqueta")) return;
    // Every refusal of a reprint turns off the scale file, clears the read barcode and shows the
    // message with 28.
    auto recusaReimpressao = [this](const QString& texto) {
        desligaArquivoBalanca();
        CodBarra.clear();
        MostraMensagemExpedicao(texto, 28);
    };
    // Tare and lot are required before the last box is looked up.
    if (entradasPesagem.tara == 0) return recusaReimpressao(QStringLiteral("Informe a Tara !"));
    if (entradasPesagem.lote == 0) return recusaReimpressao(QStringLiteral("Informe o Lote !"));
    const db::Result ultima = conexao().exec(
        kUltimaEtiqueta,
        {{"CODIGO_EMPRESA", codigoEmpresa()}, {"USUARIO", rotinas::UsuarioBanco(conexao())}});
    if (ultima.rowCount() == 0) return recusaReimpressao(QStringLiteral("Etiqueta Inexistente !"));

    // The registered number already is the printed one (with the factory code when the
    // company prints it): it is used as it is, never formatted again.
    db::Params p = parametrosCaixaGravada(ultima);
    // The packaging weight is 0 when the product has no packaging, via the COALESCE in the query.
    // Both similar-product fields are 0 here, while a weighed box's label uses the product's own
    // sequence for SEQUENCIAL_PRODUTO_SIMILAR.
    p.set("TARA_EMBALAGEM", ultima.first("PESO_EMBALAGEM"));
    p.set("PRODUTO_SIMILAR", 0);
    p.set("SEQUENCIAL_PRODUTO_SIMILAR", 0);
    const QString arquivo = arquivoEtiqueta();
    // Formatting errors are not caught here and reach the caller.
    const EtiquetaCaixa etiqueta = escreveEtiquetaCaixa(ultima.first("CODIGO_PRODUTO").toString(),
                                                        p, arquivo, QStringLiteral("encontrasse"));
    if (!etiqueta.produzida) return;
    // Nothing is registered and the layout is not stamped: the box was labelled before.
    if (enviaArquivoEtiqueta) enviaArquivoEtiqueta(arquivo);
    // An empty file is removed after the send attempt.
    if (etiqueta.linhas == 0) QFile::remove(arquivo);
}

}  // namespace estacao
