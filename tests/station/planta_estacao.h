#pragma once

#include <QString>
#include <memory>

#include "contagens_planta.h"
#include "database/connection.h"
#include "database/session.h"
#include "operador_roteirizado.h"
#include "station/estacao_expedicao.h"
#include "support/test_database.h"

// A small plant for the station's database tests: company 1 with its parameters, the
// label layouts of the demo (24 plant label, 10 box number, 36 other producers), a
// manifest (100) with two open orders and a cancelled one, products and stock boxes.
//
//   order 1000 (loading order 2): item 5001 10101 x 4 units, item 5002 10205 x 2
//   order 1001 (loading order 1): item 5003 10101 x 3 units
//   order 1002 cancelled
// Products: 1 '10101', 2 '10205', 3 '10999' (in no order), 4 '30001' EAN 07891234567895
// (stored with a leading zero), 5 '30002' EAN 789999900001100 (stored longer).
class PlantaEstacao : public ContagensPlanta {
public:
    explicit PlantaEstacao(db::Connection& conn) : ContagensPlanta(conn), conn_(conn) {
        executa(conn_, R"SQL(
insert into quira_fis.empresa (codigo_empresa, razao_social, cnpj)
values (1, 'FRIGORIFICO TESTE LTDA', '12.345.678/0001-95');
insert into quira_ven.parametros (codigo_empresa, codigo_almoxarifado_expedicao,
                                  peso_minimo_expedicao, peso_maximo_expedicao, peso_limite_expedicao)
values (1, 1, 10, 20, 30);
insert into quira_pcp.parametros (codigo_empresa) values (1);
insert into quira_mat.almoxarifado (codigo_almoxarifado, descricao, codigo_empresa) values (1, 'CAMARA 1', 1);
insert into quira_mat.camara (id_camara, descricao, disponivel_venda) values (2, 'QUARENTENA', 0);
insert into quira_mat.endereco_almoxarifado (id_endereco_almoxarifado, codigo_almoxarifado, id_camara)
values (11, 1, 2);
insert into quira_ven.linha (sequencial_linha, descricao) values (1, 'BOVINOS');
insert into quira_ven.produto (sequencial_produto, codigo_produto, descricao, sequencial_linha,
                               codigo_material, peso_bruto, peso_liquido, dias_validade, sexo)
values (1, '10101', 'PICANHA', 1, 101, 20, 20, 45, 'M'),
       (2, '10205', 'CONTRA FILE', 1, 102, 22, 22, 45, 'M'),
       (3, '10999', 'CUPIM', 1, 103, 15, 15, 45, 'M'),
       (4, '30001', 'ALCATRA EXTERNA', 1, 104, 20, 20, 60, 'F'),
       (5, '30002', 'MAMINHA EXTERNA', 1, 105, 20, 20, 30, 'M');
insert into quira_ven.produto_ean (sequencial_produto, codigo_ean)
values (4, '07891234567895'), (5, '789999900001100');
insert into quira_fin.cliente (codigo_cliente, nome_fantasia, cgc) values (7001, 'CLIENTE A', '11.222.333/0001-81');
insert into quira_ven.romaneio (sequencial_romaneio, codigo_empresa, situacao, expedido)
values (100, 1, 'A', 1);
insert into quira_ven.pedido (sequencial_pedido, numero_pedido, codigo_empresa, sequencial_romaneio,
                              codigo_cliente, situacao, ordem_carregamento)
values (1000, 21000, 1, 100, 7001, 'A', 2),
       (1001, 21001, 1, 100, 7001, 'A', 1),
       (1002, 21002, 1, 100, 7001, 'C', 3);
insert into quira_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto,
                                   codigo_produto, quantidade, quantidade_original, tipo_unidade_medida)
values (5001, 1000, 1, 10101, 4, 4, 'U'),
       (5002, 1000, 2, 10205, 2, 2, 'U'),
       (5003, 1001, 1, 10101, 3, 3, 'U'),
       (5004, 1002, 1, 10101, 3, 3, 'U');
insert into quira_pcp.parametro_codigo_barras (id_parametro_codigo_barras, campo_chave, descricao)
values (1, 24, 'PLANTA'), (2, 10, 'CAIXA'), (3, 36, 'EXTERNA');
insert into quira_pcp.item_parametro_codigo_barras (id_parametro_codigo_barras, coluna_relacionada, posicao, qtd_digitos)
values (1, 'NUMERO_CAIXA', 1, 10), (1, 'CODIGO_FABRICA', 11, 2), (1, 'PESO_LIQUIDO', 13, 6),
       (1, 'NUMERO_DECIMAIS', 0, 0), (1, 'DATA_PRODUCAO', 19, 6),
       (2, 'NUMERO_CAIXA', 1, 10),
       (3, 'NUMERO_CAIXA', 1, 36), (3, 'EAN13', 1, 13), (3, 'CODIGO_FABRICA', 14, 2),
       (3, 'PESO_LIQUIDO', 16, 6), (3, 'NUMERO_DECIMAIS', 22, 1), (3, 'DATA_PRODUCAO', 23, 6);
)SQL");
        conn_.exec("select pkg_quira.set_empresa(1)");
    }

    // A stock box of a product (by sequencial) in warehouse 1.
    void caixa(const QString& numero, int produto, double peso, db::Value endereco = {},
               int expedido = 0) {
        conn_.exec(
            "insert into quira_pcp.lote_entrada (numero_caixa, sequencial_produto, data_producao,"
            " data_impressa, data_validade, peso, codigo_almoxarifado, id_endereco_almoxarifado,"
            " expedido, numero_lote, tara_total)"
            " values (:n, :p, date '2026-12-01', date '2026-12-01', date '2027-01-15', :peso, 1,"
            " :e, :x, 'L1', 0.8)",
            {{"n", numero}, {"p", produto}, {"peso", peso}, {"e", endereco}, {"x", expedido}});
    }

    // What the desk hands over for manifest 100 of company 1.
    static estacao::ContextoEstacao contexto() {
        estacao::ContextoEstacao c;
        c.sequencialRomaneio = 100.0;
        c.empresaRomaneio = 1.0;
        c.empresa = 1.0;
        c.parametrosMesa = {{"TIPO_EXPEDICAO", QString("C")},
                            {"IMPRIME_PESO_BRUTO_ROMANEIO", 0.0},
                            {"IMPRESSAO_ETIQUETA_AUTOMATICO", 0.0},
                            {"UTILIZA_REMESSA_ARMAZENAGEM", 0.0},
                            {"CONFIRMA_PESO_EXPEDICAO_TENDAL", 0.0}};
        c.parametrosMesaAbertos = true;
        c.parametroBalanca = {{"TIPO_LEITOR", QString("U")}};
        c.versao_controle_estoque = 1;
        c.nomeTerminal = QStringLiteral("DOCA-TESTE");
        return c;
    }

    // The hanging line 4 "TENDAL TESTE" (factory code 7, address 11), the session
    // user's default line: what the scale side weighs on.
    static constexpr char kLinhaTendal[] = R"SQL(
insert into quira_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao, tipo_processo, ativo,
                                      codigo_fabrica, id_endereco_almoxarifado)
values (4, 1, 'TENDAL TESTE', 'T', 1, 7, 11);
insert into quira_pcp.usuario_linha_producao (id_linha_producao, usuario, padrao)
values (4, upper(session_user), 1);
)SQL";

    // The operator's rights (user postgres).
    void funcionario(int codbarManual, int permiteManual = 1, int encerrar = 1) {
        conn_.exec(
            "insert into quira_rh.funcionario (codigo_funcionario, nome, username,"
            " codbar_manual_expedicao, permite_expedicao_manual, encerrar_item_expedicao)"
            " values (900, 'OPERADOR TESTE', 'POSTGRES', :c, :p, :e)",
            {{"c", codbarManual}, {"p", permiteManual}, {"e", encerrar}});
    }

    // Runs statements separated by ";" at the end of a line (the database layer sends
    // one statement at a time).
    static void executa(db::Connection& conn, const char* sql) {
        for (const QString& s : QString::fromUtf8(sql).split(QStringLiteral(";\n")))
            if (!s.trimmed().isEmpty()) conn.exec(s.trimmed().toStdString());
    }

private:
    db::Connection& conn_;
};
