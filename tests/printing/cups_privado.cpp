/*
 * Starts a private CUPS scheduler under a temporary folder for printing tests and adds raw queues
 * to it over IPP. The constructor creates the folder tree, the socket backend script and both
 * configuration files, then picks a free port and runs cupsd in the foreground. It polls that port
 * until a connection succeeds. On each failure it stores the reason in erro_ and returns early.
 * criaFilaRaw connects to that same port, so it needs the scheduler up. para stops the process and
 * is also run by the destructor.
 */
#include "cups_privado.h"

#include <cups/cups.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

// True only if the file opened, every byte was written and the permissions were applied; the
// default permissions are rw-r--r--.
bool escreve(const QString& caminho, const QByteArray& texto,
             QFileDevice::Permissions permissoes = QFileDevice::ReadOwner |
                                                   QFileDevice::WriteOwner |
                                                   QFileDevice::ReadGroup |
                                                   QFileDevice::ReadOther) {
    QFile f(caminho);
    return f.open(QIODevice::WriteOnly) && f.write(texto) == texto.size() &&
           f.setPermissions(permissoes);
}

// rwxr-xr-x, used for the folders and for the backend script, which must be executable.
const QFileDevice::Permissions kPastaAberta =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
    QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;

constexpr const char* kBackendSocket = R"(#!/bin/bash
# CUPS backend: copies the job to the TCP address of DEVICE_URI (socket://host:port).
if [ $# -eq 0 ]; then echo 'network socket "Unknown" "Captura TCP"'; exit 0; fi
endereco=${DEVICE_URI#socket://}
exec 3<>"/dev/tcp/${endereco%%:*}/${endereco##*:}" || exit 1
if [ -n "$6" ]; then cat "$6" >&3; else cat >&3; fi
exec 3>&-
exit 0
)";

// The server closes when s goes out of scope, so the port is only known to have been free at the
// moment it was asked for.
quint16 portaLivre() {
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

}  // namespace

CupsPrivado::CupsPrivado() {
    const QString cupsd = QStandardPaths::findExecutable("cupsd", {"/usr/sbin", "/sbin"});
    if (cupsd.isEmpty()) {
        erro_ = "cupsd is not installed";
        return;
    }
    const QDir d(dir_.path());
    // Opened to group and others because cupsd, when run as root, runs the backend as another
    // user, who must still reach these folders.
    QFile::setPermissions(d.path(), kPastaAberta);
    for (const char* pasta : {"spool", "cache", "state", "tmp", "log", "bin/backend"}) {
        d.mkpath(pasta);
        QFile::setPermissions(d.filePath(pasta), kPastaAberta);
    }
    QFile::setPermissions(d.filePath("bin"), kPastaAberta);
    // ServerBin points at the private bin, so the system's daemon helpers are linked in next to
    // the custom backend.
    QFile::link("/usr/lib/cups/daemon", d.filePath("bin/daemon"));
    escreve(d.filePath("bin/backend/socket"), kBackendSocket, kPastaAberta);

    porta_ = portaLivre();
    escreve(d.filePath("cupsd.conf"), QStringLiteral(R"(Listen 127.0.0.1:%1
LogLevel warn
Browsing Off
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
)")
                                          .arg(porta_)
                                          .toUtf8());
    escreve(d.filePath("cups-files.conf"), QStringLiteral(R"(ServerRoot %1
RequestRoot %1/spool
CacheDir %1/cache
StateDir %1/state
TempDir %1/tmp
ServerBin %1/bin
DataDir /usr/share/cups
ErrorLog %1/log/error_log
AccessLog %1/log/access_log
PageLog %1/log/page_log
)")
                                               .arg(d.path())
                                               .toUtf8());

    cupsd_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // -f keeps cupsd in the foreground as a child of QProcess, so terminate and kill in para reach
    // it.
    cupsd_.start(cupsd,
                 {"-f", "-c", d.filePath("cupsd.conf"), "-s", d.filePath("cups-files.conf")});
    if (!cupsd_.waitForStarted()) {
        erro_ = "cupsd did not start: " + cupsd_.errorString();
        return;
    }
    // Up when it accepts connections on its port.
    QDeadlineTimer prazo(30000);
    while (!prazo.hasExpired()) {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, porta_);
        if (s.waitForConnected(1000)) return;
        if (cupsd_.state() == QProcess::NotRunning) break;
        // Serves as a 100 ms pause that ends early if cupsd exits.
        cupsd_.waitForFinished(100);  // yields while the scheduler starts
    }
    QFile log(d.filePath("log/error_log"));
    log.open(QIODevice::ReadOnly);
    // The scheduler's own error log is put into the message to explain why it never accepted
    // connections.
    erro_ = "cupsd did not come up: " + QString::fromUtf8(log.readAll());
}

CupsPrivado::~CupsPrivado() { para(); }

QString CupsPrivado::servidor() const { return QStringLiteral("127.0.0.1:%1").arg(porta_); }

void CupsPrivado::para() {
    // Returns at once when cupsd never started or has already stopped, so a second call, such as
    // the one from the destructor, does nothing.
    if (cupsd_.state() == QProcess::NotRunning) return;
    cupsd_.terminate();
    if (!cupsd_.waitForFinished(10000)) {
        cupsd_.kill();
        cupsd_.waitForFinished();
    }
}

bool CupsPrivado::criaFilaRaw(const QString& nome, const QString& dispositivo,
                              bool aceitaTrabalhos) {
    // Unencrypted, blocking connection with a 10 s timeout.
    http_t* http = httpConnect2("127.0.0.1", porta_, nullptr, AF_INET, HTTP_ENCRYPTION_NEVER, 1,
                                10000, nullptr);
    if (!http) {
        erro_ = "no connection to cupsd";
        return false;
    }
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                     "/printers/%s", nome.toUtf8().constData());
    ipp_t* pedido = ippNewRequest(IPP_OP_CUPS_ADD_MODIFY_PRINTER);
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    ippAddString(pedido, IPP_TAG_PRINTER, IPP_TAG_URI, "device-uri", nullptr,
                 dispositivo.toUtf8().constData());
    ippAddBoolean(pedido, IPP_TAG_PRINTER, "printer-is-accepting-jobs", aceitaTrabalhos ? 1 : 0);
    // No driver or PPD is sent, which makes the queue raw.
    ippAddInteger(pedido, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-state", IPP_PSTATE_IDLE);
    // The response itself is unused; the outcome is read from cupsLastError.
    ippDelete(cupsDoRequest(http, pedido, "/admin/"));
    // Statuses up to ok-events-complete form the IPP success range; any higher status is an error
    // whose text goes into erro_.
    const bool ok = cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE;
    if (!ok) erro_ = QString::fromUtf8(cupsLastErrorString());
    httpClose(http);
    return ok;
}
