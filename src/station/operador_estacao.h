#pragma once

#include <QString>

#include "app/interaction.h"

namespace estacao {

// The station's message form: one modal form per use, either a message or one of a
// fixed set of decision panels (ID of the form).
enum class PainelMensagem {
    Mensagem = 1,        // PanelMsg
    Opcao = 2,           // PanelMsgOpcao: quantity overflow
    Encerrar = 3,        // PanelMsgEncerrar: minimum reached
    Troca = 4,           // PanelMsgTroca: product not in the order
    Liberacao = 5,       // PanelMsgLiberacao: item complete
    OpcaoPeso = 6,       // PanelOpcaoPeso: weight out of range
    Diferenca = 7,       // PanelMsgDiferenca: product differs
    CargaMaxima = 8,     // PanelOpcaoCargaMaxima: vehicle full
    ImportaArquivo = 9,  // pnlPanelMsgImportaArquivo: imported file has errors
};

// Height of the form for a use; a message is tall when shown as label text or with the
// details button.
int alturaMensagem(PainelMensagem painel, bool comoRotulo = false, bool detalhes = false);

// The result of a panel from the Tag of the option chosen (0: the form was closed
// without a choice). Boolean panels give 0 or 1.
int resultadoPainel(PainelMensagem painel, int tag);

// How the station reaches its operator: the standard message boxes of app::Interaction
// plus the station's own message form and decision panels. The window implements it
// with TF_MensagemExpedicaoNovo; tests with a scripted double.
//
// Every method shows a modal form; the station calls them only when no transaction of
// its reading holds row locks.
class OperadorEstacao : public app::Interaction {
public:
    // The station message box: `texto` with "\r" line breaks in a font of `tamanho`
    // points (10 to 28); `comoRotulo` puts it in the wrapping label; `detalhes` shows
    // the "&Detalhes" button of the FIFO details.
    virtual void MostraMensagemExpedicao(const QString& texto, int tamanho, bool comoRotulo,
                                         bool detalhes) = 0;

    // Quantity overflow (`peso`: the weight, else the units): 0 do not accept and go on,
    // 1 do not accept and close the item, 2 accept and close the item.
    virtual int MensagemOpcao(bool peso) = 0;
    // Minimum reached: true closes the item.
    virtual bool MensagemEncerrar() = 0;
    // Product not in the order: true to replace it by another product.
    virtual bool MensagemTroca() = 0;
    // Item complete: true releases shipping of the product.
    virtual bool MensagemLiberacao() = 0;
    // Weight out of range: 0 do not accept and go on, 1 do not accept and close (offered
    // only with `exibeNaoAceitaEncerra`), 3 accept and go on.
    virtual int OpcaoPeso(bool exibeNaoAceitaEncerra) = 0;
    // The product read differs from the one given; the only option returns false.
    virtual bool MensagemDiferenca() = 0;
    // Vehicle full: 0 back, 3 release the load.
    virtual int OpcaoCargaMaxima() = 0;
    // The imported file has errors: 3 show the error report, 1 cancel, 0 none.
    virtual int MensagemImportaArquivo() = 0;

    // A one-line input box; false when cancelled.
    virtual bool InputBox(const QString& titulo, const QString& rotulo, QString& valor) = 0;
};

}  // namespace estacao
