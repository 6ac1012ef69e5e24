// Carcass traceability against the database: each refusal of the carcass reading with
// the station's fields after an accepted label, the hindquarter/P.A. exclusion, and the
// quartering at shipping (the quarter and its box written together in the weighing's
// transaction, dated by the server, nothing made twice, the refusals of its decision).
#include <gtest/gtest.h>

#include "app/interaction.h"
#include "estacao_no_banco.h"

using namespace estacao;

namespace {

// A carcass plant on top of the station's: slaughter record 12345 (bovine, male, line 1,
// weighed into warehouse 1), record 12346 never weighed, the three pieces' products in
// their yield families, hanging line 30 of the test user with its open production order
// making the hindquarter, and the quartering parameters.
constexpr char kPlantaCarcaca[] = R"SQL(
insert into quira_ven.produto (sequencial_produto, codigo_produto, descricao, sequencial_linha,
                               codigo_material, peso_bruto, dias_validade, sexo, quarto_traseiro)
values (10, '20001', 'TRASEIRO BOVINO', 1, 201, 60, 10, 'M', 1),
       (11, '20002', 'PONTA DE AGULHA', 1, 202, 30, 10, 'M', 0),
       (12, '20003', 'DIANTEIRO BOVINO', 1, 203, 50, 10, 'M', 0),
       (13, '20000', 'CARCACA BOVINA', 1, 200, 250, 5, 'M', 0);
insert into quira_pcp.familia (id_familia, descricao, referencia_rastreabilidade)
values (1, 'TRASEIRO', 1), (2, 'PA', 2), (3, 'DIANTEIRO', 3);
insert into quira_pcp.familia_materia_prima (id_familia, codigo_material)
values (1, 201), (2, 202), (3, 203);
insert into quira_pec.especie_gado (id_especie_gado, descricao, sequencial_produto)
values (1, 'BOVINO', 13);
insert into quira_pec.linha_abate (id_linha_abate, descricao) values (1, 'NORIA 1'), (2, 'NORIA 2');
insert into quira_pec.lote_abate (id_lote_abate, data_abate) values (1, date '2026-12-10');
insert into quira_pec.registro_abate (id_registro_abate, id_lote_abate, data_abate, sexo,
                                      id_especie_gado, id_linha_abate)
values (12345, 1, date '2026-12-10', 'M', 1, 1), (12346, 1, date '2026-12-10', 'M', 1, 1),
       (12347, 1, date '2026-12-10', 'F', 1, 1);
insert into quira_pec.carcaca_pesagem (id_carcaca_pesagem, id_registro_abate, codigo_almoxarifado, peso)
values (500, 12345, 1, 250), (502, 12347, 1, 240);
insert into quira_mat.endereco_almoxarifado (id_endereco_almoxarifado, codigo_almoxarifado)
values (12, 1);
insert into quira_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao, tipo_processo,
                                      codigo_almoxarifado_producao, id_endereco_almoxarifado)
values (30, 1, 'TENDAL 1', 'T', 1, 12);
insert into quira_pcp.usuario_linha_producao (id_linha_producao, usuario, padrao)
values (30, session_user, 1);
insert into quira_pcp.tabela_pcp (id_tabela_pcp, descricao, origem, id_linha_producao)
values (700, 'OP TENDAL', 'T', 30);
insert into quira_pcp.historico_horas_tabela_pcp (id_historico_horas_tabela_pcp, id_tabela_pcp,
                                                  situacao, data_inicio)
values (1, 700, 'A', date '2026-12-14');
insert into quira_pcp.item_tabela_pcp (id_item_tabela_pcp, id_tabela_pcp, sequencial_produto)
values (701, 700, 10), (702, 700, 12);
insert into quira_pcp.parametro_quarteio_especie (sequencial_produto, id_especie_gado)
values (10, 1), (12, 1);
update quira_pcp.parametros
   set tipo_mov_quarteio_entrada = 50, tipo_mov_quarteio_saida = 51, utiliza_quarteio_expedicao = 1;
insert into quira_pcp.balanca (id_balanca, nome_modelo_balanca) values (9, 'GENERICA');
insert into quira_pcp.parametro_balanca (codigo_empresa, estacao) values (1, 'DOCA-TESTE');
insert into quira_pcp.parametro_balanca_item (id_parametro_balanca, id_balanca, descricao_balanca, porta)
select id_parametro_balanca, 9, 'BALANCA', 'COM1' from quira_pcp.parametro_balanca;
insert into quira_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto,
                                   codigo_produto, quantidade, quantidade_original, tipo_unidade_medida)
values (5010, 1000, 10, 20001, 2, 2, 'U');
)SQL";

// Fixture whose constructor hands kPlantaCarcaca to EstacaoNoBanco, so each test starts on the
// station's plant plus this carcass plant. Its helpers open the station on order 1000, read labels
// and plant quarters of record 12345.
class CarcacaBanco : public EstacaoNoBanco {
protected:
    CarcacaBanco() : EstacaoNoBanco(kPlantaCarcaca) {}

    // The station on order 1000 with the hindquarter shown on the scale panel.
    EstacaoExpedicao& abre(const QString& produto = QStringLiteral("20001"), int versao = 1) {
        // The context is copied from the station plant and only versao_controle_estoque changes,
        // so a test can ask for version 2 without touching the shared plant context.
        ContextoEstacao contexto = PlantaEstacao::contexto();
        contexto.versao_controle_estoque = versao;
        criaEstacao(contexto);
        // The order item is always 20001 (item 5010), while the product shown on the scale panel
        // is the argument. A test can therefore show another product against the hindquarter item,
        // such as 20002 for the P.A. case or 10101.
        vaiAoPedido(1000);
        vaiAoItem(QStringLiteral("20001"));
        estacao_->mostraProduto(produto, QString());
        estacao_->NumEdit3Exit();
        // Messages raised while opening are dropped here, so each test's message count covers only
        // what its own reading or quartering produced.
        operador_.mensagens.clear();
        return *estacao_;
    }

    // Sets the barcode field first, because LeEtiquetaCarcaca reads the label from CodBarra and
    // takes only the weight as argument. The weight defaults to zero for tests that don't confirm
    // it.
    bool le(const QString& etiqueta, double peso = 0) {
        estacao_->CodBarra = etiqueta;
        return estacao_->LeEtiquetaCarcaca(peso);
    }

    // A quarter of record 12345 side 1.
    void quarteio(int id, int peca, const char* origem, int produto, db::Value lote = {}) {
        // The lot defaults to an empty db::Value, so a quarter planted without a lot keeps
        // id_lote_entrada null. The side is always 1 and the record always 12345.
        conn().exec(
            "insert into quira_pcp.quarteio (id_quarteio, id_registro_abate, banda, tipo_peca,"
            " origem, sequencial_produto, id_lote_entrada) values (:i, 12345, 1, :t, :o, :p, :l)",
            {{"i", id},
             {"t", peca},
             {"o", QString::fromLatin1(origem)},
             {"p", produto},
             {"l", lote}});
    }
};

TEST_F(CarcacaBanco, LeituraAceitaGuardaACarcacaEOsParametrosDoQuarteio) {
    EstacaoExpedicao& e = abre();
    EXPECT_TRUE(le("r0000000012345a1")) << operador_.textos().join(" | ").toStdString();
    EXPECT_TRUE(operador_.mensagens.empty());
    const CarcacaLida& c = e.carcaca;
    EXPECT_EQ(c.id_registro_abate, 12345);
    EXPECT_EQ(c.banda, 1);
    EXPECT_EQ(c.tipo_peca, 1);
    EXPECT_EQ(c.id_carcaca_pesagem.toInt(), 500);
    EXPECT_EQ(c.v_dataAbateEtiqueta, QDate(2026, 12, 10));
    EXPECT_EQ(c.tipo_movimento_entrada.toInt(), 50);
    EXPECT_EQ(c.tipo_movimento_saida.toInt(), 51);
    EXPECT_EQ(c.id_endereco_almox.toInt(), 12);
    EXPECT_EQ(c.codigo_almox.toInt(), 1);
    // No lot carries this label yet, so no box is attached.
    EXPECT_TRUE(c.numero_caixa_rastreabilidade.isEmpty());

    // A label typed by hand is completed first.
    e.controles()["CheckBoxManual"].marcado = true;
    EXPECT_TRUE(le("R12345A1"));
}

// The box is made first, and its lot is found as the highest lot id. Quarter 1, with origin 'P',
// then points at that lot, so the reading finds the quarter already in stock.
TEST_F(CarcacaBanco, QuartoEmEstoqueDaSuaCaixaEOPesoConfirmado) {
    planta_->caixa("R0000000012345A1", 10, 61.5);
    const db::Value lote = conn().scalar("select max(id_lote_entrada) from quira_pcp.lote_entrada");
    quarteio(1, 1, "P", 10, lote);
    EstacaoExpedicao& e = abre();
    // With weight confirmation on, the weight passed to the reading (60.25) is what ends up in the
    // lot's peso_expedido, not the box's own 61.5.
    e.v_confirma_peso_expedicao = 1;
    EXPECT_TRUE(le("R0000000012345A1", 60.25));
    EXPECT_EQ(e.carcaca.numero_caixa_rastreabilidade, "R0000000012345A1");
    EXPECT_EQ(
        conn()
            .scalar("select peso_expedido from quira_pcp.lote_entrada where id_lote_entrada = :l",
                    {{"l", lote}})
            .toDouble(),
        60.25);
}

// Each case plants its condition, opens the station fresh on its product and expects the reading
// refused with exactly one message. tamanho is compared as the operator helper recorded it.
TEST_F(CarcacaBanco, CadaRecusaDaLeituraComSuaMensagem) {
    struct Caso {
        const char* nome;
        const char* preparo;  // SQL run before the reading
        const char* etiqueta;
        const char* produto;
        const char* mensagem;  // start of the message
        int tamanho;
    };
    // Side C and a label without the leading R are malformed. A deboned quarter means the label
    // was already read, and record 12346 has no weighing. Record 12347 is female against male
    // product 20001, which is checked only with validar_sexo_produto_expedicao on. Origins 'E' and
    // 'Q' refuse as already shipped or already quartered. Piece 3 asks for the Dianteiro family
    // while material 201 sits in family 1. A hindquarter quarter blocks the P.A., and a P.A.
    // quarter blocks the hindquarter. Last come a missing movement type and a missing or unknown
    // line address.
    const Caso casos[] = {
        {"lado invalido", "", "R0000000012345C1", "20001", "Código de barra inválido !", 28},
        {"peca de outra etiqueta", "", "00000000012345A4", "20001", "Código de barra inválido !",
         28},
        {"desossa",
         "insert into quira_pcp.quarteio (id_quarteio, id_registro_abate, banda, tipo_peca, origem)"
         " values (1, 12345, 1, 1, 'Q');"
         "\ninsert into quira_pec.pesagem_desossa (id_pesagem_desossa, id_quarteio) values (1, 1)",
         "R0000000012345A1", "20001", "Etiqueta inválida !!!\rR0000000012345A1\rEla já foi lida",
         25},
        {"sem pesagem", "", "R0000000012346A1", "20001",
         "Não foi encontrada a pesagem da carcaça para essa etiqueta lida !", 18},
        {"sexo", "update quira_ven.parametros set validar_sexo_produto_expedicao = 1",
         "R0000000012347A1", "20001",
         "Operação não permitida!  Esta etiqueta de rastreabilidade esta com o sexo: FEMEA", 18},
        {"expedida",
         "insert into quira_pcp.quarteio (id_quarteio, id_registro_abate, banda, tipo_peca, origem)"
         " values (1, 12345, 1, 1, 'E')",
         "R0000000012345A1", "20001", "Esta Carcaça já foi expedida!!", 28},
        {"pesagem do quarteio",
         "insert into quira_pcp.quarteio (id_quarteio, id_registro_abate, banda, tipo_peca, origem)"
         " values (1, 12345, 1, 1, 'Q')",
         "R0000000012345A1", "20001", "Esta Carcaça já foi entrada pela Pesagem do Quarteio!!", 20},
        {"familia", "", "R0000000012345A3", "20001", "Produto não pertence a família do Dianteiro!",
         12},
        {"PA depois do traseiro",
         "insert into quira_pcp.quarteio (id_quarteio, id_registro_abate, banda, tipo_peca,"
         " origem, sequencial_produto) values (1, 12345, 1, 1, 'Q', 10)",
         "R0000000012345A2", "20002", "Operação não permitida! Etiqueta de P.A. já baixada", 15},
        {"traseiro depois do PA",
         "insert into quira_pcp.quarteio (id_quarteio, id_registro_abate, banda, tipo_peca,"
         " origem, sequencial_produto) values (1, 12345, 1, 9, 'Q', 11)",
         "R0000000012345A1", "20001",
         "Operação não permitida! Não é possivel produzir quarto traseiro", 15},
        {"movimento de entrada", "update quira_pcp.parametros set tipo_mov_quarteio_entrada = null",
         "R0000000012345A1", "20001", "Informe o Tipo de Movimento de Entrada do Quarteio", 12},
        {"endereco da linha", "update quira_pcp.linha_producao set id_endereco_almoxarifado = null",
         "R0000000012345A1", "20001",
         "É necessário informar o Endereço do Almoxarifado na Linha de Produção!!", 12},
        {"endereco invalido", "update quira_pcp.linha_producao set id_endereco_almoxarifado = 99",
         "R0000000012345A1", "20001", "Endereço do Almoxarifado Inválido!!", 20},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The preparation is committed in its own transaction before the station opens, so the
        // station reads it as plant data. The desossa case runs two statements in one string.
        conn().exec("begin");
        // An empty preparation is skipped rather than sent as an empty script.
        if (*c.preparo) PlantaEstacao::executa(conn(), c.preparo);
        conn().exec("commit");
        abre(QString::fromLatin1(c.produto));
        EXPECT_FALSE(le(QString::fromLatin1(c.etiqueta)));
        // A refused reading must also leave etiqueta_lida unset, not only return false.
        EXPECT_FALSE(estacao_->carcaca.etiqueta_lida);
        // ASSERT_EQ ends the whole test on a wrong count, so later cases don't run and ultima() is
        // never read on an empty list.
        ASSERT_EQ(operador_.mensagens.size(), 1u);
        EXPECT_TRUE(operador_.ultima().texto.startsWith(QString::fromUtf8(c.mensagem)))
            << operador_.ultima().texto.toStdString();
        EXPECT_EQ(operador_.ultima().tamanho, c.tamanho);
        // Back to the plant as it was.
        PlantaEstacao::executa(conn(), R"SQL(
delete from quira_pec.pesagem_desossa;
delete from quira_pcp.quarteio;
update quira_ven.parametros set validar_sexo_produto_expedicao = 0;
update quira_pcp.parametros set tipo_mov_quarteio_entrada = 50;
update quira_pcp.linha_producao set id_endereco_almoxarifado = 12
)SQL");
    }
}

// ---- Quartering at shipping ------------------------------------------------------------

TEST_F(CarcacaBanco, QuarteioEASuaCaixaGravadosJuntosNaTransacaoDaPesagem) {
    EstacaoExpedicao& e = abre();
    QString etiqueta = QStringLiteral("R0000000012345A1");
    e.GerarQuarteioExpedicao(etiqueta, 61.2);
    EXPECT_TRUE(operador_.mensagens.empty()) << operador_.textos().join(" | ").toStdString();
    // Stops here when no lot id was set, since every later check reads that lot.
    ASSERT_FALSE(e.carcaca.quarteioGravado.idLoteEntrada.isNullOrEmpty());
    EXPECT_EQ(e.carcaca.quarteio.idTabelaPcp.toInt(), 700);
    EXPECT_EQ(e.carcaca.quarteio.linha.id.toInt(), 30);

    // Nothing is visible to another connection before the weighing commits.
    auto outra = database_->connect();
    // A second connection still sees no quarter, which shows the insert sits in the weighing's
    // open transaction on conn().
    EXPECT_EQ(outra->scalar("select count(*) from quira_pcp.quarteio").toInt(), 0);
    // Finishing with true commits the quarter and its box together.
    e.FinalizaGravacao(true);

    // The quarter is joined to its lot so one row carries both. hoje compares the movement date
    // with the server's current_date.
    const db::Result q = conn().exec(
        "select q.sequencial_produto, q.peso, q.origem, q.forma_pesagem, q.tipo_peca, q.banda,"
        "       q.id_carcaca_pesagem, q.id_tabela_pcp, q.codigo_almoxarifado,"
        "       q.data_movimentacao::date = current_date as hoje, le.numero_caixa, le.peso as "
        "peso_lote,"
        "       le.tipo_movimento, le.quarteio, le.data_validade::date as validade,"
        "       le.data_abate::date as abate, le.expedido"
        "  from quira_pcp.quarteio q join quira_pcp.lote_entrada le"
        "    on le.id_lote_entrada = q.id_lote_entrada");
    ASSERT_EQ(q.rowCount(), 1);
    // Order 700 has two products with species parameters, 10 and 12; the hindquarter 10 is the one
    // taken for this piece-1 label.
    EXPECT_EQ(q.first("sequencial_produto").toInt(), 10);
    EXPECT_EQ(q.first("peso").toDouble(), 61.2);
    // Origin 'E' is the same value that, in the refusal table, makes a later reading refuse the
    // carcass as already shipped.
    EXPECT_EQ(q.first("origem").toString(), "E");
    EXPECT_EQ(q.first("forma_pesagem").toString(), "Q");
    EXPECT_EQ(q.first("tipo_peca").toInt(), 1);
    EXPECT_EQ(q.first("banda").toInt(), 1);
    EXPECT_EQ(q.first("id_carcaca_pesagem").toInt(), 500);
    EXPECT_EQ(q.first("id_tabela_pcp").toInt(), 700);
    EXPECT_EQ(q.first("codigo_almoxarifado").toInt(), 1);
    EXPECT_TRUE(q.first("hoje").toBool());
    EXPECT_EQ(q.first("numero_caixa").toString(), "R0000000012345A1");
    EXPECT_EQ(q.first("peso_lote").toDouble(), 61.2);
    // The lot's movement type is tipo_mov_quarteio_entrada from the plant parameters, 50.
    EXPECT_EQ(q.first("tipo_movimento").toInt(), 50);
    EXPECT_EQ(q.first("quarteio").toInt(), 1);
    // Validity falls ten days after the slaughter date, matching dias_validade of product 10,
    // while the lot keeps the record's slaughter date.
    EXPECT_EQ(q.first("validade").toDate(), QDate(2026, 12, 20));
    EXPECT_EQ(q.first("abate").toDate(), QDate(2026, 12, 10));
    EXPECT_EQ(q.first("expedido").toInt(), 0);

    // The same label again: the quarter exists, nothing more is made.
    e.GerarQuarteioExpedicao(etiqueta, 61.2);
    e.FinalizaGravacao(true);
    EXPECT_EQ(conn().scalar("select count(*) from quira_pcp.quarteio").toInt(), 1);
    EXPECT_EQ(conn().scalar("select count(*) from quira_pcp.lote_entrada").toInt(), 1);
}

TEST_F(CarcacaBanco, QuarteioDesfeitoComAPesagemEPadraoDaEmpresa) {
    conn().exec(
        "update quira_ven.parametros set validar_padrao_etq_rastreab = 1, padrao_etq_rastreab = "
        "'N'");
    EstacaoExpedicao& e = abre();
    QString etiqueta = QStringLiteral("R0000000012345A1");
    // With validar_padrao_etq_rastreab on and pattern 'N', the label passed by reference is
    // rewritten in place, and its side letter A becomes 1.
    e.GerarQuarteioExpedicao(etiqueta, 60);
    EXPECT_EQ(etiqueta, "R000000001234511");
    // A refusal later in the weighing rolls the quarter back with its box.
    e.FinalizaGravacao(false);
    // Both counts are zero, so the quarter and its lot were undone together.
    EXPECT_EQ(conn().scalar("select count(*) from quira_pcp.quarteio").toInt(), 0);
    EXPECT_EQ(conn().scalar("select count(*) from quira_pcp.lote_entrada").toInt(), 0);
}

// Record 12345's slaughter lot is tied to purchase order 1, of type 'T' and owned by entity 8001,
// and warehouse 8 is related to that entity. The quarter and its lot then go to warehouse 8
// instead of production warehouse 1.
TEST_F(CarcacaBanco, AnimalAbatidoParaTerceiroVaiParaOAlmoxarifadoDoDono) {
    PlantaEstacao::executa(conn(), R"SQL(
insert into quira_ven.entidade (id_entidade, nome) values (8001, 'PECUARIA DONA');
insert into quira_mat.almoxarifado (codigo_almoxarifado, descricao, codigo_empresa, id_entidade_relacionada)
values (8, 'TERCEIRO', 1, 8001);
insert into quira_mat.endereco_almoxarifado (id_endereco_almoxarifado, codigo_almoxarifado) values (81, 8), (80, 8);
insert into quira_pec.pedido_compra_gado (id_pedido_compra_gado, tipo_abate, id_entidade_proprietaria)
values (1, 'T', 8001);
update quira_pec.lote_abate set id_pedido_compra_gado = 1
)SQL");
    EstacaoExpedicao& e = abre();
    QString etiqueta = QStringLiteral("R0000000012345A1");
    e.GerarQuarteioExpedicao(etiqueta, 60);
    e.FinalizaGravacao(true);
    const db::Result r = conn().exec(
        "select q.codigo_almoxarifado, q.id_endereco_almoxarifado, le.codigo_almoxarifado as "
        "almox_lote"
        "  from quira_pcp.quarteio q join quira_pcp.lote_entrada le using (id_lote_entrada)");
    EXPECT_EQ(r.first("codigo_almoxarifado").toInt(), 8);
    // Address 80 of warehouse 8 is chosen, not 81, even though 81 was inserted first.
    EXPECT_EQ(r.first("id_endereco_almoxarifado").toInt(), 80);
    EXPECT_EQ(r.first("almox_lote").toInt(), 8);
}

// Each case runs in a transaction that is rolled back at the end, so its preparation never reaches
// the next case. The decision refuses with one message, marks quarteioRecusado and writes no
// quarter.
TEST_F(CarcacaBanco, RecusasDaDecisaoDoQuarteioNadaGravam) {
    struct Caso {
        const char* nome;
        const char* preparo;
        const char* etiqueta;
        const char* mensagem;
        int tamanho;
    };
    const Caso casos[] = {
        {"sem linha", "delete from quira_pcp.usuario_linha_producao", "R0000000012345A1",
         "\r\nUsuário sem permissão nas Linhas de Produção do Tipo Tendal! ", 20},
        {"sem ordem",
         "update quira_pcp.historico_horas_tabela_pcp set data_fim = date '2026-12-14'",
         "R0000000012345A1",
         "\r\nAtenção! Não existe Ordem de Produção ativa para a linha 30-TENDAL 1! ", 12},
        {"sem produto", "delete from quira_pcp.parametro_quarteio_especie", "R0000000012345A1",
         "Não localizado produtos a produzir na OP 700 para a materia-prima 20000 - CARCACA "
         "BOVINA (Traseiro) da Espécie BOVINO.",
         16},
        {"linha de abate",
         "insert into quira_pcp.parametro_quarteio_linha (sequencial_produto, id_linha_abate) "
         "values (10, 2)",
         "R0000000012345A1",
         "\r\nOperação não permitida! A carcaça lida pertence a linha \"NORIA 1\",  que não é "
         "permitida para esse produto. ",
         20},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        conn().exec("begin");
        // The preparation stays uncommitted and is undone by the rollback below.
        PlantaEstacao::executa(conn(), c.preparo);
        EstacaoExpedicao& e = abre();
        QString etiqueta = QString::fromLatin1(c.etiqueta);
        e.GerarQuarteioExpedicao(etiqueta, 60);
        ASSERT_EQ(operador_.mensagens.size(), 1u);
        EXPECT_TRUE(operador_.ultima().texto.startsWith(QString::fromUtf8(c.mensagem)))
            << operador_.ultima().texto.toStdString();
        EXPECT_EQ(operador_.ultima().tamanho, c.tamanho);
        EXPECT_TRUE(e.carcaca.quarteioRecusado);
        EXPECT_EQ(conn().scalar("select count(*) from quira_pcp.quarteio").toInt(), 0);
        // The station is destroyed before the rollback, so the next case's abre builds a new one
        // on the restored plant.
        estacao_.reset();
        conn().exec("rollback");
    }
}

// The barcode parameter with key field 16 takes the box number from position 1 over 16 digits,
// which is the whole label. The station opens on product 10101 with stock control version 2.
TEST_F(CarcacaBanco, EtiquetaLidaQuarteadaNaExpedicaoVaiParaABalanca) {
    conn().runScript(R"SQL(
insert into quira_pcp.parametro_codigo_barras (id_parametro_codigo_barras, campo_chave, descricao)
values (4, 16, 'RASTREABILIDADE');
insert into quira_pcp.item_parametro_codigo_barras (id_parametro_codigo_barras, coluna_relacionada, posicao, qtd_digitos)
values (4, 'NUMERO_CAIXA', 1, 16);
)SQL");
    // Without the weight confirmation the quartering is refused.
    abre(QStringLiteral("10101"), 2);
    // Without v_confirma_peso_expedicao, the label read in the barcode field is refused with one
    // message about the quartering parameter, which the plant sets to 1.
    estacao_->EditCodBarraExit(QStringLiteral("R0000000012345A1"));
    ASSERT_EQ(operador_.mensagens.size(), 1u);
    EXPECT_TRUE(operador_.ultima().texto.startsWith(
        "O Parâmetro \"Utiliza Quarteio na Expedição\" está Ativo"));
    EXPECT_EQ(operador_.ultima().tamanho, 16);

    // With it, the quarter's product goes to the scale panel: the weighing makes it.
    EstacaoExpedicao& e = abre(QStringLiteral("10101"), 2);
    e.moveItem(0);
    e.v_confirma_peso_expedicao = 1;
    // Now the label is accepted: hindquarter product 20001 reaches the scale panel on item 5010.
    // Still no quarter exists, because the quarter is written only by the weighing.
    e.EditCodBarraExit(QStringLiteral("R0000000012345A1"));
    EXPECT_TRUE(operador_.mensagens.empty()) << operador_.textos().join(" | ").toStdString();
    EXPECT_EQ(e.produtoMostrado(), "20001");
    EXPECT_EQ(e.campoItem("SEQUENCIAL_ITEM_PEDIDO").toInt(), 5010);
    EXPECT_EQ(conn().scalar("select count(*) from quira_pcp.quarteio").toInt(), 0);
}

}  // namespace
