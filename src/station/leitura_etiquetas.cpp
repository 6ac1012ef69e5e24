/*
 * Checks each label of a multiple reading before it joins the list. validaEtiquetaLeitura resets
 * the row and trims the text, then looks up the newest stock lot with that box number. A box label
 * must have a lot that is neither shipped nor cancelled. A carcass label is refused only when such
 * a lot is cancelled; it is then completed if typed, length-checked and passed to verificaCarcaca,
 * which decodes it, loads the carcass data and runs the checks in order, filling the row as each
 * passes. A label already in the list is refused last.
 */
#include "station/leitura_etiquetas.h"

#include "database/connection.h"
#include "station/dados_carcaca.h"
#include "station/etiqueta_carcaca.h"

namespace estacao {

namespace {

// Newest lot first, so a box number with several lots is judged by its latest one.
constexpr char kValidaEtiqueta[] = R"SQL(
SELECT /*PRG #7843*/ EXPEDIDO, CANCELADO FROM QUIRA_PCP.LOTE_ENTRADA
 WHERE NUMERO_CAIXA = :NUMERO_CAIXA
 ORDER BY ID_LOTE_ENTRADA DESC
 LIMIT 1
)SQL";

// Wraps a UTF-8 literal together with the font size of the station's message box.
Recusa recusa(const char* texto, int tamanho) { return Recusa{QString::fromUtf8(texto), tamanho}; }

// Checks 5 to 13 of a carcass label of 16 characters: decoded, not boned, weighed, of the
// product's sex, its quarter not shipped nor entered elsewhere, of the product's yield
// family, not both a hindquarter and a P.A. of one side, and the quartering's parameters.
std::optional<Recusa> verificaCarcaca(db::Connection& conn,
                                      const ContextoLeituraEtiquetas& contexto,
                                      EtiquetaLida& lida) {
    const std::optional<EtiquetaCarcaca> etiqueta = decodificaEtiquetaCarcaca(lida.codigoBarra);
    if (!etiqueta) return recusa("Código de barra inválido !", 28);
    // These fields are written before the later checks, so a refused label's row still holds what
    // was decoded so far.
    lida.idRegistroAbate = etiqueta->idRegistroAbate;
    lida.banda = etiqueta->banda;
    lida.tipoPeca = etiqueta->tipoPeca;
    ChavesCarcaca chaves;
    chaves.etiqueta = *etiqueta;
    chaves.codigoProdutoMostrado = contexto.codigoProduto;
    chaves.codigoEmpresa = contexto.codigoEmpresa;
    const DadosCarcaca dados = carregaDadosCarcaca(conn, chaves);
    // Each refusing step is reduced to its message; the checks below run in order and the first
    // refusal ends the function.
    auto recusaDe = [](const ResultadoPasso& passo) { return passo.mensagem(); };

    if (dados.desossa) return recusaDe(recusaDesossa(lida.codigoBarra));
    if (dados.idCarcacaPesagem.isNullOrEmpty()) return recusaDe(recusaSemPesagemCarcaca());
    lida.idCarcacaPesagem = dados.idCarcacaPesagem;
    const ResultadoPasso sexo =
        verificaSexoCarcaca(contexto.validarSexo, dados.sexoCarcaca, dados.sexoProduto);
    if (sexo.recusou()) return recusaDe(sexo);
    const DecisaoRastreabilidade rastreio = decideRastreabilidade(dados.rastreabilidade);
    if (rastreio.passo.recusou()) return recusaDe(rastreio.passo);
    if (rastreio.aceita) {
        // A returned box is not a quarter this reading may take.
        if (rastreio.aceita->origem.trimmed() == u"D")
            return recusa("Esta Carcaça já foi entrada pela Pesagem do Quarteio!!", 20);
        lida.numeroRastreabilidade = rastreio.aceita->numeroCaixa.trimmed();
    }
    if (!dados.temFamilia) return recusaDe(recusaFamilia(etiqueta->tipoPeca));
    const ResultadoPasso quarto =
        decideQuartoTraseiro(etiqueta->tipoPeca, dados.produtoQuartoTraseiro,
                             dados.ladoTemQuartoTraseiro, dados.ladoTemPA);
    if (quarto.recusou()) return recusaDe(quarto);

    ParametrosQuarteio p;
    p.tipoMovimentoEntrada = contexto.tipoMovimentoEntrada;
    p.tipoMovimentoSaida = contexto.tipoMovimentoSaida;
    p.idEnderecoAlmoxarifado = contexto.idEnderecoLinha;
    // The warehouse is looked up only when the line has an address; otherwise the code stays empty
    // and verificaParametrosQuarteio judges the parameters as they are.
    if (!p.idEnderecoAlmoxarifado.isNullOrEmpty())
        p.codigoAlmoxarifado = almoxarifadoDoEndereco(conn, p.idEnderecoAlmoxarifado);
    const ResultadoPasso parametros = verificaParametrosQuarteio(p);
    if (parametros.recusou()) return recusaDe(parametros);
    // The row receives the quartering parameters only after they pass, so it never carries
    // parameters that were refused.
    lida.tipoMovimentoEntrada = p.tipoMovimentoEntrada;
    lida.tipoMovimentoSaida = p.tipoMovimentoSaida;
    lida.idEnderecoAlmoxarifado = p.idEnderecoAlmoxarifado;
    lida.codigoAlmoxarifado = p.codigoAlmoxarifado;
    return std::nullopt;
}

}  // namespace

bool ehEtiquetaCarcaca(const QString& etiqueta) { return etiqueta.startsWith(u'R'); }

std::optional<Recusa> validaEtiquetaLeitura(db::Connection& conn, const QString& etiqueta,
                                            const QStringList& lidas, bool manual,
                                            const ContextoLeituraEtiquetas& contexto,
                                            EtiquetaLida& lida) {
    // The reset means nothing of a previous label remains in the row, even when this one is
    // refused at the first check.
    lida = EtiquetaLida{};
    lida.codigoBarra = etiqueta.trimmed();
    // The lot query runs for both kinds with the trimmed text; for a typed carcass label that is
    // the text before completion.
    const db::Result r = conn.exec(kValidaEtiqueta, {{"NUMERO_CAIXA", lida.codigoBarra}});
    if (!ehEtiquetaCarcaca(lida.codigoBarra)) {
        // Order of the box checks: not found, then shipped, then cancelled, so a lot that is both
        // shipped and cancelled reports shipped.
        if (r.isEmpty()) return recusa("Caixa não Localizada!", 19);
        if (r.first("EXPEDIDO").toInt() == 1) return recusa("Caixa Expedida no Sistema!", 19);
        if (r.first("CANCELADO").toInt() == 1) return recusa("Caixa Cancelada no Sistema!", 19);
    } else {
        // A carcass label with no lot row passes this check.
        if (!r.isEmpty() && r.first("CANCELADO").toInt() == 1)
            return recusa("Etiqueta Cancelada no Sistema!", 19);
        // Only a typed label is completed; a scanned carcass label must already have the full
        // length.
        if (manual) lida.codigoBarra = completaEtiquetaManual(lida.codigoBarra);
        if (lida.codigoBarra.size() != kTamanhoEtiquetaCarcaca)
            return recusa("Código de barra inválido !", 28);
        if (std::optional<Recusa> carcaca = verificaCarcaca(conn, contexto, lida)) return carcaca;
    }
    // The duplicate test uses the final text, trimmed and, for a typed carcass label, completed.
    if (lidas.contains(lida.codigoBarra)) return recusa("Etiqueta já lida no Sistema!", 19);
    return std::nullopt;
}

// For 3 labels read and 4 pieces informed the text reads "Foram lidas 3 etiquetas. Porém foram
// informadas 4 peças, ...".
QString mensagemContagemDiferente(int lidas, int pecas) {
    return QStringLiteral(
               "Foram lidas %1 etiquetas. Porém foram informadas %2 peças, Cancele a "
               "operação ou complete a leitura!")
        .arg(lidas)
        .arg(pecas);
}

}  // namespace estacao
