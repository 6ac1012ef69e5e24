#pragma once

#include <QString>

#include "database/errors.h"
#include "station/resultado_passo.h"

namespace estacao {

// Runs a short transaction's attempt until it ends: a serialization failure or a
// deadlock runs it again (at most `maximo` attempts, then the error goes on); a lock
// held elsewhere past the lock timeout or a lost connection becomes the result's
// refusal (tipo ConexaoPerdida for the latter). R has `tipo`, `recusa` and `tentativas`.
template <class R, class Tentativa>
R repeteTransacao(int maximo, Tentativa tentativa) {
    for (int n = 1;; ++n) {
        try {
            R r = tentativa();
            r.tentativas = n;
            return r;
        } catch (const db::SerializationFailure&) {
            if (n >= maximo) throw;
        } catch (const db::DeadlockDetected&) {
            if (n >= maximo) throw;
        } catch (const db::LockTimeout& e) {
            R r;
            r.recusa = ResultadoPasso::recusa(QString::fromStdString(e.what()), 20);
            r.tentativas = n;
            return r;
        } catch (const db::ConnectionLost& e) {
            R r;
            r.tipo = R::Tipo::ConexaoPerdida;
            r.recusa = ResultadoPasso::recusa(QString::fromStdString(e.what()), 20);
            r.tentativas = n;
            return r;
        }
    }
}

}  // namespace estacao
