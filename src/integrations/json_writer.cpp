#include "json_writer.h"

#include <QRegularExpression>

namespace integracoes {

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
    for (const QChar c : text) {
        switch (c.unicode()) {
            case u'"':
                out_ += "\\\"";
                break;
            case u'\\':
                out_ += "\\\\";
                break;
            case u'\n':
                out_ += "\\n";
                break;
            case u'\r':
                out_ += "\\r";
                break;
            case u'\t':
                out_ += "\\t";
                break;
            default:
                if (c.unicode() < 0x20)
                    out_ += QStringLiteral("\\u%1")
                                .arg(c.unicode(), 4, 16, QLatin1Char('0'))
                                .toLatin1();
                else
                    out_ += QString(c).toUtf8();
        }
    }
    out_ += '"';
}

JsonWriter& JsonWriter::beginObject() {
    beforeValue();
    out_ += '{';
    hasMember_.push_back(false);
    return *this;
}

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
    if (t.contains(u'.')) {
        while (t.endsWith(u'0')) t.chop(1);
        if (t.endsWith(u'.')) t.chop(1);
    }
    // Leading zeros are not JSON: "007" is 7.
    const bool negative = t.startsWith(u'-');
    QString digits = negative ? t.mid(1) : t;
    while (digits.size() > 1 && digits.startsWith(u'0') && digits.at(1) != u'.')
        digits.remove(0, 1);
    if (digits == QStringLiteral("0")) return digits;
    return negative ? QStringLiteral("-") + digits : digits;
}

}  // namespace integracoes
