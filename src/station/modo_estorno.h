#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "database/value.h"

namespace app {
class Interaction;
}
namespace db {
class Connection;
}

namespace estacao {

// Texts of the reversal mode and its dialogs.
inline constexpr char kPerguntaModoEstorno[] = "Deseja realmente passar para o modo \"ESTORNO\" ?";
inline constexpr char kPerguntaModoExpedicao[] =
    "Deseja realmente passar para o modo \"EXPEDIÇÃO\" ?";
inline constexpr char kEstornoSemPermissao[] =
    "O Usuário não tem permissão para efetuar a operação de Estorno!";
inline constexpr char kQuantidadeExcede[] =
    "A Quantidade Informada Excede a quantidade Total de Etiquetas expedidas!";
inline constexpr char kQuantidadeZero[] = "A Quantidade Informada deve ser maior que zero!";
inline constexpr char kMotivoNaoInformado[] = "Motivo do estorno não informado!";
inline constexpr char kCaptionConfirmacao[] = ".:: Confirmação ::.";

// A reversal motive offered by the quantity dialog (Q_MotivoEstorno).
struct MotivoEstorno {
    db::Value id;  // ID_MOTIVO_ESTORNO_EXPEDICAO
    QString descricao;
};

// The active motives, in id order.
std::vector<MotivoEstorno> CarregaMotivosEstorno(db::Connection& conn);

// PERMITE_ESTORNO_EXPEDICAO of the employee whose USERNAME is `usuario` is 1 (no row
// counts as not allowed).
bool PermiteEstorno(db::Connection& conn, const QString& usuario);

// The quantity dialog's OK (TF_ExpedicaoNovoDetalheQtdeEstorno): the message that keeps
// it open, in the order the checks run (above the labels shipped, zero, no motive, or a
// text that is not a whole number), or nothing when it may close with OK. A quantity
// below zero is refused like zero: no batch counts down to a negative number.
std::optional<QString> validaQuantidadeEstorno(const QString& quantidade, int totalPermitido,
                                               const db::Value& motivo);

// What the quantity dialog gave when it closed with OK.
struct QuantidadeEstorno {
    int quantidade = 0;
    db::Value motivo;
};

// The reversal batch of a station: on while the station is in reversal mode, for a
// number of boxes, a motive and the user who opened it.
struct ModoEstorno {
    bool ativo = false;           // the station's Estorno
    QString usuario;              // UsuarioEstorno
    int quantidadeEstorno = 0;    // boxes to reverse in this batch
    int quantidadeEstornada = 0;  // reversed so far
    db::Value codigoMotivoEstorno;

    // One more box reversed; true when that completes the batch (the station then
    // leaves reversal mode).
    bool contaEstorno();
    // Leaves reversal mode; the batch's user and figures are kept until the next one.
    void sai() { ativo = false; }
};

// The dialogs the mode switch shows, answered by the window (tests script them).
struct DialogosEstorno {
    // TF_Verifica_Senha captioned "Login": the user name typed when the login was
    // accepted (Conectou), nothing when it was cancelled or refused.
    std::function<std::optional<QString>()> login;
    // TF_ExpedicaoNovoDetalheQtdeEstorno with its totalPermitidoEstorno: what it gave
    // when it closed with OK, nothing when it was cancelled.
    std::function<std::optional<QuantidadeEstorno>(int totalPermitido)> quantidade;
};

// AutorizaEstorno: the user's permission (an error dialog without it), then the
// quantity dialog over the labels shipped in the manifest. Granted: the batch holds
// the quantity, the motive and the user and counts from zero; true.
bool AutorizaEstorno(db::Connection& conn, app::Interaction& operador, const QString& usuario,
                     int totalPermitido, const DialogosEstorno& dialogos, ModoEstorno& modo);

// B_ProcessoClick without its controls: asks whether to switch modes; leaving
// reversal needs only the answer, entering it the login and AutorizaEstorno. Returns
// whether the mode changed.
bool AlternaModoEstorno(db::Connection& conn, app::Interaction& operador, int totalPermitido,
                        const DialogosEstorno& dialogos, ModoEstorno& modo);

// How the station shows its mode: the window's caption, B_Processo's caption and the
// red panel pnlEstorno.
struct ApresentacaoModo {
    QString tituloJanela;
    QString tituloBotao;
    bool painelEstorno = false;
};
ApresentacaoModo apresentacaoModo(bool estorno);

}  // namespace estacao
