// The module's three entry points for the host. Nothing else leaves the library, and
// no C++ exception crosses into the host: failures are logged and reported by the
// return value, which a host expecting no result may ignore.
#include <QtGlobal>
#include <exception>

#include "shipping_module.h"

#define EXPEDICAO_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

template <class F>
int runForHost(const char* entry, F&& f) noexcept {
    try {
        f();
        return 0;
    } catch (const std::exception& e) {
        qWarning("%s: %s", entry, e.what());
    } catch (...) {
        qWarning("%s: erro desconhecido", entry);
    }
    return 1;
}

__attribute__((constructor)) void moduleLoaded() {
    runForHost("load", [] { ShippingModule::instance().load(); });
}

__attribute__((destructor)) void moduleUnloaded() {
    runForHost("unload", [] { ShippingModule::instance().unload(); });
}

}  // namespace

// Adopts the host's open PostgreSQL connection (a PGconn*) given in the second position.
EXPEDICAO_EXPORT int DBSync(void* /*unused*/, void* handle, void* /*unused*/) {
    return runForHost("DBSync", [handle] {
        ShippingModule::instance().dbSync(static_cast<pg_conn*>(handle));
    });
}

// Opens the shipping desk; a non-zero flag shows it modally.
EXPEDICAO_EXPORT int Ex_F_ExpedicaoNovo(void* /*unused*/, unsigned char modal) {
    return runForHost("Ex_F_ExpedicaoNovo",
                      [modal] { ShippingModule::instance().openDesk(modal != 0); });
}

EXPEDICAO_EXPORT int LibExit() {
    return runForHost("LibExit", [] { ShippingModule::instance().libExit(); });
}
