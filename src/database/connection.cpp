#include "connection.h"

#include <libpq-fe.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>

#include "errors.h"
#include "session_format.h"

namespace db {
namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Type oids sent with parameters. Text goes as "unknown" so that the server reads it
// as whatever the statement compares it with, as the host's database does.
enum : Oid {
    kUnknown = 0,
    kBool = 16,
    kBytea = 17,
    kInt8 = 20,
    kDate = 1082,
    kTimestamp = 1114,
    kNumeric = 1700
};

struct EncodedParam {
    Oid type = kUnknown;
    std::string text;
    QByteArray bytes;
    bool null = true;
    bool binary = false;
};

EncodedParam encode(const Value& v, const SessionFormat& format) {
    EncodedParam p;
    p.null = v.isNull();
    switch (v.kind()) {
        case Value::Kind::Null:
            break;
        case Value::Kind::Boolean:
            p.type = kBool;
            p.text = v.toBool() ? "t" : "f";
            break;
        case Value::Kind::Integer:
            p.type = kInt8;
            p.text = std::to_string(v.toInt());
            break;
        case Value::Kind::Float:
            // Keys arrive as floating-point numbers; numeric keeps them exact and
            // converts implicitly to every number type of the host's tables.
            p.type = kNumeric;
            p.text = formatDouble(v.toDouble()).toStdString();
            break;
        case Value::Kind::Numeric:
            p.type = kNumeric;
            p.text = format.encode(v.toString());
            break;
        case Value::Kind::Text:
            p.text = format.encode(v.toString());
            break;
        case Value::Kind::Date:
            p.type = kDate;
            p.text = v.toDate().toString(Qt::ISODate).toStdString();
            break;
        case Value::Kind::DateTime:
            p.type = kTimestamp;
            p.text =
                v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toStdString();
            break;
        case Value::Kind::Bytes:
            p.type = kBytea;
            p.bytes = v.toBytes();
            p.binary = true;
            break;
    }
    return p;
}

// The options libpq used for this connection, to open another one like it.
std::vector<std::pair<std::string, std::string>> connectionOptions(PGconn* conn) {
    std::vector<std::pair<std::string, std::string>> out;
    PQconninfoOption* opts = PQconninfo(conn);
    if (!opts) return out;
    for (PQconninfoOption* o = opts; o->keyword; ++o) {
        if (o->val && *o->val) out.emplace_back(o->keyword, o->val);
    }
    PQconninfoFree(opts);
    return out;
}

// Seconds a new connection may take before it is given up, unless the connection
// string or PGCONNECT_TIMEOUT says otherwise: a server that does not answer must not
// hang the workstation.
constexpr const char* kConnectTimeoutSeconds = "10";

bool connectTimeoutFromEnvironment() {
    const char* env = std::getenv("PGCONNECT_TIMEOUT");
    return env && *env;
}

}  // namespace

Params::Params(std::initializer_list<std::pair<std::string, Value>> items) {
    for (const auto& [name, value] : items) set(name, value);
}

Params& Params::set(std::string name, Value value) {
    std::string key = lower(name);
    for (auto& item : items_) {
        if (item.first == key) {
            item.second = std::move(value);
            return *this;
        }
    }
    items_.emplace_back(std::move(key), std::move(value));
    return *this;
}

const Value* Params::find(std::string_view name) const {
    const std::string key = lower(name);
    for (const auto& item : items_)
        if (item.first == key) return &item.second;
    return nullptr;
}

Connection::Connection(pg_conn* conn, bool owns) : conn_(conn), owns_(owns) {}

Connection::~Connection() {
    if (owns_ && conn_) PQfinish(conn_);
}

namespace {
std::string trimmedError(PGconn* conn) {
    std::string message = conn ? PQerrorMessage(conn) : "sem memória";
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
        message.pop_back();
    return message;
}
}  // namespace

std::unique_ptr<Connection> Connection::open(const std::string& conninfo) {
    if (conninfo.find('\0') != std::string::npos)
        throw StatementError("Parâmetros de conexão com o caractere nulo.");
    // The connection string is expanded in place of dbname, so its own connect_timeout
    // wins over the default that comes before it.
    std::vector<const char*> keys, values;
    if (!connectTimeoutFromEnvironment()) {
        keys.push_back("connect_timeout");
        values.push_back(kConnectTimeoutSeconds);
    }
    keys.push_back("dbname");
    values.push_back(conninfo.c_str());
    keys.push_back(nullptr);
    values.push_back(nullptr);
    return finishOpening(PQconnectdbParams(keys.data(), values.data(), 1));
}

std::unique_ptr<Connection> Connection::openWithOptions(
    const std::vector<std::pair<std::string, std::string>>& options) {
    std::vector<const char*> keys, values;
    for (const auto& [k, v] : options) {
        keys.push_back(k.c_str());
        values.push_back(v.c_str());
    }
    const bool timeoutGiven = std::any_of(
        options.begin(), options.end(), [](const auto& o) { return o.first == "connect_timeout"; });
    if (!timeoutGiven && !connectTimeoutFromEnvironment()) {
        keys.push_back("connect_timeout");
        values.push_back(kConnectTimeoutSeconds);
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    return finishOpening(PQconnectdbParams(keys.data(), values.data(), 0));
}

std::unique_ptr<Connection> Connection::finishOpening(pg_conn* conn) {
    if (!conn || PQstatus(conn) != CONNECTION_OK) {
        std::string message = trimmedError(conn);
        if (conn) PQfinish(conn);
        throw ConnectionLost(kMsgFalhaConexao, "08001", message);
    }
    std::unique_ptr<Connection> c(new Connection(conn, true));
    c->prepareSession();
    return c;
}

std::unique_ptr<Connection> Connection::adopt(pg_conn* handle) {
    if (!handle || PQstatus(handle) != CONNECTION_OK)
        throw ConnectionLost(kMsgConexaoPerdidaReabrir, "08003",
                             "a conexão recebida não está aberta");
    std::unique_ptr<Connection> c(new Connection(handle, false));
    c->prepareSession();
    return c;
}

void Connection::prepareSession() {
    if (owns_) {
        // A connection of the module's own talks UTF-8 and ISO dates, and never waits
        // for a row lock longer than the lock timeout, even outside a transaction.
        if (std::string(PQparameterStatus(conn_, "client_encoding") ?: "") != "UTF8")
            PQsetClientEncoding(conn_, "UTF8");
        std::string style = PQparameterStatus(conn_, "DateStyle") ?: "";
        if (style.rfind("ISO", 0) != 0) exec("SET DateStyle = ISO, DMY");
        exec("SELECT set_config('lock_timeout', :t, false)", {{"t", lockTimeoutSetting()}});
    }
    // The host's session keeps its own settings: values are read and written in the
    // formats it reports.
    format_ = SessionFormat::of(conn_);
}

std::string Connection::lockTimeoutSetting() const {
    return std::to_string(lockTimeout_.count()) + "ms";
}

void Connection::setLockTimeout(std::chrono::milliseconds timeout) {
    lockTimeout_ = timeout;
    if (owns_) exec("SELECT set_config('lock_timeout', :t, false)", {{"t", lockTimeoutSetting()}});
}

bool Connection::isBroken() const { return PQstatus(conn_) == CONNECTION_BAD; }

bool Connection::reopen() {
    if (!owns_ || !isBroken() || depth_ != 0) return false;
    PQreset(conn_);
    prepared_.clear();
    if (PQstatus(conn_) != CONNECTION_OK)
        throw ConnectionLost(kMsgConexaoPerdidaRefeita, "08001", trimmedError(conn_));
    prepareSession();
    return true;
}

void Connection::beginTransaction() {
    // Sent in front of the transaction's first statement, in the same round trip. The
    // lock timeout holds for this transaction only, so the host's session is left as it
    // was when the transaction ends.
    pendingBegin_ = true;
}

bool Connection::dropPendingBegin() {
    const bool pending = pendingBegin_;
    pendingBegin_ = false;
    return pending;
}

std::unique_ptr<Connection> Connection::openSibling() const {
    return openWithOptions(connectionOptions(conn_));
}

std::unique_ptr<Connection> Connection::openAs(const std::string& user,
                                               const std::string& password) const {
    auto options = connectionOptions(conn_);
    std::erase_if(options, [](const auto& o) {
        return o.first == "user" || o.first == "password" || o.first == "passfile";
    });
    options.emplace_back("user", user);
    options.emplace_back("password", password);
    // Only the typed password may prove the login, never a stored one.
    options.emplace_back("passfile", "/dev/null");
    return openWithOptions(options);
}

std::string Connection::serverParameter(const char* name) const {
    const char* v = PQparameterStatus(conn_, name);
    return v ? v : "";
}

bool Connection::inTransaction() const {
    if (pendingBegin_) return true;
    PGTransactionStatusType s = PQtransactionStatus(conn_);
    return s == PQTRANS_INTRANS || s == PQTRANS_INERROR || s == PQTRANS_ACTIVE;
}

bool Connection::transactionFailed() const { return PQtransactionStatus(conn_) == PQTRANS_INERROR; }

const TranslatedSql& Connection::translated(std::string_view sql) {
    auto it = translations_.find(std::string(sql));
    if (it != translations_.end()) return it->second;
    // Screens that re-sort or re-filter make new texts; keep the cache bounded.
    if (translations_.size() >= 1024) translations_.clear();
    return translations_.emplace(std::string(sql), translateNamedParameters(sql)).first->second;
}

struct Connection::Encoded {
    std::string statement;
    std::vector<EncodedParam> params;
    std::vector<Oid> types;
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats;
    int count() const { return static_cast<int>(params.size()); }
};

std::string Connection::preparedKey(const Encoded& e) {
    std::string chave = e.statement;
    chave.push_back('\0');
    for (const Oid t : e.types) chave += std::to_string(t) + ',';
    return chave;
}

Connection::Encoded Connection::encodeStatement(std::string_view sql, const Params& params) {
    if (sql.find('\0') != std::string_view::npos)
        throw StatementError("Instrução SQL com o caractere nulo.");
    const TranslatedSql& t = translated(sql);
    const size_t n = t.names.size();
    format_ = SessionFormat::refresh(conn_, format_);
    Encoded e;
    e.params.reserve(n);
    for (const auto& name : t.names) {
        const Value* v = params.find(name);
        if (!v) throw StatementError("Parâmetro :" + name + " sem valor.");
        e.params.push_back(encode(*v, *format_));
    }
    e.statement = format_->encodeUtf8(t.sql);
    e.types.resize(n);
    e.values.resize(n);
    e.lengths.resize(n);
    e.formats.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const EncodedParam& p = e.params[i];
        e.types[i] = p.type;
        if (p.null) {
            e.values[i] = nullptr;
        } else if (p.binary) {
            e.values[i] = p.bytes.constData();
            e.lengths[i] = static_cast<int>(p.bytes.size());
            e.formats[i] = 1;
        } else {
            e.values[i] = p.text.c_str();
        }
    }
    return e;
}

namespace {

// Queries and data changes are prepared once per session; commands (transaction
// control, DDL, VACUUM and the like) run as they are sent.
bool preparable(const std::string& sql) {
    size_t i = 0;
    while (i < sql.size()) {
        if (std::isspace(static_cast<unsigned char>(sql[i]))) {
            ++i;
        } else if (sql.compare(i, 2, "--") == 0) {
            i = sql.find('\n', i);
            if (i == std::string::npos) return false;
        } else if (sql.compare(i, 2, "/*") == 0) {
            i = sql.find("*/", i);
            if (i == std::string::npos) return false;
            i += 2;
        } else {
            break;
        }
    }
    size_t fim = i;
    while (fim < sql.size() && std::isalpha(static_cast<unsigned char>(sql[fim]))) ++fim;
    std::string palavra = sql.substr(i, fim - i);
    for (char& c : palavra) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return palavra == "SELECT" || palavra == "WITH" || palavra == "INSERT" || palavra == "UPDATE" ||
           palavra == "DELETE";
}

// A session keeps at most this many prepared statements; beyond it statements run
// unprepared (screens that re-sort or re-filter make new texts).
constexpr size_t kMaxPrepared = 512;

// Names unique in the process: several connection objects may share one session (an
// adopted handle).
std::atomic<std::uint64_t> preparedNames{0};

}  // namespace

Result Connection::exec(std::string_view sql, const Params& params) {
    if (pendingBegin_) return std::move(execPipelined({{sql, &params}}).front());
    const Encoded e = encodeStatement(sql, params);
    if (preparable(e.statement)) {
        // Prepared already: one run; else prepared and run in one round trip.
        const std::string chave = preparedKey(e);
        const auto it = prepared_.find(chave);
        if (it == prepared_.end()) return std::move(execPipelined({{sql, &params}}).front());
        ++roundTrips_;
        PGresult* res = PQexecPrepared(conn_, it->second.c_str(), e.count(), e.values.data(),
                                       e.lengths.data(), e.formats.data(), 0);
        ExecStatusType status = res ? PQresultStatus(res) : PGRES_FATAL_ERROR;
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) raise(res);
        return Result(res, format_);
    }
    ++roundTrips_;
    PGresult* res = PQexecParams(conn_, e.statement.c_str(), e.count(), e.types.data(),
                                 e.values.data(), e.lengths.data(), e.formats.data(), 0);
    ExecStatusType status = res ? PQresultStatus(res) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) raise(res);
    return Result(res, format_);
}

std::vector<Result> Connection::execBatch(const std::vector<Statement>& statements) {
    std::vector<std::pair<std::string_view, const Params*>> views;
    views.reserve(statements.size());
    for (const Statement& s : statements) views.emplace_back(s.sql, &s.params);
    return execPipelined(views);
}

std::vector<Result> Connection::execPipelined(
    const std::vector<std::pair<std::string_view, const Params*>>& statements) {
    // A transaction opened by a guard starts with the batch.
    static const Params none;
    const Params lockTimeout{{"t", lockTimeoutSetting()}};
    std::vector<std::pair<std::string_view, const Params*>> all;
    const bool begins = pendingBegin_;
    if (begins) {
        all.emplace_back("BEGIN", &none);
        all.emplace_back("SELECT set_config('lock_timeout', :t, true)", &lockTimeout);
    }
    all.insert(all.end(), statements.begin(), statements.end());
    std::vector<Encoded> encoded;
    encoded.reserve(all.size());
    for (const auto& [sql, params] : all) encoded.push_back(encodeStatement(sql, *params));

    if (PQenterPipelineMode(conn_) != 1) raise(nullptr);
    ++roundTrips_;
    bool sent = true;
    // Statements not prepared yet are prepared in the same round trip; their names are
    // kept only when the whole batch succeeded.
    std::vector<bool> preparing(encoded.size(), false);
    std::vector<std::pair<std::string, std::string>> newlyPrepared;
    for (size_t i = 0; i < encoded.size() && sent; ++i) {
        const Encoded& e = encoded[i];
        const std::string* name = nullptr;
        std::string chave;
        if (preparable(e.statement)) {
            chave = preparedKey(e);
            if (const auto it = prepared_.find(chave); it != prepared_.end()) {
                name = &it->second;
            } else if (prepared_.size() + newlyPrepared.size() < kMaxPrepared) {
                newlyPrepared.emplace_back(chave, "expedicao_" + std::to_string(++preparedNames));
                name = &newlyPrepared.back().second;
                preparing[i] = true;
                if (PQsendPrepare(conn_, name->c_str(), e.statement.c_str(), e.count(),
                                  e.types.data()) != 1) {
                    sent = false;
                    break;
                }
            }
        }
        const int ok =
            name ? PQsendQueryPrepared(conn_, name->c_str(), e.count(), e.values.data(),
                                       e.lengths.data(), e.formats.data(), 0)
                 : PQsendQueryParams(conn_, e.statement.c_str(), e.count(), e.types.data(),
                                     e.values.data(), e.lengths.data(), e.formats.data(), 0);
        if (ok != 1) sent = false;
    }
    if (sent && PQpipelineSync(conn_) != 1) sent = false;
    if (!sent) {
        // The connection failed while sending; nothing of the batch can be trusted.
        PQexitPipelineMode(conn_);
        raise(nullptr);
    }

    // Every statement's result, then the synchronisation point. The first failure is
    // kept; the statements after it come back aborted.
    std::vector<Result> results;
    results.reserve(encoded.size());
    PGresult* failure = nullptr;
    bool broken = false;
    for (size_t i = 0; i < encoded.size() && !broken; ++i) {
        if (preparing[i]) {
            // The preparation's own answer comes first.
            PGresult* prep = PQgetResult(conn_);
            if (!prep) {
                broken = true;
                break;
            }
            const ExecStatusType ps = PQresultStatus(prep);
            if (ps == PGRES_COMMAND_OK) {
                PQclear(prep);
            } else if (!failure && ps != PGRES_PIPELINE_ABORTED) {
                failure = prep;
            } else {
                PQclear(prep);
            }
            while (PGresult* extra = PQgetResult(conn_)) PQclear(extra);
        }
        PGresult* res = PQgetResult(conn_);
        if (!res) {
            broken = true;
            break;
        }
        const ExecStatusType status = PQresultStatus(res);
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
            results.emplace_back(res, format_);
        } else if (!failure && status != PGRES_PIPELINE_ABORTED) {
            failure = res;
        } else {
            PQclear(res);
        }
        // The end of this statement's results.
        while (PGresult* extra = PQgetResult(conn_)) PQclear(extra);
    }
    if (!broken) {
        PGresult* sync = PQgetResult(conn_);
        if (!sync || PQresultStatus(sync) != PGRES_PIPELINE_SYNC) broken = true;
        if (sync) PQclear(sync);
    }
    PQexitPipelineMode(conn_);
    if (!broken && !failure)
        for (auto& [chave, nome] : newlyPrepared)
            prepared_.emplace(std::move(chave), std::move(nome));
    if (begins && !broken && !failure) pendingBegin_ = false;
    if (begins && (broken || failure)) pendingBegin_ = PQtransactionStatus(conn_) == PQTRANS_IDLE;
    if (failure || broken) raise(failure);
    if (begins) results.erase(results.begin(), results.begin() + 2);
    return results;
}

Value Connection::scalar(std::string_view sql, const Params& params) {
    return exec(sql, params).scalar();
}

void Connection::runScript(std::string_view sql) {
    std::string text(sql);
    if (pendingBegin_) {
        text = "BEGIN; SET LOCAL lock_timeout = '" + lockTimeoutSetting() + "'; " + text;
    }
    ++roundTrips_;
    PGresult* res = PQexec(conn_, text.c_str());
    ExecStatusType status = res ? PQresultStatus(res) : PGRES_FATAL_ERROR;
    if (pendingBegin_ && PQtransactionStatus(conn_) != PQTRANS_IDLE) pendingBegin_ = false;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) raise(res);
    PQclear(res);
}

void Connection::raise(pg_result* res) {
    static const SessionFormat utf8Iso;
    const SessionFormat& format = format_ ? *format_ : utf8Iso;
    auto field = [res, &format](int code) -> std::string {
        return format.decodeToUtf8(res ? PQresultErrorField(res, code) : nullptr);
    };
    std::string sqlState = field(PG_DIAG_SQLSTATE);
    std::string message = field(PG_DIAG_MESSAGE_PRIMARY);
    std::string detail = field(PG_DIAG_MESSAGE_DETAIL);
    std::string hint = field(PG_DIAG_MESSAGE_HINT);
    if (res) PQclear(res);
    if (message.empty()) message = format.decodeToUtf8(trimmedError(conn_).c_str());
    const bool shutdown = sqlState == "57P01" || sqlState == "57P02" || sqlState == "57P03";
    if (PQstatus(conn_) == CONNECTION_BAD || sqlState.rfind("08", 0) == 0 || shutdown) {
        // The operator reads what happened and what to do; libpq's text stays in detail.
        // A connection of the module's own is opened again by the next action; the
        // host's session can only be reconnected by the host.
        throw ConnectionLost(owns_ ? kMsgConexaoPerdidaRefeita : kMsgConexaoPerdidaReabrir,
                             sqlState.empty() ? "08006" : sqlState, message);
    }
    throwDatabaseError(message, sqlState, detail, hint);
}

}  // namespace db
