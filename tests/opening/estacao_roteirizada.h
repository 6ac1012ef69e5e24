#pragma once

#include <functional>
#include <memory>

#include "desk/abertura/abertura_romaneio.h"

// A loading station that runs `aoMostrar` when opening shows it.
inline std::unique_ptr<desk::EstacaoCarregamento> estacaoRoteirizada(
    std::function<void()> aoMostrar) {
    struct Estacao : desk::EstacaoCarregamento {
        std::function<void()> aoMostrar;
        void mostra() override {
            if (aoMostrar) aoMostrar();
        }
    };
    auto estacao = std::make_unique<Estacao>();
    estacao->aoMostrar = std::move(aoMostrar);
    return estacao;
}
