#include "station/leitura_pallet.h"

#include "database/connection.h"

namespace estacao {

QString numeroPallet(const QString& texto) { return texto.trimmed().mid(1, 14); }

std::optional<std::vector<CaixaPallet>> CarregaCaixasPallet(db::Connection& conn,
                                                            const QString& numero) {
    const db::Result r = conn.exec(
        R"SQL(
SELECT /*PRG #7843*/ P.ID_PALLET, LE.ID_LOTE_ENTRADA, LE.NUMERO_CAIXA AS CODIGO_BARRA, LE.PESO,
       COALESCE(LE.BLOQUEADO, 0) AS BLOQUEADO, PR.CODIGO_PRODUTO,
       CASE WHEN PR.MOVIMENTACAO_PRODUCAO = 'A' AND PR.FORMA_MOVIMENTACAO = 'S'
            THEN 1 ELSE 0 END AS PRODUTO_SEM_ETIQUETA
  FROM QUIRA_PCP.PALLET P
  LEFT JOIN QUIRA_PCP.LOTE_ENTRADA LE
         ON COALESCE(LE.ID_PALLET, LE.ID_PALLET_EXPEDICAO) = P.ID_PALLET
        AND COALESCE(LE.ORIGEM, '') <> 'E'
  LEFT JOIN QUIRA_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = LE.SEQUENCIAL_PRODUTO
 WHERE P.ID_PALLET = (CASE WHEN :NUMERO ~ '^[0-9]+$' THEN :NUMERO::numeric END)
 ORDER BY LE.ID_LOTE_ENTRADA
)SQL",
        {{"NUMERO", numero}});
    if (r.isEmpty()) return std::nullopt;
    std::vector<CaixaPallet> caixas;
    for (int i = 0; i < r.rowCount(); ++i) {
        if (r.value(i, "ID_LOTE_ENTRADA").isNull()) continue;
        CaixaPallet c;
        c.idLoteEntrada = r.value(i, "ID_LOTE_ENTRADA");
        c.codigoBarra = r.value(i, "CODIGO_BARRA").toString();
        c.codigoProduto = r.value(i, "CODIGO_PRODUTO").toString();
        c.peso = milesimosDe(r.value(i, "PESO"));
        c.bloqueado = r.value(i, "BLOQUEADO").toInt() == 1;
        c.produtoSemEtiqueta = r.value(i, "PRODUTO_SEM_ETIQUETA").toInt() == 1;
        caixas.push_back(c);
    }
    return caixas;
}

PassagemPallet primeiraPassagemPallet(const std::optional<std::vector<CaixaPallet>>& caixas,
                                      const ChecagensPallet& checagens) {
    PassagemPallet p;
    if (!caixas) {
        p.mensagens.push_back(ResultadoPasso::recusa(QStringLiteral("Pallet inválido !"), 28));
        return p;
    }
    if (caixas->empty()) {
        p.mensagens.push_back(ResultadoPasso::recusa(QStringLiteral("Pallet Vazio !"), 28));
        return p;
    }
    p.gravou = true;
    QStringList semEtiqueta;
    for (const CaixaPallet& c : *caixas) {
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
        if (checagens.restricaoSif) {
            if (const std::optional<QString> sif = checagens.restricaoSif(c)) {
                p.mensagens.push_back(ResultadoPasso::recusa(*sif, 20, true));
                p.gravou = false;
            }
        }
        if (c.produtoSemEtiqueta) {
            if (!semEtiqueta.contains(c.codigoProduto)) semEtiqueta << c.codigoProduto;
            p.gravou = false;
        }
        if (checagens.setaItemPedido && checagens.setaItemPedido(c.codigoBarra)) {
            p.gravou = false;
            break;
        }
    }
    if (!semEtiqueta.isEmpty())
        p.mensagens.push_back(ResultadoPasso::recusa(
            QStringLiteral("O produto ") + semEtiqueta.join(QStringLiteral(", ")) +
                QStringLiteral(" contido no Pallet esta parametrizado com Forma de Movimentação "
                               "Sem Código de Barras, o Pallet não pode ser expedido."),
            20, true));
    if (p.gravou)
        for (const CaixaPallet& c : *caixas) p.caixas.push_back(c.codigoBarra);
    return p;
}

}  // namespace estacao
