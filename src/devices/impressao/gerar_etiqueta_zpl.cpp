/*
 * Prints template (ZPL) labels from a layout row of quira_ven.layout_exp. GerarEtiquetaZPL works
 * out the resolution, loads the layout and picks the template for that resolution. It then binds
 * the statement's named parameters from the offered values and runs the statement. Each result row
 * fills the template and goes to the station's output, and the layout's use is stamped for each
 * row. ImprimirEtiquetaZPL builds the offered values from an existing query's bound parameters and
 * then calls GerarEtiquetaZPL. Errors are not caught here.
 */
#include "devices/impressao/gerar_etiqueta_zpl.h"

#include <QStringList>

#include "database/connection.h"
#include "database/query.h"
#include "database/routines/session_routines.h"
#include "database/sql_parameters.h"
#include "devices/impressao/destino_impressao.h"
#include "devices/impressao/modelo_zpl.h"
#include "devices/impressao/texto_valor_etiqueta.h"

namespace impressao {

namespace {

// Only rows with novo_layout = 1 count as template layouts, so any other layout number gives
// nullopt.
std::optional<LayoutEtiquetaZPL> leLayout(db::Connection& conn, double numeroLayout) {
    const db::Result r = conn.exec(R"(select /*PRG #7843*/ sql, layout_etiqueta,
       layout_etiqueta_300dpi, layout_etiqueta_600dpi
  from quira_ven.layout_exp
 where id_layout_exp = :id_layout_exp and novo_layout = 1)",
                                   {{"id_layout_exp", numeroLayout}});
    if (r.isEmpty()) return std::nullopt;
    return LayoutEtiquetaZPL{r.value(0, 0).toString(), r.value(0, 1).toString(),
                             r.value(0, 2).toString(), r.value(0, 3).toString()};
}

// Names are uppercased so they match the offered names regardless of how the statement writes
// them.
QStringList parametrosDoComando(const QString& sql) {
    QStringList nomes;
    for (const std::string& nome : db::translateNamedParameters(sql.toStdString()).names)
        nomes << QString::fromStdString(nome).toUpper();
    return nomes;
}

QList<ColunaEtiqueta> colunasDaLinha(const db::Result& r, int linha) {
    QList<ColunaEtiqueta> colunas;
    for (int c = 0; c < r.columnCount(); ++c)
        colunas.append({r.columnName(c).toUpper(), TextoValorEtiqueta(r.value(linha, c))});
    return colunas;
}

}  // namespace

QString ResolucaoImpressoraEstacao(db::Connection& conn, const QString& estacao) {
    const db::Value v =
        conn.scalar(R"(select /*PRG #7843*/ resolucao_impressora_zebra
  from quira_pcp.parametro_balanca
 where codigo_empresa = :codigo_empresa and estacao = :estacao)",
                    {{"codigo_empresa", rotinas::EmpresaAtual(conn)}, {"estacao", estacao}});
    // A workstation without settings, or with the resolution left empty, prints at
    // the plain 203 dpi rather than silently printing nothing.
    const QString codigo = v.toString().trimmed();
    // For example, a NULL or "  " resolution gives "1", while " 2 " gives "2".
    return codigo.isEmpty() ? QStringLiteral("1") : codigo;
}

bool GerarEtiquetaZPL(const EstacaoImpressao& estacao, const TParametrosEtiquetaList& parametros,
                      const QString& porta, const QString& sql, const QString& resolucao,
                      double numeroLayout) {
    db::Connection& conn = estacao.conn;
    const QString codigoResolucao =
        resolucao.isEmpty() ? ResolucaoImpressoraEstacao(conn, estacao.estacao) : resolucao;
    const std::optional<LayoutEtiquetaZPL> layout = leLayout(conn, numeroLayout);
    const QString modelo = ModeloDaResolucao(layout, codigoResolucao, numeroLayout);
    const QString comando = sql.isEmpty() ? layout->sql : sql;

    const QStringList nomes = parametrosDoComando(comando);
    QStringList oferecidos;
    for (int i = 0; i < parametros.Count(); ++i) oferecidos << parametros.Get(i).nome;
    VerificaParametrosEtiqueta(nomes, oferecidos, numeroLayout);
    db::Params valores;
    for (const QString& nome : nomes)
        valores.set(nome.toLower().toStdString(), parametros.GetParam(nome)->valor);

    // The connection sends every statement as one prepared statement, which the server
    // refuses when the stored text holds more than one.
    const db::Result linhas = conn.exec(comando.toStdString(), valores);
    for (int i = 0; i < linhas.rowCount(); ++i) {
        const QString etiqueta = PreencheModeloZPL(modelo, colunasDaLinha(linhas, i));
        // Blank labels are skipped, but the stamp below still runs for every row, so three rows
        // give three stamps.
        if (!etiqueta.trimmed().isEmpty()) estacao.destino.EnviarImpressora(etiqueta, porta);
        rotinas::RegistraUtilizacaoLayout(conn, numeroLayout);
    }
    // Always true; every failure surfaces as an exception.
    return true;
}

bool ImprimirEtiquetaZPL(const EstacaoImpressao& estacao, const db::Query& query,
                         const QString& porta, const QString& sql, double numeroLayout) {
    TParametrosEtiquetaList parametros;
    // Only parameters that actually have a bound value in the query are offered. The resolution is
    // left empty, so the workstation's resolution applies.
    for (const QString& nome : parametrosDoComando(query.sql()))
        if (const db::Value* v = query.params().find(nome.toLower().toStdString()))
            parametros.Add(nome, *v);
    return GerarEtiquetaZPL(estacao, parametros, porta, sql, QString(), numeroLayout);
}

}  // namespace impressao
