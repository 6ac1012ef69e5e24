/*
 * Turns a read box into one registration on the simple path. RegistraLeituraSimples checks the
 * product and weight limits and decides from the item's figures which case applies. It asks the
 * operator that case's dialogs, releasing a closed item at most once through liberaItemFechado,
 * and hands RegistraCaixa a decision with a callback that judges the case again on the figures
 * read under the lock. When those figures lead to another case, the loop asks again on them, up to
 * kPerguntas rounds. concluiRegistro maps the registration's result to what the station applies
 * and prints the customer label.
 */
#include "station/registro_leitura.h"

#include "database/connection.h"
#include "station/operador_estacao.h"
#include "station/regras_estacao.h"

namespace estacao {

namespace {

// Times the operator is asked again because the item's figures changed under the lock;
// past it the reading ends and the operator reads the label again.
constexpr int kPerguntas = 5;

// A number as the item's log writes it: shortest text, decimal comma.
QString numeroLog(Milesimos valor) {
    // Trailing zeros and then a bare trailing point are stripped before the point becomes a comma:
    // a text of 12.500 gives 12,5, and 3.000 gives 3.
    QString texto = numerico(valor).toString();
    while (texto.endsWith(u'0')) texto.chop(1);
    if (texto.endsWith(u'.')) texto.chop(1);
    return texto.replace(u'.', u',');
}

std::int64_t pecasInteiras(Milesimos pecas) {
    // Rounds the pieces, given in kMil units, to the nearest whole count with halves going up, and
    // never returns less than 1: 2.5 pieces gives 3, and 0.4 pieces gives 1.
    const std::int64_t n = (pecas + kMil / 2) / kMil;
    return n < 1 ? 1 : n;
}

// The release of a closed item: the item-complete dialog, the order's state afresh,
// then the login of a user with the release right. Gives the "(LIBERACAO)" log row, or
// nullopt with the step the reading ends on (`fim`).
std::optional<LogItemPedido> liberaItemFechado(db::Connection& conn, OperadorEstacao& operador,
                                               const EntradaRegistro& e, const SeamsRegistro& seams,
                                               FigurasItem& figuras, ResultadoPasso& fim) {
    // Set first so that every nullopt return below that does not set `fim` again ends the reading
    // silently. This includes a refused dialog, a failed login and a user without the right.
    fim = ResultadoPasso::recusaSilenciosa();
    if (!e.importando && !operador.MensagemLiberacao()) return std::nullopt;
    // Overwrites the caller's figures, so the caller's next decision uses what this read returned
    // rather than the pipeline's figures.
    figuras = CarregaFigurasItem(conn, e.registro.sequencialItemPedido);
    const ResultadoPasso situacao =
        VerificaSituacaoPedido(figuras, e.registro.faturamentoNaLiberacao, e.importando);
    if (situacao.recusou()) {
        fim = situacao;
        return std::nullopt;
    }
    // An import answers no dialog and shows no login; the row goes to the logged-in user.
    if (e.importando)
        return LogItemPedido{logLiberacao(e.codigoProdutoCaixa, figuras.numeroPedido), e.usuario,
                             true};
    // Without a login seam the default result has `conectou` false, so the release ends silently.
    const LoginLiberacao login = seams.loginLiberacao ? seams.loginLiberacao() : LoginLiberacao{};
    if (!login.conectou) return std::nullopt;
    if (!login.liberado) {
        operador.error(QString::fromUtf8(kSemPermissao));
        return std::nullopt;
    }
    return LogItemPedido{logLiberacao(e.codigoProdutoCaixa, figuras.numeroPedido), login.usuario,
                         true};
}

// Weight out of range, "Aceita o produto e Continua": the item closes when the box
// completes it.
bool completaItem(const FigurasItem& f, const EntradaRegistro& e) {
    // Example: ordered 100, weighed 90 and a box adding 10 gives 100 <= 100, so the item closes.
    return f.quantidadePedido <= f.pesado + incrementoItem(f, e.peso, e.pecas);
}

}  // namespace

QString logEncerramento(const QString& produto, const QString& pedido) {
    return QStringLiteral("(ENCERRAMENTO) - PRODUTO : %1 - PEDIDO : %2").arg(produto, pedido);
}

QString logPesoForaDaFaixa(const QString& produto, const QString& pedido, Milesimos pesoMedio,
                           Milesimos peso) {
    // Both weights go through numeroLog, so they appear with a decimal comma and no trailing
    // zeros.
    return QStringLiteral(
               "(PESO FORA DA FAIXA) - PRODUTO : %1 - PEDIDO : %2 - PESO_MEDIO : %3 - "
               "PESO : %4")
        .arg(produto, pedido, numeroLog(pesoMedio), numeroLog(peso));
}

QString logLiberacao(const QString& produto, const QString& pedido) {
    return QStringLiteral("(LIBERACAO) - PRODUTO : %1 - PEDIDO : %2").arg(produto, pedido);
}

QString logTrocaProduto(const QString& produtoPedido, const QString& produtoExpedido,
                        const QString& pedido) {
    return QStringLiteral(
               "(TROCA PRODUTO) - PRODUTO PEDIDO : %1 - PRODUTO EXPEDIDO : %2 - "
               "PEDIDO : %3")
        .arg(produtoPedido, produtoExpedido, pedido);
}

ResultadoPasso avisoLeituraPallets(const QString& texto, bool leituraPallets) {
    // Leading spaces and the case are ignored, so " p12" counts as a pallet label.
    if (!leituraPallets && texto.trimmed().toUpper().startsWith(u'P'))
        return ResultadoPasso::aviso(
            QStringLiteral("É necessário habilitar a opção \"Leitura de Pallets\" !"), 20);
    return ResultadoPasso::continua();
}

db::Value palletADesmontar(const QString& texto, bool leituraPallets, const db::Value& idPallet,
                           bool desmontarAutomatico) {
    // Returns a null value when automatic dismantling is off or the box has no pallet. A pallet
    // label read with the option off also returns null, because the warning fires.
    if (!desmontarAutomatico || idPallet.isNullOrEmpty()) return {};
    if (avisoLeituraPallets(texto, leituraPallets).avisou()) return {};
    return idPallet;
}

ResultadoLeituraRegistro concluiRegistro(const ResultadoRegistro& r, const SeamsRegistro& seams,
                                         bool avancaPedido) {
    ResultadoLeituraRegistro out;
    out.registro = r;
    // A result other than Gravado only passes on its refusal: nothing counts as saved, and the
    // grids are not refreshed.
    if (r.tipo != ResultadoRegistro::Tipo::Gravado) {
        out.passo = r.recusa;
        return out;
    }
    // A Gravado result may still not have registered the box. `gravou` follows registrou(), while
    // the grids are refreshed either way.
    out.gravou = r.registrou();
    out.atualizaGrades = true;
    out.avancaPedido = avancaPedido && r.pedidoCompleto;
    if (out.gravou && seams.imprimeEtiquetaCliente) {
        try {
            // Runs after the commit. A printer error becomes a message shown later and does not
            // undo the registration.
            seams.imprimeEtiquetaCliente();
        } catch (const std::exception& erro) {
            out.mensagemPosterior = QString::fromUtf8(erro.what()) + QStringLiteral("\r") +
                                    QString::fromUtf8(kErroEtiquetaCliente);
        }
    }
    return out;
}

db::Statement comandoFigurasItem(const db::Value& sequencialItemPedido) {
    return {"SELECT /*PRG #7843*/ * FROM PKG_REGISTRO_CAIXA.FIGURAS_ITEM(:SEQUENCIAL_ITEM_PEDIDO)",
            {{"SEQUENCIAL_ITEM_PEDIDO", sequencialItemPedido}}};
}

FigurasItem CarregaFigurasItem(db::Connection& conn, const db::Value& sequencialItemPedido) {
    // The single read and the batched read share this one statement, so both return the same
    // figures.
    const db::Statement comando = comandoFigurasItem(sequencialItemPedido);
    return figurasItemDe(conn.exec(comando.sql, comando.params));
}

ResultadoLeituraRegistro RegistraLeituraSimples(db::Connection& conn, OperadorEstacao& operador,
                                                const EntradaRegistro& e,
                                                const SeamsRegistro& seams) {
    ResultadoLeituraRegistro out;
    // The limits depend only on the box and its product, not on the item's figures, so they are
    // computed once outside the retry loop.
    const LimitesPeso limites =
        calculaLimitesPeso(e.pesoBrutoProduto, pecasInteiras(e.pecas), e.parametrosPeso);
    out.passo = VerificaLimitesProduto(e.limiteProduto, e.peso, e.pesoBrutoLote);
    if (out.passo.recusou()) return out;
    out.passo = VerificaPesoInvalido(limites, e.peso, e.permiteExpedirSobra);
    if (out.passo.recusou()) return out;
    // Also independent of the item's figures; the decision callback below captures it by value.
    const bool acima = acimaDoMaximo(limites, e.peso);

    FigurasItem figuras = e.figuras;
    std::optional<LogItemPedido> liberacao;
    // Kept across rounds, so a retry does not ask the vehicle-capacity dialog again.
    bool capacidadeVista = false;
    for (int pergunta = 0; pergunta < kPerguntas; ++pergunta) {
        SituacaoSimples situacao = situacaoSimples(figuras, acima, e.peso, e.pecas);
        const bool fechado = situacao.caso == CasoSimples::ItemFechado ||
                             situacao.caso == CasoSimples::ForaDaFaixaItemFechado;
        // The release runs at most once per reading. If a later round finds the item closed again,
        // the earlier release is reused.
        if (fechado && !liberacao) {
            liberacao = liberaItemFechado(conn, operador, e, seams, figuras, out.passo);
            if (!liberacao) return out;
            // The release read the item afresh: decide on what it read.
            situacao = situacaoSimples(figuras, acima, e.peso, e.pecas);
        }
        // The release leaves `out.passo` at its silent refusal even when it succeeds. It is reset
        // so that a later `return out` inside this round cannot carry it.
        out.passo = ResultadoPasso::continua();
        const QString& pedido = figuras.numeroPedido;
        DecisaoRegistro decisao;
        bool foraDaFaixaAceita = false;
        switch (situacao.caso) {
            case CasoSimples::ForaDaFaixa:
            case CasoSimples::ForaDaFaixaItemFechado:
                switch (operador.OpcaoPeso(e.exibeOpcaoNaoAceitaEncerra)) {
                    case RespostaPeso::NaoAceitaContinua:
                        out.passo = ResultadoPasso::recusaSilenciosa();
                        return out;
                    case RespostaPeso::NaoAceitaEncerra:
                        // The braced values appear to mean: register or not, close or not, then
                        // the log rows. Here the box is not registered, the item is closed, and
                        // the closing row is logged under the item's product.
                        decisao = {false,
                                   true,
                                   {{logEncerramento(e.codigoProdutoItem, pedido), e.usuario}}};
                        break;
                    case RespostaPeso::AceitaContinua:
                        foraDaFaixaAceita = true;
                        // The box is registered. The item closes only if this box completes it,
                        // and that is judged again on the locked figures in the callback.
                        decisao = {true,
                                   completaItem(figuras, e),
                                   {{logPesoForaDaFaixa(e.codigoProdutoCaixa, pedido,
                                                        limites.padrao, e.peso),
                                     e.usuario}}};
                        break;
                }
                break;
            case CasoSimples::ItemFechado:
                // Reached only after a successful release: the box is registered and the item is
                // closed.
                decisao = {true, true, {}};
                break;
            case CasoSimples::Quantidade: {
                out.passo = VerificaDataProducao(figuras.dataValidade, e.dataProducao);
                if (out.passo.recusou()) return out;
                if (e.validaCapacidadeCarga && !capacidadeVista) {
                    const ResultadoCapacidade c = VerificaCapacidadeVeiculo(e.capacidade, e.peso);
                    out.passo = c.passo;
                    if (out.passo.recusou()) return out;
                    // The authorised-release seam runs only when the operator chose LiberarCarga.
                    // A missing or refusing seam ends the reading silently.
                    if (c.perguntaLiberacao &&
                        (operador.OpcaoCargaMaxima() != RespostaCargaMaxima::LiberarCarga ||
                         !seams.liberacaoCargaMaxima || !seams.liberacaoCargaMaxima())) {
                        out.passo = ResultadoPasso::recusaSilenciosa();
                        return out;
                    }
                    capacidadeVista = true;
                }
                switch (situacao.quantidade) {
                    case CasoQuantidade::Registra:
                        decisao = {true, false, {}};
                        break;
                    case CasoQuantidade::RegistraEncerra:
                        decisao = {true, true, {}};
                        break;
                    case CasoQuantidade::PerguntaEncerrar:
                        decisao = {true, operador.MensagemEncerrar(), {}};
                        break;
                    case CasoQuantidade::Excesso:
                        switch (operador.MensagemOpcao(!figuras.unidades())) {
                            case RespostaExcesso::NaoAceitaContinua:
                                out.passo = ResultadoPasso::recusaSilenciosa();
                                return out;
                            case RespostaExcesso::NaoAceitaEncerra:
                                // The box is not registered, but the item is closed.
                                decisao = {false, true, {}};
                                break;
                            case RespostaExcesso::AceitaEncerra:
                                decisao = {true, true, {}};
                                break;
                        }
                        break;
                    case CasoQuantidade::NaoRegistra:
                        // The box would take the item past its quantity while its rest is larger
                        // than the box: nothing fits, and the operator is told so.
                        out.passo = ResultadoPasso::recusa(
                            QStringLiteral(
                                "A quantidade desse produto ultrapassou o limite máximo! "),
                            20);
                        return out;
                }
                break;
            }
        }
        // The log order is: the release row first, then the decision's rows, then the product-swap
        // row last.
        if (liberacao) decisao.logs.insert(decisao.logs.begin(), *liberacao);
        if (e.substituido)
            decisao.logs.push_back(
                {logTrocaProduto(e.codigoProdutoItem, e.codigoProdutoRegistro, pedido), e.usuario});

        PedidoRegistro p = e.registro;
        p.importado = e.importando;
        // `e` is captured by reference and must outlive RegistraCaixa; the case and the decision
        // are copied. A different case under the lock yields nullopt, so the answers given here
        // are never applied to figures they were not asked on.
        p.decide = [&e, acima, situacao, decisao,
                    foraDaFaixaAceita](const FigurasItem& sob) -> std::optional<DecisaoRegistro> {
            if (situacaoSimples(sob, acima, e.peso, e.pecas) != situacao) return std::nullopt;
            DecisaoRegistro d = decisao;
            if (foraDaFaixaAceita) d.encerra = completaItem(sob, e);
            return d;
        };
        const ResultadoRegistro r = RegistraCaixa(conn, p);
        // The locked figures become the basis of the next round, and the operator is asked again
        // on them.
        if (r.tipo == ResultadoRegistro::Tipo::DecisaoMudou) {
            figuras = r.figuras;
            continue;
        }
        return concluiRegistro(r, seams, true);
    }
    // Reached after kPerguntas rounds in which the figures kept changing.
    out.passo = ResultadoPasso::recusa(
        QStringLiteral("As quantidades do item mudaram durante a leitura. Leia a etiqueta "
                       "novamente."),
        20);
    return out;
}

}  // namespace estacao
