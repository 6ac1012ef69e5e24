#pragma once

#include <QString>
#include <memory>

#include "integrations/cadastro_sefaz.h"

namespace db {
class Connection;
}
namespace integracoes {
class HttpClient;
}

// The registry client ("Consulta Cadastro"): asks the state tax authority's taxpayer
// registry about one CNPJ through the company's electronic-document gateway, keeps
// the answers of the last day in QUIRA.CACHE_CADASTRO and concludes whether the
// registration is enabled. No widgets; the window of the check owns one.
class TF_SEFAZ {
public:
    // Longest wait for the gateway's next bytes.
    static constexpr int kTempoLimitePadraoMs = 12000;

    // `http` null: a client with the workstation's settings
    // (integracoes::HttpClientOptions::fromEnvironment).
    explicit TF_SEFAZ(db::Connection& conn,
                      std::shared_ptr<integracoes::HttpClient> http = nullptr);
    ~TF_SEFAZ();

    // sefaz::Habilitado (0), sefaz::NaoHabilitado (1), sefaz::Inconclusivo (-1: the
    // registry answered another status about the taxpayer) or sefaz::NaoConsultado (9:
    // no gateway configuration, network error, timeout, HTTP error status, a call
    // interrupted, a gateway failure, an answer without a readable registration, or a
    // status saying the service did not look at the taxpayer). The record of the
    // answer is in XMLCadastro(). Database errors propagate.
    //
    // The CNPJ goes to the gateway and the cache as its digits. The gateway is that of
    // `codigoEmpresa` (the company of the order being checked), or of the session's
    // current company when it is 0. With several registrations, the customer's own is
    // that of the customer `codigoCliente` (by its code; 0: the first customer with
    // this CNPJ).
    int ConsultaCNPJ(const QString& cnpj, const QString& uf, double codigoEmpresa,
                     double codigoCliente = 0);
    // Ends a gateway call in progress at once (it counts as not checked).
    void interrompe();

    integracoes::HttpClient& http() { return *http_; }

    const TXMLCadastro& XMLCadastro() const { return cadastro_; }
    // The last answer came from the cache, without any call.
    bool respostaDoCache() const { return doCache_; }

    void setTempoLimiteMs(int ms) { tempoLimiteMs_ = ms; }
    int tempoLimiteMs() const { return tempoLimiteMs_; }

    static QString GetValueTag(const QString& tag, const QString& xml) {
        return sefaz::GetValueTag(tag, xml);
    }
    static bool FindString(const QString& parte, const QString& texto) {
        return sefaz::FindString(parte, texto);
    }

    // Answers longer than this are not cached.
    static constexpr int kTamanhoMaximoCache = 4000;

private:
    struct Gateway;
    // The answer text (from the cache or the gateway); empty with cadastro_ holding the
    // failure when there is none.
    bool ConsultaEDoc(const QString& cnpj, const QString& uf, double codigoEmpresa,
                      QString& resposta);
    void GravaCache(const QString& cnpj, const QString& uf, const QString& resposta);
    QString InscricaoEstadualCliente(const QString& cnpj, double codigoCliente);
    QString Cidade(const QString& codigoMunicipio, const QString& uf);

    db::Connection& conn_;
    std::shared_ptr<integracoes::HttpClient> http_;
    TXMLCadastro cadastro_;
    bool doCache_ = false;
    int tempoLimiteMs_ = kTempoLimitePadraoMs;
};
