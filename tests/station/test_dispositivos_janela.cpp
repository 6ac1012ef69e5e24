// The station window with its workstation's devices on pseudo-terminals: the serial
// reader's labels become readings (one at a time, never inside another's dialog), a
// refusal rings the reader's bell, the scale's weight reaches the weight display and arms
// the confirmation, and the ports are closed when the station closes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "../printing/captura_tcp.h"
#include "database/session.h"
#include "devices/balancas_estacao.h"
#include "janela_estacao.h"
#include "operador_roteirizado.h"
#include "support/player_contador.h"
#include "support/pty.h"
#include "support/qt_print.h"
#include "support/scripted_interaction.h"
#include "support/test_database.h"
#include "ui/desk/tf_expedicao_novo.h"
#include "ui/forms/label3d.h"
#include "ui/station/dialogo_porta_serial.h"
#include "ui/station/tf_expedicao_novo_detalhe.h"

namespace {

// The workstation DOCA-DISP of company 1: a serial reader on COM2 that gives feedback and
// a scale on COM1 speaking the generic frames (STX, six digits with three decimals, "E"
// when stable, ETX).
constexpr const char* kEstacaoComDispositivos = R"SQL(
insert into quira_pcp.parametro_balanca
       (codigo_empresa, estacao, porta, bits_segundos, bits_dados, bits_parada, paridade,
        controle_fluxo, porta_leitor, tipo_leitor, bits_segundos_leitor, bits_dados_leitor,
        bits_parada_leitor, paridade_leitor, controle_fluxo_leitor,
        enviar_feedback_leitor_serial)
values (1, 'DOCA-DISP', 'COM1', 9600, 8, 1, 'NENHUM', 'NENHUM', 'COM2', 'S', 9600, 8, 1,
        'Nenhum', 'Nenhum', 1);
insert into quira_pcp.parametro_balanca_item
       (id_parametro_balanca, id_balanca, descricao_balanca, padrao, comunicacao, porta,
        inicio_string, fim_string, posicoes_peso, tamanho_string, numero_decimais,
        posicoes_estab, caracter_estab, utiliza_estabilizacao_balanca)
select id_parametro_balanca, 1, 'BALANÇA DA DOCA', 1, 'S', 'COM1', 2, 3, 2, 6, 3, 8, 'E', 1
  from quira_pcp.parametro_balanca where estacao = 'DOCA-DISP';
)SQL";

class DispositivosJanela : public JanelaEstacaoTeste {
protected:
    void SetUp() override {
        QSettings ini(portasIni(), QSettings::IniFormat);
        ini.setValue("Portas/COM1", balanca_.dispositivo());
        ini.setValue("Portas/COM2", leitor_.dispositivo());
        ini.sync();
        qputenv("EXPEDICAO_PORTAS_INI", portasIni().toUtf8());
        database_ = std::make_unique<TestDatabase>(TestDatabase::Template::Demo);
        auto admin = database_->connect();
        for (const QString& sql : QString::fromUtf8(kEstacaoComDispositivos).split(";\n"))
            if (!sql.trimmed().isEmpty()) admin->exec(sql.toStdString());
        conecta();
        // The truck's open weighing linked to the manifest, as opening it does.
        session_->main().exec(
            "update quira_ven.romaneio set id_pesagem = 1001 where sequencial_romaneio = 5012");
    }
    void TearDown() override {
        JanelaEstacaoTeste::TearDown();
        qunsetenv("EXPEDICAO_PORTAS_INI");
    }
    QString portasIni() const { return dir_.filePath("portas.ini"); }

    TF_ExpedicaoNovoDetalhe& abre(const char* terminal = "DOCA-DISP", double romaneio = 5012) {
        return abreNaMesa(romaneio, QString::fromLatin1(terminal));
    }
    // The message form's error signal, as the window's form gives it with every refusal.
    void sinalizaRecusas(TF_ExpedicaoNovoDetalhe& e) {
        operador_.aoMostrar = [&e] { e.estacao().sinalErro(); };
    }

    QTemporaryDir dir_;
    Pty balanca_;
    Pty leitor_;
};

TEST_F(DispositivosJanela, EtiquetaDoLeitorSerialEUmaLeituraERecusaTocaOLeitor) {
    TF_ExpedicaoNovoDetalhe& e = abre();
    ASSERT_TRUE(e.dispositivos().leitor().conectado())
        << operador_.textos().join("|").toStdString();
    EXPECT_FALSE(e.EditCodBarra()->isVisible());  // a serial reader needs no label edit
    EXPECT_TRUE(operador_.mensagens.empty()) << operador_.textos().join("|").toStdString();
    EXPECT_TRUE(operador_.caixas.shown.empty());
    sinalizaRecusas(e);

    leitor_.envia(" 0000100001\r\n");
    ASSERT_TRUE(esperaAte([&] { return e.estacao().leitura().numeroCaixa == "0000100001"; }));
    EXPECT_EQ(produtoDoItem(e), "10101");
    EXPECT_TRUE(operador_.mensagens.empty()) << operador_.textos().join("|").toStdString();
    EXPECT_FALSE(session_->main().inTransaction());
    EXPECT_TRUE(leitor_.le(1, 100).isEmpty());  // an accepted label rings nothing

    leitor_.envia("0000900001\r\n");
    ASSERT_TRUE(esperaAte([&] { return !operador_.mensagens.empty(); }));
    EXPECT_EQ(operador_.ultima().texto,
              "O produto 10999 - CUPIM BOVINO RESFRIADO não Pertence a este Pedido");
    EXPECT_EQ(leitor_.le(5), QByteArray(5, '\x07'));
    EXPECT_EQ(produtoDoItem(e), "10101");
}

// A label read while the station shows a dialog waits for it: first a refusal of a label
// from the reader itself, then one of a label typed in the manual input box.
TEST_F(DispositivosJanela, EtiquetaLidaDuranteUmDialogoELidaDepoisDele) {
    TF_ExpedicaoNovoDetalhe& e = abre();
    ASSERT_TRUE(e.dispositivos().leitor().conectado());
    // Each refusal's message is up while the reader delivers the next label.
    struct Visto {
        QString mensagem, caixa;
        std::size_t pendentes = 0;
    };
    std::vector<Visto> vistos;
    QStringList proximas{"0000100002", "0000100003"};
    operador_.aoMostrar = [&] {
        leitor_.envia(proximas.takeFirst().toLatin1() + "\r\n");
        esperaAte([&] { return e.dispositivos().leitor().pendentes() == 1; }, 1000);
        vistos.push_back({operador_.ultima().texto, e.estacao().leitura().numeroCaixa,
                          e.dispositivos().leitor().pendentes()});
    };

    leitor_.envia("0000900001\r\n");
    ASSERT_TRUE(esperaAte([&] { return e.estacao().leitura().numeroCaixa == "0000100002"; }));
    ASSERT_EQ(vistos.size(), 1u);
    EXPECT_TRUE(vistos[0].mensagem.startsWith("O produto 10999"));
    EXPECT_EQ(vistos[0].pendentes, 1u);
    EXPECT_TRUE(vistos[0].caixa.isEmpty());
    EXPECT_EQ(e.dispositivos().leitor().pendentes(), 0u);

    // Ctrl+Shift+E: a refused label typed by the operator; the reader's label waits too.
    operador_.entradas.push_back("0000900001");
    QTest::keyClick(&e, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(vistos.size(), 2u);
    EXPECT_TRUE(vistos[1].mensagem.startsWith("O produto 10999"));
    EXPECT_EQ(vistos[1].pendentes, 1u);
    EXPECT_EQ(vistos[1].caixa, "0000100002");
    ASSERT_TRUE(esperaAte([&] { return e.estacao().leitura().numeroCaixa == "0000100003"; }));
    EXPECT_EQ(operador_.mensagens.size(), 2u) << operador_.textos().join("|").toStdString();
}

TEST_F(DispositivosJanela, PesoDaBalancaChegaAoVisorEArmaAConfirmacao) {
    TF_ExpedicaoNovoDetalhe& e = abre();
    int confirmacoes = 0;
    e.dispositivos().setConfirmacao([&] {
        ++confirmacoes;
        return true;
    });
    auto* confirma = e.findChild<QPushButton*>("B_Confirma");
    auto* lampada = e.findChild<QLabel*>("LedConfirma");
    auto* visor = e.findChild<TLabel3D*>("Label3D1");
    auto* liga = e.findChild<QWidget*>("b_Liga");
    auto* balancas = e.findChild<QComboBox*>("cmbBalanca");
    EXPECT_FALSE(e.dispositivos().balanca().portaSerial().conectado());  // reader mode

    e.findChild<QRadioButton*>("rbEmbarqueBalanca")->click();
    ASSERT_TRUE(e.dispositivos().balanca().portaSerial().conectado())
        << operador_.textos().join("|").toStdString() << operador_.caixas.shown.size();
    EXPECT_TRUE(e.estacao().pesagemAtiva);
    EXPECT_FALSE(liga->isVisible());  // no file-fed scale on this workstation
    EXPECT_TRUE(balancas->isVisible());
    EXPECT_FALSE(balancas->isEnabled());  // its only scale
    EXPECT_FALSE(confirma->isEnabled());

    {
        DispositivoFalante fala(balanca_,
                                "\x02"
                                "012345E\x03");
        ASSERT_TRUE(esperaAte([&] { return lampada->property("aceso").toBool(); }));
    }
    // The net weight: PICANHA's 0,8 kg packaging tare is the tare scale mode starts with.
    EXPECT_EQ(visor->caption(), "11,545");
    EXPECT_TRUE(confirma->isEnabled());

    // F5 confirms the weight shown; the same load does not arm again.
    QTest::keyClick(&e, Qt::Key_F5);
    EXPECT_EQ(confirmacoes, 1);
    EXPECT_FALSE(lampada->property("aceso").toBool());
    EXPECT_FALSE(confirma->isEnabled());
    EXPECT_TRUE(e.findChild<QLabel*>("LblPesoConfirmado")->isVisible());
    QTest::keyClick(&e, Qt::Key_F5);
    EXPECT_EQ(confirmacoes, 1);

    // F6 switches weighing off and on again.
    auto* desativa = e.findChild<QPushButton*>("B_Desativa");
    QTest::keyClick(&e, Qt::Key_F6);
    EXPECT_FALSE(e.estacao().pesagemAtiva);
    EXPECT_EQ(desativa->text(), "Ativar - F6");
    EXPECT_TRUE(visor->caption().isEmpty());
    QTest::keyClick(&e, Qt::Key_F6);
    EXPECT_TRUE(e.estacao().pesagemAtiva);
    EXPECT_EQ(desativa->text(), "Desativar - F6");
    EXPECT_EQ(visor->caption(), "0,000");
    {
        // The scale empties (moving) before the next load: armed again.
        DispositivoFalante fala(balanca_,
                                "\x02"
                                "000000M\x03\x02"
                                "012345E\x03");
        ASSERT_TRUE(esperaAte([&] { return lampada->property("aceso").toBool(); }));
    }
    EXPECT_EQ(visor->caption(), "11,545");

    // Back in reader mode weighing is off: the frames the scale goes on sending change
    // nothing.
    e.findChild<QRadioButton*>("rbEmbarqueLeitor")->click();
    EXPECT_FALSE(e.estacao().pesagemAtiva);
    int quadros = 0;
    const QMetaObject::Connection contagem =
        QObject::connect(&e.dispositivos().balanca().portaSerial(),
                         &devices::TransporteSerial::pacote, [&] { ++quadros; });
    DispositivoFalante outra(balanca_,
                             "\x02"
                             "000000E\x03\x02"
                             "020000E\x03");
    ASSERT_TRUE(esperaAte([&] { return quadros >= 4; }));
    QApplication::processEvents();
    EXPECT_FALSE(lampada->property("aceso").toBool());
    EXPECT_EQ(visor->caption(), "11,545");
    QObject::disconnect(contagem);
}

// A plant whose scale writes its weight into a file: b_Liga replaces the scale in scale
// mode, its readings reach the weight display and arm the confirmation, and a refused
// reading switches it off.
TEST_F(DispositivosJanela, BalancaDeArquivoSegueOInterruptor) {
    const QString peso = dir_.filePath("peso.txt");
    {
        QSettings ini(portasIni(), QSettings::IniFormat);
        ini.setValue("Arquivos/Balanca", peso);
    }
    database_->connect()->exec(
        "update quira.config_quira set arquivo_balanca_expedicao = 'C:\\BALANCA\\PESO.TXT'");
    TF_ExpedicaoNovoDetalhe& e = abre();
    auto* liga = e.findChild<QCheckBox*>("b_Liga");
    auto* lampada = e.findChild<QLabel*>("LedConfirma");
    EXPECT_FALSE(liga->isVisible());
    e.findChild<QRadioButton*>("rbEmbarqueBalanca")->click();
    ASSERT_TRUE(liga->isVisible());
    ASSERT_TRUE(liga->isEnabled());
    EXPECT_FALSE(e.dispositivos().balanca().portaSerial().conectado());
    e.findChild<QLineEdit*>("NumEdit1")->setText("1");  // the lot of the weighing
    liga->click();
    ASSERT_TRUE(e.dispositivos().balancaArquivo()->ligado());

    // The outside program writes the weight again whenever the station took it: empty
    // first, then a load of 123,4 kg.
    QStringList linhas{"PB:000000", "PB:001234", "PB:001234", "PB:001234"};
    auto escreve = [&] {
        if (QFile::exists(peso) || linhas.isEmpty()) return;
        QFile f(peso);
        f.open(QIODevice::WriteOnly);
        f.write((linhas.takeFirst() + "\r\n").toLatin1());
    };
    ASSERT_TRUE(esperaAte([&] {
        escreve();
        return lampada->property("aceso").toBool();
    }));
    // Net of PICANHA's 0,8 kg tare.
    EXPECT_EQ(e.findChild<TLabel3D*>("Label3D1")->caption(), "122,60");
    EXPECT_TRUE(e.findChild<QPushButton*>("B_Confirma")->isEnabled());

    operador_.entradas.push_back("0000900001");
    QTest::keyClick(&e, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(operador_.mensagens.size(), 1u) << operador_.textos().join("|").toStdString();
    EXPECT_FALSE(liga->isChecked());
    EXPECT_FALSE(liga->isEnabled());
    EXPECT_FALSE(e.dispositivos().balancaArquivo()->ligado());
}

// The accepted-label and order sounds come from the workstation's settings once the
// serial reader is open; a missing file gives the beep.
TEST_F(DispositivosJanela, SonsDaEstacaoDaConfiguracaoLocal) {
    const QString ok = dir_.filePath("aceito.wav");
    {
        QFile f(ok);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QSettings ini(portasIni(), QSettings::IniFormat);
        ini.setValue("Sons/OK", ok);
        ini.setValue("Sons/Pedido", dir_.filePath("falta.wav"));
    }
    TF_ExpedicaoNovoDetalhe& e = abre();
    ASSERT_TRUE(e.dispositivos().leitor().conectado());
    PlayerContador player;
    e.estacao().setSoundPlayer(&player);
    e.estacao().SomOK();
    e.estacao().SomPedido();
    EXPECT_EQ(player.tocados, QStringList{ok});
    EXPECT_EQ(player.beeps, 1);
}

// "&Leitor" and "&Balança": the port setup dialog of a serial device; what the operator
// chose is kept in the workstation's settings and taken by the open port. A workstation
// without the device gets the message instead.
TEST_F(DispositivosJanela, ConfiguracaoDasPortas) {
    TF_ExpedicaoNovoDetalhe& e = abre();
    ASSERT_TRUE(e.dispositivos().leitor().conectado());
    bool dialogoVisto = false;
    auto escolhe = [&](const char* velocidade) {
        QTimer::singleShot(0, [&, velocidade] {
            auto* d = qobject_cast<DialogoPortaSerial*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            dialogoVisto = true;
            EXPECT_EQ(d->findChild<QComboBox*>("cbPorta")->currentText(), "COM2");
            auto* taxa = d->findChild<QComboBox*>("cbVelocidade");
            taxa->setCurrentIndex(taxa->findText(velocidade));
            d->accept();
        });
    };
    escolhe("19200");
    e.acao("B_Leitor")->trigger();
    ASSERT_TRUE(dialogoVisto);
    EXPECT_TRUE(e.dispositivos().leitor().conectado());
    EXPECT_EQ(e.dispositivos().leitor().porta().configuracao().baudRate, 19200);
    const auto salva = devices::PortasLocais(portasIni()).configuracaoSalva("ComPortLeitor");
    ASSERT_TRUE(salva);
    EXPECT_EQ(salva->baudRate, 19200);
    EXPECT_EQ(salva->porta, "COM2");
    EXPECT_TRUE(operador_.caixas.shown.empty());

    database_->connect()->exec(
        "update quira_pcp.parametro_balanca set terminal_sem_porta_serial = 1"
        " where estacao = 'DOCA-DISP'");
    TF_ExpedicaoNovoDetalhe& semBalanca = abre();
    semBalanca.acao("B_Balanca")->trigger();
    ASSERT_EQ(operador_.caixas.shown.size(), 1u);
    EXPECT_EQ(operador_.caixas.shown[0].text,
              "Este terminal não está configurado para utilizar balança!");

    TF_ExpedicaoNovoDetalhe& semLeitor = abre("DOCA-TESTE");
    semLeitor.acao("B_Leitor")->trigger();
    ASSERT_EQ(operador_.caixas.shown.size(), 2u);
    EXPECT_EQ(operador_.caixas.shown[1].text,
              "Terminal não esta configurado para utilização de leitor !");
}

// The demo plant's own workstation as the README shows it: its scale on COM1 speaks
// what scripts/demo-scale.sh sends, and its weight reaches the station in scale mode.
TEST_F(DispositivosJanela, BalancaDaDemonstracao) {
    const QByteArray terminal = database_->connect()
                                    ->scalar(
                                        "select estacao from quira_pcp.parametro_balanca"
                                        " where codigo_empresa = 1 and estacao <> 'DOCA-DISP'")
                                    .toString()
                                    .toLatin1();
    TF_ExpedicaoNovoDetalhe& e = abre(terminal.constData());
    EXPECT_TRUE(e.EditCodBarra()->isVisible());  // a keyboard-wedge reader
    EXPECT_FALSE(e.dispositivos().leitor().conectado());
    e.findChild<QRadioButton*>("rbEmbarqueBalanca")->click();
    ASSERT_TRUE(e.dispositivos().balanca().portaSerial().conectado())
        << operador_.textos().join("|").toStdString();
    {
        DispositivoFalante fala(balanca_,
                                "\x02"
                                "025480M\x03\x02"
                                "025480E\x03");
        ASSERT_TRUE(esperaAte(
            [&] { return e.findChild<QLabel*>("LedConfirma")->property("aceso").toBool(); }));
    }
    // Net of PICANHA's 0,8 kg tare.
    EXPECT_EQ(e.findChild<TLabel3D*>("Label3D1")->caption(), "24,680");
}

// The demo's weighing end to end: manifest 5016 in scale mode, the product's tare, a stable
// weight from the scale confirmed with F5: one box made and shipped, its label at the
// desk's printer (a capture printer on a local port), received after the commit.
TEST_F(DispositivosJanela, PesoConfirmadoViraCaixaExpedidaComEtiqueta) {
    CapturaTcp impressora;
    database_->connect()->exec("update quira_pcp.parametro_balanca set porta_impressora_1 = :p",
                               {{"p", impressora.endereco()}});
    TF_ExpedicaoNovoDetalhe& e = abre("DOCA-DISP", 5016);
    e.findChild<QRadioButton*>("rbEmbarqueBalanca")->click();
    ASSERT_TRUE(e.dispositivos().balanca().portaSerial().conectado())
        << operador_.textos().join("|").toStdString();
    EXPECT_EQ(e.findChild<QLineEdit*>("NumEdit1")->text(), "1");  // the hanging line's lot
    // PICANHA's packaging tare, from the product.
    EXPECT_EQ(e.findChild<QLineEdit*>("NumEdit2")->text(), "0,8");
    auto* imprime = e.findChild<QCheckBox*>("cbImprimeEtqAut");
    ASSERT_TRUE(imprime->isEnabled());
    if (!imprime->isChecked()) imprime->click();
    {
        DispositivoFalante fala(balanca_,
                                "\x02"
                                "021300E\x03");
        ASSERT_TRUE(esperaAte(
            [&] { return e.findChild<QLabel*>("LedConfirma")->property("aceso").toBool(); }));
    }
    QTest::keyClick(&e, Qt::Key_F5);
    EXPECT_TRUE(operador_.mensagens.empty()) << operador_.textos().join("|").toStdString();
    auto banco = database_->connect();
    EXPECT_EQ(banco
                  ->scalar("select count(*) from quira_ven.item_pedido_lote"
                           " where sequencial_item_pedido = 900701 and numero_caixa = '0000500001'"
                           " and peso = 20.5")
                  .toInt(),
              1);
    EXPECT_EQ(banco
                  ->scalar("select count(*) from quira_pcp.lote_entrada"
                           " where quarteio = 1 and numero_caixa = '0000500001'")
                  .toInt(),
              1);
    const QByteArray etiqueta = impressora.recebe();
    EXPECT_TRUE(etiqueta.startsWith("^XA^FO40,40^A0N,40,40^FDPICANHA BOVINA RESFRIADA"))
        << etiqueta.toStdString();
    EXPECT_TRUE(etiqueta.contains("^FD20,500 kg ")) << etiqueta.toStdString();
    EXPECT_TRUE(etiqueta.endsWith("^FD0000500001^FS^XZ\r\n")) << etiqueta.toStdString();
}

// Two scales: the selector lets the operator choose, and the chosen one is connected; in
// automatic mode a stable weight is confirmed without the operator.
TEST_F(DispositivosJanela, SegundaBalancaEscolhidaEConfirmacaoAutomatica) {
    Pty segunda;
    {
        QSettings ini(portasIni(), QSettings::IniFormat);
        ini.setValue("Portas/COM3", segunda.dispositivo());
    }
    database_->connect()->exec(
        "insert into quira_pcp.parametro_balanca_item"
        " (id_parametro_balanca, id_balanca, descricao_balanca, padrao, comunicacao, porta,"
        "  inicio_string, fim_string, posicoes_peso, tamanho_string, numero_decimais,"
        "  posicoes_estab, caracter_estab, utiliza_estabilizacao_balanca)"
        " select id_parametro_balanca, 1, 'BALANÇA DO TENDAL', 0, 'S', 'COM3', 2, 3, 2, 6, 3, 8,"
        "  'E', 1 from quira_pcp.parametro_balanca where estacao = 'DOCA-DISP'");
    TF_ExpedicaoNovoDetalhe& e = abre();
    int confirmacoes = 0;
    e.dispositivos().setConfirmacao([&] {
        ++confirmacoes;
        return true;
    });
    e.findChild<QRadioButton*>("rbEmbarqueBalanca")->click();
    auto* balancas = e.findChild<QComboBox*>("cmbBalanca");
    ASSERT_EQ(balancas->count(), 2);
    EXPECT_TRUE(balancas->isEnabled());
    EXPECT_EQ(e.dispositivos().balanca().portaSerial().configuracao().porta, "COM1");

    balancas->setCurrentIndex(1);
    emit balancas->activated(1);
    EXPECT_EQ(e.dispositivos().balanca().portaSerial().configuracao().porta, "COM3");
    ASSERT_TRUE(e.dispositivos().balanca().portaSerial().conectado());

    auto* automatico = e.findChild<QCheckBox*>("cbPesaAutomatico");
    ASSERT_TRUE(automatico->isVisible());
    if (!automatico->isChecked()) automatico->click();
    {
        DispositivoFalante fala(segunda,
                                "\x02"
                                "030000E\x03");
        ASSERT_TRUE(esperaAte([&] { return confirmacoes > 0; }));
    }
    EXPECT_EQ(confirmacoes, 1);
    EXPECT_TRUE(esperaAte([&] { return e.findChild<QLabel*>("LblPesoConfirmado")->isVisible(); }));
}

TEST_F(DispositivosJanela, PortasFechadasAoSairEReabertasPelaProximaEstacao) {
    {
        TF_ExpedicaoNovoDetalhe& e = abre();
        e.findChild<QRadioButton*>("rbEmbarqueBalanca")->click();
        ASSERT_TRUE(e.dispositivos().leitor().conectado());
        ASSERT_TRUE(e.dispositivos().balanca().portaSerial().conectado());
        ASSERT_TRUE(e.close());
        EXPECT_FALSE(e.dispositivos().leitor().conectado());
        EXPECT_FALSE(e.dispositivos().balanca().portaSerial().conectado());
    }
    // Another station takes the same ports.
    TF_ExpedicaoNovoDetalhe& outra = abre();
    EXPECT_TRUE(outra.dispositivos().leitor().conectado());
}

TEST_F(DispositivosJanela, SemDispositivosAEstacaoLeEtiquetasDigitadas) {
    TF_ExpedicaoNovoDetalhe& e = abre("DOCA-TESTE");
    EXPECT_TRUE(operador_.mensagens.empty()) << operador_.textos().join("|").toStdString();
    EXPECT_TRUE(operador_.caixas.shown.empty());
    EXPECT_FALSE(e.dispositivos().leitor().conectado());
    QLineEdit* edit = e.EditCodBarra();
    ASSERT_TRUE(edit->isVisible());
    edit->setFocus();
    QTest::keyClicks(edit, "0000100001");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(e.estacao().leitura().numeroCaixa, "0000100001");

    // Scale mode on a workstation nobody configured says so.
    e.findChild<QRadioButton*>("rbEmbarqueBalanca")->click();
    ASSERT_EQ(operador_.caixas.shown.size(), 1u);
    EXPECT_EQ(operador_.caixas.shown[0].text,
              devices::mensagemEstacaoNaoParametrizada("DOCA-TESTE"));
    EXPECT_TRUE(operador_.caixas.shown[0].text.startsWith("ATENÇÃO! Estação de Trabalho"));
    EXPECT_FALSE(e.dispositivos().balanca().portaSerial().conectado());
}

// A reader port the workstation does not map is reported once when the station opens,
// and the label edit is not offered in its place.
TEST_F(DispositivosJanela, PortaDoLeitorNaoMapeadaAvisaUmaVez) {
    database_->connect()->exec(
        "update quira_pcp.parametro_balanca set porta_leitor = 'COM7' where estacao = 'DOCA-DISP'");
    TF_ExpedicaoNovoDetalhe& e = abre();
    EXPECT_FALSE(e.dispositivos().leitor().conectado());
    ASSERT_EQ(operador_.caixas.shown.size(), 1u) << operador_.textos().join("|").toStdString();
    EXPECT_EQ(operador_.caixas.shown[0].text,
              "Porta de Comunicação parametrizada \"COM7\" não existe ou está indisponível.");
    EXPECT_EQ(operador_.caixas.shown[0].caption, ".:: Advertência ::.");

    database_->connect()->exec(
        "update quira_pcp.parametro_balanca set porta_leitor = null where estacao = 'DOCA-DISP'");
    operador_.caixas.shown.clear();
    TF_ExpedicaoNovoDetalhe& sem = abre();
    EXPECT_FALSE(sem.dispositivos().leitor().conectado());
    EXPECT_EQ(
        operador_.textos(),
        QStringList{"\r\nÉ necessário configurar a porta do Leitor no Parâmetros de Produção! "});

    // The scale's port, unmapped too, is reported when scale mode connects it.
    database_->connect()->exec("update quira_pcp.parametro_balanca_item set porta = 'COM8'");
    sem.findChild<QRadioButton*>("rbEmbarqueBalanca")->click();
    ASSERT_EQ(operador_.caixas.shown.size(), 1u);
    EXPECT_EQ(operador_.caixas.shown[0].text,
              "Porta de Comunicação parametrizada \"COM8\" não existe ou está indisponível.");
    EXPECT_EQ(operador_.caixas.shown[0].caption, ".:: Advertência ::.");
}

}  // namespace
