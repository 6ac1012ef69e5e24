// A box of a product received composed from another firm, read in the carcass field and
// weighed at the scale: the weighing's new box takes its place. The composed box is
// cancelled and booked out of stock in the weighing's transaction, and the new box points
// back at it (id_lote_anterior) so that a reversal can bring it back.
#include "database/connection.h"
#include "station/estacao_auxiliares.h"
#include "station/estacao_expedicao.h"

namespace estacao {

namespace {

// The composed box cancelled and its exit from stock booked with its own figures; a box
// cancelled already is booked no second time.
constexpr char kBaixaCaixaComposta[] = R"SQL(
WITH /*PRG #7843*/ C AS (
  UPDATE QUIRA_PCP.LOTE_ENTRADA SET CANCELADO = 1
   WHERE ID_LOTE_ENTRADA = :ID_LOTE_ENTRADA_COMPOSTO AND COALESCE(CANCELADO, 0) = 0
  RETURNING ESPECIE_MOVIMENTO, ID_LOTE_ENTRADA, PESO, SEQUENCIAL_PRODUTO, TIPO_MOVIMENTO,
            NUMERO_CAIXA, ID_PARAMETRO_LOTE, QUANTIDADE, CODIGO_ALMOXARIFADO)
SELECT PKG_LOTE_ENTRADA.INCLUIR_CONTA_CORRENTE(
           statement_timestamp()::timestamp, C.ESPECIE_MOVIMENTO, C.ID_LOTE_ENTRADA, C.PESO,
           C.SEQUENCIAL_PRODUTO, C.TIPO_MOVIMENTO, C.NUMERO_CAIXA, 0, 0, 0,
           PKG_QUIRA.GET_EMPRESA(), C.ID_PARAMETRO_LOTE, C.QUANTIDADE, NULL,
           C.CODIGO_ALMOXARIFADO, 0, 0, 'S', NULL)
  FROM C
)SQL";

constexpr char kCaixaAnterior[] = R"SQL(
UPDATE /*PRG #7843*/ QUIRA_PCP.LOTE_ENTRADA SET ID_LOTE_ANTERIOR = :ID_LOTE_ENTRADA_COMPOSTO
 WHERE ID_LOTE_ENTRADA = :ID_LOTE_ENTRADA
)SQL";

}  // namespace

bool EstacaoExpedicao::leCaixaComposta() {
    const db::Result& r = Q_LoteEntrada.result();
    for (int i = 0; Q_LoteEntrada.isOpen() && i < r.rowCount(); ++i) {
        if (r.value(i, "PRODUTO_COMPOSTO").toDouble() != 1 ||
            r.value(i, "CANCELADO").toDouble() == 1)
            continue;
        LeuProdutoCompostoBalanca = true;
        idLoteEntradaComposto_ = r.value(i, "ID_LOTE_ENTRADA");
        // The new box stays where the composed one is; no carcass goes with it.
        CarcacaLida& c = carcaca;
        c.codigo_almox = r.value(i, "CODIGO_ALMOXARIFADO");
        c.id_endereco_almox = r.value(i, "ID_ENDERECO_ALMOXARIFADO");
        const db::Value entrada = parametroEstacao("TIPO_MOV_QUARTEIO_ENTRADA");
        c.tipo_movimento_entrada = entrada.isNullOrEmpty() ? parametroEstacao("PRODUCAO") : entrada;
        c.id_registro_abate = 0;
        c.banda = 0;
        c.tipo_peca = 0;
        c.id_carcaca_pesagem = db::Value(0);
        c.historico_estoque.clear();
        return true;
    }
    return false;
}

void EstacaoExpedicao::baixaCaixaComposta(const db::Value& idLoteEntradaNovo) {
    if (idLoteEntradaComposto_.isNullOrEmpty()) return;
    conexao().execBatch(
        {{kBaixaCaixaComposta, {{"ID_LOTE_ENTRADA_COMPOSTO", idLoteEntradaComposto_}}},
         {kCaixaAnterior,
          {{"ID_LOTE_ENTRADA_COMPOSTO", idLoteEntradaComposto_},
           {"ID_LOTE_ENTRADA", idLoteEntradaNovo}}}});
}

}  // namespace estacao
