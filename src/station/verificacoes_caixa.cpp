/*
 * Box checks run one after another on a reading: each tests the facts in DadosCaixa against the
 * station's EstacaoCaixa and the Leitura, and returns go on, a refusal or, in one case, a warning
 * through ResultadoPasso. The local recusa helper sets vErro before building the refusal, so most
 * checks refuse through it; the silent refusal sets vErro directly, and the other-company check
 * builds its refusal itself and clears vErro. Some checks also clear etiqueta_lida, gravou or the
 * reading's warehouse fields before refusing, and VerificaPrateleira sets naPrateleira when the
 * box goes on. The checks only read the facts and write only to the reading.
 */
#include "station/verificacoes_caixa.h"

#include <QTime>

#include "station/etiqueta.h"

namespace estacao {

namespace {

// A refusal with a message the callers need not follow with "not found".
ResultadoPasso recusa(Leitura& l, QString texto, int tamanho, bool comoRotulo = false) {
    // Every refusal built here sets vErro, so a check that refuses through this helper cannot
    // leave it unset.
    l.vErro = true;
    return ResultadoPasso::recusa(std::move(texto), tamanho, comoRotulo);
}

bool etiquetaRastreabilidade(const Leitura& l) {
    // The label type comes from the raw text of the reading, not from the loaded facts.
    return tipoEtiqueta(l.texto) == TipoEtiqueta::Rastreabilidade;
}

// The checks of the lot look at a box in stock of a product shipped with labels.
bool caixaComEtiquetaEmEstoque(const DadosCaixa& d, const EstacaoCaixa& e) {
    // Uses the station's view of the shown product, not d.produtoSemEtiqueta, so these checks
    // follow what the screen shows.
    return d.emEstoque && !e.produtoMostradoSemEtiqueta;
}

}  // namespace

QString dataHoraMensagem(const QDateTime& quando) {
    // Only exactly 00:00:00 drops the time; 00:00:01 still prints it.
    if (quando.time() == QTime(0, 0)) return quando.toString(QStringLiteral("dd/MM/yyyy"));
    return quando.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

ResultadoPasso verificaRecepcaoDevolvida(const DadosCaixa& d, Leitura& l) {
    // Only return orders are checked; one passes when the box belongs to the reception being
    // returned.
    if (!d.pedidoDeDevolucao || d.caixaNaRecepcaoDevolvida) return ResultadoPasso::continua();
    l.etiqueta_lida = false;
    return recusa(l,
                  QStringLiteral("Esta etiqueta não pertence a Recepção Física da Nota Entrada que "
                                 "está sendo devolvida!"),
                  12);
}

ResultadoPasso verificaPedidoFechado(const DadosCaixa& d, Leitura& l) {
    // Any non-zero FECHADO passes; only 0 refuses.
    if (d.fechado != 0) return ResultadoPasso::continua();
    l.etiqueta_lida = false;
    return recusa(
        l, QStringLiteral("Atenção o pedido não esta fechado, varifique o Cadastro do Pedido!"),
        14);
}

ResultadoPasso EtiquetaEmGancheira(const DadosCaixa& d, const EstacaoCaixa& e, Leitura& l) {
    // idGancheira 0 means the box is on no rack; while a rack is being weighed, rack boxes pass.
    if (e.pesandoGancheira || d.idGancheira == 0) return ResultadoPasso::continua();
    l.etiqueta_lida = false;
    return recusa(l,
                  QStringLiteral("Esta etiqueta pertence a uma gancheira, desmonte a mesma ou "
                                 "informe a etiqueta da gancheira!"),
                  12);
}

ResultadoPasso VerificaAnaliseLaboratorial(const DadosCaixa& d, Leitura& l) {
    if (!d.analise) return ResultadoPasso::continua();
    const AnaliseLaboratorialPendente& a = *d.analise;
    // Result "N" means failed; every other result, empty included, reads as still in process.
    const QString situacao = a.resultado == u"N"
                                 ? QStringLiteral(" não foi liberada na Análise Laboratorial [")
                                 : QStringLiteral(" está em processo de Análise Laboratorial [");
    return recusa(l,
                  QStringLiteral("A caixa não pode ser expedida! A OP ") + a.ordemProducao +
                      situacao + a.tipoAnalise + QStringLiteral("] para o destino ") + a.destino +
                      QStringLiteral(" !"),
                  14, true);
}

ResultadoPasso verificaCaixaExpedida(const DadosCaixa& d, Leitura& l) {
    if (!d.registroExpedida) return ResultadoPasso::continua();
    const RegistroCaixaExpedida& r = *d.registroExpedida;
    // A requisition wins over both the shipped message and the ten-second silence.
    if (!r.requisicao.isEmpty())
        return recusa(
            l,
            QStringLiteral("Esta Etiqueta foi consumida na Recepção de Produto Documento : ") +
                r.requisicao + QStringLiteral("!"),
            12);
    // exibir_mensagem_etq_expedida: more than 10 seconds (1/8640 day) by the server.
    constexpr std::int64_t kDezSegundos = 10'000'000;
    // Without an elapsed time the silent case cannot apply and the full message shows; exactly 10
    // seconds still counts as the same reading.
    if (r.microssegundosDesdeRegistro && *r.microssegundosDesdeRegistro <= kDezSegundos) {
        // Set here because the silent refusal does not go through the helper.
        l.vErro = true;
        return ResultadoPasso::recusaSilenciosa();
    }
    return recusa(l,
                  QStringLiteral("Este produto já foi expedido no Pedido: ") + r.sequencialPedido +
                      QStringLiteral(", Romaneio: ") + r.sequencialRomaneio +
                      QStringLiteral(" em: ") + dataHoraMensagem(r.dataMovimentacao) +
                      QStringLiteral("!"),
                  12);
}

ResultadoPasso verificaCaixaNoPedido(const DadosCaixa& d, Leitura& l) {
    if (!d.expedidaNestePedido) return ResultadoPasso::continua();
    return recusa(l,
                  QStringLiteral("Este produto já foi expedido no Pedido: ") + d.sequencialPedido +
                      QStringLiteral(" !"),
                  12);
}

ResultadoPasso verificaAlmoxarifadoTerceiro(const DadosCaixa& d, Leitura& l) {
    // Refuses only a box in a third party's warehouse on an order whose retornoBenefTerceiro is 0;
    // no warehouse, or any other value, passes.
    if (!d.almoxarifado || !d.almoxarifado->terceiro || d.retornoBenefTerceiro != 0)
        return ResultadoPasso::continua();
    l.gravou = false;
    // Empty db::Value leaves the reading with no warehouse or address for this box.
    l.idEnderecoAlmoxarifado = db::Value();
    l.codigoAlmoxarifado = db::Value();
    return recusa(l,
                  QStringLiteral("\r\rAtenção! Etiqueta pertence ao Almoxarifado de Terceiro ") +
                      QString::number(d.almoxarifado->codigo) + u'-' + d.almoxarifado->descricao +
                      QStringLiteral(" Utilize Categoria de Pedido configurada como \"Retorno "
                                     "Beneficiamento para Terceiros\""),
                  16, true);
}

ResultadoPasso verificaAlmoxarifadoDoTerceiro(const DadosCaixa& d, Leitura& l) {
    // Only orders with retornoBenefTerceiro exactly 1 are checked; an order with no third-party
    // code (nullopt) never equals the box's code, so it is refused with an empty warehouse number
    // in the text.
    if (!d.almoxarifado || d.retornoBenefTerceiro != 1 ||
        d.codigoAlmoxarifadoTerceiro == d.almoxarifado->codigo)
        return ResultadoPasso::continua();
    const QString almoxarifadoPedido =
        d.codigoAlmoxarifadoTerceiro ? QString::number(*d.codigoAlmoxarifadoTerceiro) : QString();
    // The warehouse's own entity names the third party; when that is empty, the order's customer
    // is named instead.
    const QString terceiro =
        d.almoxarifado->entidade.isEmpty() ? d.clientePedido : d.almoxarifado->entidade;
    return recusa(l,
                  QStringLiteral("\r\rNão é possível expedir esta etiqueta, pois a mesma não "
                                 "pertence ao \ralmoxarifado ") +
                      almoxarifadoPedido + QStringLiteral(" do terceiro ") + terceiro,
                  16, true);
}

ResultadoPasso verificaAlmoxarifadoOutraEmpresa(const DadosCaixa& d, const EstacaoCaixa& e,
                                                Leitura& l) {
    // A box with no known warehouse passes.
    if (!d.almoxarifado || d.almoxarifado->codigoEmpresa == e.empresa)
        return ResultadoPasso::continua();
    // vErro is cleared rather than set, and the refusal is built directly instead of through the
    // helper.
    l.vErro = false;
    return ResultadoPasso::recusa(
        QStringLiteral("A caixa não pode ser expedida! Pertence ao Almoxarifado ") +
            QString::number(d.almoxarifado->codigo) + u'-' + d.almoxarifado->descricao +
            QStringLiteral(" da empresa ") + QString::number(d.almoxarifado->codigoEmpresa) +
            QStringLiteral(" !"),
        10);
}

ResultadoPasso verificaCaixasImportadas(const DadosCaixa& d, const EstacaoCaixa& e, Leitura& l) {
    // Refuses only when the desk uses warehouse shipment, the reading does not come from the file,
    // and contemCaixasLidasPedido is above 0.
    if (e.utilizaRemessaArmazenagem != 1 || e.ArquivoImportacao || d.contemCaixasLidasPedido <= 0)
        return ResultadoPasso::continua();
    return recusa(l,
                  QStringLiteral("Não foi possivel expedir a caixa: ") + l.numeroCaixa +
                      QStringLiteral(". Pois existem caixas expedidas pelo arquivo de remessa "
                                     "armazenagem. Utilize a opção importação de caixas !"),
                  18, true);
}

ResultadoPasso ProdutoUtilizaEtiqueta(const DadosCaixa& d, Leitura& l) {
    // Label origin "E" passes even for a product without labels; boxes not in stock are left to
    // other checks.
    if (!d.emEstoque || d.origemEtiqueta == u"E" || !d.produtoSemEtiqueta)
        return ResultadoPasso::continua();
    return recusa(l,
                  QStringLiteral("Atenção! Operação não permitida, o produto ") + d.codigoProduto +
                      u'-' + d.descricaoProduto +
                      QStringLiteral(" não está configurado para utilizar etiquetas!"),
                  18, true);
}

ResultadoPasso verificaRastreabilidadeSemBalanca(const DadosCaixa& d, const EstacaoCaixa& e,
                                                 Leitura& l) {
    // All four must hold to refuse: version 1, a box not in stock, reader mode and a traceability
    // label.
    if (e.versaoControleEstoque != 1 || d.emEstoque || !e.modoLeitor || !etiquetaRastreabilidade(l))
        return ResultadoPasso::continua();
    return recusa(l,
                  QStringLiteral("Para leitura de etiqueta de Rastreabilidade é necessário "
                                 "informar a opção Balança!"),
                  14);
}

ResultadoPasso verificaLoteEntradaDevolucao(const DadosCaixa& d, const EstacaoCaixa& e,
                                            Leitura& l) {
    if (!d.emEstoque || !d.loteDeDevolucao || d.liberado != 0) return ResultadoPasso::continua();
    // With expedirComUmaDevPendente on, a returned lot still passes while proecessosAbertos is 0
    // or 1; two or more refuse it. A lot with liberado non-zero passed on the line before.
    if (e.expedirComUmaDevPendente != 0 && d.proecessosAbertos <= 1)
        return ResultadoPasso::continua();
    l.gravou = false;
    return recusa(
        l,
        QStringLiteral("Operação não permitida! Esta etiqueta é de origem \"Devolução\" e "
                       "a mesma encontra-se em aberto! É necessário concluir a Devolução "
                       "para efetuar a saida desta etiqueta!"),
        20, true);
}

ResultadoPasso VerificaSIF(const DadosCaixa& d, Leitura& l) {
    // The customer held in clienteRestricaoSif is named in the message; its presence alone
    // triggers the refusal.
    if (!d.emEstoque || !d.clienteRestricaoSif) return ResultadoPasso::continua();
    l.gravou = false;
    return recusa(l,
                  QStringLiteral("Não é permitido enviar produtos do SIF ") + d.codigoSifRestrito +
                      QStringLiteral(" para o cliente ") + *d.clienteRestricaoSif +
                      QStringLiteral("!"),
                  20, true);
}

ResultadoPasso verificaSobraProducao(const DadosCaixa& d, Leitura& l) {
    // Refused only when sobraProducao is 1 and permitiExpedirSobra is 0.
    if (!d.emEstoque || d.sobraProducao != 1 || d.permitiExpedirSobra != 0)
        return ResultadoPasso::continua();
    return recusa(l,
                  QStringLiteral("Não é possível expedir este produto, ele foi produzido como "
                                 "\"Sobra de Produção\", só pode ser lido na Entrada da Desossa!"),
                  20, true);
}

ResultadoPasso verificaEtiquetaCancelada(const DadosCaixa& d, const EstacaoCaixa& e, Leitura& l) {
    if (!caixaComEtiquetaEmEstoque(d, e) || d.cancelado != 1) return ResultadoPasso::continua();
    return recusa(l,
                  QStringLiteral("Esta etiqueta está cancelada no sistema. Será necessário fazer o "
                                 "reprocessamento desta caixa!"),
                  20, true);
}

ResultadoPasso verificaAlmoxarifadoDevolucao(const DadosCaixa& d, const EstacaoCaixa& e,
                                             Leitura& l) {
    // A null lot warehouse reads as 0, which cannot match, because almoxarifadoDevolucao 0 has
    // already passed.
    if (!caixaComEtiquetaEmEstoque(d, e) || e.devolucao != 1 || e.almoxarifadoDevolucao == 0 ||
        d.codigoAlmoxarifadoLote.value_or(0) != e.almoxarifadoDevolucao)
        return ResultadoPasso::continua();
    l.gravou = false;
    return recusa(l,
                  QStringLiteral("Operação não Permitida! Etiqueta se Encontra no Almoxarifado "
                                 "Devolução: \"") +
                      d.descricaoAlmoxarifadoLote +
                      QStringLiteral("\".\r É Necessário Finalizar o Controle de Qualidade para "
                                     "Transferir esta Etiqueta para o Almoxarifado de Produção!"),
                  18, true);
}

ResultadoPasso verificaLoteEntradaBloqueio(const DadosCaixa& d, const EstacaoCaixa& e, Leitura& l) {
    if (!caixaComEtiquetaEmEstoque(d, e) || !d.bloqueado) return ResultadoPasso::continua();
    // The loaded block message replaces the general text when present.
    return recusa(l,
                  d.mensagemBloqueio.value_or(
                      QStringLiteral("Operação não permitida! Esse produto foi bloqueado pelo "
                                     "processo de Bloqueio Produção! Verifique!")),
                  20, true);
}

ResultadoPasso VerificaPrateleira(const DadosCaixa& d, const EstacaoCaixa& e, Leitura& l) {
    if (!caixaComEtiquetaEmEstoque(d, e) || !d.naPrateleira) return ResultadoPasso::continua();
    const std::optional<PrateleiraMaisAntiga>& antiga = d.prateleiraMaisAntiga;
    // Only a strictly earlier validity refuses: a box valid to the 10th against a shelved one
    // valid to the 8th is refused; against one also valid to the 10th it gets the warning; with
    // none it goes on.
    if (antiga && antiga->menorDataValidade < d.validadeCaixa)
        return recusa(l,
                      QStringLiteral("Esta Etiqueta não pode ser expedida porque existe caixa com "
                                     "data de validade menor.\r\n\r\nVerifique a caixa ") +
                          antiga->caixa + QStringLiteral(" em ") + antiga->prateleira +
                          QStringLiteral(" !"),
                      20, true);
    // Set before the warning, so a reading that goes on after the warning is marked as well.
    l.naPrateleira = true;
    if (antiga)
        return ResultadoPasso::aviso(QStringLiteral("A caixa ") + antiga->caixa +
                                         QStringLiteral(" em ") + antiga->prateleira +
                                         QStringLiteral(" foi produzida anteriormente. Verifique!"),
                                     14);
    return ResultadoPasso::continua();
}

ResultadoPasso verificaQuebraFrioSemBalanca(const EstacaoCaixa& e, Leitura& l) {
    // Only readings whose origemOp is "T" are checked, and only with cold loss on, version 1 and
    // reader mode.
    if (e.utilizaQuebraFrio != 1 || e.versaoControleEstoque != 1 || !e.modoLeitor ||
        l.origemOp != u"T" || !etiquetaRastreabilidade(l))
        return ResultadoPasso::continua();
    return recusa(
        l,
        QStringLiteral(
            "É Necessário informar o Modo de Embarque Balança, para Utilizar a Quebra Frio!"),
        14);
}

}  // namespace estacao
