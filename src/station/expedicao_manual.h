#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

#include "database/value.h"

namespace db {
class Connection;
}

namespace estacao {

// The manual shipping dialog ("Expedição Manual", "Estorno Manual" in reversal mode)
// without its widgets: from a box number, a whole label typed by hand, a pallet code or a
// product with weight, quantity and production date, it finds or builds the label text
// the station's manual reading entry (ExecutaLeituraManual) reads. Each step takes the
// dialog's fields as typed and returns them as the step leaves them, with the message
// to show, the field to focus and whether the step stopped; the window applies that.

// What the dialog reads when it is created, and the desk's state it follows.
struct ConfiguracaoManual {
    // numero_caixa_expedicao_manual: 1 boxes in stock typed or scanned, 0 new numbers drawn.
    int CaixaManual = 1;
    // expede_produto_terceiro of the current company: "Origem Produto" is offered.
    int ExpedeProdutoTerceiro = 0;
    // imprime_empresa of the current company: box numbers of 11 digits and the long label.
    bool imprimeEmpresa = false;
    // The desk's versao_controle_estoque and selected company.
    int versaoControleEstoque = 1;
    db::Value empresaMesa;
    // The session's current company (EmpresaAtual).
    db::Value empresaAtual;
};
ConfiguracaoManual carregaConfiguracaoManual(db::Connection& conn, int versaoControleEstoque,
                                             const db::Value& empresaMesa);

// The station's state the dialog reads.
struct SituacaoEstacao {
    bool estorno = false;
    bool leituraPallets = false;  // "Leitura de Pallets"
    bool modoLeitor = false;      // rbEmbarqueLeitor
    double pecasEstacao = 1;      // NumEdit4
    // Pieces a new box starts with: 1 in reader mode, else the station's NumEdit4.
    double quantidadeInicial() const { return modoLeitor ? 1 : pecasEstacao; }
};

// The dialog's data fields.
struct CamposManual {
    QString numeroCaixa;                // edNumeroCaixa
    QString codigoProduto;              // edCodigoProduto
    double quantidade = 1;              // edQuantidade
    double peso = 0;                    // edPeso
    QDate dataProducao;                 // edDataProducao
    QString codBar;                     // edCodBar
    bool terceiro = false;              // rgOrigemProduto on "Terceiro"
    bool quantidadeHabilitada = false;  // edQuantidade enabled and visible
    bool operator==(const CamposManual&) const = default;
};

enum class CampoManual { Nenhum, NumeroCaixa, CodigoProduto, Quantidade, Peso, CodBar };

// A message of the dialog: the station's message box (a font size) or an error box
// (caption ".:: Advertência ::.").
struct MensagemManual {
    QString texto;
    int tamanho = 0;
    bool comoRotulo = false;
    bool caixaErro = false;
    bool operator==(const MensagemManual&) const = default;
};

// What one step leaves: the fields, the messages in their order, the focus, and whether
// it stopped (the handler ends there).
struct PassoManual {
    CamposManual campos;
    std::vector<MensagemManual> mensagens;
    CampoManual foco = CampoManual::Nenhum;
    bool parou = false;
};

// What the confirmation hands to the station: a label text for ExecutaLeituraManual
// with the pieces typed, or a hook-rack label ("G" + rack id) for the hook-rack reading
// with the rack's net weight: the weight typed, 0 in reversal mode (a rack weighed at 0
// would have every box refused). The product line's third-party flag belongs to this
// reading only.
struct EnvioManual {
    QString texto;
    bool gancheira = false;
    double quantidade = 1;
    bool produtoTerceiro = false;
    double peso = 0;
    bool operator==(const EnvioManual&) const = default;
};

struct ConfirmacaoManual {
    PassoManual passo;
    std::optional<EnvioManual> envio;
};

// A number read from the text written with leading zeros to `largura` (0 when the text
// is no number).
QString comDigitos(const QString& texto, int largura);

// The label built from the fields: 40 characters with imprime_empresa (box 11, product
// EAN or "00000000" + code 4 + "0", grams 7, "3", YYMMDD, "00"), else 18 (box 8,
// weight × 100 rounded half to even 4, "0", product 5). A box number starting with "R"
// goes as typed.
QString montaEtiquetaManual(const QString& numeroCaixa, const QString& codigoProduto,
                            const QString& codigoEan, double peso, const QDate& dataProducao,
                            bool imprimeEmpresa);

// edNumeroCaixaExit: the number checked and written to its width, a box reception made
// automatically refused, then the shipped line (reversal) or the stock lot (boxes typed)
// loaded into the fields, or a new number drawn.
PassoManual saidaNumeroCaixa(db::Connection& conn, const ConfiguracaoManual& cfg,
                             const SituacaoEstacao& estacao, CamposManual campos);
// edCodigoProdutoExit: the code with 8 digits ("0" when empty).
CamposManual saidaCodigoProduto(CamposManual campos);
// edCodBarExit: a whole label typed by hand gives the box number through the station's
// layout of its length; the box's checks show their messages but never stop the step.
// `codbar` is the remembered code it sets.
PassoManual saidaCodBar(db::Connection& conn, const ConfiguracaoManual& cfg,
                        const SituacaoEstacao& estacao, CamposManual campos, QString& codbar);
// B_OKClick: the label text (or hook-rack label) to read, or why not. A hand-over
// clears the box number, the weight, the code-bar field and the remembered code.
ConfirmacaoManual confirmaManual(db::Connection& conn, const ConfiguracaoManual& cfg,
                                 const SituacaoEstacao& estacao, CamposManual campos,
                                 QString& codbar);
// NovoNumeroCaixa: a number of quira_pcp.sq_numero_caixa with 11 digits.
QString novoNumeroCaixa(db::Connection& conn);

// Messages of the dialog.
QString msgNumeroCaixaInvalido();  // "Número de caixa inválido! Por favor verifique!"
QString msgQuantidadeInvalida();   // "Quantidade inválida !"

}  // namespace estacao
