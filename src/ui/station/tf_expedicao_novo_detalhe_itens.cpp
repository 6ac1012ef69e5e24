/*
 * Lists the boxes registered against one order item in a grid and fills the totals and remainder
 * labels beside it. The constructor builds a query model over estacao::sqlItemPedidoLote() with
 * six formatted columns and attaches it to the connection and to DBGrid1. abre then binds the
 * item's key, reopens the query and reads the totals from the first result row. A local model
 * subclass paints a row blue when its ID_ITEM_RECEPCAO_PRODUTO is filled. abre can be called again
 * for another item, since each call rebinds and reopens the query.
 */
#include "ui/station/tf_expedicao_novo_detalhe_itens.h"

#include <QBrush>
#include <QLabel>
#include <QTableView>

#include "database/query.h"
#include "station/itens_expedidos.h"
#include "station/regras_estacao.h"
#include "ui/forms/query_table_model.h"
#include "ui/station/colunas_grade.h"
#include "ui_tf_expedicao_novo_detalhe_itens.h"

namespace {

// Registrations that came through product receiving show in blue.
class ModeloItensExpedidos : public forms::QueryTableModel {
public:
    using forms::QueryTableModel::QueryTableModel;

    // Only the foreground role is changed, and only for rows with a receiving id; every other role
    // and row falls through to the base model.
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::ForegroundRole && index.isValid() &&
            !value(index.row(), QStringLiteral("ID_ITEM_RECEPCAO_PRODUTO")).isNullOrEmpty())
            return QBrush(Qt::blue);
        return forms::QueryTableModel::data(index, role);
    }
};

}  // namespace

TF_ExpedicaoNovoDetalheItens::TF_ExpedicaoNovoDetalheItens(db::Connection& conn, QWidget* parent)
    : TF_Single_Form(parent), conn_(conn), ui_(new Ui::TF_ExpedicaoNovoDetalheItensCliente) {
    ui_->setupUi(clientArea());
    setObjectName(QStringLiteral("F_ExpedicaoNovoDetalheItens"));
    setWindowTitle(QStringLiteral("Detalhes Itens Expedidos"));
    const QString peso = QStringLiteral("#,##0.000");
    // Each column gives a field, a header and a display format. PESO uses three decimals with
    // grouping, DATA_PRODUCAO a day/month/year mask, and an empty format adds no formatting of its
    // own.
    modelo_ = new ModeloItensExpedidos(
        db::Query(estacao::sqlItemPedidoLote()),
        {{QStringLiteral("QUANTIDADE"), QStringLiteral("Qtde"), QStringLiteral("0")},
         {QStringLiteral("PESO"), QStringLiteral("Peso"), peso},
         {QStringLiteral("NUMERO_CAIXA"), QStringLiteral("Número Caixa"), QString()},
         {QStringLiteral("DATA_PRODUCAO"), QStringLiteral("Data Produção"),
          QStringLiteral("dd/MM/yyyy")},
         {QStringLiteral("ID_LOTE"), QStringLiteral("Código Barra"), QString()},
         {QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("Produto"), QString()}},
        this);
    // The query runs on conn_, which the form holds by reference, so the connection must outlive
    // the form.
    modelo_->setConnection(&conn_);
    ui_->DBGrid1->setModel(modelo_);
    ajustaColunas(ui_->DBGrid1);
}

TF_ExpedicaoNovoDetalheItens::~TF_ExpedicaoNovoDetalheItens() = default;

QTableView* TF_ExpedicaoNovoDetalheItens::DBGrid1() const { return ui_->DBGrid1; }

QLabel* TF_ExpedicaoNovoDetalheItens::texto(const char* nome) const {
    return findChild<QLabel*>(QString::fromLatin1(nome));
}

void TF_ExpedicaoNovoDetalheItens::abre(const db::Value& sequencialItemPedido,
                                        const QString& produto, double restante, bool unidades) {
    ui_->DBTextProduto->setText(produto);
    // The bind has to come before reopen; without the reopen the grid would keep the previous
    // item's rows.
    modelo_->query().bind("SEQUENCIAL_ITEM_PEDIDO", sequencialItemPedido);
    modelo_->reopen();
    const db::Result& r = modelo_->result();
    // An empty result gives 0 for every total instead of reading a row that does not exist, so an
    // item with no boxes shows zeros.
    const auto total = [&r](const char* coluna) {
        return r.isEmpty() ? 0.0 : r.first(coluna).toDouble();
    };
    const QString peso = QStringLiteral(",0.000");
    ui_->DBTextQuantidadeTotal->setText(
        estacao::formataFloat(total("QUANTIDADE_UNIDADE"), QStringLiteral("0")));
    ui_->DBTextPesoTotal->setText(estacao::formataFloat(total("PESO_TOTAL"), peso));
    ui_->DBTextPesoMedio->setText(estacao::formataFloat(total("MEDIA_PESO_UNIDADE"), peso));
    // The average box weight read above is passed to restanteItem together with the caller's
    // remainder and unit flag. The result's peso fills the label with three decimals and its
    // quantidade with none.
    const estacao::RestanteItem resto =
        estacao::restanteItem(unidades, restante, total("MEDIA_PESO_UNIDADE"));
    ui_->L_Peso_Restante->setText(estacao::formataFloat(resto.peso, peso));
    ui_->L_Quantidade_Restante->setText(
        estacao::formataFloat(resto.quantidade, QStringLiteral("0")));
}
