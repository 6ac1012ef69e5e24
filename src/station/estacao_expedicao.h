#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "app/clock.h"
#include "database/generic_plans.h"
#include "database/query.h"
#include "database/routines/server_clock.h"
#include "database/session.h"
#include "database/transaction.h"
#include "database/value.h"
#include "station/carcaca_lida.h"
#include "station/contexto_estacao.h"
#include "station/controles.h"
#include "station/dados_caixa.h"
#include "station/dados_item_leitura.h"
#include "station/etiqueta.h"
#include "station/etiqueta_cliente.h"
#include "station/layouts.h"
#include "station/leitura.h"
#include "station/leitura_etiquetas.h"
#include "station/leitura_pallet.h"
#include "station/mensagem_estacao.h"
#include "station/modo_estorno.h"
#include "station/operador_estacao.h"
#include "station/pesagem.h"
#include "station/registro_leitura.h"
#include "station/resultado_passo.h"
#include "station/verificacoes_caixa.h"

namespace devices {
class SoundPlayer;
class CanalSerial;
}  // namespace devices
namespace rotinas {
class LogLeituraEtiqueta;
}
namespace impressao {
class ImpressoraEtiquetas;
}

namespace estacao {

class DispositivosEstacao;

// The loading station of one manifest (TF_ExpedicaoNovoDetalhe without its widgets):
// the parameter sets it loads, its queries (orders, items, components, totals), the
// state of the session and of the reading in progress, the rules that follow the
// current order and item, and the reading of labels up to the decoding of the box.
//
// The window shows what this holds: the rows of the queries, the current rows, the
// controls' states (controles()) and the product on the panel; it hands the
// operator's actions to the methods below, inside app::guarded or the form's handler
// runner, since a refusal ends its action with app::SilentAbort after its message.
//
// The class is split by room: estacao_inicio.cpp (start-up and parameter sets),
// estacao_grades.cpp (orders, items, components), estacao_entrada.cpp (the entry paths:
// label edit, manual dialog, delivered labels, keys), estacao_decodificacao.cpp (the box
// of a label), estacao_casamento_item.cpp (the order item of the box),
// estacao_leitura.cpp (the reading's steps in their order) and estacao_mensagens.cpp
// (messages, sounds, refusals).
//
// Everything runs on the caller's thread, on the session's main connection. A reading's
// checks read without a transaction and without row locks; each step returns go on,
// warning or refusal (ResultadoPasso), and a refusal ends the reading through one path
// (message, scale-file switch off, vErro). Rows that must survive a refusal are written
// by their own short statements; only the registration takes row locks, in one short
// transaction after every dialog. The label-reading log goes through a second
// connection.
class EstacaoExpedicao {
public:
    EstacaoExpedicao(db::Session& session, ContextoEstacao contexto, OperadorEstacao& operador);
    ~EstacaoExpedicao();
    EstacaoExpedicao(const EstacaoExpedicao&) = delete;
    EstacaoExpedicao& operator=(const EstacaoExpedicao&) = delete;

    // ---- Life of the window ------------------------------------------------------
    // Creation: the loaded-weight label, the fixed-tare option.
    void FormCreate();
    // Showing: the whole start-up (parameters, releases withdrawn, orders and items,
    // mode and panels). Database errors propagate: the station is not shown.
    void FormShow();
    // "&Sair": stops any running weighing before the window closes.
    void B_SairClick();
    // The window is closing: a reading left open is rolled back.
    void FormClose();

    // ---- Context, session, operator ---------------------------------------------
    const ContextoEstacao& contexto() const { return contexto_; }
    db::Session& session() { return session_; }
    db::Connection& conexao() { return session_.main(); }
    // The clock the station's dates come from: the server's unless a test sets another.
    app::Clock& relogio() { return relogio_ ? *relogio_ : relogioServidor_; }
    void usaRelogio(app::Clock& relogio) { relogio_ = &relogio; }
    OperadorEstacao& operador() { return operador_; }
    Controles& controles() { return controles_; }
    const Controles& controles() const { return controles_; }
    // The company of parameters and stock (the desk's company box).
    db::Value codigoEmpresa() const { return contexto_.codigoEmpresa(); }

    // Sound player and serial reader of the workstation; not owned, may be null.
    void setSoundPlayer(devices::SoundPlayer* player) { player_ = player; }
    void setLeitorSerial(devices::CanalSerial* leitor) { leitorSerial_ = leitor; }
    devices::CanalSerial* leitorSerial() const { return leitorSerial_; }
    // The workstation's scales and serial reader (estacao_dispositivos.cpp); not owned,
    // may be null: the station then reads typed and wedge-read labels only.
    void setDispositivos(DispositivosEstacao* d) { dispositivos_ = d; }
    DispositivosEstacao* dispositivos() const { return dispositivos_; }
    // The options of the shipping mode's panel (start-up step 23), as a mode change leaves them.
    // Back in reader mode the weighing's inputs are disabled and start over (tare 0, one
    // piece), so nothing typed for the scale reaches a reader's reading.
    void ConfiguraPainelModo();

    // ---- Public flags (read and written by the station's dialogs) ---------------
    bool Estorno = false;
    // The reversal batch while Estorno is on: its user, motive, quantity and count.
    ModoEstorno modoEstorno;
    bool ExpedicaoManual = false;
    bool ExpedicaoPesando = false;
    bool ArquivoImportacao = false;
    bool LeuProdutoCompostoBalanca = false;
    bool multiplas_etiquetas = false;
    bool LendoMultiplasEtiquetas = false;
    bool vLendoPalletTendal = false;
    bool pesandoGancheira = false;
    bool vExpedidoPesandoCapoteSemEtiqueta = false;
    bool vNaoImprimirEtiqueta = false;
    bool ProcessoEtiqueta = false;
    bool terminal_utiliza_rfid = false;
    bool produto_utiliza_rfid = false;
    bool LeuTag = false;
    QString UsuarioEstorno;
    QString codigo_barra;
    QString metodo;
    QString sql_totalizacao;
    QString v_forma_faturamento;
    QString BufferString;
    QString porta_impressora;
    QString codigo_produto_msg;
    QDate data_base_msg;
    db::Value UltimaTag;
    double old_produto = -1.0;
    int habilita_botao = 0;
    int FeedBackLeitorSerial = 0;
    double V_ENCERRAR_ITEM_EXPEDICAO = 0;

    // The label text of the next (or current) reading: entry paths put the text (or the
    // box number they cut out of it) here before they run the reading.
    QString CodBarra;
    // Set by a caller before a reading: the quantity typed in the manual shipping
    // dialog, the weight of a weighed registration. The reading takes them when it
    // starts (and they are cleared), so they never reach a later reading.
    std::optional<double> xquantidadeInformada;
    std::optional<double> pesoInformado;
    // Set by the manual shipping dialog for the reading it hands over when the box's
    // product is of a line of other firms' products (produto_terceiro); the reading takes
    // it into Leitura::produtoTerceiro when it starts and clears it, so it never reaches
    // a later reading.
    bool produtoTerceiroInformado = false;

    // The login of the release of a closed item (a user with the release right); the
    // window sets it. Without it a closed item takes no further box.
    std::function<LoginLiberacao()> loginLiberacaoItem;

    // Shared with the manual shipping dialog: the operator may type labels.
    bool PermiteCodBarManual = false;
    // The current order's category flag (set on every order scroll).
    int remessa_armazenagem = 0;

    // ---- Station state of the session ------------------------------------------
    QString contrato_exportacao;
    QString nomeTerminal;
    QString CodigoComposicao;
    QString SQL_Localiza;
    QString numero_etiqueta;
    QString numero_pallet;
    QString vBancoConectado;
    db::Value fixarTara;
    int ordem_carregamento_romaneio = 0;
    int v_utiliza_rastreabilidade = 0;
    int contador_caixas = 0;
    int utiliza_quebra_frio = 0;
    double contador = 0;
    double valorTara = 0;
    double v_confirma_peso_expedicao = 0;
    bool imprimiuEtiqueta = false;
    bool gerou_quarteio = false;
    bool v_expediu_quarteio = false;
    bool pesagemAtiva = false;
    bool gravarDataabateLoteEntrada = false;
    bool EtiquetaClienteUnica = false;
    bool vPermiteLiberarProdutoVencido = false;
    bool vComposicaoCapote = false;
    // The sound files of PlayerOK and PlayerPedido exist (enabled players).
    bool playerOkHabilitado = false;
    bool playerPedidoHabilitado = false;
    // The hanging line chosen in DBLookupLinhaProducao.
    db::Value idLinhaProducao;
    // The scale item chosen in cmbBalanca.
    db::Value idParametroBalancaItem;
    // The date in the production date edit (AdrockDateTimeEdit1) while it is enabled.
    QDate dataProducaoInformada;

    // ---- The reading -------------------------------------------------------------
    const Leitura& leitura() const { return leitura_; }
    Leitura& leitura() { return leitura_; }

    // ---- Queries -----------------------------------------------------------------
    db::Query Q_Parametros;
    db::Query Q_Parametro_Venda;
    db::Query Q_ParametroExportacao;
    db::Query Q_Pedidos;
    db::Query Q_Itens;
    db::Query Q_Composicao;
    db::Query Q_Totalizacao_Romaneio;
    db::Query Q_DetalhesProduto;
    db::Query Q_DadosVeiculo;
    db::Query qryBalanca;
    db::Query Q_LinhaProducao;
    db::Query Q_LinhaPadrao;
    db::Query Q_ParametoCodigoBarras;
    db::Query Q_LoteEntrada;
    db::Query Q_Localiza;
    db::Query Q_CarneComOsso;

    // A column of the first row of a parameter query; null when it has no row.
    db::Value parametroEstacao(std::string_view coluna) const;  // Q_Parametros
    db::Value parametroVenda(std::string_view coluna) const;    // Q_Parametro_Venda
    db::Value detalheProduto(std::string_view coluna) const;    // Q_DetalhesProduto

    // Current rows (-1: none) and their columns (null without a current row).
    int linhaPedido() const { return linhaPedido_; }
    int linhaItem() const { return linhaItem_; }
    int linhaComposicao() const { return linhaComposicao_; }
    db::Value campoPedido(std::string_view coluna) const;
    db::Value campoItem(std::string_view coluna) const;
    db::Value campoComposicao(std::string_view coluna) const;
    // Opened again since the window last looked: the window reloads its grid.
    int geracaoPedidos() const { return geracaoPedidos_; }
    int geracaoItens() const { return geracaoItens_; }
    int geracaoComposicao() const { return geracaoComposicao_; }
    int geracaoTotais() const { return geracaoTotais_; }

    // The operator (or the logic) moves the order, item and component grids.
    void movePedido(int linha);
    void moveItem(int linha);
    void moveComposicao(int linha);
    // The window tells where the focus is (the item scroll reads it).
    void setGradeItensComFoco(bool foco) { gradeItensComFoco_ = foco; }

    // The product on the scale panel (Label18, NumEdit3).
    QString produtoMostrado() const { return codigoProdutoMostrado_; }
    QString descricaoProdutoMostrado() const { return descricaoProdutoMostrado_; }
    void mostraProduto(const QString& codigo, const QString& descricao);

    // True while the station is in reader mode (rbEmbarqueLeitor checked).
    bool modoLeitor() const;

    // ---- Operations other parts call -------------------------------------------
    // Reopens Q_Itens for the current order, then the totals.
    void AbreItensPedido();
    void AtualizaTotalizacao();
    // Stores `gravou` in the reading and ends the reading's transaction: commit when
    // true, rollback when false. A transaction opened by someone else is left alone.
    void FinalizaGravacao(bool gravou);
    void ConfiguraModoLeitura();
    void ConfiguraImpressaoAutomatica();
    void DefineConfirmaPesoExpedicao(const QString& codigoProduto);
    // Shows the current item's product when the scale side works with it.
    void SelecionaItemPedido();
    // The product field's exit (NumEdit3): loads the shown product's details and the
    // settings that follow it.
    void NumEdit3Exit();

    // Layout rows of a label length; `coluna` empty for all rows. Returns the first
    // row's position and length (0, 0 without a row).
    ItemLayout LocalizaParametros(int campoChave, const QString& colunaRelacionada);
    // The product of the lots of the box in CodBarra (caller owns the query).
    std::unique_ptr<db::Query> LocalizaCodigoBarras();
    // The query declares a :parameter of that name (compared without case).
    static bool ExisteParametro(const db::Query& query, const QString& parametro);
    // 0 free, 1 chamber closed to sales, 2 release time for sale still running.
    int VerificaBloqueioVenda(const QString& numeroCaixa);

    // Moves the item grid to the order item the box belongs to. Refuses a product that
    // is in no item of the order ("não Pertence a este Pedido", vErro) with a silent
    // abort after the message.
    void SetaItemPedido(const QString& codBarra);

    // ---- Carcass traceability and quartering at shipping (estacao_carcaca.cpp) -----
    // The carcass of the weighing, as its label was read and its quarter decided.
    CarcacaLida carcaca;
    // Validates CodBarra as the carcass label of the box being weighed (`pesoLiquido`:
    // the weight on the scale, recorded as the shipped weight of an existing quarter's
    // box when the weight is confirmed). The result is carcaca.etiqueta_lida; a refusal
    // shows its message and rolls back what the weighing holds.
    bool LeEtiquetaCarcaca(double pesoLiquido = 0);
    // A side gives either a hindquarter or a P.A.; false after the message.
    bool validaQuartoTraseiro(int tipoPeca, int banda, const db::Value& sequencialProduto,
                              std::int64_t idRegistroAbate);
    // True when a quarter must be made for the label and which product it gets.
    bool ValidarQuarteioExpedicao(const QString& codigoBarras, const QString& codigoProdutoItem,
                                  db::Value& sequencialProduto);
    bool QuarteioRegistrado(int banda, int tipoPeca, std::int64_t idRegistroAbate);
    // Makes the quarter of an "R" label never registered, and its stock box, in the
    // weighing's transaction (opened when none is): the label may become the company's
    // pattern. Runs when UTILIZA_QUARTEIO_EXPEDICAO is 1.
    void GerarQuarteioExpedicao(QString& codigoBarras, double pesoLiquido);
    // The carcass field's exit (Edit_Carcaca).
    void Edit_CarcacaExit(const QString& texto);
    // The label entry of a plain traceability label outside the "R" and "G" kinds when
    // the weight needs no confirmation (estacao_etiqueta_estoque.cpp): in scale mode with
    // traceability labels, the stock box whose number CodBarra carries gets its label
    // written, is registered, and after its commit the label goes to the printer. A
    // refusal rolls the reading back after its message; CodBarra ends empty.
    void GeraEtiquetaRastreabilidade();

    // ---- Products without label (estacao_produto_sem_etiqueta.cpp) -------------------
    // The weighing's transaction: opened when none is open (the stock boxes of one
    // weighing, their quarters and registrations); FinalizaGravacao ends it.
    void abreTransacaoPesagem() { abreTransacaoLeitura(); }
    // Registers the box just written at the scale for a product without label against
    // the order item of the product, in the weighing's transaction when one is open.
    // `peso_bruto` is the scale's stabilised gross weight. The item closes by itself
    // when complete; a refusal rolls the weighing back after its message. With "Imprime
    // Etq. Cliente" ticked and shown, the registered box gets one customer label, sent
    // once the weighing committed (at once when no transaction was open).
    void RegistraProdutoSemEtiqueta(const QString& codigo_produto, const QString& numero_caixa,
                                    const QDate& data_producao, const db::Value& codigo_almox,
                                    double quantidade, double peso,
                                    const db::Value& sequencial_pedido, double peso_bruto);
    // Prints a customer label (the customer's or the sale parameters' layout); whoever
    // prints customer labels sets it, nothing is printed without it. An error it raises
    // is shown with "Erro na impressão da Etiqueta Cliente." and stops no other label.
    std::function<void(const EtiquetaCliente&)> ImprimirEtiquetaCliente;

    // ---- Item matching (steps of the reading) ---------------------------------------
    // Chooses the order item the decoded box counts against: stores it in the reading
    // (sequencialItemPedido, codigoProdutoRegistro, detalhesItemArmazenados) and the
    // message details.
    ResultadoPasso casaItemPedido();
    // With the composition group shown or a capote item: the composition grid on the
    // component that takes the box.
    ResultadoPasso localizaComposicaoDaCaixa();
    // No item details stored and no open item of the product: the substitution dialog;
    // cancelling ends the reading silently. A confirmed substitute is registered as the
    // box's own product against the item whose substitutes were listed (the current one).
    ResultadoPasso verificaProdutoNoPedido();
    // While the composition group is shown: the composition grid on the component that a
    // box of `sequencialProduto` counts for (itself, a substitute of it, or a part of it);
    // without a match the grid stays where it was.
    void localizaComposicaoSimilar(const db::Value& sequencialProduto, const db::Value& item);
    // The composition grid on the component that has the product of the box (any lot of
    // that number) as its own component; the grid stays where it was without one.
    void LocalizaCapoteDaCaixa(const QString& numeroCaixa);
    // The product a quarter's traceability label ships for: while the composition group
    // is shown, the component of the item's product whose piece type is character 16 of
    // the label; otherwise (or without one) the item's product.
    QString GerarQuarteioExpedicaoObterProdutoPedido(const QString& etiqueta,
                                                     const QString& codigoProdutoItem);
    // A row of the composition grid as the matching reads it, and the row of the
    // component a box with these relations counts for (-1: none).
    LinhaComposicao linhaComposicaoGrade(int linha) const;
    int linhaComponenteDaCaixa(const std::vector<ComponenteCasamento>& relacoes) const;

    // The label edit's entry (EditCodBarra exit): log, cut, sale block, item, decode.
    void EditCodBarraExit(const QString& textoEdit);
    // A label delivered whole (serial reader, Ctrl+Shift+E): prepared like the label
    // edit's text (upper case, trimmed) and read the same way.
    void LeituraEntregue(const QString& texto);
    // The manual shipping dialog's entry.
    void ExecutaLeituraManual(const QString& texto);
    // The reading pipeline on CodBarra.
    void ProcessaLeituraEtiqueta();

    // ---- Operator messages -------------------------------------------------------
    void DefineDetalheMensagem(const QString& texto, const QString& formato, double maximo,
                               double minimo, double expedido, double pedido);
    const DetalheMensagem& detalheMensagem() const { return detalhe_; }
    // The status bars of the message form for the stored details.
    BarrasMensagem barrasMensagem();
    // The message form's error signal: error sound or beep, and the bells to a serial
    // reader that gives feedback. Never throws.
    void sinalErro();
    void MostraMensagemExpedicao(const QString& texto, int tamanho, bool comoRotulo = false,
                                 bool detalhes = false);
    // A refusal of the current reading: rollback, the message, CodBarra cleared, the
    // scale-file switch off; ends with app::SilentAbort.
    [[noreturn]] void recusa(const QString& texto, int tamanho, bool comoRotulo = false);
    [[noreturn]] void recusa(const Recusa& r) { recusa(r.mensagem, r.tamanho, r.comoRotulo); }
    // The scale-file switch b_Liga goes off and is disabled when the desk's scale is
    // fed by a file (every refused reading).
    void desligaArquivoBalanca();

    void SomOK();
    void SomPedido();

    // ---- Keys and buttons with logic --------------------------------------------
    // F2: toggles the production date edit for carcass products of a "B" station.
    void teclaF2();
    // Ctrl+Shift+E: a label typed in an input box, read as the serial reader would.
    void CtrlShiftE();
    // "&Manual": false (after its message) when the operator may not type labels;
    // otherwise runs `abreDialogo` with ExpedicaoManual set.
    void B_ManualClick(const std::function<void()>& abreDialogo);

    // The workstation's reader row: TIPO_LEITOR ("S" serial) and its feedback flag.
    QString tipoLeitorEstacao();

    // Messages of the station.
    static QString msgSemPermissaoManual();     // "&Manual" without permission
    static QString msgSemPermissaoExpedicao();  // "Atenção! Usuário sem permissão ..."

    // ---- Weighed shipping (estacao_pesagem.cpp, etiquetas_caixa.cpp) ---------------
    // The scale panel's inputs as the window hands them over on each field's exit.
    struct EntradasPesagem {
        double lote = 0;         // NumEdit1
        Milesimos tara = 0;      // NumEdit2, the tare per unit
        bool taraFixa = false;   // chktarafixa ("Fixar")
        Milesimos fator = kMil;  // nedtFatorPesagem
        double pecas = 1;        // NumEdit4
    };
    EntradasPesagem entradasPesagem;
    // valorTara exact, and the last product tare computed (tara_produto, taraCaixa,
    // taraEmbalagem).
    Milesimos valorTaraExato = 0;
    TaraCalculada taraProdutoAtual;
    // The weight confirmed and its net (gross − valorTara).
    Milesimos peso_bruto_estabilizado = 0;
    Milesimos peso_liquido_estabilizado = 0;
    QString numero_caixa_rastreabilidade;
    // Sends a box label's print file to the desk's printer port; false after its
    // message. The window sets it; without it labels are written and not sent.
    std::function<bool(const QString& arquivo)> enviaArquivoEtiqueta;
    // The boxes one traceability weighing makes (one, or one per capote part).
    std::vector<TProdutoGancheira> ListaEtiquetaRastreabilidade;
    void AdicionaEtiquetaRastreabilidade(const QString& codigoProduto,
                                         const QString& numeroEtiqueta, double percentualComposicao,
                                         double sequencialProduto);
    // The product shown demands every traceability label of the animal; with the
    // traceability labels in use, stock-control version 1 and scale mode the panel shows.
    bool ExigeTodasEtiquetas();
    // The slaughter date of an "R" label into the production date while in scale mode.
    void DataAbateCarcaca(const QString& etiqueta);
    // The latest box of that number in a warehouse of the company hangs on a hook rack.
    bool EtiquetaEmGancheira(const QString& numeroCaixa);
    // The boxes of the components without label of the current item's product, each
    // written with its share and registered; false when the product has none.
    bool ExpedeComposicaoSemEtiqueta();

    // ---- Batch readings: one weight for several boxes (estacao_leitura_lote.cpp) ----
    // A hook rack ("G" + rack id): every box still hanging on it registered with a share
    // of the rack's net weight (0 in reversal mode). False when a box was not recorded.
    bool lerEtiquetaGancheira(const QString& vCodBarra, Milesimos vPeso);
    // The labels listed in the multiple-label dialog, weighed together.
    bool lerMultiplasEtiquetas(const QString& vCodBarra, Milesimos vPeso);
    // A hanging-line pallet ("P" + pallet id) waiting to be weighed as a whole; true when
    // CodBarra is one (vLendoPalletTendal is then set), false for an ordinary pallet.
    bool IdentificaPalletTendal();
    // The weighing of the recognised hanging-line pallet: each box its share.
    bool PesaPalletTendal(Milesimos peso);
    // The boxes of the recognised hanging-line pallet, waiting for its weighing.
    std::vector<CaixaPallet> cdsPalletTendal;
    // The labels of the multiple-label dialog ("Etiquetas Lidas") as the window hands
    // them over before their weighing, and its "one customer label per piece" option.
    std::vector<EtiquetaLida> etiquetasLidas;
    bool imprimirEtiquetaParaCadaPeca = false;
    // The product a batch reads (the composition's or the item's, as it was when the
    // batch started).
    QString vProdutoGancheira;
    // The customer label of a box a batch registered: called, after the box committed,
    // for every box whose customer label is due (the first of a batch, or each one when
    // the dialog asks for one per piece) while "Imprime Etq. Cliente" is ticked. Whoever
    // prints customer labels sets it.
    std::function<void(const QString& numeroCaixa)> etiquetaClienteDaCaixa;
    // Where the hook-rack label goes (the desk's port through the workstation's outputs);
    // the window sets it. Without it the label is not printed.
    std::shared_ptr<impressao::ImpressoraEtiquetas> impressoraEtiquetas;
    // The hook-rack label of the production parameters' layout, sent to the desk's port.
    void ImprimeEtiquetaGancheira(const QString& idGancheira);
    // The multiple-label dialog for a label of a product shipped by several labels
    // (multiplas_etiquetas): opened with the label as its first one, or, while it is
    // open, given the label. The window sets it; what the carcass labels' checks take
    // from the station comes from contextoLeituraEtiquetas().
    std::function<void(const QString& etiqueta)> abreLeituraEtiquetas;
    ContextoLeituraEtiquetas contextoLeituraEtiquetas() const;
    // Records the weight a box was weighed at (peso_expedido), in the caller's transaction.
    void setarPesoExpedidoLoteEntrada(const db::Value& idLoteEntrada, Milesimos pesoExpedido);

    // The searches of the scale panel's lot (NumEdit1, binds :CODIGO_EMPRESA) and
    // product (NumEdit3) fields; the first column is the value.
    static const char* sqlPesquisaLote();
    static const char* sqlPesquisaProduto();

    // Scale mode's set-up of the weighing: the default lot and the production date.
    void IniciaPesagem();
    // Input exits: the lot must exist (false after "Lote Inválido!"); tare, factor
    // (0 becomes 1) and pieces (0 becomes 1, the tare recomputed) recompute valorTara.
    bool NumEdit1Exit(double lote);
    void NumEdit2Exit(Milesimos taraUnidade);
    void nedtFatorPesagemExit(Milesimos fator);
    void NumEdit4Exit(double pecas);
    bool TaraPodeSerRecalculada() const;
    void CalculaTara();
    TaraCalculada TaraProduto(const QString& codigoProduto, int pecas);
    // True when the typed tare is the product's (or fixed); otherwise refuses with the
    // correct tare.
    bool validaTaraProduto(Milesimos vTara);
    QString GeraNumeroCaixa();
    // The confirmation of the weight on the scale: its checks, then the box made,
    // registered and committed, its label sent. True when a box was shipped; a refusal
    // ends with app::SilentAbort after its message, with nothing written.
    bool B_ConfirmaClick(Milesimos pesoBruto);
    // Writes the label of a new box (when automatic printing is on) and registers the
    // box through the reading pipeline, inside the weighing's transaction.
    void GeraEtiquetaPesagem(const QString& numeroCaixa);
    // The operator's last registered box labelled again ("&Última Etiqueta").
    void ReimprimeUltimaEtiqueta();
    // The language of an export layout; 0 without one.
    double IdiomaLayout(double idLayoutExp);
    // A column of the production line chosen in DBLookupLinhaProducao.
    db::Value linhaProducaoAtual(std::string_view coluna) const;

private:
    void abreParametros();
    void leFuncionario();
    void abrePedidos();
    void reabreItens(bool manterLinha = false);
    void retiraLiberacoesFaturamento();
    void abreComposicao();
    void layoutPesagem();
    void configuraPainelModo();
    void Q_PedidosAfterScroll();
    void Q_ItensAfterScroll();
    // b_liberar_faturamento for the current order, while its panel is shown.
    void habilitaLiberacaoFaturamento();
    void mostraProdutoAtual();
    bool produtoMostradoCarcaca() const;
    int localizaItemProduto(const QString& codigoProduto) const;

    // The entry paths after the text is prepared (steps 3 to 8 of the label edit).
    void leEtiquetaPreparada(const QString& texto);
    // A pallet label: a hanging-line pallet waits for its weighing, any other is read
    // as a whole (estacao_leitura_pallet.cpp).
    void leituraPallet();
    void leituraPalletComum();
    // A label that waits for its weighing (estacao_leitura_rastreabilidade.cpp).
    void leituraRastreabilidade();
    void expedeQuarteio();
    void pesaCarcacaConfirmada();
    bool EstornaSemEtiqueta(const QString& texto);
    void abreLeitorSerial();
    // The reading: its start, its steps, the refusal path and the final clean-up.
    void iniciaLeitura();
    void encerraComRecusa(const ResultadoPasso& resultado);
    void limpezaFinal();
    void abreTransacaoLeitura();
    // Steps of the decoding.
    ResultadoPasso decodificaCaixa();
    ResultadoPasso quantidadeDaEtiqueta();
    ResultadoPasso dadosDaCaixa(const db::Result& lote);
    void abreLoteEntrada(const QString& numeroCaixa);
    // The reading follows the lot in Q_LoteEntrada: in stock or not, its origin, the
    // production date shown.
    void aplicaLoteEntrada();
    // What the label edit's entry reads about a box: its sale block, the product of its
    // lots and a third party's composed product (its unshipped lot goes to
    // Q_LoteEntrada), in one round trip.
    struct FatosEntrada {
        db::Result bloqueio, lote, composto;
    };
    FatosEntrada carregaFatosEntrada(const QString& numeroCaixa);
    db::Statement comandoBloqueioVenda(const QString& numeroCaixa) const;
    // SetaItemPedido over the product of the box's lots read already.
    void SetaItemPedido(const QString& codBarra, const db::Result& lote);
    ResultadoPasso dadosDoLote(const db::Result& lote);
    ResultadoPasso decodificaEtiquetaExterna();
    ResultadoPasso produtoDaEtiquetaExterna(const QString& ean);
    // The last step: weight limits and the registration of the box.
    ResultadoPasso registraLeitura();
    // The registration rows of a capote read by its label or of a box whose component is
    // a capote (estacao_capote.cpp); a refusal when a part's label is missing or shipped.
    ResultadoPasso partesDoCapote(std::vector<ParteRegistro>& partes, Milesimos peso);
    // Steps and facts of the reading that need the station's state.
    EstacaoCaixa estacaoCaixa() const;
    DadosCaixa carregaFatosDaCaixa(bool& paralisacaoAberta);
    db::Value produtoDaLinha() const;
    ResultadoPasso verificaPeps(const DadosItemLeitura& item);
    ResultadoPasso verificaMercadoDestinoDoItem(const DadosItemLeitura& item);
    ResultadoPasso estornaCaixa();
    ResultadoPasso aplicaRegistro(const ResultadoLeituraRegistro& resultado);
    void atualizaGradesAposRegistro(const ResultadoLeituraRegistro& resultado);
    bool mudaLinhaDoPedido(const ResultadoLeituraRegistro& resultado) const;
    ResultadoPasso confirmaPesoLinhaPendura();
    const LayoutEtiqueta& layout(int campoChave);
    // The carcass reading's refusal: etiqueta_lida false, the message, the scale-file
    // switch off, rollback; `limpa` clears CodBarra, `refoca` the carcass field.
    bool recusaCarcaca(const ResultadoPasso& resultado, bool limpa, bool refoca);
    // The product shown demands every traceability label of the animal.
    bool exigeTodasEtiquetasProduto() const;
    // The carcass field's exit for a reader that types into it ("L"): labels waiting for
    // a weighing dropped when the operator agrees (false: kept, the new label ignored),
    // a hanging-line pallet, the multiple-label dialog and the lot's product shown.
    bool descartaEtiquetasAguardando();
    void leituraNoCampoCarcaca();
    void selecionaProdutoDoLote();
    // A composed box received from another firm read in the carcass field (Q_LoteEntrada
    // holds its lot): the weighing's box replaces it. False when the label is not one.
    bool leCaixaComposta();
    // The composed box read is cancelled and booked out, and the new box points back at it.
    void baixaCaixaComposta(const db::Value& idLoteEntradaNovo);
    bool imprimeEmpresaAtual();

    db::Session& session_;
    ContextoEstacao contexto_;
    OperadorEstacao& operador_;
    rotinas::ServerClock relogioServidor_;
    app::Clock* relogio_ = nullptr;
    Controles controles_;
    Leitura leitura_;
    DetalheMensagem detalhe_;
    CacheLayouts layouts_;
    std::optional<bool> imprimeEmpresa_;
    // The database user the registrations' logs name, read once.
    std::optional<QString> usuarioBanco_;
    // While the station is open its statements run on generic plans from the first
    // reading on (FormCreate to FormClose); declared first, so that an open reading is
    // rolled back before the session's setting comes back.
    std::optional<db::GenericPlans> planosGenericos_;
    std::optional<db::Transaction> transacao_;
    std::unique_ptr<rotinas::LogLeituraEtiqueta> log_;
    devices::SoundPlayer* player_ = nullptr;
    devices::CanalSerial* leitorSerial_ = nullptr;
    DispositivosEstacao* dispositivos_ = nullptr;

    // Operator row (quira_rh.funcionario); empty when the user has none.
    QHash<QString, db::Value> funcionario_;
    bool temFuncionario_ = false;

    int linhaPedido_ = -1;
    int linhaItem_ = -1;
    int linhaComposicao_ = -1;
    int geracaoPedidos_ = 0;
    int geracaoItens_ = 0;
    int geracaoComposicao_ = 0;
    int geracaoTotais_ = 0;
    bool gradeItensComFoco_ = false;
    QString codigoProdutoMostrado_;
    QString descricaoProdutoMostrado_;
    QString tipoLeitor_;
    // The last layout lookup (key and column), named by the parametrization message.
    int ultimaChave_ = 0;
    QString ultimaColuna_;

    // Weighed shipping.
    struct CaixaPesada {
        QString numeroCaixa;
        Milesimos peso = 0;
        double pecas = 1;
        db::Value codigoAlmoxarifado, idEnderecoAlmoxarifado;
        // The box's product (the panel's when empty) and whether a quarter row of the
        // carcass read goes with it (INSERE_QUARTEIO).
        QString codigoProduto;
        bool insereQuarteio = false;
        // The box's movement (the production movement when null: a quarter of a label
        // list takes its row's quartering entry movement) and, for such a quarter, no
        // product tare.
        db::Value tipoMovimento;
        bool semTaraTotal = false;
    };
    // The label of a box written before its weighing committed, sent after the commit:
    // the print file's content and its layout, or a customer label.
    struct EtiquetaPendente {
        QByteArray conteudo;
        double layout = 0;
        std::optional<EtiquetaCliente> cliente;
    };
    // A customer label after its box committed, its error shown (never raised).
    void imprimeEtiquetaCliente(const EtiquetaCliente& etiqueta);
    struct EtiquetaCaixa {
        bool produzida = false;
        double layout = 0;
        QString descricao;
        QString codigoBarra;
        int linhas = 0;
    };
    // NumEdit2 := TaraProduto(product, pieces), then CalculaTara.
    void recalculaTara();
    // The product field's exit in scale mode: a product other than the last one takes its
    // tare (old_produto is the last one).
    void produtoPesagemMudou(double codigo);
    bool rotaRastreabilidade() const;
    bool confirmaPesagemSimples();
    // The traceability route (estacao_pesagem_rastreabilidade.cpp): the carcass label,
    // the boxes it makes, an existing label weighed, all in the weighing's transaction.
    bool confirmaPesagemRastreabilidade();
    bool criaCaixasRastreabilidade();
    bool pesaEtiquetaExistente();
    // The warehouse of the weighing's boxes (codigo_almox, id_endereco_almox); false after
    // the refusal.
    bool resolveAlmoxarifadoPesagem();
    bool concluiPesagem(const QString& arquivo);
    bool expedeCaixaExistente();
    void gravaCaixaPesada(const CaixaPesada& caixa);
    // A box of a product that demands every label of the animal: one quarter row (piece 4)
    // per side of the labels read in the traceability-label dialog, each half the weight
    // and half the tare, linked to the box.
    void gravaQuarteiosDoAnimal(const db::Value& idLoteEntrada);
    // Empties the connection's list of the animal's labels once the weighing that took
    // them has ended; never throws (it runs while a failed weighing unwinds).
    void esvaziaEtiquetasDoAnimal() noexcept;
    db::Value idParametroLote();
    QString arquivoEtiqueta() const;
    EtiquetaCaixa escreveEtiquetaCaixa(const QString& codigoProduto, db::Params parametros,
                                       const QString& arquivo, const QString& inativo);
    // The same frame filling the caller's label, whose layout is known when the writing
    // fails and the error propagates.
    void preencheEtiquetaCaixa(EtiquetaCaixa& etiqueta, const QString& codigoProduto,
                               db::Params parametros, const QString& arquivo,
                               const QString& inativo);
    // The label data parameters of a stored box (a row with its number, dates, weight,
    // pieces, product and tares), with the panel's lot and the current order's customer.
    db::Params parametrosCaixaGravada(const db::Result& caixa);
    // The print file of a label written for boxes already committed, sent now and its
    // layout stamped; an empty label's file is removed.
    void enviaEtiquetaPesagem(const EtiquetaCaixa& etiqueta);
    // Batch readings (estacao_leitura_lote.cpp): where the station stood when the batch
    // began, one box of the batch through the reading with its share, and the common end.
    struct PosicaoLote;
    PosicaoLote lembraPosicaoLote();
    bool leCaixaDoLote(const QString& numeroCaixa, Milesimos peso);
    bool leQuartoDaLista(const EtiquetaLida& etiqueta, Milesimos peso, const PosicaoLote& posicao,
                         bool& interrompe);
    void voltaAoPedido(const db::Value& pedido, const db::Value& item);
    // `gravou`: the batch's last box was registered (its label is then due).
    void fimDeLote(const PosicaoLote& posicao, bool gravou = false);
    double xquantidadePesagem_ = 0;
    db::Value sifPesagem_;
    std::vector<EtiquetaPendente> etiquetasPendentes_;
    // The product and weight of the box GeraEtiquetaPesagem labels, when it is not the
    // panel's product and the whole net weight (a capote part, a component).
    QString produtoCaixaPesagem_;
    std::optional<Milesimos> pesoCaixaPesagem_;
    // The warehouse the traceability route resolved for its boxes.
    db::Value codigoAlmoxPesagem_, idEnderecoAlmoxPesagem_;
    // The stock box of the composed product read on the scale (V_ID_LOTE_ENTRADA_COMPOSTO).
    db::Value idLoteEntradaComposto_;
};

}  // namespace estacao
