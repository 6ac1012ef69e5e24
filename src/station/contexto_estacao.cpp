/*
 * Resolves ContextoEstacao's look-ups: column names are upper-cased before the desk's hashes are
 * searched, and the company falls back to the manifest's.
 */
#include "station/contexto_estacao.h"

namespace estacao {

db::Value ContextoEstacao::parametroMesa(std::string_view coluna) const {
    return parametrosMesa.value(
        QString::fromUtf8(coluna.data(), static_cast<int>(coluna.size())).toUpper());
}

db::Value ContextoEstacao::parametroDaBalanca(std::string_view coluna) const {
    return parametroBalanca.value(
        QString::fromUtf8(coluna.data(), static_cast<int>(coluna.size())).toUpper());
}

QString ContextoEstacao::tipoLeitorMesa() const {
    return parametroDaBalanca("TIPO_LEITOR").toString().trimmed().toUpper();
}

db::Value ContextoEstacao::codigoEmpresa() const {
    // A null or empty desk company yields empresaRomaneio, even when that is null too.
    return empresa.isNullOrEmpty() ? empresaRomaneio : empresa;
}

}  // namespace estacao
