#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

#include "database/value.h"

namespace db {
class Connection;
}

// Recording a stoppage of the manifest's loading (TF_ExpedicaoParalisacao without its
// widgets); the next reading of a box ends it (paralisacao.h).
namespace estacao {

inline constexpr char kMotivoParalisacaoNaoInformado[] = "Motivo da paralisação não informado!";
inline constexpr char kMotivoParalisacaoNaoCadastrado[] = "Motivo da paralisação não cadastrado!";

// Q_Paralisacao: what the dialog shows for the order: the connection's user, the
// server's time, the order and its manifest. Nothing when the order does not exist.
struct DadosParalisacao {
    QString usuario;
    QDateTime data;
    db::Value pedido;
    db::Value romaneio;
};
std::optional<DadosParalisacao> CarregaParalisacao(db::Connection& conn,
                                                   const db::Value& sequencialPedido);

// NumEdit1Exit: the motive's description, empty when there is no such motive.
QString DescricaoMotivoParalisacao(db::Connection& conn, const db::Value& motivo);

// B_GravaClick: records the stoppage of the order's manifest with the motive, started
// at the server's time of the saving by the connection's user, in one statement that
// commits by itself. A motive that is not given (0) or not registered is refused: its
// message comes back and nothing is written.
std::optional<QString> GravaParalisacao(db::Connection& conn, const db::Value& sequencialPedido,
                                        const db::Value& motivo);

}  // namespace estacao
