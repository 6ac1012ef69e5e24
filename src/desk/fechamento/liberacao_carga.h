#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "database/value.h"
#include "desk/consultas_mesa.h"

namespace app {
class Interaction;
}
namespace db {
class Connection;
}

namespace desk {

// The maximum-load release row being made and the vehicle's figures the justification
// dialog shows (Q_DadosVeiculo).
struct DadosLiberacaoCarga {
    // The release row.
    db::Value ID_LOG_PERMISSAO_CARGA_EXP;
    QString DESCRICAO_ROMANEIO;  // number + " - Data Saída: " + departure
    QString USUARIO;
    db::Value DATA_LIBERACAO;
    // The vehicle of the manifest group's weighing.
    db::Value NUMERO_PLACA;
    db::Value TARA_KG;
    db::Value CAPACIDADE_CARGA;
    db::Value CARREGADO_CARGA;
    db::Value RESTANTE_CARGA;
    db::Value ID_PESAGEM;
    db::Value SEQUENCIAL_ROMANEIO;
};

// Shortest reason the justification dialog accepts.
inline constexpr int kMotivoMinimo = 20;
// The reason is long enough; otherwise the dialog warns and stays open.
bool motivoLiberacaoValido(const QString& motivo);

// The window side of the release.
struct OperacoesLiberacaoCarga {
    // TF_Verifica_Senha: the typed user name when the password was accepted.
    std::function<std::optional<QString>()> verificaSenha;
    // TF_ExpedicaoNovoJustificativaLiberacaoCarga: the reason typed when confirmed.
    std::function<std::optional<QString>(const DadosLiberacaoCarga&)> justificativa;
};

// The maximum-load release of a manifest (liberacaoCargaMaxima): true when its group's
// weighing already has one, or an authorised user now gives one with a reason of at
// least 20 characters; false, with nothing asked or written, for a manifest group
// without a weighing (there is no load to release: a release is kept per weighing); the release is
// then recorded and, when the company's logistics notice is configured, an e-mail queued (its
// failure is shown; the release stays).
class LiberacaoCarga {
public:
    LiberacaoCarga(db::Connection& conn, app::Interaction& interaction,
                   OperacoesLiberacaoCarga operacoes);

    bool liberacaoCargaMaxima(const db::Value& sequencialRomaneio);

    // The release row and vehicle figures for the user.
    DadosLiberacaoCarga preparaLiberacao(const db::Value& sequencialRomaneio,
                                         const QString& usuario);
    // Queues the logistics notice of a release; false (after the message) when it could
    // not be queued.
    bool EnviaNotificacaoLiberacaoCarga(const DadosLiberacaoCarga& dados, const QString& motivo);

private:
    db::Connection& conn_;
    app::Interaction& interaction_;
    OperacoesLiberacaoCarga operacoes_;
};

// The logistics notice: the template with its tags replaced (any case).
QString mensagemLiberacaoCarga(QString modelo, const DadosLiberacaoCarga& dados,
                               const QString& motivo);

}  // namespace desk
