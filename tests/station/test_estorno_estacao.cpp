// The station's reversal mode against the database: the mode question, the login and
// its right, the quantity dialog over the labels shipped, the batch counting only the
// boxes taken back and ending the mode by itself, the box counter, a lot without label
// outside the mode, and a reversed box shipped again by the reading, once. Also the station's
// manual closing of its current item and the release of its order.
#include <gtest/gtest.h>

#include "app/interaction.h"
#include "estacao_no_banco.h"
#include "station/estacao_encerramento.h"
#include "station/estacao_estorno.h"
#include "station/registro_caixa.h"
#include "station/registro_leitura.h"

using namespace estacao;

namespace {

class EstornoEstacao : public EstacaoNoBanco {
protected:
    void SetUp() override {
        EstacaoNoBanco::SetUp();
        conn().runScript(R"SQL(
insert into quira_rh.funcionario (codigo_funcionario, nome, username, permite_estorno_expedicao)
values (901, 'SUPERVISOR', 'SUPERVISOR', 1), (902, 'OPERADOR', 'OPERADOR', 0);
insert into quira_ven.motivo_estorno_expedicao (id_motivo_estorno_expedicao, descricao, ativo)
values (2, 'INATIVO', 0), (3, 'AVARIA', 1), (4, 'TROCA', 1);
)SQL");
        for (const char* numero : {"0000100001", "0000100002", "0000100003"}) {
            planta_->caixa(numero, 1, 20);
            PedidoRegistro p;
            p.sequencialItemPedido = 5001;
            p.partes = {{numero,
                         conn().scalar("select id_lote_entrada from quira_pcp.lote_entrada"
                                       " where numero_caixa = :n",
                                       {{"n", QString::fromLatin1(numero)}}),
                         20 * kMil,
                         {}}};
            p.idLote = numero;
            p.decide = [](const FigurasItem&) {
                return std::optional<DecisaoRegistro>(DecisaoRegistro{true, false, {}});
            };
            EXPECT_TRUE(RegistraCaixa(conn(), p).registrou());
        }
        // Registered long enough ago for a second reading to say so.
        conn().exec(
            "update quira_ven.item_pedido_lote"
            " set data_movimentacao = data_movimentacao - interval '1 hour'");
    }

    // The station on order 1000.
    EstacaoExpedicao& abre() {
        criaEstacao();
        vaiAoPedido(1000);
        operador_.mensagens.clear();
        return *estacao_;
    }

    bool recusada(const QString& texto) {
        try {
            estacao_->EditCodBarraExit(texto);
        } catch (const app::SilentAbort&) {
            return true;
        }
        return estacao_->leitura().vErro;
    }
};

TEST_F(EstornoEstacao, PerguntaLoginPermissaoEQuantidade) {
    EstacaoExpedicao& e = abre();
    ModoEstorno modo;
    QStringList logins;
    int totalOferecido = -1;
    DialogosEstorno dialogos;
    dialogos.login = [&]() -> std::optional<QString> {
        if (logins.isEmpty()) return std::nullopt;
        return logins.takeFirst();
    };
    dialogos.quantidade = [&](int total) -> std::optional<QuantidadeEstorno> {
        totalOferecido = total;
        return QuantidadeEstorno{2, 3};
    };
    using A = app::Interaction::Answer;

    // "Não": nothing changes, but the pieces edit is back to 1 and no login is shown.
    operador_.caixas.answers = {A::No};
    e.controles()["NumEdit4"].texto = QStringLiteral("5");
    logins = {QStringLiteral("SUPERVISOR")};
    B_ProcessoClick(e, modo, dialogos);
    EXPECT_FALSE(e.Estorno);
    EXPECT_EQ(e.controles()["NumEdit4"].texto, "1");
    EXPECT_EQ(logins.size(), 1);
    ASSERT_EQ(operador_.caixas.shown.size(), 1u);
    EXPECT_EQ(operador_.caixas.shown[0].text, "Deseja realmente passar para o modo \"ESTORNO\" ?");
    EXPECT_EQ(operador_.caixas.shown[0].caption, ".:: Confirmação ::.");

    // Login cancelled; then a user without the right.
    logins.clear();
    B_ProcessoClick(e, modo, dialogos);
    EXPECT_FALSE(e.Estorno);
    logins = {QStringLiteral("OPERADOR")};
    operador_.caixas.shown.clear();
    B_ProcessoClick(e, modo, dialogos);
    EXPECT_FALSE(e.Estorno);
    ASSERT_EQ(operador_.caixas.shown.size(), 2u);
    EXPECT_EQ(operador_.caixas.shown[1].text,
              "O Usuário não tem permissão para efetuar a operação de Estorno!");
    EXPECT_EQ(operador_.caixas.shown[1].icon, app::Interaction::Icon::Error);
    EXPECT_EQ(totalOferecido, -1);

    // The right, and a quantity within the labels shipped.
    logins = {QStringLiteral("SUPERVISOR")};
    B_ProcessoClick(e, modo, dialogos);
    EXPECT_EQ(totalOferecido, 3);
    EXPECT_TRUE(e.Estorno);
    EXPECT_EQ(e.UsuarioEstorno, "SUPERVISOR");
    EXPECT_EQ(modo.quantidadeEstorno, 2);
    EXPECT_EQ(modo.codigoMotivoEstorno.toInt(), 3);
    EXPECT_EQ(e.controles()["B_Processo"].titulo, "E&xpedir");
    EXPECT_EQ(e.controles()["pnlEstorno"].visivel, true);
    EXPECT_EQ(e.controles().foco, "EditCodBarra");

    // Back to shipping on "Sim" without a login.
    operador_.caixas.shown.clear();
    B_ProcessoClick(e, modo, dialogos);
    EXPECT_FALSE(e.Estorno);
    EXPECT_EQ(operador_.caixas.shown[0].text,
              "Deseja realmente passar para o modo \"EXPEDIÇÃO\" ?");
    EXPECT_EQ(e.controles()["B_Processo"].titulo, "E&stornar");
    EXPECT_EQ(e.controles()["pnlEstorno"].visivel, false);

    // The active motives, in order.
    const std::vector<MotivoEstorno> motivos = CarregaMotivosEstorno(conn());
    ASSERT_EQ(motivos.size(), 2u);
    EXPECT_EQ(motivos[0].descricao, "AVARIA");
}

TEST_F(EstornoEstacao, LoteDeDoisAcabaSozinhoEACaixaVoltaAoEstoque) {
    EstacaoExpedicao& e = abre();
    ModoEstorno modo;
    DialogosEstorno dialogos;
    dialogos.login = [] { return std::optional<QString>(QStringLiteral("SUPERVISOR")); };
    dialogos.quantidade = [](int) { return std::optional(QuantidadeEstorno{2, 4}); };
    B_ProcessoClick(e, modo, dialogos);
    ASSERT_TRUE(e.Estorno);
    e.contador_caixas = 1;

    ResultadoEstornoEstacao r = EstornaLeitura(e, modo, "0000100001");
    ASSERT_TRUE(r.estorno && r.estorno->estornou());
    EXPECT_TRUE(r.passo == ResultadoPasso::continua());
    EXPECT_FALSE(r.modoEncerrado);
    EXPECT_TRUE(e.Estorno);
    EXPECT_EQ(e.contador_caixas, 0);
    EXPECT_EQ(e.campoItem("SEQUENCIAL_ITEM_PEDIDO").toInt(), 5001);
    EXPECT_EQ(e.campoItem("PESADO").toInt(), 2);
    EXPECT_EQ(e.Q_Totalizacao_Romaneio.result().first("QUANTIDADE_ETIQUETA").toInt(), 2);

    // A refusal does not count.
    r = EstornaLeitura(e, modo, "0000100009");
    EXPECT_EQ(r.passo.mensagem().mensagem, "Este produto não foi expedido !");
    EXPECT_TRUE(e.Estorno);

    r = EstornaLeitura(e, modo, "0000100002");
    ASSERT_TRUE(r.estorno->estornou());
    EXPECT_TRUE(r.modoEncerrado);
    EXPECT_FALSE(e.Estorno);
    EXPECT_EQ(e.contador_caixas, 0);  // never below zero
    EXPECT_EQ(e.controles()["B_Processo"].titulo, "E&stornar");
    EXPECT_EQ(conn()
                  .scalar("select count(*) from quira_ven.item_pedido_lote_estorno"
                          " where usuario = 'SUPERVISOR' and id_motivo_estorno_expedicao = 4")
                  .toInt(),
              2);

    // In shipping mode again: the reversed box reads as a box in stock, the other one is
    // still shipped; a lot without label is not reversed outside the mode.
    EXPECT_FALSE(recusada("0000100001")) << operador_.textos().join("|").toStdString();
    // Shipped again by the reading: one registration of the box, and a second reading
    // of it ships nothing more.
    EXPECT_TRUE(e.leitura().gravou);
    EXPECT_TRUE(recusada("0000100001"));
    EXPECT_EQ(planta_->registrosDaCaixa("0000100001"), 1);
    operador_.mensagens.clear();
    EXPECT_TRUE(recusada("0000100003"));
    ASSERT_FALSE(operador_.mensagens.empty());
    EXPECT_TRUE(operador_.ultima().texto.startsWith("Este produto já foi expedido no Pedido: "));
    EXPECT_FALSE(EstornaSemEtiqueta(e, modo, "0000100003"));
    EXPECT_FALSE(conn().inTransaction());
}

TEST_F(EstornoEstacao, EncerraOItemAtualEAtualizaAGrade) {
    EstacaoExpedicao& e = abre();
    for (int i = 0; i < e.Q_Itens.result().rowCount(); ++i)
        if (e.Q_Itens.result().value(i, "SEQUENCIAL_ITEM_PEDIDO").toInt() == 5001) e.moveItem(i);
    ASSERT_EQ(e.campoItem("EXPEDIDO").toInt(), 0);

    EXPECT_EQ(B_EncerraClick(e,
                             [] {
                                 return LoginLiberacao{true, "OPERADOR", false};
                             })
                  .tipo,
              ResultadoEncerramento::Tipo::SemPermissao);
    EXPECT_EQ(e.campoItem("EXPEDIDO").toInt(), 0);

    EXPECT_EQ(B_EncerraClick(e,
                             [] {
                                 return LoginLiberacao{true, "SUPERVISOR", true};
                             })
                  .tipo,
              ResultadoEncerramento::Tipo::Encerrado);
    EXPECT_EQ(e.campoItem("SEQUENCIAL_ITEM_PEDIDO").toInt(), 5001);
    EXPECT_EQ(e.campoItem("EXPEDIDO").toInt(), 1);
    EXPECT_FALSE(b_liberar_faturamentoClick(e));  // item 5002 is still open
    EXPECT_FALSE(conn().inTransaction());
}

}  // namespace
