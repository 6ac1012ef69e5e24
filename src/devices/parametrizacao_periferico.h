#pragma once

#include <QString>
#include <functional>
#include <string_view>

#include "database/value.h"

namespace db {
class Connection;
}

namespace devices {

enum class TParidadePeriferico { ppNenhum, ppPar, ppImpar, ppMarca, ppEspaco };
enum class TControleFluxo { cfNenhum, cfHardware, cfSoftware };

// Parity and flow-control texts of the configuration, for the scale and every reader
// alike: compared upper-cased and without surrounding blanks. "NENHUM", "PAR",
// "ÍMPAR", "MARCA"; any other parity is space parity. "NENHUM", "HARDWARE",
// "SOFTWARE"; any other flow control is none.
TParidadePeriferico paridadePeriferico(const QString& texto);
TControleFluxo controleFluxo(const QString& texto);

// Every peripheral of one workstation and its selected scale, as configured in
// QUIRA_PCP.PARAMETRO_BALANCA (the workstation), PARAMETRO_BALANCA_ITEM (the scale,
// whose serial settings override the workstation's) and BALANCA (the scale model).
struct TParametrizacaoPeriferico {
    bool Parametrizado = false;
    bool ArmazenaBuffer = false;
    QString Balanca;
    QString TipoRotinaBalanca;
    QString PortaComunicacao;
    int TempoEspera = 0;
    QString CaracterEstab;
    QString CaracterOsc;
    QString MascaraStringPeso;
    int UtilizaEstabilizacaoBalanca = 1;
    int UtilizaEstabilizacaoBalancao = 1;
    int TamanhoBuffer = 0;
    int TamanhoString = 0;
    int NumeroDecimais = 0;
    int CaracterInicio = 0;
    int CaracterFim = 0;
    int PosicoesInicioPeso = 0;
    int PosicoesInicioEstab = 0;
    int QuantidadeVerificacaoPeso = 0;
    double VariacaoVerificacaoPeso = 0;
    int BitsSegundos = 0;
    int BitsDados = 0;
    double BitsParada = 0;
    TParidadePeriferico Paridade = TParidadePeriferico::ppNenhum;
    TControleFluxo ControleFluxo = TControleFluxo::cfNenhum;
    int IntervaloPeso = 0;

    QString PortaComunicacaoLeitor;
    QString TipoLeitor;
    QString StringInicioLeitor;
    QString StringFimLeitor;
    int BitsSegundosLeitor = 0;
    int BitsDadosLeitor = 0;
    double BitsParadaLeitor = 0;
    TParidadePeriferico ParidadeLeitor = TParidadePeriferico::ppNenhum;
    TControleFluxo ControleFluxoLeitor = TControleFluxo::cfNenhum;
    int EnviarFeedBackLeitorSerial = 0;

    int FormaEnvioPeso = 0;
    int PosicaoInicioIndicadorPesagem = 0;
    int TamanhoIndicadorPesagem = 0;

    int AtivaLeitor2 = 0;
    QString PortaComunicacaoLeitor2;
    QString TipoLeitor2;
    QString StringInicioLeitor2;
    QString StringFimLeitor2;
    int BitsSegundosLeitor2 = 0;
    int BitsDadosLeitor2 = 0;
    double BitsParadaLeitor2 = 0;
    TParidadePeriferico ParidadeLeitor2 = TParidadePeriferico::ppNenhum;
    TControleFluxo ControleFluxoLeitor2 = TControleFluxo::cfNenhum;
    int EnviarFeedBackLeitorSerial2 = 0;

    QString PortaComunicacaoLeitorPH;
    QString TipoLeitorPH;
    int BitsSegundosLeitorPH = 0;
    int BitsDadosLeitorPH = 0;
    double BitsParadaLeitorPH = 0;
    TParidadePeriferico ParidadeLeitorPH = TParidadePeriferico::ppNenhum;
    TControleFluxo ControleFluxoLeitorPH = TControleFluxo::cfNenhum;
    int TerminalPossuiLeitorPH = 0;
    QString StringInicioLeitorPH;
    QString StringFimLeitorPH;
    int TamanhoMedicaoPH = 0;
    int PosicaoInicioMedicaoPH = 0;
    int NumeroDecimaisMedicaoPH = 0;

    bool UsaSpoolImpressaoEtiqueta = false;
    int TerminalSemPortaSerial = 0;
    int utilizaRFID = 0;

    bool EquipClasConfirmacaoAuto = false;
    QString EquipClasCarcIniStr;
    QString EquipClasCarcFimStr;
    QString EquipClasPortaComunicacao;
    int EquipClasBitsSegundos = 0;
    int EquipClasBitsDados = 0;
    double EquipClasBitsParada = 0;
    TParidadePeriferico EquipClasParidade = TParidadePeriferico::ppNenhum;
    TControleFluxo EquipClasControleFluxo = TControleFluxo::cfNenhum;
    int PosicaoInicialToucinho = 0;
    int TamanhoToucinho = 0;
    int PosicaoInicialLombo = 0;
    int TamanhoLombo = 0;
    int PosicaoCarneMagra = 0;
    int TamanhoCarneMagra = 0;

    int ComandoLeituraPrix = 0;
    int protocoloBalancaPrix = 0;
    int trocarProdBalancaZerada = 0;
    int protocoloCapturaPeso = 0;
    QString portaImpressora1;
    QString portaImpressora2;
    QString balancaComunicacao;
    QString balancaIP;
    int balancaIpPorta = 0;
    int terminalDIF = 0;
    int detectar_porta_serial = 0;
    double id_parametro_balanca_item = 0;
    double id_parametro_balanca = 0;
};

// One row of the configuration query: the value of a column by its name (lower case).
using ColunaConfiguracao = std::function<db::Value(std::string_view coluna)>;

// The record a row of the configuration query gives: texts of ports, model and
// routine upper-cased, the stability and oscillation marks cut to their first
// character, parity and flow mapped as above, a null column read as empty or zero.
TParametrizacaoPeriferico parametrizacaoDaLinha(const ColunaConfiguracao& coluna);

// Loads the configuration of a workstation for a company: the scale item given, or
// the default scale (PADRAO null or 1) when idItem is 0, or the workstation row alone
// when it has no scales. No row: Parametrizado false and the defaults above.
TParametrizacaoPeriferico CarregaParametrizacaoPeriferico(db::Connection& conn, int codigoEmpresa,
                                                          const QString& estacao, int idItem = 0);

// Stores the serial port on which the scale item was found.
void AtualizaPortaSerialBalanca(db::Connection& conn, const TParametrizacaoPeriferico& p,
                                const QString& porta);

}  // namespace devices
