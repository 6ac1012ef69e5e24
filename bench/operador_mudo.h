#pragma once

#include <QString>

#include "station/operador_estacao.h"

namespace bench {

// The operator of a benchmark: nothing is shown, every question gets the first answer
// (a decision panel: do not accept and go on). Counts what came up and keeps the first
// station message, so a benchmark can say what refused a reading.
class OperadorMudo : public estacao::OperadorEstacao {
public:
    Answer ask(Icon, const QString& texto, const QString&, Buttons) override {
        anota(texto);
        return Answer::Ok;
    }
    void MostraMensagemExpedicao(const QString& texto, int, bool, bool) override { anota(texto); }
    estacao::RespostaExcesso MensagemOpcao(bool) override {
        painel("PanelMsgOpcao");
        return estacao::RespostaExcesso::NaoAceitaContinua;
    }
    bool MensagemEncerrar() override {
        painel("PanelMsgEncerrar");
        return false;
    }
    bool MensagemTroca() override {
        painel("PanelMsgTroca");
        return false;
    }
    bool MensagemLiberacao() override {
        painel("PanelMsgLiberacao");
        return false;
    }
    estacao::RespostaPeso OpcaoPeso(bool) override {
        painel("PanelOpcaoPeso");
        return estacao::RespostaPeso::NaoAceitaContinua;
    }
    bool MensagemDiferenca() override {
        painel("PanelMsgDiferenca");
        return false;
    }
    estacao::RespostaCargaMaxima OpcaoCargaMaxima() override {
        painel("PanelOpcaoCargaMaxima");
        return estacao::RespostaCargaMaxima::Voltar;
    }
    estacao::RespostaImportaArquivo MensagemImportaArquivo() override {
        painel("pnlPanelMsgImportaArquivo");
        return estacao::RespostaImportaArquivo::Nenhuma;
    }
    bool InputBox(const QString& titulo, const QString&, QString&) override {
        painel(titulo);
        return false;
    }

    // Messages and message boxes shown, and decision panels and input boxes that came up.
    int mensagens = 0;
    int paineis = 0;
    // The first of them since it was last cleared (a message's text, a panel's name).
    QString primeira;

private:
    void anota(const QString& texto) {
        ++mensagens;
        if (primeira.isEmpty()) primeira = texto;
    }
    void painel(const QString& nome) {
        ++paineis;
        if (primeira.isEmpty()) primeira = nome;
    }
};

}  // namespace bench
