#pragma once

#include <QString>

namespace impressao {

// Sends the text's UTF-8 bytes, exactly, as one raw job ("Spooler Document Name") to
// the first print queue whose name holds `fragmento` (ignoring case), or else to the
// default queue, of the CUPS scheduler the system is set up for (CUPS_SERVER, the
// client settings). Throws ErroImpressao with the scheduler's or the queue's own error
// when the job cannot be sent, and when there is neither such a queue nor a default
// one (a label is never sent to some other printer).
void EnviarImpressoraSpooler(const QString& fragmento, const QString& texto);

}  // namespace impressao
