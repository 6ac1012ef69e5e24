#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>

#include "tconexao.h"

namespace db {
class Connection;
class Session;
}  // namespace db

namespace integracoes {

// The webhook API and its shipping resource in the integration console.
inline const QString kApiWebhooks = QStringLiteral("MorveliaWebhooks");
inline const QString kRecursoExpedicao = QStringLiteral("Expedicao");

// A notification that failed: what() is "Erro ao comunicar com o WebHooks " + a
// carriage return + the cause; the operation that asked for it must not be saved.
class ErroWebhook : public std::runtime_error {
public:
    explicit ErroWebhook(const QString& causa);
    const QString& causa() const { return causa_; }

private:
    QString causa_;
};

// A document the receiver has accepted, until the operation that sent it is saved.
// The caller sends inside its transaction and calls confirma() right after the commit;
// when this object ends unconfirmed (the commit failed, or anything after the send
// threw), the integration log gets a pending row saying the receiver holds a document
// of an operation that was undone, so that it shows in the integration console and a
// later notification of the same manifest and operation resolves it.
class [[nodiscard]] EnvioWebhook {
public:
    EnvioWebhook() = default;
    EnvioWebhook(std::shared_ptr<TConexao> conexao, RecursoIntegracao recurso, QByteArray json,
                 QString chave, TipoOperacao operacao);
    EnvioWebhook(EnvioWebhook&& other) noexcept;
    EnvioWebhook& operator=(EnvioWebhook&& other) noexcept;
    ~EnvioWebhook();

    // The receiver accepted a document (false when the resource is not configured).
    bool enviado() const { return enviado_; }
    const QByteArray& json() const { return json_; }
    // The operation was saved: nothing more to record.
    void confirma() { conexao_.reset(); }
    // The operation was not saved: records it now, with the reason.
    void desfeito(const QString& motivo) noexcept;

private:
    std::shared_ptr<TConexao> conexao_;
    RecursoIntegracao recurso_;
    QByteArray json_;
    QString chave_;
    TipoOperacao operacao_ = TipoOperacao::Inclusao;
    bool enviado_ = false;
};

// Notifies the webhook receiver that manifest `romaneio` was closed (`operacao` 'I')
// or its closing reversed ('D'), when the resource "Expedicao" of the API
// "MorveliaWebhooks" is configured with an address; does nothing otherwise.
//
// Order of effects: call it inside the operation's transaction on `conn`, after the
// manifest's changes and before the commit, so that the document shows them and a
// failed notification rolls the operation back (it throws ErroWebhook: not sealed, no
// orders, an order without items, an unusable address, no answer, an answer refused
// or out of contract). The call is logged on the log connection in autocommit before
// this returns or throws. Database errors on `conn` propagate as they are.
EnvioWebhook NotificaWebhookExpedicao(db::Connection& conn,
                                      std::function<db::Connection&()> conexaoLog,
                                      const QString& romaneio, QChar operacao,
                                      OpcoesWebhook opcoes = OpcoesWebhook::fromEnvironment());
// The same on the module's session: the main connection and its side connection.
EnvioWebhook NotificaWebhookExpedicao(db::Session& sessao, const QString& romaneio, QChar operacao,
                                      OpcoesWebhook opcoes = OpcoesWebhook::fromEnvironment());

}  // namespace integracoes
