#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

#include "database/result.h"
#include "database/value.h"
#include "desk/fechamento/certificados_romaneio.h"
#include "desk/fechamento/registro_romaneio.h"
#include "desk/fechamento/validacao_fechamento.h"
#include "integrations/tconexao.h"

namespace app {
class Interaction;
}
namespace db {
class Session;
}

namespace desk {

// What the editor's controls show and allow, as the row and the company settle them.
struct EstadoEditor {
    bool containerVisivel = false;     // "Número Container", "Lacre Agência"
    bool lacresNavioVisivel = false;   // "Lacre Navio", "Lacre Inspeção"
    bool certificadoVisivel = false;   // the certificate tab and "Carregamento"
    bool seloFiscalVisivel = false;    // "Selo Fiscal", "Serie"
    bool pedidoCteVisivel = false;     // "Pedido CT-e" (edtPedidoCTe)
    bool placaHabilitada = true;       // dbEdtPlaca
    bool ufHabilitada = true;          // cmbUF
    bool pesagemHabilitada = true;     // the weighing edit and its search
    bool gancheiraHabilitada = false;  // "Qtde. Ganchos"
    bool palletHabilitado = false;     // "Qtde. Pallet"
    // The plates' national mask (kMascaraPlaca): off for a company of another country
    // or a manifest with a foreign customer, whose plates are typed freely.
    bool mascaraPlaca = true;
    QString mascaraContainer;  // Qt input mask of "Número Container"; empty: free text
};

// The manifest editor without its widgets (TF_ExpedicaoNovoRomaneioDetalhe): the row
// being edited, what the form shows, the look-ups each code field runs when the
// operator leaves it and the save. A refusal of a field shows its message and returns
// false (the window keeps the focus there); database errors propagate.
class EditorRomaneio {
public:
    // `usuario` is the approver (the database user when empty); `solicitaPlaca` the
    // desk parameter SOLICITA_PLACA_EXPEDICAO.
    EditorRomaneio(
        db::Session& sessao, app::Interaction& interaction, RegistroRomaneio registro,
        QString usuario, bool solicitaPlaca,
        integracoes::OpcoesWebhook opcoes = integracoes::OpcoesWebhook::fromEnvironment());

    RegistroRomaneio& registro() { return registro_; }
    // The manifest's sanitary certificates (the tab shown when estado().certificadoVisivel).
    CertificadosRomaneio& certificados() { return certificados_; }
    app::Interaction& interaction() { return interaction_; }
    const EstadoEditor& estado() const { return estado_; }
    const QString& usuario() const { return usuario_; }
    QString versaoXmlNFE;

    // FormShow: the closing's defaults (freight "E", transport "TE", the company's
    // default carrier), what the company and the user allow, and the freight modality
    // when the row has none.
    void inicia();
    // The states of plates ("" first) and the freight modalities (code, "code - text").
    QStringList ufs();
    QList<std::pair<QString, QString>> modalidadesFrete();
    // The manifest's orders for the "&Carga" tab (Q_Pedido), ordered by number.
    db::Result pedidos();

    // "Horário Lacre" as the operator types it ("hh:mm"; blank clears it): the time on
    // the day the row's seal time already has, else the departure's, else the
    // manifest's. An impossible time is refused with a warning (false).
    bool defineHorarioLacre(const QString& texto);
    QString horarioLacre() const;

    // Exit handlers of the code fields.
    bool saiTransportadora();
    bool saiMotorista();
    bool saiEntregador(int qual);  // 1 or 2
    void saiSetorEntrega();
    bool saiPesagem();
    bool saiPedidoCte();
    bool saiVeiculo();

    // "&Grava": the closing validation, then the save with its webhook. Returns
    // whether it was saved; the row keeps the typed values otherwise.
    ResultadoValidacao grava(bool placaVisivel = true);

private:
    db::Value v(const char* campo) const { return registro_.valor(QString::fromLatin1(campo)); }
    void define(const char* campo, const db::Value& valor) {
        registro_.define(QString::fromLatin1(campo), valor);
    }

    db::Session& sessao_;
    app::Interaction& interaction_;
    RegistroRomaneio registro_;
    QString usuario_;
    bool solicitaPlaca_;
    integracoes::OpcoesWebhook opcoes_;
    EstadoEditor estado_;
    CertificadosRomaneio certificados_;
};

}  // namespace desk
