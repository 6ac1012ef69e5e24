// The destination-market requirements over plain values: each requirement's refusal
// with its exact text, the data a requirement needs and does not find, and the cases
// that pass.
#include <gtest/gtest.h>

#include <functional>

#include "station/mercado_destino.h"

using namespace estacao;

namespace {

// `leTexto`'s result is dereferenced unchecked, so every literal passed here must parse.
DecimalExato dec(const char* texto) { return *DecimalExato::leTexto(QString::fromUtf8(texto)); }

// One PH reading in a chamber. Its fixed name "3 - CAMARA 3" appears in the messages that name a
// chamber. It defaults to matured, 36 hours and class "EX".
HistoricoPH camara(const char* ph, bool maturada = true, const char* horas = "36",
                   const char* resultado = "EX") {
    HistoricoPH h;
    h.camara = QStringLiteral("3 - CAMARA 3");
    h.horas = dec(horas);
    h.maturacao = maturada;
    h.valorPh = dec(ph);
    h.resultadoClassificacao = QString::fromUtf8(resultado);
    return h;
}

// A box of a carcass that meets every requirement of a destination that demands all of
// them (outside the EU): origin, Chile classification, pH classification, 24 hours of
// maturation, chronology 0 to 30 months, no disqualifying anomaly.
DadosMercadoDestino aprovada() {
    // Each case starts from this box and changes only what it tests. Every requirement is on, so a
    // refusal shows which check fires.
    DadosMercadoDestino d;
    DestinoAbate destino;
    destino.sigla = QStringLiteral("CHL");
    destino.descricao = QStringLiteral("CHILE");
    // Switches on the PH, maturation and slaughter-classification requirements at once.
    destino.ph = destino.tempoMaturacao = destino.classificadoAbate = true;
    destino.exigenciaCronologia = true;
    // Model "S" maps to level 3, the highest in `ModeloDeRastreabilidade`.
    destino.modeloRastreabilidade = QStringLiteral("S");
    // 24 hours required; the default reading's 36 hours passes.
    destino.qtdeTempoMaturacao = dec("24");
    destino.mesMinimoCronologia = dec("0");
    destino.mesMaximoCronologia = dec("30");
    // Non-matured limits are 5.4 to 5.8 and matured limits 5.5 to 6.0. The single reading of 5.6
    // lies inside both ranges.
    destino.minimoPh = dec("5.4");
    destino.limitePh = dec("5.8");
    destino.minimoPhMaturado = dec("5.5");
    destino.limitePhMaturado = dec("6.0");
    d.destino = destino;
    RegistroAbateCaixa carcaca;
    carcaca.idRegistroAbate = 900001;
    carcaca.idLoteAbate = 77;
    carcaca.idDestinoProcedencia = 10;
    // Age class 0 to 24 lies inside the destination's 0 to 30 months.
    carcaca.idade = FaixaIdade{dec("0"), dec("24")};
    // Band A "V" is in the allowed list "V; A", but band B "C" is not. Reading band 2 therefore
    // refuses while the default band 1 passes.
    carcaca.classificacaoChileA = QStringLiteral("V");
    carcaca.classificacaoChileB = QStringLiteral("C");
    d.carcaca = carcaca;
    ProcedenciaDestino procedencia;
    procedencia.siglaProcedencia = QStringLiteral("SIF");
    procedencia.descricaoProcedencia = QStringLiteral("HABILITADO SIF");
    procedencia.permitir = true;
    procedencia.exigeClassificacaoChile = true;
    procedencia.classificacoesPermitidas = QStringLiteral("V; A");
    d.procedencia = procedencia;
    d.historicoPH = {camara("5.6")};
    return d;
}

using Ajuste = std::function<void(DadosMercadoDestino&)>;

// `bandaLeitura` is the band of the reading passed to the check, band 1 unless a case says
// otherwise.
struct Caso {
    const char* nome;
    Ajuste ajuste;
    const char* mensagem;  // nullptr: the box passes
    int bandaLeitura = 1;
};

TEST(MercadoDestino, CadaExigenciaComSuaMensagem) {
    // Message order shows check order. For example, a disqualified slaughter lot refuses even with
    // the origin removed, so the lot is checked before the origin.
    const Caso casos[] = {
        {"aprovada fora da UE", [](DadosMercadoDestino&) {}, nullptr},
        {"aprovada na UE, limites de maturado",
         [](DadosMercadoDestino& d) {
             d.habilitadoUE = true;
             // Within the EU, readings of 5.9 and 6 pass against the matured limits, 5.5 to 6.0,
             // with the upper limit included.
             d.historicoPH = {camara("5.9"), camara("6")};
         },
         nullptr},
        {"sem quarteio", [](DadosMercadoDestino& d) { d.carcaca.reset(); },
         "A etiqueta lida não foi gerada pela pesagem de Quarteio!\rNão é possível obter dados "
         "necessários para validação de exigências do destino informado no Item do Pedido "
         "!\rEsta etiqueta não pode ser expedida!"},
        {"lote de abate desclassificado (antes da procedência)",
         [](DadosMercadoDestino& d) {
             d.loteDesclassificado = QStringLiteral("CHL - CHILE");
             d.procedencia.reset();
         },
         "Operação não permitida!\rEsta carcaça pertence a um lote desclassificado para o "
         "Mercado de Destino CHL - CHILE!"},
        {"procedência não parametrizada", [](DadosMercadoDestino& d) { d.procedencia.reset(); },
         "Não está parametrizado as procedências do Mercado Destino Informado no Item deste "
         "Pedido.\rAcesse o cadastro de \"Destino Abate\" e informe as procedências "
         "permitidas!!!"},
        {"procedência não permitida, destino sem nenhuma outra exigência",
         [](DadosMercadoDestino& d) {
             // With every other requirement off, the origin refusal is the only check left. It
             // quotes the destination's code and the origin's code and description.
             d.destino->ph = d.destino->tempoMaturacao = d.destino->classificadoAbate = false;
             d.destino->exigenciaCronologia = false;
             d.procedencia->permitir = false;
         },
         "O Mercado Destino \"CHL\" - CHILE da O.V. não permite carcaça habilitada para \"SIF\" "
         "- HABILITADO SIF"},
        {"classificação Chile da banda A fora da lista",
         [](DadosMercadoDestino& d) { d.carcaca->classificacaoChileA = QStringLiteral("U"); },
         "O Mercado Destino \"CHILE\" da O.V. não permite a Classificação Chile \"U\""},
        {"banda 2 lida usa a classificação da banda B", [](DadosMercadoDestino&) {},
         "O Mercado Destino \"CHILE\" da O.V. não permite a Classificação Chile \"C\"", 2},
        {"banda do quarteio vale sobre a da leitura",
         [](DadosMercadoDestino& d) { d.carcaca->bandaQuarteio = 1; }, nullptr, 2},
        {"banda B do quarteio", [](DadosMercadoDestino& d) { d.carcaca->bandaQuarteio = 2; },
         "O Mercado Destino \"CHILE\" da O.V. não permite a Classificação Chile \"C\""},
        {"PH UE: limites da primeira câmara, a primeira leitura fora é a nomeada",
         [](DadosMercadoDestino& d) {
             d.habilitadoUE = true;
             d.destino->tempoMaturacao = false;
             // The first chamber is not matured, so the 5.4 to 5.8 limits apply. The second
             // reading, 5.9, is the first outside and the one named, although 6.2 is also out. The
             // value is printed with a decimal comma.
             d.historicoPH = {camara("5.6", false), camara("5.9"), camara("6.2")};
         },
         "Esta carcaça não está classificada por PH!\rPH Carcaça = 5,9\rPH Mercado Destino = "
         "5,4 e 5,8"},
        {"PH UE: limites incluídos",
         [](DadosMercadoDestino& d) {
             d.habilitadoUE = true;
             d.destino->tempoMaturacao = false;
             // Readings exactly at 5.40 and 5.8 pass, so both limits are included.
             d.historicoPH = {camara("5.40", false), camara("5.8", false)};
         },
         nullptr},
        {"PH UE: primeira câmara maturada usa os limites de maturado",
         [](DadosMercadoDestino& d) {
             d.habilitadoUE = true;
             // A matured first chamber brings the 5.5 to 6.0 limits, and 5.45 falls below them.
             // The limits are printed as "5,5 e 6", with no trailing zero.
             d.historicoPH = {camara("5.45")};
         },
         "Esta carcaça não está classificada por PH!\rPH Carcaça = 5,45\rPH Mercado Destino = "
         "5,5 e 6"},
        {"modelo B exige EX",
         [](DadosMercadoDestino& d) {
             d.destino->modeloRastreabilidade = QStringLiteral("B");
             // Model B accepts only class "EX". Model N, in the next two cases, also accepts "NR"
             // but refuses "NE".
             d.historicoPH = {camara("5.6", true, "36", "NR")};
         },
         "Esta carcaça não está classificada como \"EX\" - Exportável na Digitação de PH. "
         "\rE o destino informado no Item do Pedido exige que o PH seja verificado.!!"},
        {"modelo N aceita NR",
         [](DadosMercadoDestino& d) {
             d.destino->modeloRastreabilidade = QStringLiteral("N");
             d.historicoPH = {camara("5.6", true, "36", "NR")};
         },
         nullptr},
        {"modelo N recusa NE",
         [](DadosMercadoDestino& d) {
             d.destino->modeloRastreabilidade = QStringLiteral("N");
             d.historicoPH = {camara("5.6", true, "36", "NE")};
         },
         "Esta carcaça não está classificada como \"EX\" ou \"NR\" - Exportável ou Não "
         "Exportável na Digitação de PH. \rE o destino informado no Item do Pedido exige que "
         "o PH seja verificado.!!"},
        {"modelo sem rastreabilidade não verifica o PH",
         [](DadosMercadoDestino& d) {
             // Model "X" maps to level 0, so no PH check is made. With maturation also off, an
             // empty history passes.
             d.destino->modeloRastreabilidade = QStringLiteral("X");
             d.destino->tempoMaturacao = false;
             d.historicoPH.clear();
         },
         nullptr},
        {"câmara não maturada",
         [](DadosMercadoDestino& d) {
             // The non-matured first chamber refuses when maturation is required, even though the
             // second chamber is matured.
             d.historicoPH = {camara("5.6", false), camara("5.6")};
         },
         "A Carcaça pertence a uma Câmara que NÃO está marcada como Maturada na Digitação de "
         "PH!!\rE o destino informado no Item do Pedido exige o tempo de maturação!"},
        {"maturação de 24 horas exatas",
         [](DadosMercadoDestino& d) { d.historicoPH = {camara("5.6", true, "24")}; }, nullptr},
        {"maturação curta",
         [](DadosMercadoDestino& d) {
             // 23 hours against 24 required refuses, naming the chamber, while exactly 24 passes
             // in the previous case.
             d.historicoPH = {camara("5.6", true, "23"), camara("5.6")};
         },
         "A quantidade de tempo de maturação - 24 hora(s) -  é maior que o intervalo entre o "
         "fechamento e a abertura da câmara (3 - CAMARA 3) - 23 hora(s) -. \rE o destino "
         "informado no Item do Pedido exige que seja maior ou igual.!!"},
        {"cronologia 30 a 48 contra 0 a 30",
         [](DadosMercadoDestino& d) {
             // Ages 30 to 48 refuse against 0 to 30 even though the two ranges share 30.
             d.carcaca->idade = FaixaIdade{dec("30"), dec("48")};
         },
         "Esta carcaça possui uma cronologia(30 - 48) não válida para o Destino informado no "
         "Item do Pedido que prevê Cronologia de \"0 à 30\". \rO destino informado no Item do "
         "Pedido exige que a Cronologia seja válida!!"},
        {"anomalias desclassificantes",
         [](DadosMercadoDestino& d) {
             // Reasons are listed in the message in the given order, joined by ", ".
             d.motivosDesclassificacao = {QStringLiteral("ABSCESSO"), QStringLiteral("CONTUSÃO")};
         },
         "Esta carcaça foi desclassificada para o Mercado Destino \"CHL\" !\rMotivos: ABSCESSO, "
         "CONTUSÃO"},
        {"anomalias ignoradas sem classificado_abate fora da UE",
         [](DadosMercadoDestino& d) {
             // Outside the EU, anomalies count only when `classificadoAbate` is on. In the EU the
             // next case shows they count regardless.
             d.destino->classificadoAbate = false;
             d.motivosDesclassificacao = {QStringLiteral("ABSCESSO")};
         },
         nullptr},
        {"anomalias verificadas na UE mesmo sem classificado_abate",
         [](DadosMercadoDestino& d) {
             d.habilitadoUE = true;
             d.destino->classificadoAbate = false;
             d.motivosDesclassificacao = {QStringLiteral("ABSCESSO")};
         },
         "Esta carcaça foi desclassificada para o Mercado Destino \"CHL\" !\rMotivos: ABSCESSO"},

        // Data a requirement needs and does not find refuses, saying what is missing.
        {"destino inexistente", [](DadosMercadoDestino& d) { d.destino.reset(); },
         "O Mercado Destino informado no Item do Pedido não está cadastrado!\rNão é possível "
         "validar as exigências do destino.\rEsta etiqueta não pode ser expedida!"},
        {"carcaça sem procedência",
         [](DadosMercadoDestino& d) { d.carcaca->idDestinoProcedencia = db::Value(); },
         "A carcaça desta etiqueta não possui Procedência no Registro de Abate!\rNão é possível "
         "validar as procedências do Mercado Destino informado no Item do Pedido.\rEsta "
         "etiqueta não pode ser expedida!"},
        {"sem classificação Chile na banda",
         [](DadosMercadoDestino& d) { d.carcaca->classificacaoChileA = QStringLiteral(" "); },
         "A carcaça desta etiqueta não possui Classificação Chile da banda A!\rO Mercado "
         "Destino \"CHILE\" da O.V. exige a Classificação Chile."},
        {"PH UE sem histórico",
         [](DadosMercadoDestino& d) {
             d.habilitadoUE = true;
             d.historicoPH.clear();
         },
         "A carcaça desta etiqueta não possui Digitação de PH na Abertura de Câmara!\rE o "
         "destino informado no Item do Pedido exige que o PH seja verificado.!!"},
        {"PH UE com leitura sem valor",
         [](DadosMercadoDestino& d) {
             d.habilitadoUE = true;
             d.historicoPH = {camara("5.6"), camara("5.6")};
             // Only the second reading loses its value, and the message names the chamber of that
             // reading.
             d.historicoPH[1].valorPh.reset();
         },
         "A carcaça desta etiqueta possui Digitação de PH sem o valor do PH na câmara (3 - "
         "CAMARA 3)!\rE o destino informado no Item do Pedido exige que o PH seja "
         "verificado.!!"},
        {"PH por classificação sem histórico",
         [](DadosMercadoDestino& d) { d.historicoPH.clear(); },
         "A carcaça desta etiqueta não possui Digitação de PH na Abertura de Câmara!\rE o "
         "destino informado no Item do Pedido exige que o PH seja verificado.!!"},
        {"modelo N sem classificação",
         [](DadosMercadoDestino& d) {
             d.destino->modeloRastreabilidade = QStringLiteral("N");
             // Under model N, an empty class is reported as missing rather than refused as not
             // being "EX" or "NR".
             d.historicoPH = {camara("5.6", true, "36", "")};
         },
         "A carcaça desta etiqueta não possui Classificação na Digitação de PH!\rE o destino "
         "informado no Item do Pedido exige que o PH seja verificado.!!"},
        {"maturação sem histórico",
         [](DadosMercadoDestino& d) {
             // With PH off and maturation on, an empty history gets the maturation wording of the
             // missing-history message.
             d.destino->ph = false;
             d.historicoPH.clear();
         },
         "A carcaça desta etiqueta não possui Digitação de PH na Abertura de Câmara!\rE o "
         "destino informado no Item do Pedido exige o tempo de maturação!"},
        {"maturação sem datas da câmara",
         [](DadosMercadoDestino& d) { d.historicoPH[0].horas.reset(); },
         "A câmara (3 - CAMARA 3) da Carcaça não possui data de fechamento e de abertura na "
         "Digitação de PH!\rE o destino informado no Item do Pedido exige o tempo de "
         "maturação!"},
        {"cronologia sem classe de idade", [](DadosMercadoDestino& d) { d.carcaca->idade.reset(); },
         "A carcaça desta etiqueta não possui Cronologia (classe de idade) no Registro de "
         "Abate!\rO destino informado no Item do Pedido exige que a Cronologia seja válida!!"},
    };
    // Each case builds its box from `aprovada`, applies its change and checks it against the
    // reading band.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        DadosMercadoDestino d = aprovada();
        c.ajuste(d);
        const ResultadoPasso r = verificaMercadoDestino(d, c.bandaLeitura);
        if (!c.mensagem) {
            // When a case is expected to pass, any refusal text is printed to explain the failure.
            EXPECT_EQ(r.tipo(), ResultadoPasso::Tipo::Continua)
                << r.mensagem().mensagem.toStdString();
            continue;
        }
        EXPECT_EQ(r.tipo(), ResultadoPasso::Tipo::Recusa);
        EXPECT_EQ(r.mensagem().mensagem.toStdString(), c.mensagem);
        // Every refusal is expected at size 16, shown as a label, without details.
        EXPECT_EQ(r.mensagem().tamanho, 16);
        EXPECT_TRUE(r.mensagem().comoRotulo);
        EXPECT_FALSE(r.mensagem().detalhes);
    }
}

TEST(MercadoDestino, ModeloDeRastreabilidade) {
    // Only exact "S", "B" and "N" map to 3, 2 and 1. Surrounding spaces are ignored, but case is
    // not ("s" gives 0), and empty or unknown models give 0.
    const std::pair<const char*, int> casos[] = {{"S", 3}, {"B", 2}, {"N", 1}, {" N ", 1},
                                                 {"", 0},  {"X", 0}, {"s", 0}};
    for (const auto& [modelo, esperado] : casos)
        EXPECT_EQ(modeloRastreabilidade(QString::fromUtf8(modelo)), esperado) << modelo;
}

TEST(MercadoDestino, ClassificacaoChilePermitida) {
    // The list is split on ';' with each entry trimmed, and a value must equal a whole entry. "VA"
    // matches nothing, an empty value is refused even beside an empty entry, and an empty list
    // allows nothing.
    EXPECT_TRUE(classificacaoChilePermitida("V;A;U", "A"));
    EXPECT_TRUE(classificacaoChilePermitida(" V ; A ", "V"));
    EXPECT_FALSE(classificacaoChilePermitida("V;A", "VA"));
    EXPECT_FALSE(classificacaoChilePermitida("V;;A", ""));
    EXPECT_FALSE(classificacaoChilePermitida("", "V"));
}

}  // namespace
