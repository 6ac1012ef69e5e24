#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/interaction.h"
#include "station/casamento_item.h"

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

// What the operator chose on the decision panels (the values are the panels' tags).
enum class RespostaExcesso { NaoAceitaContinua = 0, NaoAceitaEncerra = 1, AceitaEncerra = 2 };
enum class RespostaPeso { NaoAceitaContinua = 0, NaoAceitaEncerra = 1, AceitaContinua = 3 };
enum class RespostaCargaMaxima { Voltar = 0, LiberarCarga = 3 };
enum class RespostaImportaArquivo { Nenhuma = 0, Cancelar = 1, MostraErros = 3 };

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

    // Quantity overflow (`peso`: the weight, else the units); closing the form without a
    // choice does not accept and goes on.
    virtual RespostaExcesso MensagemOpcao(bool peso) = 0;
    // Minimum reached: true closes the item.
    virtual bool MensagemEncerrar() = 0;
    // Product not in the order: true to replace it by another product.
    virtual bool MensagemTroca() = 0;
    // Item complete: true releases shipping of the product.
    virtual bool MensagemLiberacao() = 0;
    // Weight out of range; "do not accept and close" is offered only with
    // `exibeNaoAceitaEncerra`.
    virtual RespostaPeso OpcaoPeso(bool exibeNaoAceitaEncerra) = 0;
    // The product read differs from the one given; the only option returns false.
    virtual bool MensagemDiferenca() = 0;
    // Vehicle full: back, or release the load.
    virtual RespostaCargaMaxima OpcaoCargaMaxima() = 0;
    // The imported file has errors: show the error report, cancel, or none.
    virtual RespostaImportaArquivo MensagemImportaArquivo() = 0;

    // The shared search dialog (word search) over the substitutes of the current item's
    // product, columns "Produto" and "Descricao": the code chosen, nothing when the
    // operator chose none. Without a dialog of its own, an operator chooses none.
    virtual std::optional<QString> EscolheSubstituto(
        const std::vector<ProdutoSubstituto>& substitutos) {
        (void)substitutos;
        return std::nullopt;
    }

    // The traceability-label dialog ("Leitura Etiquetas Rastreabilidade"), modal: the
    // operator reads the six labels of one animal. The last label read (completed to 16
    // characters) when all six were read, nothing when the reading stayed incomplete.
    // A complete reading leaves the six labels in the connection's list for the weighing
    // (which empties it when it ends); an incomplete one leaves the list empty.
    // Without a dialog of its own, the reading stays incomplete.
    virtual std::optional<QString> LeEtiquetasRastreabilidade() { return std::nullopt; }

    // A one-line input box; false when cancelled.
    virtual bool InputBox(const QString& titulo, const QString& rotulo, QString& valor) = 0;
};

}  // namespace estacao
