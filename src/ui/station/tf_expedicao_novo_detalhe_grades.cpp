// The station window's grids: orders, items and components over the station's queries
// (their colours and formats), kept on the station's current rows, and the manifest's
// totals.
#include <QHeaderView>
#include <QLabel>
#include <QTableView>

#include "station/regras_estacao.h"
#include "ui/station/colunas_grade.h"
#include "ui/station/modelos_estacao.h"
#include "ui/station/tf_expedicao_novo_detalhe.h"
#include "ui_tf_expedicao_novo_detalhe.h"

using estacao::formataFloat;

namespace {

// Text fields from the station's rows are trimmed before they go to the colour and format rules.
QString texto(const db::Value& v) { return v.toString().trimmed(); }

}  // namespace

// ---- Grids ------------------------------------------------------------------------------

void TF_ExpedicaoNovoDetalhe::montaGrades() {
    auto coluna = [](const char* campo, const char* titulo) {
        // Only field and title are set; the other QueryColumn members keep their defaults.
        forms::QueryColumn c;
        c.field = QString::fromUtf8(campo);
        c.title = QString::fromUtf8(titulo);
        return c;
    };
    // Each model starts over an empty query; sincronizaGrades hands it the station's result.
    pedidos_ = new ModeloGradeEstacao(
        db::Query(),
        {coluna("ORDEM_CARREGAMENTO", "Ordem"), coluna("NUMERO_PEDIDO", "Número Pedido"),
         coluna("CODIGO_CLIENTE", "Código"), coluna("CLIENTE", "Cliente"),
         coluna("REPRESENTANTE", "Representante")},
        this);
    itens_ = new ModeloGradeEstacao(
        db::Query(),
        {coluna("CODIGO_PRODUTO", "Produto"), coluna("DESCRICAO_PRODUTO", "Descrição"),
         coluna("TIPO_UNIDADE", "Tipo"), coluna("PESADO", "Expedido"),
         coluna("QUANTIDADE_PEDIDO", "Pedido"), coluna("RESTANTE", "Restante"),
         coluna("QUANTIDADE_TOTAL", "Qtde Total"), coluna("PESO_TOTAL", "Peso Total")},
        this);
    composicao_ = new ModeloGradeEstacao(
        db::Query(),
        {coluna("CODIGO_PRODUTO", "Produto"), coluna("DESCRICAO_PRODUTO", "Descrição"),
         coluna("QUANTIDADE_PEDIDO", "Pedido"), coluna("QUANTIDADE_EXPEDIDO", "Expedido"),
         coluna("QUANTIDADE_RESTANTE", "Restante"), coluna("QUANTIDADE_EXPEDIDO", "Qtde Total"),
         coluna("TOTAL_PESO", "Peso Total")},
        this);

    // The order's colour comes first: a blocked customer paints every grid red.
    auto linhaPedido = [this]() {
        // This reads the station's current order, not a painted row, so every item and component
        // row takes its colour from the order selected in DBGrid2.
        estacao::LinhaPedidoCor p;
        p.situacaoSefazExpedicao = texto(estacao_->campoPedido("SITUACAO_SEFAZ_EXPEDICAO"));
        p.situacaoSefazRemessa = texto(estacao_->campoPedido("SITUACAO_SEFAZ_REMESSA"));
        p.expedido = estacao_->campoPedido("EXPEDIDO").toDouble();
        p.liberado = estacao_->campoPedido("LIBERADO").toDouble();
        p.temItemLote = estacao_->campoPedido("TEM_ITEM_LOTE").toDouble();
        return p;
    };
    pedidos_->cor = [this](int linha) {
        const db::Result& r = estacao_->Q_Pedidos.result();
        estacao::LinhaPedidoCor p;
        p.situacaoSefazExpedicao = texto(r.value(linha, "SITUACAO_SEFAZ_EXPEDICAO"));
        p.situacaoSefazRemessa = texto(r.value(linha, "SITUACAO_SEFAZ_REMESSA"));
        p.expedido = r.value(linha, "EXPEDIDO").toDouble();
        p.liberado = r.value(linha, "LIBERADO").toDouble();
        p.temItemLote = r.value(linha, "TEM_ITEM_LOTE").toDouble();
        return estacao::corPedido(p, false);
    };
    // Item colour joins the current order with the row's own EXPEDIDO, LIBERADO and TEM_ITEM_LOTE.
    itens_->cor = [this, linhaPedido](int linha) {
        const db::Result& r = estacao_->Q_Itens.result();
        return estacao::corItem(
            linhaPedido(),
            {r.value(linha, "EXPEDIDO").toDouble(), r.value(linha, "LIBERADO").toDouble(),
             r.value(linha, "TEM_ITEM_LOTE").toDouble()},
            false);
    };
    itens_->fundo = [this](int linha) -> std::optional<QColor> {
        // Items with COMPOSICAO above zero get the tooltip-base background; the others keep the
        // default, because nullopt is returned.
        if (estacao_->Q_Itens.result().value(linha, "COMPOSICAO").toDouble() > 0)
            return palette().color(QPalette::ToolTipBase);
        return std::nullopt;
    };
    itens_->texto = [this](int linha, const QString& campo) -> std::optional<QString> {
        const db::Result& r = estacao_->Q_Itens.result();
        const std::string c = campo.toStdString();
        // Ordered, shipped and remaining quantities take the format that formatoQuantidadeItem
        // picks from the row's TIPO_UNIDADE. PESO_TOTAL shows three decimals and QUANTIDADE_TOTAL
        // none. Any other field returns nullopt and shows the model's own text.
        if (campo == u"QUANTIDADE_PEDIDO" || campo == u"PESADO" || campo == u"RESTANTE")
            return formataFloat(
                r.value(linha, c).toDouble(),
                estacao::formatoQuantidadeItem(texto(r.value(linha, "TIPO_UNIDADE"))));
        if (campo == u"PESO_TOTAL")
            return formataFloat(r.value(linha, c).toDouble(), QStringLiteral(",0.000"));
        if (campo == u"QUANTIDADE_TOTAL")
            return formataFloat(r.value(linha, c).toDouble(), QStringLiteral(",0"));
        return std::nullopt;
    };
    composicao_->cor = [this, linhaPedido](int linha) {
        const db::Result& r = estacao_->Q_Composicao.result();
        return estacao::corComposicao(linhaPedido(),
                                      {r.value(linha, "QUANTIDADE_EXPEDIDO").toDouble(),
                                       r.value(linha, "QUANTIDADE_PEDIDO").toDouble()},
                                      false);
    };
    composicao_->texto = [this](int linha, const QString& campo) -> std::optional<QString> {
        const db::Result& r = estacao_->Q_Composicao.result();
        const std::string c = campo.toStdString();
        if (campo == u"TOTAL_PESO")
            return formataFloat(r.value(linha, c).toDouble(), QStringLiteral(",0.000"));
        // This prefix covers QUANTIDADE_PEDIDO, QUANTIDADE_EXPEDIDO and QUANTIDADE_RESTANTE, all
        // shown as whole numbers.
        if (campo.startsWith(u"QUANTIDADE"))
            return formataFloat(r.value(linha, c).toDouble(), QStringLiteral(",0"));
        return std::nullopt;
    };

    for (QTableView* grade : {DBGrid2(), DBGrid1(), DBGrid3()}) {
        // The row height is the font height plus 6 pixels, and row numbers are hidden.
        grade->verticalHeader()->setDefaultSectionSize(grade->fontMetrics().height() + 6);
        grade->verticalHeader()->hide();
    }
    DBGrid2()->setModel(pedidos_);
    DBGrid1()->setModel(itens_);
    DBGrid3()->setModel(composicao_);
    ajustaColunas(DBGrid2(), {3, 4});  // customer, representative
    ajustaColunas(DBGrid1(), {1});     // description
    ajustaColunas(DBGrid3(), {1});
}

void TF_ExpedicaoNovoDetalhe::sincronizaGrades() {
    // sincronizando_ stays true only while the views are moved to the station's rows below.
    sincronizando_ = true;
    struct Grade {
        QTableView* view;
        ModeloGradeEstacao* modelo;
        const db::Query& query;
        int geracao;
        // vista refers to the member counter, so the update below persists between calls.
        int& vista;
        int linha;
    };
    Grade grades[] = {
        {DBGrid2(), pedidos_, estacao_->Q_Pedidos, estacao_->geracaoPedidos(), geracaoPedidos_,
         estacao_->linhaPedido()},
        {DBGrid1(), itens_, estacao_->Q_Itens, estacao_->geracaoItens(), geracaoItens_,
         estacao_->linhaItem()},
        {DBGrid3(), composicao_, estacao_->Q_Composicao, estacao_->geracaoComposicao(),
         geracaoComposicao_, estacao_->linhaComposicao()},
    };
    for (Grade& g : grades) {
        // A model gets a new result only when the station's generation differs from the one last
        // shown; the members start at -1. A closed query gives an empty result.
        if (g.geracao != g.vista) {
            g.vista = g.geracao;
            g.modelo->setResult(g.query.isOpen() ? g.query.result() : db::Result());
        }
        // An out-of-range row, such as -1 when the station has no current row, leaves the view as
        // it is. A move keeps the operator's column; with no valid index, max(-1, 0) gives column
        // 0.
        if (g.linha >= 0 && g.linha < g.modelo->rowCount()) {
            const QModelIndex atual = g.view->currentIndex();
            if (!atual.isValid() || atual.row() != g.linha)
                g.view->setCurrentIndex(g.modelo->index(g.linha, std::max(atual.column(), 0)));
            g.view->scrollTo(g.modelo->index(g.linha, 0));
        }
        // Every view is repainted even with no new result, since row colours follow the current
        // order, which can change alone.
        g.view->viewport()->update();
    }
    sincronizando_ = false;
}

void TF_ExpedicaoNovoDetalhe::mostraTotais() {
    const db::Query& t = estacao_->Q_Totalizacao_Romaneio;
    // Each total is the first row's value, or 0 while its query is closed.
    auto total = [&](std::string_view coluna) {
        return t.isOpen() ? t.result().first(coluna).toDouble() : 0.0;
    };
    ui_->DBText1->setText(
        formataFloat(total("PESO_LIQUIDO_TOTAL_ROMANEIO"), QStringLiteral(",0.000")));
    ui_->DBText2->setText(
        formataFloat(total("PESO_BRUTO_TOTAL_ROMANEIO"), QStringLiteral(",0.000")));
    ui_->DBText3->setText(formataFloat(total("QUANTIDADE_TOTAL_ROMANEIO"), QStringLiteral(",0")));
    ui_->DBText4->setText(formataFloat(total("QUANTIDADE_ETIQUETA"), QStringLiteral(",0")));
    const db::Query& v = estacao_->Q_DadosVeiculo;
    auto veiculo = [&](std::string_view coluna) {
        return v.isOpen() ? v.result().first(coluna).toDouble() : 0.0;
    };
    ui_->DBText7->setText(formataFloat(veiculo("CAPACIDADE_CARGA"), QStringLiteral(",0.0")));
    ui_->DBText10->setText(formataFloat(veiculo("CARREGADO_CARGA"), QStringLiteral(",0.0")));
    ui_->DBText9->setText(formataFloat(veiculo("RESTANTE_CARGA"), QStringLiteral(",0.0")));
    // The box counter is zero-padded to six digits; for example, 42 shows as "000042".
    ui_->txtContador->setText(
        QStringLiteral("%1").arg(estacao_->contador_caixas, 6, 10, QLatin1Char('0')));
}
