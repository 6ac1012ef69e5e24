/*
 * Prepares the station's queries and the initial state of its controls, and reads single values
 * from the queries. The constructor binds each query to its SQL, copies the printer port and
 * terminal name from the context, and marks every named control visible, enabled or checked as the
 * window first draws it. The parameter accessors read the first row of a parameter query, and the
 * field accessors read the grids' current rows; both give a null value when the query is closed or
 * there is no row. FormClose rolls back a reading left open before it drops the generic plans.
 */
#include "station/estacao_expedicao.h"

#include "database/routines/label_reading_log.h"
#include "devices/sinal_erro.h"
#include "station/consultas_estacao.h"
#include "station/estacao_auxiliares.h"

namespace estacao {

// ---- The station ------------------------------------------------------------------

EstacaoExpedicao::EstacaoExpedicao(db::Session& session, ContextoEstacao contexto,
                                   OperadorEstacao& operador)
    : session_(session),
      contexto_(std::move(contexto)),
      operador_(operador),
      relogioServidor_(session.main()) {
    // The queries only get their SQL here. Readers such as parametroEstacao check isOpen, so a
    // query never opened yields null values.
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
    // These public copies can be changed by the station's code without touching contexto_.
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
    // Reader mode is checked and scale mode is not, so modoLeitor() is true from construction.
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
    // Shown but disabled and unchecked, so GeraEtiquetaRastreabilidade sends no label until it is
    // ticked.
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
    // Hidden until aplicaModoEstorno shows it for reversal mode.
    estado("pnlEstorno", false, true);
    estado("panel_liberarfaturamento", false, true);
    estado("b_liberar_faturamento", true, false);
    estado("pnlArquivoArmazem", false, true);
    estado("LblPesoConfirmado", false, true);
    estado("pnlEtiquetaExpedida", false, true);
    estado("Label3D3", true, true);
    controles_["Panel2"].altura = 153;
    estado("b_detalhe", true, false);
    // Applied last, so for a name also set above, this state (visible, enabled) is the one that
    // stays.
    for (const char* nome : {"B_Informacoes", "B_Impressora", "B_EstoqueFisico", "B_Manual",
                             "B_Encerra", "B_Processo", "PalletsGanchos1", "B_Balanca", "B_Leitor",
                             "B_Paralizacao", "B_UltimaEtiqueta", "DBGrid1", "DBGrid2", "DBGrid3"})
        estado(nome, true, true);
}

// Defined here, where the logging routine's header is included, so the unique_ptr member is
// destroyed with a complete type. Members are destroyed in reverse order, so transacao_ goes
// before planosGenericos_.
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

// linhaPedido_ is -1 until a row is chosen, giving an empty value.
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

// Only clears pesagemAtiva; nothing is rolled back or closed here.
void EstacaoExpedicao::B_SairClick() { pesagemAtiva = false; }

void EstacaoExpedicao::FormClose() {
    // The open reading is rolled back first, while the generic-plan setting is still in place,
    // then the plans are released.
    if (transacao_) FinalizaGravacao(false);
    planosGenericos_.reset();
}

}  // namespace estacao
