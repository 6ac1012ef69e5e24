#include "database_component.h"

#include <stdexcept>

DatabaseComponent::DatabaseComponent(QObject* parent) : QObject(parent) {}
DatabaseComponent::~DatabaseComponent() = default;

void DatabaseComponent::setParams(const QStringList& lines) {
    if (isAttached())
        throw std::logic_error(
            "os parâmetros da conexão não podem mudar enquanto ela está anexada");
    params_ = lines;
}

QString DatabaseComponent::param(const QString& name) const {
    const QString prefix = name + QLatin1Char('=');
    for (const QString& line : params_)
        if (line.startsWith(prefix, Qt::CaseInsensitive)) return line.mid(prefix.size());
    return {};
}

void DatabaseComponent::attach(pg_conn* handle) {
    close();
    session_ = std::make_unique<db::Session>(db::Connection::adopt(handle));
    attachedHandle_ = handle;
}

void DatabaseComponent::detach() {
    session_.reset();
    attachedHandle_ = nullptr;
}

void DatabaseComponent::close() {
    emit aboutToClose();
    session_.reset();
    attachedHandle_ = nullptr;
}

db::Session& DatabaseComponent::session() {
    // A connection of the module's own that the server dropped is opened again in place
    // (screens keep references to it), so the desk goes on once the server is back. The
    // host's session is the host's to reopen.
    if (session_ && !attachedHandle_ && session_->main().reopen() && afterConnect)
        afterConnect(session_->main());
    if (!session_) {
        auto conn = db::Connection::open(ownConninfo_);
        if (afterConnect) afterConnect(*conn);
        session_ = std::make_unique<db::Session>(std::move(conn));
    }
    return *session_;
}
