#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "planta_estacao.h"

// The station's database tests: a fresh database with the small plant and employee 1
// (who may type and ship by hand), the test's own rows, the station's session, and a
// second connection that sees only what was committed.
class EstacaoNoBanco : public testing::Test {
protected:
    // `linhas`, then `maisLinhas`: the test's own rows, run after the plant's; none when
    // null.
    explicit EstacaoNoBanco(const char* linhas = nullptr, const char* maisLinhas = nullptr)
        : linhas_(linhas), maisLinhas_(maisLinhas) {}

    void SetUp() override {
        database_ = std::make_unique<TestDatabase>(TestDatabase::Template::Schema);
        session_ = std::make_unique<db::Session>(database_->connect());
        planta_ = std::make_unique<PlantaEstacao>(conn());
        planta_->funcionario(1);
        if (linhas_) PlantaEstacao::executa(conn(), linhas_);
        if (maisLinhas_) PlantaEstacao::executa(conn(), maisLinhas_);
        observador_ = database_->connect();
    }
    void TearDown() override {
        estacao_.reset();
        observador_.reset();
        session_.reset();
        database_.reset();
    }

    db::Connection& conn() { return session_->main(); }

    // The station opened (FormCreate, FormShow) on the plant's manifest.
    estacao::EstacaoExpedicao& criaEstacao(
        const estacao::ContextoEstacao& contexto = PlantaEstacao::contexto()) {
        estacao_ = std::make_unique<estacao::EstacaoExpedicao>(*session_, contexto, operador_);
        estacao_->FormCreate();
        estacao_->FormShow();
        return *estacao_;
    }

    // Moves the station to the order `sequencial` of its order grid.
    void vaiAoPedido(int sequencial) {
        const db::Result& pedidos = estacao_->Q_Pedidos.result();
        for (int i = 0; i < pedidos.rowCount(); ++i)
            if (pedidos.value(i, "SEQUENCIAL_PEDIDO").toInt() == sequencial)
                estacao_->movePedido(i);
    }

    // Moves the station to the current order's item of the product `codigo`.
    void vaiAoItem(const QString& codigo) {
        const db::Result& itens = estacao_->Q_Itens.result();
        for (int i = 0; i < itens.rowCount(); ++i)
            if (itens.value(i, "CODIGO_PRODUTO").toString().trimmed() == codigo)
                estacao_->moveItem(i);
    }

    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<db::Session> session_;
    std::unique_ptr<db::Connection> observador_;
    std::unique_ptr<PlantaEstacao> planta_;
    OperadorRoteirizado operador_;
    std::unique_ptr<estacao::EstacaoExpedicao> estacao_;

private:
    const char* linhas_;
    const char* maisLinhas_;
};
