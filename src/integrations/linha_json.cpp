/*
 * Writes one query row as members of a JSON object, choosing each JSON form from the column's
 * declared kind rather than from the single value. EscreveCamposLinha walks the columns in order,
 * skips omitted names and writes a lower-case key followed by the value from escreveValor.
 * escreveValor uses numero for numeric kinds. Both throw std::runtime_error for a value or a
 * column kind they cannot write.
 */
#include "linha_json.h"

#include <stdexcept>

#include "database/result.h"
#include "json_writer.h"

namespace integracoes {

namespace {

// Numeric values, the default branch, go through their text so that exact decimals keep their
// digits. Text that is not a plain decimal makes jsonNumberFromDecimal return empty, and the row
// is aborted.
QString numero(const db::Value& v) {
    switch (v.kind()) {
        case db::Value::Kind::Integer:
            return QString::number(v.toInt());
        case db::Value::Kind::Float:
            return db::formatDouble(v.toDouble());
        default: {
            const QString texto = jsonNumberFromDecimal(v.toString());
            if (texto.isEmpty())  // NaN: not a JSON number
                throw std::runtime_error("Número inválido: " + v.toString().toStdString());
            return texto;
        }
    }
}

void escreveValor(JsonWriter& json, const db::Result& linhas, int linha, int coluna) {
    const db::Value v = linhas.value(linha, coluna);
    switch (linhas.columnKind(coluna)) {
        case db::Value::Kind::Text:
            json.text(v.toString());
            return;
        case db::Value::Kind::Integer:
        case db::Value::Kind::Float:
        case db::Value::Kind::Numeric:
            // A null in a number column is written as 0, not as null.
            json.number(v.isNull() ? QStringLiteral("0") : numero(v));
            return;
        case db::Value::Kind::DateTime:
            if (v.isNull())
                json.null();
            else
                json.text(v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
            return;
        case db::Value::Kind::Date:
            if (v.isNull())
                json.null();
            else
                json.text(v.toDate().toString(QStringLiteral("yyyy-MM-dd")));
            return;
        case db::Value::Kind::Boolean:
            json.boolean(v.toBool());
            return;
        case db::Value::Kind::Bytes: {
            json.beginArray();
            // The cast keeps bytes above 127 positive: byte 0xFF is written as 255, not -1.
            for (const char b : v.toBytes()) json.number(static_cast<unsigned char>(b));
            json.endArray();
            return;
        }
        // A column of kind Null, like any kind not listed here, reaches the throw below.
        case db::Value::Kind::Null:
            break;
    }
    throw std::runtime_error("Cannot find type for field \"" +
                             linhas.columnName(coluna).toStdString() + "\"");
}

}  // namespace

void EscreveCamposLinha(JsonWriter& json, const db::Result& linhas, int linha,
                        const QStringList& omitidas) {
    for (int coluna = 0; coluna < linhas.columnCount(); ++coluna) {
        const QString nome = linhas.columnName(coluna).toLower();
        // The lower-cased name is compared case-insensitively, so "ID" in omitidas also leaves out
        // column "id".
        if (omitidas.contains(nome, Qt::CaseInsensitive)) continue;
        json.key(nome);
        escreveValor(json, linhas, linha, coluna);
    }
}

}  // namespace integracoes
