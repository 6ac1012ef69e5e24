#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "database/value.h"
#include "station/resultado_passo.h"

// The traceability label of a carcass quarter and the decisions taken on it: pure
// functions over the label's text and the facts the station read, tested by tables.
//
// The label has 16 characters: "R", the slaughter record (characters 2-14), the side
// (15: "A" or "1" side 1, "B" or "2" side 2) and the piece (16: 1 hindquarter, 2 P.A.,
// 3 forequarter; 9 counts as 2 where a family or a piece is looked up).
namespace estacao {

inline constexpr int kTamanhoEtiquetaCarcaca = 16;

struct EtiquetaCarcaca {
    std::int64_t idRegistroAbate = 0;
    int banda = 0;
    int tipoPeca = 0;
    bool operator==(const EtiquetaCarcaca&) const = default;
};

// A label typed by hand (CheckBoxManual) shorter than 16 characters: "0" characters
// inserted after its first character up to 16. Other texts unchanged.
QString completaEtiquetaManual(const QString& texto);

// 16 characters; a label not starting with "R" ends in piece 1, 2 or 3; the side is
// "A", "B", "1" or "2".
bool etiquetaCarcacaValida(const QString& texto);
// Record, side and piece of a valid label; nothing for an invalid one.
std::optional<EtiquetaCarcaca> decodificaEtiquetaCarcaca(const QString& texto);
// The side character is one of "A", "B", "1", "2".
bool bandaValida(const QString& texto);

// The piece a family or a quarter is looked up by: 9 is a P.A. (2).
int pecaFamilia(int tipoPeca);
// The piece's name as the traceability data call it.
QString descricaoPeca(int tipoPeca);

// The label in the company's pattern: with `validar`, pattern "A" writes the side as
// "A"/"B" and "N" as "1"/"2"; otherwise (or for a label too short) unchanged.
QString ajustaPadraoEtiqueta(const QString& etiqueta, bool validar, const QString& padrao);

// ---- Decisions of the carcass reading -------------------------------------------------

// "Código de barra inválido !" (28).
ResultadoPasso recusaEtiquetaInvalida();
// The quarter was weighed at the boning room's entry (25, as label).
ResultadoPasso recusaDesossa(const QString& etiqueta);
// No carcass weighing for the record (18).
ResultadoPasso recusaSemPesagemCarcaca();
// The carcass's sex differs from the product's, when the sale parameter asks (18, label).
ResultadoPasso verificaSexoCarcaca(bool validar, const QString& sexoCarcaca,
                                   const QString& sexoProduto);

// A row of the traceability of a quarter (Q_VerificaRastreabilidade).
struct LinhaRastreabilidade {
    QString origem;
    bool expedido = false;
    QString numeroCaixa;
    db::Value idLoteEntrada;
};
// No row, or a quarter of origin P, A, H or D whose lot is not shipped: accepted (the
// row, if any, names the stock box). Any other row refuses the carcass as shipped or
// as entered by the quartering weighing.
struct DecisaoRastreabilidade {
    ResultadoPasso passo = ResultadoPasso::continua();
    std::optional<LinhaRastreabilidade> aceita;
};
DecisaoRastreabilidade decideRastreabilidade(const std::vector<LinhaRastreabilidade>& linhas);

// The product is not of the piece's yield family (12); other pieces refuse silently.
ResultadoPasso recusaFamilia(int tipoPeca);

// A side gives either a hindquarter or a P.A. piece: a P.A. (2, 9) of a side whose
// hindquarter was made, or a hindquarter product of a side whose P.A. was taken, is
// refused (15, label).
ResultadoPasso decideQuartoTraseiro(int tipoPeca, bool produtoQuartoTraseiro,
                                    bool ladoTemQuartoTraseiro, bool ladoTemPA);

// The movement types of quartering, the production line's address and its warehouse
// (empty value: not set); the first missing one refuses.
struct ParametrosQuarteio {
    db::Value tipoMovimentoEntrada;
    db::Value tipoMovimentoSaida;
    db::Value idEnderecoAlmoxarifado;
    db::Value codigoAlmoxarifado;
};
ResultadoPasso verificaParametrosQuarteio(const ParametrosQuarteio& p);

}  // namespace estacao
