// A stock box read by its label on the scale side when its weight needs no confirmation
// (GeraEtiquetaRastreabilidade): the box's lot is found by the number the label carries,
// its label written by the export layout of the product's material, the box registered
// like any read label, and only once the registration has committed does the label go
// to the printer. A refusal rolls the reading back: no box registered, nothing printed.
#include <QFile>
#include <QScopeGuard>

#include "app/interaction.h"
#include "database/connection.h"
#include "database/errors.h"
#include "database/routines/session_routines.h"
#include "devices/impressao/erro_impressao.h"
#include "devices/impressao/layout_linhas.h"
#include "station/estacao_auxiliares.h"
#include "station/estacao_expedicao.h"

namespace estacao {

namespace {

// Q_Verifica: open items of the current order for the product, compositions left out;
// with none the box is shipped as a similar of the ordered product.
constexpr char kItensDoProduto[] = R"SQL(
SELECT /*PRG #7843*/ COUNT(*) AS ITENS
  FROM QUIRA_VEN.ITEM_PEDIDO IT
  JOIN QUIRA_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO
 WHERE IT.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO
   AND IT.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO
   AND IT.MODO_EMBARQUE = 'L'
   AND COALESCE(IT.EXPEDIDO, 0) = 0
   AND COALESCE(IT.QUANTIDADE_ORIGINAL, 0) - COALESCE(IT.QUANTIDADE_CORTE, 0) > 0
   AND COALESCE(PR.ROMANEIO_COMPOSICAO, 0) <> 1
)SQL";

QString msgCarcacaSemLote() {
    return QStringLiteral("Carcaça expedida, ou não foi passada pela Pesagem de Quarteio !");
}

}  // namespace

void EstacaoExpedicao::GeraEtiquetaRastreabilidade() {
    if (modoLeitor() || parametroVenda("UTILIZA_ETIQUETA_RAST").toDouble() != 1) {
        controles_["Edit_Carcaca"].texto = QString();
        return;
    }
    // A refusal: rolled back before its message, the scale-file switch off, the label
    // dropped.
    const auto recusaEtiqueta = [this](const QString& texto, int tamanho) {
        FinalizaGravacao(false);
        desligaArquivoBalanca();
        CodBarra.clear();
        MostraMensagemExpedicao(texto, tamanho);
    };

    // 1-2. The box number the label carries, by the layout of its length.
    const int chave = static_cast<int>(CodBarra.size());
    const QString colunaCaixa = QString::fromLatin1(coluna::NUMERO_CAIXA);
    LocalizaParametros(chave, colunaCaixa);
    if (Q_ParametoCodigoBarras.result().rowCount() == 0)
        return recusaEtiqueta(msgParametrizeCodigoBarras(chave, colunaCaixa), 19);
    const std::optional<QString> numero =
        numeroCaixa(CodBarra.trimmed(), layout(chave), imprimeEmpresaAtual());
    if (!numero) return recusaEtiqueta(msgCodigoInvalido(), 28);

    // 3. Its unshipped lot in a warehouse of the company.
    abreLoteEntrada(*numero);
    const db::Result lote = Q_LoteEntrada.result();
    LeuProdutoCompostoBalanca = lote.first("PRODUTO_COMPOSTO").toDouble() == 1;
    if (lote.rowCount() == 0) {
        recusaEtiqueta(msgCarcacaSemLote(), 18);
        controles_["Edit_Carcaca"].texto = QString();
        controles_.focaliza("Edit_Carcaca");
        return;
    }

    // 4. The lot's label, written before the box is registered.
    numero_etiqueta = texto(lote.first("NUMERO_CAIXA"));
    db::Params parametros = parametrosCaixaGravada(lote);
    parametros.set("TARA_EMBALAGEM", lote.first("TARA_EMBALAGEM"));
    const bool similar =
        conexao()
            .exec(kItensDoProduto, {{"SEQUENCIAL_PEDIDO", campoPedido("SEQUENCIAL_PEDIDO")},
                                    {"SEQUENCIAL_PRODUTO", lote.first("SEQUENCIAL_PRODUTO")}})
            .first("ITENS")
            .toInt() == 0;
    parametros.set("PRODUTO_SIMILAR", similar ? 1 : 0);
    parametros.set("SEQUENCIAL_PRODUTO_SIMILAR", campoItem("SEQUENCIAL_PRODUTO"));
    const QString arquivo = arquivoEtiqueta();
    EtiquetaCaixa etiqueta;
    // A layout that does not fit its data: an error box, and the reading ends.
    const auto recusaFormatacao = [this](const QString& texto) {
        FinalizaGravacao(false);
        desligaArquivoBalanca();
        CodBarra.clear();
        operador_.error(texto);
        app::abortSilently();
    };
    try {
        preencheEtiquetaCaixa(etiqueta, texto(lote.first("CODIGO_PRODUTO")), std::move(parametros),
                              arquivo, QStringLiteral("encontrasse"));
    } catch (const db::ConnectionLost&) {
        FinalizaGravacao(false);
        throw;
    } catch (const db::DatabaseError&) {
        recusaFormatacao(impressao::MsgErroFormatarCampo(etiqueta.descricao));
    } catch (const impressao::ErroImpressao& e) {
        recusaFormatacao(e.mensagem());
    }
    if (!etiqueta.produzida) {
        // The layout or the line refused it (their message is shown): nothing is read.
        FinalizaGravacao(false);
        CodBarra.clear();
        return;
    }

    // The box is registered as a weighed reading of its label, its pieces those of its lot.
    const QString lido = CodBarra;
    ExpedicaoPesando = true;
    const auto fim = qScopeGuard([this] {
        ExpedicaoPesando = false;
        CodBarra.clear();
    });
    if (lote.first("APURACAO_QUANTIDADE_EXPEDIDA").toDouble() == 1)
        xquantidadeInformada = lote.first("QUANTIDADE").toDouble();
    try {
        ProcessaLeituraEtiqueta();
    } catch (const app::SilentAbort&) {
        QFile::remove(arquivo);
        throw;
    } catch (const db::ConnectionLost&) {
        FinalizaGravacao(false);
        QFile::remove(arquivo);
        throw;
    } catch (const std::exception& e) {
        FinalizaGravacao(false);
        QFile::remove(arquivo);
        MostraMensagemExpedicao(QStringLiteral("Não foi possível ler o código de barras: ") + lido,
                                18);
        operador_.error(QStringLiteral("Mensagem Técnica: ") + QString::fromUtf8(e.what()));
        app::abortSilently();
    }
    if (!leitura_.gravou) {
        // Refused or declined: the reading rolled back, and its label is never printed.
        QFile::remove(arquivo);
        return;
    }
    // The registration is committed before its label leaves.
    FinalizaGravacao(true);
    if (controles_.marcado("cbImprimeEtqAut") && enviaArquivoEtiqueta &&
        enviaArquivoEtiqueta(arquivo))
        rotinas::RegistraUtilizacaoLayout(conexao(), etiqueta.layout);
    if (etiqueta.linhas == 0) QFile::remove(arquivo);
}

}  // namespace estacao
