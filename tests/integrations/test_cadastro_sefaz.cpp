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
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodificaEntidadesHtml(QString::fromUtf8(c.in)), QString::fromUtf8(c.out))
            << c.in;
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
        ResultCase{"Status112WithoutBlocks", resposta("112"), "999", Habilitado, ""},
        ResultCase{"OtherRegistryStatus", resposta("259"), "", Inconclusivo, ""},
        ResultCase{"GatewayException",
                   QStringLiteral("java.lang.EXCEPTION: <cStat>999</cStat> timeout"), "",
                   NaoConsultado, ""},
        ResultCase{"EmptyAnswer", QString(), "", NaoConsultado, ""},
        ResultCase{"NotARegistryAnswer", QStringLiteral("<html>Bad gateway</html>"), "",
                   NaoConsultado, ""}),
    [](const testing::TestParamInfo<ResultCase>& info) { return std::string(info.param.name); });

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
