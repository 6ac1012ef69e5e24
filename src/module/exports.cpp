// The module's three entry points for the host. Nothing else leaves the library, and
// no C++ exception crosses into the host: failures are logged and reported by the
// return value, which a host expecting no result may ignore.
#include <QtGlobal>
#include <exception>

#include "module_exports.h"
#include "shipping_module.h"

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

int DBSync(void* /*unused*/, void* handle, void* /*unused2*/) {
    return runForHost(
        "DBSync", [handle] { ShippingModule::instance().dbSync(static_cast<pg_conn*>(handle)); });
}

int Ex_F_ExpedicaoNovo(void* /*unused*/, unsigned char modal) {
    return runForHost("Ex_F_ExpedicaoNovo",
                      [modal] { ShippingModule::instance().openDesk(modal != 0); });
}

int LibExit(void) {
    return runForHost("LibExit", [] { ShippingModule::instance().libExit(); });
}
