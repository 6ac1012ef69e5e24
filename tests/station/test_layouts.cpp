// Layouts read from the layout tables: a row outside the bounds is a configuration
// error naming the row, also when its number does not fit the positions' type.
#include <gtest/gtest.h>

#include "database/connection.h"
#include "station/layouts.h"
#include "support/test_database.h"

namespace {

TEST(CarregaLayout, LinhaForaDosLimitesEErroDeConfiguracao) {
    TestDatabase database;
    auto conn = database.connect();
    conn->exec(R"SQL(
insert into quira_pcp.parametro_codigo_barras (id_parametro_codigo_barras, campo_chave)
values (1, 16), (2, 17), (3, 18)
)SQL");
    conn->exec(R"SQL(
insert into quira_pcp.item_parametro_codigo_barras
       (id_parametro_codigo_barras, coluna_relacionada, posicao, qtd_digitos)
values (1, 'NUMERO_CAIXA', 1, 10), (1, 'PESO_LIQUIDO', 11, 6),
       (2, 'NUMERO_CAIXA', 1, 10), (2, 'PESO_LIQUIDO', 4294967307, 6),
       (3, 'NUMERO_CAIXA', 1, 10), (3, 'DATA_PRODUCAO', 11, -2)
)SQL");
    EXPECT_EQ(estacao::carregaLayout(*conn, 16).item("PESO_LIQUIDO").posicao, 11);
    for (const auto& [chave, coluna] :
         {std::pair{17, "PESO_LIQUIDO"}, std::pair{18, "DATA_PRODUCAO"}}) {
        SCOPED_TRACE(chave);
        try {
            estacao::carregaLayout(*conn, chave);
            ADD_FAILURE() << "sem erro";
        } catch (const estacao::LayoutInvalido& e) {
            const std::string mensagem = e.what();
            EXPECT_NE(mensagem.find(coluna), std::string::npos) << mensagem;
            EXPECT_NE(mensagem.find("Parâmetros de Código de Barra"), std::string::npos)
                << mensagem;
        }
    }
}

}  // namespace
