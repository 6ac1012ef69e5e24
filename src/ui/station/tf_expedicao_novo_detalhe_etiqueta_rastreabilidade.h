#pragma once

#include <memory>
#include <optional>

#include "devices/configuracao_serial.h"
#include "devices/leitor_codigo_barras.h"
#include "devices/portas_locais.h"
#include "station/etiquetas_rastreabilidade.h"
#include "ui/forms/single_form.h"

namespace Ui {
class TF_ExpedicaoNovoDetalheEtiquetaRastreabilidadeCliente;
}
namespace db {
class Connection;
}
namespace forms {
class QueryTableModel;
}
namespace estacao {
class EstacaoExpedicao;
}
class QAction;
class QLineEdit;
class QPushButton;
class QTableView;

// "Leitura Etiquetas Rastreabilidade": the six traceability labels of one animal, read
// from the workstation's serial reader on the dialog's own port (when the workstation
// reads labels that way) or typed into edtEtiquetaRastreabilidade. Each label is
// completed, decoded and checked as it arrives; DBGridEtiquetas ("Registro Abate",
// "Tipo Peça", "Banda") lists those taken, and b_estornar or Ctrl+F2 takes the current
// one back. The sixth label taken closes the dialog (accepted).
class TF_ExpedicaoNovoDetalheEtiquetaRastreabilidade : public TF_Single_Form5,
                                                       public devices::DestinoLeitura {
    Q_OBJECT
public:
    // `portaLeitor`: the serial reader's port settings when the workstation's reader
    // type is "S"; none when labels are typed.
    TF_ExpedicaoNovoDetalheEtiquetaRastreabilidade(
        db::Connection& conn, estacao::OperadorEstacao& operador,
        std::optional<devices::ConfiguracaoSerial> portaLeitor = std::nullopt,
        devices::PortasLocais portas = devices::PortasLocais(), QWidget* parent = nullptr);
    ~TF_ExpedicaoNovoDetalheEtiquetaRastreabilidade() override;

    // The station's use: its serial reader closed while the dialog reads on a port of
    // its own and reopened afterwards; the last label read when the six were read,
    // nothing otherwise. The list is emptied when the reading starts and when it ends.
    static std::optional<QString> le(estacao::EstacaoExpedicao& estacao,
                                     estacao::OperadorEstacao& operador, QWidget* parent);

    bool leituraEtiquetasRastreabilidadeConcluida() const;
    QString ultimaEtiquetaRastreabilidadeLida() const;

    // A label from the dialog's serial port.
    void ComDataPacket1Packet(const QString& codBarra) override;
    // The edit's exit: a label typed.
    void edtEtiquetaRastreabilidadeExit();
    // b_estornar and the grid's "Estornar Última Etiqueta" (Ctrl+F2).
    void b_estornarClick();

    forms::QueryTableModel* Q_Etiquetas() const { return modelo_; }
    QLineEdit* edtEtiquetaRastreabilidade() const;
    QTableView* DBGridEtiquetas() const;
    QPushButton* b_estornar() const;
    QAction* EstornarUltimaEtiqueta1() const { return estornarUltima_; }
    bool leitorConectado() const { return leitor_.conectado(); }

protected:
    void FormShow() override;
    // However it closes, the dialog's port closes with it.
    void hideEvent(QHideEvent* event) override;

private:
    void ProcessaEtiquetaRastreabilidade(const QString& etiqueta);
    void reabreEtiquetas();

    estacao::OperadorEstacao& operador_;
    std::optional<devices::ConfiguracaoSerial> portaLeitor_;
    std::unique_ptr<Ui::TF_ExpedicaoNovoDetalheEtiquetaRastreabilidadeCliente> ui_;
    estacao::LeituraEtiquetasRastreabilidade leitura_;
    devices::LeitorCodigoBarras leitor_;
    forms::QueryTableModel* modelo_ = nullptr;
    QAction* estornarUltima_ = nullptr;
    bool processando_ = false;
};
