#pragma once

#include <QString>
#include <QStringList>
#include <deque>

#include "app/interaction.h"

// Operator double for tests: records every message shown and answers questions from a
// script (Yes when the script is empty).
class ScriptedInteraction : public app::Interaction {
public:
    struct Shown {
        Icon icon;
        QString text;
        QString caption;
    };

    Answer ask(Icon icon, const QString& text, const QString& caption, Buttons buttons) override {
        shown.push_back({icon, text, caption});
        if (buttons == Buttons::Ok) return Answer::Ok;
        if (answers.empty()) return buttons == Buttons::OkCancel ? Answer::Ok : Answer::Yes;
        Answer a = answers.front();
        answers.pop_front();
        return a;
    }

    QStringList texts() const {
        QStringList out;
        for (const auto& s : shown) out << s.text;
        return out;
    }

    std::deque<Answer> answers;
    std::vector<Shown> shown;
};
