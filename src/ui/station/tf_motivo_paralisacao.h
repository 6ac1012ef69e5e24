#pragma once

#include <memory>

#include "ui/forms/detail_grid.h"
#include "ui/forms/entry_grid2.h"

namespace Ui {
class TF_MotivoParalisacaoCliente;
class TF_MotivoParalisacaoDetalheCliente;
}  // namespace Ui
namespace app {
class Interaction;
}
class QLabel;
class QLineEdit;
class QTableView;

// "Motivos para Paralisação do Embarque": the register of the reasons a loading stops
// (QUIRA_PCP.MOTIVO_PARALISACAO). "&Novo", "&Altera" (or a double click) and "&Exclui"
// open the detail form on the list's own query.
class TF_MotivoParalisacao : public TF_EntryGrid2 {
    Q_OBJECT
public:
    TF_MotivoParalisacao(db::Connection& conn, app::Interaction& interaction,
                         QWidget* parent = nullptr);
    ~TF_MotivoParalisacao() override;

    forms::EditableQuery* Q_MotivoParalisacao() const { return motivos_; }
    QTableView* DBGrid1() const;

    void B_NovoClick() override;
    void B_AlteraClick() override;
    void B_ExcluiClick() override;

private:
    enum class Operacao { Novo, Altera, Exclui };
    void executa(Operacao operacao);

    app::Interaction& interaction_;
    std::unique_ptr<Ui::TF_MotivoParalisacaoCliente> ui_;
    forms::EditableQuery* motivos_ = nullptr;
};

// "Motivo Paralisação Detalhe": the reason's code (shown), description and remark, both
// in upper case. A new reason takes the next number of its sequence when shown; closing
// reads the list again.
class TF_MotivoParalisacaoDetalhe : public TF_DetailGrid2 {
    Q_OBJECT
public:
    TF_MotivoParalisacaoDetalhe(db::Connection& conn, app::Interaction& interaction,
                                QWidget* parent = nullptr);
    ~TF_MotivoParalisacaoDetalhe() override;

    QLabel* DBText1() const;
    QLineEdit* DBEdit1() const;
    QLineEdit* DBEdit2() const;

protected:
    void FormShow() override;

private:
    std::unique_ptr<Ui::TF_MotivoParalisacaoDetalheCliente> ui_;
};
