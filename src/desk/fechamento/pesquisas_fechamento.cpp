/*
 * Builds the search definitions the closing screens hand to the shared search dialogs. Each
 * function picks a dialog, a statement and the 1-based column returned. Where its statement has
 * parameters, it also sets defaults or the values to bind. Nothing here runs a query.
 */
#include "pesquisas_fechamento.h"

namespace desk {

namespace {

// Operator, searched field and ordering keep their struct defaults.
Pesquisa pesquisa(Pesquisa::Dialogo dialogo, const char* sql, int coluna) {
    Pesquisa p;
    p.dialogo = dialogo;
    p.sql = QString::fromUtf8(sql);
    p.colunaResultado = coluna;
    return p;
}

}  // namespace

// A manifest counts as closed when it has a seal number. QUIRA.PERMISSAO_EMPRESA limits the list
// to companies the user may see, and one invoiced order keeps a manifest out. Column 1, the
// manifest number, is returned.
Pesquisa pesquisaRomaneioEstorno() {
    Pesquisa p = pesquisa(Pesquisa::Dialogo::Global2,
                          " SELECT /*PRG #7842*/ RO.SEQUENCIAL_ROMANEIO \"Romaneio\", R.NOME "
                          "\"Região de Venda\", RO.PLACA_VEICULO \"Placa\", RO.NUMERO_LACRE "
                          "\"Lacre\", RO.DATA_SAIDA \"Data\"\n"
                          "   FROM QUIRA_VEN.ROMANEIO RO\n"
                          "   LEFT JOIN QUIRA_VEN.REGIAO_VENDA R\n"
                          "     ON R.SEQUENCIAL_REGIAO_VENDA = RO.SEQUENCIAL_REGIAO_VENDA\n"
                          "  WHERE RO.NUMERO_LACRE IS NOT NULL\n"
                          "    AND QUIRA.PERMISSAO_EMPRESA(RO.CODIGO_EMPRESA) = 1\n"
                          "    AND NOT EXISTS (SELECT 1 FROM QUIRA_VEN.PEDIDO P\n"
                          "                     WHERE P.SEQUENCIAL_ROMANEIO = "
                          "RO.SEQUENCIAL_ROMANEIO\n"
                          "                       AND P.DATA_FATURAMENTO IS NOT NULL)",
                          1);
    p.operadorPadrao = 4;  // "="
    return p;
}

// Only carriers with an entity are listed; column 2, the carrier's code, is returned.
Pesquisa pesquisaTransportadora() {
    return pesquisa(Pesquisa::Dialogo::Global2,
                    "SELECT /*PRG #7918*/ t.Razao_Social \"Razão Social\", "
                    "t.Sequencial_Transportadora \"Código\"\n"
                    "  FROM quira_ven.transportadora t\n"
                    " WHERE t.id_entidade IS NOT NULL",
                    2);
}

// Lists employees whose function is the driver function in the configuration table, which is
// joined without a key; column 2, the code, is returned.
Pesquisa pesquisaMotorista() {
    return pesquisa(Pesquisa::Dialogo::Global2,
                    "SELECT /*PRG# 4401*/ F.Nome \"Nome\", F.codigo_funcionario \"Código\"\n"
                    "  FROM quira_rh.funcionario F, quira.config_quira C\n"
                    " WHERE F.codigo_funcao = C.Codigo_Funcao_Motorista",
                    2);
}

// Unlike the driver search, any employee with an entity is listed; column 2 is returned.
Pesquisa pesquisaEntregador() {
    return pesquisa(Pesquisa::Dialogo::Global2,
                    "SELECT /*PRG # 4233*/ F.Nome \"Nome\", F.codigo_funcionario \"Código\"\n"
                    "  FROM quira_rh.funcionario F\n"
                    " WHERE F.id_entidade IS NOT NULL",
                    2);
}

// Returns column 2, the sector code.
Pesquisa pesquisaSetorEntrega() {
    return pesquisa(Pesquisa::Dialogo::Global2,
                    "SELECT /*PRG #7918*/ descricao \"Descrição\", codigo_setor_entrega "
                    "\"Código\"\n"
                    "  FROM quira_ven.setor_entrega",
                    2);
}

// Lists the company's uncancelled weighings with a tare, created from the start of the day three
// days back to the last second of today. Run on day D at 15:00, it covers D-3 00:00:00 to D
// 23:59:59. Column 3, the weighing id, is returned.
Pesquisa pesquisaPesagem(const db::Value& codigoEmpresa) {
    Pesquisa p = pesquisa(
        Pesquisa::Dialogo::Global5,
        "SELECT /*PRG #7918*/ p.placa \"Placa\", p.uf_placa \"UF\", p.id_pesagem \"Pesagem\",\n"
        "       p.tara_data \"Data Pesagem Tara\", p.observacao \"Observação\"\n"
        "  FROM quira_pec.pesagem p\n"
        " WHERE p.codigo_empresa = :CODIGO_EMPRESA\n"
        "   AND coalesce(p.cancelado, 0) = 0\n"
        "   AND coalesce(p.tara, 0) > 0\n"
        "   AND p.data_criacao BETWEEN date_trunc('day', statement_timestamp()::timestamp)"
        " - interval '3 days'\n"
        "                          AND date_trunc('day', statement_timestamp()::timestamp)"
        " + interval '1 day' - interval '1 second'\n"
        " ORDER BY p.data_criacao DESC",
        3);
    p.codigoEmpresa = codigoEmpresa;
    return p;
}

// Lists orders in situation P or A with a positive balance, issued by the given carrier's entity
// for the company. Column 1, the order id, is returned, while the search starts on column 2, the
// emission date.
Pesquisa pesquisaPedidoCte(const db::Value& codigoEmpresa,
                           const db::Value& sequencialTransportadora) {
    Pesquisa p = pesquisa(
        Pesquisa::Dialogo::Global5,
        "SELECT /*PRG #7918*/ cp.id_cte_pedido \"Pedido\", cp.data_emissao \"Data Emissao\",\n"
        "       e.nome \"Emitente\", pkg_cte_pedido.saldo_pedido_cte(cp.id_cte_pedido) "
        "\"Saldo Pedido\"\n"
        "  FROM quira_fis.cte_pedido cp\n"
        "  JOIN quira_ven.transportadora t ON t.id_entidade = cp.id_emitente\n"
        "  LEFT JOIN quira_ven.entidade e ON e.id_entidade = cp.id_emitente\n"
        " WHERE cp.codigo_empresa = :CODIGO_EMPRESA\n"
        "   AND t.sequencial_transportadora = :SEQUENCIAL_TRANSPORTADORA\n"
        "   AND cp.situacao IN ('P', 'A')\n"
        "   AND pkg_cte_pedido.saldo_pedido_cte(cp.id_cte_pedido) > 0\n"
        " ORDER BY cp.id_cte_pedido",
        1);
    p.campoPadrao = 2;
    p.codigoEmpresa = codigoEmpresa;
    p.sequencialTransportadora = sequencialTransportadora;
    return p;
}

// Lists active equipment only. The driver comes from the equipment's parameters and may be empty,
// and any condition but 'P', null included, shows as third-party. Column 2, the code, is returned.
Pesquisa pesquisaVeiculo() {
    return pesquisa(
        Pesquisa::Dialogo::Global5,
        "SELECT /*PRG #7918*/ e.descricao \"Descrição\", e.codigo_equipamento \"Código\",\n"
        "       e.numero_placa \"Placa\", m.nome \"Motorista\",\n"
        "       CASE WHEN e.condicao = 'P' THEN 'Próprio' ELSE 'Terceiro' END \"Transporte\"\n"
        "  FROM quira_fro.equipamento e\n"
        "  LEFT JOIN quira_ven.parametro_equipamento pe ON pe.codigo_equipamento = "
        "e.codigo_equipamento\n"
        "  LEFT JOIN quira_rh.funcionario m ON m.codigo_funcionario = pe.codigo_motorista\n"
        " WHERE e.ativo_inativo = 'A'",
        2);
}

}  // namespace desk
