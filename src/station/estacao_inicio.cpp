/*
 * Prepares the shipping station when its form is created and each time it is shown, and lays out
 * the panels for the chosen mode. FormShow runs numbered steps in order. It clears flags left by
 * earlier uses, reads the operator's rights and configuration, withdraws earlier releases to
 * invoicing, and opens the manifest's orders with their items and totals. It then reads the
 * workstation's reader and scales and arranges the controls, and several of these steps depend on
 * queries an earlier step opened. Reader mode and scale mode get their layouts from
 * configuraPainelModo, ConfiguraModoLeitura and layoutPesagem, while DefineConfirmaPesoExpedicao
 * and ConfiguraImpressaoAutomatica follow the product shown.
 */
#include <QFileInfo>

#include "database/connection.h"
#include "database/routines/config_lookup.h"
#include "database/routines/text_utils.h"
#include "devices/sinal_erro.h"
#include "devices/sons_estacao.h"
#include "station/consultas_estacao.h"
#include "station/dispositivos_estacao.h"
#include "station/estacao_auxiliares.h"
#include "station/estacao_expedicao.h"
#include "station/regras_estacao.h"

namespace estacao {

// ---- Creation and start-up ------------------------------------------------------------

void EstacaoExpedicao::FormCreate() {
    // planosGenericos_ is built on the station's connection once, at creation.
    planosGenericos_.emplace(conexao());
    const bool pesoBruto = contexto_.parametroMesa("IMPRIME_PESO_BRUTO_ROMANEIO").toDouble() == 1;
    controles_["Label5"].visivel = pesoBruto;
    controles_["DBText10"].visivel = pesoBruto;

    fixarTara = rotinas::BuscaConfiguracao(conexao(), QStringLiteral("fixar_tara_expedicao"));
    // The tare checkbox shows only when fixar_tara_expedicao is set to 1, and a missing
    // configuration hides it. A hidden box is also unchecked, so it cannot stay checked while out
    // of sight.
    const bool fixa = !fixarTara.isNull() && fixarTara.toDouble() == 1;
    controles_["chktarafixa"].visivel = fixa;
    if (!fixa) controles_["chktarafixa"].marcado = false;
}

void EstacaoExpedicao::leFuncionario() {
    funcionario_.clear();
    db::Query q(sql::funcionario());
    const db::Result& r = q.open(conexao());
    // With no row, temFuncionario_ is false and funcionario_ stays cleared. Q_PedidosAfterScroll
    // and FormShow test temFuncionario_ before using the manual-shipping right.
    temFuncionario_ = r.rowCount() > 0;
    if (!temFuncionario_) return;
    funcionario_ = r.row(0);
}

void EstacaoExpedicao::abreParametros() {
    const db::Value empresa = codigoEmpresa();
    Q_Parametro_Venda.bind("CODIGO_EMPRESA", empresa);
    Q_Parametro_Venda.open(conexao());
    // POSSUIBALANCA reflects qryBalanca at the time of the call, so it is 0 while the
    // workstation's scales query is not yet open.
    const bool possuiBalanca = qryBalanca.isOpen() && qryBalanca.result().rowCount() > 0;
    Q_Parametros.bind("CODIGO_EMPRESA", empresa).bind("POSSUIBALANCA", possuiBalanca ? 1 : 0);
    Q_Parametros.open(conexao());
    Q_ParametroExportacao.bind("CODIGO_EMPRESA", empresa);
    Q_ParametroExportacao.open(conexao());
}

void EstacaoExpedicao::retiraLiberacoesFaturamento() {
    // Committed at once: the withdrawal must not wait, uncommitted and holding the
    // log rows' locks, for the first reading of the station.
    db::Connection& conn = conexao();
    // Inside a transaction opened elsewhere, the withdrawal joins that transaction and is
    // committed by its owner. Only a transaction created here is committed here.
    const bool propria = !conn.inTransaction();
    std::optional<db::Transaction> t;
    if (propria) t.emplace(conn);
    conn.exec(sql::retiraLiberacoes().join(u'\n').toStdString(),
              {{"SEQUENCIAL_ROMANEIO", contexto_.sequencialRomaneio}});
    if (t) t->commit();
}

void EstacaoExpedicao::abrePedidos() {
    // The statement's lines are joined into one text, and the ordering built from
    // ordem_carregamento_romaneio replaces the SQL marker before the query is opened.
    Q_Pedidos.setSql(sql::pedidos().join(u'\n'));
    rotinas::SubstituiTextoSQL(Q_Pedidos, QString::fromLatin1(sql::kMarcadorOrdem),
                               ordemPedidos(rotinas::BuscaConfiguracao(
                                   conexao(), QStringLiteral("ordem_carregamento_romaneio"))));
    Q_Pedidos.bind("SEQUENCIAL_ROMANEIO", contexto_.sequencialRomaneio);
    Q_Pedidos.open(conexao());
    ++geracaoPedidos_;
    // The first order becomes current and its items open through Q_PedidosAfterScroll. With no
    // orders, the item grid is closed and emptied.
    linhaPedido_ = Q_Pedidos.result().rowCount() > 0 ? 0 : -1;
    if (linhaPedido_ >= 0) {
        Q_PedidosAfterScroll();
    } else {
        Q_Itens.close();
        linhaItem_ = -1;
        ++geracaoItens_;
    }
}

void EstacaoExpedicao::FormShow() {
    // 2. Flags of earlier uses.
    LeuTag = false;
    // Every reading and batch flag is cleared, so nothing left from an earlier opening of the form
    // carries into this one.
    terminal_utiliza_rfid = false;
    produto_utiliza_rfid = false;
    LendoMultiplasEtiquetas = false;
    vLendoPalletTendal = false;
    vExpedidoPesandoCapoteSemEtiqueta = false;
    vNaoImprimirEtiqueta = false;
    EtiquetaClienteUnica = false;
    vPermiteLiberarProdutoVencido = false;
    // Layouts and the label-number parameter are read afresh for this opening.
    layouts_.limpa();
    imprimeEmpresa_.reset();

    // 3. Typing permission.
    leFuncionario();
    // This is read before the orders open in step 14, because Q_PedidosAfterScroll enables
    // EditCodBarra from it.
    PermiteCodBarManual =
        funcionario_.value(QStringLiteral("CODBAR_MANUAL_EXPEDICAO")).toDouble() == 1;

    // 4. Vehicle capacity.
    if (contexto_.utilizaValidacaoCapacidadeCarga) {
        Q_DadosVeiculo.bind("SEQUENCIAL_ROMANEIO", contexto_.sequencialRomaneio);
        // The vehicle query is opened here so that AtualizaTotalizacao in step 15 finds it open
        // and loads it together with the totals. The group's title shows the plate from the
        // query's first row.
        const db::Result& v = Q_DadosVeiculo.open(conexao());
        controles_["gbCapacidadeVeiculo"].visivel = true;
        controles_["gbCapacidadeVeiculo"].titulo =
            QStringLiteral("Placa ") + texto(v.first("NUMERO_PLACA"));
        // The capacity box takes half of the width that GroupBox5 has when it is hidden: 175
        // against 350.
        controles_["GroupBox5"].largura = 175;
    } else {
        controles_["gbCapacidadeVeiculo"].visivel = false;
        controles_["GroupBox5"].largura = 350;
    }

    // 5. The database the station works in.
    vBancoConectado = db::Query(sql::bancoConectado()).open(conexao()).scalar().toString();

    // 6.
    BufferString.clear();
    // These start every opening of the form with no manual shipping, no weighing in progress, no
    // label printed, zero tare and no box counted.
    ExpedicaoManual = false;
    ExpedicaoPesando = false;
    imprimiuEtiqueta = false;
    ArquivoImportacao = false;
    valorTara = 0;
    contador_caixas = 0;

    // 7. Configuration.
    db::Connection& conn = conexao();
    // Each configuration value is read once per opening and kept in the station's fields.
    metodo = rotinas::BuscaConfiguracao(conn, QStringLiteral("Calculo_Faturamento")).toString();
    ordem_carregamento_romaneio = static_cast<int>(
        rotinas::BuscaConfiguracao(conn, QStringLiteral("ordem_carregamento_romaneio")).toInt());
    contrato_exportacao =
        rotinas::BuscaConfiguracao(conn, QStringLiteral("contrato_exportacao")).toString();
    v_utiliza_rastreabilidade = static_cast<int>(
        rotinas::BuscaConfiguracao(conn, QStringLiteral("utiliza_rastreabilidade")).toInt());
    v_forma_faturamento =
        rotinas::BuscaConfiguracao(conn, QStringLiteral("forma_faturamento")).toString();

    // 8. Manual shipping right.
    if (temFuncionario_)
        controles_["B_Manual"].habilitado =
            funcionario_.value(QStringLiteral("PERMITE_EXPEDICAO_MANUAL")).toDouble() == 1;

    // 9.
    xquantidadeInformada.reset();
    pesoInformado.reset();
    contador = 0;
    gerou_quarteio = false;
    v_expediu_quarteio = false;

    // 10, 11, 12.
    abreParametros();
    const db::Value sqlCarneComOsso = parametroEstacao("SQL_CARNE_COM_OSSO");
    // Q_CarneComOsso's statement is replaced only when the station parameter holds text; otherwise
    // its existing SQL stays.
    if (!sqlCarneComOsso.isNullOrEmpty()) Q_CarneComOsso.setSql(sqlCarneComOsso.toString());
    ProcessoEtiqueta =
        rotinas::BuscaConfiguracao(conn, QStringLiteral("imprimir_etq_quarteio")).toDouble() != 0;

    // 13. Earlier releases to invoicing of the manifest's items are withdrawn.
    retiraLiberacoesFaturamento();

    // 14, 15.
    abrePedidos();
    // abrePedidos has already opened the first order's items. They are reopened here keeping the
    // current item row, and only when there is an order.
    if (linhaPedido_ >= 0) reabreItens(true);
    AtualizaTotalizacao();
    ConfiguraModoLeitura();

    // 16.
    SQL_Localiza = Q_Localiza.sql();

    // 17. Hanging lines of the user.
    Q_LinhaProducao.open(conn);
    Q_LinhaPadrao.bind("CODIGO_EMPRESA", contexto_.empresaRomaneio);
    const db::Result& padrao = Q_LinhaPadrao.open(conn);
    // The default production line is looked up for the manifest's company, and idLinhaProducao
    // takes the first row's value. Q_LinhaProducao is opened before configuraPainelModo, which
    // checks its row count in scale mode.
    idLinhaProducao = padrao.first("ID_LINHA_PRODUCAO");

    // 18, 19.
    layoutPesagem();
    // ConfiguraModoLeitura runs again after layoutPesagem, which may change the marks of the
    // shipping-kind options.
    ConfiguraModoLeitura();
    controles_["b_Liga"].visivel = false;

    // 20. Closing items.
    V_ENCERRAR_ITEM_EXPEDICAO =
        funcionario_.value(QStringLiteral("ENCERRAR_ITEM_EXPEDICAO")).toDouble();
    // This is read after step 14, so it corrects B_Encerra for the current order. The button is
    // enabled only for an order with SITUACAO A and is disabled whenever the operator lacks the
    // right.
    if (V_ENCERRAR_ITEM_EXPEDICAO != 0) {
        if (texto(campoPedido("SITUACAO")) == u"A") controles_["B_Encerra"].habilitado = true;
    } else {
        controles_["B_Encerra"].habilitado = false;
    }

    // 21. The default shipping kind starts in reader mode.
    if (contexto_.especieEmbarque == 0 && controles_.habilitado("rbEmbarqueLeitor") &&
        contexto_.versao_controle_estoque == 1) {
        // This applies only when the manifest has shipping kind 0, stock control is version 1 and
        // the reader option is still enabled, which excludes a blocked order category. Reader is
        // then marked and the traceability panel is hidden.
        controles_["rbEmbarqueLeitor"].habilitado = true;
        controles_["rbEmbarqueBalanca"].habilitado = true;
        controles_["rbEmbarqueLeitor"].marcado = true;
        controles_["rbEmbarqueBalanca"].marcado = false;
        controles_["panel_rastreabilidade"].visivel = false;
    }

    // 22, 23.
    old_produto = -1.0;
    // The -1 marks that no product has gone through NumEdit3Exit in this opening.
    configuraPainelModo();

    // 24.
    controles_["cbPesaAutomatico"].marcado = pesaAutomatico(
        contexto_.parametrosMesaAbertos, contexto_.parametroMesa("IMPRESSAO_ETIQUETA_AUTOMATICO"));

    // 25.
    controles_["panel_liberarfaturamento"].visivel =
        !Estorno && v_forma_faturamento.trimmed() == u"P";
    // The first order was shown before the panel was: its button follows it now.
    habilitaLiberacaoFaturamento();

    // 26, 27.
    controles_["LblPesoConfirmado"].visivel = false;
    // In reader mode the confirm button starts disabled, even though Q_PedidosAfterScroll enabled
    // it. The entry lot's slaughter date is written only in scale mode.
    if (modoLeitor()) controles_["B_Confirma"].habilitado = false;
    gravarDataabateLoteEntrada = !modoLeitor();

    // 29. The workstation's scales.
    qryBalanca.bind("CODIGO_EMPRESA", codigoEmpresa()).bind("NOME_ESTACAO", contexto_.nomeTerminal);
    const db::Result& balancas = qryBalanca.open(conn);
    // This runs again now that qryBalanca is open. Before this point it returns at the scales
    // check and leaves v_confirma_peso_expedicao at 0.
    DefineConfirmaPesoExpedicao(codigoProdutoMostrado_);
    idParametroBalancaItem = balancas.first("ID_PARAMETRO_BALANCA_ITEM");
    if (modoLeitor()) {
        controles_["cmbBalanca"].visivel = false;
        controles_["lblBalanca"].visivel = false;
    } else {
        controles_["cmbBalanca"].visivel = true;
        controles_["lblBalanca"].visivel = true;
        // The scale list can be changed only when the workstation has no scale or several; with
        // exactly one scale it is fixed.
        controles_["cmbBalanca"].habilitado = balancas.rowCount() != 1;
    }

    // 30. The peripheral parametrization of the chosen scale.
    if (dispositivos_) dispositivos_->carregaParametrizacao();

    // 31, 32.
    controles_["pnlEstorno"].visivel = false;
    // This is computed after v_confirma_peso_expedicao was set from the scales, because
    // utilizaQuebraFrio takes that value as input.
    utiliza_quebra_frio =
        utilizaQuebraFrio(parametroEstacao("UTILIZA_QUEBRA_FRIO_EXPEDICAO"),
                          contexto_.versao_controle_estoque, v_confirma_peso_expedicao);
    nomeTerminal = contexto_.nomeTerminal;

    // 33. Mode start-up of the weighing side: the parameters again, now that the
    // workstation's scales are known; the devices follow the mode.
    abreParametros();
    if (dispositivos_) dispositivos_->configuraModo();
}

void EstacaoExpedicao::layoutPesagem() {
    const QString tipo = texto(contexto_.parametroMesa("TIPO_EXPEDICAO"));
    // Any TIPO_EXPEDICAO other than L shows the weighing panel with Panel2 at height 153. L hides
    // the panel and shrinks Panel2 to 92.
    if (tipo != u"L") {
        // Stock control version 2 forces reader mode and hides both shipping-kind options. The
        // loop below skips those options so they stay hidden.
        if (contexto_.versao_controle_estoque == 2) {
            controles_["rbEmbarqueLeitor"].marcado = true;
            controles_["rbEmbarqueBalanca"].marcado = false;
            controles_["rbEmbarqueLeitor"].visivel = false;
            controles_["rbEmbarqueBalanca"].visivel = false;
            controles_["AdrockGroupBox1"].titulo = QString();
        } else {
            controles_["rbEmbarqueLeitor"].visivel = true;
            controles_["rbEmbarqueBalanca"].visivel = true;
        }
        for (const char* nome : kPainelPesagem) {
            if (contexto_.versao_controle_estoque == 2 &&
                (qstrcmp(nome, "rbEmbarqueLeitor") == 0 || qstrcmp(nome, "rbEmbarqueBalanca") == 0))
                continue;
            controles_[nome].visivel = true;
        }
        for (const char* nome : kPesagemDesabilitados) controles_[nome].habilitado = false;
        controles_["Panel2"].altura = 153;
        controles_["Label3D3"].visivel = true;
    } else {
        for (const char* nome : kPainelPesagem) controles_[nome].visivel = false;
        controles_["Panel2"].altura = 92;
        controles_["Label3D3"].visivel = false;
    }
}

void EstacaoExpedicao::configuraPainelModo() {
    if (modoLeitor()) {
        controles_["B_UltimaEtiqueta"].habilitado = false;
        controles_["cbImprimeEtqAut"].visivel = false;
        controles_["cbImprimeEtqAut"].habilitado = false;
        controles_["cbImprimeEtqAut"].marcado = false;
        controles_["cbPesaAutomatico"].visivel = false;
        controles_["cbLeituraDePallets"].topo = 46;
        controles_["cbLeituraDePallets"].esquerda = 47;
        const bool layoutVenda = !parametroVenda("LAYOUT_ETQ_CLIENTE_EXPEDICAO").isNullOrEmpty();
        const bool layoutCliente = !campoPedido("LAYOUT_ETQ_CLIENTE_EXPEDICAO").isNullOrEmpty();
        // The client-label options depend on whether the sale parameters and the current order
        // each carry a client label layout, and on IMPRIME_ETQ_CLIENTE_EXPEDICAO. The result
        // therefore follows whichever order is current when this runs.
        const EstadoOpcao e = etiquetaCliente(
            layoutVenda, texto(parametroVenda("IMPRIME_ETQ_CLIENTE_EXPEDICAO")), layoutCliente);
        for (const char* nome : {"cbImprimeEtiquetaCliente", "btnEtiquetaCliente"})
            controles_[nome].visivel = e.visivel;
        controles_["cbImprimeEtiquetaCliente"].marcado = e.marcado;
        controles_["cbImprimeEtiquetaCliente"].habilitado = e.habilitado;
        controles_["cbImprimeEtiquetaCliente"].topo = 62;
        controles_["cbImprimeEtiquetaCliente"].esquerda = 47;
        controles_["Label26"].visivel = false;
        controles_["DBLookupLinhaProducao"].visivel = false;
    } else {
        controles_["B_UltimaEtiqueta"].habilitado = true;
        controles_["cbImprimeEtqAut"].visivel = true;
        // Auto-print starts disabled here, and ConfiguraImpressaoAutomatica can only switch its
        // properties on.
        controles_["cbImprimeEtqAut"].habilitado = false;
        controles_["cbPesaAutomatico"].visivel = true;
        controles_["cbLeituraDePallets"].visivel = false;
        controles_["cbImprimeEtiquetaCliente"].visivel = false;
        controles_["btnEtiquetaCliente"].visivel = false;
        controles_["Label26"].visivel = true;
        controles_["DBLookupLinhaProducao"].visivel = true;
        // The warning needs the production-lines query to be open and empty; a closed query gives
        // no message.
        if (Q_LinhaProducao.isOpen() && Q_LinhaProducao.result().rowCount() == 0)
            MostraMensagemExpedicao(
                QStringLiteral("\r\nUsuário sem permissão nas Linhas de Produção do Tipo Tendal! "),
                20, true);
    }
}

void EstacaoExpedicao::ConfiguraPainelModo() {
    configuraPainelModo();
    if (!modoLeitor()) return;
    // Leaving scale mode: weighing stops, its inputs are disabled and start over.
    pesagemAtiva = false;
    for (const char* campo : kEntradasPesagem) controles_[campo].habilitado = false;
    controles_["panel_rastreabilidade"].visivel = false;
    // The exit handlers receive the reset values first, and then the edits show them: quantity 1
    // and weight 0,0 in the decimal-comma format.
    NumEdit4Exit(1);
    controles_["NumEdit4"].texto = QStringLiteral("1");
    NumEdit2Exit(0);
    controles_["NumEdit2"].texto = QStringLiteral("0,0");
}

void EstacaoExpedicao::DefineConfirmaPesoExpedicao(const QString& codigoProduto) {
    // The flag is cleared first and set to 1 only when every check passes. These checks are a
    // nonzero CONFIRMA_PESO_EXPEDICAO_TENDAL, a given product code, details classifying the
    // product as CCO, at least one workstation scale, and no tendal parameter row for the company
    // and product. For example, a CCO product that has a tendal row keeps 0.
    v_confirma_peso_expedicao = 0;
    if (contexto_.parametroMesa("CONFIRMA_PESO_EXPEDICAO_TENDAL").toDouble() == 0) return;
    if (codigoProduto.isEmpty()) return;
    if (texto(detalheProduto("CODIGO_PRODUTO")) != codigoProduto) {
        Q_DetalhesProduto.bind("CODIGO_PRODUTO", codigoProduto);
        Q_DetalhesProduto.open(conexao());
    }
    if (!produtoMostradoCarcaca()) return;
    if (!qryBalanca.isOpen() || qryBalanca.result().rowCount() == 0) return;
    db::Query tendal(sql::parametroExpedicaoTendal());
    tendal.bind("CODIGO_EMPRESA", codigoEmpresa())
        .bind("SEQUENCIAL_PRODUTO", detalheProduto("SEQUENCIAL_PRODUTO"));
    if (tendal.open(conexao()).rowCount() > 0) return;
    v_confirma_peso_expedicao = 1;
}

void EstacaoExpedicao::ConfiguraImpressaoAutomatica() {
    const EstadoOpcao e = configuraImpressaoAutomatica(
        modoLeitor(), detalheProduto("PRODUTO_SEM_ETIQUETA").toDouble() == 1,
        texto(parametroVenda("IMPRIME_ETQ_CLIENTE_EXPEDICAO")),
        static_cast<int>(detalheProduto("EMITIR_ETIQUETA").toInt()));
    EstadoControle& c = controles_["cbImprimeEtqAut"];
    // Only true results are applied, and a false field leaves the control as it was. This call can
    // therefore show, enable or check the box but never undo any of these.
    if (e.visivel) c.visivel = e.visivel;
    if (e.habilitado) c.habilitado = e.habilitado;
    if (e.marcado) c.marcado = e.marcado;
}

QString EstacaoExpedicao::tipoLeitorEstacao() {
    db::Query q(sql::leitorEstacao());
    q.bind("ESTACAO", contexto_.nomeTerminal.toUpper())
        .bind("CODIGO_EMPRESA", contexto_.empresaRomaneio);
    const db::Result& r = q.open(conexao());
    // The reader type is upper-cased and cached in tipoLeitor_. The serial feedback setting is
    // read from the first row only for type S.
    tipoLeitor_ = texto(r.first("TIPO_LEITOR")).toUpper();
    if (tipoLeitor_ == u"S")
        FeedBackLeitorSerial =
            static_cast<int>(r.value(0, "ENVIAR_FEEDBACK_LEITOR_SERIAL").toInt());
    return tipoLeitor_;
}

void EstacaoExpedicao::ConfiguraModoLeitura() {
    // The station's reader type is queried again on every call.
    const QString tipoLeitor = tipoLeitorEstacao();
    const bool leitor = modoLeitor();
    controles_["Panel5"].visivel = leitor;
    controles_["Label12"].visivel = leitor && tipoLeitor != u"S";
    controles_["EditCodBarra"].visivel = leitor && tipoLeitor != u"S";
    if (leitor) {
        controles_["panel_rastreabilidade"].visivel = false;
        const bool serial = tipoLeitor == u"S";
        const bool portaAberta = leitorSerial_ && leitorSerial_->conectado();
        // The serial port is opened only when the station and the table both use a serial reader
        // and the port is not yet connected. In that case the barcode edit is not focused and the
        // sound flags are not refreshed.
        if (serial && !portaAberta && contexto_.tipoLeitorMesa() == u"S") {
            abreLeitorSerial();
        } else {
            if (controles_.podeFocar("EditCodBarra")) controles_.focaliza("EditCodBarra");
            if (texto(contexto_.parametroMesa("TIPO_EXPEDICAO")) == u"L" && !Estorno) {
                controles_["cbLeituraDePallets"].topo = 46;
                controles_["cbLeituraDePallets"].esquerda = 657;
            }
            const devices::PortasLocais configuracao;
            // Each sound is enabled only if its file exists under the local port configuration.
            playerOkHabilitado = QFileInfo::exists(devices::arquivoSomOK(configuracao));
            playerPedidoHabilitado = QFileInfo::exists(devices::arquivoSomPedido(configuracao));
        }
    } else {
        controles_["cbLeituraDePallets"].visivel = false;
        controles_["cbImprimeEtiquetaCliente"].visivel = false;
        controles_["btnEtiquetaCliente"].visivel = false;
        const bool rastreabilidade = parametroVenda("UTILIZA_ETIQUETA_RAST").toDouble() == 1;
        controles_["panel_rastreabilidade"].visivel = rastreabilidade;
        // With a table reader of type L and traceability labels, manual carcass entry is
        // preselected and focus moves to Edit_Carcaca.
        if (contexto_.tipoLeitorMesa() == u"L" && rastreabilidade) {
            controles_["CheckBoxManual"].marcado = true;
            controles_["PanelManual"].visivel = false;
            controles_.focaliza("Edit_Carcaca");
        }
    }
    // The pending barcode is dropped, and the shown product's settings are applied again for the
    // new mode.
    CodBarra.clear();
    NumEdit3Exit();
}

}  // namespace estacao
