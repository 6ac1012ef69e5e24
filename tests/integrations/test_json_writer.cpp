// The order-keeping JSON writer: what it writes is JSON that reads back to the same
// values, members in the order given; decimals from the database as JSON numbers.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "integrations/json_writer.h"
#include "support/qt_print.h"

namespace {

using integracoes::jsonNumberFromDecimal;
using integracoes::JsonWriter;

// Each text goes in twice, as the value of "z" and as a member name, so escaping is checked on
// both sides, and the members z, a and the text must come out in that order.
TEST(JsonWriter, TextsReadBackAsWrittenAndMembersKeepTheirOrder) {
    // The texts hold a quote, backslashes, CR, LF and tab, control characters below 0x20,
    // non-ASCII text with a character outside the BMP, and a null QString, which compares equal to
    // the empty text it reads back as.
    const QString textos[] = {
        QStringLiteral("LAÇ-45\"87"),
        QStringLiteral("C:\\work\\ok.wav"),
        QStringLiteral("linha 1\r\nlinha 2\tfim"),
        QString(QChar(0x01)) + QStringLiteral("bell") + QChar(0x07) + QChar(0x1f),
        QStringLiteral("açougue 🐂 / </script>"),
        QString(),
    };
    for (const QString& texto : textos) {
        SCOPED_TRACE(texto.toStdString());
        JsonWriter json;
        json.beginObject()
            .key(u"z")
            .text(texto)
            .key(u"a")
            .beginArray()
            .number(1)
            .null()
            .boolean(false)
            .beginObject()
            .endObject()
            .endArray()
            .key(texto)
            .number(QStringLiteral("-0.5"))
            .endObject();
        QJsonParseError erro{};
        const QJsonDocument doc = QJsonDocument::fromJson(json.json(), &erro);
        // A parse error stops this text's checks and prints the raw output, which shows where the
        // escaping broke.
        ASSERT_EQ(erro.error, QJsonParseError::NoError) << json.json().toStdString();
        const QJsonObject o = doc.object();
        EXPECT_EQ(o.value(QStringLiteral("z")).toString(), texto);
        EXPECT_EQ(o.value(QStringLiteral("a")).toArray(),
                  QJsonArray({1, QJsonValue(), false, QJsonObject()}));
        EXPECT_EQ(o.value(texto).toDouble(), -0.5);
        // QJsonObject does not keep member order, so the order is checked on the raw bytes: "z"
        // must be the first member.
        EXPECT_TRUE(json.json().startsWith("{\"z\":"));
    }
}

// Trailing fraction zeros drop ("25.480" gives "25.48", "100.000" gives "100"), leading integer
// zeros drop ("007" gives "7", "00.25" gives "0.25"), zero of either sign gives "0", and
// surrounding blanks are ignored. Exponents, NaN, empty text and a bare trailing point give the
// empty string.
TEST(JsonWriter, DecimalsBecomeTheirShortestJsonNumber) {
    const struct {
        const char* decimal;
        const char* json;  // empty: not a decimal
    } casos[] = {
        {"25.480", "25.48"},
        {"100.000", "100"},
        {"-0.500", "-0.5"},
        {"0.000", "0"},
        {"-0.000", "0"},
        {"007", "7"},
        {"00.25", "0.25"},
        {"5100", "5100"},
        {" 12 ", "12"},
        {"abc", ""},
        {"1e3", ""},
        {"NaN", ""},
        {"", ""},
        {"1.", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.decimal);
        EXPECT_EQ(jsonNumberFromDecimal(QString::fromLatin1(c.decimal)),
                  QString::fromLatin1(c.json));
    }
}

}  // namespace
