/*
 * Builds the webhook's shipping document for one manifest by running three queries on the caller's
 * connection and writing their rows into a JsonWriter. The manifest row comes first and must exist
 * and be sealed, then its orders, then each order's items. An empty result at any stage throws
 * ErroDocumentoExpedicao before anything is returned, so no partial document leaves this function.
 * The nesting is: outer object, "dados" object, "pedidos" array, one object per order, and an
 * "itens" array of objects.
 */
#include "documento_expedicao.h"

#include "database/connection.h"
#include "json_writer.h"
#include "linha_json.h"

namespace integracoes {

namespace {

// TDadosExpedicao: the manifest, only once it is sealed. A seal of blanks counts as
// none, as the host's database treats '' as null.
constexpr char kDadosExpedicao[] =
    "select /*PRG #7842*/ r.codigo_empresa,\n"
    "       r.sequencial_romaneio as numero_romaneio,\n"
    "       r.data as data_emissao,\n"
    "       r.data_saida as data_encerramento,\n"
    "       r.numero_lacre,\n"
    "       coalesce(p.peso_liquido, 0) as peso_liquido,\n"
    "       coalesce(p.peso_bruto, 0) as peso_bruto,\n"
    "       r.placa_veiculo as placa,\n"
    "       r.valor_frete,\n"
    "       t.sequencial_transportadora as codigo_transportadora,\n"
    "       r.sequencial_romaneio as id_documento\n"
    "  from quira_ven.romaneio r\n"
    "  left join quira_ven.transportadora t\n"
    "    on t.sequencial_transportadora = r.sequencial_transportadora\n"
    "  left join quira_pec.pesagem p on p.id_pesagem = r.id_pesagem\n"
    " where r.sequencial_romaneio = :sequencial_romaneio\n"
    "   and trim(coalesce(r.numero_lacre, '')) <> ''";

// TPedido: every order of the manifest, whatever its situation.
constexpr char kPedidos[] =
    "select /*PRG #7842*/ ped.sequencial_pedido,\n"
    "       ped.numero_pedido,\n"
    "       c.cgc as cnpj\n"
    "  from quira_ven.pedido ped\n"
    "  left join quira_fin.cliente c on c.codigo_cliente = ped.codigo_cliente\n"
    " where ped.sequencial_romaneio = :sequencial_romaneio\n"
    " order by ped.sequencial_pedido";

// TItemPedido: the order's items; the product code is numeric text in the catalogue.
constexpr char kItensPedido[] =
    "select /*PRG #7842*/ cast(nullif(trim(p.codigo_produto), '') as numeric)\n"
    "         as codigo_produto,\n"
    "       itp.quantidade_expedido as quantidade,\n"
    "       itp.quantidade_peso as peso\n"
    "  from quira_ven.item_pedido itp\n"
    "  left join quira_ven.produto p on p.sequencial_produto = itp.sequencial_produto\n"
    " where itp.sequencial_pedido = :sequencial_pedido\n"
    " order by itp.sequencial_item_pedido";

}  // namespace

// Only uppercase 'D' and 'I' are matched, so 'd', 'i' or any other character yields "update".
QString RetornaOperacao(QChar letra) {
    if (letra == u'D') return QStringLiteral("delete");
    if (letra == u'I') return QStringLiteral("insert");
    return QStringLiteral("update");
}

QByteArray DocumentoExpedicao(db::Connection& conn, const QString& romaneio, QChar operacao) {
    // An empty result from jsonNumberFromDecimal is reported with the same incomplete-manifest
    // text as an unsealed manifest.
    const QString numero = jsonNumberFromDecimal(romaneio);
    const QString incompleto =
        "Romaneio " + romaneio + " está incompleto, verifique o número do lacre no Encerramento!";
    if (numero.isEmpty()) throw ErroDocumentoExpedicao(incompleto.toStdString());
    // One numeric value binds both manifest queries and is also written as id_integracao.
    const db::Value sequencial = db::Numeric{numero};

    // A manifest that does not exist and one without a seal both return no row, hence the same
    // message.
    const db::Result dados = conn.exec(kDadosExpedicao, {{"sequencial_romaneio", sequencial}});
    if (dados.isEmpty()) throw ErroDocumentoExpedicao(incompleto.toStdString());
    const db::Result pedidos = conn.exec(kPedidos, {{"sequencial_romaneio", sequencial}});
    if (pedidos.isEmpty())
        throw ErroDocumentoExpedicao(
            ("Romaneio " + romaneio + " não existe pedidos.").toStdString());

    JsonWriter json;
    json.beginObject()
        .key(u"documento")
        .text(u"Expedicao")
        .key(u"operacao")
        .text(RetornaOperacao(operacao))
        .key(u"id_integracao")
        .number(numero)
        .key(u"dados")
        .beginObject();
    // Row 0's fields go straight into "dados", before the "pedidos" array opens inside the same
    // object.
    EscreveCamposLinha(json, dados, 0);
    json.key(u"pedidos").beginArray();
    for (int i = 0; i < pedidos.rowCount(); ++i) {
        // One items query per order, following the orders' sequencial_pedido order. The first
        // order without items aborts the whole document.
        const db::Result itens =
            conn.exec(kItensPedido, {{"sequencial_pedido", pedidos.value(i, "sequencial_pedido")}});
        if (itens.isEmpty())
            throw ErroDocumentoExpedicao(("O Pedido Número " +
                                          pedidos.value(i, "numero_pedido").toString() +
                                          " não existe Itens, Processo parou.")
                                             .toStdString());
        json.beginObject();
        // The extra list names sequencial_pedido, the key used above to fetch this order's items.
        EscreveCamposLinha(json, pedidos, i, {QStringLiteral("sequencial_pedido")});
        json.key(u"itens").beginArray();
        for (int j = 0; j < itens.rowCount(); ++j) {
            json.beginObject();
            EscreveCamposLinha(json, itens, j);
            json.endObject();
        }
        json.endArray().endObject();
    }
    // Closes, in order, the "pedidos" array, the "dados" object and the outer document.
    json.endArray().endObject().endObject();
    return json.json();
}

}  // namespace integracoes
