#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A CUPS scheduler of the test's own: its own folder, a local port the system picked,
// no root needed (run as root, it drops to its usual user for the backend). Its
// "socket" backend is a small script that copies each job to the TCP address of the
// queue's device ("socket://127.0.0.1:port"), so the capture server sees exactly what
// the spooler sent.
class CupsPrivado {
public:
    CupsPrivado();
    ~CupsPrivado();
    CupsPrivado(const CupsPrivado&) = delete;
    CupsPrivado& operator=(const CupsPrivado&) = delete;

    // Empty when the scheduler is up; else why not.
    const QString& erro() const { return erro_; }
    // "127.0.0.1:port", for cupsSetServer.
    QString servidor() const;
    // Adds a raw queue (no driver) that sends to `dispositivo`; false with erro().
    bool criaFilaRaw(const QString& nome, const QString& dispositivo, bool aceitaTrabalhos = true);
    void para();

private:
    QTemporaryDir dir_;
    QProcess cupsd_;
    quint16 porta_ = 0;
    QString erro_;
};
