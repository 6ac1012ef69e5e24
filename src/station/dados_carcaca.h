#pragma once

#include <QDate>
#include <QString>
#include <vector>

#include "database/value.h"
#include "station/etiqueta_carcaca.h"

namespace db {
class Connection;
}

namespace estacao {

// What the carcass reading needs to know about a label, keyed by what it decoded and
// by the products the station shows.
struct ChavesCarcaca {
    EtiquetaCarcaca etiqueta;
    // The text of the carcass field (a box number whose lot names the product) and the
    // product field (NumEdit3); the capote composition row's product when one is weighed.
    QString numeroCaixa;
    QString codigoProdutoMostrado;
    QString codigoProdutoCapote;
    db::Value codigoEmpresa;
};

// The facts of a carcass label, read in one round trip (Q_VerificaDesossa,
// the carcass weighing, Q_VerificaRastreabilidade, Q_ComposicaoComposta with
// Q_ParametroRendimento, and the side's quarters for the hindquarter/P.A. exclusion).
struct DadosCarcaca {
    bool desossa = false;
    // The carcass weighing; null id when the record has none.
    db::Value idCarcacaPesagem;
    QDate dataAbate;
    QString sexoCarcaca;  // "MACHO" / "FEMEA"
    QString sexoProduto;  // of the product field's product
    std::vector<LinhaRastreabilidade> rastreabilidade;
    // The yield family's product (the first family row) and whether any row exists.
    bool temFamilia = false;
    db::Value sequencialProdutoFamilia;
    bool produtoQuartoTraseiro = false;
    // Quarters of this record and side, not reversed.
    bool ladoTemQuartoTraseiro = false;
    bool ladoTemPA = false;
};

DadosCarcaca carregaDadosCarcaca(db::Connection& conn, const ChavesCarcaca& chaves);

// The hindquarter/P.A. facts of a record's side for a product (validaQuartoTraseiro).
struct FatosQuartoTraseiro {
    bool produtoQuartoTraseiro = false;
    bool ladoTemQuartoTraseiro = false;
    bool ladoTemPA = false;
};
FatosQuartoTraseiro carregaFatosQuartoTraseiro(db::Connection& conn, std::int64_t idRegistroAbate,
                                               int banda, const db::Value& sequencialProduto);

// The warehouse of a warehouse address (the address look-up of the weighing); null when
// the address names none.
db::Value almoxarifadoDoEndereco(db::Connection& conn, const db::Value& idEndereco);

}  // namespace estacao
