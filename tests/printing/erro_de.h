#pragma once

#include <QString>
#include <functional>

#include "devices/impressao/erro_impressao.h"

// The printing message an action ends with, or "(sem erro)" when it ends without one.
inline QString erroDe(const std::function<void()>& f) {
    try {
        f();
    } catch (const impressao::ErroImpressao& e) {
        return e.mensagem();
    }
    return QStringLiteral("(sem erro)");
}
