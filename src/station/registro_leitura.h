#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

#include "database/connection.h"
#include "station/decisao_quantidade.h"
#include "station/limites_peso.h"
#include "station/registro_caixa.h"

namespace estacao {

class OperadorEstacao;

// Texts of the registration's dialogs and messages.
inline constexpr char kSemPermissao[] = "Usuário não tem permissão para executar essa operação!";
inline constexpr char kItemAtingido[] = "A quantidade total desse produto já foi atingida !";
inline constexpr char kErroEtiquetaCliente[] = "Erro na impressão da Etiqueta Cliente.";

// The login of the release of a closed item (TF_Verifica_Senha with encerra_item false):
// whether the credentials were accepted, the typed user and Usuario_Liberado.
struct LoginLiberacao {
    bool conectou = false;
    QString usuario;
    bool liberado = false;
};

// What the simple path of a reading needs, gathered by the pipeline as plain values.
struct EntradaRegistro {
    // The chosen item's figures (Q_Localiza) as the pipeline read them.
    FigurasItem figuras;
    Milesimos peso = 0;              // the box's net weight
    Milesimos pesoBrutoLote = 0;     // the lot's gross weight
    Milesimos pecas = kMil;          // xquantidade
    Milesimos pesoBrutoProduto = 0;  // PESO_BRUTO of the box product
    ParametrosPeso parametrosPeso;
    DadosLimiteProduto limiteProduto;
    bool permiteExpedirSobra = false;
    bool validaCapacidadeCarga = false;  // the desk's utilizaValidacaoCapacidadeCarga
    DadosCapacidade capacidade;
    bool exibeOpcaoNaoAceitaEncerra = false;
    bool importando = false;  // ArquivoImportacao
    QDate dataProducao;
    QString codigoProdutoCaixa;     // the box product
    QString codigoProdutoItem;      // the item's product
    QString codigoProdutoRegistro;  // the substitute confirmed (with `substituido`)
    bool substituido = false;
    QString usuario;          // the logged-in user, for the item's log
    db::Value codigoEmpresa;  // the desk's company (the composition's warehouses)
    // What the registration writes besides the decision (parts, lot, terminal, tare…).
    PedidoRegistro registro;
};

// The station's seams the registration calls.
struct SeamsRegistro {
    // The release of a closed item: shows the login and tells who logged in.
    std::function<LoginLiberacao()> loginLiberacao;
    // The desk's liberacaoCargaMaxima: an authorised release of the maximum load.
    std::function<bool()> liberacaoCargaMaxima;
    // Prints the customer label of a registered box, after the commit; throws the
    // printer's error text.
    std::function<void()> imprimeEtiquetaCliente;
};

// What the station applies after a reading's registration.
struct ResultadoLeituraRegistro {
    // A refusal to show (rollback, clear CodBarra), or go on.
    ResultadoPasso passo = ResultadoPasso::continua();
    // The registration, when one ran and committed.
    std::optional<ResultadoRegistro> registro;
    // This reading registered its box (gravou; the counter goes up by one).
    bool gravou = false;
    // Refresh of the grids: the item and its order afresh, the totals; the next order
    // when every item of this one is closed.
    bool atualizaGrades = false;
    bool avancaPedido = false;
    // Shown after the commit (the customer label failed); the box stays registered.
    std::optional<QString> mensagemPosterior;
};

// The simple path of a box (weight limits, vehicle capacity, quantity decision, its
// dialogs and the release of a closed item) ending in one registration. Dialogs are
// answered before the registration's transaction; when the figures under its lock lead
// elsewhere, the operator is asked again on them.
ResultadoLeituraRegistro RegistraLeituraSimples(db::Connection& conn, OperadorEstacao& operador,
                                                const EntradaRegistro& entrada,
                                                const SeamsRegistro& seams);

// After a registration, a pallet label ("P…") read while "Leitura de Pallets" is off:
// "É necessário habilitar a opção "Leitura de Pallets" !" (20), and its pallet is not
// taken apart.
ResultadoPasso avisoLeituraPallets(const QString& texto, bool leituraPallets);
// The sale-side pallet a registration takes apart: the box's pallet when it says so
// (DESMONTAR_AUTOMATICO = 1), unless the label is a pallet label read without the
// pallet option; null otherwise.
db::Value palletADesmontar(const QString& texto, bool leituraPallets, const db::Value& idPallet,
                           bool desmontarAutomatico);

// The end of a reading's registration once the transaction ran: what the station
// applies, and the customer label printed after the commit of a registered box.
ResultadoLeituraRegistro concluiRegistro(const ResultadoRegistro& registro,
                                         const SeamsRegistro& seams, bool avancaPedido);

// The item's figures (the item quantity record and its order's state), read afresh.
FigurasItem CarregaFigurasItem(db::Connection& conn, const db::Value& sequencialItemPedido);
// The same read as a statement, to send with others in one round trip.
db::Statement comandoFigurasItem(const db::Value& sequencialItemPedido);

// "(ENCERRAMENTO)", "(PESO FORA DA FAIXA)", "(LIBERACAO)" and "(TROCA PRODUTO)" texts.
QString logEncerramento(const QString& produto, const QString& pedido);
QString logPesoForaDaFaixa(const QString& produto, const QString& pedido, Milesimos pesoMedio,
                           Milesimos peso);
QString logLiberacao(const QString& produto, const QString& pedido);
QString logTrocaProduto(const QString& produtoPedido, const QString& produtoExpedido,
                        const QString& pedido);

}  // namespace estacao
