/*
 * Answers one registry check by first reading the company's gateway settings and looking for a
 * recent cached answer, calling the gateway only when none is usable. ConsultaCNPJ resets the
 * per-call state (cadastro_, doCache_) and reduces the CNPJ to digits. ConsultaEDoc returns either
 * a cached answer or the gateway's reply, and on failure leaves the reason in cadastro_.
 * sefaz::AvaliaResposta then judges that text, calling back into InscricaoEstadualCliente and
 * Cidade for database lookups. Conclusive answers fetched from the gateway are stored by
 * GravaCache.
 */
#include "tf_sefaz.h"

#include "database/connection.h"
#include "database/transaction.h"
#include "integrations/http_client.h"

namespace {

// Header values come from the company's parameters: a line break would start a new
// header field, so none goes through.
QByteArray headerValue(const QString& value) {
    QByteArray out = value.toUtf8();
    // Both characters are removed, not replaced, so "a\r\nb" becomes "ab".
    out.replace('\r', "").replace('\n', "");
    return out;
}

}  // namespace

TF_SEFAZ::TF_SEFAZ(db::Connection& conn, std::shared_ptr<integracoes::HttpClient> http)
    : conn_(conn), http_(std::move(http)) {
    // A caller may pass a client it shares; otherwise each instance owns one built from the
    // workstation's settings.
    if (!http_)
        http_ = std::make_shared<integracoes::HttpClient>(
            integracoes::HttpClientOptions::fromEnvironment());
}

TF_SEFAZ::~TF_SEFAZ() = default;

int TF_SEFAZ::ConsultaCNPJ(const QString& cnpjInformado, const QString& uf, double codigoEmpresa,
                           double codigoCliente) {
    // Reset first, so a call that fails early never leaves the previous check's record or cache
    // flag in place.
    cadastro_ = TXMLCadastro();
    doCache_ = false;
    // One customer, one way of writing its number: "11.222.333/0001-81" and
    // "11222333000181" share the cache and reach the gateway alike.
    const QString cnpj = sefaz::SoNumeros(cnpjInformado);
    QString resposta;
    // On false, ConsultaEDoc has already put the reason into cadastro_.
    if (!ConsultaEDoc(cnpj, uf, codigoEmpresa, resposta)) return sefaz::NaoConsultado;
    // The callbacks capture cnpj and codigoCliente by reference, which stay alive for the whole
    // call, and query through this object's connection.
    const sefaz::Avaliacao avaliacao = sefaz::AvaliaResposta(
        resposta, [&] { return InscricaoEstadualCliente(cnpj, codigoCliente); },
        [&](const QString& codigo, const QString& ufCidade) { return Cidade(codigo, ufCidade); });
    cadastro_ = avaliacao.cadastro;
    // Only answers that concluded something are kept: one that said nothing about the
    // registration (a gateway failure, the service stopped, no readable cSit) must be
    // asked again next time.
    if (!doCache_ && avaliacao.resultado != sefaz::NaoConsultado &&
        resposta.size() <= kTamanhoMaximoCache)
        GravaCache(cnpj, uf, resposta);
    return avaliacao.resultado;
}

void TF_SEFAZ::interrompe() { http_->cancel(); }

bool TF_SEFAZ::ConsultaEDoc(const QString& cnpj, const QString& uf, double codigoEmpresa,
                            QString& resposta) {
    // The gateway of the company that ships the order; the connection's current
    // company when none is given.
    const db::Result parametros = conn_.exec(
        "SELECT /*PRG #9001*/ e.cgc, p.edoc_host, p.edoc_porta, p.edoc_grupo,\n"
        "       p.edoc_usuario, p.edoc_senha\n"
        "  FROM quira_fis.empresa e\n"
        "  JOIN quira_nfe.parametros p ON p.codigo_empresa = e.codigo_empresa\n"
        " WHERE e.codigo_empresa = COALESCE(:codigo_empresa, pkg_quira.get_empresa())",
        {{"codigo_empresa", codigoEmpresa > 0 ? db::Value(codigoEmpresa) : db::Value()}});
    // No parameters row for the company: nothing is sent.
    if (parametros.isEmpty()) {
        cadastro_.MotivoRetorno = QStringLiteral("Parametros NFE não configurado para a empresa");
        return false;
    }
    const QString cnpjEmpresa = sefaz::SoNumeros(parametros.value(0, "cgc").toString());
    // Trailing slashes go before ":port" is appended, so "edoc//" with port 8080 gives
    // "edoc:8080".
    QString host = parametros.value(0, "edoc_host").toString().trimmed();
    while (host.endsWith(QLatin1Char('/'))) host.chop(1);
    const QString porta = parametros.value(0, "edoc_porta").toString().trimmed();
    const QString grupo = parametros.value(0, "edoc_grupo").toString();
    const QString usuario = parametros.value(0, "edoc_usuario").toString();
    const QString senha = parametros.value(0, "edoc_senha").toString();
    QString base = host + QLatin1Char(':') + porta;
    if (!host.startsWith(QLatin1String("http"), Qt::CaseInsensitive))
        base = QStringLiteral("http://") + base;

    // Newest row of this CNPJ and UF written within the last day.
    const db::Result cache = conn_.exec(
        "SELECT /*PRG #9001*/ xml FROM quira.cache_cadastro\n"
        " WHERE cnpj = :pCNPJ AND uf = :pUF\n"
        "   AND data >= statement_timestamp()::timestamp - interval '1 day'\n"
        " ORDER BY data DESC\n"
        " LIMIT 1",
        {{"pCNPJ", cnpj}, {"pUF", uf}});
    if (!cache.isEmpty()) {
        const QString guardada = cache.value(0, "xml").toString();
        // A cached row without a readable status is ignored, and the gateway is asked instead.
        if (sefaz::PossuiStatus(guardada)) {
            resposta = guardada;
            doCache_ = true;
            return true;
        }
    }

    integracoes::HttpRequest request;
    request.url = integracoes::urlWithQuery(base + QStringLiteral("/ManagerAPIWeb/nfe/conscad"),
                                            {{QStringLiteral("grupo"), grupo},
                                             {QStringLiteral("cnpj"), cnpjEmpresa},
                                             {QStringLiteral("CNPJConsCad"), cnpj},
                                             {QStringLiteral("UF"), uf}});
    request.headers = {
        {"encode", "true"},
        {"cnpj", headerValue(cnpjEmpresa)},
        {"grupo", headerValue(grupo)},
        {"Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"},
        {"User-Agent", "Mozilla/3.0 (compatible; Indy Library)"},
    };
    request.user = usuario;
    request.password = senha;
    // The per-instance timeout set through setTempoLimiteMs, 12000 ms unless changed.
    request.readTimeoutMs = tempoLimiteMs_;
    const integracoes::HttpResponse answer = http_->send(request);
    // The body is kept even on failure so the record can show what the gateway returned; resposta
    // stays untouched.
    if (!answer.ok()) {
        cadastro_.XML = QString::fromUtf8(answer.body);
        cadastro_.MotivoRetorno = answer.error;
        return false;
    }

    resposta = QString::fromUtf8(answer.body);
    return true;
}

void TF_SEFAZ::GravaCache(const QString& cnpj, const QString& uf, const QString& resposta) {
    // The purge, replacement and insert are committed together only after all three statements
    // ran.
    db::Transaction tx(conn_);
    // Clears rows from before the start of the day two days back: run on day 5, rows dated up to
    // 00:00 of day 3 go.
    conn_.exec(
        "DELETE /*PRG #9001*/ FROM quira.cache_cadastro\n"
        " WHERE data <= date_trunc('day', statement_timestamp()::timestamp - interval '2 days')");
    // At most one row per CNPJ and UF remains after the insert.
    conn_.exec("DELETE /*PRG #9001*/ FROM quira.cache_cadastro WHERE cnpj = :pCNPJ AND uf = :pUF",
               {{"pCNPJ", cnpj}, {"pUF", uf}});
    conn_.exec(
        "INSERT /*PRG #9001*/ INTO quira.cache_cadastro (cnpj, uf, xml)\n"
        "VALUES (:pCNPJ, :pUF, :pXML)",
        {{"pCNPJ", cnpj}, {"pUF", uf}, {"pXML", resposta}});
    tx.commit();
}

QString TF_SEFAZ::InscricaoEstadualCliente(const QString& cnpj, double codigoCliente) {
    // With a customer code, that customer's registration wins, reduced to digits on the server.
    if (codigoCliente > 0)
        return conn_
            .scalar(
                "SELECT /*PRG #9001*/ quira.so_numero(c.inscricao_estadual) AS ie\n"
                "  FROM quira_fin.cliente c\n"
                " WHERE c.codigo_cliente = :codigo_cliente",
                {{"codigo_cliente", codigoCliente}})
            .toString();
    // Without digits there is nothing to match, so no query runs.
    if (sefaz::SoNumeros(cnpj).isEmpty()) return {};
    // Several customers may share the CNPJ: the lowest code is taken.
    return conn_
        .scalar(
            "SELECT /*PRG #9001*/ quira.so_numero(c.inscricao_estadual) AS ie\n"
            "  FROM quira_fin.cliente c\n"
            " WHERE quira.so_numero(c.cgc) = quira.so_numero(:cnpj)\n"
            " ORDER BY c.codigo_cliente\n"
            " LIMIT 1",
            {{"cnpj", cnpj}})
        .toString();
}

QString TF_SEFAZ::Cidade(const QString& codigoMunicipio, const QString& uf) {
    // The code comes from the answer: only a number is looked up.
    if (codigoMunicipio.isEmpty() || sefaz::SoNumeros(codigoMunicipio) != codigoMunicipio)
        return {};
    return conn_
        .scalar(
            "SELECT /*PRG #9001*/ descricao FROM quira_fin.cidade\n"
            " WHERE codigo_municipio_ibge = :codigo AND uf = :uf\n"
            " LIMIT 1",
            {{"codigo", db::Numeric{codigoMunicipio}}, {"uf", uf}})
        .toString();
}
