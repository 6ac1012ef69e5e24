/*
 * Reads a PostgreSQL session's client encoding, DateStyle and TimeZone, and converts text and date
 * values to and from those formats. of builds a SessionFormat from the parameter statuses libpq
 * reports. refresh rebuilds it only when one of the three texts changed, so holders keep sharing
 * one immutable object. The constructor settles the text kind, converter name, date field order
 * and zone once. decode and encode then pick their path from the kind, and parseTimestamp reuses
 * parseDate and the local helpers for the date, time and offset parts.
 */
#include "session_format.h"

#include <libpq-fe.h>

#include <QStringDecoder>
#include <QStringEncoder>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

#include "errors.h"

namespace db {
namespace {

// A parameter libpq has not reported reads as empty, which the constructor treats as UTF-8 for the
// encoding and as no zone.
std::string_view status(pg_conn* conn, const char* name) {
    const char* v = PQparameterStatus(conn, name);
    return v ? std::string_view(v) : std::string_view();
}

// The converter name of a PostgreSQL client encoding; empty when there is none.
std::string codecFor(std::string_view pg) {
    struct Entry {
        std::string_view pg;
        const char* codec;
    };
    static constexpr Entry table[] = {
        {"LATIN2", "ISO-8859-2"},
        {"LATIN3", "ISO-8859-3"},
        {"LATIN4", "ISO-8859-4"},
        {"LATIN5", "ISO-8859-9"},
        {"LATIN6", "ISO-8859-10"},
        {"LATIN7", "ISO-8859-13"},
        {"LATIN8", "ISO-8859-14"},
        {"LATIN9", "ISO-8859-15"},
        {"LATIN10", "ISO-8859-16"},
        {"ISO_8859_5", "ISO-8859-5"},
        {"ISO_8859_6", "ISO-8859-6"},
        {"ISO_8859_7", "ISO-8859-7"},
        {"ISO_8859_8", "ISO-8859-8"},
        {"KOI8R", "KOI8-R"},
        {"KOI8U", "KOI8-U"},
        {"EUC_JP", "EUC-JP"},
        {"EUC_KR", "EUC-KR"},
        {"EUC_CN", "GB2312"},
        {"SJIS", "Shift_JIS"},
        {"BIG5", "Big5"},
        {"GBK", "GBK"},
        {"GB18030", "GB18030"},
        {"UHC", "windows-949"},
    };
    for (const Entry& e : table)
        if (e.pg == pg) return e.codec;
    // Every other name starting with WIN maps by its suffix, e.g. WIN1252 to windows-1252. The
    // constructor still rejects a name the converter does not know.
    if (pg.substr(0, 3) == "WIN") return "windows-" + std::string(pg.substr(3));
    return {};
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Whole number of the digits at s[pos...]; advances pos. nullopt when none.
std::optional<int> number(std::string_view s, size_t& pos, size_t maxDigits = 9) {
    const size_t start = pos;
    long long v = 0;
    // The digit limit keeps v within int, since nine digits reach at most 999999999. parseTime and
    // parseOffset pass 2, so "1330" reads only as 13.
    while (pos < s.size() && isDigit(s[pos]) && pos - start < maxDigits)
        v = v * 10 + (s[pos++] - '0');
    if (pos == start) return std::nullopt;
    return static_cast<int>(v);
}

std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && s[i] == ' ') ++i;
        const size_t start = i;
        while (i < s.size() && s[i] != ' ') ++i;
        if (i > start) out.push_back(s.substr(start, i - start));
    }
    return out;
}

int monthNumber(std::string_view name) {
    static constexpr std::array<std::string_view, 12> months = {
        "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (size_t i = 0; i < months.size(); ++i)
        if (name.substr(0, 3) == months[i]) return static_cast<int>(i) + 1;
    return 0;
}

// Three numbers separated by one character each: "2024-02-29", "29/02/2024", "29.02.2024".
std::optional<std::array<int, 3>> threeNumbers(std::string_view s) {
    std::array<int, 3> out{};
    size_t pos = 0;
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            // Any single non-digit character separates, so "29/02/2024" gives {29, 2, 2024}. A
            // second separator in a row makes the next number missing and the text rejected.
            if (pos >= s.size() || isDigit(s[pos])) return std::nullopt;
            ++pos;
        }
        const std::optional<int> n = number(s, pos);
        if (!n) return std::nullopt;
        out[static_cast<size_t>(i)] = *n;
    }
    if (pos != s.size()) return std::nullopt;
    return out;
}

// "HH:MM:SS[.ffffff]" at the start of s; the rest (an ISO zone offset) stays in rest.
std::optional<QTime> parseTime(std::string_view s, std::string_view& rest) {
    size_t pos = 0;
    const std::optional<int> h = number(s, pos, 2);
    if (!h || pos >= s.size() || s[pos++] != ':') return std::nullopt;
    const std::optional<int> m = number(s, pos, 2);
    if (!m || pos >= s.size() || s[pos++] != ':') return std::nullopt;
    const std::optional<int> sec = number(s, pos, 2);
    if (!sec) return std::nullopt;
    int ms = 0;
    if (pos < s.size() && s[pos] == '.') {
        ++pos;
        // Fraction digits weigh 100, 10 and 1 ms, then 0, so ".5" gives 500 ms and ".123456" gives
        // 123 ms, dropping the microseconds.
        int scale = 100;
        while (pos < s.size() && isDigit(s[pos])) {
            ms += (s[pos++] - '0') * scale;
            scale /= 10;
        }
    }
    rest = s.substr(pos);
    QTime t(*h, *m, *sec, ms);
    if (!t.isValid()) return std::nullopt;
    return t;
}

// "+05", "-03:30", "+01:02:03" as seconds east of UTC.
std::optional<int> parseOffset(std::string_view s) {
    if (s.empty() || (s[0] != '+' && s[0] != '-')) return std::nullopt;
    const int sign = s[0] == '-' ? -1 : 1;
    size_t pos = 1;
    int seconds = 0;
    int unit = 3600;
    // unit steps through 3600, 60 and 1: "-03:30" gives -(3*3600 + 30*60) = -12600. A missing
    // colon ends the loop, and any text left over rejects the offset.
    for (int part = 0; part < 3 && unit > 0; ++part, unit /= 60) {
        if (part > 0) {
            if (pos >= s.size() || s[pos] != ':') break;
            ++pos;
        }
        const std::optional<int> n = number(s, pos, 2);
        if (!n) return std::nullopt;
        seconds += *n * unit;
    }
    if (pos != s.size()) return std::nullopt;
    return sign * seconds;
}

[[noreturn]] void untranslatable(const std::string& encoding) {
    throw DatabaseError(
        "O texto contém caracteres que a codificação da sessão (" + encoding + ") não representa.",
        "22P05");
}

}  // namespace

SessionFormat::SessionFormat(std::string_view encoding, std::string_view dateStyle,
                             std::string_view timeZone)
    : encoding_(encoding), dateStyleText_(dateStyle), timeZoneText_(timeZone) {
    // UTF8, SQL_ASCII and an unreported encoding all take the UTF-8 path, and LATIN1 uses Qt's own
    // Latin-1 functions. Any other name needs a converter that QStringDecoder knows, or
    // construction throws.
    if (encoding == "UTF8" || encoding == "SQL_ASCII" || encoding.empty()) {
        // SQL_ASCII stores bytes unconverted; the host's texts are UTF-8 then.
        kind_ = Kind::Utf8;
    } else if (encoding == "LATIN1") {
        kind_ = Kind::Latin1;
    } else {
        kind_ = Kind::Named;
        codecName_ = codecFor(encoding);
        if (codecName_.empty() || !QStringDecoder(codecName_.c_str()).isValid())
            throw DatabaseError("A codificação de caracteres da sessão (" + encoding_ +
                                    ") não é suportada pelo módulo.",
                                "22023");
    }
    const std::string_view s = dateStyle;
    // SQL is tested before Postgres and German, and any other DateStyle, ISO included, reads as
    // ISO. DMY sets day-first order, which only parseDate's SQL and Postgres cases consult.
    if (s.find("SQL") != std::string_view::npos)
        style_ = Style::Sql;
    else if (s.find("Postgres") != std::string_view::npos)
        style_ = Style::Postgres;
    else if (s.find("German") != std::string_view::npos)
        style_ = Style::German;
    else
        style_ = Style::Iso;
    dayFirst_ = s.find("DMY") != std::string_view::npos;
    // An unknown zone name leaves zone_ invalid. parseTimestamp then falls back to local time for
    // a zone word it cannot read as an offset.
    if (!timeZone.empty()) zone_ = QTimeZone(QByteArray(timeZone.data(), timeZone.size()));
}

std::shared_ptr<const SessionFormat> SessionFormat::of(pg_conn* conn) {
    return std::make_shared<const SessionFormat>(
        status(conn, "client_encoding"), status(conn, "DateStyle"), status(conn, "TimeZone"));
}

bool SessionFormat::sameAs(std::string_view encoding, std::string_view dateStyle,
                           std::string_view timeZone) const {
    return encoding == encoding_ && dateStyle == dateStyleText_ && timeZone == timeZoneText_;
}

std::shared_ptr<const SessionFormat> SessionFormat::refresh(
    pg_conn* conn, std::shared_ptr<const SessionFormat> current) {
    // Comparing the raw texts keeps the same pointer while nothing has changed, so a refresh
    // repeats no converter check or zone lookup.
    if (current && current->sameAs(status(conn, "client_encoding"), status(conn, "DateStyle"),
                                   status(conn, "TimeZone")))
        return current;
    return of(conn);
}

QString SessionFormat::decode(const char* bytes, qsizetype length) const {
    switch (kind_) {
        case Kind::Utf8:
            return QString::fromUtf8(bytes, length);
        case Kind::Latin1:
            return QString::fromLatin1(bytes, length);
        case Kind::Named: {
            // A new stateless decoder per call carries no partial character from one value to the
            // next.
            QStringDecoder decoder(codecName_.c_str(), QStringConverter::Flag::Stateless);
            return decoder.decode(QByteArrayView(bytes, length));
        }
    }
    return {};
}

std::string SessionFormat::decodeToUtf8(const char* bytes) const {
    if (!bytes) return {};
    if (kind_ == Kind::Utf8) return bytes;
    return decode(bytes, static_cast<qsizetype>(std::strlen(bytes))).toStdString();
}

std::string SessionFormat::encode(const QString& text) const {
    if (text.contains(QChar(0)))
        throw DatabaseError(
            "O texto contém o caractere nulo (código 0), que o banco de dados não aceita.",
            "22021");
    switch (kind_) {
        case Kind::Utf8:
            return text.toStdString();
        case Kind::Latin1: {
            // toLatin1 would replace a character above 0xFF with a question mark, so each
            // character is checked first and such text throws instead.
            for (QChar c : text)
                if (c.unicode() > 0xFF) untranslatable(encoding_);
            return text.toLatin1().toStdString();
        }
        case Kind::Named: {
            QStringEncoder encoder(codecName_.c_str(), QStringConverter::Flag::Stateless);
            const QByteArray bytes = encoder.encode(text);
            // A character the codec cannot map sets the encoder's error state and becomes the same
            // DatabaseError as for Latin-1.
            if (encoder.hasError()) untranslatable(encoding_);
            return bytes.toStdString();
        }
    }
    return {};
}

std::string SessionFormat::encodeUtf8(std::string_view utf8) const {
    if (kind_ == Kind::Utf8) return std::string(utf8);
    bool ascii = true;
    for (char c : utf8) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    // Text with no byte at or above 0x80 is returned unconverted, skipping the QString round trip.
    if (ascii) return std::string(utf8);
    return encode(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

QDate SessionFormat::parseDate(const char* text, int length) const {
    std::string_view s(text, static_cast<size_t>(length));
    bool bc = false;
    // The suffix is removed before threeNumbers, which would reject the trailing text; the year is
    // negated afterwards for QDate.
    if (s.size() > 3 && s.substr(s.size() - 3) == " BC") {
        bc = true;
        s.remove_suffix(3);
    }
    const std::optional<std::array<int, 3>> n = threeNumbers(s);
    if (!n) return {};
    int y = 0, m = 0, d = 0;
    switch (style_) {
        case Style::Iso:
            y = (*n)[0], m = (*n)[1], d = (*n)[2];
            break;
        case Style::German:
            d = (*n)[0], m = (*n)[1], y = (*n)[2];
            break;
        case Style::Sql:
        case Style::Postgres:
            if (dayFirst_)
                d = (*n)[0], m = (*n)[1], y = (*n)[2];
            else
                m = (*n)[0], d = (*n)[1], y = (*n)[2];
            break;
    }
    // Out-of-range fields such as month 13 or February 30 make QDate invalid, which callers read
    // as no date.
    return QDate(bc ? -y : y, m, d);
}

QDateTime SessionFormat::parseTimestamp(const char* text, int length, bool withZone) const {
    std::vector<std::string_view> w = words(std::string_view(text, static_cast<size_t>(length)));
    bool bc = false;
    // A final word BC is dropped here and negates the year once the date is read.
    if (!w.empty() && w.back() == "BC") {
        bc = true;
        w.pop_back();
    }
    QDate date;
    std::string_view timeWord;
    std::string_view zoneWord;
    if (style_ == Style::Postgres) {
        // "Thu Feb 29 13:45:00.5 2024 -03" (month first) or "Thu 29 Feb ..." (day first).
        if (w.size() < 5) return {};
        // The word after the weekday decides the order: "Feb" gives month first, while "29" gives
        // 0 from monthNumber and so day first. If monthWord is no month name, month 0 leaves the
        // date invalid.
        const bool monthFirst = monthNumber(w[1]) != 0;
        const std::string_view monthWord = monthFirst ? w[1] : w[2];
        const std::string_view dayWord = monthFirst ? w[2] : w[1];
        size_t pos = 0;
        const std::optional<int> day = number(dayWord, pos);
        size_t ypos = 0;
        const std::optional<int> year = number(w[4], ypos);
        if (!day || !year) return {};
        date = QDate(bc ? -*year : *year, monthNumber(monthWord), *day);
        timeWord = w[3];
        if (w.size() > 5) zoneWord = w[5];
    } else {
        if (w.size() < 2) return {};
        const std::string dateText(w[0]);
        // Copied into a std::string only to give parseDate a pointer and length. BC was already
        // removed from the word list, so the year is negated here.
        date = parseDate(dateText.data(), static_cast<int>(dateText.size()));
        if (bc) date = QDate(-date.year(), date.month(), date.day());
        timeWord = w[1];
        if (w.size() > 2) zoneWord = w[2];
    }
    std::string_view rest;
    const std::optional<QTime> time = parseTime(timeWord, rest);
    if (!date.isValid() || !time) return {};
    if (!withZone) return QDateTime(date, *time, Qt::LocalTime);
    // ISO glues the offset to the time; the other styles write it, or the zone's
    // abbreviation, as a word of its own.
    std::optional<int> offset = parseOffset(rest.empty() ? zoneWord : rest);
    if (offset) return QDateTime(date, *time, Qt::OffsetFromUTC, *offset).toLocalTime();
    // A zone word that is not an offset, such as an abbreviation, is ignored and the session's
    // TimeZone is used. With neither, the text is taken as local time.
    if (zone_.isValid()) return QDateTime(date, *time, zone_).toLocalTime();
    return QDateTime(date, *time, Qt::LocalTime);
}

}  // namespace db
