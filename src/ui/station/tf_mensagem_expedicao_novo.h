#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "station/mensagem_estacao.h"
#include "station/operador_estacao.h"

namespace Ui {
class TF_MensagemExpedicaoNovo;
}
class QFrame;
namespace estacao {
class EstacaoExpedicao;
}
class QPushButton;

// The station's message form "Mensagem": one modal form per use, either a message
// (PanelMsg) in a font size chosen per message, or one of the decision panels, always
// with the two status bars that describe the box just read and the order item's
// quantities, and with the error signal. The outcome is the Tag of the option chosen
// (0 when the form is closed without a choice).
class TF_MensagemExpedicaoNovo : public QDialog {
    Q_OBJECT
public:
    explicit TF_MensagemExpedicaoNovo(QWidget* parent = nullptr);
    ~TF_MensagemExpedicaoNovo() override;

    // What every use shows and plays; set before the use.
    void setBarras(const estacao::BarrasMensagem& barras);
    void setSinalErro(std::function<void()> sinal) { sinal_ = std::move(sinal); }
    // "&Detalhes" of the FIFO messages opens the label details with this form as owner.
    void setAbreDetalhes(std::function<void(QWidget*)> abre) { abreDetalhes_ = std::move(abre); }

    // The uses (each shows the form modally and returns its result).
    void MostraMensagemExpedicao(const QString& texto, int tamanho, bool comoRotulo, bool detalhes);
    estacao::RespostaExcesso MensagemOpcao(bool peso);
    bool MensagemEncerrar();
    bool MensagemTroca();
    bool MensagemLiberacao();
    estacao::RespostaPeso OpcaoPeso(bool exibeNaoAceitaEncerra);
    bool MensagemDiferenca();
    estacao::RespostaCargaMaxima OpcaoCargaMaxima();
    estacao::RespostaImportaArquivo MensagemImportaArquivo();

    // Which use (1 message, 2 to 8 the dialogs, 9 the file import) and the Tag chosen.
    int ID() const { return static_cast<int>(painel_); }
    int Tag() const { return tag_; }

    // Prepares a use without showing it: panel, texts, height, status bars (tests).
    void prepara(estacao::PainelMensagem painel);
    void preparaMensagem(const QString& texto, int tamanho, bool comoRotulo, bool detalhes);
    QFrame* painelAtual() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int executa(estacao::PainelMensagem painel);
    void escolhe(QPushButton* botao);

    std::unique_ptr<Ui::TF_MensagemExpedicaoNovo> ui_;
    estacao::PainelMensagem painel_ = estacao::PainelMensagem::Mensagem;
    int tag_ = 0;
    std::function<void()> sinal_;
    std::function<void(QWidget*)> abreDetalhes_;
};

// The station's operator on the workstation: standard message boxes and the message
// form, with the status bars and the error signal of the station it serves.
class OperadorJanela : public estacao::OperadorEstacao {
public:
    // Standard message boxes go to `caixas` when given, else to dialogs over `parent`.
    explicit OperadorJanela(QWidget* parent = nullptr, app::Interaction* caixas = nullptr)
        : parent_(parent), caixas_(caixas) {}
    void setParent(QWidget* parent) { parent_ = parent; }
    // The station whose message details, status bars and error signal the form shows.
    void setEstacao(estacao::EstacaoExpedicao* estacao) { estacao_ = estacao; }
    // Opens the FIFO label details for a message with "&Detalhes".
    void setAbreDetalhes(std::function<void(QWidget*)> abre) { abreDetalhes_ = std::move(abre); }

    Answer ask(Icon icon, const QString& text, const QString& caption, Buttons buttons) override;
    void MostraMensagemExpedicao(const QString& texto, int tamanho, bool comoRotulo,
                                 bool detalhes) override;
    estacao::RespostaExcesso MensagemOpcao(bool peso) override;
    bool MensagemEncerrar() override;
    bool MensagemTroca() override;
    bool MensagemLiberacao() override;
    estacao::RespostaPeso OpcaoPeso(bool exibeNaoAceitaEncerra) override;
    bool MensagemDiferenca() override;
    estacao::RespostaCargaMaxima OpcaoCargaMaxima() override;
    estacao::RespostaImportaArquivo MensagemImportaArquivo() override;
    std::optional<QString> EscolheSubstituto(
        const std::vector<estacao::ProdutoSubstituto>& substitutos) override;
    // "Leitura Etiquetas Rastreabilidade" over the station's connection and reader.
    std::optional<QString> LeEtiquetasRastreabilidade() override;
    bool InputBox(const QString& titulo, const QString& rotulo, QString& valor) override;

private:
    std::unique_ptr<TF_MensagemExpedicaoNovo> cria();

    QWidget* parent_ = nullptr;
    app::Interaction* caixas_ = nullptr;
    estacao::EstacaoExpedicao* estacao_ = nullptr;
    std::function<void(QWidget*)> abreDetalhes_;
};
