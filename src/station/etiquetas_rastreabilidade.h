#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace db {
class Connection;
}

// The traceability labels of one animal ("Leitura Etiquetas Rastreabilidade"): the
// six labels (hindquarter, P.A. and forequarter of both halves) read before a quarter
// is weighed. The labels read live in the connection's own table
// QUIRA_VEN.ITEM_PEDIDO_LOTE_QUARTEIO_TMP, which the reading empties when it starts;
// a complete list stays until the weighing that makes the animal's quarters from it ends
// (committed or not), an incomplete one is emptied when the reading ends, so no label of
// one animal is ever counted for the next.
namespace estacao {

class OperadorEstacao;

struct TRegistroAbate {
    // 13 digits: more than a 32-bit integer holds.
    qint64 idRegistroAbate = 0;
    int tipoPeca = 0;
    int banda = 0;
    QString descricaoTipoPeca;
    bool operator==(const TRegistroAbate&) const = default;
};

// A label shorter than 16 characters completed to 16: "R" + zeros + the label (its
// own "R" kept in front when it has one). Longer or equal labels stay as they are.
QString CompletaEtiquetaRastreabilidade(const QString& etiqueta);

// What decoding a completed label gave: the record, or why it could not be read.
struct EtiquetaRastreabilidadeDecodificada {
    TRegistroAbate registro;
    // "Código de Barras Inválido!": not a traceability label's shape (the record stays
    // zero and the validation refuses it as a label that does not exist).
    bool formaInvalida = false;
    // A field that is not what it must be: the whole message ("Código de Barras
    // Inválido! " + the field's), and the label is dropped.
    QString erroCampo;
};
// 16 characters starting with "R" or ending in 1, 2 or 3: characters 2-14 the slaughter
// record, 15 the half ("A"/"1", "B"/"2", a digit), 16 the piece type.
EtiquetaRastreabilidadeDecodificada DecodificaEtiquetaRastreabilidade(const QString& etiqueta);

// The refusal of a decoded label, or empty when it may be taken: already read (in the
// list, or quartered and not reversed), a record that does not exist or has no carcass
// weighing, another animal than the one in the list.
QString ValidaEtiquetaRastreabilidade(db::Connection& conn, const TRegistroAbate& registro);

// Q_Etiquetas: the labels read, in reading order ("Registro Abate", "Tipo Peça",
// "Banda"; DESCRICAO_TIPO_PECA 'Traseiro', 'P.A.', 'Dianteiro').
QStringList sqlEtiquetasRastreabilidade();

// The reading of one animal's labels on a connection, its messages to the operator.
class LeituraEtiquetasRastreabilidade {
public:
    static constexpr int kEtiquetasAnimal = 6;

    LeituraEtiquetasRastreabilidade(db::Connection& conn, OperadorEstacao& operador);

    // A new reading: the list emptied.
    void inicia();
    // ProcessaEtiquetaRastreabilidade: completes, decodes and validates the label and
    // adds it to the list; every refusal and error is told to the operator and the
    // label dropped. True when the label was taken.
    bool ProcessaEtiquetaRastreabilidade(const QString& etiqueta);
    // True exactly when the list holds the six labels.
    bool leituraEtiquetasRastreabilidadeConcluida() const;
    // The last label read, completed to 16 characters.
    QString ultimaEtiquetaRastreabilidadeLida() const { return vUltimaEtiquetaRastreabilidadeLida; }
    // Takes a label back out of the list (the grid's current row).
    void estornaEtiqueta(const TRegistroAbate& registro);
    // The reading ended: the list emptied.
    void encerra();

    int quantidadeLida() const;

private:
    bool processa(const QString& etiqueta);

    db::Connection& conn_;
    OperadorEstacao& operador_;
    QString vUltimaEtiquetaRastreabilidadeLida;
};

}  // namespace estacao
