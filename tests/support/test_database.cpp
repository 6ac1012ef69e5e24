/*
 * Gives each test object its own PostgreSQL database, copied from a template on a cluster found
 * through environment variables, and drops it when the object is destroyed. Creating and dropping
 * go through a short-lived superuser libpq connection to the postgres database. conninfo and
 * connect then reach the test's own database as any given user.
 */
#include "support/test_database.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <stdexcept>

#include "database/connection.h"

namespace {

std::string environment(const char* name, const char* fallback = nullptr) {
    const char* value = std::getenv(name);
    // An empty value counts as unset.
    if (value && *value) return value;
    if (fallback) return fallback;
    throw std::runtime_error(std::string(name) +
                             " is not set: database tests run through ctest, which starts the "
                             "test cluster (fixture pg_cluster)");
}

// Quotes a libpq connection-string value: O'x becomes 'O\'x'.
std::string quoted(const std::string& value) {
    std::string out = "'";
    for (char c : value) {
        if (c == '\'' || c == '\\') out += '\\';
        out += c;
    }
    return out + "'";
}

std::string serverConninfo(const std::string& dbname, const std::string& user) {
    // The socket directory may be a symbolic link to a shorter path; libpq limits
    // the length of the path it is given.
    std::error_code ignored;
    std::filesystem::path host = environment("EXPEDICAO_TEST_PGHOST");
    std::filesystem::path resolved = std::filesystem::canonical(host, ignored);
    // If the path cannot be resolved, it is used as given; the port defaults to 5432.
    return "host=" + quoted(resolved.empty() ? host.string() : resolved.string()) +
           " port=" + environment("EXPEDICAO_TEST_PGPORT", "5432") + " dbname=" + quoted(dbname) +
           " user=" + quoted(user);
}

// Runs one statement as the superuser on the maintenance database.
void administer(const std::string& sql) {
    PGconn* conn = PQconnectdb(serverConninfo("postgres", "postgres").c_str());
    std::string error;
    if (PQstatus(conn) != CONNECTION_OK) {
        error = PQerrorMessage(conn);
    } else {
        PGresult* res = PQexec(conn, sql.c_str());
        if (PQresultStatus(res) != PGRES_COMMAND_OK) error = PQresultErrorMessage(res);
        PQclear(res);
    }
    // The connection is finished before any throw, so it is released on both paths.
    PQfinish(conn);
    if (!error.empty()) throw std::runtime_error(sql + ": " + error);
}

std::string uniqueName() {
    static std::atomic<unsigned> counter{0};
    std::random_device random;
    // The process id, a per-process counter and a random part keep names apart across parallel
    // test processes and across objects in one process. The name holds only lowercase letters,
    // digits and underscores, so it can go into SQL unquoted.
    return "t_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + "_" +
           std::to_string(random() % 1000000);
}

}  // namespace

TestDatabase::TestDatabase(Template from) : name_(uniqueName()) {
    const char* source = from == Template::Demo ? "expedicao_demo_template" : "expedicao_template";
    // A file copy of the small template is quicker than the default WAL-logged copy on
    // the test cluster, which runs without fsync.
    administer("CREATE DATABASE " + name_ + " TEMPLATE " + source + " STRATEGY FILE_COPY");
}

TestDatabase::~TestDatabase() {
    try {
        // WITH (FORCE) ends sessions still connected. The destructor must not throw, so errors are
        // only printed.
        administer("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
    } catch (const std::exception& e) {
        std::cerr << "TestDatabase: " << e.what() << '\n';
    }
}

std::string TestDatabase::conninfo(const std::string& user) const {
    return serverConninfo(name_, user);
}

std::unique_ptr<db::Connection> TestDatabase::connect(const std::string& user) const {
    return db::Connection::open(conninfo(user));
}
