#include "value.h"

#include <charconv>
#include <cmath>
#include <string>

namespace db {

// NaN and the infinities get fixed words before to_chars runs. Without a precision argument,
// to_chars writes the shortest digits that read back to the same double, so 0.1 gives "0.1" and
// 1234.0 gives "1234".
QString formatDouble(double v) {
    if (std::isnan(v)) return QStringLiteral("NaN");
    if (std::isinf(v)) return v > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return QString::fromLatin1(buf, static_cast<int>(end - buf));
}

// The text is trimmed first, so " 1e3 " gives 1000. A leading '+' is skipped by hand because
// from_chars accepts only '-'. The whole text must be consumed, so "1.5x" fails. Empty text is
// rejected before b is dereferenced.
bool parseDouble(QStringView text, double& out) {
    const QByteArray latin = text.trimmed().toLatin1();
    if (latin.isEmpty()) return false;
    const char* b = latin.constData();
    const char* e = b + latin.size();
    if (*b == '+') ++b;
    auto [ptr, ec] = std::from_chars(b, e, out);
    return ec == std::errc() && ptr == e;
}

// Only Null and empty Text count here; empty Bytes or a Numeric with empty text does not.
bool Value::isNullOrEmpty() const {
    if (isNull()) return true;
    if (auto s = std::get_if<QString>(&v_)) return s->isEmpty();
    return false;
}

bool Value::toBool(bool fallback) const {
    switch (kind()) {
        case Kind::Boolean:
            return std::get<bool>(v_);
        case Kind::Integer:
            return std::get<std::int64_t>(v_) != 0;
        case Kind::Float:
        case Kind::Numeric:
            return toDouble() != 0.0;
        case Kind::Text: {
            const QString t = std::get<QString>(v_).trimmed().toLower();
            if (t == u"t" || t == u"true" || t == u"s" || t == u"y") return true;
            if (t == u"f" || t == u"false" || t == u"n") return false;
            double d;
            return parseDouble(t, d) ? d != 0.0 : fallback;
        }
        default:
            return fallback;
    }
}

std::int64_t Value::toInt(std::int64_t fallback) const {
    switch (kind()) {
        case Kind::Boolean:
            return std::get<bool>(v_) ? 1 : 0;
        case Kind::Integer:
            return std::get<std::int64_t>(v_);
        case Kind::Float:
        case Kind::Numeric:
        case Kind::Text: {
            double d;
            if (kind() == Kind::Float) {
                d = std::get<double>(v_);
            } else {
                // Whole numbers read exactly, up to the last 64-bit value.
                const QString text = toString().trimmed();
                // This exact integer parse comes first so that "9223372036854775807" returns
                // itself; as a double it would round to 2^63 and be rejected below. Text such as
                // "12.5" is not fully consumed here and falls through to parseDouble.
                const QByteArray latin = text.toLatin1();
                const char* b = latin.constData();
                const char* e = b + latin.size();
                if (b != e && *b == '+') ++b;
                std::int64_t whole = 0;
                auto [ptr, ec] = std::from_chars(b, e, whole);
                if (ptr != b && ec == std::errc() && ptr == e) return whole;
                if (!parseDouble(text, d)) return fallback;
            }
            // Rounded values outside [-2^63, 2^63) have no 64-bit form.
            const double rounded = std::round(d);
            // -2^63 is the lowest int64, while 2^63 is one past the highest, hence >= on the upper
            // bound. NaN, infinities and values such as "1e19" give the fallback.
            if (!std::isfinite(rounded) || rounded < -9223372036854775808.0 ||
                rounded >= 9223372036854775808.0)
                return fallback;
            return static_cast<std::int64_t>(rounded);
        }
        default:
            return fallback;
    }
}

double Value::toDouble(double fallback) const {
    switch (kind()) {
        case Kind::Boolean:
            return std::get<bool>(v_) ? 1.0 : 0.0;
        case Kind::Integer:
            return static_cast<double>(std::get<std::int64_t>(v_));
        case Kind::Float:
            return std::get<double>(v_);
        case Kind::Numeric:
        case Kind::Text: {
            double d;
            // Numeric text is parsed as a double, so "-123.4500" gives -123.45 and digits beyond
            // double precision are lost.
            return parseDouble(toString(), d) ? d : fallback;
        }
        default:
            return fallback;
    }
}

QString Value::toString() const {
    switch (kind()) {
        case Kind::Null:
            return {};
        case Kind::Boolean:
            return std::get<bool>(v_) ? QStringLiteral("1") : QStringLiteral("0");
        case Kind::Integer:
            return QString::number(std::get<std::int64_t>(v_));
        case Kind::Float:
            return formatDouble(std::get<double>(v_));
        case Kind::Numeric:
            return std::get<Numeric>(v_).text;
        case Kind::Text:
            return std::get<QString>(v_);
        case Kind::Date:
            return std::get<QDate>(v_).toString(Qt::ISODate);
        case Kind::DateTime:
            return std::get<QDateTime>(v_).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        case Kind::Bytes:
            return QString::fromUtf8(std::get<QByteArray>(v_));
    }
    return {};
}

QDate Value::toDate() const {
    if (auto d = std::get_if<QDate>(&v_)) return *d;
    if (auto dt = std::get_if<QDateTime>(&v_)) return dt->date();
    // Text is cut to its first ten characters, the length of an ISO date, so a date-and-time text
    // still yields its date.
    if (auto s = std::get_if<QString>(&v_)) return QDate::fromString(s->left(10), Qt::ISODate);
    return {};
}

QDateTime Value::toDateTime() const {
    if (auto dt = std::get_if<QDateTime>(&v_)) return *dt;
    if (auto d = std::get_if<QDate>(&v_)) return QDateTime(*d, QTime(0, 0));
    if (auto s = std::get_if<QString>(&v_)) return QDateTime::fromString(*s, Qt::ISODateWithMs);
    return {};
}

QByteArray Value::toBytes() const {
    if (auto b = std::get_if<QByteArray>(&v_)) return *b;
    // Every kind other than Bytes goes through toString and then UTF-8, so null gives an empty
    // array.
    return toString().toUtf8();
}

QVariant Value::toVariant() const {
    switch (kind()) {
        case Kind::Null:
            return {};
        case Kind::Boolean:
            return std::get<bool>(v_);
        case Kind::Integer:
            return QVariant::fromValue<qlonglong>(std::get<std::int64_t>(v_));
        case Kind::Float:
            return std::get<double>(v_);
        case Kind::Numeric:
            // Numeric leaves as a double here; the exact decimal text does not survive the trip
            // through QVariant.
            return toDouble();
        case Kind::Text:
            return std::get<QString>(v_);
        case Kind::Date:
            return std::get<QDate>(v_);
        case Kind::DateTime:
            return std::get<QDateTime>(v_);
        case Kind::Bytes:
            return std::get<QByteArray>(v_);
    }
    return {};
}

Value Value::fromVariant(const QVariant& v) {
    // An invalid or null variant becomes Null. Every integer Qt type collapses into Integer
    // through toLongLong, and any type not listed, QString included, becomes Text through
    // toString.
    if (!v.isValid() || v.isNull()) return {};
    switch (v.typeId()) {
        case QMetaType::Bool:
            return v.toBool();
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::UChar:
        case QMetaType::SChar:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
            return static_cast<long long>(v.toLongLong());
        case QMetaType::Float:
        case QMetaType::Double:
            return v.toDouble();
        case QMetaType::QDate:
            return v.toDate();
        case QMetaType::QDateTime:
            return v.toDateTime();
        case QMetaType::QByteArray:
            return v.toByteArray();
        default:
            return v.toString();
    }
}

}  // namespace db
