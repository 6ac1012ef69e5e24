#pragma once

#include <QStringList>

#include "devices/impressao/destino_impressao.h"

// Records every label text sent and the port it went to.
struct CapturaImpressora : impressao::DestinoImpressao {
    QStringList textos;
    QStringList portas;
    void EnviarImpressora(const QString& texto, const QString& porta) override {
        textos << texto;
        portas << porta;
    }
};
