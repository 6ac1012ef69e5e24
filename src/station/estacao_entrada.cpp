/*
 * Holds the entry points for a read label: the label edit's exit, delivered readings, the manual
 * dialog, and the keys and buttons that lead to them. Edit and delivered text go to
 * leEtiquetaPreparada. It cuts the box number out of the label, refuses blocked boxes and sets the
 * order item. It then checks composed receipts, takes pallet labels down their own path and
 * processes boxes by stock-control version. CodBarra is shared state: set to the box number, read
 * by the steps, and cleared at the end of most paths.
 */
#include <QScopeGuard>

#include "app/interaction.h"
#include "database/connection.h"
#include "database/routines/label_reading_log.h"
#include "database/routines/session_routines.h"
#include "station/consultas_estacao.h"
#include "station/estacao_auxiliares.h"
#include "station/estacao_estorno.h"
#include "station/estacao_expedicao.h"

namespace estacao {

// ---- Entry paths --------------------------------------------------------------------------

void EstacaoExpedicao::EditCodBarraExit(const QString& textoEdit) {
    // Clears the error flag of the previous reading before anything can refuse.
    leitura_.vErro = false;
    // A label of only blanks is no label.
    if (textoEdit.trimmed().isEmpty()) return;
    // When the sale parameter is 1, the raw text is logged before processing, through a logger
    // created on first use.
    if (parametroVenda("ATIVA_CONTROLE_LOG_ETIQUETA").toDouble() == 1) {
        if (!log_) log_ = std::make_unique<rotinas::LogLeituraEtiqueta>(conexao());
        log_->registra(campoPedido("SEQUENCIAL_PEDIDO").toString(), textoEdit, nomeTerminal,
                       rotinas::TLogEtiquetaProcesso::EXPEDICAO);
    }
    try {
        leEtiquetaPreparada(textoEdit.toUpper());
    } catch (...) {
        controles_.focaliza("EditCodBarra");
        throw;
    }
}

void EstacaoExpedicao::LeituraEntregue(const QString& texto) {
    leitura_.vErro = false;
    // Trimmed and uppercased here; EditCodBarraExit only uppercases and leaves the trim to
    // leEtiquetaPreparada.
    const QString preparado = texto.trimmed().toUpper();
    if (preparado.isEmpty()) return;
    leEtiquetaPreparada(preparado);
}

void EstacaoExpedicao::leEtiquetaPreparada(const QString& textoLido) {
    const QString aparado = textoLido.trimmed();
    const auto detalhe = detalheDaLeitura(*this, aparado);
    // A label starting with P is treated as a pallet.
    const bool pallet = aparado.startsWith(u'P');
    // What the entry reads about a box, asked in one round trip.
    std::optional<FatosEntrada> fatos;

    // 3. The box number, and whether the box may be sold yet.
    if (!pallet) {
        vLendoPalletTendal = false;
        if (controles_.marcado("cbLeituraDePallets"))
            controles_["cbLeituraDePallets"].marcado = false;
        CodBarra = aparado;
        const LayoutEtiqueta& l = layout(static_cast<int>(aparado.size()));
        // Set after layout() has cleared it, so a refusal names the box-number column.
        ultimaColuna_ = QString::fromLatin1(coluna::NUMERO_CAIXA);
        const PosicaoCaixa pos = posicaoCaixa(l, imprimeEmpresaAtual());
        // When the layout has no box-number field (size 0), the whole trimmed label stays the box
        // number.
        if (pos.tamanho > 0) CodBarra = recorta(aparado, pos.posicao, pos.tamanho);
        fatos = carregaFatosEntrada(CodBarra);
        // Code 1 is a chamber closed for sale and code 2 the production release time, as the
        // messages say; any other value lets the reading go on.
        switch (static_cast<int>(fatos->bloqueio.scalar().toInt())) {
            case 1:
                recusa(QStringLiteral(
                           "Esta etiqueta não pode ser expedida, pois está endereçada em uma "
                           "câmara marcada como \"Não disponível para venda\". Verifique "
                           "Cadastro de Camara!"),
                       18, true);
            case 2:
                recusa(QStringLiteral(
                           "Esta etiqueta não pode ser expedida, pois não atingiu o tempo de "
                           "liberação para venda (Bloqueio Produção). Verifique o cadastro de "
                           "produtos, aba Informações Complementares/Produção!"),
                       18, true);
            default:
                break;
        }
    } else {
        if (!controles_.marcado("cbLeituraDePallets"))
            controles_["cbLeituraDePallets"].marcado = true;
        CodBarra = aparado;
    }

    // 4. The order item of the box.
    layout(static_cast<int>(CodBarra.size()));
    // A box reuses the lot result from the batch; a pallet has no batch, so SetaItemPedido runs
    // its own lookup.
    if (fatos) {
        SetaItemPedido(CodBarra, fatos->lote);
    } else {
        SetaItemPedido(CodBarra);
    }

    // 5. Composed products received from third parties are weighed.
    const TipoEtiqueta tipo = tipoEtiqueta(CodBarra);
    // Only when stock-control version is 1 and the label is neither traceability nor hook rack.
    if (tipo != TipoEtiqueta::Rastreabilidade && tipo != TipoEtiqueta::Gancheira &&
        contexto_.versao_controle_estoque == 1) {
        db::Query composto(sql::recepcaoProdutoComposto());
        // Opened here only when no batch ran; otherwise the batch's composed result is checked.
        if (!fatos) composto.bind("NUMERO_CAIXA", CodBarra).open(conexao());
        if ((fatos ? fatos->composto : composto.result()).rowCount() > 0)
            recusa(QStringLiteral(
                       "Esta etiqueta não é permitida para o Modo de Embarque leitor , é "
                       "necessário informar Leitor/Balança , pois foi feita uma recepção de "
                       "terceiro com produto composto."),
                   19, true);
    }

    // 6. Pallet reading.
    if (controles_.marcado("cbLeituraDePallets")) {
        // With the pallet option on, a non-pallet label is refused as an invalid code.
        if (!pallet) {
            encerraComRecusa(ResultadoPasso::recusa(msgCodigoInvalido(), 28));
        } else {
            leituraPallet();
        }
        CodBarra.clear();
        controles_["EditCodBarra"].texto = QString();
        controles_.focaliza("EditCodBarra");
        return;
    }

    // 8. A pallet label without the pallet option.
    if (pallet) {
        encerraComRecusa(ResultadoPasso::recusa(
            QStringLiteral("É necessário habilitar a opção \"Leitura de Pallets\" !"), 20));
        return;
    }

    // 7. A box (its unshipped lot came with the entry's facts).
    aplicaLoteEntrada();
    // Carcass weight confirmation sends even a reader-mode station down the weighing path.
    const bool carcacaConfirmada = v_confirma_peso_expedicao == 1 && produtoMostradoCarcaca();
    if (!modoLeitor() || carcacaConfirmada) {
        // Traceability labels of the scale side are weighed (weighing flow); without them
        // the reading goes on like the reader's.
        if (parametroVenda("UTILIZA_ETIQUETA_RAST").toDouble() == 1) {
            // In reversal mode a hook rack's label takes back the rack's shipped boxes.
            if (Estorno && tipo == TipoEtiqueta::Gancheira) {
                lerEtiquetaGancheira(aparado, 0);
                CodBarra.clear();
                return;
            }
            leituraRastreabilidade();
            return;
        }
    }
    // No layout for the cut number's length, like a hook rack label here, ends in a refusal naming
    // the key and column.
    const bool semLayout = !layout(static_cast<int>(CodBarra.size())).existe();
    if (tipo == TipoEtiqueta::Gancheira || semLayout) {
        encerraComRecusa(ResultadoPasso::recusa(
            tipo == TipoEtiqueta::Gancheira
                ? QStringLiteral(
                      "Para ler Etiqueta de Gancheira é Necessário informar a Opção Balança!")
                : msgParametrizeCodigoBarras(ultimaChave_, ultimaColuna_),
            19, true));
        return;
    }
    // Versions other than 2 process the label directly and reset the edit.
    if (contexto_.versao_controle_estoque != 2) {
        ProcessaLeituraEtiqueta();
        CodBarra.clear();
        controles_["EditCodBarra"].texto = QString();
        controles_.focaliza("EditCodBarra");
        return;
    }
    // Stock-control version 2.
    abreLoteEntrada(CodBarra);
    // Unless the lot's origin is "T" with weight confirmation on, the box is processed here;
    // otherwise it goes to the confirmed carcass weighing.
    if (leitura_.origemOp != u"T" || v_confirma_peso_expedicao != 1) {
        if (tipo == TipoEtiqueta::Rastreabilidade &&
            parametroEstacao("UTILIZA_QUARTEIO_EXPEDICAO").toDouble() == 1) {
            expedeQuarteio();
            return;
        }
        // Reversal mode is read before and after processing; the not-found message shows only when
        // neither was set, the lot had no row and no error was raised.
        const bool estornoAntes = Estorno;
        ProcessaLeituraEtiqueta();
        CodBarra.clear();
        controles_["EditCodBarra"].texto = QString();
        controles_.focaliza("EditCodBarra");
        if (Q_LoteEntrada.result().rowCount() == 0 && !estornoAntes && !Estorno &&
            !leitura_.vErro) {
            MostraMensagemExpedicao(QStringLiteral("Etiqueta não localizada ou já Expedida!"), 20);
            controles_["EditCodBarra"].texto = QString();
            controles_["Edit_Carcaca"].texto = QString();
            leitura_.vErro = false;
        }
    } else {
        pesaCarcacaConfirmada();
    }
}

bool EstacaoExpedicao::EstornaSemEtiqueta(const QString& texto) {
    return estacao::EstornaSemEtiqueta(*this, modoEstorno, texto);
}

void EstacaoExpedicao::ExecutaLeituraManual(const QString& textoLido) {
    // The dialog's third-party flag is for this reading only, whichever way it ends.
    const auto semTerceiro = qScopeGuard([this] { produtoTerceiroInformado = false; });
    CodBarra = textoLido.trimmed();
    const auto detalhe = detalheDaLeitura(*this, CodBarra);
    // Records the key for the label length with an empty column, for a later refusal message.
    LocalizaParametros(static_cast<int>(CodBarra.size()), QString());
    // The pallet test ignores case and guards against an empty label.
    const bool pallet = !CodBarra.isEmpty() && CodBarra.at(0).toUpper() == u'P';
    controles_["cbLeituraDePallets"].marcado = pallet;
    if (pallet) {
        leituraPallet();
    } else {
        vLendoPalletTendal = false;
        if (layout(static_cast<int>(CodBarra.size())).existe()) {
            ProcessaLeituraEtiqueta();
        } else if (!EstornaSemEtiqueta(CodBarra)) {
            encerraComRecusa(ResultadoPasso::recusa(
                msgParametrizeCodigoBarras(static_cast<int>(CodBarra.size()), QString()), 19,
                true));
        }
    }
    CodBarra.clear();
}

// ---- Keys and buttons --------------------------------------------------------------------

QString EstacaoExpedicao::msgSemPermissaoManual() {
    return QStringLiteral(
        "Atenção! O Usuário não tem permissão para informar Manualmente o Código de Barras");
}

QString EstacaoExpedicao::msgSemPermissaoExpedicao() {
    return QStringLiteral("Atenção! Usuário sem permissão para Expedição Manual!!");
}

void EstacaoExpedicao::teclaF2() {
    if (parametroVenda("SOLICITA_DATA_ABATE").toDouble() != 1) return;
    if (texto(contexto_.parametroMesa("TIPO_EXPEDICAO")) != u"B") return;
    if (!produtoMostradoCarcaca()) return;
    EstadoControle& data = controles_["AdrockDateTimeEdit1"];
    // An unset enabled state counts as enabled, so the first press turns the date off and clears
    // the informed date.
    if (data.habilitado.value_or(true)) {
        data.habilitado = false;
        dataProducaoInformada = QDate();
    } else {
        data.habilitado = true;
        dataProducaoInformada = relogio().today();
        data.data = dataProducaoInformada;
    }
}

void EstacaoExpedicao::CtrlShiftE() {
    if (!PermiteCodBarManual) {
        MostraMensagemExpedicao(msgSemPermissaoExpedicao(), 18);
        return;
    }
    QString valor;
    operador_.InputBox(QStringLiteral("Expedição Manual - Código de Barras"),
                       QStringLiteral("Código de Barras:"), valor);
    if (valor.trimmed().isEmpty()) {
        MostraMensagemExpedicao(
            QStringLiteral("Código de Barras não informado. Processo cancelado !"), 22);
        return;
    }
    // LeituraEntregue trims and uppercases the typed value before reading it.
    LeituraEntregue(valor);
}

void EstacaoExpedicao::B_ManualClick(const std::function<void()>& abreDialogo) {
    if (!PermiteCodBarManual) {
        operador_.inform(msgSemPermissaoManual());
        return;
    }
    // The flag holds while the dialog runs and is cleared even when it throws.
    ExpedicaoManual = true;
    try {
        if (abreDialogo) abreDialogo();
    } catch (...) {
        ExpedicaoManual = false;
        throw;
    }
    ExpedicaoManual = false;
}

}  // namespace estacao
