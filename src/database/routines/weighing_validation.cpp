/*
 * Checks whether a weighing can be attached to a manifest, using up to three queries on one
 * connection. They ask whether it exists, then read its recent row with the category and company
 * flags, then, when the company forbids sharing, look for another manifest that already holds it.
 * A missing or stale weighing ends the check with a single message. The other problems are
 * collected into one text, but a weighing held by another manifest returns at once, skipping the
 * tare and category checks.
 */
#include "weighing_validation.h"

#include "database/connection.h"

namespace rotinas {
namespace {

constexpr char kExiste[] =
    "select /*PRG #7842*/ 1 from quira_pec.pesagem p where p.id_pesagem = :id_pesagem";

// Only weighings created from three days before today up to today count; the creation
// day is compared, whatever time of the day the weighing was made.
constexpr char kPesagem[] =
    "select /*PRG #7842*/ coalesce(p.tara, 0) as tara,\n"
    "       coalesce(p.cancelado, 0) as cancelado,\n"
    "       c.confere_faturamento,\n"
    "       p.peso_bruto,\n"
    "       pr.desabilitar_pesagem_balancao,\n"
    "       pr.permite_pesagem_mult_romaneio\n"
    "  from quira_pec.pesagem p\n"
    "  join quira_pec.categoria_pesagem c on c.id_categoria_pesagem = p.id_categoria_pesagem\n"
    "  join quira_ven.parametros pr on pr.codigo_empresa = p.codigo_empresa\n"
    " where p.id_pesagem = :id_pesagem\n"
    "   and date_trunc('day', p.data_criacao)\n"
    "       between date_trunc('day', statement_timestamp()::timestamp)"
    " - 3 * interval '1 day'\n"
    "           and date_trunc('day', statement_timestamp()::timestamp)";

// Another manifest holding the weighing, unless the two are master and detail: a
// detail of the given manifest, or the master of the given manifest.
constexpr char kOutroRomaneio[] =
    "select /*PRG #7842*/ r.sequencial_romaneio\n"
    "  from quira_ven.romaneio r\n"
    " where r.sequencial_romaneio <> :sequencial_romaneio\n"
    "   and r.sequencial_romaneio not in (\n"
    "       select rm.sequencial_romaneio\n"
    "         from quira_ven.romaneio rm, quira_ven.romaneio rr\n"
    "        where rm.id_pesagem = :id_pesagem\n"
    "          and rr.sequencial_romaneio_mestre = :sequencial_romaneio\n"
    "          and rr.sequencial_romaneio = rm.sequencial_romaneio\n"
    "       union\n"
    "       select rm.sequencial_romaneio\n"
    "         from quira_ven.romaneio rm, quira_ven.romaneio rr\n"
    "        where rm.id_pesagem = :id_pesagem\n"
    "          and rr.sequencial_romaneio_mestre = rm.sequencial_romaneio\n"
    "          and rr.sequencial_romaneio = :sequencial_romaneio)\n"
    "   and r.id_pesagem = :id_pesagem\n"
    " order by r.sequencial_romaneio\n"
    " limit 1";

// Renders the other manifest's number: a text value as it came, and any other kind through
// db::formatDouble.
QString numero(const db::Value& v) {
    return v.kind() == db::Value::Kind::Text ? v.toString() : db::formatDouble(v.toDouble());
}

}  // namespace

QString ValidaPesagem(db::Connection& conn, double idPesagem, double sequencialRomaneio) {
    const db::Params pesagem{{"id_pesagem", idPesagem}};
    // Run apart from the dated query so that an unknown weighing and one created too long ago get
    // different messages.
    if (conn.exec(kExiste, pesagem).isEmpty())
        return QStringLiteral("A Pesagem informada não está cadastrada!\n");

    const db::Result dados = conn.exec(kPesagem, pesagem);
    if (dados.isEmpty())
        return QStringLiteral(
            "A Pesagem informada foi criada a mais de 3 dias e não pode ser utilizada! "
            "Efetue uma nova pesagem!\n");

    // Flags are read as numbers: a null flag counts as 0.
    auto flag = [&](const char* coluna) { return dados.value(0, coluna).toInt(0); };

    QString problemas;
    if (flag("cancelado") == 1) problemas += QStringLiteral("Esta Pesagem está cancelada!\n");

    // The other-manifest query runs only when this company flag reads 0. The master/detail
    // exclusion is done inside that query.
    if (flag("permite_pesagem_mult_romaneio") == 0) {
        const db::Value outro =
            conn.scalar(kOutroRomaneio,
                        {{"id_pesagem", idPesagem}, {"sequencial_romaneio", sequencialRomaneio}});
        if (!outro.isNull()) {
            problemas += QStringLiteral("A Pesagem informada já está relacionada ao Romaneio: ") +
                         numero(outro) + QStringLiteral(". Verifique!\n");
            // Any cancellation message is already in front of this one when it returns.
            return problemas;
        }
    }

    // tara is coalesced to 0 in the query, so a missing tare and a zero tare give the same
    // message.
    if (dados.value(0, "tara").toDouble() == 0)
        problemas += QStringLiteral("Esta Pesagem não possui a tara informada!\n");
    // Added only when both confere_faturamento and desabilitar_pesagem_balancao read 0, with null
    // counting as 0. This last message carries no line break.
    if (flag("confere_faturamento") == 0 && flag("desabilitar_pesagem_balancao") == 0)
        problemas += QStringLiteral(
            "A categoria desta Pesagem não está configurada para estar disponível no "
            "Fechamento de Expedição! Verifique!");
    return problemas;
}

}  // namespace rotinas
