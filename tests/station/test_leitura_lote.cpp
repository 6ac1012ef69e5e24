// Batch readings against the database: a hook rack weighed once registers each of its
// boxes with its share in one transaction (all or none) and its label reaches a printer
// only after the commit; in reversal mode the rack's shipped boxes are taken back; a
// hanging-line pallet shares its weight by the boxes' stored weights; a pallet that is
// not all of the hanging line is left to the ordinary pallet reading; the labels of a
// multiple reading each register their share, the customer label only for the first.
#include <gtest/gtest.h>

#include "../printing/captura_tcp.h"
#include "app/interaction.h"
#include "devices/impressao/impressora_etiquetas.h"
#include "estacao_no_banco.h"
#include "station/estacao_estorno.h"

using namespace estacao;

namespace {

// Item 5001 (10101 x 4) of order 1000 takes the batches: weight bounds that never refuse
// a share, a hanging line (TENDAL, origem 'T') for product 10101 and a hook-rack label
// layout over the rack's boxes.
constexpr char kPlantaLote[] = R"SQL(
update quira_ven.parametros set peso_maximo_expedicao = 1000, peso_minimo_expedicao = 0,
                                peso_limite_expedicao = 2000;
update quira_ven.linha set origem = 'T' where sequencial_linha = 1;
insert into quira_ven.layout_exp (id_layout_exp, descricao, ativo, novo_layout, sql)
values (30, 'GANCHEIRA', 1, 0,
        'select ''G'' || lpad(l.id_gancheira::text, 6, ''0'') as codigo, count(*) as caixas
           from quira_pcp.lote_entrada l
          where l.id_gancheira = :ID_GANCHEIRA
          group by l.id_gancheira');
insert into quira_ven.layout_exp_registro (id_layout_exp_registro, id_layout_exp, ordem)
values (301, 30, 1);
insert into quira_ven.layout_exp_campo
       (id_layout_exp_registro, ordem, tipo, formato, tamanho, conteudo)
values (301, 1, 'C', null, 6, '^XA^FD'), (301, 2, 'V', null, 7, 'CODIGO'),
       (301, 3, 'V', '990', 4, 'CAIXAS'), (301, 4, 'C', null, 6, '^FS^XZ');
update quira_pcp.parametros set layout_gancheira = 30 where codigo_empresa = 1;
insert into quira_pcp.pallet (id_pallet, codigo_empresa) values (77, 1), (78, 1);
)SQL";

constexpr Milesimos kg(double v) { return static_cast<Milesimos>(v * 1000 + 0.5); }

// A box label as the multiple-label dialog lists it.
EtiquetaLida etiquetaCaixa(int ordem, const char* numero) {
    EtiquetaLida e;
    e.idEtiqueta = ordem;
    e.codigoBarra = QString::fromLatin1(numero);
    return e;
}

class LeituraLote : public EstacaoNoBanco {
protected:
    LeituraLote() : EstacaoNoBanco(PlantaEstacao::kLinhaTendal, kPlantaLote) {}

    // Boxes of 10101 (or `produto`) hanging on rack 5, or on pallet `pallet`.
    void naGancheira(const QString& numero, int produto = 1, double peso = 20) {
        planta_->caixa(numero, produto, peso);
        conn().exec(
            "update quira_pcp.lote_entrada set id_gancheira = 5, tara_total = 0.8"
            " where numero_caixa = :n",
            {{"n", numero}});
    }
    void noPallet(const QString& numero, int pallet, double peso, int produto = 1) {
        planta_->caixa(numero, produto, peso);
        conn().exec("update quira_pcp.lote_entrada set id_pallet = :p where numero_caixa = :n",
                    {{"p", pallet}, {"n", numero}});
    }

    // The station on order 1000, item 5001, printing the rack label to the capture printer.
    EstacaoExpedicao& abre() {
        EstacaoExpedicao& e = criaEstacao();
        vaiAoPedido(1000);
        e.impressoraEtiquetas =
            std::make_shared<impressao::ImpressoraEtiquetas>(impressao::SaidasImpressora{});
        e.porta_impressora = captura_.endereco();
        e.controles()["cbImprimeEtiquetaCliente"].marcado = true;
        operador_.mensagens.clear();
        return e;
    }

    // The weights registered, in registration order, as another connection sees them.
    QStringList registrados() {
        const db::Result r = observador_->exec(
            "select numero_caixa || '=' || to_char(peso, 'FM990.000') as r"
            "  from quira_ven.item_pedido_lote order by id_item_pedido_lote");
        QStringList l;
        for (int i = 0; i < r.rowCount(); ++i) l << r.value(i, "r").toString();
        return l;
    }

    // The boxes the station's item grid counts for an item.
    int caixasNaGrade(int item) {
        const db::Result& r = estacao_->Q_Itens.result();
        for (int i = 0; i < r.rowCount(); ++i)
            if (r.value(i, "SEQUENCIAL_ITEM_PEDIDO").toInt() == item)
                return static_cast<int>(r.value(i, "TEM_ITEM_LOTE").toInt());
        return -1;
    }

    // Runs a batch; false also when it ended with a silent abort after its message.
    template <typename F>
    bool executa(F&& f) {
        try {
            return f();
        } catch (const app::SilentAbort&) {
            return false;
        }
    }

    CapturaTcp captura_;
};

TEST_F(LeituraLote, GancheiraRegistraAsTresCaixasComSuasPartesEImprimeDepoisDoCommit) {
    for (const char* n : {"0000700001", "0000700002", "0000700003"}) naGancheira(n);
    EstacaoExpedicao& e = abre();

    EXPECT_TRUE(e.lerEtiquetaGancheira(QStringLiteral("G5"), kg(100)))
        << operador_.textos().join("|").toStdString();
    // Exact thousandths that add up to the rack's weight; the last box takes the remainder.
    EXPECT_EQ(registrados(),
              QStringList({"0000700001=33.333", "0000700002=33.333", "0000700003=33.334"}));
    EXPECT_FALSE(conn().inTransaction());
    EXPECT_FALSE(e.pesandoGancheira);
    EXPECT_EQ(e.campoPedido("SEQUENCIAL_PEDIDO").toInt(), 1000);
    EXPECT_EQ(caixasNaGrade(5001), 3);
    // The rack was weighed with its own tare: the boxes' stock lots keep none.
    EXPECT_EQ(observador_
                  ->scalar("select count(*) from quira_pcp.lote_entrada where id_gancheira = 5"
                           " and coalesce(origem, '') <> 'E' and tara_total <> 0")
                  .toInt(),
              0);
    // The rack's label, sent once the rack was committed.
    const QByteArray etiqueta = captura_.recebe();
    EXPECT_TRUE(etiqueta.startsWith("^XA^FDG0000053")) << etiqueta.toStdString();

    // Read again: the rack has no box left to ship.
    EXPECT_FALSE(e.lerEtiquetaGancheira(QStringLiteral("G5"), kg(100)));
    EXPECT_EQ(operador_.ultima().texto, QStringLiteral("Etiqueta de Gancheira não Localizada!"));
    EXPECT_EQ(operador_.ultima().tamanho, 19);
    EXPECT_EQ(registrados().size(), 3);
}

TEST_F(LeituraLote, GancheiraComUmaCaixaRecusadaNaoRegistraNenhumaNemImprime) {
    naGancheira(QStringLiteral("0000700001"));
    naGancheira(QStringLiteral("0000700002"));
    // The third box is of a product the order does not have.
    naGancheira(QStringLiteral("0000700003"), 3);
    EstacaoExpedicao& e = abre();
    const int item = static_cast<int>(e.campoItem("SEQUENCIAL_ITEM_PEDIDO").toInt());

    EXPECT_FALSE(executa([&] { return e.lerEtiquetaGancheira(QStringLiteral("G5"), kg(100)); }));
    // The station asked whether to ship it in place of the item's product: "no".
    EXPECT_EQ(operador_.paineis, QStringList({"Troca"}));
    EXPECT_EQ(e.leitura().numeroCaixa, QStringLiteral("0000700003"));
    EXPECT_EQ(registrados(), QStringList());
    EXPECT_EQ(observador_->scalar("select count(*) from quira_pcp.lote_entrada where expedido = 1")
                  .toInt(),
              0);
    EXPECT_FALSE(conn().inTransaction());
    EXPECT_FALSE(e.pesandoGancheira);
    EXPECT_FALSE(captura_.temConexao());
    // Back on the item it stood on, with the committed figures.
    EXPECT_EQ(e.campoItem("SEQUENCIAL_ITEM_PEDIDO").toInt(), item);
    EXPECT_EQ(caixasNaGrade(5001), 0);
}

TEST_F(LeituraLote, GancheiraNoEstornoDevolveAsCaixasExpedidasSemEtiqueta) {
    for (const char* n : {"0000700001", "0000700002", "0000700003"}) naGancheira(n);
    EstacaoExpedicao& e = abre();
    ASSERT_TRUE(e.lerEtiquetaGancheira(QStringLiteral("G5"), kg(60)));
    ASSERT_FALSE(captura_.recebe().isEmpty());

    // Reversal mode for a batch of three boxes.
    conn().exec(
        "insert into quira_rh.funcionario (codigo_funcionario, nome, username,"
        " permite_estorno_expedicao) values (901, 'SUPERVISOR', 'SUPERVISOR', 1)");
    conn().exec(
        "insert into quira_ven.motivo_estorno_expedicao (id_motivo_estorno_expedicao, descricao,"
        " ativo) values (3, 'AVARIA', 1)");
    operador_.caixas.answers = {app::Interaction::Answer::Yes};
    DialogosEstorno dialogos;
    dialogos.login = []() -> std::optional<QString> { return QStringLiteral("SUPERVISOR"); };
    dialogos.quantidade = [](int) -> std::optional<QuantidadeEstorno> {
        return QuantidadeEstorno{3, 3};
    };
    B_ProcessoClick(e, e.modoEstorno, dialogos);
    ASSERT_TRUE(e.Estorno);

    EXPECT_TRUE(e.lerEtiquetaGancheira(QStringLiteral("G5"), 0))
        << operador_.textos().join("|").toStdString();
    EXPECT_EQ(registrados(), QStringList());
    EXPECT_EQ(observador_
                  ->scalar("select count(*) from quira_pcp.lote_entrada"
                           " where id_gancheira = 5 and expedido = 0")
                  .toInt(),
              3);
    // The batch of three is done: the station left reversal mode, and no rack label went.
    EXPECT_FALSE(e.Estorno);
    EXPECT_FALSE(captura_.temConexao());
    EXPECT_FALSE(conn().inTransaction());
}

TEST_F(LeituraLote, PalletTendalRepartePeloPesoDeCadaCaixa) {
    struct Caso {
        double peso;
        QStringList esperado;
    };
    const Caso casos[] = {
        {100, {"0000800001=30.000", "0000800002=30.000", "0000800003=40.000"}},
        {101, {"0000800001=30.300", "0000800002=30.300", "0000800003=40.400"}},
        {100.001, {"0000800001=30.000", "0000800002=30.000", "0000800003=40.001"}},
    };
    noPallet(QStringLiteral("0000800001"), 77, 30);
    noPallet(QStringLiteral("0000800002"), 77, 30);
    noPallet(QStringLiteral("0000800003"), 77, 40);
    EstacaoExpedicao& e = abre();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.peso);
        conn().exec("delete from quira_ven.item_pedido_lote");
        conn().exec("delete from quira_pcp.lote_entrada where origem = 'E'");
        conn().exec("update quira_pcp.lote_entrada set expedido = 0");
        conn().exec("update quira_ven.item_pedido set expedido = 0");
        e.v_confirma_peso_expedicao = 1;
        e.CodBarra = QStringLiteral("P77");
        ASSERT_TRUE(e.IdentificaPalletTendal()) << operador_.textos().join("|").toStdString();
        EXPECT_TRUE(e.vLendoPalletTendal);
        EXPECT_EQ(e.CodBarra, QStringLiteral("0000800001"));
        EXPECT_EQ(e.controles()["NumEdit4"].texto, QStringLiteral("3"));

        EXPECT_TRUE(e.PesaPalletTendal(kg(c.peso))) << operador_.textos().join("|").toStdString();
        EXPECT_EQ(registrados(), c.esperado);
        EXPECT_FALSE(e.vLendoPalletTendal);
        EXPECT_TRUE(e.cdsPalletTendal.empty());
        EXPECT_FALSE(conn().inTransaction());
    }
}

TEST_F(LeituraLote, PalletQueNaoEhTodoDoTendalFicaParaALeituraComum) {
    noPallet(QStringLiteral("0000800001"), 77, 30);
    // A box of a line that is not the hanging line.
    conn().exec("insert into quira_ven.linha (sequencial_linha, descricao) values (2, 'MIUDOS')");
    conn().exec("update quira_ven.produto set sequencial_linha = 2 where sequencial_produto = 2");
    noPallet(QStringLiteral("0000800002"), 77, 30, 2);
    EstacaoExpedicao& e = abre();
    e.v_confirma_peso_expedicao = 1;

    e.CodBarra = QStringLiteral("P77");
    EXPECT_FALSE(e.IdentificaPalletTendal());
    EXPECT_FALSE(e.vLendoPalletTendal);
    EXPECT_TRUE(e.cdsPalletTendal.empty());
    EXPECT_EQ(e.CodBarra, QStringLiteral("P77"));
    EXPECT_TRUE(operador_.mensagens.empty());

    // A quartered box of a foreign quartering is not a hanging-line box either.
    conn().exec("update quira_ven.produto set sequencial_linha = 1 where sequencial_produto = 2");
    conn().exec(
        "insert into quira_pcp.quarteio (id_quarteio, id_lote_entrada, origem)"
        " select 1, id_lote_entrada, 'E' from quira_pcp.lote_entrada"
        " where numero_caixa = '0000800002'");
    EXPECT_FALSE(e.IdentificaPalletTendal());

    // Not weighed when the weight needs no confirmation, nor in reversal mode.
    conn().exec("delete from quira_pcp.quarteio");
    EXPECT_TRUE(e.IdentificaPalletTendal());
    e.v_confirma_peso_expedicao = 0;
    EXPECT_FALSE(e.IdentificaPalletTendal());

    // An empty pallet.
    e.v_confirma_peso_expedicao = 1;
    e.CodBarra = QStringLiteral("P78");
    EXPECT_FALSE(e.IdentificaPalletTendal());
    EXPECT_EQ(operador_.ultima().texto, QStringLiteral("Pallet não Encontrado ou Desmontado!"));
    EXPECT_EQ(operador_.ultima().tamanho, 28);
    EXPECT_TRUE(e.CodBarra.isEmpty());
    EXPECT_EQ(registrados(), QStringList());
}

TEST_F(LeituraLote, MultiplasEtiquetasRegistramCadaUmaSuaParte) {
    for (const char* n : {"0000900001", "0000900002", "0000900003"}) planta_->caixa(n, 1, 20);
    EstacaoExpedicao& e = abre();
    const int item = static_cast<int>(e.campoItem("SEQUENCIAL_ITEM_PEDIDO").toInt());
    QStringList etiquetasCliente;
    e.etiquetaClienteDaCaixa = [&](const QString& caixa) { etiquetasCliente << caixa; };

    struct Caso {
        bool cadaPeca;
        QStringList clientes;
    };
    const Caso casos[] = {
        {false, {"0000900001"}},
        {true, {"0000900001", "0000900002", "0000900003"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cadaPeca);
        conn().exec("delete from quira_ven.item_pedido_lote");
        conn().exec("delete from quira_pcp.lote_entrada where origem = 'E'");
        conn().exec("update quira_pcp.lote_entrada set expedido = 0");
        etiquetasCliente.clear();
        e.etiquetasLidas.clear();
        int ordem = 0;
        for (const char* n : {"0000900001", "0000900002", "0000900003"})
            e.etiquetasLidas.push_back(etiquetaCaixa(++ordem, n));
        e.imprimirEtiquetaParaCadaPeca = c.cadaPeca;

        EXPECT_TRUE(e.lerMultiplasEtiquetas(QString(), kg(61)))
            << operador_.textos().join("|").toStdString();
        EXPECT_EQ(registrados(),
                  QStringList({"0000900001=20.333", "0000900002=20.333", "0000900003=20.334"}));
        EXPECT_EQ(etiquetasCliente, c.clientes);
        EXPECT_FALSE(e.LendoMultiplasEtiquetas);
        EXPECT_TRUE(e.etiquetasLidas.empty());
        EXPECT_FALSE(conn().inTransaction());
        EXPECT_EQ(e.campoItem("SEQUENCIAL_ITEM_PEDIDO").toInt(), item);
    }
}

TEST_F(LeituraLote, MultiplasEtiquetasParamNaPrimeiraRecusadaEGuardamAsAnteriores) {
    planta_->caixa(QStringLiteral("0000900001"), 1, 20);
    planta_->caixa(QStringLiteral("0000900002"), 3, 20);
    planta_->caixa(QStringLiteral("0000900003"), 1, 20);
    EstacaoExpedicao& e = abre();
    e.etiquetasLidas = {etiquetaCaixa(1, "0000900001"), etiquetaCaixa(2, "0000900002"),
                        etiquetaCaixa(3, "0000900003")};
    EXPECT_FALSE(executa([&] { return e.lerMultiplasEtiquetas(QString(), kg(60)); }));
    // Each label is a registration of its own: the first stays, the list stops at the second.
    EXPECT_EQ(registrados(), QStringList({"0000900001=20.000"}));
    EXPECT_FALSE(e.LendoMultiplasEtiquetas);
    EXPECT_FALSE(conn().inTransaction());
}

TEST_F(LeituraLote, FimDaSerieImprimeAEtiquetaDoLoteSemRegistrarOutraCaixa) {
    // PICANHA's label layout prints the number, the weight and the pieces it is given.
    PlantaEstacao::executa(conn(), R"SQL(
insert into quira_ven.layout_exp (id_layout_exp, descricao, ativo, novo_layout, sql)
values (42, 'LOTE PESADO', 1, 0,
'SELECT CAST(:NUMERO_CAIXA AS text) AS codigo_barra, CAST(:PESO_LIQUIDO AS numeric) AS peso,
        CAST(:QUANTIDADE AS numeric) AS pecas');
insert into quira_ven.layout_exp_registro (id_layout_exp_registro, id_layout_exp, ordem)
values (421, 42, 1);
insert into quira_ven.layout_exp_campo
       (id_layout_exp_registro, ordem, tipo, formato, tamanho, conteudo)
values (421, 1, 'V', null, 9, 'CODIGO_BARRA'), (421, 2, 'V', '990D000', 7, 'PESO'),
       (421, 3, 'V', '90', 3, 'PECAS');
insert into quira_mat.material (codigo_material, descricao, id_layout_exp) values (101, 'PICANHA', 42);
)SQL");
    struct Caso {
        const char* nome;
        const char* segunda;  // the second listed label
        QByteArray etiqueta;  // what reaches the printer
    };
    const Caso casos[] = {
        {"every box registered", "0000900002", "00000001 61,000 3\r\n"},
        // CUPIM is in no item: the list stops there and no batch label is due.
        {"a box refused", "0000900003", ""},
    };
    planta_->caixa(QStringLiteral("0000900001"), 1, 20);
    planta_->caixa(QStringLiteral("0000900002"), 1, 20);
    planta_->caixa(QStringLiteral("0000900003"), 3, 20);
    planta_->caixa(QStringLiteral("0000900004"), 1, 20);
    impressao::ImpressoraEtiquetas impressora{{}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        conn().exec("delete from quira_ven.item_pedido_lote");
        conn().exec("delete from quira_pcp.lote_entrada where origem = 'E'");
        conn().exec("update quira_pcp.lote_entrada set expedido = 0");
        EstacaoExpedicao& e = abre();
        // The labels were read for PICANHA's item.
        for (int i = 0; i < e.Q_Itens.result().rowCount(); ++i)
            if (e.Q_Itens.result().value(i, "SEQUENCIAL_ITEM_PEDIDO").toInt() == 5001)
                e.moveItem(i);
        e.controles()["cbImprimeEtqAut"].marcado = true;
        e.entradasPesagem.pecas = 3;
        e.peso_liquido_estabilizado = kg(61);
        int enviadas = 0;
        e.enviaArquivoEtiqueta = [&](const QString& arquivo) {
            ++enviadas;
            return impressora.EnviarArquivoImpressora(arquivo, captura_.endereco(),
                                                      [](const QString&) {});
        };
        e.etiquetasLidas = {etiquetaCaixa(1, "0000900001"), etiquetaCaixa(2, c.segunda),
                            etiquetaCaixa(3, "0000900004")};
        const int caixasAntes = static_cast<int>(
            observador_->scalar("select count(*) from quira_pcp.lote_entrada").toInt());
        executa([&] { return e.lerMultiplasEtiquetas(QString(), kg(61)); });

        EXPECT_EQ(enviadas, c.etiqueta.isEmpty() ? 0 : 1)
            << operador_.textos().join("|").toStdString();
        if (!c.etiqueta.isEmpty()) {
            EXPECT_EQ(captura_.recebe(), c.etiqueta);
        }
        // The batch's label makes no box and registers nothing more.
        const int feitos = static_cast<int>(registrados().size());
        EXPECT_EQ(feitos, c.etiqueta.isEmpty() ? 1 : 3);
        EXPECT_EQ(observador_->scalar("select count(*) from quira_pcp.lote_entrada").toInt(),
                  caixasAntes + feitos);
        EXPECT_FALSE(e.LendoMultiplasEtiquetas);
        EXPECT_FALSE(conn().inTransaction());
    }
}

TEST_F(LeituraLote, EtiquetaLidaComEtiquetasAguardandoAPesagemPerguntaAntesDeDescartar) {
    // Scale mode with traceability labels and cold-break weighing: a box label read waits
    // for its weighing (without cold break a box needing no weighing would ship at once).
    conn().exec("update quira_ven.parametros set utiliza_etiqueta_rast = 1");
    for (const char* n : {"0000900001", "0000900002", "0000900005"}) planta_->caixa(n, 1, 20);
    EstacaoExpedicao& e = abre();
    e.controles()["rbEmbarqueLeitor"].marcado = false;
    e.controles()["rbEmbarqueBalanca"].marcado = true;
    e.utiliza_quebra_frio = 1;
    const QString pergunta = QStringLiteral(
        "Existem Etiquetas Aguardando a Pesagem, Deseja Cancelar as mesmas e ler esta nova "
        "Etiqueta?");
    struct Caso {
        const char* nome;
        app::Interaction::Answer resposta;
        size_t aguardando;  // labels still listed afterwards
        const char* carcaca;
    };
    const Caso casos[] = {
        {"no: the list stays, the new label is ignored", app::Interaction::Answer::No, 2, ""},
        {"yes: the list goes, the new label waits", app::Interaction::Answer::Yes, 0, "0000900005"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        e.etiquetasLidas = {etiquetaCaixa(1, "0000900001"), etiquetaCaixa(2, "0000900002")};
        e.controles()["Edit_Carcaca"].texto = QString();
        operador_.caixas.shown.clear();
        operador_.caixas.answers = {c.resposta};
        e.LeituraEntregue(QStringLiteral("0000900005"));
        ASSERT_EQ(operador_.caixas.shown.size(), 1u);
        EXPECT_EQ(operador_.caixas.shown.front().text, pergunta);
        EXPECT_EQ(operador_.caixas.shown.front().caption, QStringLiteral(".:: Confirmação ::."));
        EXPECT_EQ(e.etiquetasLidas.size(), c.aguardando);
        EXPECT_EQ(e.controles()["Edit_Carcaca"].texto, QString::fromLatin1(c.carcaca));
        EXPECT_EQ(registrados(), QStringList());
    }
    // Nothing waiting: no question.
    operador_.caixas.shown.clear();
    e.LeituraEntregue(QStringLiteral("0000900001"));
    EXPECT_TRUE(operador_.caixas.shown.empty());
    EXPECT_EQ(e.controles()["Edit_Carcaca"].texto, QStringLiteral("0000900001"));
}

TEST_F(LeituraLote, PalletComumRegistraCadaCaixaOuNenhumaComSuaMensagem) {
    noPallet(QStringLiteral("0000800001"), 77, 30);
    noPallet(QStringLiteral("0000800002"), 77, 25);
    struct Caso {
        const char* nome;
        const char* preparo;
        const char* pallet;
        QStringList registrados;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"unknown pallet", "", "P99", {}, "Pallet inválido !"},
        {"empty pallet", "", "P78", {}, "Pallet Vazio !"},
        {"a blocked box",
         "update quira_pcp.lote_entrada set bloqueado = 1 where numero_caixa = '0000800002'",
         "P77",
         {},
         "Operação não permitida! Esse produto foi bloqueado pelo processo de Bloqueio Produção "
         "dentro deste Pallet! Verifique!"},
        {"every box passes",
         "update quira_pcp.lote_entrada set bloqueado = 0",
         "P77",
         {"0000800001=30.000", "0000800002=25.000"},
         ""},
    };
    EstacaoExpedicao& e = abre();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        if (*c.preparo) conn().exec(c.preparo);
        operador_.mensagens.clear();
        e.ExecutaLeituraManual(QString::fromLatin1(c.pallet));
        EXPECT_EQ(registrados(), c.registrados) << operador_.textos().join("|").toStdString();
        if (*c.mensagem) {
            ASSERT_FALSE(operador_.mensagens.empty());
            EXPECT_EQ(operador_.mensagens.front().texto, QString::fromUtf8(c.mensagem));
        }
        EXPECT_FALSE(conn().inTransaction());
    }
}

}  // namespace
