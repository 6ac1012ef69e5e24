#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The taxpayer registry answer ("consulta cadastro") of the state tax authority as the
// electronic-document gateway returns it, read without any database or network: every
// function here works on the answer's text only.

// One registry answer; all text.
struct TXMLCadastro {
    QString XML;               // the raw answer
    QString SituacaoRetorno;   // cStat of the answer
    QString MotivoRetorno;     // xMotivo, or the error text
    QString SituacaoCadastro;  // cSit of the registration: "1" = enabled
    QString Nome;
    QString Fantasia;
    QString CNPJ;
    QString IE;
    QString Endereco;
    QString Numero;
    QString Bairro;
    QString Cidade;
    QString CEP;
    QString UF;
    QString RegimeApuracao;
    QString CNAE;
};

enum class TTipoDocumentoConsulta { tdCNPJ, tdIE, tdCPF };

namespace sefaz {

// What a registry query concluded for one customer.
enum Resultado : int {
    Habilitado = 0,       // the registration is enabled
    NaoHabilitado = 1,    // not enabled: the customer is blocked
    Inconclusivo = -1,    // the registry answered with another status
    UfSemWebservice = 2,  // the state has no registry service
    NaoConsultado = 9,    // no answer: network, timeout, HTTP or gateway error
};

// The text between the first opening tag of that name and the first closing tag of
// that name; empty when either is missing (or the closing one comes first). A tag is
// known by its local name, with or without a namespace prefix and attributes.
QString GetValueTag(const QString& tag, const QString& xml);
// The part occurs in the text (case-sensitive).
bool FindString(const QString& parte, const QString& texto);

// Replaces HTML character references (&#231;, &#xE7;, &ccedil;, &amp;) by their
// characters in one pass, linear in the text; unknown references stay as written.
QString DecodificaEntidadesHtml(const QString& texto);
QString SoNumeros(const QString& texto);
// "78005970" -> "78005-970": a "-" before the sixth character; shorter texts unchanged.
QString FormataCep(const QString& cep);

// The answer carries a registry status (a non-empty cStat element).
bool PossuiStatus(const QString& resposta);
// The gateway reports its own failure instead of a registry answer: its failure words
// in an answer without a registry status.
bool ErroDoGateway(const QString& resposta);
// The gateway's failure text without its marker words, "|" and ";".
QString MotivoErroGateway(const QString& resposta);

// The inner texts of the complete <infCad> blocks, in order.
QStringList BlocosInfCad(const QString& resposta);

// Name of the town of an IBGE municipality code within a state; empty when unknown.
using BuscaCidade = std::function<QString(const QString& codigoMunicipio, const QString& uf)>;

// Fills the registration fields of the record from one infCad block: names, streets,
// districts and towns decoded, CEP as digits, the town looked up by its code when the
// block names none.
void PreencheCadastro(TXMLCadastro& cadastro, const QString& bloco, const BuscaCidade& cidade);

// The record of a gateway answer: a gateway failure leaves both statuses empty with
// its text as MotivoRetorno; otherwise cStat, xMotivo and the first infCad block.
TXMLCadastro LeResposta(const QString& resposta, const BuscaCidade& cidade = {});

struct Avaliacao {
    int resultado = Inconclusivo;
    TXMLCadastro cadastro;  // the block the result came from; CEP with its "-"
};

// The result of a registry answer for the customer. 111 (one registration): by its
// cSit. 112 (several): the blocks in order, stopping at the first enabled one or at
// the one whose IE is the customer's (`ieCliente` is asked only then, digits only);
// when they run out, the last block's result. A registration without a readable cSit
// (no block, no cSit, a block cut short) is NaoConsultado, never "not enabled". A
// gateway failure, an answer without a status and the statuses that mean the service
// did not look at the taxpayer (stopped, request refused, misuse, 999): NaoConsultado.
// Any other status: Inconclusivo.
Avaliacao AvaliaResposta(const QString& resposta, const std::function<QString()>& ieCliente,
                         const BuscaCidade& cidade = {});

}  // namespace sefaz
