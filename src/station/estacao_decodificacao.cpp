/*
 * Decodes a read label into leitura_ and runs the database lookups the entry needs. The layout
 * lookups record the last key and column so refusal messages can name them. carregaFatosEntrada
 * sends the sale block, the box lookup, the composed-receipt check and Q_LoteEntrada in one batch.
 * aplicaLoteEntrada then sets emEstoque from the lot result, and dadosDaCaixa uses it to choose
 * between the lot's stored data and parsing a label from outside stock. Each step returns
 * ResultadoPasso, going on or refusing with a message and code.
 */
#include "app/interaction.h"
#include "database/connection.h"
#include "database/errors.h"
#include "database/routines/session_routines.h"
#include "database/sql_parameters.h"
#include "station/consultas_estacao.h"
#include "station/estacao_auxiliares.h"
#include "station/estacao_expedicao.h"

namespace estacao {

// ---- Layouts and lookups -----------------------------------------------------------------

const LayoutEtiqueta& EstacaoExpedicao::layout(int campoChave) {
    // The column is cleared so that a later refusal names only the key, until a caller sets a
    // column.
    ultimaChave_ = campoChave;
    ultimaColuna_.clear();
    return layouts_.layout(conexao(), campoChave);
}

// The query is closed before rebinding so open runs with the new parameters; with no row the asked
// column comes back with position and digit count zero.
ItemLayout EstacaoExpedicao::LocalizaParametros(int campoChave, const QString& coluna) {
    Q_ParametoCodigoBarras.close();
    Q_ParametoCodigoBarras.bind("CAMPO_CHAVE", campoChave).bind("COLUNA_RELACIONADA", coluna);
    const db::Result& r = Q_ParametoCodigoBarras.open(conexao());
    ultimaChave_ = campoChave;
    ultimaColuna_ = coluna;
    if (r.rowCount() == 0) return ItemLayout{coluna, 0, 0};
    return ItemLayout{r.value(0, "COLUNA_RELACIONADA").toString(),
                      static_cast<int>(r.value(0, "POSICAO").toInt()),
                      static_cast<int>(r.value(0, "QTD_DIGITOS").toInt())};
}

bool EstacaoExpedicao::imprimeEmpresaAtual() {
    // Read once into the optional imprimeEmpresa_; later calls reuse the cached answer.
    if (!imprimeEmpresa_)
        imprimeEmpresa_ = imprimeEmpresa(conexao(), rotinas::EmpresaAtual(conexao()));
    return *imprimeEmpresa_;
}

// The caller owns the returned open query; it binds CodBarra.trimmed(), so the box number must
// already be in CodBarra.
std::unique_ptr<db::Query> EstacaoExpedicao::LocalizaCodigoBarras() {
    auto q = std::make_unique<db::Query>(sql::localizaCodigoBarras());
    q->bind("NUMERO_CAIXA", CodBarra.trimmed());
    q->open(conexao());
    return q;
}

// Looks for the parameter among the names translateNamedParameters finds in the query's SQL, after
// trimming and lowercasing it, with an exact string comparison.
bool EstacaoExpedicao::ExisteParametro(const db::Query& query, const QString& parametro) {
    const db::TranslatedSql t = db::translateNamedParameters(query.sql().toStdString());
    const std::string nome = parametro.trimmed().toLower().toStdString();
    for (const std::string& n : t.names)
        if (n == nome) return true;
    return false;
}

int EstacaoExpedicao::VerificaBloqueioVenda(const QString& numeroCaixa) {
    const db::Statement s = comandoBloqueioVenda(numeroCaixa);
    // The scalar comes back as an int; the entry path refuses codes 1 and 2.
    return static_cast<int>(conexao().exec(s.sql, s.params).scalar().toInt());
}

// Built in one place so VerificaBloqueioVenda and the entry batch send the same statement.
db::Statement EstacaoExpedicao::comandoBloqueioVenda(const QString& numeroCaixa) const {
    return {sql::bloqueioVenda().join('\n').toStdString(),
            {{"CODIGO_EMPRESA", codigoEmpresa()}, {"NUMERO_CAIXA", numeroCaixa.trimmed()}}};
}

EstacaoExpedicao::FatosEntrada EstacaoExpedicao::carregaFatosEntrada(const QString& numeroCaixa) {
    const db::Params caixa{{"NUMERO_CAIXA", numeroCaixa.trimmed()}};
    Q_LoteEntrada.close();
    Q_LoteEntrada.bind("NUMERO_CAIXA", numeroCaixa).bind("CODIGO_EMPRESA", codigoEmpresa());
    // Results return in this order: block, box lot, composed receipt, then Q_LoteEntrada's rows.
    std::vector<db::Result> r = conexao().execBatch(
        {comandoBloqueioVenda(numeroCaixa),
         {sql::localizaCodigoBarras().join('\n').toStdString(), caixa},
         {sql::recepcaoProdutoComposto().join('\n').toStdString(), {{"NUMERO_CAIXA", numeroCaixa}}},
         Q_LoteEntrada.statement()});
    // The fourth result is handed to Q_LoteEntrada as if it had been opened, so aplicaLoteEntrada
    // can read it without another round trip.
    Q_LoteEntrada.adopt(std::move(r.at(3)));
    return {std::move(r.at(0)), std::move(r.at(1)), std::move(r.at(2))};
}

ResultadoPasso EstacaoExpedicao::decodificaCaixa() {
    const QString texto = CodBarra;
    const QString aparado = texto.trimmed();
    DefineDetalheMensagem(texto, QStringLiteral("0"), 0, 0, 0, 0);
    // The layout is chosen by the untrimmed label length, while the parse uses the trimmed text.
    const LayoutEtiqueta& l = layout(static_cast<int>(texto.size()));
    Recusa recusa;
    const std::optional<CaixaEtiqueta> caixa =
        caixaEtiqueta(aparado, l, imprimeEmpresaAtual(), &recusa);
    // caixaEtiqueta fills recusa when it cannot produce a box, and that refusal is returned as is.
    if (!caixa) return ResultadoPasso::recusa(recusa);
    leitura_.numeroCaixa = caixa->numeroCaixa;
    leitura_.banda = caixa->banda;
    leitura_.quantidadeEtiqueta = caixa->quantidade;
    return ResultadoPasso::continua();
}

ResultadoPasso EstacaoExpedicao::quantidadeDaEtiqueta() {
    // Manual and weighing expedition keep the quantity already in leitura_, raised to 1 when it is
    // not positive; otherwise the label's quantity is used.
    if (ExpedicaoManual || ExpedicaoPesando) {
        if (leitura_.xquantidade <= 0) leitura_.xquantidade = 1;
    } else {
        leitura_.xquantidade = leitura_.quantidadeEtiqueta;
    }
    return ResultadoPasso::continua();
}

void EstacaoExpedicao::abreLoteEntrada(const QString& numeroCaixa) {
    Q_LoteEntrada.close();
    Q_LoteEntrada.bind("NUMERO_CAIXA", numeroCaixa).bind("CODIGO_EMPRESA", codigoEmpresa());
    Q_LoteEntrada.open(conexao());
    aplicaLoteEntrada();
}

void EstacaoExpedicao::aplicaLoteEntrada() {
    const db::Result& r = Q_LoteEntrada.result();
    // A box counts as in stock when its lot query returned any row.
    leitura_.emEstoque = r.rowCount() > 0;
    if (!leitura_.emEstoque) {
        // Nothing of an earlier box's lot may steer this one (a stale origin sends an
        // unknown label to carcass weighing).
        leitura_.origemOp.clear();
        leitura_.idLoteEntrada = db::Value();
        return;
    }
    leitura_.origemOp = texto(r.value(0, "ORIGEM_OP"));
    // A disabled date control shows the lot's production date.
    if (!controles_.habilitado("AdrockDateTimeEdit1"))
        controles_["AdrockDateTimeEdit1"].data = r.value(0, "DATA_PRODUCAO").toDate();
}

ResultadoPasso EstacaoExpedicao::dadosDaCaixa(const db::Result& lote) {
    return leitura_.emEstoque ? dadosDoLote(lote) : decodificaEtiquetaExterna();
}

ResultadoPasso EstacaoExpedicao::dadosDoLote(const db::Result& r) {
    Leitura& l = leitura_;
    l.idLoteEntrada = r.value(0, "ID_LOTE_ENTRADA");
    l.codigoProduto = texto(r.value(0, "CODIGO_PRODUTO"));
    l.sequencialProduto = r.value(0, "SEQUENCIAL_PRODUTO");
    l.descricaoProduto = r.value(0, "DESCRICAO").toString();
    l.diasValidade = static_cast<int>(r.value(0, "DIAS_VALIDADE").toInt());
    l.numeroLote = r.value(0, "NUMERO_LOTE").toString();
    l.codigoAlmoxarifado = r.value(0, "CODIGO_ALMOXARIFADO");
    l.idEnderecoAlmoxarifado = r.value(0, "ID_ENDERECO_ALMOXARIFADO");
    if (!ExpedicaoManual && !ExpedicaoPesando) {
        // With APURACAO_QUANTIDADE_EXPEDIDA equal to 1 the lot's quantity is shipped, otherwise 1;
        // a quantity of 0 or less becomes 1.
        l.xquantidade = r.value(0, "APURACAO_QUANTIDADE_EXPEDIDA").toDouble() == 1
                            ? r.value(0, "QUANTIDADE").toDouble()
                            : 1;
        if (l.xquantidade <= 0) l.xquantidade = 1;
    }
    l.dataProducao = r.value(0, "DATA_IMPRESSA").toDate();
    // A date the operator turned on in a visible, enabled control overrides the printed production
    // date.
    if (controles_.visivel("AdrockDateTimeEdit1") && controles_.habilitado("AdrockDateTimeEdit1") &&
        dataProducaoInformada.isValid())
        l.dataProducao = dataProducaoInformada;
    const QDate validade = r.value(0, "DATA_VALIDADE").toDate();
    // Without a stored validity date it is production plus DIAS_VALIDADE, for example a date plus
    // 10 days.
    l.dataValidade = validade.isValid() ? validade : l.dataProducao.addDays(l.diasValidade);
    // The weighing flows and multi-label readings set the weight themselves; otherwise
    // PESO_EXPEDIDO wins when positive, else PESO.
    if (!pesandoGancheira && !LendoMultiplasEtiquetas && !vLendoPalletTendal) {
        const double expedido = r.value(0, "PESO_EXPEDIDO").toDouble();
        l.peso = expedido > 0 ? expedido : r.value(0, "PESO").toDouble();
    }
    // The gross weight adds the lot's total tare to the net weight.
    l.vPesoBrutoLE = l.peso + r.value(0, "TARA_TOTAL").toDouble();
    if (l.peso == 0) return ResultadoPasso::recusa(recusaPesoZero());
    return ResultadoPasso::continua();
}

ResultadoPasso EstacaoExpedicao::produtoDaEtiquetaExterna(const QString& ean) {
    Leitura& l = leitura_;
    db::Result produto;
    // Tries the suffix pattern first, then the prefix pattern, stopping at the first one that
    // finds a product; an empty EAN skips both.
    for (const QString& padrao : {padraoEanSufixo(ean), padraoEanPrefixo(ean)}) {
        if (ean.isEmpty()) break;
        db::Query q(sql::produtoEan());
        q.bind("PADRAO", padrao);
        produto = q.open(conexao());
        if (produto.rowCount() > 0) break;
    }
    if (produto.rowCount() == 0) return ResultadoPasso::recusa(msgEanNaoCadastrado(), 18);
    l.codigoProduto = texto(produto.value(0, "CODIGO_PRODUTO"));
    l.sequencialProduto = produto.value(0, "SEQUENCIAL_PRODUTO");
    l.descricaoProduto = produto.value(0, "DESCRICAO").toString();
    l.diasValidade = static_cast<int>(produto.value(0, "DIAS_VALIDADE").toInt());
    l.v_sexo_produto = produto.value(0, "SEXO").toString();

    db::Query estorno(sql::verificaEstorno());
    estorno.bind("NUMERO_CAIXA", l.numeroCaixa);
    const db::Result& e = estorno.open(conexao());
    // A reversed box is refused with its date, with the time left out when the reversal was
    // stamped at midnight.
    if (e.rowCount() > 0) {
        const QDateTime quando = e.value(0, "DATA_ESTORNO").toDateTime();
        const QString data = quando.time() == QTime(0, 0)
                                 ? quando.toString(QStringLiteral("dd/MM/yyyy"))
                                 : quando.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        return ResultadoPasso::recusa(QStringLiteral("Caixa Estornada no dia ") + data +
                                          QStringLiteral(" por ") +
                                          e.value(0, "USUARIO_ESTORNO").toString(),
                                      14);
    }
    // In reader mode, for a product whose PERMITE_TENDAL is 0 with details loaded, the label must
    // have a lot entry in stock.
    if (modoLeitor() && detalheProduto("PERMITE_TENDAL").toDouble() == 0 &&
        Q_DetalhesProduto.isOpen() && Q_DetalhesProduto.result().rowCount() > 0) {
        db::Query verifica(sql::verificaLoteEntrada());
        verifica.bind("NUMERO_CAIXA", l.numeroCaixa).bind("CODIGO_EMPRESA", codigoEmpresa());
        if (verifica.open(conexao()).rowCount() == 0)
            return ResultadoPasso::recusa(QStringLiteral("Etiqueta não Localizada no Estoque!"),
                                          21);
    }
    return ResultadoPasso::continua();
}

ResultadoPasso EstacaoExpedicao::decodificaEtiquetaExterna() {
    const QString aparado = CodBarra.trimmed();
    Leitura& l = leitura_;
    const EtiquetaForaDoEstoque etiqueta = etiquetaForaDoEstoque(
        aparado, layout(static_cast<int>(CodBarra.size())), l.peso, relogio().today());
    const bool semEtiqueta = detalheProduto("PRODUTO_SEM_ETIQUETA").toDouble() == 1;
    if (semEtiqueta) {
        // A product shipped without labels: the product on the panel.
        l.codigoProduto = codigoProdutoMostrado_;
        l.sequencialProduto = detalheProduto("SEQUENCIAL_PRODUTO");
        l.diasValidade = static_cast<int>(detalheProduto("DIAS_VALIDADE").toInt());
        l.v_sexo_produto = detalheProduto("SEXO").toString();
    } else {
        // A label the product lookups cannot make sense of names no valid product; a
        // lost connection is not the label's fault and goes on up.
        try {
            const ResultadoPasso produto = produtoDaEtiquetaExterna(etiqueta.ean);
            if (produto.recusou()) return produto;
        } catch (const db::ConnectionLost&) {
            throw;
        } catch (const std::exception&) {
            return ResultadoPasso::recusa(msgProdutoInvalido(), 28);
        }
    }

    // Weight (not when the weighing flows set it, nor for a product without labels).
    if (!pesandoGancheira && !LendoMultiplasEtiquetas && !vLendoPalletTendal && !semEtiqueta) {
        // A label whose weight cannot be read is refused with the reason the parser gave.
        if (!etiqueta.peso) return ResultadoPasso::recusa(etiqueta.recusaPeso);
        l.peso = etiqueta.peso->peso;
    }
    // Labels from outside stock carry no tare, so gross equals net.
    l.vPesoBrutoLE = l.peso;

    // Production date and validity.
    if (!etiqueta.dataProducao) return ResultadoPasso::recusa(etiqueta.recusaData);
    l.dataProducao = *etiqueta.dataProducao;
    // Validity is production date plus the product's days, for example a date plus 10 days.
    l.dataValidade = l.dataProducao.addDays(l.diasValidade);
    return ResultadoPasso::continua();
}

}  // namespace estacao
