#pragma once

#include <QList>
#include <QString>

namespace db {
class Connection;
}

namespace devices {

// One scale of the workstation, as the scale selector lists it.
struct BalancaDaEstacao {
    QString DESCRICAO_BALANCA;
    double ID_BALANCA = 0;
    double ID_PARAMETRO_BALANCA_ITEM = 0;
    QString PORTA;
    double ID_PARAMETRO_BALANCA = 0;
    // Index of the scale's connection among the workstation's distinct connections
    // (its port, or ip:port for a network scale), in their order: scales on the same
    // port share one index, and so one port object.
    int INDICE = 0;
    int PADRAO = 1;
};

// The scales of a company's workstation, the default ones first (PADRAO null counts
// as 1), then by item.
QList<BalancaDaEstacao> qryBalanca(db::Connection& conn, int codigoEmpresa, const QString& estacao);

// "ATENÇÃO! Estação de Trabalho <estação> não parametrizada. Verifique nos Parâmetros de Produção."
QString mensagemEstacaoNaoParametrizada(const QString& estacao);

}  // namespace devices
