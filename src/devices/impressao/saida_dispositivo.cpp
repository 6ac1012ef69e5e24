/*
 * Writes a byte buffer to a local character device and refuses anything else both before and after
 * opening it. It then writes in a loop until every byte is out or a step fails.
 */
#include "devices/impressao/saida_dispositivo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>

#include "devices/impressao/falha_porta.h"

namespace impressao {

namespace {

// Reads errno at once, so callers must take it before close or other calls can change it.
QString erroDoSistema() { return QString::fromLocal8Bit(std::strerror(errno)); }

[[noreturn]] void recusa() {
    throw FalhaPorta(EtapaPorta::Abrir,
                     QStringLiteral("A porta não é um dispositivo de impressora."));
}

}  // namespace

void EscreveDispositivo(const QString& caminho, const QByteArray& dados) {
    if (caminho.isEmpty() || !QDir::isAbsolutePath(caminho)) recusa();
    const QByteArray nome = QFile::encodeName(caminho);
    struct stat info {};
    // stat follows symlinks, so a link to a device is accepted. No O_CREAT or O_TRUNC is used, so
    // a missing path can never become a new file.
    if (::stat(nome.constData(), &info) != 0 || !S_ISCHR(info.st_mode)) recusa();

    // Non-blocking only while opening, so a device that waits for a peer cannot hang
    // the open; the type is checked again on what was actually opened.
    const int fd = ::open(nome.constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw FalhaPorta(EtapaPorta::Abrir, erroDoSistema());
    // Rechecks the opened descriptor, since the path could have been replaced between stat and
    // open.
    if (::fstat(fd, &info) != 0 || !S_ISCHR(info.st_mode)) {
        ::close(fd);
        recusa();
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);

    qsizetype escritos = 0;
    while (escritos < dados.size()) {
        const ssize_t n =
            ::write(fd, dados.constData() + escritos, static_cast<size_t>(dados.size() - escritos));
        // Partial writes advance the offset and an interrupted write is retried; a zero-byte write
        // counts as a failure.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const QString erro = erroDoSistema();
            ::close(fd);
            throw FalhaPorta(EtapaPorta::Escrever, erro);
        }
        escritos += n;
    }
    if (::close(fd) != 0) throw FalhaPorta(EtapaPorta::Fechar, erroDoSistema());
}

}  // namespace impressao
