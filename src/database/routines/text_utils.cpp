/*
 * Text helpers for the routines: literal replacement in strings and in a query's SQL lines,
 * decoding hex-encoded UTF-16LE text, and finding a per-user temporary directory. The replacement
 * and hex functions keep no state. The temporary directory shares a mutex-guarded map of
 * replacement directories among all callers for the life of the process.
 */
#include "text_utils.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>

#include "database/query.h"

namespace rotinas {

QString SubstituiTexto(const QString& texto, const QString& procurado, const QString& substituto) {
    if (procurado.isEmpty()) return texto;
    QString out;
    qsizetype from = 0;
    // Each search resumes after the match just replaced. With procurado "aa" and texto "aaa", one
    // replacement is made and the last "a" is copied unchanged.
    for (qsizetype at; (at = texto.indexOf(procurado, from, Qt::CaseSensitive)) >= 0;
         from = at + procurado.size()) {
        out += QStringView(texto).mid(from, at - from);
        out += substituto;
    }
    out += QStringView(texto).mid(from);
    return out;
}

void SubstituiTextoSQL(db::Query& query, const QString& procurado, const QString& substituto) {
    for (QString& line : query.lines()) line = SubstituiTexto(line, procurado, substituto);
}

namespace {
int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    return -1;
}
}  // namespace

QString HexParaTexto(QStringView hex) {
    const qsizetype bytes = hex.size() / 2;
    QByteArray buffer(bytes, '\0');
    for (qsizetype i = 0; i < bytes; ++i) {
        const int high = hexDigit(hex[2 * i]);
        const int low = hexDigit(hex[2 * i + 1]);
        if (high < 0 || low < 0) break;
        buffer[i] = static_cast<char>(high * 16 + low);
    }
    // Each character takes two bytes, low byte first: hex "4100" gives bytes 0x41, 0x00 and the
    // character U+0041. An odd trailing byte is dropped.
    const qsizetype chars = bytes / 2;
    QString text(chars, QChar(0));
    for (qsizetype i = 0; i < chars; ++i) {
        const auto lo = static_cast<unsigned char>(buffer[2 * i]);
        const auto hi = static_cast<unsigned char>(buffer[2 * i + 1]);
        text[i] = QChar(static_cast<char16_t>(hi << 8 | lo));
    }
    return text;
}

namespace {

// A directory (not a link) of this user, that no one else may enter.
bool diretorioPrivado(const QByteArray& caminho) {
    struct stat st {};
    return lstat(caminho.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
           (st.st_mode & 077) == 0;
}

}  // namespace

QString DiretorioTemporario() {
    const QString base = QDir::tempPath();
    const QString nome = base + QStringLiteral("/expedicao-%1").arg(geteuid());
    const QByteArray caminho = QFile::encodeName(nome);
    // mkdir fails when the name exists, so an existing entry is used only after lstat shows it is
    // a directory owned by this user with no group or other permission bits.
    if (mkdir(caminho.constData(), 0700) == 0 || diretorioPrivado(caminho)) return nome + u'/';

    // The name is taken by something that is not ours: a fresh private directory, made
    // once per temporary directory for the life of the program.
    static QMutex guarda;
    static QHash<QString, QString> substitutos;
    const QMutexLocker trava(&guarda);
    // The map is keyed by the temporary directory, so a changed TMPDIR gets its own replacement.
    // When mkdtemp fails the entry stays empty, an empty string is returned, and the next call
    // tries again.
    QString& substituto = substitutos[base];
    if (substituto.isEmpty()) {
        QByteArray modelo = QFile::encodeName(base + QStringLiteral("/expedicao-XXXXXX"));
        if (mkdtemp(modelo.data())) substituto = QFile::decodeName(modelo) + u'/';
    }
    return substituto;
}

}  // namespace rotinas
