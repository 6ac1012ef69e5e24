/*
 * Reads the data of the GRF package dialogs from the database. It returns the packages, with those
 * linked to the layouts stored under key kChaveLayoutsGRF of quira.clausula_in already marked, and
 * it returns those layouts themselves. It also returns the files of the packages marked in a given
 * list. ArquivosDosPacotes first rewrites key kChavePacotesGRF from that list, so whatever that
 * key held before the call is lost.
 */
#include "devices/impressao/selecao_grf.h"

#include "database/connection.h"
#include "database/routines/in_list.h"

namespace impressao {

QList<PacoteGRF> PacotesGRF(db::Connection& conn) {
    // EXISTS yields 1 once, however many stored layouts link to a package, so each package appears
    // in exactly one row.
    const db::Result r = conn.exec(R"(select /*PRG #7843*/ g.id_pacote_grf, g.descricao,
       case when exists (select 1
                           from quira_ven.layout_exp_grf lg
                           join quira.clausula_in c on c.numero = lg.id_layout_exp
                          where c.chave = :chave and lg.id_pacote_grf = g.id_pacote_grf)
            then 1 else 0 end as selecionado
  from quira_pcp.pacote_grf g
 order by g.id_pacote_grf)",
                                   {{"chave", kChaveLayoutsGRF}});
    QList<PacoteGRF> pacotes;
    // Columns are read by position (0 id, 1 description, 2 the 0/1 flag), in the same order as the
    // struct's fields, so the select list and PacoteGRF must change together.
    for (int i = 0; i < r.rowCount(); ++i)
        pacotes.append(
            {r.value(i, 0).toDouble(), r.value(i, 1).toString(), r.value(i, 2).toInt() == 1});
    return pacotes;
}

QList<LayoutUtilizado> LayoutsUtilizados(db::Connection& conn) {
    // An empty key gives an empty IN set and so an empty list, not an error.
    const db::Result r = conn.exec(R"(select /*PRG #7843*/ l.id_layout_exp, l.descricao
  from quira_ven.layout_exp l
 where l.id_layout_exp in (select c.numero from quira.clausula_in c where c.chave = :chave)
 order by l.id_layout_exp)",
                                   {{"chave", kChaveLayoutsGRF}});
    QList<LayoutUtilizado> layouts;
    for (int i = 0; i < r.rowCount(); ++i)
        layouts.append({r.value(i, 0).toDouble(), r.value(i, 1).toString()});
    return layouts;
}

QList<ArquivoGRF> ArquivosDosPacotes(db::Connection& conn, const QList<PacoteGRF>& pacotes) {
    // Clearing first keeps packages marked by an earlier call out of this query; with nothing
    // marked the key stays empty and no files come back.
    rotinas::LimpaClausulaIn(conn, kChavePacotesGRF);
    for (const PacoteGRF& p : pacotes)
        if (p.selecionado) rotinas::InsereClausulaIn(conn, kChavePacotesGRF, p.idPacote);
    // Ordering by package, then file, keeps the files of one package together in the list.
    const db::Result r = conn.exec(R"(select /*PRG #7843*/ a.id_arquivos_grf, a.nome_arquivo,
       g.descricao as descricao_pacote
  from quira_pcp.arquivos_grf a
  join quira_pcp.pacote_grf g on g.id_pacote_grf = a.id_pacote_grf
 where a.id_pacote_grf in (select c.numero from quira.clausula_in c where c.chave = :chave)
 order by a.id_pacote_grf, a.id_arquivos_grf)",
                                   {{"chave", kChavePacotesGRF}});
    QList<ArquivoGRF> arquivos;
    // Every file starts marked (the true), and its last field starts empty.
    for (int i = 0; i < r.rowCount(); ++i)
        arquivos.append({r.value(i, 0).toDouble(), r.value(i, 1).toString(),
                         r.value(i, 2).toString(), true, QString()});
    return arquivos;
}

}  // namespace impressao
