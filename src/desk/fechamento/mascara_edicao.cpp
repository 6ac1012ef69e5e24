/*
 * Translates a host edit mask into a Qt input mask one character at a time. It keeps the blank
 * character from the mask's third field.
 */
#include "mascara_edicao.h"

#include <QStringList>

namespace desk {

namespace {

// Characters Qt reads as mask characters: a literal one must be quoted.
bool especialQt(QChar c) { return QStringLiteral("AaNnXx90DdHhBb#><!\\").contains(c); }

// Maps host class letters to Qt's; 0 and 9 swap because Qt reads 9 as a required digit and 0 as an
// optional one. A null QChar marks a literal.
QChar traduz(QChar c) {
    switch (c.unicode()) {
        case 'L':
            return u'A';
        case 'l':
            return u'a';
        case 'A':
            return u'N';
        case 'a':
            return u'n';
        case 'C':
            return u'X';
        case 'c':
            return u'x';
        case '0':
            return u'9';
        case '9':
            return u'0';
        case '#':
            return u'#';
        default:
            return {};
    }
}

}  // namespace

QString mascaraEdicaoQt(const QString& mascaraHost) {
    const QStringList partes = mascaraHost.split(u';');
    const QString mascara = partes.value(0);
    if (mascara.trimmed().isEmpty()) return {};
    QString qt;
    for (int i = 0; i < mascara.size(); ++i) {
        const QChar c = mascara.at(i);
        // A lone trailing backslash is dropped.
        if (c == u'\\') {
            if (++i < mascara.size()) qt += QStringLiteral("\\") + mascara.at(i);
        } else if (c == u'<' && i + 1 < mascara.size() && mascara.at(i + 1) == u'>') {
            qt += u'!';
            ++i;
        } else if (c == u'>' || c == u'<') {
            qt += c;
        } else if (c == u'!' && i == 0) {
            continue;
        } else if (const QChar t = traduz(c); !t.isNull()) {
            qt += t;
        } else if (especialQt(c)) {
            qt += QStringLiteral("\\") + c;
        } else {
            qt += c;
        }
    }
    // ">LLL;1;" gives ">AAA;_": an empty or absent blank field falls back to "_".
    const QString branco = partes.value(2);
    qt += u';';
    qt += branco.isEmpty() ? u'_' : branco.at(0);
    return qt;
}

}  // namespace desk
