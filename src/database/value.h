#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <variant>

namespace db {

// An exact decimal as the server writes it ("-123.4500"); kept as text so that no
// digit is lost on the way between the database and the screen.
struct Numeric {
    QString text;
    bool operator==(const Numeric&) const = default;
};

// One value going to or coming from the database. Conversions never depend on the
// machine's locale: numbers use '.' as decimal separator, dates are ISO.
class Value {
public:
    enum class Kind { Null, Boolean, Integer, Float, Numeric, Text, Date, DateTime, Bytes };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool v) : v_(v) {}
    Value(int v) : v_(static_cast<std::int64_t>(v)) {}
    Value(unsigned v) : v_(static_cast<std::int64_t>(v)) {}
    Value(long v) : v_(static_cast<std::int64_t>(v)) {}
    Value(long long v) : v_(static_cast<std::int64_t>(v)) {}
    Value(double v) : v_(v) {}
    Value(Numeric v) : v_(std::move(v)) {}
    Value(const QString& v) : v_(v) {}
    Value(const char* v) : v_(QString::fromUtf8(v)) {}
    Value(const std::string& v) : v_(QString::fromStdString(v)) {}
    Value(QDate v) : v_(v) {}
    Value(const QDateTime& v) : v_(v) {}
    Value(const QByteArray& v) : v_(v) {}

    Kind kind() const { return static_cast<Kind>(v_.index()); }
    bool isNull() const { return kind() == Kind::Null; }
    // Text that is null or empty counts as absent, as the host's database treats ''.
    bool isNullOrEmpty() const;

    bool toBool(bool fallback = false) const;
    std::int64_t toInt(std::int64_t fallback = 0) const;
    double toDouble(double fallback = 0.0) const;
    QString toString() const;  // null gives an empty text
    QDate toDate() const;
    QDateTime toDateTime() const;
    QByteArray toBytes() const;

    QVariant toVariant() const;
    static Value fromVariant(const QVariant& v);

    bool operator==(const Value&) const = default;

private:
    std::variant<std::monostate, bool, std::int64_t, double, Numeric, QString, QDate, QDateTime,
                 QByteArray>
        v_;
};

// Locale-independent number text, shortest form that reads back to the same double.
QString formatDouble(double v);
// Parses "123", "-1.5", "1e3" with '.' as separator only; false on anything else.
bool parseDouble(QStringView text, double& out);

}  // namespace db
