/*
 * Holds one manifest's closing row as two maps, the values read and the values being edited, both
 * seeded from the same row by le or the constructor. define changes only the edited map, and
 * alterado compares the two. colunasGravadas lists the columns a save writes, in their order.
 */
#include "registro_romaneio.h"

#include "database/connection.h"

namespace desk {

// Copies into antigos_ before moving into novos_; the other order would copy a moved-from map.
RegistroRomaneio::RegistroRomaneio(QHash<QString, db::Value> valores)
    : antigos_(valores), novos_(std::move(valores)) {}

std::optional<RegistroRomaneio> RegistroRomaneio::le(db::Connection& conn,
                                                     const db::Value& sequencialRomaneio) {
    const db::Result r = conn.exec(
        "SELECT /*PRG #7842*/ R.* FROM QUIRA_VEN.V_ROMANEIO_FECHAMENTO R\n"
        " WHERE R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO",
        {{"SEQUENCIAL_ROMANEIO", sequencialRomaneio}});
    if (r.isEmpty()) return std::nullopt;
    return RegistroRomaneio(r.row(0));
}

// Names are upper-cased like the ones read, so "placa_veiculo" and "PLACA_VEICULO" are one column;
// a name never read is simply added.
void RegistroRomaneio::define(const QString& campo, const db::Value& valor) {
    novos_.insert(campo.toUpper(), valor);
}

// Compared as text, so 10 and "10" count as unchanged; only the edited map is walked.
bool RegistroRomaneio::alterado() const {
    for (auto it = novos_.cbegin(); it != novos_.cend(); ++it) {
        const db::Value antes = antigos_.value(it.key());
        if (antes.isNull() != it.value().isNull() || antes.toString() != it.value().toString())
            return true;
    }
    return false;
}

const QStringList& colunasGravadas() {
    // Built once on the first call and shared afterwards.
    static const QStringList colunas = {
        "CODIGO_EMPRESA",
        "SEQUENCIAL_TRANSPORTADORA",
        "DATA",
        "OBSERVACOES",
        "EXPORTACAO",
        "DATA_SAIDA",
        "FRETE",
        "EMBARCACAO",
        "DATA_REMESSA",
        "PLACA_VEICULO",
        "TIPO_TRANSPORTE",
        "CODIGO_MOTORISTA",
        "CODIGO_ENTREGADOR",
        "CODIGO_ENTREGADOR2",
        "SEQUENCIAL_REGIAO_VENDA",
        "NUMERO_LACRE",
        "NUMERO_CERTIFICADO",
        "QUANTIDADE_GANCHO",
        "QUANTIDADE_GANCHEIRA",
        "ID_PESAGEM",
        "UF_PLACA",
        "MARCA_VEICULO",
        "NUMERO_CONTAINER",
        "NUMERO_LACRE_AGENCIA",
        "PLACA_CARRETA",
        "PLACA_CARRETA2",
        "CARREGAMENTO",
        "ID_SETOR_ENTREGA",
        "QUANTIDADE_PALLET",
        "ID_CTE_PEDIDO",
        "CODIGO_VEICULO",
        "SELO_FISCAL_NUMERO",
        "SELO_FISCAL_DIGITO",
        "SELO_FISCAL_SERIE",
        "LACRE_NAVIO",
        "LACRE_INSPECAO",
        "CODIGO_MODALIDADE_FRETE",
        // The seal's time the editor shows; written too, or what the operator typed
        // there would be lost on every save.
        "HORARIO_LACRE",
    };
    return colunas;
}

}  // namespace desk
