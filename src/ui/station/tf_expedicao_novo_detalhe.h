#pragma once

#include <QPointer>
#include <functional>
#include <memory>

#include "database/session.h"
#include "station/contexto_estacao.h"
#include "station/dispositivos_estacao.h"
#include "station/estacao_expedicao.h"
#include "ui/forms/single_form.h"

namespace Ui {
class TF_ExpedicaoNovoDetalheCliente;
}
namespace app {
class Interaction;
}
class QAction;
class QLineEdit;
class QTableView;
class QTimer;
class ModeloGradeEstacao;
class OperadorJanela;
class SomAplicacao;

// The loading station "Detalhes da Expedição" (F_ExpedicaoNovoDetalhe): the window over
// the station's logic (estacao::EstacaoExpedicao) for one manifest. It shows the
// orders, items and components, the totals and the panels as the logic says, hands the
// operator's actions to it and talks to the operator through the station's message
// form. The manifest desk creates it modally with what it reads from the desk
// (fromDesk), sets Estorno and shows it.
class TF_ExpedicaoNovoDetalhe : public TF_Single_Form {
    Q_OBJECT
    // Declared first: the public references below point into the station.
    db::Session& session_;
    std::unique_ptr<OperadorJanela> operadorProprio_;
    std::unique_ptr<estacao::EstacaoExpedicao> estacao_;

public:
    // Standard message boxes go to `interaction`; the station's messages and decision
    // panels to its message form.
    TF_ExpedicaoNovoDetalhe(db::Session& session, estacao::ContextoEstacao contexto,
                            app::Interaction& interaction, QWidget* parent = nullptr);
    // Every message and panel goes to `operador` (tests).
    TF_ExpedicaoNovoDetalhe(db::Session& session, estacao::ContextoEstacao contexto,
                            estacao::OperadorEstacao& operador, QWidget* parent = nullptr);
    ~TF_ExpedicaoNovoDetalhe() override;

    // Reversal mode; false when the desk opens the station for shipping.
    bool& Estorno;

    estacao::EstacaoExpedicao& estacao() { return *estacao_; }
    // The workstation's scales and serial reader, following the station.
    estacao::DispositivosEstacao& dispositivos() { return *dispositivos_; }

    // The manual shipping dialog ("&Manual"), opened by the window when the operator may
    // type labels: TF_ExpedicaoManual unless another opener is set here.
    void setAbreExpedicaoManual(std::function<void(TF_ExpedicaoNovoDetalhe&)> abre) {
        abreExpedicaoManual_ = std::move(abre);
    }

    QTableView* DBGrid1() const;  // items
    QTableView* DBGrid2() const;  // orders
    QTableView* DBGrid3() const;  // components
    QLineEdit* EditCodBarra() const;
    QAction* acao(const char* nome) const;

    // Shows what the logic holds now: grids, current rows, totals, controls, focus.
    void atualizaTela();

    // Toolbar actions; those of later features do nothing here.
    virtual void b_detalheClick();
    // "&Informações" (SpeedButton1): the manifest's shipped volumes.
    virtual void B_InformacoesClick();
    virtual void B_ImpressoraClick();
    virtual void B_EstoqueFisicoClick();
    virtual void B_ManualClick();
    virtual void B_EncerraClick();
    virtual void B_ProcessoClick();
    virtual void PalletsGanchos1Click();
    virtual void btnEtiquetaClienteClick() {}
    virtual void B_BalancaClick();
    virtual void B_LeitorClick();
    virtual void B_ParalizacaoClick();
    // "Liberar Faturamento": the current order released to invoicing.
    virtual void b_liberar_faturamentoClick();
    virtual void B_UltimaEtiquetaClick();
    void B_SairClick() override;

    // The label edit's exit: the reading of its text.
    virtual void EditCodBarraExit();

    // Milliseconds after the first key typed by an operator without the typing right
    // before the label edit is cleared.
    static constexpr int kTempoLeitorUSB = 620;
    // How long "Etiqueta Expedida" shows after a registered box (ms).
    static constexpr int kTempoEtiquetaLida = 3000;

protected:
    void FormShow() override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TF_ExpedicaoNovoDetalhe(db::Session& session, estacao::ContextoEstacao contexto,
                            std::unique_ptr<OperadorJanela> proprio,
                            estacao::OperadorEstacao* operador, QWidget* parent);
    void montaBarra();
    void ajustaTamanho();
    // The grids and the totals (tf_expedicao_novo_detalhe_grades.cpp).
    void montaGrades();
    void ligaEventos();
    void ligaDispositivos();
    // The scale panel (tf_expedicao_novo_detalhe_pesagem.cpp).
    void ligaPesagem();
    // The batch readings: the multiple-label dialog and the hook-rack label's printer
    // (tf_expedicao_novo_detalhe_acoes.cpp).
    void ligaLeituraLote();
    void montaAtalhos();
    void aplicaControles();
    void sincronizaGrades();
    void mostraTotais();
    // Runs an action of the operator through the logic, then shows the result.
    void executa(const std::function<void()>& acao);

    // The station's devices; destroyed before the station they drive.
    std::unique_ptr<estacao::DispositivosEstacao> dispositivos_;
    std::unique_ptr<SomAplicacao> som_;
    std::unique_ptr<Ui::TF_ExpedicaoNovoDetalheCliente> ui_;
    ModeloGradeEstacao* pedidos_ = nullptr;
    ModeloGradeEstacao* itens_ = nullptr;
    ModeloGradeEstacao* composicao_ = nullptr;
    QTimer* timerLeitorUSB_ = nullptr;
    QTimer* timerEtiquetaLida_ = nullptr;
    // The box counter the panels were last applied with: a new box starts the timer.
    int caixasMostradas_ = 0;
    void ocultaEtiquetaExpedida();
    // TF_Verifica_Senha over the station: the user typed, whether the password was
    // accepted and whether the user holds the right it tests (ending an item when
    // `encerraItem`, else the release).
    estacao::LoginLiberacao pedeLogin(bool encerraItem, const QString& titulo = {});
    std::function<void(TF_ExpedicaoNovoDetalhe&)> abreExpedicaoManual_;
    int geracaoPedidos_ = -1;
    int geracaoItens_ = -1;
    int geracaoComposicao_ = -1;
    bool sincronizando_ = false;
    bool lendo_ = false;
};

// What the station reads from the desk that opens it: the current manifest, the
// company, the desk's parameter rows and workstation settings, the shipping kind.
class TF_ExpedicaoNovo;
estacao::ContextoEstacao fromDesk(const TF_ExpedicaoNovo& mesa);
