#pragma once

#include <QString>

#include "devices/peso_exato.h"

namespace devices {

// What the weighing routines drive on the station: the weight display, the
// confirmation LED and button, the last-label button and the confirmation itself.
// The station window implements it; tests record what was driven.
class PainelPesagem {
public:
    virtual ~PainelPesagem() = default;
    // Gross and net weight as the routine formats them.
    virtual void mostraPeso(const QString& bruto, const QString& liquido) = 0;
    virtual void ledConfirma(bool aceso) = 0;
    virtual void habilitaConfirma(bool habilitado) = 0;
    virtual void habilitaUltimaEtiqueta(bool habilitado) = 0;
    // Confirms the weight as the confirmation button does; true when it was stored.
    virtual bool confirmaPeso() = 0;
    // Shows "Peso Confirmado!" for five seconds.
    virtual void mostraPesoConfirmado() = 0;
};

// The station's state the weighing routines read and write.
struct EstadoPesagem {
    bool pesagemAtiva = false;      // weighing switched on
    bool produtoCarregado = false;  // a product is shown (its details are loaded)
    bool pesaAutomatico = false;    // confirm without the operator
    PesoExato valorTara;
    // Re-arming threshold of the product: its gross weight × NVL(percentual, 15) / 100,
    // 0 without gross weight.
    PesoExato limitePeso;
    bool Nova_Pesagem = false;  // a new load may be confirmed
    QString origemOp;
    PesoExato peso_bruto_estabilizado;
    PesoExato peso_liquido_estabilizado;
    PesoExato peso;

    // When scale data is taken at all.
    bool Estorno = false;              // reversal mode: scale data is ignored
    bool terminalUtilizaRfid = false;  // an RFID terminal takes data only after a tag
    bool LeuTag = false;
    bool temLinhaProducao = false;       // the user's production lines are loaded
    bool desabEstabilizacao = false;     // sale parameter: the operator confirms any reading
    bool exigeProdutoInformado = false;  // scale mode with traceability labels
    bool produtoInformado = false;       // the product field holds a value
    bool loteInformado = false;          // the lot field holds a value (file-fed scale)
};

// The product's re-arming threshold.
PesoExato limitePesoProduto(double pesoBruto, const double* percentualLimite);

}  // namespace devices
