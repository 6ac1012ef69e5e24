#include <gtest/gtest.h>

#include <QObject>
#include <stdexcept>

#include "app/error_guard.h"
#include "support/erros_gravados.h"

namespace {

class GuardaDeErros : public testing::Test {
protected:
    ErrosGravados reporter_;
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
    EXPECT_EQ(reporter_.erros, QStringList{QStringLiteral("falha no banco")});
}

}  // namespace
