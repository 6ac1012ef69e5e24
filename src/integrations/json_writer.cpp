/*
 * Builds compact JSON text into one UTF-8 byte buffer through chained calls, keeping members in
 * the order they are called. A stack holds one flag per open object or array and decides whether
 * the next value needs a comma. afterKey_ lets the value written right after key() follow the
 * colon without one. Texts go through quoted(), which escapes character by character.
 * jsonNumberFromDecimal turns exact decimal text into the shortest JSON number text.
 */
#include "json_writer.h"

#include <QRegularExpression>

namespace integracoes {

// A key writes the comma before itself, so the value after it must not write another; at top level
// the stack is empty and nothing is written. E.g. beginObject, key "a", number 1, key "b": the
// second key finds the flag true and writes ',', giving {"a":1,"b":.
void JsonWriter::beforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!hasMember_.empty()) {
        if (hasMember_.back()) out_ += ',';
        hasMember_.back() = true;
    }
}

void JsonWriter::quoted(QStringView text) {
    out_ += '"';
    // Runs of ordinary characters are converted together, so that a character outside
    // the basic plane (a surrogate pair) stays whole.
    qsizetype run = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const char* escape = nullptr;
        switch (c) {
            case u'"':
                escape = "\\\"";
                break;
            case u'\\':
                escape = "\\\\";
                break;
            case u'\n':
                escape = "\\n";
                break;
            case u'\r':
                escape = "\\r";
                break;
            case u'\t':
                escape = "\\t";
                break;
            default:
                // Characters from 0x20 upward that need no escape stay in the current run. Control
                // characters without a short escape fall through with escape still null.
                if (c >= 0x20) continue;
        }
        out_ += text.mid(run, i - run).toUtf8();
        if (escape)
            out_ += escape;
        else
            out_ += QStringLiteral("\\u%1").arg(int(c), 4, 16, QLatin1Char('0')).toLatin1();
        run = i + 1;
    }
    // Writes the run left after the last escape, which is the whole text when nothing was escaped.
    out_ += text.mid(run).toUtf8();
    out_ += '"';
}

JsonWriter& JsonWriter::beginObject() {
    beforeValue();
    out_ += '{';
    hasMember_.push_back(false);
    return *this;
}

// No beforeValue here: a closing bracket never takes a comma, and the parent's flag was already
// set when this container began.
JsonWriter& JsonWriter::endObject() {
    out_ += '}';
    hasMember_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::beginArray() {
    beforeValue();
    out_ += '[';
    hasMember_.push_back(false);
    return *this;
}

JsonWriter& JsonWriter::endArray() {
    out_ += ']';
    hasMember_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::key(QStringView name) {
    beforeValue();
    quoted(name);
    out_ += ':';
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::text(QStringView value) {
    beforeValue();
    quoted(value);
    return *this;
}

JsonWriter& JsonWriter::number(const QString& literal) {
    beforeValue();
    out_ += literal.toLatin1();
    return *this;
}

JsonWriter& JsonWriter::number(long long value) { return number(QString::number(value)); }

JsonWriter& JsonWriter::boolean(bool value) {
    beforeValue();
    out_ += value ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::null() {
    beforeValue();
    out_ += "null";
    return *this;
}

QString jsonNumberFromDecimal(const QString& decimal) {
    static const QRegularExpression form(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
    QString t = decimal.trimmed();
    if (!form.match(t).hasMatch()) return {};
    // Zeros are stripped only after a dot, so "100" keeps its zeros: "25.480" gives "25.48", and
    // "100.000" gives "100." and then "100".
    if (t.contains(u'.')) {
        while (t.endsWith(u'0')) t.chop(1);
        if (t.endsWith(u'.')) t.chop(1);
    }
    // Leading zeros are not JSON: "007" is 7.
    const bool negative = t.startsWith(u'-');
    QString digits = negative ? t.mid(1) : t;
    // Checking the second character keeps the zero before a dot: "-00.5" loses one zero to become
    // "0.5", stops there and gives "-0.5".
    while (digits.size() > 1 && digits.startsWith(u'0') && digits.at(1) != u'.')
        digits.remove(0, 1);
    // A value that reduces to zero is written without its sign: "-0.000" becomes "-0" and then
    // "0".
    if (digits == QStringLiteral("0")) return digits;
    return negative ? QStringLiteral("-") + digits : digits;
}

}  // namespace integracoes
