#pragma once

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

#include "database/session.h"

struct pg_conn;

// The module's database connection (alias Data_Base). It either shares the host's
// session (attached to the host's handle) or, when something needs the database before
// the host handed its session over, connects by itself from the workstation settings
// and runs the after-connect hook.
class DatabaseComponent : public QObject {
    Q_OBJECT
public:
    explicit DatabaseComponent(QObject* parent = nullptr);
    ~DatabaseComponent() override;

    // Lines "NAME=value"; they can only be replaced while detached.
    const QStringList& params() const { return params_; }
    void setParams(const QStringList& lines);
    QString param(const QString& name) const;

    void attach(pg_conn* handle);
    void detach();
    // Closes every dataset (screens listen to aboutToClose) and the connection.
    void close();
    bool isAttached() const { return attachedHandle_ != nullptr; }
    bool isConnected() const { return session_ != nullptr; }
    pg_conn* attachedHandle() const { return attachedHandle_; }

    // The open session; connects by itself when neither attached nor connected.
    db::Session& session();
    db::Connection& connection() { return session().main(); }

    // Connection string used when the module connects by itself.
    void setOwnConnectionInfo(std::string conninfo) { ownConninfo_ = std::move(conninfo); }
    std::function<void(db::Connection&)> afterConnect;

signals:
    void aboutToClose();

private:
    QStringList params_;
    pg_conn* attachedHandle_ = nullptr;
    std::unique_ptr<db::Session> session_;
    std::string ownConninfo_;
};
