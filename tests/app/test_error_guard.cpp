#include <gtest/gtest.h>

#include <QObject>
#include <stdexcept>

#include "app/error_guard.h"

namespace {

class ReporterGravador : public app::ErrorReporter {
public:
    void report(const std::exception& error) override { vistos << QString::fromUtf8(error.what()); }
    QStringList vistos;
};

class GuardaDeErros : public testing::Test {
protected:
    void SetUp() override { app::setErrorReporter(&reporter_); }
    void TearDown() override { app::setErrorReporter(nullptr); }
    ReporterGravador reporter_;
    QObject emissor_;
};

// A handler connected to a signal never lets an error reach the event loop: the error
// goes to the reporter, a silent abort to nobody, and the handler may take the signal's
// arguments or none.
TEST_F(GuardaDeErros, HandlerConnectedToASignalRunsGuarded) {
    QString recebido;
    app::connectGuarded(&emissor_, &QObject::objectNameChanged, &emissor_,
                        [&](const QString& nome) {
                            recebido = nome;
                            throw std::runtime_error("falha no banco");
                        });
    app::connectGuarded(&emissor_, &QObject::objectNameChanged, &emissor_,
                        [] { app::abortSilently(); });
    EXPECT_NO_THROW(emissor_.setObjectName(QStringLiteral("B_Sair")));
    EXPECT_EQ(recebido, QStringLiteral("B_Sair"));
    EXPECT_EQ(reporter_.vistos, QStringList{QStringLiteral("falha no banco")});
}

}  // namespace
