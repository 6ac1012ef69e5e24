/*
 * Owns the station's scale, its optional file-fed scale and the serial reader, and writes their
 * effects into the station's controls. Changes are merged into one mudou() signal per pass of the
 * event loop. The constructor registers the reader port and this object on the station; the
 * destructor closes every port and unregisters only what still points here. Device events and
 * warnings run under EstacaoOcupada, which suspends the serial reader so labels queue until the
 * action ends. Mode set-up loads the peripheral parametrization, configures the weighing routines
 * and connects the scale. sincroniza copies the station's state into the shared EstadoPesagem
 * those routines read. Port settings come from the open port first, then the saved local settings,
 * then the parametrization.
 */
#include "station/dispositivos_estacao.h"

#include <QFileInfo>

#include "app/error_guard.h"
#include "database/connection.h"
#include "devices/balancas_estacao.h"
#include "devices/configuracao_serial.h"
#include "devices/sons_estacao.h"
#include "station/estacao_expedicao.h"

namespace estacao {

namespace {
// Caption of every warning raised through avisa.
const QString kAdvertencia = QStringLiteral(".:: Advertência ::.");
// The section of the local settings that keeps the reader port's settings.
const QString kComponenteLeitor = QStringLiteral("ComPortLeitor");
}  // namespace

// Members are built in declaration order, and estado_ is declared before balanca_, so the scale
// receives an already constructed state.
DispositivosEstacao::DispositivosEstacao(EstacaoExpedicao& estacao, devices::PortasLocais portas,
                                         QObject* parent)
    : QObject(parent),
      estacao_(estacao),
      portas_(portas),
      balanca_(estado_, *this, portas),
      leitor_(*this, portas) {
    connect(&balanca_, &devices::BalancaEstacao::aviso, this, &DispositivosEstacao::avisa);
    tmrPesoConfirmado_.setSingleShot(true);
    tmrPesoConfirmado_.setInterval(kTempoPesoConfirmado);
    // Single shot: LblPesoConfirmado is hidden kTempoPesoConfirmado (5000 ms) after the last
    // start, and the window is told to redraw.
    connect(&tmrPesoConfirmado_, &QTimer::timeout, this, [this] {
        estacao_.controles()["LblPesoConfirmado"].visivel = false;
        agendaMudanca();
    });
    const QString arquivo = portas_.arquivoBalanca(estacao_.contexto().arquivo_balanca);
    // The file-fed scale exists only when the context names a non-blank file and portas_ resolves
    // it to a non-empty path; otherwise arquivo_ stays null and every b_Liga path does nothing.
    if (!estacao_.contexto().arquivo_balanca.trimmed().isEmpty() && !arquivo.isEmpty())
        arquivo_ = std::make_unique<devices::BalancaArquivo>(estado_, *this, arquivo);
    estacao_.setLeitorSerial(&leitor_.porta());
    estacao_.setDispositivos(this);
}

DispositivosEstacao::~DispositivosEstacao() {
    fecha();
    // Pointers are cleared only when they still point here, so another DispositivosEstacao
    // registered later stays hooked.
    if (estacao_.dispositivos() == this) estacao_.setDispositivos(nullptr);
    if (estacao_.leitorSerial() == &leitor_.porta()) estacao_.setLeitorSerial(nullptr);
}

void DispositivosEstacao::executa(const std::function<void()>& acao) {
    // The guard suspends the serial reader for the whole action; its destructor resumes the reader
    // even when the action throws.
    const EstacaoOcupada ocupada(this);
    if (executor_) {
        executor_(acao);
    } else {
        app::guarded(acao);
    }
}

void DispositivosEstacao::avisa(const QString& mensagem) {
    const EstacaoOcupada ocupada(this);
    estacao_.operador().warn(mensagem, kAdvertencia);
}

void DispositivosEstacao::agendaMudanca() {
    // Several control changes in one pass give a single mudou(). The flag is cleared before
    // emitting, so a change made by a slot of mudou() schedules another signal.
    if (mudancaAgendada_) return;
    mudancaAgendada_ = true;
    // With this as context, the queued lambda is dropped if the object is destroyed first.
    QTimer::singleShot(0, this, [this] {
        mudancaAgendada_ = false;
        emit mudou();
    });
}

// ---- Start-up and modes ----------------------------------------------------------------

devices::TParametrizacaoPeriferico DispositivosEstacao::carrega(const db::Value& empresa,
                                                                double idItem) {
    // The terminal name is upper-cased, and both the company and the item are converted to int.
    return devices::CarregaParametrizacaoPeriferico(
        estacao_.conexao(), static_cast<int>(empresa.toInt()),
        estacao_.contexto().nomeTerminal.toUpper(), static_cast<int>(idItem));
}

void DispositivosEstacao::carregaParametrizacao() {
    // The parametrization is stored first, because the routines and the frame delimiters are
    // configured from the stored copy.
    parametroPeriferico_ =
        carrega(estacao_.codigoEmpresa(), estacao_.idParametroBalancaItem.toDouble());
    balanca_.rotinas().configura(parametroPeriferico_);
    balanca_.portaSerial().defineDelimitadores(
        devices::delimitador(parametroPeriferico_.CaracterInicio),
        devices::delimitador(parametroPeriferico_.CaracterFim), true);
}

void DispositivosEstacao::conectaBalancaEscolhida() {
    carregaParametrizacao();
    // A terminal flagged as having no serial port is not connected, yet weighing is still marked
    // active.
    if (parametroPeriferico_.TerminalSemPortaSerial == 0)
        balanca_.ConectaBalanca(parametroPeriferico_, &estacao_.conexao());
    estacao_.pesagemAtiva = true;
}

void DispositivosEstacao::configuraModo() {
    Controles& c = estacao_.controles();
    const bool temBalancas =
        estacao_.qryBalanca.isOpen() && estacao_.qryBalanca.result().rowCount() > 0;
    if (estacao_.modoLeitor()) {
        estacao_.pesagemAtiva = false;
        ledConfirma(false);
        habilitaConfirma(false);
        c["b_Liga"].marcado = false;
        c["b_Liga"].habilitado = false;
        // Reader mode switches off the file-fed scale, so no weight arrives while labels are read.
        if (arquivo_) arquivo_->Desliga();
        c["cmbBalanca"].visivel = false;
        c["lblBalanca"].visivel = false;
    } else {
        if (arquivo_) {
            c["b_Liga"].visivel = true;
            c["b_Liga"].habilitado = true;
        } else {
            c["b_Liga"].visivel = false;
            // Without a file-fed scale, the first scale row of qryBalanca is connected, or a null
            // item when there is none. The warning appears only when there are no rows and the
            // parametrization is not marked Parametrizado.
            estacao_.idParametroBalancaItem =
                temBalancas ? estacao_.qryBalanca.result().first("ID_PARAMETRO_BALANCA_ITEM")
                            : db::Value();
            conectaBalancaEscolhida();
            if (!temBalancas && !parametroPeriferico_.Parametrizado)
                avisa(devices::mensagemEstacaoNaoParametrizada(estacao_.contexto().nomeTerminal));
        }
        estado_.Nova_Pesagem =
            estacao_.Q_LinhaProducao.isOpen() && estacao_.Q_LinhaProducao.result().rowCount() > 0;
        ledConfirma(false);
        habilitaConfirma(false);
        c["cmbBalanca"].visivel = true;
        c["lblBalanca"].visivel = true;
        // The combo is enabled unless exactly one scale row exists: 0 or 2 rows enable it, 1 row
        // disables it, and a closed query disables it.
        c["cmbBalanca"].habilitado =
            estacao_.qryBalanca.isOpen() && estacao_.qryBalanca.result().rowCount() != 1;
    }
    estacao_.gravarDataabateLoteEntrada = !estacao_.modoLeitor();
}

void DispositivosEstacao::rbEmbarqueClick() {
    // Forgetting the last reader error lets the same error show again after a mode change.
    ultimoAvisoLeitor_.clear();
    estacao_.ConfiguraModoLeitura();
    estacao_.ConfiguraPainelModo();
    configuraModo();
}

void DispositivosEstacao::abrirConexaoLeitor() {
    // The reader's parametrization is loaded once with item 0 and cached; the copy below keeps the
    // TipoLeitor override out of the cache.
    if (!parametroLeitor_) parametroLeitor_ = carrega(estacao_.contexto().empresaRomaneio, 0);
    // The reader takes the workstation row's type as the station read it.
    devices::TParametrizacaoPeriferico p = *parametroLeitor_;
    p.TipoLeitor = estacao_.tipoLeitorEstacao();
    const QString erro = leitor_.abrirConexaoLeitor(p);
    // Sound flags are refreshed on every call, whether or not the port opened.
    estacao_.playerOkHabilitado = QFileInfo::exists(devices::arquivoSomOK(portas_));
    estacao_.playerPedidoHabilitado = QFileInfo::exists(devices::arquivoSomPedido(portas_));
    // An error equal to the last one shown stays silent, and a successful open forgets it. For
    // example, failing with X shows X, failing with X again shows nothing, opening clears it, and
    // failing with X later shows X again.
    if (erro.isEmpty() || erro == ultimoAvisoLeitor_) {
        if (erro.isEmpty()) ultimoAvisoLeitor_.clear();
        return;
    }
    ultimoAvisoLeitor_ = erro;
    // The no-port message goes to MostraMensagemExpedicao with 20 and true instead of a warning
    // dialog.
    if (erro == devices::mensagemLeitorSemPorta()) {
        estacao_.MostraMensagemExpedicao(erro, 20, true);
    } else {
        avisa(erro);
    }
}

void DispositivosEstacao::cmbBalancaClick(const db::Value& idParametroBalancaItem) {
    estacao_.idParametroBalancaItem = idParametroBalancaItem;
    conectaBalancaEscolhida();
    // Focus moves only when the station reports NumEdit3 as focusable.
    if (estacao_.controles().podeFocar("NumEdit3")) estacao_.controles().focaliza("NumEdit3");
}

void DispositivosEstacao::sincroniza(bool loteInformado) {
    devices::EstadoPesagem& e = estado_;
    const Controles& c = estacao_.controles();
    e.pesagemAtiva = estacao_.pesagemAtiva;
    e.produtoCarregado =
        estacao_.Q_DetalhesProduto.isOpen() && estacao_.Q_DetalhesProduto.result().rowCount() > 0;
    e.pesaAutomatico = c.marcado("cbPesaAutomatico");
    e.valorTara = devices::PesoExato::deDouble(estacao_.valorTara);
    e.limitePeso = devices::PesoExato::deDouble(estacao_.detalheProduto("LIMITE_PESO").toDouble());
    e.origemOp = estacao_.leitura().origemOp;
    e.Estorno = estacao_.Estorno;
    e.terminalUtilizaRfid = estacao_.terminal_utiliza_rfid;
    e.LeuTag = estacao_.LeuTag;
    e.temLinhaProducao =
        estacao_.Q_LinhaProducao.isOpen() && estacao_.Q_LinhaProducao.result().rowCount() > 0;
    // Both switches count as on only when the sale parameter equals 1.
    e.desabEstabilizacao = estacao_.parametroVenda("DESAB_ESTABILIZACAO_PESAGEM").toDouble() == 1;
    e.exigeProdutoInformado =
        !estacao_.modoLeitor() && estacao_.parametroVenda("UTILIZA_ETIQUETA_RAST").toDouble() == 1;
    e.produtoInformado = !estacao_.produtoMostrado().isEmpty();
    e.loteInformado = loteInformado;
    // A refused reading switched b_Liga off.
    if (arquivo_ && arquivo_->ligado() && !c.marcado("b_Liga")) arquivo_->Desliga();
}

void DispositivosEstacao::b_LigaClick(bool ligado) {
    if (!arquivo_) return;
    if (ligado) {
        arquivo_->Liga();
        return;
    }
    arquivo_->Desliga();
    Controles& c = estacao_.controles();
    // METODO_C puts focus back on NumEdit3 and any other method on NumEdit1, and only when that
    // field is enabled.
    const char* campo = estacao_.metodo.trimmed() != u"METODO_C" ? "NumEdit1" : "NumEdit3";
    if (c.habilitado(campo)) c.focaliza(campo);
}

void DispositivosEstacao::B_ConfirmaClick() {
    if (!estacao_.controles().habilitado("B_Confirma")) return;
    // A disabled button, a missing confirmation or one returning false leaves the state, LED and
    // button as they are.
    if (!confirmacao_ || !confirmacao_()) return;
    // The load is stored: the scale must show 0 (or less than the product's threshold)
    // before the next one may be confirmed.
    estado_.Nova_Pesagem = false;
    ledConfirma(false);
    habilitaConfirma(false);
    if (arquivo_) arquivo_->confirmacaoEncerrada();
    mostraPesoConfirmado();
}

void DispositivosEstacao::B_DesativaClick() {
    if (arquivo_) return;  // the file-fed scale has b_Liga
    static const QString desativar = QStringLiteral("Desativar - F6");
    Controles& c = estacao_.controles();
    // An unset title counts as "Desativar - F6", so the first press deactivates weighing.
    if (c["B_Desativa"].titulo.value_or(desativar) == desativar) {
        estacao_.pesagemAtiva = false;
        ledConfirma(false);
        habilitaConfirma(false);
        c["B_Desativa"].titulo = QStringLiteral("Ativar - F6");
        c["Label3D1"].titulo = QString();
        return;
    }
    const devices::TParametrizacaoPeriferico& p = parametroPeriferico_;
    const bool rede = p.balancaComunicacao == u"I";
    // A network scale ("I") checks its network link and any other scale its serial port. The port
    // is reopened only when the terminal uses a serial port and is not already connected.
    const bool conectada = rede ? balanca_.rede().conectado() : balanca_.portaSerial().conectado();
    if (p.TerminalSemPortaSerial == 0 && !conectada)
        balanca_.ConectaBalanca(p, &estacao_.conexao());
    c["B_Desativa"].titulo = desativar;
    estacao_.pesagemAtiva = true;
    c["Label3D1"].titulo = QStringLiteral("0,000");
    // With a product shown, NumEdit3Exit runs again so the reactivated scale applies to it.
    if (!estacao_.produtoMostrado().isEmpty()) estacao_.NumEdit3Exit();
}

bool DispositivosEstacao::B_LeitorClick() {
    // Only reader type "S" allows editing the reader's port settings.
    if (estacao_.tipoLeitorEstacao() != u"S") {
        estacao_.operador().inform(
            QStringLiteral("Terminal não esta configurado para utilização de leitor !"));
        return false;
    }
    return true;
}

bool DispositivosEstacao::B_BalancaClick() {
    // A terminal without a serial port is refused before the network scale is checked.
    if (estacao_.contexto().parametroDaBalanca("TERMINAL_SEM_PORTA_SERIAL").toDouble() == 1) {
        estacao_.operador().ask(app::Interaction::Icon::Confirmation,
                                QStringLiteral("Este terminal não está configurado para "
                                               "utilizar balança!"),
                                {}, app::Interaction::Buttons::Ok);
        return false;
    }
    if (parametroPeriferico_.balancaComunicacao == u"I") {
        estacao_.operador().inform(
            QStringLiteral("Este terminal está configurado para utilizar balança IP!"));
        return false;
    }
    return true;
}

devices::ConfiguracaoSerial DispositivosEstacao::configuracaoLeitor() {
    // An open port's live settings win over the saved ones; the parametrization is the last
    // fallback, and without one the defaults are used.
    if (leitor_.conectado()) return leitor_.porta().configuracao();
    if (auto salva = portas_.configuracaoSalva(kComponenteLeitor)) return *salva;
    return parametroLeitor_ ? devices::configuracaoSerialLeitor(*parametroLeitor_)
                            : devices::ConfiguracaoSerial{};
}

devices::ConfiguracaoSerial DispositivosEstacao::configuracaoBalanca() {
    if (balanca_.portaSerial().conectado()) return balanca_.portaSerial().configuracao();
    if (auto salva = portas_.configuracaoSalva(devices::BalancaEstacao::kComponente)) return *salva;
    return devices::configuracaoSerialBalanca(parametroPeriferico_);
}

void DispositivosEstacao::salvaConfiguracaoLeitor(const devices::ConfiguracaoSerial& c) {
    portas_.salvaConfiguracao(kComponenteLeitor, c);
    // When the reader is closed, the settings are only saved; a connected reader is closed and
    // reopened with them at once.
    if (!leitor_.conectado()) return;
    leitor_.fecha();
    const QString erro = leitor_.porta().abre(c);
    if (!erro.isEmpty()) avisa(erro);
}

void DispositivosEstacao::salvaConfiguracaoBalanca(const devices::ConfiguracaoSerial& c) {
    portas_.salvaConfiguracao(devices::BalancaEstacao::kComponente, c);
    devices::TransporteSerial& porta = balanca_.portaSerial();
    if (porta.conectado()) {
        porta.fecha();
        const QString erro = porta.abre(c);
        if (!erro.isEmpty()) avisa(erro);
        // Buffers are cleared after the reopen attempt, even when it reported an error.
        porta.limpaBuffers();
    }
    // Any saved scale setting drops the pending weighing, so a new load must arrive before
    // confirming.
    estado_.Nova_Pesagem = false;
}

void DispositivosEstacao::fecha() {
    try {
        tmrPesoConfirmado_.stop();
        if (arquivo_) arquivo_->Desliga();
        balanca_.FechaConexaoPeriferico();
        leitor_.fecha();
    } catch (...) {
        // Closing the devices never stops the station from closing.
    }
}

// ---- The weighing panel --------------------------------------------------------------

void DispositivosEstacao::mostraPeso(const QString& bruto, const QString& liquido) {
    (void)bruto;
    // The plant reads weights with a decimal comma.
    QString peso = liquido;
    // Every dot becomes a comma, e.g. "12.345" shows as "12,345"; the gross weight is ignored.
    estacao_.controles()["Label3D1"].titulo = peso.replace(u'.', u',');
    agendaMudanca();
}

void DispositivosEstacao::ledConfirma(bool aceso) {
    estacao_.controles()["LedConfirma"].marcado = aceso;
    agendaMudanca();
}

void DispositivosEstacao::habilitaConfirma(bool habilitado) {
    estacao_.controles()["B_Confirma"].habilitado = habilitado;
    agendaMudanca();
}

void DispositivosEstacao::habilitaUltimaEtiqueta(bool habilitado) {
    estacao_.controles()["B_UltimaEtiqueta"].habilitado = habilitado;
    agendaMudanca();
}

bool DispositivosEstacao::confirmaPeso() {
    if (!confirmacao_) return false;
    bool gravou = false;
    // false is returned when no confirmation is set or it did not report true.
    executa([&] { gravou = confirmacao_(); });
    return gravou;
}

void DispositivosEstacao::mostraPesoConfirmado() {
    estacao_.controles()["LblPesoConfirmado"].visivel = true;
    // Restarting the running timer keeps the label on for five seconds from the latest
    // confirmation.
    tmrPesoConfirmado_.start();
    agendaMudanca();
}

// ---- The serial reader -----------------------------------------------------------------

void DispositivosEstacao::ComDataPacket1Packet(const QString& codBarra) {
    // The label is read under the busy guard, so further labels from the reader queue until this
    // reading ends.
    executa([&] { estacao_.LeituraEntregue(codBarra); });
}

EstacaoOcupada::EstacaoOcupada(DispositivosEstacao* dispositivos) : dispositivos_(dispositivos) {
    // Null devices are accepted, and then nothing is suspended or resumed.
    if (dispositivos_) dispositivos_->leitor().SuspendeLeitorSerial();
}

EstacaoOcupada::~EstacaoOcupada() {
    if (dispositivos_) dispositivos_->leitor().RetomaLeitorSerial();
}

}  // namespace estacao
