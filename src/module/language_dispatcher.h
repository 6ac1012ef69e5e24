#pragma once

#include <QString>
#include <QStringList>

// The user-interface language chosen by the host: 1 Portuguese, 2 Spanish, 3 English.
class LanguageDispatcher {
public:
    static const QStringList& languageNames();

    int activeLanguage() const { return active_; }
    QString activeLanguageName() const { return languageNames().at(active_ - 1); }
    // A number outside 1..3 selects Portuguese, the language the screens are written in.
    void setActiveLanguage(int language);
    // Reads the host's "LANGUAGE" parameter text; missing or not a number gives 1.
    void setActiveLanguageFromText(const QString& text);

private:
    int active_ = 1;
};
