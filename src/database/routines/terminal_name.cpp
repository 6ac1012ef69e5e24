/*
 * Works out the station's name from the ClientName environment variable and falls back to the host
 * name, through lookups the caller can replace.
 */
#include "terminal_name.h"

#include <unistd.h>

#include <QByteArray>

namespace rotinas {

FonteNomeTerminal FonteNomeTerminal::sistema() {
    return FonteNomeTerminal{
        [](const char* variable) { return qEnvironmentVariable(variable); },
        [] {
            char buffer[256] = {};
            // Passing one byte less than the buffer keeps its last zero, so the text stays
            // terminated even when the name is cut.
            if (gethostname(buffer, sizeof buffer - 1) != 0) return QString();
            return QString::fromLocal8Bit(buffer);
        },
    };
}

namespace {

// Remote-desktop sessions without a usable client name leave these in ClientName.
bool nomeClienteUtilizavel(const QString& nome) {
    return !nome.isEmpty() && nome != u"Console" && nome != u"MS Sans Serif" && nome.size() >= 4 &&
           !nome.contains(u'?') && !nome.contains(QChar(0xFF));
}

}  // namespace

QString NomeTerminal(const FonteNomeTerminal& fonte) {
    // A source that lacks either function is treated as giving an empty text.
    QString nome = fonte.ambiente ? fonte.ambiente("ClientName").trimmed() : QString();
    if (!nomeClienteUtilizavel(nome)) {
        nome = fonte.nomeComputador ? fonte.nomeComputador() : QString();
        // Only the host name is cut to kTamanhoNomeComputador; a usable client name keeps its
        // length. A client name such as "ab" is too short and falls back.
        nome.truncate(kTamanhoNomeComputador);
    }
    return nome.toUpper();
}

}  // namespace rotinas
