#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "database/value.h"
#include "station/quantidade_exata.h"
#include "station/resultado_passo.h"

namespace db {
class Connection;
}

namespace estacao {

// A box of a pallet (Q_EtiquetasPallet).
struct CaixaPallet {
    db::Value idLoteEntrada;
    QString codigoBarra;  // the box number
    QString codigoProduto;
    Milesimos peso = 0;
    bool bloqueado = false;
    bool produtoSemEtiqueta = false;
    // MENSAGEM_ERRO_PALLET of the box's block history, when there is one.
    QString mensagemBloqueio;
    // The order's customer refuses products of the box's SIF (Q_VerificaSIF): the
    // customer ("code - name") and the SIF.
    std::optional<QString> clienteRestricaoSif;
    QString codigoSifRestrito;
};

// The pallet of an ordinary pallet label ("P" + id): characters 2 to 15 of the trimmed
// text.
QString numeroPallet(const QString& texto);

// The pallet row and its boxes (lots whose ID_PALLET, or else ID_PALLET_EXPEDICAO, is
// the pallet), in one statement; nullopt when the pallet does not exist. With the
// order's customer and order, each box's SIF restriction for that customer too.
std::optional<std::vector<CaixaPallet>> CarregaCaixasPallet(db::Connection& conn,
                                                            const QString& numeroPallet,
                                                            const db::Value& codigoCliente = {},
                                                            const db::Value& sequencialPedido = {});

// What the first pass over a pallet's boxes decides: the messages the operator sees in
// order, and whether every box goes through the full reading (`gravou`).
struct PassagemPallet {
    std::vector<ResultadoPasso> mensagens;
    bool gravou = false;
    std::vector<QString> caixas;  // read through the full pipeline when `gravou`
};

// The station's checks the first pass calls per box: a SIF restricted for the order's
// customer (the message), and SetaItemPedido (true when it refused: vErro).
struct ChecagensPallet {
    std::function<std::optional<QString>(const CaixaPallet&)> restricaoSif;
    std::function<bool(const QString& codigoBarra)> setaItemPedido;
};

// The ordinary pallet reading up to the full readings: "Pallet inválido !" and "Pallet
// Vazio !", a blocked box ends it with nothing registered, SIF conflicts are all shown
// and products without labels listed once, and a box SetaItemPedido refuses stops it.
PassagemPallet primeiraPassagemPallet(const std::optional<std::vector<CaixaPallet>>& caixas,
                                      const ChecagensPallet& checagens);

}  // namespace estacao
