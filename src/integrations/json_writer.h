#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <vector>

namespace integracoes {

// Writes compact JSON text with object members in the order they are given, for peers
// that expect an order (QJsonObject sorts its keys). Texts are written as UTF-8;
// quotes, backslashes and control characters are escaped. The caller keeps the
// structure balanced: every begin has its end, every member value follows its key.
class JsonWriter {
public:
    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    // The name of the next member of the open object.
    JsonWriter& key(QStringView name);

    JsonWriter& text(QStringView value);
    // A number already written as JSON number text ("12", "-0.5", "1e3").
    JsonWriter& number(const QString& literal);
    JsonWriter& number(long long value);
    JsonWriter& boolean(bool value);
    JsonWriter& null();

    const QByteArray& json() const { return out_; }

private:
    void beforeValue();
    void quoted(QStringView text);

    QByteArray out_;
    // One entry per open object or array: whether it has a member yet.
    std::vector<bool> hasMember_;
    bool afterKey_ = false;
};

// The shortest JSON number text of an exact decimal as the database writes it
// ("25.480" gives "25.48", "100.000" gives "100"); empty when the text is not a
// decimal number.
QString jsonNumberFromDecimal(const QString& decimal);

}  // namespace integracoes
