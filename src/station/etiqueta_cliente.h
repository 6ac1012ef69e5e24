#pragma once

#include <QDate>
#include <QString>

#include "database/value.h"

namespace estacao {

// What one customer label of a box is printed with (ImprimirEtiquetaCliente): the order's
// customer, how many labels, the order, the production date, the box's product, number,
// tare, stock lot and pieces. The layout's statement takes the ones it declares.
struct EtiquetaCliente {
    QString codigoCliente;
    QString nomeFantasia;
    QString quantidadeEtiqueta = QStringLiteral("1");
    db::Value sequencialPedido;
    QDate dataProducao;
    QString codigoProduto;
    QString numeroCaixa;
    double tara = 0;
    db::Value idLoteEntrada;
    double quantidadePecas = 0;
};

}  // namespace estacao
