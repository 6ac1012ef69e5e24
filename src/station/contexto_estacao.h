#pragma once

#include <QHash>
#include <QString>
#include <functional>
#include <string_view>

#include "database/value.h"

namespace estacao {

// What the station reads from the manifest desk that opened it: the manifest, the
// company, the desk's parameter rows and the workstation settings the desk loaded. The
// desk stays open underneath and does not change while the station is shown, so the
// station takes these values once, when it is created.
struct ContextoEstacao {
    // Current row of the desk's manifest list.
    db::Value sequencialRomaneio;  // SEQUENCIAL_ROMANEIO
    db::Value empresaRomaneio;     // the manifest's codigo_empresa
    // The desk's company (Q_Empresa current row, the company box key): parameters,
    // stock boxes and the check whether a box was already shipped use it.
    db::Value empresa;

    // The desk's sale parameters (Q_Parametros: TIPO_EXPEDICAO, UTILIZA_PESO_MINIMO,
    // IMPRESSAO_ETIQUETA_AUTOMATICO, IMPRIME_PESO_BRUTO_ROMANEIO, ...), upper-case column
    // names. `parametrosMesaAbertos` tells that the desk had a row for the company.
    QHash<QString, db::Value> parametrosMesa;
    bool parametrosMesaAbertos = false;
    // The workstation's scale and reader row (Q_ParametroBalanca: TIPO_LEITOR,
    // PORTA_LEITOR, ROTINA, ID_PARAMETRO_BALANCA_ITEM, ...), upper-case column names.
    QHash<QString, db::Value> parametroBalanca;

    int versao_controle_estoque = 1;
    bool utilizaValidacaoCapacidadeCarga = false;
    QString arquivo_balanca;
    // rdgEspecieEmbarque.ItemIndex; 0 is the default kind.
    int especieEmbarque = 0;
    QString porta_impressora;
    // The workstation name the desk uses (rotinas::NomeTerminal unless replaced).
    QString nomeTerminal;

    // A desk parameter by column name (any case); null when absent.
    db::Value parametroMesa(std::string_view coluna) const;
    db::Value parametroDaBalanca(std::string_view coluna) const;
    // The desk's reader type: "S" serial reader.
    QString tipoLeitorMesa() const;
    // The company used for parameters and stock: the desk's, else the manifest's.
    db::Value codigoEmpresa() const;
};

}  // namespace estacao
