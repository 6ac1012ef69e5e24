#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "database/value.h"

namespace app {
class Interaction;
}
namespace db {
class Connection;
}

namespace desk {

class MesaExpedicao;

// Texts of the opening's messages.
namespace mensagens_abertura {
inline constexpr char kNaoLiberado[] =
    "Este Romaneio não está liberado para começar a Expedir! Efeturar a liberação para "
    "Expedição na tela de Cadastro Romaneio ou no cadastro de Pedido botão \"Gerar Romaneio\"!";
inline constexpr char kSemParametrosProducao[] =
    "Para expedir/estornar o Romaneio selecionado, é necessário cadastrar os parâmetros de "
    "produção para empresa selecionada!";
inline constexpr char kSemSaida[] =
    "Para expedir/estornar o Romaneio selecionado, é necessário cadastrar o parâmetro "
    "\"Saída\" no cadastro de parâmetros produção, aba \"Estoque\" grupo \"Expedição\".";
inline constexpr char kSemEstorno[] =
    "Para expedir/estornar o Romaneio selecionado, é necessário cadastrar o parâmetro "
    "\"Entrada/Estorno\" no cadastro de parâmetros produção, aba \"Estoque\" grupo "
    "\"Expedição\".";
inline constexpr char kSemQuebraPeso[] =
    "Não Existe espécie de Movimentação Cadastrada nos Parâmetros da Produção aba "
    "Estoque/Tipos de Movimento/Expedição para o controle de Quebra de Peso!";
inline constexpr char kSemSenha[] =
    "Para expedir/estornar o Romaneio selecionado, é necessário digitar a senha!";
inline constexpr char kSemPesagem[] =
    "Para expedir/estornar o Romaneio selecionado, é necessário pesar o Caminhão!";
inline constexpr char kSemPesoEntrada[] =
    "Atenção! Para expedir é necessário pesar a Entrada do Caminhão!";
inline constexpr char kDivergencia[] =
    "Atenção! O Caminhão encontra-se com diferença de peso fora do limite de tolerância e "
    "necessita ser liberado para prosseguimento da expedição!";
inline constexpr char kPedidosSemConsulta[] =
    "Existem pedidos que não puderam ser consultados na Sefaz. Deseja Liberar o Romaneio "
    "para Expedição?";
inline constexpr char kConsultaIndisponivel[] =
    "A consulta da situação cadastral dos clientes (Sefaz) não está disponível; o romaneio "
    "não pode ser aberto para expedição.";
}  // namespace mensagens_abertura

// "OPERAÇÃO NÃO PERMITIDA! O Romaneio (n) possui Cliente(s) Bloqueado(s). " CR + list.
QString mensagemClientesBloqueados(const db::Value& sequencialRomaneio, const QString& sMsg);

// What opening reads from the desk: the current manifest of the list and the desk's
// parameters.
struct DadosAbertura {
    // Current row of Q_Romaneio.
    db::Value EXPEDIDO;  // 0: not released for shipping
    db::Value SEQUENCIAL_ROMANEIO;
    db::Value ID_PESAGEM;      // the manifest's weighing, null when none
    db::Value CONSULTA_SEFAZ;  // number of orders; the taxpayer check runs above 0
    db::Value CODIGO_EMPRESA;  // the manifest's company
    // The desk.
    db::Value codigoEmpresa;  // key of the company box
    int versao_controle_estoque = 1;
    db::Value confirma_peso_expedicao_tendal;  // Q_Parametros
    db::Value solicita_placa_expedicao;        // Q_Parametros
};

// The desk's current manifest and parameters, as opening reads them.
DadosAbertura dadosDaMesa(const MesaExpedicao& mesa, const db::Value& codigoEmpresa);

// What the plate dialog tells after it closes.
struct ResultadoPlaca {
    bool pesagem_ok = false;  // a usable weighing was found for the typed plate
    bool cancelou = false;
    db::Value id_pesagem;  // the weighing found, null otherwise
};

// What the taxpayer check of a manifest found.
struct SituacaoContribuintes {
    bool bloqueado = false;        // some customer is blocked
    QString sMsg;                  // the blocked customers, one per line
    double qtdeNaoConsultado = 0;  // orders whose customer could not be checked
};

// The taxpayer check window of one opening (TF_ExpedicaoNovoConsultaClienteSefaz):
// created for one manifest, released when opening no longer needs it.
class ConsultaContribuintes {
public:
    virtual ~ConsultaContribuintes() = default;
    // Checks every customer of the manifest (gerenciaConsultaClienteSefaz) and gives
    // bloqueado, sMsg and qtdeNaoConsultado.
    virtual SituacaoContribuintes gerenciaConsultaClienteSefaz(const db::Value& romaneio) = 0;
    // Lets the orders that could not be checked go, once the operator chose to
    // (validarPedidosSemConsulta): false when that is not allowed.
    virtual bool validarPedidosSemConsulta() = 0;
};

// The loading station of one opening (TF_ExpedicaoNovoDetalhe), created for the
// manifest the chain validated and released when opening no longer needs it.
class EstacaoCarregamento {
public:
    virtual ~EstacaoCarregamento() = default;
    // Shows the station modally; returns when it closes.
    virtual void mostra() = 0;
};

// The window side of opening: the operator's dialogs, the taxpayer check, the station
// and the desk's own actions. Each dialog is created, shown modally and released
// inside its function, on every path.
struct OperacoesAbertura {
    // PossuiBalancaParametrizada of the desk: warns and stops when the station has
    // neither a scale file nor a scale parameter row.
    std::function<void()> possuiBalancaParametrizada;
    // TF_ExpedicaoLogin: whether the typed password was accepted (Conectou).
    std::function<bool()> senhaExpedicao;
    // TF_ExpedicaoPlaca for a manifest, the plate field prefilled with `placa`.
    std::function<ResultadoPlaca(const db::Value& sequencialRomaneio, const QString& placa)> placa;
    // Creates the taxpayer check window. Unset: a manifest with orders cannot be
    // opened (the check is never skipped).
    std::function<std::unique_ptr<ConsultaContribuintes>()> consultaContribuintes;
    // Creates the loading station for the validated manifest `romaneio` (never the
    // desk's current row, which may have moved since), with the caption "Detalhes da
    // Expedição" and the given Estorno. Unset: no station, and nothing is written.
    std::function<std::unique_ptr<EstacaoCarregamento>(const DadosAbertura& romaneio, bool estorno)>
        criaEstacao;
    // ReabreRomaneios of the desk.
    std::function<void()> reabreRomaneios;
};

// "&Detalhes" of the desk (b_contarClick): the chain of preconditions that opens a
// manifest for loading, in its fixed order. A failing precondition shows its message
// and stops the whole action with a silent abort; nothing of the later steps happens.
// The chain writes in autocommit and only after the dialog that decides the write has
// closed, so no dialog ever waits while it holds a row lock.
class AberturaRomaneio {
public:
    AberturaRomaneio(db::Connection& conn, app::Interaction& interaction,
                     OperacoesAbertura operacoes);

    // The whole action.
    void b_contarClick(const DadosAbertura& dados);

    // The steps, in the order b_contarClick runs them.
    void verificaLiberacao(const DadosAbertura& dados);
    void verificaParametrosProducao(const DadosAbertura& dados);
    void verificaSenha();
    void verificaPesagem(const DadosAbertura& dados);
    void verificaContribuintes(const DadosAbertura& dados);
    // Creates the station for the validated manifest, writes the loading-log start row
    // once the station exists (a station that fails to be created leaves no row), shows
    // it and re-reads the desk's list however the station ends.
    void abreEstacao(const DadosAbertura& dados);

    // Writes the manifest's loading-log start row unless it has one; true when written.
    bool registraInicioCarregamento(const db::Value& sequencialRomaneio);

private:
    db::Connection& conn_;
    app::Interaction& interaction_;
    OperacoesAbertura operacoes_;
};

// True when some order of the manifest belongs to a category that requires the
// truck's weighing to be checked.
bool ExigeConferenciaPesagem(db::Connection& conn, const db::Value& sequencialRomaneio);

// Q_ValidaItem: the items of a truck weighing, newest first, with DIFERENCA (exit
// minus entry weight) and DIVERGENTE (1 when the entry weight is not 0 and the
// difference is above the maximum or below minus the minimum limit; the fleet type's
// limits when above 0, else the company's). Parameter id_pesagem.
QStringList sqlValidaItem();

}  // namespace desk
