/*
 * Operator texts for closing a manifest, reversing the closing, ending shipping and releasing the
 * maximum load. They are kept as UTF-8 char arrays that callers read with QString::fromUtf8. Where
 * a text holds "%1", callers fill it with arg.
 */
#pragma once

// Texts of the closing, its reversal, the ending of shipping and the load release.
namespace desk::mensagens_fechamento {

// Closing.
inline constexpr char kPedidoNaoEncerrado[] =
    "Atenção! Operação não permitida!\rA Expedição do pedido %1 não foi encerrada!";

// The manifest was closed (by another desk) since the list was read.
inline constexpr char kRomaneioJaFechado[] =
    "O Romaneio %1 já está fechado. A lista de romaneios foi atualizada.";

// Closing validation.
inline constexpr char kPlaca[] = "É necessário digitar a Placa do Veículo !";
// This and the neighbouring validation texts each name one field the closing still needs, and take
// no argument.
inline constexpr char kLacre[] = "É necessário digitar o Lacre !";
inline constexpr char kTransportadora[] = "É necessário selecionar a Transportadora !";
inline constexpr char kUfPlacaRomaneio[] =
    "Atenção: Para Romaneio que possui Placa Veículo é necessário informar a UF! Por favor, "
    "verifique!";
inline constexpr char kUfPlaca[] = "É necessário informar a UF da Placa do Veículo!";
inline constexpr char kMarcaVeiculo[] = "É necessário informar a Marca do Veículo!";
// Hooks were given but the manifest carries no bone-in meat; kGanchosAcima takes the bone-in
// figure in %1.
inline constexpr char kSemCarneComOsso[] =
    "Operação não permitida! Foi informado a quantidade de ganchos, mas o romaneio não possue "
    "carregamento de carne com osso!";
inline constexpr char kGanchosAcima[] =
    "Operação não permitida! Quantidade de ganchos maior que o carregamento de carne c/ osso "
    "(%1)!";
// Shown when the carrier is set to issue transport documents and no CT-e order was given. The
// texts after it refuse an order that is missing, from another issuer, closed, cancelled or
// without balance, the same conditions pesquisaPedidoCte filters on.
inline constexpr char kInformePedidoCte[] =
    "Atenção! A Transportadora informada está parametrizada para gerar Conhecimento de "
    "Transporte.\nÉ necessário informar o Pedido CT-e. ";
inline constexpr char kCteNaoCadastrado[] = "Atenção! Pedido CT-e não cadastrado.";
inline constexpr char kCteOutroEmitente[] =
    "Atenção! O emitente do Pedido CT-e é diferente da transportadora informada.";
inline constexpr char kCteFechado[] = "Atenção! O Pedido CT-e informado já está Fechado.";
inline constexpr char kCteCancelado[] = "Atenção! O Pedido CT-e informado foi Cancelado.";
inline constexpr char kCteSemSaldo[] = "Atenção! O Saldo do Pedido CT-e deve ser maior que zero.";
inline constexpr char kSemPesagem[] = "É necessário informar uma pesagem para este romaneio.";
// Inactive-entity texts, one each for the carrier, the driver, the first and the second deliverer.
// The driver has separate constants for the closing and the editor, and none takes an argument.
inline constexpr char kTransportadoraInativa[] =
    "Atenção! Essa Transportadora encontra-se inativada no Sistema. Verificar o Cadastro de "
    "Entidades! ";
inline constexpr char kMotoristaInativoFechamento[] =
    "Atenção! Esse Mototrista encontra-se inativada no Sistema. Verificar o Cadastro de "
    "Entidades! ";
inline constexpr char kMotoristaInativoEditor[] =
    "Atenção! Esse Motorista encontra-se inativada no Sistema. Verificar o Cadastro de "
    "Entidades! ";
inline constexpr char kEntregador1Inativo[] =
    "Atenção! Esse Entregador 1 encontra-se inativada no Sistema. Verificar o Cadastro de "
    "Entidades! ";
inline constexpr char kEntregador2Inativo[] =
    "Atenção! Esse Entregador 2 encontra-se inativada no Sistema. Verificar o Cadastro de "
    "Entidades! ";
// A vehicle not found is told apart from one found but inactive.
inline constexpr char kVeiculoNaoLocalizado[] = "Atenção! Veículo não localizado. Verifique!";
inline constexpr char kVeiculoInativo[] =
    "Atenção! Veículo encontra-se Inativo no sistema. Verifique!";
// The row was changed by someone else while it was being edited.
inline constexpr char kRomaneioAlterado[] =
    "O Romaneio %1 foi fechado ou alterado por outro usuário enquanto era editado. Feche a "
    "tela e verifique o romaneio antes de gravar novamente.";

// The manifest editor's "Horário Lacre".
inline constexpr char kHorarioLacreInvalido[] =
    "Horário Lacre inválido! Informe a hora e os minutos (hh:mm).";

// Reversal of closing.
inline constexpr char kSemPermissaoEstorno[] =
    "Usuário não possui permissão para estornar o fechamento !";
inline constexpr char kSemPermissaoOperacao[] = "Usuário sem permissão para esta operação!";
// A yes-or-no question; kPesagemFechada is another, warning that the truck must be weighed again
// before invoicing.
inline constexpr char kConfirmaEstorno[] = "Deseja estornar o fechamento do Romaneio Selecionado? ";
// Refuses the reversal outright, unlike kPesagemFechada, which lets the operator go on.
inline constexpr char kAuditoriaFechada[] =
    "OPERAÇÃO NÃO PERMITIDA! O Romaneio possui Auditoria Fechada. Por favor verifique.";
inline constexpr char kPesagemFechada[] =
    "Este Romaneio já possui uma Pesagem Balanção fechada! Ao estornar o fechamento do Romaneio "
    "será necessário pesar o caminhão novamente antes do Faturamento! Deseja continuar?";
// The manifest chosen was invoiced or reopened by someone else after the search.
inline constexpr char kNaoPodeEstornar[] =
    "O fechamento do Romaneio %1 não pode mais ser estornado: ele não está fechado ou possui "
    "pedido faturado.";

// Ending shipping.
inline constexpr char kSemPermissaoEncerrar[] =
    "OPERAÇÃO NÃO PERMITIDA! O usuário (%1) não possui permissão para esta operação. Por favor "
    "verifique.";
// Shown when nothing is selected; only kSemPermissaoEncerrar among the shipping-ending texts takes
// an argument, the user.
inline constexpr char kSelecioneRomaneios[] = "ATENÇÃO: É necessário selecionar o(s) romaneio(s) !";
inline constexpr char kConfirmaEncerramento[] =
    "Confirma Encerramento do(s) Romaneio(s) selecionado(s)?";
inline constexpr char kConfirmaDesfazer[] =
    "Confirma a ação Desfazer Encerramento do(s) Romaneio(s) selecionado(s)?";

// Load release.
inline constexpr char kSemPermissaoLiberarCarga[] =
    "ATENÇÃO! O Usuário %1 não possui permissão para Liberação de Carga Máxima na Expedição. Por "
    "favor verifique.";
// Spells out the 20 of kMotivoMinimo as text, so changing one means changing the other.
inline constexpr char kMotivoCurto[] =
    "ATENÇÃO! O Motivo da Liberação deverá conter no mínimo 20 caracteres. Por favor verifique.";
// Shown by EnviaNotificacaoLiberacaoCarga when no sender e-mail is found.
inline constexpr char kSemRemetente[] =
    "Email do Remetente não configurado para envio das Divergências de Carga, verifique as "
    "configurações no \"Pralvo\"!";
// Shown when inserting the notice throws; the release already written stays.
inline constexpr char kErroEmail[] = "Erro no Envio de Email!";
// A release belongs to the manifest group's weighing: without one there is none to give.
inline constexpr char kSemPesagemLiberarCarga[] =
    "ATENÇÃO! O Romaneio %1 não possui pesagem cadastrada: não há carga máxima a liberar.";

}  // namespace desk::mensagens_fechamento
