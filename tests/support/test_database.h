#pragma once

#include <memory>
#include <string>

namespace db {
class Connection;
}

// A fresh database of the test cluster, cloned from one of its templates and dropped
// when the object dies. Needs the pg_cluster fixture: register the test executable
// with expedicao_db_test() in CMake.
class TestDatabase {
public:
    enum class Template {
        Schema,  // the stand-in of the host's database, no rows but the host's own
        Demo,    // the stand-in and the demo plant (companies, roles, weighings...)
    };

    explicit TestDatabase(Template from = Template::Schema);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    const std::string& name() const { return name_; }
    // libpq connection string for this database. postgres is the superuser; the demo
    // roles (expedicao, consulta) log in without a password too.
    std::string conninfo(const std::string& user = "postgres") const;
    std::unique_ptr<db::Connection> connect(const std::string& user = "postgres") const;

private:
    std::string name_;
};
