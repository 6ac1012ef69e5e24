#pragma once

#include <QStringList>

#include "devices/painel_pesagem.h"

// A station weighing a product on a production line it may use, armed for a new load.
inline devices::EstadoPesagem estadoPesando() {
    devices::EstadoPesagem e;
    e.pesagemAtiva = e.produtoCarregado = e.Nova_Pesagem = e.temLinhaProducao = true;
    return e;
}

// A station panel that records what the weighing routines drove.
class PainelGravado : public devices::PainelPesagem {
public:
    void mostraPeso(const QString& b, const QString& l) override {
        bruto = b;
        liquido = l;
    }
    void ledConfirma(bool a) override { led = a; }
    void habilitaConfirma(bool h) override { confirma = h; }
    void habilitaUltimaEtiqueta(bool h) override { ultimaEtiqueta = h; }
    bool confirmaPeso() override {
        ++confirmacoes;
        return gravou;
    }
    void mostraPesoConfirmado() override { ++pesoConfirmadoMostrado; }

    QString bruto, liquido;
    bool led = false, confirma = false, ultimaEtiqueta = false, gravou = true;
    int confirmacoes = 0, pesoConfirmadoMostrado = 0;
};
