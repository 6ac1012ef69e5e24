#include "config_lookup.h"

#include "database/connection.h"
#include "database/errors.h"
#include "sql_identifier.h"

namespace rotinas {

db::Value BuscaConfiguracao(db::Connection& conn, const QString& coluna) {
    const QString nome = ExigeNomeSql(coluna);
    return conn.scalar(
        ("select /*PRG #7842*/ " + nome + " from quira.config_quira limit 1").toStdString());
}

db::Value BuscaValor(db::Connection& conn, const QString& tabela, const QString& coluna,
                     const QString& colunaChave, const db::Value& chave, const QString& filtro) {
    const QString nomeTabela = ExigeNomeSql(tabela);
    const QString nomeColuna = ExigeNomeSql(coluna);
    const QString nomeChave = ExigeNomeSql(colunaChave);
    QString sql = "select /*PRG #7842*/ " + nomeColuna + " from " + nomeTabela + " where " +
                  nomeChave + " = :1";
    if (!filtro.trimmed().isEmpty()) sql += "\nand (" + filtro + ")";
    sql += "\nlimit 1";
    // The key goes as text, which the server reads as the key column's type; an empty
    // key is null, as the host's database treats ''.
    const db::Value texto = chave.isNullOrEmpty() ? db::Value() : db::Value(chave.toString());
    return conn.scalar(sql.toStdString(), {{"1", texto}});
}

int EntidadeAtiva(db::Connection& conn, double idEntidade) {
    const db::Value ativa = conn.scalar(
        " select /*PRG #7842*/ ativa \n"
        "   from quira_ven.entidade \n"
        "  where id_entidade = :id_entidade ",
        {{"id_entidade", idEntidade}});
    return static_cast<int>(ativa.toInt(0));
}

double ProximoValorSequence(db::Connection& conn, const QString& sequence) {
    const QString nome = sequence.trimmed();
    const std::string mensagem = "Sequence " + nome.toStdString() + " não existe!";
    if (!NomeSqlValido(nome)) throw db::StatementError(mensagem);
    db::Value valor;
    try {
        // to_regclass gives null for a missing relation and nextval(null) is null, so
        // a missing sequence does not break the caller's open transaction.
        valor = conn.scalar("select /*PRG #7842*/ nextval(to_regclass(:sequence)) as sequencial",
                            {{"sequence", nome}});
    } catch (const db::ConnectionLost&) {
        throw;
    } catch (const db::DatabaseError& e) {
        throw db::DatabaseError(mensagem, e.sqlState());
    }
    if (valor.isNull()) throw db::DatabaseError(mensagem, "42P01");
    return valor.toDouble();
}

}  // namespace rotinas
