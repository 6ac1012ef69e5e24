/*
 * Reads an ordinary pallet label up to the full readings of its boxes. numeroPallet cuts the
 * pallet id from the label. CarregaCaixasPallet loads, in one statement, the pallet's boxes with
 * their product, newest block message and any SIF restriction for the order's customer.
 * primeiraPassagemPallet walks those boxes with the station's checks and decides whether every box
 * goes on to the full reading. A missing pallet (nullopt) and a pallet without boxes (empty
 * vector) give different messages.
 */
#include "station/leitura_pallet.h"

#include "database/connection.h"

namespace estacao {

// A label shorter than 15 characters gives what is there: "P123 " gives "123".
QString numeroPallet(const QString& texto) { return texto.trimmed().mid(1, 14); }

std::optional<std::vector<CaixaPallet>> CarregaCaixasPallet(db::Connection& conn,
                                                            const QString& numero,
                                                            const db::Value& codigoCliente,
                                                            const db::Value& sequencialPedido) {
    // Only an all-digit number is cast; any other text compares with NULL, returns no row and so
    // counts as an invalid pallet. Lots of origin E are left out, and with the lot join a pallet
    // without lots still returns one row.
    const db::Result r = conn.exec(
        R"SQL(
SELECT /*PRG #7843*/ P.ID_PALLET, LE.ID_LOTE_ENTRADA, LE.NUMERO_CAIXA AS CODIGO_BARRA, LE.PESO,
       COALESCE(LE.BLOQUEADO, 0) AS BLOQUEADO, PR.CODIGO_PRODUTO,
       CASE WHEN PR.MOVIMENTACAO_PRODUCAO = 'A' AND PR.FORMA_MOVIMENTACAO = 'S'
            THEN 1 ELSE 0 END AS PRODUTO_SEM_ETIQUETA,
       H.MENSAGEM_ERRO_PALLET, SIF.CLIENTE AS CLIENTE_SIF, SIF.CODIGO_SIF AS CODIGO_SIF_RESTRITO
  FROM QUIRA_PCP.PALLET P
  LEFT JOIN QUIRA_PCP.LOTE_ENTRADA LE
         ON COALESCE(LE.ID_PALLET, LE.ID_PALLET_EXPEDICAO) = P.ID_PALLET
        AND COALESCE(LE.ORIGEM, '') <> 'E'
  LEFT JOIN QUIRA_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = LE.SEQUENCIAL_PRODUTO
  -- Q_HistoricoBloqueioLoteEntrada: the newest block of the box.
  LEFT JOIN LATERAL (SELECT HV.MENSAGEM_ERRO_PALLET
                       FROM QUIRA_PCP.V_HIST_BLOQUEIO_LOTE_ENTRADA HV
                      WHERE HV.ID_LOTE_ENTRADA = LE.ID_LOTE_ENTRADA
                      ORDER BY HV.DATA DESC NULLS LAST, HV.ID_HIST_BLOQUEIO_LOTE_ENTRADA DESC
                      LIMIT 1) H ON TRUE
  -- Q_VerificaSIF: the order's customer refuses the box's SIF, unless the order releases it.
  LEFT JOIN LATERAL (SELECT TRIM_SCALE(CS.CODIGO_CLIENTE)::TEXT || ' - '
                                || COALESCE(CS.RAZAO_SOCIAL, CS.NOME_FANTASIA, '') AS CLIENTE,
                            TRIM_SCALE(RS.CODIGO_SIF)::TEXT AS CODIGO_SIF
                       FROM QUIRA_VEN.LINHA_CLIENTE LC
                       JOIN QUIRA_VEN.RESTRICAO_SIF_CLIENTE RS ON RS.ID_LINHA_CLIENTE = LC.ID_LINHA_CLIENTE
                       JOIN QUIRA_FIN.CLIENTE CS ON CS.CODIGO_CLIENTE = LC.CODIGO_CLIENTE
                      WHERE LC.SEQUENCIAL_LINHA = PR.SEQUENCIAL_LINHA
                        AND LC.CODIGO_CLIENTE = :CODIGO_CLIENTE::numeric
                        AND RS.CODIGO_SIF = LE.CODIGO_SIF
                        AND NOT EXISTS (SELECT 1 FROM QUIRA_VEN.LIBERACAO_SIF LS
                                         WHERE LS.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO::numeric
                                           AND LS.SEQUENCIAL_PRODUTO = LE.SEQUENCIAL_PRODUTO)
                      LIMIT 1) SIF ON TRUE
 WHERE P.ID_PALLET = (CASE WHEN :NUMERO ~ '^[0-9]+$' THEN :NUMERO::numeric END)
 ORDER BY LE.ID_LOTE_ENTRADA
)SQL",
        {{"NUMERO", numero},
         {"CODIGO_CLIENTE", codigoCliente},
         {"SEQUENCIAL_PEDIDO", sequencialPedido}});
    // No row at all means the pallet id does not exist or was not numeric.
    if (r.isEmpty()) return std::nullopt;
    std::vector<CaixaPallet> caixas;
    for (int i = 0; i < r.rowCount(); ++i) {
        // Skips the single null-lot row of a pallet without boxes, which then yields an empty
        // vector.
        if (r.value(i, "ID_LOTE_ENTRADA").isNull()) continue;
        CaixaPallet c;
        c.idLoteEntrada = r.value(i, "ID_LOTE_ENTRADA");
        c.codigoBarra = r.value(i, "CODIGO_BARRA").toString();
        c.codigoProduto = r.value(i, "CODIGO_PRODUTO").toString();
        c.peso = milesimosDe(r.value(i, "PESO"));
        c.bloqueado = r.value(i, "BLOQUEADO").toInt() == 1;
        c.produtoSemEtiqueta = r.value(i, "PRODUTO_SEM_ETIQUETA").toInt() == 1;
        c.mensagemBloqueio = r.value(i, "MENSAGEM_ERRO_PALLET").toString();
        // The restriction fields are filled only when the lateral join found a restricted
        // customer; otherwise clienteRestricaoSif stays empty.
        if (!r.value(i, "CLIENTE_SIF").isNull()) {
            c.clienteRestricaoSif = r.value(i, "CLIENTE_SIF").toString();
            c.codigoSifRestrito = r.value(i, "CODIGO_SIF_RESTRITO").toString();
        }
        caixas.push_back(c);
    }
    return caixas;
}

PassagemPallet primeiraPassagemPallet(const std::optional<std::vector<CaixaPallet>>& caixas,
                                      const ChecagensPallet& checagens) {
    PassagemPallet p;
    if (!caixas) {
        // An invalid or an empty pallet is refused with size 28 and gravou false, before any box
        // is checked.
        p.mensagens.push_back(ResultadoPasso::recusa(QStringLiteral("Pallet inválido !"), 28));
        return p;
    }
    if (caixas->empty()) {
        p.mensagens.push_back(ResultadoPasso::recusa(QStringLiteral("Pallet Vazio !"), 28));
        return p;
    }
    // Starts true; any check below can clear it, and boxes are handed over only if it survives the
    // loop.
    p.gravou = true;
    QStringList semEtiqueta;
    for (const CaixaPallet& c : *caixas) {
        // A blocked box returns at once, so SIF messages already collected stay but the list of
        // products without labels is never shown.
        if (c.bloqueado) {
            p.mensagens.push_back(ResultadoPasso::recusa(
                c.mensagemBloqueio.isEmpty()
                    ? QStringLiteral(
                          "Operação não permitida! Esse produto foi bloqueado pelo "
                          "processo de Bloqueio Produção dentro deste Pallet! Verifique!")
                    : c.mensagemBloqueio,
                20, true));
            p.gravou = false;
            return p;
        }
        // Each restricted box adds its message and the loop goes on, so every SIF conflict of the
        // pallet is shown.
        if (checagens.restricaoSif) {
            if (const std::optional<QString> sif = checagens.restricaoSif(c)) {
                p.mensagens.push_back(ResultadoPasso::recusa(*sif, 20, true));
                p.gravou = false;
            }
        }
        // Each product without labels is listed once however many of its boxes the pallet holds.
        if (c.produtoSemEtiqueta) {
            if (!semEtiqueta.contains(c.codigoProduto)) semEtiqueta << c.codigoProduto;
            p.gravou = false;
        }
        // Runs for every box the loop reaches, even after a SIF refusal; a refusal stops the loop,
        // so later boxes get no checks or messages.
        if (checagens.setaItemPedido && checagens.setaItemPedido(c.codigoBarra)) {
            p.gravou = false;
            break;
        }
    }
    // One message names every such product, for example "O produto 101, 205 contido no Pallet
    // ...".
    if (!semEtiqueta.isEmpty())
        p.mensagens.push_back(ResultadoPasso::recusa(
            QStringLiteral("O produto ") + semEtiqueta.join(QStringLiteral(", ")) +
                QStringLiteral(" contido no Pallet esta parametrizado com Forma de Movimentação "
                               "Sem Código de Barras, o Pallet não pode ser expedido."),
            20, true));
    // The box numbers are handed over in the query's order, ascending by lot id.
    if (p.gravou)
        for (const CaixaPallet& c : *caixas) p.caixas.push_back(c.codigoBarra);
    return p;
}

}  // namespace estacao
