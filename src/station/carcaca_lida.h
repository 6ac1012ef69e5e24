#pragma once

#include <QDate>
#include <QString>
#include <cstdint>

#include "database/value.h"
#include "station/quarteio_expedicao.h"

namespace estacao {

// The carcass of the weighing in progress, as its traceability label was read
// (LeEtiquetaCarcaca) and as the quartering at shipping decided it. The weighing's
// box-writing takes its record, side, piece, carcass weighing, movement types and
// warehouse from here.
struct CarcacaLida {
    std::int64_t id_registro_abate = 0;
    int banda = 0;
    int tipo_peca = 0;
    db::Value id_carcaca_pesagem;
    QDate v_dataAbateEtiqueta;
    QString v_sexo_produto;
    QString historico_estoque;
    // The stock box of an existing quarter the label names (origin P, A, H or D).
    QString numero_caixa_rastreabilidade;
    db::Value tipo_movimento_entrada;
    db::Value tipo_movimento_saida;
    db::Value id_endereco_almox;
    db::Value codigo_almox;
    // The label passed every check (false after any refusal).
    bool etiqueta_lida = false;

    // Quartering at shipping: the last decision, whether it refused, and the quarter
    // written (its id and its box's).
    DecisaoQuarteio quarteio;
    bool quarteioRecusado = false;
    QuarteioGravado quarteioGravado;
};

}  // namespace estacao
