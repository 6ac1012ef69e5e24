// The checks of a carcass label read into the multiple-label list, against the database:
// each refusal in its order, and the row an accepted label hands the station.
#include <gtest/gtest.h>

#include "planta_estacao.h"
#include "station/leitura_etiquetas.h"

using namespace estacao;

namespace {

// Records 12345 (male, weighed), 12346 (never weighed), 12347 (female, weighed), 12348
// (a quarter weighed at the boning room's entry) and 12349 (side 1's hindquarter shipped,
// side 2's P.A. taken); the pieces' products in their yield families; side 2 of 12345 has
// its hindquarter in stock as box R0000000012345B1; warehouse address 12 of warehouse 1.
constexpr char kCarcacas[] = R"SQL(
insert into quira_ven.produto (sequencial_produto, codigo_produto, descricao, sequencial_linha,
                               codigo_material, peso_bruto, dias_validade, sexo, quarto_traseiro)
values (10, '20001', 'TRASEIRO BOVINO', 1, 201, 60, 10, 'M', 1),
       (12, '20003', 'DIANTEIRO BOVINO', 1, 203, 50, 10, 'M', 0);
insert into quira_pcp.familia (id_familia, descricao, referencia_rastreabilidade)
values (1, 'TRASEIRO', 1), (3, 'DIANTEIRO', 3);
insert into quira_pcp.familia_materia_prima (id_familia, codigo_material) values (1, 201), (3, 203);
insert into quira_pec.lote_abate (id_lote_abate, data_abate) values (1, date '2026-12-10');
insert into quira_pec.registro_abate (id_registro_abate, id_lote_abate, data_abate, sexo)
values (12345, 1, date '2026-12-10', 'M'), (12346, 1, date '2026-12-10', 'M'),
       (12347, 1, date '2026-12-10', 'F'), (12348, 1, date '2026-12-10', 'M'),
       (12349, 1, date '2026-12-10', 'M');
insert into quira_pec.carcaca_pesagem (id_carcaca_pesagem, id_registro_abate, codigo_almoxarifado, peso)
values (500, 12345, 1, 250), (502, 12347, 1, 240), (503, 12348, 1, 250), (504, 12349, 1, 250);
insert into quira_mat.endereco_almoxarifado (id_endereco_almoxarifado, codigo_almoxarifado)
values (12, 1);
insert into quira_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, peso,
                                    codigo_almoxarifado, expedido, cancelado)
values (9001, 'R0000000012345B1', 10, 61, 1, 0, 0);
insert into quira_pcp.quarteio (id_quarteio, id_registro_abate, banda, tipo_peca, origem,
                                id_lote_entrada)
values (1, 12348, 1, 1, 'A', null), (2, 12349, 1, 1, 'E', null), (3, 12345, 2, 1, 'A', 9001),
       (4, 12349, 2, 2, 'E', null);
insert into quira_pec.pesagem_desossa (id_pesagem_desossa, id_quarteio, peso) values (1, 1, 60);
)SQL";

// Every test gets a fresh database from the schema template plus the kCarcacas rows, and a base
// context in which every check passes. A case therefore only has to change one thing to reach the
// refusal it is after.
class LeituraEtiquetasCarcaca : public testing::Test {
protected:
    void SetUp() override {
        conn_ = database_.connect();
        PlantaEstacao planta(*conn_);
        PlantaEstacao::executa(*conn_, kCarcacas);
        // Product 20001 is the male hindquarter: sexo 'M', quarto_traseiro 1, and material 201 in
        // the TRASEIRO family. With it, the sex and family checks pass until a case switches to
        // 20003.
        contexto_.codigoProduto = QStringLiteral("20001");
        contexto_.codigoEmpresa = 1;
        contexto_.tipoMovimentoEntrada = 50;
        contexto_.tipoMovimentoSaida = 51;
        // Address 12 exists in warehouse 1 in kCarcacas, so the address checks pass. Setting it to
        // 99 names a row that is not there.
        contexto_.idEnderecoLinha = 12;
    }

    // The refusal as "text@size" ("" when accepted).
    QString valida(const QString& etiqueta, const ContextoLeituraEtiquetas& contexto,
                   EtiquetaLida& lida, const QStringList& lidas = {}) {
        // lidas holds the labels already read in this reading and is empty by default. A returned
        // Recusa means refused; no value means accepted.
        const std::optional<Recusa> r =
            validaEtiquetaLeitura(*conn_, etiqueta, lidas, false, contexto, lida);
        // Joining mensagem and tamanho as "text@size" lets a single string comparison check both
        // the message and its size.
        return r ? QStringLiteral("%1@%2").arg(r->mensagem).arg(r->tamanho) : QString();
    }

    TestDatabase database_{TestDatabase::Template::Schema};
    std::unique_ptr<db::Connection> conn_;
    ContextoLeituraEtiquetas contexto_;
};

// The cases follow the order of the checks. Each label gets past the checks before its own and is
// stopped by the next one. For example, 12348 side A has a quartering of origin 'A' with a boning
// weighing, so it stops first. 12346 has no carcass weighing at all.
TEST_F(LeituraEtiquetasCarcaca, CadaVerificacaoNaSuaOrdem) {
    struct Caso {
        const char* etiqueta;
        std::function<void(ContextoLeituraEtiquetas&)> ajusta;
        QString recusa;
    };
    const auto semAjuste = [](ContextoLeituraEtiquetas&) {};
    // 12347 is female. It is refused only when validarSexo is set; without it the same label is
    // accepted.
    const Caso casos[] = {
        {"R0000000012348A1", semAjuste,
         "Etiqueta inválida !!!\rR0000000012348A1\rEla já foi lida na \"Entrada da Desossa\"@25"},
        {"R0000000012346A1", semAjuste,
         "Não foi encontrada a pesagem da carcaça para essa etiqueta lida !@18"},
        {"R0000000012347A1", [](ContextoLeituraEtiquetas& c) { c.validarSexo = true; },
         "Operação não permitida!  Esta etiqueta de rastreabilidade esta com o sexo: FEMEA\r "
         "não confere com o sexo informado no cadastro do produto : MACHO@18"},
        {"R0000000012347A1", semAjuste, ""},
        {"R0000000012349A1", semAjuste, "Esta Carcaça já foi expedida!!@28"},
        {"R0000000012345A1",
         [](ContextoLeituraEtiquetas& c) { c.codigoProduto = QStringLiteral("20003"); },
         "Produto não pertence a família do Traseiro!. Verifique no Parâmetros de "
         "Rendimento!!@12"},
        {"R0000000012349B1", semAjuste, "*@15"},
        {"R0000000012345A1", [](ContextoLeituraEtiquetas& c) { c.tipoMovimentoEntrada = {}; },
         "Informe o Tipo de Movimento de Entrada do Quarteio no Cadastro de Parâmetros de "
         "Produção!! !@12"},
        {"R0000000012345A1", [](ContextoLeituraEtiquetas& c) { c.tipoMovimentoSaida = {}; },
         "Informe o Tipo de Movimento de Saída do Quarteio no Cadastro de Parâmetros de "
         "Produção!!@12"},
        {"R0000000012345A1", [](ContextoLeituraEtiquetas& c) { c.idEnderecoLinha = {}; },
         "É necessário informar o Endereço do Almoxarifado na Linha de Produção!!@12"},
        {"R0000000012345A1", [](ContextoLeituraEtiquetas& c) { c.idEnderecoLinha = 99; },
         "Endereço do Almoxarifado Inválido!!@20"},
        {"R0000000012345A1", semAjuste, ""},
    };
    for (const Caso& c : casos) {
        // Each case works on its own copy of the base context, so one case's adjustment never
        // carries into the cases after it.
        ContextoLeituraEtiquetas contexto = contexto_;
        c.ajusta(contexto);
        // The same label appears in several cases, so the trace adds the product to tell a failing
        // case apart.
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.etiqueta, contexto.codigoProduto).toStdString());
        EtiquetaLida lida;
        const QString recusa = valida(QString::fromLatin1(c.etiqueta), contexto, lida);
        // A leading '*' means only the text after it is compared, as an ending. The 12349 side B
        // case uses this to check just its size, "@15".
        if (c.recusa.startsWith(u'*'))
            EXPECT_TRUE(recusa.endsWith(c.recusa.mid(1))) << recusa.toStdString();
        else
            EXPECT_EQ(recusa, c.recusa);
    }
}

// An accepted label comes back with the rows the checks found, plus the context's movement types
// and warehouse address.
TEST_F(LeituraEtiquetasCarcaca, EtiquetaAceitaLevaOQueAsVerificacoesAcharam) {
    EtiquetaLida lida;
    // Side 2's hindquarter is in stock: the row names its box.
    EXPECT_EQ(valida(QStringLiteral("R0000000012345B1"), contexto_, lida), QString());
    EXPECT_EQ(lida.codigoBarra, QStringLiteral("R0000000012345B1"));
    EXPECT_EQ(lida.idRegistroAbate, 12345);
    EXPECT_EQ(lida.banda, 2);
    EXPECT_EQ(lida.tipoPeca, 1);
    // 500 is the carcass weighing row of record 12345.
    EXPECT_EQ(lida.idCarcacaPesagem.toInt(), 500);
    // The box number comes from quartering 3 (record 12345, side 2). That quartering points to
    // stock lot 9001.
    EXPECT_EQ(lida.numeroRastreabilidade, QStringLiteral("R0000000012345B1"));
    EXPECT_EQ(lida.idEnderecoAlmoxarifado.toInt(), 12);
    EXPECT_EQ(lida.codigoAlmoxarifado.toInt(), 1);
    EXPECT_EQ(lida.tipoMovimentoEntrada.toInt(), 50);
    EXPECT_EQ(lida.tipoMovimentoSaida.toInt(), 51);

    // Side 1 was never quartered: no box yet. Read twice, the second is refused.
    EXPECT_EQ(valida(QStringLiteral("R0000000012345A1"), contexto_, lida), QString());
    // The same lida is reused here. The box number filled by the first call does not survive into
    // the side 1 result, which has none.
    EXPECT_TRUE(lida.numeroRastreabilidade.isEmpty());
    // Only the list of labels already read makes this a repeat. The same label with an empty list
    // was accepted just above.
    EXPECT_EQ(valida(QStringLiteral("R0000000012345A1"), contexto_, lida,
                     {QStringLiteral("R0000000012345A1")}),
              QStringLiteral("Etiqueta já lida no Sistema!@19"));
}

}  // namespace
