/*
 * Maps each use of the message form to its height, and each decision panel's chosen option tag to
 * the value of the caller's answer enum.
 */
#include "station/operador_estacao.h"

namespace estacao {

int alturaMensagem(PainelMensagem painel, bool comoRotulo, bool detalhes) {
    switch (painel) {
        case PainelMensagem::Mensagem:
            return comoRotulo || detalhes ? 250 : 180;
        case PainelMensagem::Opcao:
        case PainelMensagem::OpcaoPeso:
        case PainelMensagem::CargaMaxima:
        case PainelMensagem::ImportaArquivo:
            return 320;
        case PainelMensagem::Encerrar:
            return 250;
        case PainelMensagem::Troca:
        case PainelMensagem::Liberacao:
            return 280;
        case PainelMensagem::Diferenca:
            return 240;
    }
    // Reached only for a value outside the enum, which then gets the plain message height.
    return 180;
}

int resultadoPainel(PainelMensagem painel, int tag) {
    switch (painel) {
        case PainelMensagem::Opcao:
            // Tag 2 gives 1 and tag 3 gives 2, the RespostaExcesso values. Any other tag,
            // including 0 for closing without a choice, gives 0.
            return tag == 2 ? 1 : tag == 3 ? 2 : 0;
        case PainelMensagem::OpcaoPeso:
            return tag == 2 ? 1 : tag == 3 ? 3 : 0;
        case PainelMensagem::CargaMaxima:
            return tag == 2 ? 3 : 0;
        case PainelMensagem::ImportaArquivo:
            return tag == 1 ? 3 : tag == 2 ? 1 : 0;
        case PainelMensagem::Encerrar:
        case PainelMensagem::Troca:
        case PainelMensagem::Liberacao:
        case PainelMensagem::Diferenca:
            return tag == 1 ? 1 : 0;
        case PainelMensagem::Mensagem:
            return 0;
    }
    return 0;
}

}  // namespace estacao
