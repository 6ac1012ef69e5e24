#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

#include "station/operador_estacao.h"
#include "support/scripted_interaction.h"

// The station's operator for tests: records every message box, station message and
// decision panel shown, and answers panels and input boxes from scripts (0 / false and
// an empty text when the script is empty).
class OperadorRoteirizado : public estacao::OperadorEstacao {
public:
    struct Mensagem {
        QString texto;
        int tamanho = 0;
        bool comoRotulo = false;
        bool detalhes = false;
    };

    Answer ask(Icon icon, const QString& text, const QString& caption, Buttons buttons) override {
        return caixas.ask(icon, text, caption, buttons);
    }
    void MostraMensagemExpedicao(const QString& texto, int tamanho, bool comoRotulo,
                                 bool detalhes) override {
        mensagens.push_back({texto, tamanho, comoRotulo, detalhes});
        if (aoMostrar) aoMostrar();
    }
    estacao::RespostaExcesso MensagemOpcao(bool peso) override {
        return static_cast<estacao::RespostaExcesso>(
            painel(peso ? "Opcao:peso" : "Opcao:unidades"));
    }
    bool MensagemEncerrar() override { return painel("Encerrar") != 0; }
    bool MensagemTroca() override { return painel("Troca") != 0; }
    bool MensagemLiberacao() override { return painel("Liberacao") != 0; }
    estacao::RespostaPeso OpcaoPeso(bool exibe) override {
        return static_cast<estacao::RespostaPeso>(painel(exibe ? "OpcaoPeso:3" : "OpcaoPeso:2"));
    }
    bool MensagemDiferenca() override { return painel("Diferenca") != 0; }
    estacao::RespostaCargaMaxima OpcaoCargaMaxima() override {
        return static_cast<estacao::RespostaCargaMaxima>(painel("CargaMaxima"));
    }
    estacao::RespostaImportaArquivo MensagemImportaArquivo() override {
        return static_cast<estacao::RespostaImportaArquivo>(painel("ImportaArquivo"));
    }
    // The substitution search: records the products offered and answers from
    // `substitutosEscolhidos` (no choice when it is empty).
    std::optional<QString> EscolheSubstituto(
        const std::vector<estacao::ProdutoSubstituto>& substitutos) override {
        paineis << QStringLiteral("Substituto");
        substitutosOferecidos = substitutos;
        if (substitutosEscolhidos.empty()) return std::nullopt;
        const QString escolhido = substitutosEscolhidos.front();
        substitutosEscolhidos.pop_front();
        return escolhido;
    }
    std::optional<QString> LeEtiquetasRastreabilidade() override {
        paineis << QStringLiteral("EtiquetasRastreabilidade");
        if (etiquetasRastreabilidade.empty()) return std::nullopt;
        const QString ultima = etiquetasRastreabilidade.front();
        etiquetasRastreabilidade.pop_front();
        return ultima;
    }
    bool InputBox(const QString&, const QString&, QString& valor) override {
        paineis << QStringLiteral("InputBox");
        if (entradas.empty()) return false;
        valor = entradas.front();
        entradas.pop_front();
        return true;
    }

    QStringList textos() const {
        QStringList r;
        for (const Mensagem& m : mensagens) r << m.texto;
        return r;
    }
    Mensagem ultima() const { return mensagens.empty() ? Mensagem{} : mensagens.back(); }

    ScriptedInteraction caixas;
    std::vector<Mensagem> mensagens;
    QStringList paineis;
    std::deque<int> respostas;
    std::deque<QString> entradas;
    std::deque<QString> substitutosEscolhidos;
    // The last label each traceability-label dialog returns; none left: incomplete.
    std::deque<QString> etiquetasRastreabilidade;
    std::vector<estacao::ProdutoSubstituto> substitutosOferecidos;
    // Runs while each station message is up (what the operator sees or types then).
    std::function<void()> aoMostrar;

private:
    int painel(const char* nome) {
        paineis << QString::fromLatin1(nome);
        if (respostas.empty()) return 0;
        const int r = respostas.front();
        respostas.pop_front();
        return r;
    }
};
