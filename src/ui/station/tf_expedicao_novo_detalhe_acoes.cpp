// The station window's actions on the order and the mode that open dialogs: the logins,
// the reversal mode, the manual item closing, the release to invoicing, the boxes
// registered for the item, the shipped volumes, the stoppage, the hook and pallet
// counts, the printer port and the physical stock of the shown product; the batch
// readings' dialog and printer.
#include <QCheckBox>
#include <QLineEdit>

#include "desk/consultas_mesa.h"
#include "devices/impressao/impressora_etiquetas.h"
#include "station/estacao_encerramento.h"
#include "station/estacao_estorno.h"
#include "station/estoque_fisico.h"
#include "ui/desk/tf_expedicao_novo.h"
#include "ui/dialogs/tf_verifica_senha.h"
#include "ui/impressao/tf_expedicao_novo_detalhe_impressora.h"
#include "ui/station/tf_consulta_estoque_fisico.h"
#include "ui/station/tf_expedicao_novo_detalhe.h"
#include "ui/station/tf_expedicao_novo_detalhe_itens.h"
#include "ui/station/tf_expedicao_novo_detalhe_leitura_etiqueta.h"
#include "ui/station/tf_expedicao_novo_detalhe_qtde_estorno.h"
#include "ui/station/tf_expedicao_novo_detalhe_qtde_pallet_gancho.h"
#include "ui/station/tf_expedicao_paralisacao.h"
#include "ui/station/tf_expedidos.h"

estacao::LoginLiberacao TF_ExpedicaoNovoDetalhe::pedeLogin(bool encerraItem,
                                                           const QString& titulo) {
    TF_Verifica_Senha login(session_.main(), estacao_->operador(), this);
    login.encerra_item = encerraItem;
    if (!titulo.isEmpty()) login.setWindowTitle(titulo);
    login.exec();
    return estacao::LoginLiberacao{login.Conectou, login.Usuario()->text().trimmed(),
                                   login.Usuario_Liberado()};
}

void TF_ExpedicaoNovoDetalhe::B_ProcessoClick() {
    estacao::DialogosEstorno dialogos;
    dialogos.login = [this]() -> std::optional<QString> {
        const estacao::LoginLiberacao login = pedeLogin(false, QStringLiteral("Login"));
        if (!login.conectou) return std::nullopt;
        return login.usuario;
    };
    dialogos.quantidade = [this](int totalPermitido) {
        return TF_ExpedicaoNovoDetalheQtdeEstorno::pede(session_.main(), estacao_->operador(),
                                                        totalPermitido, this);
    };
    estacao::B_ProcessoClick(*estacao_, estacao_->modoEstorno, dialogos);
    atualizaTela();
}

void TF_ExpedicaoNovoDetalhe::B_EncerraClick() {
    estacao::B_EncerraClick(*estacao_, [this] { return pedeLogin(true); });
    atualizaTela();
}

void TF_ExpedicaoNovoDetalhe::b_detalheClick() {
    TF_ExpedicaoNovoDetalheItens itens(session_.main(), this);
    itens.abre(estacao_->campoItem("SEQUENCIAL_ITEM_PEDIDO"),
               estacao_->campoItem("CODIGO_DESCRICAO_PRODUTO").toString(),
               estacao_->campoItem("RESTANTE").toDouble(),
               estacao_->campoItem("TIPO_UNIDADE_MEDIDA").toString() == u"U");
    itens.exec();
}

void TF_ExpedicaoNovoDetalhe::B_ImpressoraClick() {
    // The port is the desk's: the desk hands it to every station it opens and keeps the
    // workstation's choice in its own PORT.INI, which it reads when it starts.
    auto* mesa = qobject_cast<TF_ExpedicaoNovo*>(parentWidget());
    QString& porta = mesa ? mesa->porta_impressora : estacao_->porta_impressora;
    const QString diretorio =
        mesa ? mesa->mesa().diretorioTrabalho() : desk::diretorioTrabalhoPadrao();
    TF_ExpedicaoNovoDetalheImpressora impressora(
        porta, [diretorio](const QString& p) { desk::gravaPortaImpressoraLocal(diretorio, p); },
        this);
    impressora.exec();
    estacao_->porta_impressora = porta;
}

void TF_ExpedicaoNovoDetalhe::b_liberar_faturamentoClick() {
    estacao::EstacaoExpedicao& e = *estacao_;
    if (estacao::b_liberar_faturamentoClick(e) &&
        e.linhaPedido() + 1 < e.Q_Pedidos.result().rowCount()) {
        // The order is shipped now: on to the next one, with the order's chime.
        e.movePedido(e.linhaPedido() + 1);
        e.SomPedido();
    }
    atualizaTela();
}

void TF_ExpedicaoNovoDetalhe::B_InformacoesClick() {
    TF_Expedidos expedidos(session_.main(), this);
    expedidos.vSequencialRomaneio = estacao_->contexto().sequencialRomaneio;
    expedidos.exec();
}

void TF_ExpedicaoNovoDetalhe::B_ParalizacaoClick() {
    TF_ExpedicaoParalisacao paralisacao(session_.main(), estacao_->operador(), this);
    paralisacao.vSequencialPedido = estacao_->campoPedido("SEQUENCIAL_PEDIDO");
    paralisacao.exec();
}

void TF_ExpedicaoNovoDetalhe::PalletsGanchos1Click() {
    TF_ExpedicaoNovoDetalheQtdePalletGancho::abre(session_.main(), estacao_->operador(),
                                                  estacao_->contexto().sequencialRomaneio, this);
}

void TF_ExpedicaoNovoDetalhe::B_EstoqueFisicoClick() {
    const auto parametros =
        estacao::parametrosEstoqueFisico(session_.main(), estacao_->produtoMostrado(),
                                         estacao_->parametroVenda("ALMOXARIFADO_PADRAO"));
    if (!parametros) {
        estacao_->operador().inform(
            QStringLiteral("Atenção! É necessário selecionar um produto para efetuar a consulta!"));
        return;
    }
    TF_ConsultaEstoqueFisico estoque(session_.main(), this);
    estoque.dData_Base = parametros->dData_Base;
    estoque.nAlmoxarifado = parametros->nAlmoxarifado;
    estoque.nProduto = parametros->nProduto;
    estoque.exec();
}

void TF_ExpedicaoNovoDetalhe::ligaLeituraLote() {
    estacao::EstacaoExpedicao& e = *estacao_;
    e.impressoraEtiquetas = std::make_shared<impressao::ImpressoraEtiquetas>(
        impressao::saidasDaEstacao(dispositivos_->portas()));
    // "Etiquetas Lidas": one modeless dialog over the station; the labels it lists wait
    // for the weighing, which registers them (lerMultiplasEtiquetas).
    auto* dialogo = new TF_ExpedicaoNovoDetalheLeituraEtiqueta(session_.main(), e.operador(), this);
    connect(dialogo, &QDialog::finished, this, [this, dialogo](int resultado) {
        estacao::EstacaoExpedicao& estacao = *estacao_;
        estacao.etiquetasLidas.clear();
        if (resultado == QDialog::Accepted) {
            estacao.etiquetasLidas = dialogo->etiquetasLidas();
            estacao.imprimirEtiquetaParaCadaPeca =
                dialogo->ckbImprimirEtiquetaParaCadaPeca()->isChecked();
        }
        atualizaTela();
    });
    e.abreLeituraEtiquetas = [this, dialogo](const QString& etiqueta) {
        estacao::EstacaoExpedicao& estacao = *estacao_;
        const bool abre = !dialogo->isVisible();
        if (abre) {
            // A new list: the pieces and product of the scale panel, the station's checks.
            dialogo->prepara(qMax(1, static_cast<int>(estacao.entradasPesagem.pecas)),
                             estacao.produtoMostrado());
            dialogo->contexto = estacao.contextoLeituraEtiquetas();
            dialogo->manualEstacao = estacao.controles().marcado("CheckBoxManual");
            dialogo->tipoLeitor = estacao.tipoLeitorEstacao();
            estacao.etiquetasLidas.clear();
        }
        dialogo->edtCodBarManual()->setText(etiqueta);
        dialogo->edtCodBarManualExit();
        if (abre) dialogo->show();
    };
}
