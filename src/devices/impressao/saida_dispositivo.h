#pragma once

#include <QByteArray>
#include <QString>

namespace impressao {

// Writes the bytes to a printer device given by its local path, already resolved
// from the workstation's port name. Only an absolute path to a character device
// (directly or through a symlink) is opened, for writing, without creating or
// truncating anything: a regular file, a directory, a relative path or a path that
// does not exist is refused, so no file can be overwritten through a port name.
// Throws FalhaPorta.
void EscreveDispositivo(const QString& caminho, const QByteArray& dados);

}  // namespace impressao
