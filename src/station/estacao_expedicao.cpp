#include "station/estacao_expedicao.h"

#include <QFileInfo>
#include <QScopeGuard>

#include "app/interaction.h"
#include "database/connection.h"
#include "database/errors.h"
#include "database/routines/config_lookup.h"
#include "database/routines/label_reading_log.h"
#include "database/routines/session_routines.h"
#include "database/routines/text_utils.h"
#include "database/sql_parameters.h"
#include "devices/sinal_erro.h"
#include "station/consultas_estacao.h"
#include "station/regras_estacao.h"

namespace estacao {

namespace {

// The weighing panel's controls (shown for every station but the reader-only one).
const char* const kPainelPesagem[] = {
    "AdrockGroupBox1", "rbEmbarqueLeitor", "rbEmbarqueBalanca", "lblLote",
    "NumEdit1",        "SpeedButton2",     "lblTara",           "NumEdit2",
    "lblProduto",      "NumEdit3",         "SpeedButton3",      "Label18",
    "lblQuantidade",   "NumEdit4",         "lblPeso",           "Label3D1",
    "B_Confirma",      "B_Desativa",       "lblDataProducao",   "AdrockDateTimeEdit1",
    "lblFator",        "nedtFatorPesagem", "Label23",           "Bevel1",
    "Bevel2",          "Label3D2"};
// Shown but not editable until the scale mode takes them.
const char* const kPesagemDesabilitados[] = {
    "NumEdit1",      "SpeedButton2", "SpeedButton3",     "NumEdit2", "NumEdit3",
    "NumEdit4",      "Label3D1",     "lblLote",          "lblTara",  "lblProduto",
    "lblQuantidade", "lblPeso",      "nedtFatorPesagem", "lblFator"};

QString texto(const db::Value& v) { return v.toString().trimmed(); }

// The message details belong to one reading: its label from the start, so that a
// refusal before the box is decoded does not show the previous box, and nothing once
// it ends, so that no later message shows this box.
[[nodiscard]] auto detalheDaLeitura(EstacaoExpedicao& estacao, const QString& etiqueta) {
    estacao.DefineDetalheMensagem(etiqueta, QStringLiteral("0"), 0, 0, 0, 0);
    return qScopeGuard(
        [&estacao] { estacao.DefineDetalheMensagem(QString(), QStringLiteral("0"), 0, 0, 0, 0); });
}

}  // namespace

// ---- Context --------------------------------------------------------------------

db::Value ContextoEstacao::parametroMesa(std::string_view coluna) const {
    return parametrosMesa.value(
        QString::fromUtf8(coluna.data(), static_cast<int>(coluna.size())).toUpper());
}

db::Value ContextoEstacao::parametroDaBalanca(std::string_view coluna) const {
    return parametroBalanca.value(
        QString::fromUtf8(coluna.data(), static_cast<int>(coluna.size())).toUpper());
}

QString ContextoEstacao::tipoLeitorMesa() const {
    return parametroDaBalanca("TIPO_LEITOR").toString().trimmed().toUpper();
}

db::Value ContextoEstacao::codigoEmpresa() const {
    return empresa.isNullOrEmpty() ? empresaRomaneio : empresa;
}

// ---- Controls -------------------------------------------------------------------

const EstadoControle* Controles::procura(const QString& nome) const {
    auto it = estados_.constFind(nome);
    return it == estados_.constEnd() ? nullptr : &it.value();
}

bool Controles::visivel(const char* nome) const {
    const EstadoControle* e = procura(QString::fromLatin1(nome));
    return e && e->visivel.value_or(true);
}

bool Controles::habilitado(const char* nome) const {
    const EstadoControle* e = procura(QString::fromLatin1(nome));
    return e && e->habilitado.value_or(true);
}

bool Controles::marcado(const char* nome) const {
    const EstadoControle* e = procura(QString::fromLatin1(nome));
    return e && e->marcado.value_or(false);
}

void Controles::consumeOrdens() {
    for (EstadoControle& e : estados_) {
        e.texto.reset();
        e.data.reset();
    }
    foco.clear();
}

// ---- Panels and results of the message form --------------------------------------

int alturaMensagem(PainelMensagem painel, bool comoRotulo, bool detalhes) {
    switch (painel) {
        case PainelMensagem::Mensagem:
            return comoRotulo || detalhes ? 250 : 180;
        case PainelMensagem::Opcao:
        case PainelMensagem::OpcaoPeso:
        case PainelMensagem::CargaMaxima:
        case PainelMensagem::ImportaArquivo:
            return 320;
        case PainelMensagem::Encerrar:
            return 250;
        case PainelMensagem::Troca:
        case PainelMensagem::Liberacao:
            return 280;
        case PainelMensagem::Diferenca:
            return 240;
    }
    return 180;
}

int resultadoPainel(PainelMensagem painel, int tag) {
    switch (painel) {
        case PainelMensagem::Opcao:
            return tag == 2 ? 1 : tag == 3 ? 2 : 0;
        case PainelMensagem::OpcaoPeso:
            return tag == 2 ? 1 : tag == 3 ? 3 : 0;
        case PainelMensagem::CargaMaxima:
            return tag == 2 ? 3 : 0;
        case PainelMensagem::ImportaArquivo:
            return tag == 1 ? 3 : tag == 2 ? 1 : 0;
        case PainelMensagem::Encerrar:
        case PainelMensagem::Troca:
        case PainelMensagem::Liberacao:
        case PainelMensagem::Diferenca:
            return tag == 1 ? 1 : 0;
        case PainelMensagem::Mensagem:
            return 0;
    }
    return 0;
}

// ---- The station ------------------------------------------------------------------

EstacaoExpedicao::EstacaoExpedicao(db::Session& session, ContextoEstacao contexto,
                                   OperadorEstacao& operador)
    : session_(session), contexto_(std::move(contexto)), operador_(operador) {
    Q_Parametros = db::Query(sql::parametros());
    Q_Parametro_Venda = db::Query(sql::parametroVenda());
    Q_ParametroExportacao = db::Query(sql::parametroExportacao());
    Q_Pedidos = db::Query(sql::pedidos());
    Q_Itens = db::Query(sql::itens());
    Q_Composicao = db::Query(sql::composicao());
    Q_Totalizacao_Romaneio = db::Query(sql::totalizacaoRomaneio());
    Q_DetalhesProduto = db::Query(sql::detalhesProduto());
    Q_DadosVeiculo = db::Query(sql::dadosVeiculo());
    qryBalanca = db::Query(sql::balancas());
    Q_LinhaProducao = db::Query(sql::linhaProducao());
    Q_LinhaPadrao = db::Query(sql::linhaPadrao());
    Q_ParametoCodigoBarras = db::Query(sql::parametroCodigoBarras());
    Q_LoteEntrada = db::Query(sql::loteEntrada());
    Q_Localiza = db::Query(sql::localiza());
    porta_impressora = contexto_.porta_impressora;
    nomeTerminal = contexto_.nomeTerminal;

    // The controls as the window is drawn.
    auto estado = [this](const char* nome, std::optional<bool> visivel,
                         std::optional<bool> habilitado,
                         std::optional<bool> marcado = std::nullopt) {
        EstadoControle& e = controles_[nome];
        e.visivel = visivel;
        e.habilitado = habilitado;
        e.marcado = marcado;
    };
    for (const char* nome : kPainelPesagem) estado(nome, true, true);
    estado("rbEmbarqueLeitor", true, true, true);
    estado("rbEmbarqueBalanca", true, true, false);
    controles_["AdrockGroupBox1"].titulo = QStringLiteral("Modo Embarque");
    estado("B_Confirma", true, false);
    estado("AdrockDateTimeEdit1", true, false);
    estado("Panel5", true, true);
    estado("Label12", true, true);
    estado("EditCodBarra", true, true);
    estado("panel_rastreabilidade", false, true);
    estado("CheckBox_LerEtiqueta", true, true, false);
    estado("CheckBoxManual", true, true, false);
    estado("PanelManual", true, true);
    estado("Edit_Carcaca", true, true);
    estado("cbLeituraDePallets", true, true, false);
    estado("cbImprimeEtqAut", true, false, false);
    estado("cbPesaAutomatico", true, true, false);
    estado("cbImprimeEtiquetaCliente", false, false, false);
    estado("btnEtiquetaCliente", false, true);
    estado("chktarafixa", false, true, false);
    estado("b_Liga", false, true, false);
    estado("cmbBalanca", false, true);
    estado("lblBalanca", false, true);
    estado("Label26", false, true);
    estado("DBLookupLinhaProducao", false, true);
    estado("GB_Composicao", false, true);
    estado("gbCapacidadeVeiculo", false, true);
    controles_["GroupBox5"].largura = 350;
    estado("Label5", false, true);
    estado("DBText10", false, true);
    estado("pnlEstorno", false, true);
    estado("panel_liberarfaturamento", false, true);
    estado("b_liberar_faturamento", true, false);
    estado("pnlArquivoArmazem", false, true);
    estado("LblPesoConfirmado", false, true);
    estado("pnlEtiquetaExpedida", false, true);
    estado("Label3D3", true, true);
    controles_["Panel2"].altura = 153;
    estado("b_detalhe", true, false);
    for (const char* nome : {"B_Informacoes", "B_Impressora", "B_EstoqueFisico", "B_Manual",
                             "B_Encerra", "B_Processo", "PalletsGanchos1", "B_Balanca", "B_Leitor",
                             "B_Paralizacao", "B_UltimaEtiqueta", "DBGrid1", "DBGrid2", "DBGrid3"})
        estado(nome, true, true);
}

EstacaoExpedicao::~EstacaoExpedicao() = default;

db::Value EstacaoExpedicao::parametroEstacao(std::string_view coluna) const {
    const db::Result& r = Q_Parametros.result();
    return Q_Parametros.isOpen() && r.rowCount() > 0 && r.columnIndex(coluna) >= 0
               ? r.value(0, coluna)
               : db::Value();
}

db::Value EstacaoExpedicao::parametroVenda(std::string_view coluna) const {
    const db::Result& r = Q_Parametro_Venda.result();
    return Q_Parametro_Venda.isOpen() && r.rowCount() > 0 && r.columnIndex(coluna) >= 0
               ? r.value(0, coluna)
               : db::Value();
}

db::Value EstacaoExpedicao::detalheProduto(std::string_view coluna) const {
    const db::Result& r = Q_DetalhesProduto.result();
    return Q_DetalhesProduto.isOpen() && r.rowCount() > 0 && r.columnIndex(coluna) >= 0
               ? r.value(0, coluna)
               : db::Value();
}

db::Value EstacaoExpedicao::campoPedido(std::string_view coluna) const {
    if (linhaPedido_ < 0 || !Q_Pedidos.isOpen()) return {};
    return Q_Pedidos.result().value(linhaPedido_, coluna);
}

db::Value EstacaoExpedicao::campoItem(std::string_view coluna) const {
    if (linhaItem_ < 0 || !Q_Itens.isOpen()) return {};
    return Q_Itens.result().value(linhaItem_, coluna);
}

db::Value EstacaoExpedicao::campoComposicao(std::string_view coluna) const {
    if (linhaComposicao_ < 0 || !Q_Composicao.isOpen()) return {};
    return Q_Composicao.result().value(linhaComposicao_, coluna);
}

bool EstacaoExpedicao::modoLeitor() const { return controles_.marcado("rbEmbarqueLeitor"); }

QDate EstacaoExpedicao::hojeServidor() { return rotinas::DataHoraServidor(conexao()).date(); }

// ---- Creation and start-up ------------------------------------------------------------

void EstacaoExpedicao::FormCreate() {
    const bool pesoBruto = contexto_.parametroMesa("IMPRIME_PESO_BRUTO_ROMANEIO").toDouble() == 1;
    controles_["Label5"].visivel = pesoBruto;
    controles_["DBText10"].visivel = pesoBruto;

    fixarTara = rotinas::BuscaConfiguracao(conexao(), QStringLiteral("fixar_tara_expedicao"));
    const bool fixa = !fixarTara.isNull() && fixarTara.toDouble() == 1;
    controles_["chktarafixa"].visivel = fixa;
    if (!fixa) controles_["chktarafixa"].marcado = false;
}

void EstacaoExpedicao::leFuncionario() {
    funcionario_.clear();
    db::Query q(sql::funcionario());
    const db::Result& r = q.open(conexao());
    temFuncionario_ = r.rowCount() > 0;
    if (!temFuncionario_) return;
    funcionario_ = r.row(0);
}

void EstacaoExpedicao::abreParametros() {
    const db::Value empresa = codigoEmpresa();
    Q_Parametro_Venda.bind("CODIGO_EMPRESA", empresa);
    Q_Parametro_Venda.open(conexao());
    const bool possuiBalanca = qryBalanca.isOpen() && qryBalanca.result().rowCount() > 0;
    Q_Parametros.bind("CODIGO_EMPRESA", empresa).bind("POSSUIBALANCA", possuiBalanca ? 1 : 0);
    Q_Parametros.open(conexao());
    Q_ParametroExportacao.bind("CODIGO_EMPRESA", empresa);
    Q_ParametroExportacao.open(conexao());
}

void EstacaoExpedicao::retiraLiberacoesFaturamento() {
    // Committed at once: the withdrawal must not wait, uncommitted and holding the
    // log rows' locks, for the first reading of the station.
    db::Connection& conn = conexao();
    const bool propria = !conn.inTransaction();
    std::optional<db::Transaction> t;
    if (propria) t.emplace(conn);
    conn.exec(sql::retiraLiberacoes().join(u'\n').toStdString(),
              {{"SEQUENCIAL_ROMANEIO", contexto_.sequencialRomaneio}});
    if (t) t->commit();
}

void EstacaoExpedicao::abrePedidos() {
    Q_Pedidos.setSql(sql::pedidos().join(u'\n'));
    rotinas::SubstituiTextoSQL(Q_Pedidos, QString::fromLatin1(sql::kMarcadorOrdem),
                               ordemPedidos(rotinas::BuscaConfiguracao(
                                   conexao(), QStringLiteral("ordem_carregamento_romaneio"))));
    Q_Pedidos.bind("SEQUENCIAL_ROMANEIO", contexto_.sequencialRomaneio);
    Q_Pedidos.open(conexao());
    ++geracaoPedidos_;
    linhaPedido_ = Q_Pedidos.result().rowCount() > 0 ? 0 : -1;
    if (linhaPedido_ >= 0) {
        Q_PedidosAfterScroll();
    } else {
        Q_Itens.close();
        linhaItem_ = -1;
        ++geracaoItens_;
    }
}

void EstacaoExpedicao::FormShow() {
    // 2. Flags of earlier uses.
    LeuTag = false;
    terminal_utiliza_rfid = false;
    produto_utiliza_rfid = false;
    LendoMultiplasEtiquetas = false;
    vLendoPalletTendal = false;
    vExpedidoPesandoCapoteSemEtiqueta = false;
    vNaoImprimirEtiqueta = false;
    EtiquetaClienteUnica = false;
    vPermiteLiberarProdutoVencido = false;

    // 3. Typing permission.
    leFuncionario();
    PermiteCodBarManual =
        funcionario_.value(QStringLiteral("CODBAR_MANUAL_EXPEDICAO")).toDouble() == 1;

    // 4. Vehicle capacity.
    if (contexto_.utilizaValidacaoCapacidadeCarga) {
        Q_DadosVeiculo.bind("SEQUENCIAL_ROMANEIO", contexto_.sequencialRomaneio);
        const db::Result& v = Q_DadosVeiculo.open(conexao());
        controles_["gbCapacidadeVeiculo"].visivel = true;
        controles_["gbCapacidadeVeiculo"].titulo =
            QStringLiteral("Placa ") + texto(v.first("NUMERO_PLACA"));
        controles_["GroupBox5"].largura = 175;
    } else {
        controles_["gbCapacidadeVeiculo"].visivel = false;
        controles_["GroupBox5"].largura = 350;
    }

    // 5. The database the station works in.
    vBancoConectado = db::Query(sql::bancoConectado()).open(conexao()).scalar().toString();

    // 6.
    BufferString.clear();
    ExpedicaoManual = false;
    ExpedicaoPesando = false;
    imprimiuEtiqueta = false;
    ArquivoImportacao = false;
    valorTara = 0;
    contador_caixas = 0;

    // 7. Configuration.
    db::Connection& conn = conexao();
    metodo = rotinas::BuscaConfiguracao(conn, QStringLiteral("Calculo_Faturamento")).toString();
    ordem_carregamento_romaneio = static_cast<int>(
        rotinas::BuscaConfiguracao(conn, QStringLiteral("ordem_carregamento_romaneio")).toInt());
    contrato_exportacao =
        rotinas::BuscaConfiguracao(conn, QStringLiteral("contrato_exportacao")).toString();
    v_utiliza_rastreabilidade = static_cast<int>(
        rotinas::BuscaConfiguracao(conn, QStringLiteral("utiliza_rastreabilidade")).toInt());
    v_forma_faturamento =
        rotinas::BuscaConfiguracao(conn, QStringLiteral("forma_faturamento")).toString();

    // 8. Manual shipping right.
    if (temFuncionario_)
        controles_["B_Manual"].habilitado =
            funcionario_.value(QStringLiteral("PERMITE_EXPEDICAO_MANUAL")).toDouble() == 1;

    // 9.
    xquantidadeInformada.reset();
    pesoInformado.reset();
    contador = 0;
    gerou_quarteio = false;
    v_expediu_quarteio = false;

    // 10, 11, 12.
    abreParametros();
    const db::Value sqlCarneComOsso = parametroEstacao("SQL_CARNE_COM_OSSO");
    if (!sqlCarneComOsso.isNullOrEmpty()) Q_CarneComOsso.setSql(sqlCarneComOsso.toString());
    ProcessoEtiqueta =
        rotinas::BuscaConfiguracao(conn, QStringLiteral("imprimir_etq_quarteio")).toDouble() != 0;

    // 13. Earlier releases to invoicing of the manifest's items are withdrawn.
    retiraLiberacoesFaturamento();

    // 14, 15.
    abrePedidos();
    if (linhaPedido_ >= 0) reabreItens(true);
    AtualizaTotalizacao();
    ConfiguraModoLeitura();

    // 16.
    SQL_Localiza = Q_Localiza.sql();

    // 17. Hanging lines of the user.
    Q_LinhaProducao.open(conn);
    Q_LinhaPadrao.bind("CODIGO_EMPRESA", contexto_.empresaRomaneio);
    const db::Result& padrao = Q_LinhaPadrao.open(conn);
    idLinhaProducao = padrao.first("ID_LINHA_PRODUCAO");

    // 18, 19.
    layoutPesagem();
    ConfiguraModoLeitura();
    controles_["b_Liga"].visivel = false;

    // 20. Closing items.
    V_ENCERRAR_ITEM_EXPEDICAO =
        funcionario_.value(QStringLiteral("ENCERRAR_ITEM_EXPEDICAO")).toDouble();
    if (V_ENCERRAR_ITEM_EXPEDICAO != 0) {
        if (texto(campoPedido("SITUACAO")) == u"A") controles_["B_Encerra"].habilitado = true;
    } else {
        controles_["B_Encerra"].habilitado = false;
    }

    // 21. The default shipping kind starts in reader mode.
    if (contexto_.especieEmbarque == 0 && controles_.habilitado("rbEmbarqueLeitor") &&
        contexto_.versao_controle_estoque == 1) {
        controles_["rbEmbarqueLeitor"].habilitado = true;
        controles_["rbEmbarqueBalanca"].habilitado = true;
        controles_["rbEmbarqueLeitor"].marcado = true;
        controles_["rbEmbarqueBalanca"].marcado = false;
        controles_["panel_rastreabilidade"].visivel = false;
    }

    // 22, 23.
    old_produto = -1.0;
    configuraPainelModo();

    // 24.
    controles_["cbPesaAutomatico"].marcado = pesaAutomatico(
        contexto_.parametrosMesaAbertos, contexto_.parametroMesa("IMPRESSAO_ETIQUETA_AUTOMATICO"));

    // 25.
    controles_["panel_liberarfaturamento"].visivel =
        !Estorno && v_forma_faturamento.trimmed() == u"P";

    // 26, 27.
    controles_["LblPesoConfirmado"].visivel = false;
    if (modoLeitor()) controles_["B_Confirma"].habilitado = false;
    gravarDataabateLoteEntrada = !modoLeitor();

    // 29. The workstation's scales.
    qryBalanca.bind("CODIGO_EMPRESA", codigoEmpresa()).bind("NOME_ESTACAO", contexto_.nomeTerminal);
    const db::Result& balancas = qryBalanca.open(conn);
    DefineConfirmaPesoExpedicao(codigoProdutoMostrado_);
    idParametroBalancaItem = balancas.first("ID_PARAMETRO_BALANCA_ITEM");
    if (modoLeitor()) {
        controles_["cmbBalanca"].visivel = false;
        controles_["lblBalanca"].visivel = false;
    } else {
        controles_["cmbBalanca"].visivel = true;
        controles_["lblBalanca"].visivel = true;
        controles_["cmbBalanca"].habilitado = balancas.rowCount() != 1;
    }

    // 31, 32.
    controles_["pnlEstorno"].visivel = false;
    utiliza_quebra_frio =
        utilizaQuebraFrio(parametroEstacao("UTILIZA_QUEBRA_FRIO_EXPEDICAO"),
                          contexto_.versao_controle_estoque, v_confirma_peso_expedicao);
    nomeTerminal = contexto_.nomeTerminal;

    // 33. Mode start-up of the weighing side: the parameters again, now that the
    // workstation's scales are known.
    abreParametros();
}

void EstacaoExpedicao::layoutPesagem() {
    const QString tipo = texto(contexto_.parametroMesa("TIPO_EXPEDICAO"));
    if (tipo != u"L") {
        if (contexto_.versao_controle_estoque == 2) {
            controles_["rbEmbarqueLeitor"].marcado = true;
            controles_["rbEmbarqueBalanca"].marcado = false;
            controles_["rbEmbarqueLeitor"].visivel = false;
            controles_["rbEmbarqueBalanca"].visivel = false;
            controles_["AdrockGroupBox1"].titulo = QString();
        } else {
            controles_["rbEmbarqueLeitor"].visivel = true;
            controles_["rbEmbarqueBalanca"].visivel = true;
        }
        for (const char* nome : kPainelPesagem) {
            if (contexto_.versao_controle_estoque == 2 &&
                (qstrcmp(nome, "rbEmbarqueLeitor") == 0 || qstrcmp(nome, "rbEmbarqueBalanca") == 0))
                continue;
            controles_[nome].visivel = true;
        }
        for (const char* nome : kPesagemDesabilitados) controles_[nome].habilitado = false;
        controles_["Panel2"].altura = 153;
        controles_["Label3D3"].visivel = true;
    } else {
        for (const char* nome : kPainelPesagem) controles_[nome].visivel = false;
        controles_["Panel2"].altura = 92;
        controles_["Label3D3"].visivel = false;
    }
}

void EstacaoExpedicao::configuraPainelModo() {
    if (modoLeitor()) {
        controles_["B_UltimaEtiqueta"].habilitado = false;
        controles_["cbImprimeEtqAut"].visivel = false;
        controles_["cbImprimeEtqAut"].habilitado = false;
        controles_["cbImprimeEtqAut"].marcado = false;
        controles_["cbPesaAutomatico"].visivel = false;
        controles_["cbLeituraDePallets"].topo = 46;
        controles_["cbLeituraDePallets"].esquerda = 47;
        const bool layoutVenda = !parametroVenda("LAYOUT_ETQ_CLIENTE_EXPEDICAO").isNullOrEmpty();
        const bool layoutCliente = !campoPedido("LAYOUT_ETQ_CLIENTE_EXPEDICAO").isNullOrEmpty();
        const EstadoOpcao e = etiquetaCliente(
            layoutVenda, texto(parametroVenda("IMPRIME_ETQ_CLIENTE_EXPEDICAO")), layoutCliente);
        for (const char* nome : {"cbImprimeEtiquetaCliente", "btnEtiquetaCliente"})
            controles_[nome].visivel = e.visivel;
        controles_["cbImprimeEtiquetaCliente"].marcado = e.marcado;
        controles_["cbImprimeEtiquetaCliente"].habilitado = e.habilitado;
        controles_["cbImprimeEtiquetaCliente"].topo = 62;
        controles_["cbImprimeEtiquetaCliente"].esquerda = 47;
        controles_["Label26"].visivel = false;
        controles_["DBLookupLinhaProducao"].visivel = false;
    } else {
        controles_["B_UltimaEtiqueta"].habilitado = true;
        controles_["cbImprimeEtqAut"].visivel = true;
        controles_["cbImprimeEtqAut"].habilitado = false;
        controles_["cbPesaAutomatico"].visivel = true;
        controles_["cbLeituraDePallets"].visivel = false;
        controles_["cbImprimeEtiquetaCliente"].visivel = false;
        controles_["btnEtiquetaCliente"].visivel = false;
        controles_["Label26"].visivel = true;
        controles_["DBLookupLinhaProducao"].visivel = true;
        if (Q_LinhaProducao.isOpen() && Q_LinhaProducao.result().rowCount() == 0)
            MostraMensagemExpedicao(
                QStringLiteral("\r\nUsuário sem permissão nas Linhas de Produção do Tipo Tendal! "),
                20, true);
    }
}

void EstacaoExpedicao::B_SairClick() { pesagemAtiva = false; }

void EstacaoExpedicao::FormClose() {
    if (transacao_) FinalizaGravacao(false);
}

// ---- Orders, items, components ------------------------------------------------------

void EstacaoExpedicao::movePedido(int linha) {
    if (!Q_Pedidos.isOpen() || linha < 0 || linha >= Q_Pedidos.result().rowCount()) return;
    if (linha == linhaPedido_) return;
    linhaPedido_ = linha;
    Q_PedidosAfterScroll();
}

void EstacaoExpedicao::moveItem(int linha) {
    if (!Q_Itens.isOpen() || linha < 0 || linha >= Q_Itens.result().rowCount()) return;
    if (linha == linhaItem_) return;
    linhaItem_ = linha;
    Q_ItensAfterScroll();
}

void EstacaoExpedicao::moveComposicao(int linha) {
    if (!Q_Composicao.isOpen() || linha < 0 || linha >= Q_Composicao.result().rowCount()) return;
    linhaComposicao_ = linha;
}

void EstacaoExpedicao::Q_PedidosAfterScroll() {
    // 1. The order's category and the warehouse-file import.
    remessa_armazenagem = static_cast<int>(campoPedido("REMESSA_ARMAZENAGEM").toInt());
    controles_["pnlArquivoArmazem"].visivel =
        contexto_.parametroMesa("UTILIZA_REMESSA_ARMAZENAGEM").toDouble() == 1 &&
        remessa_armazenagem == 0;

    // 2. The items, unless the category needs a company of the group as customer.
    if (Estorno) {
        AbreItensPedido();
    } else {
        db::Query categoria(sql::categoriaPedido());
        categoria.bind("SEQUENCIAL_CATEGORIA_PEDIDO", campoPedido("SEQUENCIAL_CATEGORIA_PEDIDO"))
            .bind("CGC", campoPedido("CGC").toString());
        const db::Result& c = categoria.open(conexao());
        if (c.rowCount() > 0 && c.value(0, "GERA_CONSISTENCIA_ENTRADA").toDouble() != 0 &&
            c.value(0, "EXISTE_EMPRESA").toInt() == 0) {
            operador_.error(
                QStringLiteral(
                    "A categoria do pedido está marcada para gerar as consistências de "
                    "entrada e não existe empresa \r\ncadastrada para o cliente do pedido. "
                    "\r\nO pedido ") +
                texto(campoPedido("NUMERO_PEDIDO")) + QStringLiteral(" não será expedido."));
            Q_Itens.close();
            linhaItem_ = -1;
            ++geracaoItens_;
            controles_["rbEmbarqueLeitor"].habilitado = false;
            controles_["rbEmbarqueBalanca"].habilitado = false;
            return;
        }
        AbreItensPedido();
        controles_["rbEmbarqueLeitor"].habilitado = true;
        controles_["rbEmbarqueBalanca"].habilitado = true;
    }

    // 3. The product on the panel.
    mostraProdutoAtual();

    // 4. Buttons that need an open order.
    if (texto(campoPedido("SITUACAO")) != u"A") {
        for (const char* nome : {"AdrockGroupBox1", "cbLeituraDePallets", "B_Confirma",
                                 "EditCodBarra", "B_Encerra", "B_Manual"})
            controles_[nome].habilitado = false;
    } else {
        controles_["AdrockGroupBox1"].habilitado = true;
        controles_["cbLeituraDePallets"].habilitado = true;
        controles_["B_Confirma"].habilitado = modoLeitor();
        controles_["EditCodBarra"].habilitado = PermiteCodBarManual;
        controles_["B_Encerra"].habilitado = V_ENCERRAR_ITEM_EXPEDICAO != 0;
        controles_["B_Manual"].habilitado = true;
    }

    // 5. Release to invoicing.
    if (!Estorno && controles_.visivel("panel_liberarfaturamento"))
        controles_["b_liberar_faturamento"].habilitado =
            campoPedido("ITENS_EXPEDIDO").toDouble() != 0 &&
            campoPedido("EXPEDIDO").toDouble() == 0;
}

void EstacaoExpedicao::AbreItensPedido() {
    if (LendoMultiplasEtiquetas || vLendoPalletTendal) return;
    Q_Itens.close();
    Q_Itens.bind("SEQUENCIAL_PEDIDO", campoPedido("SEQUENCIAL_PEDIDO"));
    const db::Value filtra =
        rotinas::BuscaConfiguracao(conexao(), QStringLiteral("FILTRA_TIPO_EMBARQUE_EXPEDICAO"));
    if (filtra.toDouble() != 1) {
        if (!modoLeitor())
            Q_Itens.bind("LOCAL", 2);
        else if (contexto_.versao_controle_estoque == 2)
            Q_Itens.bind("LOCAL", db::Value());
        else
            Q_Itens.bind("LOCAL", 1);
    } else if (!Q_Itens.params().find("local")) {
        Q_Itens.bind("LOCAL", db::Value());
    }
    Q_Itens.bind("CODIGO_EMPRESA", codigoEmpresa());
    reabreItens();
    AtualizaTotalizacao();
}

void EstacaoExpedicao::reabreItens(bool manterLinha) {
    const db::Value atual = manterLinha ? campoItem("SEQUENCIAL_ITEM_PEDIDO") : db::Value();
    if (!Q_Itens.params().find("sequencial_pedido")) return;
    Q_Itens.open(conexao());
    ++geracaoItens_;
    const db::Result& r = Q_Itens.result();
    linhaItem_ = r.rowCount() > 0 ? 0 : -1;
    if (!atual.isNull())
        for (int i = 0; i < r.rowCount(); ++i)
            if (r.value(i, "SEQUENCIAL_ITEM_PEDIDO").toDouble() == atual.toDouble()) linhaItem_ = i;
    if (linhaItem_ >= 0) {
        Q_ItensAfterScroll();
    } else {
        controles_["b_detalhe"].habilitado = false;
        controles_["GB_Composicao"].visivel = false;
        vComposicaoCapote = false;
    }
}

void EstacaoExpedicao::Q_ItensAfterScroll() {
    SelecionaItemPedido();
    controles_["b_detalhe"].habilitado = campoItem("TEM_ITEM_LOTE").toDouble() > 0;
    controles_["GB_Composicao"].visivel = campoItem("COMPOSICAO").toDouble() > 0;
    vComposicaoCapote = campoItem("CAPOTE").toDouble() > 0;
    if ((controles_.visivel("GB_Composicao") || vComposicaoCapote) && !LendoMultiplasEtiquetas &&
        !vLendoPalletTendal) {
        abreComposicao();
    } else {
        Q_Composicao.close();
        linhaComposicao_ = -1;
        ++geracaoComposicao_;
    }
    mostraProdutoAtual();
}

void EstacaoExpedicao::abreComposicao() {
    Q_Composicao.bind("SEQUENCIAL_ITEM_PEDIDO", campoItem("SEQUENCIAL_ITEM_PEDIDO"))
        .bind("CODIGO_EMPRESA", codigoEmpresa());
    const db::Result& r = Q_Composicao.open(conexao());
    ++geracaoComposicao_;
    linhaComposicao_ = r.rowCount() > 0 ? 0 : -1;
    if (!CodigoComposicao.isEmpty() && r.rowCount() > 0) {
        if (!modoLeitor()) controles_.focaliza("DBGrid3");
        for (int i = 0; i < r.rowCount(); ++i) {
            if (mesmoCodigo(r.value(i, "CODIGO_PRODUTO").toString(), CodigoComposicao)) {
                linhaComposicao_ = i;
                break;
            }
        }
        if (r.value(linhaComposicao_, "EXPEDIDO").toDouble() == 1) linhaComposicao_ = 0;
    }
}

void EstacaoExpedicao::mostraProdutoAtual() {
    if (controles_.visivel("GB_Composicao") || vComposicaoCapote) {
        if (linhaComposicao_ < 0) return;
        mostraProduto(texto(campoComposicao("CODIGO_PRODUTO")),
                      campoComposicao("DESCRICAO_PRODUTO").toString());
    } else {
        if (linhaItem_ < 0) return;
        mostraProduto(texto(campoItem("CODIGO_PRODUTO")),
                      campoItem("DESCRICAO_PRODUTO").toString());
    }
    NumEdit3Exit();
}

void EstacaoExpedicao::mostraProduto(const QString& codigo, const QString& descricao) {
    codigoProdutoMostrado_ = codigo;
    descricaoProdutoMostrado_ = descricao;
    controles_["Label18"].titulo = descricao;
    controles_["NumEdit3"].texto = codigo;
}

void EstacaoExpedicao::SelecionaItemPedido() {
    if (modoLeitor() && contexto_.versao_controle_estoque != 2) return;
    const bool semDetalhes =
        !Q_DetalhesProduto.isOpen() || Q_DetalhesProduto.result().rowCount() == 0;
    if (!gradeItensComFoco_ && !semDetalhes) return;
    if (linhaItem_ < 0) return;
    mostraProduto(texto(campoItem("CODIGO_PRODUTO")), campoItem("DESCRICAO_PRODUTO").toString());
    NumEdit3Exit();
}

void EstacaoExpedicao::NumEdit3Exit() {
    if (codigoProdutoMostrado_.isEmpty()) return;
    if (texto(detalheProduto("CODIGO_PRODUTO")) != codigoProdutoMostrado_) {
        Q_DetalhesProduto.bind("CODIGO_PRODUTO", codigoProdutoMostrado_);
        Q_DetalhesProduto.open(conexao());
    }
    DefineConfirmaPesoExpedicao(codigoProdutoMostrado_);
    ConfiguraImpressaoAutomatica();
    double codigo = 0;
    if (db::parseDouble(codigoProdutoMostrado_, codigo)) old_produto = codigo;
}

bool EstacaoExpedicao::produtoMostradoCarcaca() const {
    return texto(detalheProduto("TIPO_CLASSIFICACAO")) == u"CCO";
}

void EstacaoExpedicao::AtualizaTotalizacao() {
    Q_Totalizacao_Romaneio
        .bind("IMPRIME_PESO_BRUTO_ROMANEIO", contexto_.parametroMesa("IMPRIME_PESO_BRUTO_ROMANEIO"))
        .bind("SEQUENCIAL_ROMANEIO", contexto_.sequencialRomaneio);
    Q_Totalizacao_Romaneio.open(conexao());
    ++geracaoTotais_;
}

void EstacaoExpedicao::DefineConfirmaPesoExpedicao(const QString& codigoProduto) {
    v_confirma_peso_expedicao = 0;
    if (contexto_.parametroMesa("CONFIRMA_PESO_EXPEDICAO_TENDAL").toDouble() == 0) return;
    if (codigoProduto.isEmpty()) return;
    if (texto(detalheProduto("CODIGO_PRODUTO")) != codigoProduto) {
        Q_DetalhesProduto.bind("CODIGO_PRODUTO", codigoProduto);
        Q_DetalhesProduto.open(conexao());
    }
    if (!produtoMostradoCarcaca()) return;
    if (!qryBalanca.isOpen() || qryBalanca.result().rowCount() == 0) return;
    db::Query tendal(sql::parametroExpedicaoTendal());
    tendal.bind("CODIGO_EMPRESA", codigoEmpresa())
        .bind("SEQUENCIAL_PRODUTO", detalheProduto("SEQUENCIAL_PRODUTO"));
    if (tendal.open(conexao()).rowCount() > 0) return;
    v_confirma_peso_expedicao = 1;
}

void EstacaoExpedicao::ConfiguraImpressaoAutomatica() {
    const EstadoOpcao e = configuraImpressaoAutomatica(
        modoLeitor(), detalheProduto("PRODUTO_SEM_ETIQUETA").toDouble() == 1,
        texto(parametroVenda("IMPRIME_ETQ_CLIENTE_EXPEDICAO")),
        static_cast<int>(detalheProduto("EMITIR_ETIQUETA").toInt()));
    EstadoControle& c = controles_["cbImprimeEtqAut"];
    if (e.visivel) c.visivel = e.visivel;
    if (e.habilitado) c.habilitado = e.habilitado;
    if (e.marcado) c.marcado = e.marcado;
}

QString EstacaoExpedicao::tipoLeitorEstacao() {
    db::Query q(sql::leitorEstacao());
    q.bind("ESTACAO", contexto_.nomeTerminal.toUpper())
        .bind("CODIGO_EMPRESA", contexto_.empresaRomaneio);
    const db::Result& r = q.open(conexao());
    tipoLeitor_ = texto(r.first("TIPO_LEITOR")).toUpper();
    if (tipoLeitor_ == u"S")
        FeedBackLeitorSerial =
            static_cast<int>(r.value(0, "ENVIAR_FEEDBACK_LEITOR_SERIAL").toInt());
    return tipoLeitor_;
}

void EstacaoExpedicao::ConfiguraModoLeitura() {
    const QString tipoLeitor = tipoLeitorEstacao();
    const bool leitor = modoLeitor();
    controles_["Panel5"].visivel = leitor;
    controles_["Label12"].visivel = leitor && tipoLeitor != u"S";
    controles_["EditCodBarra"].visivel = leitor && tipoLeitor != u"S";
    if (leitor) {
        controles_["panel_rastreabilidade"].visivel = false;
        const bool serial = tipoLeitor == u"S";
        const bool portaAberta = leitorSerial_ && leitorSerial_->conectado();
        if (serial && !portaAberta && contexto_.tipoLeitorMesa() == u"S") {
            abreLeitorSerial();
        } else {
            if (controles_.podeFocar("EditCodBarra")) controles_.focaliza("EditCodBarra");
            if (texto(contexto_.parametroMesa("TIPO_EXPEDICAO")) == u"L" && !Estorno) {
                controles_["cbLeituraDePallets"].topo = 46;
                controles_["cbLeituraDePallets"].esquerda = 657;
            }
            playerOkHabilitado =
                QFileInfo::exists(devices::arquivoSom(QStringLiteral("c:\\work\\ok.wav")));
            playerPedidoHabilitado =
                QFileInfo::exists(devices::arquivoSom(QStringLiteral("c:\\work\\chimes.wav")));
        }
    } else {
        controles_["cbLeituraDePallets"].visivel = false;
        controles_["cbImprimeEtiquetaCliente"].visivel = false;
        controles_["btnEtiquetaCliente"].visivel = false;
        const bool rastreabilidade = parametroVenda("UTILIZA_ETIQUETA_RAST").toDouble() == 1;
        controles_["panel_rastreabilidade"].visivel = rastreabilidade;
        if (contexto_.tipoLeitorMesa() == u"L" && rastreabilidade) {
            controles_["CheckBoxManual"].marcado = true;
            controles_["PanelManual"].visivel = false;
            controles_.focaliza("Edit_Carcaca");
        }
    }
    CodBarra.clear();
    NumEdit3Exit();
}

// ---- Transactions -----------------------------------------------------------------------

void EstacaoExpedicao::abreTransacaoLeitura() {
    if (!transacao_ && !conexao().inTransaction()) transacao_.emplace(conexao());
}

void EstacaoExpedicao::FinalizaGravacao(bool gravou) {
    leitura_.gravou = gravou;
    if (!gravou && vExpedidoPesandoCapoteSemEtiqueta) v_expediu_quarteio = false;
    if (!transacao_) return;
    if (transacao_->isActive()) {
        if (gravou && !conexao().transactionFailed())
            transacao_->commit();
        else
            transacao_->rollback();
    }
    transacao_.reset();
}

// ---- Layouts and lookups -----------------------------------------------------------------

const LayoutEtiqueta& EstacaoExpedicao::layout(int campoChave) {
    ultimaChave_ = campoChave;
    ultimaColuna_.clear();
    return layouts_.layout(conexao(), campoChave);
}

ItemLayout EstacaoExpedicao::LocalizaParametros(int campoChave, const QString& coluna) {
    Q_ParametoCodigoBarras.close();
    Q_ParametoCodigoBarras.bind("CAMPO_CHAVE", campoChave).bind("COLUNA_RELACIONADA", coluna);
    const db::Result& r = Q_ParametoCodigoBarras.open(conexao());
    ultimaChave_ = campoChave;
    ultimaColuna_ = coluna;
    if (r.rowCount() == 0) return ItemLayout{coluna, 0, 0};
    return ItemLayout{r.value(0, "COLUNA_RELACIONADA").toString(),
                      static_cast<int>(r.value(0, "POSICAO").toInt()),
                      static_cast<int>(r.value(0, "QTD_DIGITOS").toInt())};
}

bool EstacaoExpedicao::imprimeEmpresaAtual() {
    if (!imprimeEmpresa_)
        imprimeEmpresa_ = imprimeEmpresa(conexao(), rotinas::EmpresaAtual(conexao()));
    return *imprimeEmpresa_;
}

std::unique_ptr<db::Query> EstacaoExpedicao::LocalizaCodigoBarras() {
    auto q = std::make_unique<db::Query>(sql::localizaCodigoBarras());
    q->bind("NUMERO_CAIXA", CodBarra.trimmed());
    q->open(conexao());
    return q;
}

bool EstacaoExpedicao::ExisteParametro(const db::Query& query, const QString& parametro) {
    const db::TranslatedSql t = db::translateNamedParameters(query.sql().toStdString());
    const std::string nome = parametro.trimmed().toLower().toStdString();
    for (const std::string& n : t.names)
        if (n == nome) return true;
    return false;
}

int EstacaoExpedicao::VerificaBloqueioVenda(const QString& numeroCaixa) {
    db::Query q(sql::bloqueioVenda());
    q.bind("CODIGO_EMPRESA", codigoEmpresa()).bind("NUMERO_CAIXA", numeroCaixa.trimmed());
    return static_cast<int>(q.open(conexao()).scalar().toInt());
}

int EstacaoExpedicao::localizaItemProduto(const QString& codigoProduto) const {
    if (!Q_Itens.isOpen()) return -1;
    const db::Result& r = Q_Itens.result();
    for (int i = 0; i < r.rowCount(); ++i)
        if (mesmoCodigo(r.value(i, "CODIGO_PRODUTO").toString(), codigoProduto)) return i;
    return -1;
}

// ---- SetaItemPedido ---------------------------------------------------------------------

void EstacaoExpedicao::SetaItemPedido(const QString& codBarra) {
    CodBarra = codBarra;
    const std::unique_ptr<db::Query> lote = LocalizaCodigoBarras();
    const db::Result& l = lote->result();
    if (l.rowCount() == 0 || l.value(0, "EXPEDIDO").toDouble() == 1) return;
    const QString produtoCaixa = texto(l.value(0, "CODIGO_PRODUTO"));
    const db::Value sequencialCaixa = l.value(0, "SEQUENCIAL_PRODUTO");

    const db::Value itemAtual = campoItem("SEQUENCIAL_ITEM_PEDIDO");
    if (!itemAtual.isNull()) {
        // The current item takes the box as one of its components.
        db::Query composicao(sql::itemComposicaoCaixa());
        composicao.bind("SEQUENCIAL_ITEM_PEDIDO", itemAtual)
            .bind("SEQUENCIAL_PRODUTO", sequencialCaixa);
        if (composicao.open(conexao()).rowCount() > 0) return;
        // The current item's product has substitutes, or a component of it takes the box.
        db::Query substituto(sql::itemSubstitutoCaixa());
        substituto.bind("SEQUENCIAL_ITEM_PEDIDO", itemAtual)
            .bind("SEQUENCIAL_PRODUTO", sequencialCaixa);
        if (substituto.open(conexao()).rowCount() > 0) return;
        if (mesmoCodigo(produtoCaixa, texto(campoItem("CODIGO_PRODUTO")))) return;
    }

    const int linha = localizaItemProduto(produtoCaixa);
    if (linha < 0) {
        DefineDetalheMensagem(codBarra.trimmed(), QStringLiteral("0"), 0, 0, 0, 0);
        MostraMensagemExpedicao(QStringLiteral("O produto ") + produtoCaixa +
                                    QStringLiteral(" - ") + l.value(0, "DESCRICAO").toString() +
                                    QStringLiteral(" não Pertence a este Pedido"),
                                19, true);
        leitura_.vErro = true;
        app::abortSilently();
    }

    Q_DetalhesProduto.bind("CODIGO_PRODUTO", produtoCaixa);
    Q_DetalhesProduto.open(conexao());
    controles_.focaliza("DBGrid1");
    if (linha != linhaItem_) {
        linhaItem_ = linha;
        Q_ItensAfterScroll();
    }
    mostraProduto(texto(campoItem("CODIGO_PRODUTO")), campoItem("DESCRICAO_PRODUTO").toString());
    NumEdit3Exit();
}

// ---- Entry paths --------------------------------------------------------------------------

void EstacaoExpedicao::EditCodBarraExit(const QString& textoEdit) {
    leitura_.vErro = false;
    if (textoEdit.isEmpty()) return;
    layouts_.limpa();
    if (parametroVenda("ATIVA_CONTROLE_LOG_ETIQUETA").toDouble() == 1) {
        if (!log_) log_ = std::make_unique<rotinas::LogLeituraEtiqueta>(conexao());
        log_->registra(campoPedido("SEQUENCIAL_PEDIDO").toString(), textoEdit, nomeTerminal,
                       rotinas::TLogEtiquetaProcesso::EXPEDICAO);
    }
    try {
        leEtiquetaPreparada(textoEdit.toUpper());
    } catch (...) {
        controles_.focaliza("EditCodBarra");
        throw;
    }
}

void EstacaoExpedicao::LeituraEntregue(const QString& texto) {
    leitura_.vErro = false;
    const QString preparado = texto.trimmed().toUpper();
    if (preparado.isEmpty()) return;
    layouts_.limpa();
    leEtiquetaPreparada(preparado);
}

void EstacaoExpedicao::leEtiquetaPreparada(const QString& textoLido) {
    const QString aparado = textoLido.trimmed();
    const auto detalhe = detalheDaLeitura(*this, aparado);
    const bool pallet = aparado.startsWith(u'P');

    // 3. The box number, and whether the box may be sold yet.
    if (!pallet) {
        vLendoPalletTendal = false;
        if (controles_.marcado("cbLeituraDePallets"))
            controles_["cbLeituraDePallets"].marcado = false;
        CodBarra = aparado;
        const LayoutEtiqueta& l = layout(static_cast<int>(aparado.size()));
        ultimaColuna_ = QString::fromLatin1(coluna::NUMERO_CAIXA);
        const PosicaoCaixa pos = posicaoCaixa(l, imprimeEmpresaAtual());
        if (pos.tamanho > 0) CodBarra = recorta(aparado, pos.posicao, pos.tamanho);
        switch (VerificaBloqueioVenda(CodBarra)) {
            case 1:
                MostraMensagemExpedicao(
                    QStringLiteral(
                        "Esta etiqueta não pode ser expedida, pois está endereçada em uma "
                        "câmara marcada como \"Não disponível para venda\". Verifique "
                        "Cadastro de Camara!"),
                    18, true);
                app::abortSilently();
            case 2:
                MostraMensagemExpedicao(
                    QStringLiteral(
                        "Esta etiqueta não pode ser expedida, pois não atingiu o tempo de "
                        "liberação para venda (Bloqueio Produção). Verifique o cadastro de "
                        "produtos, aba Informações Complementares/Produção!"),
                    18, true);
                app::abortSilently();
            default:
                break;
        }
    } else {
        if (!controles_.marcado("cbLeituraDePallets"))
            controles_["cbLeituraDePallets"].marcado = true;
        CodBarra = aparado;
    }

    // 4. The order item of the box.
    LocalizaParametros(static_cast<int>(CodBarra.size()), QString());
    SetaItemPedido(CodBarra);

    // 5. Composed products received from third parties are weighed.
    const TipoEtiqueta tipo = tipoEtiqueta(CodBarra);
    if (tipo != TipoEtiqueta::Rastreabilidade && tipo != TipoEtiqueta::Gancheira &&
        contexto_.versao_controle_estoque == 1) {
        db::Query composto(sql::recepcaoProdutoComposto());
        composto.bind("NUMERO_CAIXA", CodBarra);
        if (composto.open(conexao()).rowCount() > 0) {
            MostraMensagemExpedicao(
                QStringLiteral(
                    "Esta etiqueta não é permitida para o Modo de Embarque leitor , é "
                    "necessário informar Leitor/Balança , pois foi feita uma recepção de "
                    "terceiro com produto composto."),
                19, true);
            app::abortSilently();
        }
    }

    // 6. Pallet reading.
    if (controles_.marcado("cbLeituraDePallets")) {
        if (!pallet) {
            MostraMensagemExpedicao(msgCodigoInvalido(), 28);
        } else {
            leituraPallet();
        }
        CodBarra.clear();
        controles_["EditCodBarra"].texto = QString();
        controles_.focaliza("EditCodBarra");
        return;
    }

    // 8. A pallet label without the pallet option.
    if (pallet) {
        MostraMensagemExpedicao(
            QStringLiteral("É necessário habilitar a opção \"Leitura de Pallets\" !"), 20);
        return;
    }

    // 7. A box.
    abreLoteEntrada(CodBarra);
    const bool carcacaConfirmada = v_confirma_peso_expedicao == 1 && produtoMostradoCarcaca();
    if (!modoLeitor() || carcacaConfirmada) {
        // Traceability labels of the scale side are weighed (weighing flow); without them
        // the reading goes on like the reader's.
        if (parametroVenda("UTILIZA_ETIQUETA_RAST").toDouble() == 1) {
            leituraRastreabilidade();
            return;
        }
    }
    const bool semLayout = !layout(static_cast<int>(CodBarra.size())).existe();
    if (tipo == TipoEtiqueta::Gancheira || semLayout) {
        if (tipo == TipoEtiqueta::Gancheira)
            MostraMensagemExpedicao(
                QStringLiteral(
                    "Para ler Etiqueta de Gancheira é Necessário informar a Opção Balança!"),
                19, true);
        else
            MostraMensagemExpedicao(
                QStringLiteral(
                    "É necessário parametrizar o Código de Barras no Parâmetros de Código "
                    "de Barra !\rChave: ") +
                    QString::number(ultimaChave_) + QStringLiteral("\rCampo: ") + ultimaColuna_,
                19, true);
        desligaArquivoBalanca();
        return;
    }
    if (contexto_.versao_controle_estoque != 2) {
        ProcessaLeituraEtiqueta();
        CodBarra.clear();
        controles_["EditCodBarra"].texto = QString();
        controles_.focaliza("EditCodBarra");
        return;
    }
    // Stock-control version 2.
    abreLoteEntrada(CodBarra);
    if (leitura_.origemOp != u"T" || v_confirma_peso_expedicao != 1) {
        if (tipo == TipoEtiqueta::Rastreabilidade &&
            parametroEstacao("UTILIZA_QUARTEIO_EXPEDICAO").toDouble() == 1) {
            expedeQuarteio();
            return;
        }
        const bool estornoAntes = Estorno;
        ProcessaLeituraEtiqueta();
        CodBarra.clear();
        controles_["EditCodBarra"].texto = QString();
        controles_.focaliza("EditCodBarra");
        if (Q_LoteEntrada.result().rowCount() == 0 && !estornoAntes && !Estorno &&
            !leitura_.vErro) {
            MostraMensagemExpedicao(QStringLiteral("Etiqueta não localizada ou já Expedida!"), 20);
            controles_["EditCodBarra"].texto = QString();
            controles_["Edit_Carcaca"].texto = QString();
            leitura_.vErro = false;
        }
    } else {
        pesaCarcacaConfirmada();
    }
}

void EstacaoExpedicao::leituraPallet() {}
void EstacaoExpedicao::leituraRastreabilidade() {}
void EstacaoExpedicao::expedeQuarteio() {}
void EstacaoExpedicao::pesaCarcacaConfirmada() {}
bool EstacaoExpedicao::EstornaSemEtiqueta(const QString&) { return false; }
void EstacaoExpedicao::abreLeitorSerial() {}

void EstacaoExpedicao::ExecutaLeituraManual(const QString& textoLido) {
    layouts_.limpa();
    CodBarra = textoLido.trimmed();
    const auto detalhe = detalheDaLeitura(*this, CodBarra);
    LocalizaParametros(static_cast<int>(CodBarra.size()), QString());
    const bool pallet = !CodBarra.isEmpty() && CodBarra.at(0).toUpper() == u'P';
    controles_["cbLeituraDePallets"].marcado = pallet;
    if (pallet) {
        leituraPallet();
    } else {
        vLendoPalletTendal = false;
        if (layout(static_cast<int>(CodBarra.size())).existe()) {
            ProcessaLeituraEtiqueta();
        } else if (!EstornaSemEtiqueta(CodBarra)) {
            MostraMensagemExpedicao(
                QStringLiteral(
                    "É necessário parametrizar o Código de Barras no Parâmetros de Código "
                    "de Barra !\rChave: ") +
                    QString::number(CodBarra.size()) + QStringLiteral("\rCampo: "),
                19, true);
            desligaArquivoBalanca();
        }
    }
    CodBarra.clear();
}

// ---- The reading pipeline -----------------------------------------------------------------

void EstacaoExpedicao::iniciaLeitura() {
    FinalizaGravacao(true);
    const QString texto = CodBarra;
    const std::optional<double> quantidade = xquantidadeInformada;
    const std::optional<double> peso = pesoInformado;
    xquantidadeInformada.reset();
    pesoInformado.reset();
    leitura_ = Leitura{};
    leitura_.texto = texto;
    if (quantidade) leitura_.xquantidade = *quantidade;
    if (peso) leitura_.peso = *peso;
    layouts_.limpa();
    imprimeEmpresa_.reset();
    abreTransacaoLeitura();
}

void EstacaoExpedicao::ProcessaLeituraEtiqueta() {
    iniciaLeitura();
    if (CodBarra.isEmpty()) {
        limpezaFinal();
        FinalizaGravacao(false);
        return;
    }
    try {
        decodificaCaixa();
        quantidadeDaEtiqueta();
        abreLoteEntrada(leitura_.numeroCaixa);
        if (leitura_.emEstoque)
            dadosDoLote();
        else
            decodificaEtiquetaExterna();
        // The checks against stock, order and plant rules, the item matching and the
        // registration follow here; until a reading registers, it ends recording
        // nothing.
        FinalizaGravacao(false);
    } catch (...) {
        limpezaFinal();
        if (transacao_) FinalizaGravacao(false);
        throw;
    }
    limpezaFinal();
}

void EstacaoExpedicao::decodificaCaixa() {
    const QString texto = CodBarra;
    const QString aparado = texto.trimmed();
    DefineDetalheMensagem(texto, QStringLiteral("0"), 0, 0, 0, 0);
    const LayoutEtiqueta& l = layout(static_cast<int>(texto.size()));
    const std::optional<QString> caixa = numeroCaixa(aparado, l, imprimeEmpresaAtual());
    if (!caixa) recusa(recusaCodigoInvalido());
    leitura_.numeroCaixa = *caixa;
    leitura_.banda = banda(aparado);
}

void EstacaoExpedicao::quantidadeDaEtiqueta() {
    if (ExpedicaoManual || ExpedicaoPesando) {
        if (leitura_.xquantidade <= 0) leitura_.xquantidade = 1;
        return;
    }
    leitura_.xquantidade =
        quantidadeEtiqueta(CodBarra.trimmed(), layout(static_cast<int>(CodBarra.size())));
}

void EstacaoExpedicao::abreLoteEntrada(const QString& numeroCaixa) {
    Q_LoteEntrada.close();
    Q_LoteEntrada.bind("NUMERO_CAIXA", numeroCaixa).bind("CODIGO_EMPRESA", codigoEmpresa());
    const db::Result& r = Q_LoteEntrada.open(conexao());
    leitura_.emEstoque = r.rowCount() > 0;
    if (!leitura_.emEstoque) return;
    leitura_.origemOp = texto(r.value(0, "ORIGEM_OP"));
    if (!controles_.habilitado("AdrockDateTimeEdit1"))
        controles_["AdrockDateTimeEdit1"].data = r.value(0, "DATA_PRODUCAO").toDate();
}

void EstacaoExpedicao::dadosDoLote() {
    const db::Result& r = Q_LoteEntrada.result();
    Leitura& l = leitura_;
    l.idLoteEntrada = r.value(0, "ID_LOTE_ENTRADA");
    l.codigoProduto = texto(r.value(0, "CODIGO_PRODUTO"));
    l.sequencialProduto = r.value(0, "SEQUENCIAL_PRODUTO");
    l.descricaoProduto = r.value(0, "DESCRICAO").toString();
    l.diasValidade = static_cast<int>(r.value(0, "DIAS_VALIDADE").toInt());
    l.numeroLote = r.value(0, "NUMERO_LOTE").toString();
    l.codigoAlmoxarifado = r.value(0, "CODIGO_ALMOXARIFADO");
    l.idEnderecoAlmoxarifado = r.value(0, "ID_ENDERECO_ALMOXARIFADO");
    if (!ExpedicaoManual && !ExpedicaoPesando) {
        l.xquantidade = r.value(0, "APURACAO_QUANTIDADE_EXPEDIDA").toDouble() == 1
                            ? r.value(0, "QUANTIDADE").toDouble()
                            : 1;
        if (l.xquantidade <= 0) l.xquantidade = 1;
    }
    l.dataProducao = r.value(0, "DATA_IMPRESSA").toDate();
    if (controles_.visivel("AdrockDateTimeEdit1") && controles_.habilitado("AdrockDateTimeEdit1") &&
        dataProducaoInformada.isValid())
        l.dataProducao = dataProducaoInformada;
    const QDate validade = r.value(0, "DATA_VALIDADE").toDate();
    l.dataValidade = validade.isValid() ? validade : l.dataProducao.addDays(l.diasValidade);
    if (!pesandoGancheira && !LendoMultiplasEtiquetas && !vLendoPalletTendal) {
        const double expedido = r.value(0, "PESO_EXPEDIDO").toDouble();
        l.peso = expedido > 0 ? expedido : r.value(0, "PESO").toDouble();
    }
    l.vPesoBrutoLE = l.peso + r.value(0, "TARA_TOTAL").toDouble();
    if (l.peso == 0) recusa(recusaPesoZero());
}

void EstacaoExpedicao::decodificaEtiquetaExterna() {
    const QString aparado = CodBarra.trimmed();
    const LayoutEtiqueta& lay = layout(static_cast<int>(CodBarra.size()));
    Leitura& l = leitura_;
    const bool semEtiqueta = detalheProduto("PRODUTO_SEM_ETIQUETA").toDouble() == 1;
    if (semEtiqueta) {
        // A product shipped without labels: the product on the panel.
        l.codigoProduto = codigoProdutoMostrado_;
        l.sequencialProduto = detalheProduto("SEQUENCIAL_PRODUTO");
        l.diasValidade = static_cast<int>(detalheProduto("DIAS_VALIDADE").toInt());
        l.v_sexo_produto = detalheProduto("SEXO").toString();
    } else {
        try {
            const QString ean = eanEtiqueta(aparado, lay);
            db::Result produto;
            for (const QString& padrao : {padraoEanSufixo(ean), padraoEanPrefixo(ean)}) {
                if (ean.isEmpty()) break;
                db::Query q(sql::produtoEan());
                q.bind("PADRAO", padrao);
                produto = q.open(conexao());
                if (produto.rowCount() > 0) break;
            }
            if (produto.rowCount() == 0) recusa(msgEanNaoCadastrado(), 18);
            l.codigoProduto = texto(produto.value(0, "CODIGO_PRODUTO"));
            l.sequencialProduto = produto.value(0, "SEQUENCIAL_PRODUTO");
            l.descricaoProduto = produto.value(0, "DESCRICAO").toString();
            l.diasValidade = static_cast<int>(produto.value(0, "DIAS_VALIDADE").toInt());
            l.v_sexo_produto = produto.value(0, "SEXO").toString();

            db::Query estorno(sql::verificaEstorno());
            estorno.bind("NUMERO_CAIXA", l.numeroCaixa);
            const db::Result& e = estorno.open(conexao());
            if (e.rowCount() > 0) {
                const QDateTime quando = e.value(0, "DATA_ESTORNO").toDateTime();
                const QString data = quando.time() == QTime(0, 0)
                                         ? quando.toString(QStringLiteral("dd/MM/yyyy"))
                                         : quando.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
                recusa(QStringLiteral("Caixa Estornada no dia ") + data + QStringLiteral(" por ") +
                           e.value(0, "USUARIO_ESTORNO").toString(),
                       14);
            }
            if (modoLeitor() && detalheProduto("PERMITE_TENDAL").toDouble() == 0 &&
                Q_DetalhesProduto.isOpen() && Q_DetalhesProduto.result().rowCount() > 0) {
                db::Query verifica(sql::verificaLoteEntrada());
                verifica.bind("NUMERO_CAIXA", l.numeroCaixa)
                    .bind("CODIGO_EMPRESA", codigoEmpresa());
                if (verifica.open(conexao()).rowCount() == 0)
                    recusa(QStringLiteral("Etiqueta não Localizada no Estoque!"), 21);
            }
        } catch (const app::SilentAbort&) {
            throw;
        } catch (const db::ConnectionLost&) {
            throw;
        } catch (const std::exception&) {
            recusa(msgProdutoInvalido(), 28);
        }
    }

    // Weight (not when the weighing flows set it, nor for a product without labels).
    if (!pesandoGancheira && !LendoMultiplasEtiquetas && !vLendoPalletTendal && !semEtiqueta) {
        Recusa r;
        const std::optional<PesoEtiqueta> peso = pesoEtiqueta(aparado, lay, l.peso, &r);
        if (!peso) recusa(r);
        l.peso = peso->peso;
    }
    l.vPesoBrutoLE = l.peso;

    // Production date and validity.
    Recusa r;
    const std::optional<QDate> data = dataProducaoEtiqueta(aparado, lay, hojeServidor(), &r);
    if (!data) recusa(r);
    l.dataProducao = *data;
    l.dataValidade = l.dataProducao.addDays(l.diasValidade);
}

void EstacaoExpedicao::limpezaFinal() {
    controles_["Edit_Carcaca"].texto = QString();
    controles_["EditCodBarra"].texto = QString();
    leitura_.peso = 0;
}

// ---- Messages ----------------------------------------------------------------------------

void EstacaoExpedicao::DefineDetalheMensagem(const QString& texto, const QString& formato,
                                             double maximo, double minimo, double expedido,
                                             double pedido) {
    detalhe_ = DetalheMensagem{texto, formato, maximo, minimo, expedido, pedido};
}

BarrasMensagem EstacaoExpedicao::barrasMensagem() {
    return calculaBarras(conexao(), detalhe_, controles_.marcado("cbLeituraDePallets"),
                         codigoEmpresa(), imprimeEmpresaAtual());
}

void EstacaoExpedicao::sinalErro() {
    devices::CanalSerial* leitor = nullptr;
    try {
        if (tipoLeitor_ == u"S" && FeedBackLeitorSerial == 1) leitor = leitorSerial_;
    } catch (...) {
    }
    devices::emiteSinalErro(player_, devices::arquivoSom(QStringLiteral("c:\\work\\Erro.wav")),
                            leitor);
}

void EstacaoExpedicao::MostraMensagemExpedicao(const QString& texto, int tamanho, bool comoRotulo,
                                               bool detalhes) {
    operador_.MostraMensagemExpedicao(texto, tamanho, comoRotulo, detalhes);
}

void EstacaoExpedicao::recusa(const QString& texto, int tamanho, bool comoRotulo) {
    // Rolled back before the message: no dialog waits on the reading's transaction.
    FinalizaGravacao(false);
    leitura_.vErro = true;
    MostraMensagemExpedicao(texto, tamanho, comoRotulo);
    desligaArquivoBalanca();
    CodBarra.clear();
    app::abortSilently();
}

void EstacaoExpedicao::desligaArquivoBalanca() {
    if (contexto_.arquivo_balanca.trimmed().isEmpty()) return;
    controles_["b_Liga"].habilitado = false;
    controles_["b_Liga"].marcado = false;
}

void EstacaoExpedicao::SomOK() {
    if (!player_) return;
    const QString arquivo = devices::arquivoSom(QStringLiteral("c:\\work\\ok.wav"));
    if (!playerOkHabilitado || !player_->play(arquivo)) player_->beep();
}

void EstacaoExpedicao::SomPedido() {
    if (!player_) return;
    const QString arquivo = devices::arquivoSom(QStringLiteral("c:\\work\\chimes.wav"));
    if (!playerPedidoHabilitado || !player_->play(arquivo)) player_->beep();
}

// ---- Keys and buttons --------------------------------------------------------------------

QString EstacaoExpedicao::msgSemPermissaoManual() {
    return QStringLiteral(
        "Atenção! O Usuário não tem permissão para informar Manualmente o Código de Barras");
}

QString EstacaoExpedicao::msgSemPermissaoExpedicao() {
    return QStringLiteral("Atenção! Usuário sem permissão para Expedição Manual!!");
}

void EstacaoExpedicao::teclaF2() {
    if (parametroVenda("SOLICITA_DATA_ABATE").toDouble() != 1) return;
    if (texto(contexto_.parametroMesa("TIPO_EXPEDICAO")) != u"B") return;
    if (!produtoMostradoCarcaca()) return;
    EstadoControle& data = controles_["AdrockDateTimeEdit1"];
    if (data.habilitado.value_or(true)) {
        data.habilitado = false;
        dataProducaoInformada = QDate();
    } else {
        data.habilitado = true;
        dataProducaoInformada = hojeServidor();
        data.data = dataProducaoInformada;
    }
}

void EstacaoExpedicao::CtrlShiftE() {
    if (!PermiteCodBarManual) {
        MostraMensagemExpedicao(msgSemPermissaoExpedicao(), 18);
        return;
    }
    QString valor;
    operador_.InputBox(QStringLiteral("Expedição Manual - Código de Barras"),
                       QStringLiteral("Código de Barras:"), valor);
    if (valor.trimmed().isEmpty()) {
        MostraMensagemExpedicao(
            QStringLiteral("Código de Barras não informado. Processo cancelado !"), 22);
        return;
    }
    LeituraEntregue(valor);
}

void EstacaoExpedicao::B_ManualClick(const std::function<void()>& abreDialogo) {
    if (!PermiteCodBarManual) {
        operador_.inform(msgSemPermissaoManual());
        return;
    }
    ExpedicaoManual = true;
    try {
        if (abreDialogo) abreDialogo();
    } catch (...) {
        ExpedicaoManual = false;
        throw;
    }
    ExpedicaoManual = false;
}

}  // namespace estacao
