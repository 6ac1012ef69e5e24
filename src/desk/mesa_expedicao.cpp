/*
 * Drives the shipping desk: its company, manifest, parameter and scale-parameter queries, and a
 * cursor over the manifest list. inicia reads the configuration (scale file, load-capacity
 * validation, printer port, stock-control version), opens the company list and sets the starting
 * period. It must run first, because the later methods rely on the flags it sets. atualizaRomaneio
 * checks the filter, opens the list and records whether the terminal has scale parameters.
 * linhaAtual_ is reset to -1 each time the list is opened, reopened, reordered or closed, and
 * moveParaLinha, campoAtual and preparaImpressao read rows by their index.
 */
#include "mesa_expedicao.h"

#include <QDir>
#include <algorithm>

#include "app/interaction.h"
#include "database/routines/config_lookup.h"
#include "database/routines/session_routines.h"
#include "database/routines/terminal_name.h"
#include "desk/consultas_mesa.h"

namespace desk {

// Used when no working directory is given: a subfolder of the system temp path.
QString diretorioTrabalhoPadrao() { return QDir(QDir::tempPath()).filePath("MORVELIA"); }

// The queries are built here from their SQL text but are not opened until inicia or
// atualizaRomaneio runs.
MesaExpedicao::MesaExpedicao(db::Connection& conn, app::Interaction& interaction,
                             AmbienteMesa ambiente)
    : Q_Empresa(sqlEmpresas()),
      Q_Romaneio(sqlListaRomaneios()),
      Q_Parametros(sqlParametros()),
      Q_ParametroBalanca(sqlParametroBalanca()),
      conn_(conn),
      interaction_(interaction),
      ambiente_(std::move(ambiente)),
      relogioServidor_(conn) {}

// An injected name function wins over the terminal routine, so the terminal can be set from
// outside.
QString MesaExpedicao::nomeTerminal() const {
    return ambiente_.nomeTerminal ? ambiente_.nomeTerminal() : rotinas::NomeTerminal();
}

QString MesaExpedicao::diretorioTrabalho() const {
    return ambiente_.diretorioTrabalho.isEmpty() ? diretorioTrabalhoPadrao()
                                                 : ambiente_.diretorioTrabalho;
}

// An injected clock wins over the server clock.
QDate MesaExpedicao::hoje() const {
    return ambiente_.relogio ? ambiente_.relogio->today() : relogioServidor_.today();
}

MesaExpedicao::Inicio MesaExpedicao::inicia() {
    Inicio inicio;
    arquivo_balanca = rotinas::BuscaConfiguracao(conn_, "arquivo_balanca_expedicao").toString();
    utilizaValidacaoCapacidadeCarga =
        rotinas::BuscaConfiguracao(conn_, "UTILIZA_VALIDACAO_CARGA_EXPED").toBool();

    inicio.empresa = rotinas::EmpresaAtual(conn_);

    // The port set for this station is then passed through portaImpressoraLocal together with the
    // working directory.
    porta_impressora = PortaImpressoraEstacao(conn_, nomeTerminal(), inicio.empresa);
    porta_impressora = portaImpressoraLocal(diretorioTrabalho(), porta_impressora);

    versao_controle_estoque =
        static_cast<int>(rotinas::BuscaConfiguracao(conn_, "VERSAO_CONTROLE_ESTOQUE").toInt());
    inicio.especieEmbarqueVisivel = versao_controle_estoque != 2;

    Q_Empresa.open(conn_);

    inicio.dataFinal = hoje();
    // The period runs from kDiasPeriodoInicial days before today up to today.
    inicio.dataInicial = inicio.dataFinal.addDays(-kDiasPeriodoInicial);
    inicio.liberarCargaVisivel = utilizaValidacaoCapacidadeCarga;
    return inicio;
}

// The closing is hidden only when the invoicing mode is "P".
bool MesaExpedicao::fechamentoVisivel() {
    return rotinas::BuscaConfiguracao(conn_, "forma_faturamento").toString() != u"P";
}

FalhaFiltro MesaExpedicao::atualizaRomaneio(const FiltroRomaneios& filtro) {
    const FalhaFiltro falha = validaFiltro(filtro);
    if (falha != FalhaFiltro::Nenhuma) {
        interaction_.error(mensagemFalha(falha));
        // Status and date-order errors close the list and clear the cursor. The empty-dates error
        // leaves the list as it was.
        if (falhaFechaLista(falha)) {
            Q_Romaneio.close();
            linhaAtual_ = -1;
        }
        return falha;
    }
    vinculaFiltro(Q_Romaneio, filtro);
    linhaAtual_ = -1;
    Q_Romaneio.open(conn_);

    reabreParametros(filtro.codigoEmpresa);

    // The station is matched by its upper-cased name. Any row found means the scale is configured
    // for this terminal and company.
    Q_ParametroBalanca.bind("ESTACAO", nomeTerminal().toUpper());
    Q_ParametroBalanca.bind("CODIGO_EMPRESA", filtro.codigoEmpresa);
    BalancaParametrizada = !Q_ParametroBalanca.open(conn_).isEmpty();
    return FalhaFiltro::Nenhuma;
}

void MesaExpedicao::reabreParametros(const db::Value& codigoEmpresa) {
    Q_Parametros.bind("CODIGO_EMPRESA", codigoEmpresa);
    Q_Parametros.open(conn_);
}

int MesaExpedicao::quantidadeRomaneios() const {
    return Q_Romaneio.isOpen() ? Q_Romaneio.result().rowCount() : 0;
}

// Remembers the current manifest and row before reopening, then hands every row's sequential to
// linhaAposReabrir to choose the row to return.
int MesaExpedicao::reabreRomaneios() {
    const db::Value anterior = sequencialRomaneioAtual();
    const int linhaAnterior = linhaAtual_;
    linhaAtual_ = -1;
    const db::Result& rows = Q_Romaneio.open(conn_);
    QList<db::Value> sequenciais;
    sequenciais.reserve(rows.rowCount());
    const int coluna = rows.columnIndex("SEQUENCIAL_ROMANEIO");
    for (int i = 0; i < rows.rowCount(); ++i) sequenciais << rows.value(i, coluna);
    return linhaAposReabrir(sequenciais, anterior, linhaAnterior);
}

void MesaExpedicao::ordenaPorColuna(int coluna) {
    // Does nothing while the list is closed or when the column index is out of range.
    if (!Q_Romaneio.isOpen() || coluna < 0 || coluna >= Q_Romaneio.result().columnCount()) return;
    // The result's own column name, so the quoted identifier matches it exactly.
    db::replaceOrderBy(Q_Romaneio.lines(), Q_Romaneio.result().columnName(coluna));
    linhaAtual_ = -1;
    Q_Romaneio.close();
    Q_Romaneio.open(conn_);
}

db::Value MesaExpedicao::campo(int linha, std::string_view coluna) const {
    // An out-of-range row (including -1) or an unknown column gives a null value.
    if (linha < 0 || linha >= quantidadeRomaneios()) return {};
    const int indice = Q_Romaneio.result().columnIndex(coluna);
    if (indice < 0) return {};
    return Q_Romaneio.result().value(linha, indice);
}

db::Value MesaExpedicao::campoAtual(std::string_view coluna) const {
    return campo(linhaAtual_, coluna);
}

FigurasLinha MesaExpedicao::figuras(int linha) const {
    FigurasLinha f;
    f.pedidos = campo(linha, "PEDIDOS").toInt();
    f.expedidos = campo(linha, "EXPEDIDOS").toInt();
    f.faturados = campo(linha, "FATURADOS").toInt();
    f.temItemLote = campo(linha, "TEM_ITEM_LOTE").toInt();
    return f;
}

// A row outside the list sets the cursor to -1 and leaves atual.existe false.
EstadoBotoes MesaExpedicao::moveParaLinha(int linha) {
    linhaAtual_ = (linha >= 0 && linha < quantidadeRomaneios()) ? linha : -1;
    LinhaAtual atual;
    if (linhaAtual_ >= 0) {
        const db::Value sequencial = sequencialRomaneioAtual();
        atual.existe = true;
        atual.pedidos = campoAtual("PEDIDOS").toInt();
        atual.expedidos = campoAtual("EXPEDIDOS").toInt();
        atual.localExpedicao = campoAtual("LOCAL_EXPEDICAO").toString();
        atual.romaneioEncerrado = RomaneioEncerrado(conn_, sequencial);
        // The weighing and load-release lookups run only when load-capacity validation is enabled.
        if (utilizaValidacaoCapacidadeCarga) {
            atual.possuiPesagem = possuiPesagemCadastrada(conn_, sequencial);
            atual.possuiLiberacaoCarga = possuiLiberacaoCargaMaxima(conn_, sequencial);
        }
    }
    return estadoBotoes(atual, utilizaValidacaoCapacidadeCarga);
}

void MesaExpedicao::PossuiBalancaParametrizada() {
    // A configured scale file or a scale-parameter row found by atualizaRomaneio is enough to
    // pass. Otherwise a warning is shown and app::abortSilently is called.
    if (!arquivo_balanca.isEmpty() || BalancaParametrizada) return;
    interaction_.warn(mensagemBalancaNaoParametrizada(nomeTerminal()));
    app::abortSilently();
}

bool MesaExpedicao::preparaImpressao(QList<int> linhasSelecionadas) {
    // Cleared first, so a call with no selection leaves no IN clause.
    clausula_in.clear();
    if (linhasSelecionadas.isEmpty()) {
        interaction_.inform(mensagemSelecioneRomaneios());
        return false;
    }
    // Sorting and then removing duplicates turns, for example, [3, 1, 3] into [1, 3]. Rows outside
    // the list give null sequentials and are dropped.
    std::sort(linhasSelecionadas.begin(), linhasSelecionadas.end());
    linhasSelecionadas.erase(std::unique(linhasSelecionadas.begin(), linhasSelecionadas.end()),
                             linhasSelecionadas.end());
    QList<db::Value> sequenciais;
    for (int linha : linhasSelecionadas) {
        const db::Value v = campo(linha, "SEQUENCIAL_ROMANEIO");
        if (!v.isNull()) sequenciais << v;
    }
    clausula_in = montaClausulaIn(sequenciais);
    return true;
}

}  // namespace desk
