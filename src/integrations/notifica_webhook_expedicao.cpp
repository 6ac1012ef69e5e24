/*
 * Notifies the webhook receiver of a manifest's closing or its reversal, then tracks the sent
 * document until the caller confirms its own commit. NotificaWebhookExpedicao looks up the
 * resource, builds the document, posts it through a shared TConexao and throws ErroWebhook on any
 * refusal. On acceptance it returns an EnvioWebhook holding that TConexao. The EnvioWebhook
 * records an undone send once if it is destroyed, reassigned or given desfeito before confirma()
 * releases it.
 */
#include "notifica_webhook_expedicao.h"

#include <utility>

#include "database/session.h"
#include "documento_expedicao.h"

namespace integracoes {

ErroWebhook::ErroWebhook(const QString& causa)
    : std::runtime_error(("Erro ao comunicar com o WebHooks \r" + causa).toStdString()),
      causa_(causa) {}

EnvioWebhook::EnvioWebhook(std::shared_ptr<TConexao> conexao, RecursoIntegracao recurso,
                           QByteArray json, QString chave, TipoOperacao operacao)
    : conexao_(std::move(conexao)),
      recurso_(std::move(recurso)),
      json_(std::move(json)),
      chave_(std::move(chave)),
      operacao_(operacao),
      enviado_(conexao_ != nullptr) {}

// Moving a shared_ptr leaves the source empty, so only the new object can still record the send.
EnvioWebhook::EnvioWebhook(EnvioWebhook&& other) noexcept
    : conexao_(std::move(other.conexao_)),
      recurso_(std::move(other.recurso_)),
      json_(std::move(other.json_)),
      chave_(std::move(other.chave_)),
      operacao_(other.operacao_),
      enviado_(other.enviado_) {}

EnvioWebhook& EnvioWebhook::operator=(EnvioWebhook&& other) noexcept {
    if (this != &other) {
        // The object being overwritten may hold an unconfirmed send of its own, and it is recorded
        // before its connection is dropped.
        desfeito(QStringLiteral("o envio foi substituído por outro antes de ser confirmado."));
        conexao_ = std::move(other.conexao_);
        recurso_ = std::move(other.recurso_);
        json_ = std::move(other.json_);
        chave_ = std::move(other.chave_);
        operacao_ = other.operacao_;
        enviado_ = other.enviado_;
    }
    return *this;
}

EnvioWebhook::~EnvioWebhook() {
    desfeito(QStringLiteral("a transação foi desfeita depois do envio."));
}

void EnvioWebhook::desfeito(const QString& motivo) noexcept {
    if (!conexao_) return;
    // Clearing conexao_ before the call turns any second call into a no-op, such as the destructor
    // running after desfeito.
    const auto conexao = std::exchange(conexao_, nullptr);
    conexao->RegistraEnvioDesfeito(recurso_, json_, chave_, operacao_, motivo);
}

EnvioWebhook NotificaWebhookExpedicao(db::Connection& conn,
                                      std::function<db::Connection&()> conexaoLog,
                                      const QString& romaneio, QChar operacao,
                                      OpcoesWebhook opcoes) {
    auto conexao = std::make_shared<TConexao>(conn, std::move(conexaoLog), std::move(opcoes));
    const std::optional<RecursoIntegracao> recurso =
        conexao->Recurso(kApiWebhooks, kRecursoExpedicao);
    // When the resource is not configured, an empty EnvioWebhook is returned with enviado() false;
    // no document is built and no log row is written.
    if (!recurso) return {};

    QByteArray json;
    try {
        json = DocumentoExpedicao(conn, romaneio, operacao);
    } catch (const ErroDocumentoExpedicao& e) {
        throw ErroWebhook(QString::fromUtf8(e.what()));
    }
    const TipoOperacao tipo = TipoOperacaoDaLetra(operacao);
    const ResultadoWebhook resultado = conexao->RequestJson(*recurso, json, romaneio, tipo);
    if (!resultado.ok) throw ErroWebhook(resultado.causa);
    return {std::move(conexao), *recurso, std::move(json), romaneio, tipo};
}

EnvioWebhook NotificaWebhookExpedicao(db::Session& sessao, const QString& romaneio, QChar operacao,
                                      OpcoesWebhook opcoes) {
    return NotificaWebhookExpedicao(
        sessao.main(), [&sessao]() -> db::Connection& { return sessao.side(); }, romaneio, operacao,
        std::move(opcoes));
}

}  // namespace integracoes
