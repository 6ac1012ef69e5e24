/*
 * Fills the message form's status bars by appending values to the captions BarrasMensagem starts
 * with. A pallet reading looks up the pallet by its number. A box reading cuts the box number from
 * the label using the layout chosen by the text's length. It then takes the product, weight and
 * date from the box's lot in the company, or, failing that, from the label itself, falling back to
 * any lot with that box number. The order item's quantities are always appended with the detail's
 * number format. Today's date is the database server's CURRENT_DATE.
 */
#include "station/mensagem_estacao.h"

#include <QDate>

#include "database/connection.h"
#include "database/query.h"
#include "station/consultas_estacao.h"
#include "station/etiqueta.h"
#include "station/layouts.h"
#include "station/regras_estacao.h"

namespace estacao {

namespace {

QString dataTexto(const QDate& d) {
    // An invalid or null date appends nothing, so the date caption stays bare.
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QDate hojeServidor(db::Connection& conn) {
    return conn.scalar("SELECT /*PRG #7843*/ CURRENT_DATE").toDate();
}

void barrasPallet(db::Connection& conn, const QString& texto, BarrasMensagem& b) {
    // A leading "P" or "p" is dropped, so "P123" looks up pallet 123.
    const QString id = texto.startsWith(u'P', Qt::CaseInsensitive) ? texto.mid(1) : texto;
    const std::optional<double> numero = decimalEtiqueta(id);
    // A text that is not a number leaves every pallet caption bare.
    if (!numero) return;
    db::Query q(sql::pallet());
    q.bind("ID_PALLET", *numero);
    const db::Result& r = q.open(conn);
    if (r.isEmpty()) return;
    b.codigo += r.value(0, "ID_PALLET").toString();
    // A pallet of type "N" shows its product code; any other type shows "Misto".
    b.produto += r.value(0, "TIPO_PALLET").toString().trimmed() == u"N"
                     ? r.value(0, "CODIGO_PRODUTO").toString()
                     : QStringLiteral("Misto");
    b.peso += formataFloat(r.value(0, "PESO").toDouble(), QStringLiteral(",0.000"));
    // The pallet's date is the server's date at lookup time, not a date stored with the pallet.
    b.data += dataTexto(hojeServidor(conn));
}

void barrasCaixa(db::Connection& conn, const QString& texto, const db::Value& empresa, bool imprime,
                 BarrasMensagem& b) {
    const QString aparado = texto.trimmed();
    // The layout is chosen by the length of the text as read, untrimmed, while the box number is
    // cut from the trimmed text.
    const LayoutEtiqueta layout = carregaLayout(conn, static_cast<int>(texto.size()));
    const PosicaoCaixa pos = posicaoCaixa(layout, imprime);
    const QString caixa = recorta(aparado, pos.posicao, pos.tamanho);
    b.codigo += caixa;

    db::Query lote(sql::loteEntrada());
    lote.bind("NUMERO_CAIXA", caixa).bind("CODIGO_EMPRESA", empresa);
    const db::Result& l = lote.open(conn);
    // A lot of this company wins outright; the label's own fields are then not read.
    if (!l.isEmpty()) {
        b.produto += l.value(0, "CODIGO_PRODUTO").toString();
        b.peso += formataFloat(l.value(0, "PESO").toDouble(), QStringLiteral(",0.000"));
        b.data += dataTexto(l.value(0, "DATA_IMPRESSA").toDate());
        return;
    }

    // Not in stock: the label's own data, helped by any lot of that box number.
    db::Query outro(sql::qualquerLote());
    // This lookup binds only the box number, so a lot of any company can supply the fallback
    // product, weight and date.
    outro.bind("NUMERO_CAIXA", caixa);
    const db::Result& o = outro.open(conn);
    const bool temOutro = !o.isEmpty();

    const QString ean = eanEtiqueta(aparado, layout);
    if (!ean.isEmpty()) {
        // The suffix pattern is tried before the prefix pattern, and the first product found is
        // used. If the label has an EAN but neither pattern matches, the product stays bare, even
        // when another lot exists.
        for (const QString& padrao : {padraoEanSufixo(ean), padraoEanPrefixo(ean)}) {
            db::Query p(sql::produtoEan());
            p.bind("PADRAO", padrao);
            const db::Result& r = p.open(conn);
            if (!r.isEmpty()) {
                b.produto += r.value(0, "CODIGO_PRODUTO").toString();
                break;
            }
        }
    } else if (temOutro) {
        b.produto += o.value(0, "CODIGO_PRODUTO").toString();
    }

    double peso = 0;
    if (const std::optional<PesoEtiqueta> p = pesoEtiqueta(aparado, layout, 0, nullptr))
        peso = p->peso;
    // A label weight of 0, or one that cannot be read, falls back to the other lot's weight; with
    // no other lot, 0 is shown.
    if (peso == 0 && temOutro) peso = o.value(0, "PESO").toDouble();
    b.peso += formataFloat(peso, QStringLiteral(",0.000"));

    const ItemLayout itemData = layout.item(coluna::DATA_PRODUCAO);
    const QDate hoje = hojeServidor(conn);
    QDate data;
    // A layout with a production-date position reads the date from the label, leaving it bare if
    // unreadable. Otherwise the other lot's date is used, else today.
    if (itemData.posicao != 0) {
        data = dataProducaoEtiqueta(aparado, layout, hoje, nullptr).value_or(QDate());
    } else {
        const QDate doLote = temOutro ? o.value(0, "DATA_PRODUCAO").toDate() : QDate();
        data = doLote.isValid() ? doLote : hoje;
    }
    b.data += dataTexto(data);
}

}  // namespace

BarrasMensagem calculaBarras(db::Connection& conn, const DetalheMensagem& detalhe,
                             bool leituraPallet, const db::Value& empresa, bool imprime) {
    BarrasMensagem b;
    // Blank label text skips every lookup, but the quantities below are still appended.
    if (!detalhe.texto.trimmed().isEmpty()) {
        if (leituraPallet)
            barrasPallet(conn, detalhe.texto.trimmed(), b);
        else
            barrasCaixa(conn, detalhe.texto, empresa, imprime, b);
    }
    // The quantities use the detail's format, "0" unless an item was matched.
    b.pedida += formataFloat(detalhe.pedido, detalhe.formato);
    b.expedida += formataFloat(detalhe.expedido, detalhe.formato);
    b.minima += formataFloat(detalhe.minimo, detalhe.formato);
    b.maxima += formataFloat(detalhe.maximo, detalhe.formato);
    return b;
}

}  // namespace estacao
