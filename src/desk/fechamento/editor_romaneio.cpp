/*
 * Backs the manifest closing editor. When opened, it fills the edited record registro_ with
 * defaults and lookups and works out, into estado_, which fields are visible or editable. It also
 * answers the field-exit events that look up names and check carriers, drivers, deliverers,
 * weighings, vehicles and CT-e orders. inicia must run first, because it sets versaoXmlNFE and the
 * visibility flags that modalidadesFrete and grava read. grava passes the field state to
 * validation and then saves the record. Certificates go through certificados_ on their own
 * statements.
 */
#include "editor_romaneio.h"

#include "app/interaction.h"
#include "database/routines/config_lookup.h"
#include "database/routines/session_routines.h"
#include "database/routines/weighing_validation.h"
#include "database/session.h"
#include "desk/fechamento/gravacao_romaneio.h"
#include "desk/fechamento/mascara_edicao.h"
#include "desk/fechamento/mensagens_fechamento.h"

namespace desk {

namespace m = mensagens_fechamento;

namespace {

bool vazio(const db::Value& valor) {
    return valor.isNull() || valor.toString().trimmed().isEmpty();
}

inline constexpr char kPesagemNaoLocalizada[] =
    "Id da Pesagem não localizado! Verifique as Pesagens efetuadas no Balanção!";

}  // namespace

// certificados_ is built from the main connection and the manifest sequence as they stand at
// construction.
EditorRomaneio::EditorRomaneio(db::Session& sessao, app::Interaction& interaction,
                               RegistroRomaneio registro, QString usuario, bool solicitaPlaca,
                               integracoes::OpcoesWebhook opcoes)
    : sessao_(sessao),
      interaction_(interaction),
      registro_(std::move(registro)),
      usuario_(std::move(usuario)),
      solicitaPlaca_(solicitaPlaca),
      opcoes_(std::move(opcoes)),
      certificados_(sessao.main(), registro_.sequencial()) {}

void EditorRomaneio::inicia() {
    db::Connection& conn = sessao_.main();
    const db::Value seq = registro_.sequencial();
    const db::Value empresa = v("CODIGO_EMPRESA");

    // Only the first order's container number is copied (row 0 in order of SEQUENCIAL_PEDIDO),
    // even when several orders carry one.
    const db::Result containers = conn.exec(
        "SELECT /*PRG #7918*/ C.SEQUENCIAL_PEDIDO, C.NUMERO_CONTAINER\n"
        "  FROM QUIRA_VEN.CONTAINER C\n"
        "  JOIN QUIRA_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = C.SEQUENCIAL_PEDIDO\n"
        " WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO\n"
        " ORDER BY C.SEQUENCIAL_PEDIDO",
        {{"SEQUENCIAL_ROMANEIO", seq}});
    estado_.containerVisivel = !containers.isEmpty();
    if (estado_.containerVisivel) define("NUMERO_CONTAINER", containers.value(0, 1));
    // Ship seals show only when there is a container and the configured country code is exactly
    // the text "5860".
    estado_.lacresNavioVisivel =
        estado_.containerVisivel &&
        rotinas::BuscaConfiguracao(conn, QStringLiteral("codigo_pais_empresa")).toString() ==
            u"5860";

    // These two fields are set to fixed values each time inicia runs.
    define("FRETE", "E");
    define("TIPO_TRANSPORTE", "TE");
    const db::Value padrao = rotinas::BuscaValor(conn, QStringLiteral("quira_ven.parametros"),
                                                 QStringLiteral("sequencial_transportadora"),
                                                 QStringLiteral("codigo_empresa"), empresa);
    // The company's default carrier is applied only when the parameter is not null.
    if (!padrao.isNull()) define("SEQUENCIAL_TRANSPORTADORA", padrao);

    const db::Result exportacao = conn.exec(
        "SELECT /*PRG #7918*/ P.MASCARA_CERTIFICADO_SANITARIO, P.MASCARA_NUMERO_CONTAINER\n"
        "  FROM QUIRA_VEN.PARAMETRO_EXPORTACAO P WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA",
        {{"CODIGO_EMPRESA", empresa}});
    // Without a parameter row the mask text is empty and is passed to mascaraEdicaoQt as it is.
    estado_.mascaraContainer =
        mascaraEdicaoQt(exportacao.first("MASCARA_NUMERO_CONTAINER").toString());
    const db::Value pais = conn.scalar(
        "SELECT /*PRG #7918*/ P.CODIGO_PAIS FROM QUIRA_FIS.EMPRESA P\n"
        " WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA",
        {{"CODIGO_EMPRESA", empresa}});
    const bool clienteExterior =
        conn.scalar(
                "SELECT /*PRG #7918*/ COUNT(*) FROM QUIRA_VEN.PEDIDO P\n"
                "  JOIN QUIRA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE\n"
                "  JOIN QUIRA_VEN.ENTIDADE E ON E.ID_ENTIDADE = C.ID_ENTIDADE\n"
                " WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO AND E.TIPO_ENTIDADE = 'E'",
                {{"SEQUENCIAL_ROMANEIO", seq}})
            .toInt() > 0;
    // The plate mask applies only when the company's country code is 55 and no order of the
    // manifest goes to a client whose entity type is 'E'. A null country turns the mask off.
    estado_.mascaraPlaca = !pais.isNull() && pais.toInt() == 55 && !clienteExterior;

    const db::Result parametros = conn.exec(
        "SELECT /*PRG #7918*/ UTILIZA_CONTROLE_CSN, VERSAO_XML_NFE, UTILIZA_SELO_FISCAL\n"
        "  FROM QUIRA_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA",
        {{"CODIGO_EMPRESA", empresa}});
    versaoXmlNFE = parametros.first("VERSAO_XML_NFE").toString();
    // An empty version defaults to "3.10", which modalidadesFrete reads as layout 3.
    if (versaoXmlNFE.isEmpty()) versaoXmlNFE = QStringLiteral("3.10");
    estado_.certificadoVisivel = parametros.first("UTILIZA_CONTROLE_CSN").toInt() == 1;
    estado_.seloFiscalVisivel = parametros.first("UTILIZA_SELO_FISCAL").toInt() == 1;

    // With a weighing set, plate and state are locked. saiPesagem runs only when the plate is
    // still empty, so a plate already stored is not read again.
    const bool comPesagem = !vazio(v("ID_PESAGEM"));
    estado_.placaHabilitada = estado_.ufHabilitada = !comPesagem;
    if (comPesagem && vazio(v("PLACA_VEICULO"))) saiPesagem();
    // With a carrier set, saiTransportadora fills its name and the CT-e field visibility. An
    // inactive carrier shows its error, and inicia goes on.
    if (!vazio(v("SEQUENCIAL_TRANSPORTADORA")))
        saiTransportadora();
    else
        estado_.pedidoCteVisivel = false;
    // When plates are requested at shipping and a weighing is set, weighing, plate and state are
    // all locked, overriding what saiPesagem left editable.
    if (solicitaPlaca_ && comPesagem)
        estado_.pesagemHabilitada = estado_.placaHabilitada = estado_.ufHabilitada = false;

    // An empty user name falls back to the connection's own user, which stays in usuario_.
    if (usuario_.trimmed().isEmpty()) usuario_ = rotinas::UsuarioBanco(conn);
    const db::Result permissoes = conn.exec(
        "SELECT /*PRG #7918*/ T.PERMITE_INF_QTDE_GANCHOS_ROMAN, T.PERMITE_INF_QTDE_PALLET_ROMAN\n"
        "  FROM QUIRA_RH.FUNCIONARIO T\n"
        " WHERE UPPER(TRIM(T.USERNAME)) = UPPER(TRIM(:USUARIO))\n"
        " ORDER BY T.CODIGO_FUNCIONARIO LIMIT 1",
        {{"USUARIO", usuario_}});
    // Any nonzero value of either permission column enables its field.
    estado_.gancheiraHabilitada = permissoes.first("PERMITE_INF_QTDE_GANCHOS_ROMAN").toInt() != 0;
    estado_.palletHabilitado = permissoes.first("PERMITE_INF_QTDE_PALLET_ROMAN").toInt() != 0;

    // Only an empty modality is filled, with the first allowed code in code order.
    if (vazio(v("CODIGO_MODALIDADE_FRETE"))) {
        const auto modalidades = modalidadesFrete();
        if (!modalidades.isEmpty()) define("CODIGO_MODALIDADE_FRETE", modalidades.front().first);
    }
}

// Example: a mask left as "__:__" or "  :  " strips to empty, clears the time and returns true.
// "25:00" fails the HH:mm parse below and warns.
bool EditorRomaneio::defineHorarioLacre(const QString& texto) {
    QString t = texto;
    t.remove(u'_').remove(u' ');
    if (t.remove(u':').isEmpty()) {
        define("HORARIO_LACRE", db::Value());
        return true;
    }
    // Parsing uses the typed text rather than the stripped one, so a partly filled mask such as
    // "1_:30" fails here.
    const QTime hora = QTime::fromString(texto.trimmed(), QStringLiteral("HH:mm"));
    if (!hora.isValid()) {
        interaction_.warn(QString::fromUtf8(m::kHorarioLacreInvalido));
        return false;
    }
    QDate dia;
    // The day comes from the first non-null of antigo HORARIO_LACRE, DATA_SAIDA and DATA, in that
    // order; later candidates are skipped once dia is set.
    for (const db::Value& quando :
         {registro_.antigo(QStringLiteral("HORARIO_LACRE")), v("DATA_SAIDA"), v("DATA")})
        if (dia.isNull() && !quando.isNull()) dia = quando.toDateTime().date();
    // The server's current date is used only when all three are null, never the workstation's
    // clock.
    if (dia.isNull()) dia = rotinas::DataHoraServidor(sessao_.main()).date();
    define("HORARIO_LACRE", QDateTime(dia, hora));
    return true;
}

QString EditorRomaneio::horarioLacre() const {
    const db::Value v = registro_.valor(QStringLiteral("HORARIO_LACRE"));
    // Only hour and minute are shown; the day stored with them is chosen again by
    // defineHorarioLacre on each edit.
    return v.isNull() ? QString() : v.toDateTime().toString(QStringLiteral("HH:mm"));
}

QStringList EditorRomaneio::ufs() {
    const db::Result r = sessao_.main().exec(
        "SELECT /*PRG #7918*/ UF FROM QUIRA_MAT.ESTADO WHERE UF <> '.' ORDER BY UF");
    // The list starts with an empty entry so the state can be left blank; rows whose UF is '.' are
    // left out.
    QStringList lista{QString()};
    for (int i = 0; i < r.rowCount(); ++i) lista << r.value(i, 0).toString();
    return lista;
}

QList<std::pair<QString, QString>> EditorRomaneio::modalidadesFrete() {
    // Layouts up to 3 know only the modalities 0, 1, 2 and 9.
    const bool todas = versaoXmlNFE.left(1).toInt() > 3;
    const db::Result r = sessao_.main().exec(
        "SELECT /*PRG #7918*/ CODIGO_MODALIDADE_FRETE,\n"
        "       SUBSTR(CODIGO_MODALIDADE_FRETE || ' - ' || DESCRICAO, 1, 120) AS DESC_MODALIDADE\n"
        "  FROM QUIRA_FIS.MODALIDADE_FRETE_NFE\n"
        " WHERE CAST(:TODAS AS INTEGER) = 1 OR CODIGO_MODALIDADE_FRETE IN ('0', '1', '2', '9')\n"
        " ORDER BY CODIGO_MODALIDADE_FRETE",
        {{"TODAS", todas ? 1 : 0}});
    QList<std::pair<QString, QString>> lista;
    for (int i = 0; i < r.rowCount(); ++i)
        lista.append({r.value(i, 0).toString(), r.value(i, 1).toString()});
    return lista;
}

db::Result EditorRomaneio::pedidos() {
    // VALOR_TOTAL multiplies quantity by unit price, and for items measured in units ('U') also by
    // the product's gross weight. An order without items gets 0. QUANTIA repeats the number of
    // orders on every row.
    return sessao_.main().exec(
        "SELECT /*PRG #7918*/ P.NUMERO_PEDIDO, P.DATA_PEDIDO AS DATA_CHEGADA,\n"
        "       C.CGC AS CGC_CLIENTE, C.NOME_FANTASIA AS NOME_FANTASIA_CLIENTE,\n"
        "       COALESCE((SELECT SUM(I.QUANTIDADE * COALESCE(I.VALOR_UNITARIO, 0)\n"
        "                        * CASE WHEN I.TIPO_UNIDADE_MEDIDA = 'U' THEN "
        "COALESCE(PR.PESO_BRUTO, 0)\n"
        "                               ELSE 1 END)\n"
        "                   FROM QUIRA_VEN.ITEM_PEDIDO I\n"
        "                   LEFT JOIN QUIRA_VEN.PRODUTO PR\n"
        "                     ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO\n"
        "                  WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO), 0) AS VALOR_TOTAL,\n"
        "       COUNT(*) OVER () AS QUANTIA\n"
        "  FROM QUIRA_VEN.PEDIDO P\n"
        "  LEFT JOIN QUIRA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE\n"
        " WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO\n"
        " ORDER BY P.NUMERO_PEDIDO",
        {{"SEQUENCIAL_ROMANEIO", registro_.sequencial()}});
}

bool EditorRomaneio::saiTransportadora() {
    db::Connection& conn = sessao_.main();
    const db::Value codigo = v("SEQUENCIAL_TRANSPORTADORA");
    // An empty code skips the query and is handled like an unknown carrier.
    const db::Result t =
        vazio(codigo) ? db::Result()
                      : conn.exec(
                            "select /*PRG #7918*/ t.razao_social, t.gerar_conhecimento_transporte,"
                            " t.id_entidade\n"
                            "  from quira_ven.transportadora t\n"
                            " where t.sequencial_transportadora = :codigo",
                            {{"codigo", codigo}});
    // No carrier clears its name and the CT-e order, hides the CT-e field and returns true.
    if (t.isEmpty()) {
        define("RAZAO_SOCIAL_TRANSPORTADORA", db::Value());
        define("ID_CTE_PEDIDO", db::Value());
        estado_.pedidoCteVisivel = false;
        return true;
    }
    define("RAZAO_SOCIAL_TRANSPORTADORA", t.first("razao_social"));
    // The name is set before the active check, so an inactive carrier still shows its name while
    // false is returned.
    if (rotinas::EntidadeAtiva(conn, t.first("id_entidade").toDouble()) == 0) {
        interaction_.error(QString::fromUtf8(m::kTransportadoraInativa));
        return false;
    }
    // The CT-e order field shows only when gerar_conhecimento_transporte is 1.
    estado_.pedidoCteVisivel = t.first("gerar_conhecimento_transporte").toInt() == 1;
    return true;
}

namespace {

// A driver or deliverer: the name looked up, then the person's entity must be active.
bool saiFuncionario(db::Connection& conn, app::Interaction& interaction, RegistroRomaneio& r,
                    const char* codigo, const char* nome, const char* mensagem) {
    // codigo and nome are column names of the record; the name is looked up in
    // QUIRA_RH.FUNCIONARIO by employee code.
    const db::Value chave = r.valor(QString::fromLatin1(codigo));
    const db::Value achado = vazio(chave)
                                 ? db::Value()
                                 : rotinas::BuscaValor(conn, QStringLiteral("QUIRA_RH.FUNCIONARIO"),
                                                       QStringLiteral("NOME"),
                                                       QStringLiteral("CODIGO_FUNCIONARIO"), chave);
    // The name is written even when the lookup finds nothing, so an unknown code clears the shown
    // name and returns true without the active check.
    r.define(QString::fromLatin1(nome), achado);
    if (achado.isNullOrEmpty()) return true;
    // A second lookup fetches the employee's entity. EntidadeAtiva returning 0 marks it inactive,
    // which shows the given message and returns false.
    const double entidade = rotinas::BuscaValor(conn, QStringLiteral("QUIRA_RH.FUNCIONARIO"),
                                                QStringLiteral("ID_ENTIDADE"),
                                                QStringLiteral("CODIGO_FUNCIONARIO"), chave)
                                .toDouble();
    if (rotinas::EntidadeAtiva(conn, entidade) != 0) return true;
    interaction.error(QString::fromUtf8(mensagem));
    return false;
}

}  // namespace

bool EditorRomaneio::saiMotorista() {
    return saiFuncionario(sessao_.main(), interaction_, registro_, "CODIGO_MOTORISTA",
                          "MOTORISTA_NOME", m::kMotoristaInativoEditor);
}

// Any value of qual other than 2 checks the first deliverer.
bool EditorRomaneio::saiEntregador(int qual) {
    return qual == 2 ? saiFuncionario(sessao_.main(), interaction_, registro_, "CODIGO_ENTREGADOR2",
                                      "ENTREGADOR_NOME2", m::kEntregador2Inativo)
                     : saiFuncionario(sessao_.main(), interaction_, registro_, "CODIGO_ENTREGADOR",
                                      "ENTREGADOR_NOME", m::kEntregador1Inativo);
}

void EditorRomaneio::saiSetorEntrega() {
    // An empty sector code clears the description without a query.
    define("DESCRICAO_SETOR_ENTREGA",
           vazio(v("CODIGO_SETOR_ENTREGA"))
               ? db::Value()
               : rotinas::BuscaValor(sessao_.main(), QStringLiteral("quira_ven.setor_entrega"),
                                     QStringLiteral("descricao"),
                                     QStringLiteral("codigo_setor_entrega"),
                                     v("CODIGO_SETOR_ENTREGA")));
}

bool EditorRomaneio::saiPesagem() {
    db::Connection& conn = sessao_.main();
    const db::Value pesagem = v("ID_PESAGEM");
    // Clearing the weighing unlocks plate and state for typing.
    if (vazio(pesagem)) {
        estado_.placaHabilitada = estado_.ufHabilitada = true;
        return true;
    }
    // ValidaPesagem returns a text of problems. Any non-blank text rejects the weighing, leaves
    // ID_PESAGEM as typed and shows the trimmed text.
    const QString problemas =
        rotinas::ValidaPesagem(conn, pesagem.toDouble(), registro_.sequencial().toDouble());
    if (!problemas.trimmed().isEmpty()) {
        interaction_.warn(problemas.trimmed());
        return false;
    }
    // Cancelled weighings are excluded from both lookups, so a cancelled id reads as not found.
    const QString naoCancelada = QStringLiteral(" coalesce(cancelado,0)  = 0 ");
    const db::Value placa =
        rotinas::BuscaValor(conn, QStringLiteral("quira_pec.pesagem"), QStringLiteral("placa"),
                            QStringLiteral("id_pesagem"), pesagem, naoCancelada);
    // An empty plate, from an unknown or cancelled weighing, clears ID_PESAGEM, unlike the
    // validation failure above.
    if (placa.isNullOrEmpty()) {
        interaction_.warn(QString::fromUtf8(kPesagemNaoLocalizada));
        define("ID_PESAGEM", db::Value());
        return false;
    }
    define("PLACA_VEICULO", placa);
    const db::Value uf =
        rotinas::BuscaValor(conn, QStringLiteral("quira_pec.pesagem"), QStringLiteral("uf_placa"),
                            QStringLiteral("id_pesagem"), pesagem, naoCancelada);
    define("UF_PLACA", uf);
    estado_.placaHabilitada = false;
    // The plate is locked to the weighing's plate; the state stays editable only when the weighing
    // has none.
    estado_.ufHabilitada = uf.isNullOrEmpty();
    return true;
}

bool EditorRomaneio::saiPedidoCte() {
    // An empty CT-e order needs no check.
    if (vazio(v("ID_CTE_PEDIDO"))) return true;
    return verificaPedidoCte(sessao_.main(), interaction_, v("ID_CTE_PEDIDO"),
                             v("SEQUENCIAL_TRANSPORTADORA"));
}

bool EditorRomaneio::saiVeiculo() {
    db::Connection& conn = sessao_.main();
    const db::Value codigo = v("CODIGO_VEICULO");
    // Clearing the vehicle also clears plate and description but keeps the driver.
    if (vazio(codigo)) {
        define("PLACA_VEICULO", db::Value());
        define("VEICULO_DESCRICAO", db::Value());
        return true;
    }
    const Veiculo veiculo = leVeiculo(conn, codigo);
    // The vehicle check runs before anything is written, so a rejected vehicle leaves plate and
    // description as they were.
    if (!verificaVeiculo(interaction_, veiculo)) return false;
    define("VEICULO_DESCRICAO", veiculo.descricao);
    define("PLACA_VEICULO", veiculo.placa);
    // A driver already chosen is kept; the equipment's default driver and plate are then not
    // applied.
    if (!vazio(v("CODIGO_MOTORISTA"))) return true;

    // The vehicle's default driver, with its plate and state.
    const db::Result padrao = conn.exec(
        "SELECT /*PRG #7918*/ COALESCE(MOTORISTA.CODIGO_FUNCIONARIO, 0) AS CODIGO_MOTORISTA,\n"
        "       MOTORISTA.NOME AS NOME_MOTORISTA,\n"
        "       NULLIF(TRIM(REPLACE(E.NUMERO_PLACA, '-', ' ')), '') AS PLACA, E.UF_PLACA\n"
        "  FROM QUIRA_FRO.EQUIPAMENTO E\n"
        "  LEFT JOIN QUIRA_VEN.PARAMETRO_EQUIPAMENTO PE\n"
        "    ON PE.CODIGO_EQUIPAMENTO = E.CODIGO_EQUIPAMENTO\n"
        "  LEFT JOIN QUIRA_RH.FUNCIONARIO MOTORISTA\n"
        "    ON MOTORISTA.CODIGO_FUNCIONARIO = PE.CODIGO_MOTORISTA\n"
        " WHERE E.CODIGO_EQUIPAMENTO = :CODIGO_EQUIPAMENTO",
        {{"CODIGO_EQUIPAMENTO", codigo}});
    // This is read before the defaults are applied. When the previous plate is empty, the
    // equipment's plate replaces the one just taken from the vehicle.
    const bool semPlaca = vazio(registro_.antigo(QStringLiteral("PLACA_VEICULO")));
    // CODIGO_MOTORISTA is 0 when the equipment has no default driver, which clears driver and
    // name. A default driver goes through saiMotorista, and an inactive one stops here with false.
    if (padrao.first("CODIGO_MOTORISTA").toDouble() != 0) {
        define("CODIGO_MOTORISTA", padrao.first("CODIGO_MOTORISTA"));
        if (!saiMotorista()) return false;
    } else {
        define("CODIGO_MOTORISTA", db::Value());
        define("MOTORISTA_NOME", db::Value());
    }
    if (semPlaca) {
        // The equipment's plate has its hyphen turned into a blank and is trimmed, so "ABC-1234"
        // is stored as "ABC 1234". A blank plate becomes null.
        define("PLACA_VEICULO", padrao.first("PLACA"));
        define("UF_PLACA", padrao.first("UF_PLACA"));
    }
    return true;
}

ResultadoValidacao EditorRomaneio::grava(bool placaVisivel) {
    // Validation sees only the plate and CT-e visibility and the plate-request setting, not the
    // rest of estado_.
    ContextoValidacao contexto;
    contexto.placaVisivel = placaVisivel;
    contexto.pedidoCteVisivel = estado_.pedidoCteVisivel;
    contexto.solicitaPlacaExpedicao = solicitaPlaca_;
    const ResultadoValidacao validacao =
        Q_RomaneioBeforePost(sessao_.main(), interaction_, registro_, contexto);
    // A failed validation returns its own result, and a failed save returns false with an empty
    // second member. Success returns a default-constructed result.
    if (!validacao.valido) return validacao;
    if (!GravaRomaneio(sessao_, interaction_, registro_, opcoes_)) return {false, {}};
    return {};
}

}  // namespace desk
