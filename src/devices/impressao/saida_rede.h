#pragma once

#include <QByteArray>
#include <QString>

namespace impressao {

// True for a network printer address: "socket://host:port" or "tcp://host:port" (any
// case; port 9100 when left out).
bool EnderecoRede(const QString& porta);

// Sends the bytes to a network label printer and closes the connection. Each step
// waits at most `esperaMs`. Throws FalhaPorta.
void EscreveRede(const QString& endereco, const QByteArray& dados, int esperaMs);

}  // namespace impressao
