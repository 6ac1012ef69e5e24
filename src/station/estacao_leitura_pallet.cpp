// A pallet label ("P" + pallet id) read with the pallet option: a hanging-line pallet
// waits for its weighing; any other pallet is read as a whole. Its boxes are checked
// first (a blocked box stops it, every SIF conflict and the products without label are
// shown) and, when all pass, each box goes through the full reading on its own: a box
// refused there does not stop the others.
#include "app/interaction.h"
#include "station/estacao_expedicao.h"
#include "station/leitura_pallet.h"

namespace estacao {

void EstacaoExpedicao::leituraPallet() {
    if (IdentificaPalletTendal() || CodBarra.trimmed().isEmpty()) return;
    leituraPalletComum();
}

void EstacaoExpedicao::leituraPalletComum() {
    const QString texto = CodBarra.trimmed().toUpper();
    const std::optional<std::vector<CaixaPallet>> caixas =
        CarregaCaixasPallet(conexao(), numeroPallet(texto), campoPedido("CODIGO_CLIENTE"),
                            campoPedido("SEQUENCIAL_PEDIDO"));
    ChecagensPallet checagens;
    checagens.restricaoSif = [](const CaixaPallet& c) -> std::optional<QString> {
        if (!c.clienteRestricaoSif) return std::nullopt;
        return QStringLiteral("Não é permitido enviar produtos do SIF ") + c.codigoSifRestrito +
               QStringLiteral(" para o cliente ") + *c.clienteRestricaoSif + QStringLiteral("!");
    };
    checagens.setaItemPedido = [this](const QString& caixa) {
        leitura_.vErro = false;
        try {
            SetaItemPedido(caixa);
        } catch (const app::SilentAbort&) {
            return true;
        }
        return leitura_.vErro;
    };
    const PassagemPallet passagem = primeiraPassagemPallet(caixas, checagens);
    for (const ResultadoPasso& m : passagem.mensagens)
        MostraMensagemExpedicao(m.mensagem().mensagem, m.mensagem().tamanho,
                                m.mensagem().comoRotulo);
    if (!passagem.gravou) {
        desligaArquivoBalanca();
        CodBarra.clear();
        return;
    }
    for (const QString& caixa : passagem.caixas) {
        CodBarra = caixa;
        try {
            ProcessaLeituraEtiqueta();
        } catch (const app::SilentAbort&) {
            // Its message was shown; the pallet's next box is read all the same.
        }
    }
    CodBarra.clear();
}

}  // namespace estacao
