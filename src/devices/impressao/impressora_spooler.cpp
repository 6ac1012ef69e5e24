/*
 * Sends a label as one raw CUPS job: the scheduler's queues are listed, one is picked by name
 * fragment or else the default, and a job is created, given its single document and finished.
 * Every failure is raised as ErroImpressao carrying the scheduler's last error text.
 */
#include "devices/impressao/impressora_spooler.h"

#include <cups/cups.h>

#include <memory>

#include "devices/impressao/erro_impressao.h"

namespace impressao {

namespace {

constexpr const char* kNomeDocumento = "Spooler Document Name";

QString ultimoErro() { return QString::fromUtf8(cupsLastErrorString()); }

// Owns the queue list from cupsGetDests2 and frees it on every exit from EnviarImpressoraSpooler,
// the throws included.
struct Filas {
    cups_dest_t* lista = nullptr;
    int quantidade = 0;
    ~Filas() { cupsFreeDests(quantidade, lista); }
};

// A name match wins over the default queue: with queues "Zebra" (the default) and "Generic_Lab"
// and the fragment "generic", the second is chosen.
const cups_dest_t* escolheFila(const Filas& filas, const QString& fragmento) {
    for (int i = 0; i < filas.quantidade; ++i)
        if (QString::fromUtf8(filas.lista[i].name).contains(fragmento, Qt::CaseInsensitive))
            return &filas.lista[i];
    for (int i = 0; i < filas.quantidade; ++i)
        if (filas.lista[i].is_default) return &filas.lista[i];
    return nullptr;
}

}  // namespace

void EnviarImpressoraSpooler(const QString& fragmento, const QString& texto) {
    Filas filas;
    filas.quantidade = cupsGetDests2(CUPS_HTTP_DEFAULT, &filas.lista);
    // A zero count is an error only when the scheduler reported one; with no queues and no error,
    // the search below finds nothing and the no-queue message is raised.
    if (filas.quantidade == 0 && cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE)
        throw ErroImpressao(QStringLiteral("Não foi possível consultar as filas de impressão: %1")
                                .arg(ultimoErro()));
    const cups_dest_t* fila = escolheFila(filas, fragmento);
    if (!fila)
        throw ErroImpressao(QStringLiteral("Nenhuma fila de impressão com \"%1\" no nome nem fila "
                                           "padrão encontrada. A etiqueta não foi enviada.")
                                .arg(fragmento));

    const QString nomeFila = QString::fromUtf8(fila->name);
    const auto falha = [&nomeFila] {
        return ErroImpressao(QStringLiteral("A fila de impressão %1 recusou a etiqueta: %2")
                                 .arg(nomeFila, ultimoErro()));
    };
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, fila->name, kNomeDocumento, 0, nullptr);
    if (job == 0) throw falha();
    const QByteArray dados = texto.toUtf8();
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, fila->name, job, kNomeDocumento, CUPS_FORMAT_RAW, 1) !=
            HTTP_STATUS_CONTINUE ||
        cupsWriteRequestData(CUPS_HTTP_DEFAULT, dados.constData(),
                             static_cast<size_t>(dados.size())) != HTTP_STATUS_CONTINUE) {
        // The message is built before the cleanup calls, so it keeps the failing step's error
        // rather than one from finishing or cancelling the job.
        const ErroImpressao erro = falha();
        cupsFinishDocument(CUPS_HTTP_DEFAULT, fila->name);
        cupsCancelJob2(CUPS_HTTP_DEFAULT, fila->name, job, 0);
        throw erro;
    }
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, fila->name) > IPP_STATUS_OK_EVENTS_COMPLETE)
        throw falha();
}

}  // namespace impressao
