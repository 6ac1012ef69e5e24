#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "database/value.h"
#include "devices/balanca_arquivo.h"
#include "devices/balanca_estacao.h"
#include "devices/leitor_codigo_barras.h"
#include "devices/painel_pesagem.h"
#include "devices/parametrizacao_periferico.h"
#include "devices/portas_locais.h"

namespace estacao {

class EstacaoExpedicao;

// The devices of a loading station: its scale (serial or network), the file-fed scale
// behind b_Liga and the serial barcode reader, wired into the station's logic.
//
// The weighing routines drive the station's controls through this object (Label3D1 shows
// the net weight, LedConfirma and B_Confirma follow the scale, "Peso Confirmado!" for five
// seconds); the window applies them when mudou() is emitted. A label from the serial reader
// is read the way a label delivered whole is (EstacaoExpedicao::LeituraEntregue), through
// the reader's queue: while the station is busy with another action (a reading, one of its
// dialogs) the label waits and is read after it, never inside it.
//
// Device events arrive from the event loop, outside any handler of the window: they run
// through the executor the window sets (its error guard, then the window shows the result).
class DispositivosEstacao : public QObject,
                            public devices::PainelPesagem,
                            public devices::DestinoLeitura {
    Q_OBJECT
public:
    using Executor = std::function<void(const std::function<void()>&)>;

    explicit DispositivosEstacao(EstacaoExpedicao& estacao,
                                 devices::PortasLocais portas = devices::PortasLocais(),
                                 QObject* parent = nullptr);
    ~DispositivosEstacao() override;
    DispositivosEstacao(const DispositivosEstacao&) = delete;
    DispositivosEstacao& operator=(const DispositivosEstacao&) = delete;

    // Runs device events; without one they run inside app::guarded.
    void setExecutor(Executor executor) { executor_ = std::move(executor); }
    // The confirmation of a weighed registration (B_Confirma, F5, the automatic mode):
    // true when the weight was stored. Without one nothing is stored.
    void setConfirmacao(std::function<bool()> confirma) { confirmacao_ = std::move(confirma); }

    // ---- Start-up and modes ----------------------------------------------------------
    // Start-up step 30: the peripheral parametrization of the scale item chosen in
    // cmbBalanca (the default one at start-up); the weighing routines and the scale's
    // frame delimiters follow it.
    void carregaParametrizacao();
    // Start-up step 33 and the mode radio buttons: in scale mode the first scale of the
    // workstation is connected (or b_Liga shown when the scale is fed by a file) and
    // weighing is switched on; in reader mode weighing is off and b_Liga off.
    void configuraModo();
    // The operator chose a mode: the station's reading side and the mode's panel options,
    // then the devices.
    void rbEmbarqueClick();
    // Opens the serial reader of a workstation whose reader type is "S" (the reading
    // mode's set-up); the port's message when it cannot, once until it opens.
    void abrirConexaoLeitor();
    // Another scale chosen in cmbBalanca.
    void cmbBalancaClick(const db::Value& idParametroBalancaItem);
    // After every action of the station: the weighing routines read the station's
    // state (product, tare, switches) from here on; b_Liga switched off by a refusal
    // stops the file-fed scale. `loteInformado`: the lot field holds a lot.
    void sincroniza(bool loteInformado);
    // b_Liga switched by the operator.
    void b_LigaClick(bool ligado);
    // B_Confirma (or F5): the confirmation of the weight shown.
    void B_ConfirmaClick();
    // "Desativar - F6" / "Ativar - F6" (a scale without a file): switches weighing off
    // (nothing can be confirmed, the weight display empty) or on again (the scale's port
    // reopened when it was closed).
    void B_DesativaClick();
    // "&Leitor" and "&Balança": false after the message when the workstation has no such
    // device to set up (or a network scale); true when its port settings may be edited.
    bool B_LeitorClick();
    bool B_BalancaClick();
    // The port settings the setup dialog edits, and storing what the operator chose
    // (the device takes them the next time it opens; a scale's buffers are cleared).
    devices::ConfiguracaoSerial configuracaoLeitor();
    devices::ConfiguracaoSerial configuracaoBalanca();
    void salvaConfiguracaoLeitor(const devices::ConfiguracaoSerial& c);
    void salvaConfiguracaoBalanca(const devices::ConfiguracaoSerial& c);
    // The station closes: every port is closed (the scale's settings saved first).
    void fecha();

    // ---- What the devices hold ---------------------------------------------------------
    const devices::TParametrizacaoPeriferico& parametroPeriferico() const {
        return parametroPeriferico_;
    }
    devices::EstadoPesagem& estadoPesagem() { return estado_; }
    devices::LeitorCodigoBarras& leitor() { return leitor_; }
    devices::BalancaEstacao& balanca() { return balanca_; }
    devices::BalancaArquivo* balancaArquivo() { return arquivo_.get(); }
    const devices::PortasLocais& portas() const { return portas_; }

    // ---- The weighing panel (driven by the weighing routines) -------------------------
    void mostraPeso(const QString& bruto, const QString& liquido) override;
    void ledConfirma(bool aceso) override;
    void habilitaConfirma(bool habilitado) override;
    void habilitaUltimaEtiqueta(bool habilitado) override;
    bool confirmaPeso() override;
    void mostraPesoConfirmado() override;

    // ---- A label from the serial reader ------------------------------------------------
    void ComDataPacket1Packet(const QString& codBarra) override;

    // Milliseconds "Peso Confirmado!" stays on.
    static constexpr int kTempoPesoConfirmado = 5000;

signals:
    // The devices changed the station's controls: the window shows them.
    void mudou();

private:
    void executa(const std::function<void()>& acao);
    void avisa(const QString& mensagem);
    void agendaMudanca();
    void conectaBalancaEscolhida();
    devices::TParametrizacaoPeriferico carrega(const db::Value& empresa, double idItem);

    EstacaoExpedicao& estacao_;
    devices::PortasLocais portas_;
    devices::EstadoPesagem estado_;
    devices::TParametrizacaoPeriferico parametroPeriferico_;
    std::optional<devices::TParametrizacaoPeriferico> parametroLeitor_;
    devices::BalancaEstacao balanca_;
    devices::LeitorCodigoBarras leitor_;
    std::unique_ptr<devices::BalancaArquivo> arquivo_;
    QTimer tmrPesoConfirmado_;
    Executor executor_;
    std::function<bool()> confirmacao_;
    QString ultimoAvisoLeitor_;
    bool mudancaAgendada_ = false;
};

// While alive the station is busy: labels from the serial reader wait for it to end
// (SuspendeLeitorSerial … RetomaLeitorSerial). Null devices: nothing to hold.
class EstacaoOcupada {
public:
    explicit EstacaoOcupada(DispositivosEstacao* dispositivos);
    ~EstacaoOcupada();
    EstacaoOcupada(const EstacaoOcupada&) = delete;
    EstacaoOcupada& operator=(const EstacaoOcupada&) = delete;

private:
    DispositivosEstacao* dispositivos_;
};

}  // namespace estacao
