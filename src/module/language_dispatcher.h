#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QTranslator;

// The user-interface language chosen by the host: 1 Portuguese, 2 Spanish, 3 English.
// Qt's own texts (the edits' context menus, standard buttons and dialogs) follow it:
// Qt's translation of the active language is installed in the application, once there
// is an application.
class LanguageDispatcher {
public:
    LanguageDispatcher();
    ~LanguageDispatcher();

    static const QStringList& languageNames();
    // Qt's locale name of a language: "pt_BR", "es", "en".
    static QString localeName(int language);

    int activeLanguage() const { return active_; }
    QString activeLanguageName() const { return languageNames().at(active_ - 1); }
    // A number outside 1..3 selects Portuguese, the language the screens are written in.
    void setActiveLanguage(int language);
    // Reads the host's "LANGUAGE" parameter text; missing or not a number gives 1.
    void setActiveLanguageFromText(const QString& text);

private:
    void installQtTranslation();

    int active_ = 1;
    std::unique_ptr<QTranslator> qtTranslation_;
};
