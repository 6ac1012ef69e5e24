/*
 * The carcass side of the loading station, working on the shared `carcaca` state that the weighing
 * later reads. LeEtiquetaCarcaca decodes a quarter's traceability label and checks it against the
 * database: weighed, not deboned, sex, traceability, yield family and hindquarter rules. It then
 * fills the record, side, piece and the quartering movement types and warehouse.
 * ValidarQuarteioExpedicao decides whether an "R" label makes a new quarter at shipping, and
 * GerarQuarteioExpedicao writes that quarter inside the weighing's transaction. Edit_CarcacaExit
 * dispatches a scanned label: to the reversal, a composed box, a plain box's traceability label,
 * the typed-reader flow or the multiple-label dialog.
 */
#include "app/interaction.h"
#include "database/connection.h"
#include "database/routines/label_reading_log.h"
#include "station/dados_carcaca.h"
#include "station/estacao_auxiliares.h"
#include "station/estacao_expedicao.h"
#include "station/etiqueta_carcaca.h"
#include "station/quarteio_expedicao.h"

// The carcass room of the station: the traceability label of a quarter weighed at the
// scale, the hindquarter/P.A. exclusion, the quartering at shipping and the carcass
// field's exit.
namespace estacao {

namespace {

// A blank code or "0" counts as no product; for example " 0 " trims to "0" and gives true.
bool semProduto(const QString& codigo) {
    const QString c = codigo.trimmed();
    return c.isEmpty() || c == u"0";
}

}  // namespace

// The common exit for a refused carcass reading, and it always returns false so callers can write
// `return recusaCarcaca(...)`. `limpa` clears only the scanned code. `refoca` also clears it,
// empties the carcass field and puts the focus back there. A silent result shows no message but
// still rolls back and resets the flag.
bool EstacaoExpedicao::recusaCarcaca(const ResultadoPasso& resultado, bool limpa, bool refoca) {
    carcaca.etiqueta_lida = false;
    // Rolled back before the message: no dialog waits on the weighing's transaction.
    FinalizaGravacao(false);
    desligaArquivoBalanca();
    if (!resultado.silenciosa()) {
        const Recusa& m = resultado.mensagem();
        MostraMensagemExpedicao(m.mensagem, m.tamanho, m.comoRotulo, m.detalhes);
    }
    // `refoca` implies clearing CodBarra too, since the field it refocuses is emptied.
    if (limpa || refoca) CodBarra.clear();
    if (refoca) {
        controles_["Edit_Carcaca"].texto = QString();
        controles_.focaliza("Edit_Carcaca");
    }
    return false;
}

// When the product has this detail set to 1, the label is read even with the traceability panel
// hidden or its checkbox off, and an empty label is not refused with the "inform the code"
// message.
bool EstacaoExpedicao::exigeTodasEtiquetasProduto() const {
    return detalheProduto("EXIGE_EXPEDIR_TODAS_ETIQUETAS").toDouble() == 1;
}

// ---- LeEtiquetaCarcaca ------------------------------------------------------------------

bool EstacaoExpedicao::LeEtiquetaCarcaca(double pesoLiquido) {
    // The flag is set first and returned at the end; every refusal path resets it, so the caller
    // learns from the return value whether the weighing may go on.
    CarcacaLida& c = carcaca;
    c.etiqueta_lida = true;
    // Upper-cased so that the "RSE" comparison and the label decoding see one spelling.
    QString etiqueta = CodBarra.trimmed().toUpper();
    controles_["Edit_Carcaca"].texto = etiqueta;
    const bool exigeTodas = exigeTodasEtiquetasProduto();
    const bool comProduto = !semProduto(codigoProdutoMostrado_);

    bool lerEtiqueta = true;
    // With the traceability-label parameter on, a hidden panel ends the reading as accepted, an
    // unchecked box skips the label but still sets the quartering parameters, and "RSE" is
    // accepted without decoding; EXIGE_EXPEDIR_TODAS_ETIQUETAS overrides the first two.
    if (parametroVenda("UTILIZA_ETIQUETA_RAST").toDouble() == 1) {
        if (!controles_.visivel("panel_rastreabilidade") && !exigeTodas) return c.etiqueta_lida;
        if (!controles_.marcado("CheckBox_LerEtiqueta") && !exigeTodas) lerEtiqueta = false;
        if (lerEtiqueta && etiqueta == u"RSE") return c.etiqueta_lida;
    }

    if (lerEtiqueta) {
        if (etiqueta.isEmpty() && !exigeTodas) {
            // This refusal neither clears nor refocuses through recusaCarcaca; it focuses the
            // carcass field itself and keeps what was typed.
            recusaCarcaca(
                ResultadoPasso::recusa(
                    QStringLiteral("É necessário informar o Código de Barras da Carcaça!"), 18),
                false, false);
            controles_.focaliza("Edit_Carcaca");
            return false;
        }
        // In manual entry with a product shown, a partially typed label is completed before
        // decoding.
        if (comProduto && controles_.marcado("CheckBoxManual"))
            etiqueta = completaEtiquetaManual(etiqueta);
        const std::optional<EtiquetaCarcaca> lida = decodificaEtiquetaCarcaca(etiqueta);
        // An undecodable label clears the code and the carcass field and refocuses there.
        if (!lida) return recusaCarcaca(recusaEtiquetaInvalida(), true, true);

        // The record, side and piece of the label, and what the database knows of them.
        c.historico_estoque.clear();
        c.id_registro_abate = lida->idRegistroAbate;
        c.banda = lida->banda;
        c.tipo_peca = lida->tipoPeca;
        ChavesCarcaca chaves;
        chaves.etiqueta = *lida;
        chaves.numeroCaixa = etiqueta;
        chaves.codigoProdutoMostrado = codigoProdutoMostrado_;
        if (vComposicaoCapote)
            chaves.codigoProdutoCapote = texto(campoComposicao("CODIGO_PRODUTO"));
        chaves.codigoEmpresa = codigoEmpresa();
        const DadosCarcaca dados = carregaDadosCarcaca(conexao(), chaves);

        // A deboned carcass is refused but the label stays in the field.
        if (dados.desossa) return recusaCarcaca(recusaDesossa(etiqueta), false, false);
        // No weighing of this carcass: the stock history gets the "( X )" marker before the
        // refusal, so the marker survives it.
        if (dados.idCarcacaPesagem.isNullOrEmpty()) {
            c.historico_estoque = QStringLiteral("( X )");
            return recusaCarcaca(recusaSemPesagemCarcaca(), true, true);
        }
        c.v_dataAbateEtiqueta = dados.dataAbate;
        c.v_sexo_produto = dados.sexoProduto;
        // Whether the sex is enforced comes from the sale parameter; the decision itself is
        // verificaSexoCarcaca's, and its refusal keeps the label.
        const ResultadoPasso sexo =
            verificaSexoCarcaca(parametroVenda("VALIDAR_SEXO_PRODUTO_EXPEDICAO").toDouble() == 1,
                                dados.sexoCarcaca, dados.sexoProduto);
        if (sexo.recusou()) return recusaCarcaca(sexo, false, false);

        // A traceability refusal clears and refocuses; an acceptance may carry the box the quarter
        // belongs to.
        const DecisaoRastreabilidade rastreio = decideRastreabilidade(dados.rastreabilidade);
        if (rastreio.passo.recusou()) return recusaCarcaca(rastreio.passo, true, true);
        c.id_carcaca_pesagem = dados.idCarcacaPesagem;
        if (rastreio.aceita) {
            c.numero_caixa_rastreabilidade = rastreio.aceita->numeroCaixa;
            // The weight on the scale is the confirmed weight of the quarter's box; it
            // stays when the weighing is refused later (its own statement).
            if (v_confirma_peso_expedicao == 1 && !rastreio.aceita->idLoteEntrada.isNullOrEmpty())
                conexao().exec(
                    "UPDATE /*PRG #7843*/ QUIRA_PCP.LOTE_ENTRADA SET PESO_EXPEDIDO = :PESO"
                    " WHERE ID_LOTE_ENTRADA = :ID_LOTE_ENTRADA",
                    {{"PESO", pesoLiquido}, {"ID_LOTE_ENTRADA", rastreio.aceita->idLoteEntrada}});
        }

        // The product must belong to the piece's yield family.
        if (!exigeTodas && !dados.temFamilia) {
            // During a reversal a missing yield family is not an error: the label is handed to the
            // reversal reading, and false stops the weighing.
            if (Estorno) {
                ProcessaLeituraEtiqueta();
                c.etiqueta_lida = false;
                return false;
            }
            return recusaCarcaca(recusaFamilia(c.tipo_peca), false, false);
        }
        // The hindquarter check shows its own message and rolls back here, but it neither switches
        // off the scale file nor clears the label as recusaCarcaca would.
        if (!validaQuartoTraseiro(c.tipo_peca, c.banda, dados.sequencialProdutoFamilia,
                                  c.id_registro_abate)) {
            c.etiqueta_lida = false;
            FinalizaGravacao(false);
            return false;
        }
    } else {
        // Without a label reading the carcass fields are reset to zero so the weighing records no
        // carcass.
        c.historico_estoque.clear();
        c.id_registro_abate = 0;
        c.banda = 0;
        c.tipo_peca = 0;
        c.id_carcaca_pesagem = db::Value(0);
    }

    // Movement types of quartering and the production line's warehouse.
    ParametrosQuarteio p;
    // The movement types come from the station parameters, and the warehouse address from the
    // selected production line; when several rows match, the last one wins.
    p.tipoMovimentoEntrada = parametroEstacao("TIPO_MOV_QUARTEIO_ENTRADA");
    p.tipoMovimentoSaida = parametroEstacao("TIPO_MOV_QUARTEIO_SAIDA");
    const db::Result& linhas = Q_LinhaProducao.result();
    for (int i = 0; Q_LinhaProducao.isOpen() && i < linhas.rowCount(); ++i)
        if (linhas.value(i, "ID_LINHA_PRODUCAO").toDouble() == idLinhaProducao.toDouble())
            p.idEnderecoAlmoxarifado = linhas.value(i, "ID_ENDERECO_ALMOXARIFADO");
    // The warehouse is looked up only when both movement types are set; otherwise it stays empty
    // for verificaParametrosQuarteio to judge.
    if (!p.tipoMovimentoEntrada.isNullOrEmpty() && !p.tipoMovimentoSaida.isNullOrEmpty())
        p.codigoAlmoxarifado = almoxarifadoDoEndereco(conexao(), p.idEnderecoAlmoxarifado);
    const ResultadoPasso parametros = verificaParametrosQuarteio(p);
    // A parameter refusal clears the code but leaves the focus where it is; `carcaca` receives the
    // values only after they pass.
    if (parametros.recusou()) return recusaCarcaca(parametros, true, false);
    c.tipo_movimento_entrada = p.tipoMovimentoEntrada;
    c.tipo_movimento_saida = p.tipoMovimentoSaida;
    c.id_endereco_almox = p.idEnderecoAlmoxarifado;
    c.codigo_almox = p.codigoAlmoxarifado;
    return c.etiqueta_lida;
}

// Loads what the database knows of the record's side and product, then lets decideQuartoTraseiro
// rule on the piece. A refusal is shown without message details, and the result is true only when
// nothing refuses.
bool EstacaoExpedicao::validaQuartoTraseiro(int tipoPeca, int banda,
                                            const db::Value& sequencialProduto,
                                            std::int64_t idRegistroAbate) {
    const FatosQuartoTraseiro f =
        carregaFatosQuartoTraseiro(conexao(), idRegistroAbate, banda, sequencialProduto);
    const ResultadoPasso r = decideQuartoTraseiro(tipoPeca, f.produtoQuartoTraseiro,
                                                  f.ladoTemQuartoTraseiro, f.ladoTemPA);
    if (!r.recusou()) return true;
    MostraMensagemExpedicao(r.mensagem().mensagem, r.mensagem().tamanho, r.mensagem().comoRotulo);
    return false;
}

// ---- Quartering at shipping -------------------------------------------------------------

bool EstacaoExpedicao::QuarteioRegistrado(int banda, int tipoPeca, std::int64_t idRegistroAbate) {
    return quarteioRegistrado(conexao(), banda, tipoPeca, idRegistroAbate);
}

// True only when a new quarter is to be created, with the product's sequence in
// `sequencialProduto`. The decision and `quarteioRecusado` are reset on each call, so after a
// false result the caller can tell a refusal (flag set) from "nothing to create" (flag clear).
bool EstacaoExpedicao::ValidarQuarteioExpedicao(const QString& codigoBarras,
                                                const QString& codigoProdutoItem,
                                                db::Value& sequencialProduto) {
    CarcacaLida& c = carcaca;
    c.quarteio = DecisaoQuarteio{};
    c.quarteioRecusado = false;
    auto recusa = [&](const ResultadoPasso& r, bool limpa) {
        c.quarteioRecusado = true;
        return recusaCarcaca(r, limpa, false);
    };
    // On stock-control version 2 the quartering needs weight confirmation at shipping.
    if (v_confirma_peso_expedicao == 0 && contexto_.versao_controle_estoque == 2)
        return recusa(recusaQuarteioSemConfirmacaoPeso(), true);
    const std::optional<EtiquetaCarcaca> lida = decodificaEtiquetaCarcaca(codigoBarras.trimmed());
    if (!lida) return recusa(recusaEtiquetaInvalida(), true);

    EntradaQuarteio e;
    e.etiqueta = *lida;
    e.codigoProdutoItem = codigoProdutoItem.trimmed();
    e.codigoProduto = GerarQuarteioExpedicaoObterProdutoPedido(codigoBarras, e.codigoProdutoItem);
    // The packing list's company takes precedence; the station's own company is the fallback.
    e.codigoEmpresa =
        contexto_.empresaRomaneio.isNullOrEmpty() ? codigoEmpresa() : contexto_.empresaRomaneio;
    // A closed line query counts as an operator without lines.
    e.linhasDoOperador = Q_LinhaProducao.isOpen() ? Q_LinhaProducao.result().rowCount() : 0;
    e.linhaSelecionada.id = idLinhaProducao;
    const db::Result& linhas = Q_LinhaProducao.result();
    for (int i = 0; Q_LinhaProducao.isOpen() && i < linhas.rowCount(); ++i)
        if (linhas.value(i, "ID_LINHA_PRODUCAO").toDouble() == idLinhaProducao.toDouble())
            e.linhaSelecionada.descricao = linhas.value(i, "DESCRICAO").toString();

    c.quarteio = DecideQuarteio(conexao(), e);
    const DecisaoQuarteio& d = c.quarteio;
    if (d.passo.recusou()) {
        // The product refusals clear the label; the line refusals leave it.
        const bool limpa = d.linha.id.isNullOrEmpty() ? false : !d.idTabelaPcp.isNullOrEmpty();
        return recusa(d.passo, limpa);
    }
    // Nothing to create is not a refusal: quarteioRecusado stays false.
    if (!d.criar) return false;
    // A single possible line is imposed and its lookup locked; otherwise the operator may choose
    // in the lookup.
    if (d.linhaUnica) {
        idLinhaProducao = d.linha.id;
        controles_["DBLookupLinhaProducao"].habilitado = false;
    } else {
        controles_["DBLookupLinhaProducao"].habilitado = true;
    }
    // Without the composition grid, an item read with no product moves the cursor to the order
    // item of the decided product, then shows that item and reruns the product field's exit.
    if (!controles_.visivel("GB_Composicao")) {
        if (semProduto(e.codigoProdutoItem)) {
            const int linha = localizaItemProduto(d.codigoProduto);
            if (linha >= 0 && linha != linhaItem_) moveItem(linha);
        }
        if (linhaItem_ >= 0) {
            mostraProduto(texto(campoItem("CODIGO_PRODUTO")),
                          campoItem("DESCRICAO_PRODUTO").toString());
            NumEdit3Exit();
        }
    }
    sequencialProduto = d.sequencialProduto;
    return true;
}

// Clears the previous written quarter first, so a return at any point leaves no stale record
// behind. `codigoBarras` is in/out: it is rewritten to the company's label pattern, or cleared on
// failure.
void EstacaoExpedicao::GerarQuarteioExpedicao(QString& codigoBarras, double pesoLiquido) {
    CarcacaLida& c = carcaca;
    c.quarteioGravado = QuarteioGravado{};
    if (parametroEstacao("UTILIZA_QUARTEIO_EXPEDICAO").toDouble() != 1) return;
    if (!codigoBarras.trimmed().startsWith(u'R')) return;
    db::Value sequencialProduto;
    if (!ValidarQuarteioExpedicao(codigoBarras, texto(campoItem("CODIGO_PRODUTO")),
                                  sequencialProduto))
        return;
    // A copy, since later calls may replace `carcaca.quarteio`.
    const DecisaoQuarteio d = c.quarteio;

    // 1. Where the quarter goes.
    db::Value enderecoLinha;
    const db::Result& linhas = Q_LinhaProducao.result();
    for (int i = 0; Q_LinhaProducao.isOpen() && i < linhas.rowCount(); ++i)
        if (linhas.value(i, "ID_LINHA_PRODUCAO").toDouble() == d.linha.id.toDouble())
            enderecoLinha = linhas.value(i, "ID_ENDERECO_ALMOXARIFADO");
    // The dereference rests on ValidarQuarteioExpedicao having returned true, which it does only
    // after decoding this same trimmed text.
    const EtiquetaCarcaca lida = *decodificaEtiquetaCarcaca(codigoBarras.trimmed());
    const DestinoQuarteio destino = destinoQuarteio(conexao(), lida.idRegistroAbate, enderecoLinha);
    // No warehouse for the quarter: refused, and the caller's code is cleared as well.
    if (destino.codigoAlmoxarifado.isNullOrEmpty()) {
        recusaCarcaca(
            ResultadoPasso::recusa(QStringLiteral("Endereço do Almoxarifado Inválido!!"), 20), true,
            false);
        codigoBarras.clear();
        return;
    }
    // 2. The record, side and piece of the label.
    c.id_registro_abate = lida.idRegistroAbate;
    c.banda = lida.banda;
    c.tipo_peca = lida.tipoPeca;
    c.id_carcaca_pesagem = d.idCarcacaPesagem;
    c.codigo_almox = destino.codigoAlmoxarifado;
    c.id_endereco_almox = destino.idEnderecoAlmoxarifado;

    // 3. The quarter and its box, in the weighing's transaction.
    if (QuarteioRegistrado(lida.banda, lida.tipoPeca, lida.idRegistroAbate)) return;
    codigoBarras = ajustaPadraoEtiquetaEmpresa(
        conexao(), codigoBarras.trimmed(),
        contexto_.empresaRomaneio.isNullOrEmpty() ? codigoEmpresa() : contexto_.empresaRomaneio);
    NovoQuarteio q;
    q.etiqueta = codigoBarras;
    q.carcaca = lida;
    q.sequencialProduto = sequencialProduto;
    q.idCarcacaPesagem = d.idCarcacaPesagem;
    q.destino = destino;
    q.idLinhaProducao = d.linha.id;
    q.idTabelaPcp = d.idTabelaPcp;
    q.peso = pesoLiquido;
    // The production date goes only when the operator could edit it; otherwise a null date is
    // passed.
    q.dataProducao = controles_.habilitado("AdrockDateTimeEdit1") ? dataProducaoInformada : QDate();
    q.nomeTerminal = nomeTerminal;
    q.tipoMovimentoEntrada = parametroEstacao("TIPO_MOV_QUARTEIO_ENTRADA");
    q.especieMovimentoEntrada = parametroEstacao("ESPECIE_MOV_ENTRADA");
    q.layoutQuarteio = parametroEstacao("LAYOUT_QUARTEIO");
    // The quarter is written in the weighing's transaction, opened here if needed. A failure rolls
    // it back, shows the label's failure message and the database text, clears every field and
    // resets the reading's error flag; the exception is not rethrown.
    try {
        abreTransacaoLeitura();
        c.quarteioGravado = GravaQuarteio(conexao(), q);
    } catch (const std::exception& erro) {
        // Taken before the code is cleared so the message still names the label.
        const QString rotulo = codigoBarras;
        c.quarteioGravado = QuarteioGravado{};
        FinalizaGravacao(false);
        MostraMensagemExpedicao(msgFalhaQuarteio(rotulo), 16);
        operador_.error(QString::fromUtf8(erro.what()));
        codigoBarras.clear();
        CodBarra.clear();
        controles_["EditCodBarra"].texto = QString();
        controles_["Edit_Carcaca"].texto = QString();
        leitura_.vErro = false;
        c.etiqueta_lida = false;
    }
}

// ---- The carcass field ------------------------------------------------------------------

void EstacaoExpedicao::Edit_CarcacaExit(const QString& textoCampo) {
    // Leaving the field empty does nothing.
    if (textoCampo.trimmed().isEmpty()) return;
    try {
        if (parametroVenda("ATIVA_CONTROLE_LOG_ETIQUETA").toDouble() == 1) {
            // The label log object is created once and reused by later readings.
            if (!log_) log_ = std::make_unique<rotinas::LogLeituraEtiqueta>(conexao());
            log_->registra(campoPedido("SEQUENCIAL_PEDIDO").toString(), textoCampo, nomeTerminal,
                           rotinas::TLogEtiquetaProcesso::EXPEDICAO);
        }
        leitura_.origemOp.clear();
        CodBarra = textoCampo.trimmed().toUpper();
        LocalizaParametros(static_cast<int>(CodBarra.size()), QString());
        // The per-reading state is reset before the lot query is opened for the new code, so
        // nothing from the last box carries over.
        LeuProdutoCompostoBalanca = false;
        LendoMultiplasEtiquetas = false;
        idLoteEntradaComposto_ = db::Value();
        abreLoteEntrada(CodBarra);
        const bool rastreio = CodBarra.startsWith(u'R');
        // A box received composed from another firm: the weighing replaces it.
        if (!Estorno && !rastreio) leCaixaComposta();

        if (Estorno) {
            // A reversal of an "R" label off stock-control version 2 needs a box already shipped
            // from one of this company's warehouses.
            if (rastreio && contexto_.versao_controle_estoque != 2) {
                const bool expedida =
                    conexao()
                        .scalar(
                            "SELECT /*PRG #7843*/ EXISTS (SELECT 1 FROM QUIRA_PCP.LOTE_ENTRADA LE"
                            "  JOIN QUIRA_MAT.ALMOXARIFADO A"
                            "    ON A.CODIGO_ALMOXARIFADO = LE.CODIGO_ALMOXARIFADO"
                            " WHERE LE.NUMERO_CAIXA = :NUMERO_CAIXA AND LE.EXPEDIDO = 1"
                            "   AND A.CODIGO_EMPRESA = :CODIGO_EMPRESA)",
                            {{"NUMERO_CAIXA", CodBarra}, {"CODIGO_EMPRESA", codigoEmpresa()}})
                        .toBool();
                if (!expedida) {
                    recusaCarcaca(ResultadoPasso::recusa(
                                      QStringLiteral("Para efetuar o Estorno é necessário informar "
                                                     "o codigo de barras da etiqueta impressa na "
                                                     "expedição !"),
                                      12),
                                  true, true);
                    return;
                }
            }
            // Hook-rack labels ("G") are taken back by the hook-rack reading.
            if (!CodBarra.startsWith(u'G'))
                ProcessaLeituraEtiqueta();
            else
                lerEtiquetaGancheira(CodBarra, 0);
            return;
        }

        // Off version 2 an "R" label must carry a valid side before anything else runs.
        if (rastreio && contexto_.versao_controle_estoque != 2 && !bandaValida(CodBarra)) {
            recusaCarcaca(recusaEtiquetaInvalida(), true, true);
            return;
        }
        NumEdit3Exit();
        const double pecas = leitura_.xquantidade;
        // For example, 3 pieces with MULTIPLAS_ETQ_EXPEDICAO 1 outside a reversal turn on multiple
        // labels; the value comes from the product for "R" labels and from the lot's first row
        // otherwise.
        const double multiplas =
            rastreio ? detalheProduto("MULTIPLAS_ETQ_EXPEDICAO").toDouble()
                     : Q_LoteEntrada.result().first("MULTIPLAS_ETQ_EXPEDICAO").toDouble();
        multiplas_etiquetas = !Estorno && pecas > 1 && multiplas == 1;
        // A plain stock box with no weight confirmation gets its traceability label straight away;
        // the code is cleared, so the later branches find it empty.
        if (!rastreio && !CodBarra.startsWith(u'G') && !LeuProdutoCompostoBalanca &&
            v_confirma_peso_expedicao == 0 && !multiplas_etiquetas) {
            vComposicaoCapote = false;
            controles_["B_Confirma"].habilitado = true;
            GeraEtiquetaRastreabilidade();
            CodBarra.clear();
            controles_["Edit_Carcaca"].texto = QString();
            if (controles_.habilitado("Edit_Carcaca")) controles_.focaliza("Edit_Carcaca");
        }
        // A reader that types into the field: labels waiting, pallets, several labels.
        if (controles_.visivel("panel_rastreabilidade") && controles_.marcado("CheckBoxManual") &&
            !controles_.visivel("PanelManual") && contexto_.tipoLeitorMesa() == u"L") {
            leituraNoCampoCarcaca();
            return;
        }
        // Other readers: several labels for one weighing, the label joins the
        // multiple-label dialog.
        if (multiplas_etiquetas && !CodBarra.isEmpty() && !CodBarra.startsWith(u'G') &&
            abreLeituraEtiquetas) {
            abreLeituraEtiquetas(CodBarra);
            controles_["Edit_Carcaca"].texto = QString();
        }
    } catch (...) {
        controles_.focaliza("Edit_Carcaca");
        throw;
    }
}

// True when nothing waits or the operator agrees to discard it. "No" keeps the waiting labels and
// pallet untouched and returns false.
bool EstacaoExpedicao::descartaEtiquetasAguardando() {
    const bool aguardando =
        !etiquetasLidas.empty() || (vLendoPalletTendal && !cdsPalletTendal.empty());
    if (!aguardando) return true;
    if (operador_.ask(app::Interaction::Icon::Confirmation,
                      QStringLiteral("Existem Etiquetas Aguardando a Pesagem, Deseja Cancelar as "
                                     "mesmas e ler esta nova Etiqueta?"),
                      QStringLiteral(".:: Confirmação ::."),
                      app::Interaction::Buttons::YesNo) != app::Interaction::Answer::Yes)
        return false;
    etiquetasLidas.clear();
    cdsPalletTendal.clear();
    vLendoPalletTendal = false;
    LendoMultiplasEtiquetas = false;
    return true;
}

void EstacaoExpedicao::leituraNoCampoCarcaca() {
    if (!descartaEtiquetasAguardando()) {
        // The labels waiting stay; the new one is not read.
        CodBarra.clear();
        controles_["Edit_Carcaca"].texto = QString();
        return;
    }
    // A hanging-line pallet waits for its weighing.
    if (IdentificaPalletTendal()) controles_["Edit_Carcaca"].texto = QString();
    // With cold-break or multiple labels, the label joins the dialog (not in a reversal), the
    // lot's production-order origin is kept and the lot's product is selected.
    if ((utiliza_quebra_frio == 1 || multiplas_etiquetas) && !CodBarra.isEmpty() &&
        !CodBarra.startsWith(u'G')) {
        if (multiplas_etiquetas && !Estorno && abreLeituraEtiquetas) abreLeituraEtiquetas(CodBarra);
        controles_["Edit_Carcaca"].texto = QString();
        leitura_.origemOp = texto(Q_LoteEntrada.result().first("ORIGEM_OP"));
        selecionaProdutoDoLote();
    }
    // With multiple labels the focus is left to the dialog.
    if (!multiplas_etiquetas) controles_.focaliza("Edit_Carcaca");
}

// Without the composition grid the order item is selected; with it, the first grid row of the
// lot's product. When no row matches, the cursor stays.
void EstacaoExpedicao::selecionaProdutoDoLote() {
    if (!controles_.visivel("GB_Composicao")) {
        SelecionaItemPedido();
        return;
    }
    const QString produto = texto(Q_LoteEntrada.result().first("CODIGO_PRODUTO"));
    const db::Result& r = Q_Composicao.result();
    for (int i = 0; Q_Composicao.isOpen() && i < r.rowCount(); ++i)
        if (texto(r.value(i, "CODIGO_PRODUTO")) == produto) {
            moveComposicao(i);
            mostraProdutoAtual();
            return;
        }
}

// ---- Hooks of the label entry -------------------------------------------------------------

void EstacaoExpedicao::expedeQuarteio() {
    // An "R" label on a stock-control version 2 station that quarters at shipping: the
    // quarter's product goes to the scale panel and the weighing makes it. A label whose
    // quarter exists already is its box, read like any other.
    db::Value sequencialProduto;
    // Passing "0" as the item's product lets the decision choose the product from the label.
    if (ValidarQuarteioExpedicao(CodBarra, QStringLiteral("0"), sequencialProduto)) {
        controles_.focaliza("B_Confirma");
        return;
    }
    // After a refusal the message was already shown; the label is not read as a box.
    if (carcaca.quarteioRecusado) return;
    ProcessaLeituraEtiqueta();
    CodBarra.clear();
    controles_["EditCodBarra"].texto = QString();
    controles_.focaliza("EditCodBarra");
}

void EstacaoExpedicao::pesaCarcacaConfirmada() {
    // A hanging-line box whose weight is confirmed: the current item's product goes to
    // the scale panel to be weighed.
    mostraProdutoAtual();
}

}  // namespace estacao
