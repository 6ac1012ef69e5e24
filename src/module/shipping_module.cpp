#include "shipping_module.h"

#include <QApplication>
#include <QLocale>

#include "clock_check.h"
#include "data_module.h"
#include "app/error_guard.h"
#include "database/routines/session_routines.h"
#include "ui/common/dialog_interaction.h"
#include "ui/desk/tf_expedicao_novo.h"
#include "ui/error/accounting_inconsistencies.h"
#include "ui/error/tf_erro.h"
#include "ui/search/search_forms.h"
#include "ui/station/tf_expedicao_novo_detalhe.h"

ModuleGlobals& globals() {
    static ModuleGlobals g;
    return g;
}

namespace {

int g_argc = 1;
char g_argv0[] = "K52904_TB31076";
char* g_argv[] = {g_argv0, nullptr};

template <class T>
void releaseGlobal(T*& ref) {
    T* object = ref;
    ref = nullptr;
    delete object;
}

// The loading station for the desk's current manifest, shown modally over the desk.
void openStation(TF_ExpedicaoNovo& desk, bool estorno) {
    TF_ExpedicaoNovoDetalhe station(desk.session(), fromDesk(desk), desk.interaction(), &desk);
    station.Estorno = estorno;
    station.exec();
}

}  // namespace

ShippingModule& ShippingModule::instance() {
    static ShippingModule module;
    return module;
}

ShippingModule::ShippingModule() : workstationClock([] { return QDateTime::currentDateTime(); }) {}

void ShippingModule::load() {
    if (loaded_) return;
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
    loaded_ = true;
}

void ShippingModule::dbSync(pg_conn* handle) {
    auto& g = globals();
    TF_Erro* errorForm = g.F_Erro;
    errorForm->session = [] {
        auto* dm = globals().DataModule_Library;
        return dm && dm->Database1.isConnected() ? &dm->Database1.session() : nullptr;
    };
    app::setErrorReporter(errorForm);

    DatabaseComponent& database = g.DataModule_Library->Database1;
    database.close();
    database.attach(handle);
    const QStringList params = rotinas::LeParametrosSessao(database.connection());
    database.detach();
    database.setParams(params);
    database.attach(handle);
    g.DataModule_Library->siLangDispatcher_Main.setActiveLanguageFromText(
        database.param(QStringLiteral("LANGUAGE")));
}

void ShippingModule::openDesk(bool modal) {
    auto& g = globals();
    app::Interaction& operatorUi = interaction ? *interaction : *defaultInteraction_;
    auto* desk = new TF_ExpedicaoNovo(g.DataModule_Library->Database1.session(), operatorUi);
    desk->abreEstacao = [desk](bool estorno) { openStation(*desk, estorno); };
    g.F_ExpedicaoNovo = desk;
    if (!modal) {
        desk->setAttribute(Qt::WA_DeleteOnClose, false);
        modelessDesks_.append(desk);
        desk->show();
        return;
    }
    const QDateTime server = rotinas::DataHoraServidor(g.DataModule_Library->Database1.connection());
    if (!clocksAgree(server, workstationClock())) {
        operatorUi.warn(QString::fromUtf8(kClockMismatchMessage));
    } else {
        desk->exec();
    }
    if (g.F_ExpedicaoNovo == desk) g.F_ExpedicaoNovo = nullptr;
    delete desk;
}

void ShippingModule::libExit() {
    auto& g = globals();
    app::setErrorReporter(nullptr);
    releaseGlobal(g.F_PesquisaGlobal);
    releaseGlobal(g.F_PesquisaGlobal2);
    releaseGlobal(g.F_PesquisaGlobal5);
    releaseGlobal(g.F_PesquisaGlobal5Report);
    releaseGlobal(g.F_Erro);
    releaseGlobal(g.DataModule_Library);
    loaded_ = false;
}

void ShippingModule::unload() {
    if (loaded_) libExit();
    globals().F_ExpedicaoNovo = nullptr;
    for (const auto& desk : modelessDesks_) delete desk.data();
    modelessDesks_.clear();
    defaultInteraction_.reset();
    delete ownApplication_;
    ownApplication_ = nullptr;
}
