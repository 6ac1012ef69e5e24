/*
 * Turns a user's filter into SQL that wraps a base query as the subquery X. colunasConsulta learns
 * the base query's columns by running it with WHERE 1 = 0 and marks the date ones.
 * montaConsultaFiltrada checks every condition's field and operator against those columns, binds
 * each value as a named parameter FILTRO_n, and adds WHERE and ORDER BY lines after fixed marker
 * comments. CriterioFiltro::texto renders the same conditions as readable text with quoted
 * literals.
 */
#include "ui/forms/criterio_filtro.h"

#include <QDate>
#include <QRegularExpression>

#include "database/errors.h"

namespace forms {
namespace {

const QString kIniciado = QStringLiteral("Iniciado por");
const QString kContendo = QStringLiteral("Contendo");
const QString kFinalizado = QStringLiteral("Finalizado por");
const QString kPeriodo = QStringLiteral("Período");

// Identifier quoting with inner quotes doubled: ab"c becomes "ab""c".
QString aspas(const QString& nome) {
    QString n = nome;
    n.replace(u'"', QStringLiteral("\"\""));
    return u'"' + n + u'"';
}

// Used only by texto; values that reach the SQL are bound, never inlined.
QString literal(const QString& valor) {
    QString v = valor;
    v.replace(u'\'', QStringLiteral("''"));
    return u'\'' + v + u'\'';
}

bool operadorDeTexto(const QString& op) {
    return op == kIniciado || op == kContendo || op == kFinalizado;
}

// The column as the query spells it; refused when the query does not return it.
const ColunaFiltro& coluna(const QList<ColunaFiltro>& colunas, const QString& campo) {
    // The match ignores case, and the column's own spelling is what goes into the SQL.
    for (const ColunaFiltro& c : colunas)
        if (c.nome.compare(campo, Qt::CaseInsensitive) == 0) return c;
    throw db::StatementError("Campo inexistente no filtro: " + campo.toStdString());
}

db::Value valorDaColuna(const ColunaFiltro& c, const QString& valor) {
    // Non-date columns bind the raw, untrimmed string.
    if (!c.data) return valor;
    const QDate d = QDate::fromString(valor.trimmed(), QStringLiteral("dd/MM/yyyy"));
    // A value in any other format, or an impossible day, throws before any SQL is built.
    if (!d.isValid())
        throw db::StatementError(
            QStringLiteral("Data Inválida!\nEstilo válido : DD/MM/AAAA").toStdString());
    return d;
}

class Montagem {
public:
    // Holds references, so params and colunas must outlive it. One Montagem serves both criteria,
    // which keeps the parameter names unique between them.
    Montagem(db::Params& params, const QList<ColunaFiltro>& colunas)
        : params_(params), colunas_(colunas) {}

    QString condicoes(const QList<CondicaoFiltro>& lista) {
        QString sql;
        for (const CondicaoFiltro& c : lista) {
            // The first condition's connector is ignored. The conditions are not grouped, so SQL
            // precedence applies: A OR B AND C runs as A OR (B AND C).
            if (!sql.isEmpty())
                sql += c.conector == CondicaoFiltro::Conector::Ou ? QStringLiteral(" OR ")
                                                                  : QStringLiteral(" AND ");
            sql += condicao(c);
        }
        return sql;
    }

private:
    QString condicao(const CondicaoFiltro& c) {
        // The operator is written verbatim into the SQL at the last return, so this list check is
        // the only thing limiting it.
        if (!operadoresFiltro().contains(c.operador))
            throw db::StatementError("Operador inválido no filtro: " + c.operador.toStdString());
        const ColunaFiltro& col = coluna(colunas_, c.campo);
        // X matches the alias given to the wrapped base query.
        const QString campo = QStringLiteral("X.") + aspas(col.nome);
        if (operadorDeTexto(c.operador)) {
            const QString v = c.valor.trimmed();
            // The value is trimmed first: "Contendo" with " ab " gives the pattern %ab%.
            const QString padrao = c.operador == kIniciado   ? v + u'%'
                                   : c.operador == kContendo ? u'%' + v + u'%'
                                                             : u'%' + v;
            // The cast lets LIKE work on numeric and date columns too.
            return QStringLiteral("CAST(%1 AS TEXT) LIKE %2").arg(campo, vincula(padrao));
        }
        // A period binds two values, both converted according to the column's type.
        if (c.operador == kPeriodo)
            return QStringLiteral("%1 BETWEEN %2 AND %3")
                .arg(campo, vincula(valorDaColuna(col, c.valor)),
                     vincula(valorDaColuna(col, c.valorFinal)));
        return QStringLiteral("%1 %2 %3")
            .arg(campo, c.operador, vincula(valorDaColuna(col, c.valor)));
    }

    QString vincula(const db::Value& valor) {
        // The counter increments before use, so the first name is FILTRO_1.
        const std::string nome = "FILTRO_" + std::to_string(++contador_);
        params_.set(nome, valor);
        return QStringLiteral(":") + QString::fromStdString(nome);
    }

    db::Params& params_;
    const QList<ColunaFiltro>& colunas_;
    int contador_ = 0;
};

}  // namespace

// The six comparison operators go into the SQL as written; the four named ones are handled by
// Montagem.
QStringList operadoresFiltro() {
    return {QStringLiteral("="),
            QStringLiteral("<>"),
            QStringLiteral("<"),
            QStringLiteral(">"),
            QStringLiteral("<="),
            QStringLiteral(">="),
            kIniciado,
            kContendo,
            kFinalizado,
            kPeriodo};
}

// Uses E and OU as connectors and shows every value as a quoted literal whatever its type, e.g.
// "NOME" Contendo 'ab'.
QString CriterioFiltro::texto() const {
    QString t;
    for (const CondicaoFiltro& c : condicoes) {
        if (!t.isEmpty())
            t += c.conector == CondicaoFiltro::Conector::Ou ? QStringLiteral(" OU ")
                                                            : QStringLiteral(" E ");
        t += aspas(c.campo) + u' ';
        if (c.operador == kPeriodo) {
            t += QStringLiteral("BETWEEN %1 AND %2").arg(literal(c.valor), literal(c.valorFinal));
        } else {
            t += c.operador + u' ' + literal(c.valor);
        }
    }
    return t;
}

QList<ColunaFiltro> colunasConsulta(db::Connection& conn, const QStringList& linhas,
                                    const db::Params& params) {
    // WHERE 1 = 0 returns no rows but still yields the column names and types; params are passed
    // because the base query may reference them.
    const QString sql = QStringLiteral("SELECT * FROM (\n") + linhas.join(u'\n') +
                        QStringLiteral("\n) X WHERE 1 = 0");
    const db::Result r = conn.exec(sql.toStdString(), params);
    QList<ColunaFiltro> colunas;
    for (int i = 0; i < r.columnCount(); ++i) {
        const db::Value::Kind k = r.columnKind(i);
        // Both Date and DateTime columns count as dates, so their values must be typed dd/MM/yyyy.
        colunas.append(
            {r.columnName(i), k == db::Value::Kind::Date || k == db::Value::Kind::DateTime});
    }
    return colunas;
}

ConsultaFiltrada montaConsultaFiltrada(const QStringList& base, db::Params params,
                                       const QList<ColunaFiltro>& colunas,
                                       const CriterioFiltro& criterio,
                                       const CriterioFiltro& extra) {
    // params arrives by value and is moved into the result, so the caller's copy gains no FILTRO_n
    // entries.
    ConsultaFiltrada r;
    Montagem montagem(params, colunas);
    QStringList partes;
    // Each non-empty criterion is parenthesized and they are joined by AND: (A OR B) AND (C), so
    // an OR in extra cannot widen criterio.
    for (const CriterioFiltro* c : {&criterio, &extra})
        if (!c->vazio()) partes << u'(' + montagem.condicoes(c->condicoes) + u')';
    QStringList ordem;
    for (const QString& item : criterio.ordem) {
        // A case-insensitive " desc" suffix marks descending order: "data DESC" gives the name
        // "data". Only criterio's order is used, and an unknown name throws.
        const bool desc = item.endsWith(QStringLiteral(" desc"), Qt::CaseInsensitive);
        const QString nome = desc ? item.left(item.size() - 5).trimmed() : item.trimmed();
        ordem << aspas(coluna(colunas, nome).nome) + (desc ? QStringLiteral(" DESC") : QString());
    }
    // The marker comments are always written, even when their clause is left out.
    r.linhas << QStringLiteral("SELECT * FROM (") << base << QStringLiteral(") X")
             << QStringLiteral("/* Clausula WHERE */");
    if (!partes.isEmpty())
        r.linhas << QStringLiteral("WHERE ") + partes.join(QStringLiteral(" AND "));
    r.linhas << QStringLiteral("/* Clausula ORDER BY */");
    if (!ordem.isEmpty())
        r.linhas << QStringLiteral("ORDER BY ") + ordem.join(QStringLiteral(", "));
    r.params = std::move(params);
    return r;
}

}  // namespace forms
