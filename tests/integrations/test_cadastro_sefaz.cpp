// Reading the registry answers: tags, character references, the record's fields and
// the result each kind of answer gives.
#include <gtest/gtest.h>

#include <QString>

#include "integrations/cadastro_sefaz.h"
#include "qt_print.h"

namespace {

using namespace sefaz;

QString bloco(const char* ie, const char* cSit, const QString& extra = {}) {
    return QStringLiteral(
               "<infCad><IE>%1</IE><CNPJ>33333333000133</CNPJ><UF>MT</UF>"
               "<cSit>%2</cSit>%3</infCad>")
        .arg(QLatin1String(ie), QLatin1String(cSit), extra);
}

QString resposta(const char* cStat, const QString& blocos = {}) {
    return QStringLiteral(
               "<retConsCad><infCons><cStat>%1</cStat><xMotivo>Consulta</xMotivo>"
               "<UF>MT</UF><CNPJ>00000000000000</CNPJ>%2</infCons></retConsCad>")
        .arg(QLatin1String(cStat), blocos);
}

TEST(CadastroSefaz, GetValueTagTakesTheFirstOpeningAndFirstClosingTag) {
    struct Case {
        const char* tag;
        const char* xml;
        const char* expected;
    } cases[] = {
        {"cStat", "<a><cStat>111</cStat><cStat>112</cStat></a>", "111"},
        {"CNPJ", "<CNPJConsCad>1</CNPJConsCad><CNPJ>2</CNPJ>", "2"},
        {"xCpl", "<xLgr>RUA</xLgr>", ""},    // absent
        {"xCpl", "<xCpl>SALA 1", ""},        // never closed
        {"nro", "</nro><nro>10</nro>", ""},  // closed before it opens
        {"xFant", "<xFant></xFant>", ""},
        {"cstat", "<cStat>111</cStat>", ""},  // names are case-sensitive
        // Namespace prefixes and attributes, as some gateways write the answer.
        {"cStat", "<ns2:cStat>111</ns2:cStat>", "111"},
        {"cSit", "<cSit xml:lang=\"pt\">1</cSit >", "1"},
        {"cStat", "<cStatus>9</cStatus><cStat/><cStat>112</cStat>", ""},  // empty element first
        {"xMun", "<xMun>CUIAB", ""},                                      // answer cut short
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetValueTag(QString::fromUtf8(c.tag), QString::fromUtf8(c.xml)),
                  QString::fromUtf8(c.expected))
            << c.tag << " in " << c.xml;
}

TEST(CadastroSefaz, CharacterReferencesAreDecodedOnce) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"A&#199;OUGUE S&#xC3;O JO&Atilde;O", "AÇOUGUE SÃO JOÃO"},
        {"P&amp;B &lt;LTDA&gt; &quot;X&quot; &ordm;", "P&B <LTDA> \"X\" º"},
        {"&amp;#231;", "&#231;"},  // one pass only
        {"M&M S/A & FILHOS", "M&M S/A & FILHOS"},
        {"&naoexiste; &#0; &#xZZ;", "&naoexiste; &#0; &#xZZ;"},
        {"SEM REFERENCIAS", "SEM REFERENCIAS"},
        {"A & B;", "A & B;"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodificaEntidadesHtml(QString::fromUtf8(c.in)), QString::fromUtf8(c.out))
            << c.in;
}

// A hostile answer of a few megabytes is read in one pass: looking for each "&"'s ";"
// to the end of the text took minutes here (the test's time limit catches it).
TEST(CadastroSefaz, LongAnswersAreReadInLinearTime) {
    const QString ampersands(2'000'000, u'&');
    EXPECT_EQ(DecodificaEntidadesHtml(ampersands + QStringLiteral("&amp;")),
              ampersands + QStringLiteral("&"));
    QString tags;
    for (int i = 0; i < 200'000; ++i) tags += QStringLiteral("<infCad><cSit>");
    EXPECT_TRUE(BlocosInfCad(tags).isEmpty());
    EXPECT_EQ(AvaliaResposta(QStringLiteral("<cStat>111</cStat>") + tags, {}).resultado,
              NaoConsultado);
}

TEST(CadastroSefaz, RecordFieldsComeFromTheFirstBlock) {
    const QString xml = resposta(
        "111",
        QStringLiteral(
            "<infCad><IE>131234567</IE><CNPJ>22333444000172</CNPJ><UF>MT</UF><cSit>1</cSit>"
            "<xNome>A&#199;OUGUE CENTRAL EIRELI</xNome><xFant>A&ccedil;ougue</xFant>"
            "<xRegApur>NORMAL</xRegApur><CNAE>4722901</CNAE><ender><xLgr>RUA BAR&#195;O</xLgr>"
            "<nro>220</nro><xCpl>SALA &#186;2</xCpl><xBairro>CENTRO &amp; NORTE</xBairro>"
            "<cMun>5103403</cMun><xMun>-</xMun><CEP>78.005-300</CEP></ender></infCad>"));
    QString askedCode, askedUf;
    const Avaliacao a = AvaliaResposta(xml, {}, [&](const QString& codigo, const QString& uf) {
        askedCode = codigo;
        askedUf = uf;
        return QStringLiteral("CUIABÁ");
    });
    const TXMLCadastro& c = a.cadastro;
    EXPECT_EQ(a.resultado, Habilitado);
    EXPECT_EQ(c.XML, xml);
    EXPECT_EQ(c.SituacaoRetorno, "111");
    EXPECT_EQ(c.MotivoRetorno, "Consulta");
    EXPECT_EQ(c.SituacaoCadastro, "1");
    EXPECT_EQ(c.Nome, QStringLiteral("AÇOUGUE CENTRAL EIRELI"));
    EXPECT_EQ(c.Fantasia, QStringLiteral("Açougue"));
    EXPECT_EQ(c.CNPJ, "22333444000172");  // the block's, not the query's
    EXPECT_EQ(c.IE, "131234567");
    EXPECT_EQ(c.Endereco, QStringLiteral("RUA BARÃO, SALA º2"));
    EXPECT_EQ(c.Numero, "220");
    EXPECT_EQ(c.Bairro, "CENTRO & NORTE");
    EXPECT_EQ(c.UF, "MT");
    EXPECT_EQ(c.Cidade,
              QStringLiteral("CUIABÁ"));  // xMun "-": the town of the code, in the block's state
    EXPECT_EQ(askedCode, "5103403");
    EXPECT_EQ(askedUf, "MT");
    EXPECT_EQ(c.CEP, "78005-300");
    EXPECT_EQ(c.RegimeApuracao, "NORMAL");
    EXPECT_EQ(c.CNAE, "4722901");
}

TEST(CadastroSefaz, TownLookupOnlyWithoutAName) {
    int lookups = 0;
    const BuscaCidade busca = [&](const QString&, const QString&) {
        ++lookups;
        return QStringLiteral("OUTRA");
    };
    TXMLCadastro c;
    PreencheCadastro(c, QStringLiteral("<cMun>1</cMun><xMun>SINOP</xMun><CEP>7855</CEP>"), busca);
    EXPECT_EQ(c.Cidade, "SINOP");
    PreencheCadastro(c, QStringLiteral("<cMun>1</cMun>"), busca);
    EXPECT_EQ(c.Cidade, "OUTRA");
    PreencheCadastro(c, QStringLiteral("<xMun>-</xMun>"), busca);  // no code: nothing to ask
    EXPECT_EQ(c.Cidade, "-");
    EXPECT_EQ(lookups, 1);
    EXPECT_EQ(FormataCep(QStringLiteral("7855")), "7855");
    EXPECT_EQ(FormataCep(QStringLiteral("78550000")), "78550-000");
}

struct ResultCase {
    const char* name;
    QString xml;
    const char* ieCliente;
    int resultado;
    const char* ieDoRegistro;  // the block the record ends on
};

class CadastroResultado : public testing::TestWithParam<ResultCase> {};

TEST_P(CadastroResultado, FollowsTheStatusAndTheBlocks) {
    const ResultCase& c = GetParam();
    int asked = 0;
    const Avaliacao a = AvaliaResposta(c.xml, [&] {
        ++asked;
        return QString::fromUtf8(c.ieCliente);
    });
    EXPECT_EQ(a.resultado, c.resultado);
    EXPECT_EQ(a.cadastro.IE, QString::fromUtf8(c.ieDoRegistro));
    if (a.cadastro.SituacaoRetorno != "112") {
        EXPECT_EQ(asked, 0) << "the IE is asked for 112 only";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, CadastroResultado,
    testing::Values(
        ResultCase{"Status111Enabled", resposta("111", bloco("1", "1")), "", Habilitado, "1"},
        ResultCase{"Status111NotEnabled", resposta("111", bloco("1", "0")), "", NaoHabilitado, "1"},
        // The second registration is the customer's and is not enabled; the third,
        // enabled, must not be reached.
        ResultCase{"Status112SecondIsTheCustomers",
                   resposta("112", bloco("130000011", "0") + bloco("130000022", "0") +
                                       bloco("130000033", "1")),
                   "13.000.002-2", NaoHabilitado, "130000022"},
        ResultCase{"Status112FirstEnabledWins",
                   resposta("112", bloco("130000011", "1") + bloco("130000022", "0")), "130000022",
                   Habilitado, "130000011"},
        ResultCase{"Status112NoneMatchesLastDecides",
                   resposta("112", bloco("130000011", "0") + bloco("130000022", "0")), "999",
                   NaoHabilitado, "130000022"},
        // No readable registration: nothing is known, the customer is not blocked.
        ResultCase{"Status112WithoutBlocks", resposta("112"), "999", NaoConsultado, ""},
        ResultCase{"Status111WithoutBlock", resposta("111"), "", NaoConsultado, ""},
        ResultCase{"Status111BlockCutShort",
                   resposta("111").replace("</infCons>", "<infCad><IE>1</IE><cSit>0</cSit>"), "",
                   NaoConsultado, ""},
        ResultCase{"Status111BlockWithoutSituation", resposta("111", bloco("1", "")), "",
                   NaoConsultado, "1"},
        ResultCase{"Status111SituationNotANumber", resposta("111", bloco("1", "X")), "",
                   NaoConsultado, "1"},
        ResultCase{"Status112CustomersBlockWithoutSituation",
                   resposta("112", bloco("130000011", "0") + bloco("130000022", "")), "130000022",
                   NaoConsultado, "130000022"},
        // Blocks with attributes and namespace prefixes are read like plain ones.
        ResultCase{"Status111BlockWithNamespace",
                   resposta("111", QStringLiteral("<infCad xmlns=\"http://www.portalfiscal.inf.br/"
                                                  "nfe\"><IE>7</IE><cSit>0</cSit></infCad>")),
                   "", NaoHabilitado, "7"},
        ResultCase{"PrefixedAnswer",
                   QStringLiteral("<ns2:retConsCad><ns2:infCons><ns2:cStat>111</ns2:cStat>"
                                  "<ns2:infCad><ns2:IE>8</ns2:IE><ns2:cSit>1</ns2:cSit>"
                                  "</ns2:infCad></ns2:infCons></ns2:retConsCad>"),
                   "", Habilitado, "8"},
        // The gateway's failure word inside a registry answer is just text.
        ResultCase{
            "FailureWordInAName",
            resposta("111", bloco("9", "0", QStringLiteral("<xNome>EXCEPTION CARNES</xNome>"))), "",
            NaoHabilitado, "9"},
        ResultCase{"OtherRegistryStatus", resposta("259"), "", Inconclusivo, ""},
        ResultCase{"GatewayException",
                   QStringLiteral("java.lang.EXCEPTION: <cStat>999</cStat> timeout"), "",
                   NaoConsultado, ""},
        ResultCase{"EmptyAnswer", QString(), "", NaoConsultado, ""},
        ResultCase{"NotARegistryAnswer", QStringLiteral("<html>Bad gateway</html>"), "",
                   NaoConsultado, ""}),
    [](const testing::TestParamInfo<ResultCase>& info) { return std::string(info.param.name); });

// Statuses about the taxpayer keep the registry's word; those saying the service did
// not look at the taxpayer leave the customer not checked.
TEST(CadastroSefaz, StatusesWithoutAnAnswerAboutTheTaxpayerAreNotChecked) {
    for (const char* status : {"108", "109", "215", "243", "252", "257", "258", "265", "280", "286",
                               "404", "410", "587", "656", "999"})
        EXPECT_EQ(AvaliaResposta(resposta(status), {}).resultado, NaoConsultado) << status;
    for (const char* status : {"259", "264", "261"})
        EXPECT_EQ(AvaliaResposta(resposta(status), {}).resultado, Inconclusivo) << status;
}

TEST(CadastroSefaz, GatewayFailureKeepsItsTextWithoutMarkers) {
    const QString answer =
        QStringLiteral("EspdManNFeException: Falha | SEFAZ-MT fora do ar; exception interna");
    EXPECT_TRUE(ErroDoGateway(answer));
    const TXMLCadastro c = LeResposta(answer);
    EXPECT_TRUE(c.SituacaoRetorno.isEmpty());
    EXPECT_TRUE(c.SituacaoCadastro.isEmpty());
    EXPECT_EQ(c.MotivoRetorno, ": Falha  SEFAZ-MT fora do ar  interna");
    EXPECT_FALSE(ErroDoGateway(QStringLiteral("<cStat>111</cStat> Exception")));  // case matters
}

}  // namespace
