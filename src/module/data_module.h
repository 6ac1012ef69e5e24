#pragma once

#include <QObject>

#include "database_component.h"
#include "language_dispatcher.h"

// The shared data module: the database connection every screen uses and the language
// dispatcher.
class TDataModule_Library : public QObject {
    Q_OBJECT
public:
    explicit TDataModule_Library(QObject* parent = nullptr);

    DatabaseComponent Database1;
    LanguageDispatcher siLangDispatcher_Main;

    // Runs on a connection the module opened by itself: takes the application role
    // (granted to the login by membership, so no role password exists anywhere; a
    // login outside it, such as a read-only account, keeps its own rights), sets
    // the session's national settings and the default company.
    void Database1AfterConnect(db::Connection& conn);
    void SetEmpresa(double empresa);

    // Role taken after connecting by itself; a setting of the installation.
    void setApplicationRole(const QString& role) { applicationRole_ = role; }

private:
    void DataModuleCreate();
    QString applicationRole_ = QStringLiteral("quira_user");
};
