/*
 * Opens the module for its host and closes it again. load creates the shared forms and the data
 * module and sets the plain error box. dbSync attaches the host's connection and makes the error
 * form the error handler. openDesk builds a desk on that session, either modal or kept in
 * modelessDesks_. libExit and unload free everything in turn. One state_ value, moving Unloaded →
 * Loaded → Synchronised → Released, gates each entry. The objects live in globals(), where other
 * screens read them.
 */
#include "shipping_module.h"

#include <QApplication>
#include <QLocale>
#include <QScopeGuard>
#include <stdexcept>
#include <string>
#include <utility>

#include "app/error_guard.h"
#include "clock_check.h"
#include "data_module.h"
#include "database/routines/session_routines.h"
#include "ui/common/dialog_interaction.h"
#include "ui/desk/estacao_modal.h"
#include "ui/desk/tf_expedicao_novo.h"
#include "ui/error/accounting_inconsistencies.h"
#include "ui/error/plain_error_box.h"
#include "ui/error/tf_erro.h"
#include "ui/search/search_forms.h"
#include "ui/station/tf_expedicao_novo_detalhe.h"

ModuleGlobals& globals() {
    static ModuleGlobals g;
    return g;
}

namespace {

// These are kept at namespace scope because QApplication keeps references to argc and argv for as
// long as it lives.
int g_argc = 1;
char g_argv0[] = "K52904_TB31076";
char* g_argv[] = {g_argv0, nullptr};

template <class T>
void releaseGlobal(T*& ref) {
    // The reference is cleared before the delete, so code run by the destructor that reads the
    // global finds null and not a half-destroyed object.
    T* object = ref;
    ref = nullptr;
    delete object;
}

// The loading station for the manifest the desk's opening chain validated (not the
// desk's current row, which may have moved meanwhile), shown modally over the desk.
std::unique_ptr<desk::EstacaoCarregamento> createStation(TF_ExpedicaoNovo& desk,
                                                         const desk::DadosAbertura& romaneio,
                                                         bool estorno) {
    // The desk's context is the base. The manifest's sequence and company then override it, so the
    // station follows the manifest that was validated.
    estacao::ContextoEstacao contexto = fromDesk(desk);
    contexto.sequencialRomaneio = romaneio.SEQUENCIAL_ROMANEIO;
    contexto.empresaRomaneio = romaneio.CODIGO_EMPRESA;
    contexto.empresa = romaneio.codigoEmpresa;
    auto station = std::make_unique<TF_ExpedicaoNovoDetalhe>(desk.session(), std::move(contexto),
                                                             desk.interaction(), &desk);
    station->Estorno = estorno;
    return desk::estacaoModal(std::move(station));
}

}  // namespace

ShippingModule& ShippingModule::instance() {
    static ShippingModule module;
    return module;
}

// By default the workstation clock is the local current time. Tests may replace it.
ShippingModule::ShippingModule() : workstationClock([] { return QDateTime::currentDateTime(); }) {}

void ShippingModule::requireLoaded(const char* entry) const {
    // Released is checked first so that its message is distinct. Unloaded falls to the second
    // check.
    if (state_ == State::Released)
        throw std::logic_error(std::string(entry) + ": o módulo já foi liberado (LibExit)");
    if (state_ != State::Loaded && state_ != State::Synchronised)
        throw std::logic_error(std::string(entry) + ": o módulo não foi carregado");
}

void ShippingModule::requireNoModalWindow(const char* entry) const {
    if (QApplication::activeModalWidget())
        throw std::logic_error(std::string(entry) + ": há uma janela modal aberta; feche-a antes");
}

void ShippingModule::load() {
    // Once loaded this returns early. After a release, isLoaded is false, so a new load creates
    // the objects again.
    if (isLoaded()) return;
    // An application object is created only when the host has none, and only that one is deleted
    // in unload.
    if (!QApplication::instance()) ownApplication_ = new QApplication(g_argc, g_argv);
    auto& g = globals();
    g.F_PesquisaGlobal = new TF_PesquisaGlobal;
    g.F_PesquisaGlobal2 = new TF_PesquisaGlobal2;
    g.F_PesquisaGlobal5 = new TF_PesquisaGlobal5;
    g.F_PesquisaGlobal5Report = new TF_PesquisaGlobal5Report;
    g.F_Erro = new TF_Erro;
    g.F_Erro->showAccountingInconsistencies = showAccountingInconsistencies;
    g.DataModule_Library = new TDataModule_Library;
    // Dates are read and shown as dd/mm/yyyy everywhere in the module.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    defaultInteraction_ = std::make_unique<DialogInteraction>();
    plainErrors_ = std::make_unique<PlainErrorReporter>();
    // This reporter handles escaped errors until dbSync swaps in the error form.
    app::setErrorReporter(plainErrors_.get());
    state_ = State::Loaded;
}

void ShippingModule::dbSync(pg_conn* handle) {
    requireLoaded("DBSync");
    requireNoModalWindow("DBSync");
    // The desks work on the session about to be replaced.
    closeModelessDesks();
    // The state drops back here so that a throw during the hand-over leaves the module Loaded, and
    // openDesk keeps refusing until a hand-over completes.
    state_ = State::Loaded;

    auto& g = globals();
    TF_Erro* errorForm = g.F_Erro;
    // The error form gets a session only while the data module exists and its database is
    // connected. Otherwise it gets null.
    errorForm->session = [] {
        auto* dm = globals().DataModule_Library;
        return dm && dm->Database1.isConnected() ? &dm->Database1.session() : nullptr;
    };
    app::setErrorReporter(errorForm);

    DatabaseComponent& database = g.DataModule_Library->Database1;
    database.close();
    database.attach(handle);
    // The parameters are read through the attached handle. They are applied while detached, and
    // then the same handle is attached again.
    const QStringList params = rotinas::LeParametrosSessao(database.connection());
    database.detach();
    database.setParams(params);
    database.attach(handle);
    // The language comes from the LANGUAGE parameter that was just applied.
    g.DataModule_Library->siLangDispatcher_Main.setActiveLanguageFromText(
        database.param(QStringLiteral("LANGUAGE")));
    state_ = State::Synchronised;
}

void ShippingModule::openDesk(bool modal) {
    requireLoaded("Ex_F_ExpedicaoNovo");
    if (!isSynchronised())
        throw std::logic_error("Ex_F_ExpedicaoNovo: o host ainda não entregou a sessão (DBSync)");
    auto& g = globals();
    // The test seam takes precedence over the module's own dialog interaction.
    app::Interaction& operatorUi = interaction ? *interaction : *defaultInteraction_;
    auto desk =
        std::make_unique<TF_ExpedicaoNovo>(g.DataModule_Library->Database1.session(), operatorUi);
    TF_ExpedicaoNovo* opened = desk.get();
    // The lambda holds a raw pointer to the desk, so it must not outlive that desk.
    opened->criaEstacao = [opened](const desk::DadosAbertura& romaneio, bool estorno) {
        return createStation(*opened, romaneio, estorno);
    };
    // The global always names the newest desk.
    g.F_ExpedicaoNovo = opened;
    if (!modal) {
        // When such a desk is closed it is only hidden. The module deletes it in
        // closeModelessDesks, and the QPointer turns null if something else deletes it first.
        opened->setAttribute(Qt::WA_DeleteOnClose, false);
        modelessDesks_.append(opened);
        desk.release()->show();
        return;
    }
    // Freed on every way out, the clock failing to answer included.
    const auto forget = qScopeGuard([&g, opened] {
        if (g.F_ExpedicaoNovo == opened) g.F_ExpedicaoNovo = nullptr;
    });
    const QDateTime server =
        rotinas::DataHoraServidor(g.DataModule_Library->Database1.connection());
    // When the clocks disagree, the operator is warned and the desk is never shown.
    if (!clocksAgree(server, workstationClock())) {
        operatorUi.warn(QString::fromUtf8(kClockMismatchMessage));
    } else {
        opened->exec();
    }
}

void ShippingModule::closeModelessDesks() {
    auto& g = globals();
    // The member list is emptied before any delete, so nothing reached from a destructor sees the
    // old entries.
    const auto desks = std::exchange(modelessDesks_, {});
    for (const QPointer<TF_ExpedicaoNovo>& desk : desks) {
        if (!desk) continue;
        if (g.F_ExpedicaoNovo == desk) g.F_ExpedicaoNovo = nullptr;
        delete desk.data();
    }
}

void ShippingModule::libExit() {
    requireLoaded("LibExit");
    requireNoModalWindow("LibExit");
    release();
}

void ShippingModule::release() {
    auto& g = globals();
    closeModelessDesks();
    // The reporter is removed before F_Erro is freed, since F_Erro may be the installed reporter.
    app::setErrorReporter(nullptr);
    releaseGlobal(g.F_PesquisaGlobal);
    releaseGlobal(g.F_PesquisaGlobal2);
    releaseGlobal(g.F_PesquisaGlobal5);
    releaseGlobal(g.F_PesquisaGlobal5Report);
    releaseGlobal(g.F_Erro);
    releaseGlobal(g.DataModule_Library);
    state_ = State::Released;
}

void ShippingModule::unload() {
    // Release runs only when the module is loaded. The remaining cleanup always runs, which makes
    // unload harmless after libExit.
    if (isLoaded()) release();
    globals().F_ExpedicaoNovo = nullptr;
    defaultInteraction_.reset();
    plainErrors_.reset();
    // The application object goes last, after every widget has been freed.
    delete ownApplication_;
    ownApplication_ = nullptr;
}
