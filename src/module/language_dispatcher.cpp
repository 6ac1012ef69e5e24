/*
 * Maps the host's language numbers to names and Qt locale names, and keeps one Qt translator for
 * the active language installed in the application, replacing it whenever the language changes.
 */
#include "language_dispatcher.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

LanguageDispatcher::LanguageDispatcher() { installQtTranslation(); }

// The translator leaves the application when it is destroyed.
LanguageDispatcher::~LanguageDispatcher() = default;

const QStringList& LanguageDispatcher::languageNames() {
    static const QStringList names{QStringLiteral("Portuguese"), QStringLiteral("Spanish"),
                                   QStringLiteral("English")};
    return names;
}

QString LanguageDispatcher::localeName(int language) {
    switch (language) {
        case 2:
            return QStringLiteral("es");
        case 3:
            return QStringLiteral("en");
        default:
            return QStringLiteral("pt_BR");
    }
}

void LanguageDispatcher::setActiveLanguage(int language) {
    // 0 or 7 both become 1.
    active_ = (language >= 1 && language <= 3) ? language : 1;
    installQtTranslation();
}

void LanguageDispatcher::setActiveLanguageFromText(const QString& text) {
    bool ok = false;
    const int language = text.trimmed().toInt(&ok);
    // " 2 " selects Spanish, and "x" selects Portuguese.
    setActiveLanguage(ok ? language : 1);
}

void LanguageDispatcher::installQtTranslation() {
    // Before the application exists nothing is installed; a later setActiveLanguage installs it.
    if (!QCoreApplication::instance()) return;
    qtTranslation_.reset();  // Qt's source texts (English) until the catalogue is loaded
    auto translation = std::make_unique<QTranslator>();
    // "qt_<locale>" gathers the catalogues of every Qt module (qtbase, multimedia, ...).
    if (!translation->load(QStringLiteral("qt_") + localeName(active_),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    QCoreApplication::installTranslator(translation.get());
    qtTranslation_ = std::move(translation);
}
