/*
 * Registers a box of a product read without its label against the current order: it finds the
 * order item, reads the item's figures and the product and lot facts in one batch, and fills an
 * EntradaSemEtiqueta for RegistraSemEtiqueta. The result ends one of three ways. A refusal cleans
 * up and may show a message. "Não aceita e encerra" closes the item without keeping the box. A
 * written box updates the station and may print the customer label, which is queued while a
 * transaction is open.
 */
#include "database/connection.h"
#include "database/routines/session_routines.h"
#include "station/estacao_auxiliares.h"
#include "station/estacao_expedicao.h"
#include "station/produto_sem_etiqueta.h"

namespace estacao {

namespace {

// The product's weight limits, the item's own minimum and the new box's stock lot with
// whether its lot parameters let a leftover ship.
constexpr char kFatosSemEtiqueta[] = R"SQL(
SELECT /*PRG #7843*/ P.PESO_BRUTO, P.VALIDAR_LIMITE_PESO, P.TIPO_LIMITE_PESO,
       P.PESO_EXPED_MINIMO, P.PESO_EXPED_MAXIMO,
       (SELECT I.PESO_MINIMO_EXPEDICAO FROM QUIRA_VEN.ITEM_PEDIDO I
         WHERE I.SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO) AS PESO_MINIMO_ITEM,
       LE.ID_LOTE_ENTRADA, COALESCE(PL.PERMITI_EXPEDIR_SOBRA, 0) AS PERMITI_EXPEDIR_SOBRA
  FROM (SELECT 1) UM
  LEFT JOIN LATERAL (SELECT PR.* FROM QUIRA_VEN.PRODUTO PR
                      WHERE PR.CODIGO_PRODUTO = :CODIGO_PRODUTO
                      ORDER BY PR.SEQUENCIAL_PRODUTO LIMIT 1) P ON TRUE
  LEFT JOIN LATERAL (SELECT L.ID_LOTE_ENTRADA, L.ID_PARAMETRO_LOTE
                       FROM QUIRA_PCP.LOTE_ENTRADA L
                      WHERE L.NUMERO_CAIXA = :NUMERO_CAIXA AND L.CANCELADO = 0
                      ORDER BY L.ID_LOTE_ENTRADA DESC LIMIT 1) LE ON TRUE
  LEFT JOIN QUIRA_PCP.PARAMETRO_LOTE PL ON PL.ID_PARAMETRO_LOTE = LE.ID_PARAMETRO_LOTE
)SQL";

}  // namespace

void EstacaoExpedicao::RegistraProdutoSemEtiqueta(const QString& codigo_produto,
                                                  const QString& numero_caixa,
                                                  const QDate& data_producao,
                                                  const db::Value& codigo_almox, double quantidade,
                                                  double peso, const db::Value& sequencial_pedido,
                                                  double peso_bruto) {
    // 1. The order item: the composition shown, the product's item, or one it substitutes.
    const db::Value item = localizaItemSemEtiqueta(conexao(), controles_.visivel("GB_Composicao"),
                                                   campoItem("SEQUENCIAL_ITEM_PEDIDO"),
                                                   sequencial_pedido, codigo_produto);
    // Shared cleanup for every refusal: it ends the write without saving, turns off the scale file
    // and clears the barcode. A silent refusal stops there; any other one flags the reading as an
    // error and shows the step's message.
    auto recusaSemEtiqueta = [this](const ResultadoPasso& r) {
        FinalizaGravacao(false);
        desligaArquivoBalanca();
        CodBarra.clear();
        if (r.silenciosa()) return;
        leitura_.vErro = true;
        MostraMensagemExpedicao(r.mensagem().mensagem, r.mensagem().tamanho,
                                r.mensagem().comoRotulo, r.mensagem().detalhes);
    };
    // No order item matches the product, so it is refused before any database read.
    if (item.isNullOrEmpty()) {
        recusaSemEtiqueta(ResultadoPasso::recusa(QStringLiteral("O produto ") +
                                                     codigo_produto.trimmed() +
                                                     QStringLiteral(" não Pertence a este Pedido"),
                                                 19, true));
        return;
    }

    // Results come back in statement order: index 0 holds the item's figures and index 1 holds the
    // facts query. Because that query selects from a one-row base with only LEFT joins, it always
    // yields one row, with null columns when the product or lot is missing.
    const std::vector<db::Result> lidos =
        conexao().execBatch({comandoFigurasItem(item),
                             {kFatosSemEtiqueta,
                              {{"SEQUENCIAL_ITEM_PEDIDO", item},
                               {"CODIGO_PRODUTO", codigo_produto.trimmed()},
                               {"NUMERO_CAIXA", numero_caixa.trimmed()}}}});
    const db::Result& f = lidos.at(1);

    EntradaSemEtiqueta en;
    en.pesoMinimoItem = milesimosOuNada(f.first("PESO_MINIMO_ITEM"));
    EntradaRegistro& e = en.registro;
    e.figuras = figurasItemDe(lidos.at(0));
    e.peso = milesimosDe(peso);
    // The product's gross limit is compared with the scale's gross weight.
    e.pesoBrutoLote = milesimosDe(peso_bruto);
    // A zero or negative quantity counts as one piece, so quantidade 0 is recorded as
    // milesimosDe(1.0).
    e.pecas = milesimosDe(quantidade > 0 ? quantidade : 1.0);
    e.pesoBrutoProduto = milesimosDe(f.first("PESO_BRUTO"));
    e.parametrosPeso.pesoMaximoExpedicao = milesimosDe(parametroVenda("PESO_MAXIMO_EXPEDICAO"));
    e.parametrosPeso.pesoMinimoExpedicao = milesimosDe(parametroVenda("PESO_MINIMO_EXPEDICAO"));
    e.parametrosPeso.pesoLimiteExpedicao = milesimosDe(parametroVenda("PESO_LIMITE_EXPEDICAO"));
    e.limiteProduto.utilizaPesoMinimo =
        contexto_.parametroMesa("UTILIZA_PESO_MINIMO").toDouble() == 1;
    e.limiteProduto.pesoMinimoExpedicaoItem = milesimosDe(f.first("PESO_MINIMO_ITEM"));
    e.limiteProduto.validarLimitePeso = f.first("VALIDAR_LIMITE_PESO").toDouble() == 1;
    e.limiteProduto.tipoLimitePeso = texto(f.first("TIPO_LIMITE_PESO"));
    e.limiteProduto.pesoExpedMinimo = milesimosOuNada(f.first("PESO_EXPED_MINIMO"));
    e.limiteProduto.pesoExpedMaximo = milesimosOuNada(f.first("PESO_EXPED_MAXIMO"));
    e.permiteExpedirSobra = f.first("PERMITI_EXPEDIR_SOBRA").toDouble() == 1;
    e.exibeOpcaoNaoAceitaEncerra = parametroVenda("EXIBE_OPCAO_NAO_ACEITA_ENCERRA").toDouble() == 1;
    e.importando = ArquivoImportacao;
    e.codigoProdutoCaixa = codigo_produto.trimmed();
    e.codigoProdutoItem = texto(campoItem("CODIGO_PRODUTO"));
    // The database user is read once and cached, and later registrations reuse it.
    if (!usuarioBanco_) usuarioBanco_ = rotinas::UsuarioBanco(conexao());
    e.usuario = *usuarioBanco_;
    e.codigoEmpresa = codigoEmpresa();

    PedidoRegistro& r = e.registro;
    r.sequencialItemPedido = item;
    // The box is registered as one part carrying the full weight. Its lot is the newest
    // non-cancelled entry lot for the box number, which is null if none exists, and it has no
    // registration product.
    r.partes.push_back(
        ParteRegistro{numero_caixa.trimmed(), f.first("ID_LOTE_ENTRADA"), e.peso, db::Value()});
    r.idLote = numero_caixa.trimmed();
    r.dataProducao = data_producao;
    r.quantidade = e.pecas;
    // The warehouse given, else the hanging line's production warehouse in scale mode.
    if (!codigo_almox.isNullOrEmpty() && codigo_almox.toDouble() != 0) {
        r.codigoAlmoxarifado = codigo_almox;
    } else if (!modoLeitor()) {
        const db::Result& linhas = Q_LinhaProducao.result();
        for (int i = 0; Q_LinhaProducao.isOpen() && i < linhas.rowCount(); ++i)
            if (linhas.value(i, "ID_LINHA_PRODUCAO").toDouble() == idLinhaProducao.toDouble())
                r.codigoAlmoxarifado = linhas.value(i, "CODIGO_ALMOXARIFADO_PRODUCAO");
    }
    r.importado = ArquivoImportacao;
    r.nomeTerminal = nomeTerminal;
    r.tara = milesimosDe(valorTara);
    // A complete item closes by itself after a product without label.
    r.encerraSeCompleto = true;
    // Billing happens at release only when the billing form is "P".
    r.faturamentoNaLiberacao = v_forma_faturamento.trimmed() == u"P";
    // Message details use three decimals when the unit type is "P" and two otherwise.
    DefineDetalheMensagem(
        CodBarra,
        e.figuras.tipoUnidadeMedida == u"P" ? QStringLiteral(",0.000") : QStringLiteral("0.00"),
        numerico(e.figuras.quantidadeMaxima).toDouble(),
        numerico(e.figuras.quantidadeMinima).toDouble(), numerico(e.figuras.pesado).toDouble(),
        numerico(e.figuras.quantidadePedido).toDouble());

    SeamsRegistro seams;
    // Without a release-login callback, an empty LoginLiberacao is passed to the rules.
    seams.loginLiberacao = [this] {
        return loginLiberacaoItem ? loginLiberacaoItem() : LoginLiberacao{};
    };
    const ResultadoSemEtiqueta resultado = RegistraSemEtiqueta(conexao(), operador_, en, seams);
    if (resultado.encerraSemRegistrar) {
        // "Não aceita e Encerra": the new box is not kept, the item closes on its own.
        FinalizaGravacao(false);
        // The item is closed directly with the logs the rules produced.
        EncerraItemSemCaixa(conexao(), item, resultado.logs);
        ResultadoLeituraRegistro fechado = resultado.leitura;
        // Nothing was written, but atualizaGrades forces aplicaRegistro to reload the item and
        // order grids anyway.
        fechado.gravou = false;
        fechado.atualizaGrades = true;
        aplicaRegistro(fechado);
        return;
    }
    // A refusal from the weight rules goes through the same cleanup as the missing-item case.
    if (resultado.leitura.passo.recusou()) {
        recusaSemEtiqueta(resultado.leitura.passo);
        return;
    }
    aplicaRegistro(resultado.leitura);
    // The customer label is made only after a successful write, and only when its checkbox is both
    // checked and visible.
    if (!resultado.leitura.gravou || !controles_.marcado("cbImprimeEtiquetaCliente") ||
        !controles_.visivel("cbImprimeEtiquetaCliente"))
        return;
    EtiquetaCliente etiqueta;
    etiqueta.codigoCliente = texto(campoPedido("CODIGO_CLIENTE"));
    etiqueta.nomeFantasia = texto(campoPedido("CLIENTE"));
    etiqueta.sequencialPedido = sequencial_pedido;
    etiqueta.dataProducao = data_producao;
    etiqueta.codigoProduto = codigo_produto.trimmed();
    etiqueta.numeroCaixa = numero_caixa.trimmed();
    etiqueta.tara = valorTara;
    // This is the same lot the part was registered with, read from the facts row, and it may be
    // null.
    etiqueta.idLoteEntrada = f.first("ID_LOTE_ENTRADA");
    // The raw quantity is printed, so the 0-to-1 piece adjustment above does not apply here.
    etiqueta.quantidadePecas = quantidade;
    // The label belongs to the box: it waits for the weighing's commit.
    if (conexao().inTransaction())
        etiquetasPendentes_.push_back({{}, 0, etiqueta});
    else
        imprimeEtiquetaCliente(etiqueta);
}

}  // namespace estacao
