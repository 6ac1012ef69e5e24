#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <memory>
#include <string>
#include <string_view>

struct pg_conn;

namespace db {

// How a session writes text and dates: its client encoding, DateStyle and time zone,
// as the server reports them. The host's session is shared as the host set it up, so
// the layer reads and writes values in the session's own formats instead of changing
// them.
class SessionFormat {
public:
    enum class Style { Iso, Sql, Postgres, German };

    // UTF-8, ISO dates, local time zone: what the module's own connections use.
    SessionFormat() = default;
    // Throws DatabaseError when the session's client encoding is one the layer cannot
    // convert.
    SessionFormat(std::string_view encoding, std::string_view dateStyle, std::string_view timeZone);
    // The formats a connection reports now.
    static std::shared_ptr<const SessionFormat> of(pg_conn* conn);
    // The same formats as reported now: no new object when nothing changed.
    static std::shared_ptr<const SessionFormat> refresh(
        pg_conn* conn, std::shared_ptr<const SessionFormat> current);

    const std::string& encodingName() const { return encoding_; }
    bool isUtf8() const { return kind_ == Kind::Utf8; }

    // Text received from the session.
    QString decode(const char* bytes, qsizetype length) const;
    std::string decodeToUtf8(const char* bytes) const;
    // Text sent to the session. Throws DatabaseError for a character the session's
    // encoding cannot represent, and for the NUL character, which no text can hold.
    std::string encode(const QString& text) const;
    // UTF-8 text (statements) sent to the session.
    std::string encodeUtf8(std::string_view utf8) const;

    // Dates and times as the server writes them in this session's DateStyle; invalid
    // when the text is not one (infinity, a year out of range).
    QDate parseDate(const char* text, int length) const;
    QDateTime parseTimestamp(const char* text, int length, bool withZone) const;

private:
    enum class Kind { Utf8, Latin1, Named };
    bool sameAs(std::string_view encoding, std::string_view dateStyle,
                std::string_view timeZone) const;

    Kind kind_ = Kind::Utf8;
    std::string encoding_ = "UTF8";
    std::string codecName_;
    std::string dateStyleText_ = "ISO, DMY";
    std::string timeZoneText_;
    Style style_ = Style::Iso;
    bool dayFirst_ = true;
    QTimeZone zone_;
};

}  // namespace db
