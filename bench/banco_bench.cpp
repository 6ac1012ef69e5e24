/*
 * Builds the scratch database a benchmark runs against, or reuses it when it is still current.
 * preparaBanco hashes the db/schema files and the generation SQL, then compares that hash with the
 * one stored in the database's bench_marcador table. On a mismatch it drops and recreates the
 * database, loads the schema files in name order, runs the generation, analyzes, and stores the
 * new hash. conecta and executa are the libpq helpers it uses.
 */
#include "banco_bench.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <stdexcept>

namespace bench {
namespace {

// Returns full paths sorted by name, so the schema is loaded and hashed in the same order on every
// call. A missing folder gives an empty list.
QStringList arquivosEsquema() {
    QDir dir(QStringLiteral(EXPEDICAO_SOURCE_DIR "/db/schema"));
    QStringList nomes = dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    for (QString& n : nomes) n = dir.filePath(n);
    return nomes;
}

QByteArray leArquivo(const QString& arquivo) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("não abre " + arquivo.toStdString());
    return f.readAll();
}

// What the scratch database was made from.
std::string assinatura(const std::string& geracao) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString& arquivo : arquivosEsquema()) hash.addData(leArquivo(arquivo));
    // The generation SQL is hashed after the schema files, so a change to either gives a different
    // hex digest.
    hash.addData(QByteArray::fromStdString(geracao));
    return hash.result().toHex().toStdString();
}

}  // namespace

std::unique_ptr<Pg> conecta(const std::string& conninfo, const char* dbname) {
    // With expand_dbname set to 1, libpq reads the first dbname value as the whole connection
    // string. The second dbname, present only when one is given, overrides just the database name.
    const char* chaves[] = {"dbname", dbname ? "dbname" : nullptr, nullptr};
    const char* valores[] = {conninfo.c_str(), dbname, nullptr};
    auto pg = std::make_unique<Pg>();
    pg->conn = PQconnectdbParams(chaves, valores, 1);
    if (PQstatus(pg->conn) != CONNECTION_OK)
        throw std::runtime_error(std::string("conexão: ") + PQerrorMessage(pg->conn));
    return pg;
}

std::string executa(PGconn* conn, const std::string& sql) {
    PGresult* r = PQexec(conn, sql.c_str());
    const ExecStatusType s = PQresultStatus(r);
    if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK) {
        const std::string erro = PQresultErrorMessage(r);
        PQclear(r);
        throw std::runtime_error(erro + "\n" + sql.substr(0, 400));
    }
    std::string valor;
    // Commands and empty results give an empty string. With several statements, PQexec reports the
    // last one's result.
    if (s == PGRES_TUPLES_OK && PQntuples(r) > 0) valor = PQgetvalue(r, 0, 0);
    PQclear(r);
    return valor;
}

void preparaBanco(const std::string& conninfo, const char* banco, const std::string& geracao) {
    const std::string esperada = assinatura(geracao);
    auto servidor = conecta(conninfo, nullptr);
    const bool existe =
        executa(servidor->conn, std::string("select count(*) from pg_database where datname = '") +
                                    banco + "'") == "1";
    // An empty marker table yields an empty string, which never matches, so the database is
    // rebuilt.
    if (existe && std::getenv("EXPEDICAO_BENCH_FRESH") == nullptr) {
        auto pg = conecta(conninfo, banco);
        if (executa(pg->conn,
                    "select coalesce((select assinatura from public.bench_marcador), '')") ==
            esperada)
            return;
    }
    std::cerr << "bench: gerando a planta em " << banco << " (alguns minutos)...\n";
    const auto inicio = std::chrono::steady_clock::now();
    // with (force) drops the database even while other sessions are connected to it.
    executa(servidor->conn, std::string("drop database if exists ") + banco + " with (force)");
    executa(servidor->conn, std::string("create database ") + banco);

    auto pg = conecta(conninfo, banco);
    executa(pg->conn, "set client_min_messages = warning");
    for (const QString& arquivo : arquivosEsquema())
        executa(pg->conn, "begin;\n" + leArquivo(arquivo).toStdString() + "\ncommit;");
    executa(pg->conn, "begin;\n" + geracao + "\ncommit;");
    executa(pg->conn, "vacuum analyze");
    // The marker is written only after every earlier step has succeeded.
    executa(pg->conn, "create table public.bench_marcador (assinatura text)");
    executa(pg->conn, "insert into public.bench_marcador values ('" + esperada + "')");
    const auto segundos =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - inicio);
    std::cerr << "bench: planta gerada em " << segundos.count() << " s\n";
}

}  // namespace bench
