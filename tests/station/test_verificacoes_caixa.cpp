// The checks of a box before its matching to an order item, over plain values: each
// refusal with its text, size and style and the flags it leaves on the reading, each
// warning, and the cases next to them that go on.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "station/verificacoes_caixa.h"

using namespace estacao;

namespace {

// A box in stock in the company's own warehouse, on an ordinary closed order.
DadosCaixa caixaNormal() {
    // These values let every check through. The order is found, the box is in stock with label
    // origin 'P', and it sits in warehouse 1 of company 1, which is the station's company and not
    // a third party. Its validity is 15/01/2027, and the other fields stay at their defaults.
    DadosCaixa d;
    d.pedidoEncontrado = true;
    d.sequencialPedido = QStringLiteral("21001");
    d.clientePedido = QStringLiteral("7001 - CLIENTE A LTDA");
    d.almoxarifado = AlmoxarifadoCaixa{1, QStringLiteral("CAMARA 1"), 1, false, QString()};
    d.emEstoque = true;
    d.codigoProduto = QStringLiteral("10101");
    d.descricaoProduto = QStringLiteral("PICANHA");
    d.origemEtiqueta = QStringLiteral("P");
    d.codigoAlmoxarifadoLote = 1;
    d.descricaoAlmoxarifadoLote = QStringLiteral("CAMARA 1");
    d.validadeCaixa = QDate(2027, 1, 15);
    return d;
}

// Station of company 1 with return warehouse 2. The lot's warehouse 1 differs from 2, so the
// return-warehouse check passes unless a case changes this.
EstacaoCaixa estacaoNormal() {
    EstacaoCaixa e;
    e.empresa = 1;
    e.almoxarifadoDevolucao = 2;
    return e;
}

// A reading that was saved and read, with both the warehouse code and the address set. These are
// the flags that Marcas compares after each check.
Leitura leituraNormal() {
    Leitura l;
    l.texto = QStringLiteral("0000100001");
    l.numeroCaixa = QStringLiteral("0000100001");
    l.gravou = true;
    l.etiqueta_lida = true;
    l.codigoAlmoxarifado = 1.0;
    l.idEnderecoAlmoxarifado = 10.0;
    return l;
}

using Passo = std::function<ResultadoPasso(const DadosCaixa&, const EstacaoCaixa&, Leitura&)>;

// Every check, by its name.
const std::vector<std::pair<const char*, Passo>>& passos() {
    // Each entry adapts one check to the common Passo signature, ignoring the station where the
    // check does not take it. The names are the keys that kCasos uses to pick a check. The
    // function-local static is built once, on the first call.
    static const std::vector<std::pair<const char*, Passo>> todos = {
        {"verificaRecepcaoDevolvida",
         [](auto& d, auto&, auto& l) { return verificaRecepcaoDevolvida(d, l); }},
        {"verificaPedidoFechado",
         [](auto& d, auto&, auto& l) { return verificaPedidoFechado(d, l); }},
        {"EtiquetaEmGancheira",
         [](auto& d, auto& e, auto& l) { return EtiquetaEmGancheira(d, e, l); }},
        {"VerificaAnaliseLaboratorial",
         [](auto& d, auto&, auto& l) { return VerificaAnaliseLaboratorial(d, l); }},
        {"verificaCaixaExpedida",
         [](auto& d, auto&, auto& l) { return verificaCaixaExpedida(d, l); }},
        {"verificaCaixaNoPedido",
         [](auto& d, auto&, auto& l) { return verificaCaixaNoPedido(d, l); }},
        {"verificaAlmoxarifadoTerceiro",
         [](auto& d, auto&, auto& l) { return verificaAlmoxarifadoTerceiro(d, l); }},
        {"verificaAlmoxarifadoDoTerceiro",
         [](auto& d, auto&, auto& l) { return verificaAlmoxarifadoDoTerceiro(d, l); }},
        {"verificaAlmoxarifadoOutraEmpresa",
         [](auto& d, auto& e, auto& l) { return verificaAlmoxarifadoOutraEmpresa(d, e, l); }},
        {"verificaCaixasImportadas",
         [](auto& d, auto& e, auto& l) { return verificaCaixasImportadas(d, e, l); }},
        {"ProdutoUtilizaEtiqueta",
         [](auto& d, auto&, auto& l) { return ProdutoUtilizaEtiqueta(d, l); }},
        {"verificaRastreabilidadeSemBalanca",
         [](auto& d, auto& e, auto& l) { return verificaRastreabilidadeSemBalanca(d, e, l); }},
        {"verificaLoteEntradaDevolucao",
         [](auto& d, auto& e, auto& l) { return verificaLoteEntradaDevolucao(d, e, l); }},
        {"VerificaSIF", [](auto& d, auto&, auto& l) { return VerificaSIF(d, l); }},
        {"verificaSobraProducao",
         [](auto& d, auto&, auto& l) { return verificaSobraProducao(d, l); }},
        {"verificaEtiquetaCancelada",
         [](auto& d, auto& e, auto& l) { return verificaEtiquetaCancelada(d, e, l); }},
        {"verificaAlmoxarifadoDevolucao",
         [](auto& d, auto& e, auto& l) { return verificaAlmoxarifadoDevolucao(d, e, l); }},
        {"verificaLoteEntradaBloqueio",
         [](auto& d, auto& e, auto& l) { return verificaLoteEntradaBloqueio(d, e, l); }},
        {"VerificaPrateleira",
         [](auto& d, auto& e, auto& l) { return VerificaPrateleira(d, e, l); }},
        {"verificaQuebraFrioSemBalanca",
         [](auto&, auto& e, auto& l) { return verificaQuebraFrioSemBalanca(e, l); }},
    };
    return todos;
}

// Linear search by name. An unknown name records a gtest failure and returns an empty Passo, and
// calling that Passo throws std::bad_function_call.
Passo passo(const char* nome) {
    for (const auto& [n, p] : passos())
        if (std::string_view(n) == nome) return p;
    ADD_FAILURE() << "no check " << nome;
    return {};
}

// Reduces a result to one comparable string. A continue or a silent result prints only its kind.
// Any other result adds the text in brackets, the size, and the words rotulo and detalhes when
// they are set. For example: 'recusa [Este produto já foi expedido no Pedido: 21001 !] 12'.
std::string descreve(const ResultadoPasso& r) {
    std::ostringstream s;
    s << (r.recusou() ? "recusa" : r.avisou() ? "aviso" : "continua");
    if (r.tipo() != ResultadoPasso::Tipo::Continua && !r.silenciosa())
        s << " [" << r.mensagem().mensagem.toStdString() << "] " << r.mensagem().tamanho
          << (r.mensagem().comoRotulo ? " rotulo" : "")
          << (r.mensagem().detalhes ? " detalhes" : "");
    return s.str();
}

// The flags a reading holds after a check.
struct Marcas {
    // The defaults match the flags of leituraNormal, so a check that touches nothing leaves a
    // reading that compares equal to kSegue.
    bool vErro = false;
    bool gravou = true;
    bool etiqueta_lida = true;
    bool almoxarifado = true;  // codigoAlmoxarifado and idEnderecoAlmoxarifado kept
    bool naPrateleira = false;
};
// almoxarifado is true only while codigoAlmoxarifado and idEnderecoAlmoxarifado are both non-null,
// so clearing either one shows up as false.
Marcas marcas(const Leitura& l) {
    return {l.vErro, l.gravou, l.etiqueta_lida,
            !l.codigoAlmoxarifado.isNull() && !l.idEnderecoAlmoxarifado.isNull(), l.naPrateleira};
}
// The flags are compared as strings, so a mismatch prints every flag by name instead of an opaque
// struct.
std::string descreve(const Marcas& m) {
    std::ostringstream s;
    s << "vErro=" << m.vErro << " gravou=" << m.gravou << " etiqueta_lida=" << m.etiqueta_lida
      << " almoxarifado=" << m.almoxarifado << " naPrateleira=" << m.naPrateleira;
    return s.str();
}

//                               vErro  gravou lida   almox  prateleira
const Marcas kSegue{false, true, true, true, false};
// Every refusal set below has vErro on. Some also clear gravou or etiqueta_lida, and one clears
// the warehouse together with gravou. kNaPrateleira marks the shelf without any error.
const Marcas kRecusa{true, true, true, true, false};
const Marcas kRecusaNaoGravou{true, false, true, true, false};
const Marcas kRecusaNaoLida{true, true, false, true, false};
const Marcas kRecusaSemAlmoxarifado{true, false, true, false, false};
const Marcas kNaPrateleira{false, true, true, true, true};

// Runs every check on the normal box. Each must continue and leave the reading's flags untouched,
// which is the baseline that each case in kCasos moves away from by one setting.
TEST(VerificacoesCaixa, CaixaNormalPassaPorTodas) {
    for (const auto& [nome, p] : passos()) {
        SCOPED_TRACE(nome);
        Leitura l = leituraNormal();
        EXPECT_EQ(descreve(p(caixaNormal(), estacaoNormal(), l)), "continua");
        EXPECT_EQ(descreve(marcas(l)), descreve(kSegue));
    }
}

using Prepara = std::function<void(DadosCaixa&, EstacaoCaixa&, Leitura&)>;

// prepara changes the normal box, station or reading just enough to trigger or avoid one check.
// esperado is the descreve() string of the result, and marcas holds the reading's flags
// afterwards.
struct Caso {
    const char* passo;
    const char* nome;
    Prepara prepara;
    std::string esperado;  // descreve() of the outcome
    Marcas marcas;
};

// A prior shipment in order 70007, romaneio 5009, at 15/12/2026 08:30:05 by default. A
// microssegundos of 15,000,000 gives the full message, while 5,000,000 and 10,000,000 give a bare
// refusal. So the quiet window for a label read again includes exactly 10 seconds.
RegistroCaixaExpedida expedida(std::optional<std::int64_t> microssegundos,
                               QDateTime quando = QDateTime(QDate(2026, 12, 15), QTime(8, 30, 5))) {
    return {QStringLiteral("70007"), QStringLiteral("5009"), quando, QString(), microssegundos};
}

// The cases are grouped by check. Most pair a refusal with the nearest setting that lets the same
// box through.
const Caso kCasos[] = {
    {"verificaRecepcaoDevolvida", "caixa fora da recepcao devolvida",
     [](auto& d, auto&, auto&) { d.pedidoDeDevolucao = true; },
     "recusa [Esta etiqueta não pertence a Recepção Física da Nota Entrada que está sendo "
     "devolvida!] 12",
     kRecusaNaoLida},
    {"verificaRecepcaoDevolvida", "caixa da recepcao devolvida",
     [](auto& d, auto&, auto&) { d.pedidoDeDevolucao = d.caixaNaRecepcaoDevolvida = true; },
     "continua", kSegue},
    {"verificaPedidoFechado", "pedido aberto para edicao",
     [](auto& d, auto&, auto&) { d.fechado = 0; },
     "recusa [Atenção o pedido não esta fechado, varifique o Cadastro do Pedido!] 14",
     kRecusaNaoLida},
    {"EtiquetaEmGancheira", "caixa numa gancheira",
     [](auto& d, auto&, auto&) { d.idGancheira = 77; },
     "recusa [Esta etiqueta pertence a uma gancheira, desmonte a mesma ou informe a etiqueta da "
     "gancheira!] 12",
     kRecusaNaoLida},
    {"EtiquetaEmGancheira", "gancheira sendo pesada",
     [](auto& d, auto& e, auto&) {
         // A box on a hanger is refused with etiqueta_lida cleared, unless the station is weighing
         // a hanger at that moment.
         d.idGancheira = 77;
         e.pesandoGancheira = true;
     },
     "continua", kSegue},
    {"VerificaAnaliseLaboratorial", "analise em processo",
     [](auto& d, auto&, auto&) {
         // Analysis state 'P' reads as in process and 'N' as not released. Both messages name the
         // production order, the analysis and the destination, and both are shown as a label.
         d.analise = {QStringLiteral("P"), QStringLiteral("4501"), QStringLiteral("SALMONELLA"),
                      QStringLiteral("CHINA")};
     },
     "recusa [A caixa não pode ser expedida! A OP 4501 está em processo de Análise Laboratorial "
     "[SALMONELLA] para o destino CHINA !] 14 rotulo",
     kRecusa},
    {"VerificaAnaliseLaboratorial", "analise reprovada",
     [](auto& d, auto&, auto&) {
         d.analise = {QStringLiteral("N"), QStringLiteral("4501"), QStringLiteral("SALMONELLA"),
                      QStringLiteral("CHINA")};
     },
     "recusa [A caixa não pode ser expedida! A OP 4501 não foi liberada na Análise Laboratorial "
     "[SALMONELLA] para o destino CHINA !] 14 rotulo",
     kRecusa},
    {"verificaCaixaExpedida", "expedida ha 15 segundos",
     [](auto& d, auto&, auto&) { d.registroExpedida = expedida(15'000'000); },
     "recusa [Este produto já foi expedido no Pedido: 70007, Romaneio: 5009 em: 15/12/2026 "
     "08:30:05!] 12",
     kRecusa},
    {"verificaCaixaExpedida", "expedida a meia-noite, sem hora na mensagem",
     [](auto& d, auto&, auto&) {
         // Shipped at 00:00, the message drops the time and shows the date alone. microssegundos
         // is empty here.
         d.registroExpedida = expedida(std::nullopt, QDateTime(QDate(2026, 12, 14), QTime(0, 0)));
     },
     "recusa [Este produto já foi expedido no Pedido: 70007, Romaneio: 5009 em: 14/12/2026!] 12",
     kRecusa},
    {"verificaCaixaExpedida", "mesma etiqueta lida de novo em 5 segundos",
     [](auto& d, auto&, auto&) { d.registroExpedida = expedida(5'000'000); }, "recusa", kRecusa},
    {"verificaCaixaExpedida", "lida de novo aos 10 segundos exatos",
     [](auto& d, auto&, auto&) { d.registroExpedida = expedida(10'000'000); }, "recusa", kRecusa},
    {"verificaCaixaExpedida", "consumida por requisicao",
     [](auto& d, auto&, auto&) {
         // Only one second has passed, which on its own would give a bare refusal, yet the
         // requisition text appears. So a label consumed by a requisition reports that requisition
         // even inside the quiet window.
         d.registroExpedida = expedida(1'000'000);
         d.registroExpedida->requisicao = QStringLiteral("REQ-88 Data: 10/12/2026");
     },
     "recusa [Esta Etiqueta foi consumida na Recepção de Produto Documento : REQ-88 Data: "
     "10/12/2026!] 12",
     kRecusa},
    {"verificaCaixaNoPedido", "ja neste pedido",
     [](auto& d, auto&, auto&) { d.expedidaNestePedido = true; },
     "recusa [Este produto já foi expedido no Pedido: 21001 !] 12", kRecusa},
    {"verificaAlmoxarifadoTerceiro", "almoxarifado de terceiro em pedido comum",
     [](auto& d, auto&, auto&) {
         // Warehouse 5 is marked as third-party (fourth field) on an ordinary order. It is
         // refused, gravou is cleared, and the reading loses its warehouse code and address. The
         // message starts with two carriage returns.
         d.almoxarifado = AlmoxarifadoCaixa{5, QStringLiteral("TERCEIRO X"), 1, true, QString()};
     },
     "recusa [\r\rAtenção! Etiqueta pertence ao Almoxarifado de Terceiro 5-TERCEIRO X Utilize "
     "Categoria de Pedido configurada como \"Retorno Beneficiamento para Terceiros\"] 16 rotulo",
     kRecusaSemAlmoxarifado},
    {"verificaAlmoxarifadoTerceiro", "almoxarifado de terceiro em pedido de retorno",
     [](auto& d, auto&, auto&) {
         // The same third-party warehouse passes once the order is a third-party return that names
         // warehouse 5.
         d.almoxarifado = AlmoxarifadoCaixa{5, QStringLiteral("TERCEIRO X"), 1, true, QString()};
         d.retornoBenefTerceiro = 1;
         d.codigoAlmoxarifadoTerceiro = 5;
     },
     "continua", kSegue},
    {"verificaAlmoxarifadoDoTerceiro",
     "pedido de retorno, caixa em outro almoxarifado, com entidade",
     [](auto& d, auto&, auto&) {
         // The order expects warehouse 9 but the box is in 5, so the refusal names 9 and the box
         // warehouse's entity. In the next case the box has no entity and the order names no
         // warehouse, so the message uses the order's client and leaves the number blank, which
         // leaves two spaces.
         d.almoxarifado = AlmoxarifadoCaixa{5, QStringLiteral("TERCEIRO X"), 1, true,
                                            QStringLiteral("6100 - X LTDA")};
         d.retornoBenefTerceiro = 1;
         d.codigoAlmoxarifadoTerceiro = 9;
     },
     "recusa [\r\rNão é possível expedir esta etiqueta, pois a mesma não pertence ao "
     "\ralmoxarifado "
     "9 do terceiro 6100 - X LTDA] 16 rotulo",
     kRecusa},
    {"verificaAlmoxarifadoDoTerceiro",
     "pedido de retorno sem almoxarifado, caixa sem entidade: o cliente",
     [](auto& d, auto&, auto&) { d.retornoBenefTerceiro = 1; },
     "recusa [\r\rNão é possível expedir esta etiqueta, pois a mesma não pertence ao "
     "\ralmoxarifado "
     " do terceiro 7001 - CLIENTE A LTDA] 16 rotulo",
     kRecusa},
    {"verificaAlmoxarifadoOutraEmpresa", "almoxarifado de outra empresa: mensagem e fim silencioso",
     [](auto& d, auto&, auto& l) {
         // Company 2 is not the station's company 1. vErro is set beforehand and ends false, so
         // this refusal shows its message but leaves the reading as if the check had gone on.
         d.almoxarifado =
             AlmoxarifadoCaixa{3, QStringLiteral("CAMARA DA FILIAL"), 2, false, QString()};
         l.vErro = true;
     },
     "recusa [A caixa não pode ser expedida! Pertence ao Almoxarifado 3-CAMARA DA FILIAL da "
     "empresa 2 !] 10",
     kSegue},
    {"verificaCaixasImportadas", "pedido com caixas do arquivo de remessa",
     [](auto& d, auto& e, auto&) {
         // With the storage-remittance option on and 3 boxes already read in the order, a manual
         // reading is refused. The next case shows that a reading from the file import passes with
         // the same counts.
         e.utilizaRemessaArmazenagem = 1;
         d.contemCaixasLidasPedido = 3;
     },
     "recusa [Não foi possivel expedir a caixa: 0000100001. Pois existem caixas expedidas pelo "
     "arquivo de remessa armazenagem. Utilize a opção importação de caixas !] 18 rotulo",
     kRecusa},
    {"verificaCaixasImportadas", "lida pela importacao do arquivo",
     [](auto& d, auto& e, auto&) {
         e.utilizaRemessaArmazenagem = 1;
         e.ArquivoImportacao = true;
         d.contemCaixasLidasPedido = 3;
     },
     "continua", kSegue},
    {"ProdutoUtilizaEtiqueta", "produto sem etiqueta com lote de etiqueta",
     [](auto& d, auto&, auto&) { d.produtoSemEtiqueta = true; },
     "recusa [Atenção! Operação não permitida, o produto 10101-PICANHA não está configurado para "
     "utilizar etiquetas!] 18 rotulo",
     kRecusa},
    {"ProdutoUtilizaEtiqueta", "produto sem etiqueta com etiqueta da expedicao",
     [](auto& d, auto&, auto&) {
         // Origin 'E' lets a product without labels through, where the normal origin 'P' is
         // refused with the product's code and description.
         d.produtoSemEtiqueta = true;
         d.origemEtiqueta = QStringLiteral("E");
     },
     "continua", kSegue},
    {"verificaRastreabilidadeSemBalanca", "rastreabilidade fora do estoque no modo leitor",
     [](auto& d, auto&, auto& l) {
         // A box out of stock, read as a traceability text in reader mode, is refused.
         d.emEstoque = false;
         l.texto = QStringLiteral("r0000000000011A1");
     },
     "recusa [Para leitura de etiqueta de Rastreabilidade é necessário informar a opção "
     "Balança!] 14",
     kRecusa},
    {"verificaRastreabilidadeSemBalanca", "rastreabilidade no modo balanca",
     [](auto& d, auto& e, auto& l) {
         // Balance mode with this text goes on. The text's first letter also differs from the case
         // above.
         d.emEstoque = false;
         e.modoLeitor = false;
         l.texto = QStringLiteral("R0000000000011A1");
     },
     "continua", kSegue},
    {"verificaLoteEntradaDevolucao", "devolucao em aberto sem permissao de pendencia",
     [](auto& d, auto&, auto&) {
         // An unreleased return with one open process, and no permission for a pending one, is
         // refused with gravou cleared.
         d.loteDeDevolucao = true;
         d.liberado = 0;
         d.proecessosAbertos = 1;
     },
     "recusa [Operação não permitida! Esta etiqueta é de origem \"Devolução\" e a mesma "
     "encontra-se em aberto! É necessário concluir a Devolução para efetuar a saida desta "
     "etiqueta!] 20 rotulo",
     kRecusaNaoGravou},
    {"verificaLoteEntradaDevolucao", "uma devolucao pendente permitida",
     [](auto& d, auto& e, auto&) {
         d.loteDeDevolucao = true;
         d.liberado = 0;
         d.proecessosAbertos = 1;
         // The permission covers one open process. The next case, with two, is refused again.
         e.expedirComUmaDevPendente = 1;
     },
     "continua", kSegue},
    {"verificaLoteEntradaDevolucao", "duas devolucoes pendentes",
     [](auto& d, auto& e, auto&) {
         d.loteDeDevolucao = true;
         d.liberado = 0;
         d.proecessosAbertos = 2;
         e.expedirComUmaDevPendente = 1;
     },
     "recusa [Operação não permitida! Esta etiqueta é de origem \"Devolução\" e a mesma "
     "encontra-se em aberto! É necessário concluir a Devolução para efetuar a saida desta "
     "etiqueta!] 20 rotulo",
     kRecusaNaoGravou},
    {"verificaLoteEntradaDevolucao", "devolucao ja liberada",
     [](auto& d, auto&, auto&) {
         // liberado keeps caixaNormal's value here, and with it the open process no longer blocks
         // the box.
         d.loteDeDevolucao = true;
         d.proecessosAbertos = 1;
     },
     "continua", kSegue},
    {"VerificaSIF", "SIF restrito ao cliente",
     [](auto& d, auto&, auto&) {
         // The restriction applies because clienteRestricaoSif equals the order's client text from
         // caixaNormal. The refusal clears gravou.
         d.clienteRestricaoSif = QStringLiteral("7001 - CLIENTE A LTDA");
         d.codigoSifRestrito = QStringLiteral("1234");
     },
     "recusa [Não é permitido enviar produtos do SIF 1234 para o cliente 7001 - CLIENTE A LTDA!] "
     "20 rotulo",
     kRecusaNaoGravou},
    {"verificaSobraProducao", "sobra de producao",
     [](auto& d, auto&, auto&) { d.sobraProducao = 1; },
     "recusa [Não é possível expedir este produto, ele foi produzido como \"Sobra de Produção\", "
     "só "
     "pode ser lido na Entrada da Desossa!] 20 rotulo",
     kRecusa},
    {"verificaSobraProducao", "sobra que pode ser expedida",
     [](auto& d, auto&, auto&) { d.sobraProducao = d.permitiExpedirSobra = 1; }, "continua",
     kSegue},
    {"verificaEtiquetaCancelada", "etiqueta cancelada",
     [](auto& d, auto&, auto&) { d.cancelado = 1; },
     "recusa [Esta etiqueta está cancelada no sistema. Será necessário fazer o reprocessamento "
     "desta caixa!] 20 rotulo",
     kRecusa},
    {"verificaEtiquetaCancelada", "cancelada com produto sem etiqueta na tela",
     [](auto& d, auto& e, auto&) {
         // A cancelled label passes while the station is showing a product without labels.
         d.cancelado = 1;
         e.produtoMostradoSemEtiqueta = true;
     },
     "continua", kSegue},
    {"verificaAlmoxarifadoDevolucao", "almoxarifado de devolucao",
     [](auto& d, auto& e, auto&) {
         // Lot warehouse 2 equals the station's return warehouse 2 and devolucao is on, so the box
         // is refused, naming the lot warehouse's description, with gravou cleared. The next case
         // shows that the same lot passes with devolucao off.
         e.devolucao = 1;
         d.codigoAlmoxarifadoLote = 2;
         d.descricaoAlmoxarifadoLote = QStringLiteral("DEVOLUÇÕES");
     },
     "recusa [Operação não Permitida! Etiqueta se Encontra no Almoxarifado Devolução: "
     "\"DEVOLUÇÕES\".\r É Necessário Finalizar o Controle de Qualidade para Transferir esta "
     "Etiqueta para o Almoxarifado de Produção!] 18 rotulo",
     kRecusaNaoGravou},
    {"verificaAlmoxarifadoDevolucao", "almoxarifado de devolucao sem o controle de devolucao",
     [](auto& d, auto&, auto&) { d.codigoAlmoxarifadoLote = 2; }, "continua", kSegue},
    {"verificaAlmoxarifadoDevolucao", "nenhum almoxarifado de devolucao e lote sem almoxarifado",
     [](auto& d, auto& e, auto&) {
         // With return warehouse 0 and the lot's warehouse reset to empty, nothing matches and the
         // box goes on.
         e.devolucao = 1;
         e.almoxarifadoDevolucao = 0;
         d.codigoAlmoxarifadoLote.reset();
     },
     "continua", kSegue},
    {"verificaLoteEntradaBloqueio", "bloqueio sem historico",
     [](auto& d, auto&, auto&) { d.bloqueado = true; },
     "recusa [Operação não permitida! Esse produto foi bloqueado pelo processo de Bloqueio "
     "Produção! Verifique!] 20 rotulo",
     kRecusa},
    {"verificaLoteEntradaBloqueio", "bloqueio com historico",
     [](auto& d, auto&, auto&) {
         // When a block message exists, it replaces the default block text word for word.
         d.bloqueado = true;
         d.mensagemBloqueio = QStringLiteral(
             "Operação não permitida! Esse produto foi bloqueado "
             "pelo Setor: 3-QUALIDADE! Pelo motivo: 9-TEMPERATURA! "
             "Verifique!");
     },
     "recusa [Operação não permitida! Esse produto foi bloqueado pelo Setor: 3-QUALIDADE! Pelo "
     "motivo: 9-TEMPERATURA! Verifique!] 20 rotulo",
     kRecusa},
    {"VerificaPrateleira", "prateleira com caixa de validade menor",
     [](auto& d, auto&, auto&) {
         // Another box on the shelf expires on 14/01/2027, one day before this box's 15/01/2027.
         // This box is refused, with the other box's number and address.
         d.naPrateleira = true;
         d.prateleiraMaisAntiga = PrateleiraMaisAntiga{
             QDate(2027, 1, 14), QStringLiteral("0000100007"), QStringLiteral("A/1/2/3")};
     },
     "recusa [Esta Etiqueta não pode ser expedida porque existe caixa com data de validade "
     "menor.\r\n\r\nVerifique a caixa 0000100007 em A/1/2/3 !] 20 rotulo",
     kRecusa},
    {"VerificaPrateleira", "prateleira com outra caixa da mesma validade",
     [](auto& d, auto&, auto&) {
         // On the same validity date there is only a warning. The reading is marked naPrateleira,
         // just as it is for a box alone on the shelf.
         d.naPrateleira = true;
         d.prateleiraMaisAntiga = PrateleiraMaisAntiga{
             QDate(2027, 1, 15), QStringLiteral("0000100007"), QStringLiteral("A/1/2/3")};
     },
     "aviso [A caixa 0000100007 em A/1/2/3 foi produzida anteriormente. Verifique!] 14",
     kNaPrateleira},
    {"VerificaPrateleira", "sozinha na prateleira",
     [](auto& d, auto&, auto&) { d.naPrateleira = true; }, "continua", kNaPrateleira},
    {"verificaQuebraFrioSemBalanca", "quebra frio no modo leitor",
     [](auto&, auto& e, auto& l) {
         // In the reader mode that estacaoNormal leaves, the cold break refuses a box whose
         // origemOp is 'T'. The next case, without that origin, goes on.
         e.utilizaQuebraFrio = 1;
         l.origemOp = QStringLiteral("T");
         l.texto = QStringLiteral("R0000000000011A1");
     },
     "recusa [É Necessário informar o Modo de Embarque Balança, para Utilizar a Quebra Frio!] 14",
     kRecusa},
    {"verificaQuebraFrioSemBalanca", "quebra frio de caixa que nao vem do tendal",
     [](auto&, auto& e, auto& l) {
         e.utilizaQuebraFrio = 1;
         l.texto = QStringLiteral("R0000000000011A1");
     },
     "continua", kSegue},
};

// Each case starts from fresh normal values, applies its prepara, and compares both the result
// string and the reading's flags.
TEST(VerificacoesCaixa, RecusasAvisosEOQueSegue) {
    for (const Caso& c : kCasos) {
        SCOPED_TRACE(std::string(c.passo) + ": " + c.nome);
        DadosCaixa d = caixaNormal();
        EstacaoCaixa e = estacaoNormal();
        Leitura l = leituraNormal();
        c.prepara(d, e, l);
        EXPECT_EQ(descreve(passo(c.passo)(d, e, l)), c.esperado);
        EXPECT_EQ(descreve(marcas(l)), descreve(c.marcas));
    }
}

}  // namespace
