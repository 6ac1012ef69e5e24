#pragma once

#include <libpq-fe.h>

#include <memory>
#include <string>

// The scratch database a benchmark generates its plant in: made from db/schema and the
// benchmark's own generation SQL, kept between runs and made again when either changes
// or EXPEDICAO_BENCH_FRESH=1.
namespace bench {

struct Pg {
    PGconn* conn = nullptr;
    ~Pg() {
        if (conn) PQfinish(conn);
    }
};

// Connects to `dbname` (null: the one named by the connection string).
std::unique_ptr<Pg> conecta(const std::string& conninfo, const char* dbname);
// Runs SQL text (several statements allowed) and returns the first value, if any.
std::string executa(PGconn* conn, const std::string& sql);
// Makes the database `banco` on the server of `conninfo` when missing or stale.
void preparaBanco(const std::string& conninfo, const char* banco, const std::string& geracao);

}  // namespace bench
