#include "language_dispatcher.h"

const QStringList& LanguageDispatcher::languageNames() {
    static const QStringList names{QStringLiteral("Portuguese"), QStringLiteral("Spanish"),
                                   QStringLiteral("English")};
    return names;
}

void LanguageDispatcher::setActiveLanguage(int language) {
    active_ = (language >= 1 && language <= 3) ? language : 1;
}

void LanguageDispatcher::setActiveLanguageFromText(const QString& text) {
    bool ok = false;
    const int language = text.trimmed().toInt(&ok);
    setActiveLanguage(ok ? language : 1);
}
