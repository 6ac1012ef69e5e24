/*
 * Loads one workstation's peripheral configuration from a single database row.
 * consultaConfiguracao builds the SELECT: scale columns take the scale item's value over the
 * workstation's, workstation-only columns come straight from the workstation row, and the scale
 * model joins through the item. CarregaParametrizacaoPeriferico binds station, company and
 * optionally the item, runs the query and passes the first row to parametrizacaoDaLinha. That
 * function reads each column by name through a callback and converts it into a
 * TParametrizacaoPeriferico field. AtualizaPortaSerialBalanca writes a port back through a
 * database function.
 */
#include "devices/parametrizacao_periferico.h"

#include "database/connection.h"

namespace devices {

namespace {

// Serial settings of the scale: the item's value, else the workstation's.
constexpr const char* kColunasDaBalanca[] = {"porta",
                                             "bits_segundos",
                                             "bits_dados",
                                             "bits_parada",
                                             "paridade",
                                             "controle_fluxo",
                                             "inicio_string",
                                             "fim_string",
                                             "tamanho_string",
                                             "posicoes_peso",
                                             "posicoes_estab",
                                             "caracter_estab",
                                             "caracter_zerada",
                                             "mascara_string_peso",
                                             "numero_decimais",
                                             "casas_decimais_arredonda_peso",
                                             "intervalo_peso",
                                             "quantidade_verificacao_peso",
                                             "variacao_verificacao_peso",
                                             "sleep",
                                             "armazena_buffer",
                                             "utiliza_estabilizacao_balanca"};

// Columns of the workstation row only.
constexpr const char* kColunasDaEstacao[] = {"utiliza_estabilizacao_balancao",
                                             "terminal_sem_porta_serial",
                                             "porta_leitor",
                                             "tipo_leitor",
                                             "string_inicio_leitor",
                                             "string_fim_leitor",
                                             "bits_segundos_leitor",
                                             "bits_dados_leitor",
                                             "bits_parada_leitor",
                                             "paridade_leitor",
                                             "controle_fluxo_leitor",
                                             "enviar_feedback_leitor_serial",
                                             "ativa_leitor_2",
                                             "porta_leitor_2",
                                             "tipo_leitor_2",
                                             "string_inicio_leitor_2",
                                             "string_fim_leitor_2",
                                             "bits_segundos_leitor_2",
                                             "bits_dados_leitor_2",
                                             "bits_parada_leitor_2",
                                             "paridade_leitor_2",
                                             "controle_fluxo_leitor_2",
                                             "env_feedback_leitor_serial_2",
                                             "porta_leitor_ph",
                                             "tipo_leitor_ph",
                                             "bits_segundos_leitor_ph",
                                             "bits_dados_leitor_ph",
                                             "bits_parada_leitor_ph",
                                             "paridade_leitor_ph",
                                             "controle_fluxo_leitor_ph",
                                             "utiliza_leitor_ph",
                                             "string_inicio_leitor_ph",
                                             "string_fim_leitor_ph",
                                             "tamanho_medicao_ph",
                                             "posicao_inicio_medicao_ph",
                                             "numero_decimais_medicao_ph",
                                             "usa_spool_impressao_etiqueta",
                                             "utiliza_rfid",
                                             "equip_clas_confirmacao_auto",
                                             "equip_clas_carc_ini_str",
                                             "equip_clas_carc_fim_str",
                                             "equip_clas_porta",
                                             "equip_clas_bits_segundos",
                                             "equip_clas_bits_dados",
                                             "equip_clas_bits_parada",
                                             "equip_clas_paridade",
                                             "equip_clas_controle_fluxo",
                                             "equip_clas_inicio_toucinho",
                                             "equip_clas_tamanho_toucinho",
                                             "equip_clas_inicio_lombo",
                                             "equip_clas_tamanho_lombo",
                                             "equip_clas_inicio_pcm",
                                             "equip_clas_tamanho_pcm",
                                             "trocar_prod_balanca_zerada",
                                             "porta_impressora_1",
                                             "porta_impressora_2",
                                             "terminal_dif",
                                             "id_parametro_balanca"};

// Only fixed column names are concatenated into the text; the caller binds :nome_estacao and
// :codigo_empresa, and :item_balanca too when itemDado is true.
QString consultaConfiguracao(bool itemDado) {
    // Model fields: the name falls back to the workstation's balanca column, the routine to 'G'
    // and the buffer size to 0 when nothing is joined; the send mode and the weighing-sequence
    // position and size prefer the item over the model.
    QString sql = QStringLiteral(
        "SELECT /*ROTINASBALANCA*/ COALESCE(b.nome_modelo_balanca, p.balanca) AS balanca,\n"
        "       COALESCE(b.rotina, 'G') AS rotina,\n"
        "       COALESCE(pbi.tamanho_buffer, 0) AS tamanho_buffer,\n"
        "       COALESCE(pbi.forma_envio_peso, b.forma_envio_peso) AS forma_envio_peso,\n"
        "       COALESCE(pbi.posicao_inicio_seq_pesagem, b.posicao_inicio_seq_pesagem)"
        " AS posicao_inicio_seq_pesagem,\n"
        "       COALESCE(pbi.tamanho_seq_pesagem, b.tamanho_seq_pesagem) AS tamanho_seq_pesagem,\n"
        "       pbi.comando_leitura_balanca, pbi.protocolo_captura_peso, pbi.comunicacao, pbi.ip,\n"
        "       pbi.ip_porta, pbi.detectar_porta_serial, pbi.id_parametro_balanca_item");
    // Each scale column becomes, for example, COALESCE(pbi.porta, p.porta) AS porta: a null on the
    // item falls back to the workstation, and the result keeps the plain name that
    // parametrizacaoDaLinha asks for.
    for (const char* c : kColunasDaBalanca)
        sql += QStringLiteral(",\n       COALESCE(pbi.%1, p.%1) AS %1").arg(QLatin1String(c));
    // Workstation columns keep their bare name as the result name; id_parametro_balanca is read
    // this way.
    for (const char* c : kColunasDaEstacao)
        sql += QStringLiteral(",\n       p.%1").arg(QLatin1String(c));
    // LEFT JOIN keeps the workstation row even with no scale items. The item filter is placed in
    // the ON clause, not the WHERE, so an item that does not match leaves pbi null instead of
    // dropping the row.
    sql += QStringLiteral(
        "\n  FROM quira_pcp.parametro_balanca p"
        "\n  LEFT JOIN quira_pcp.parametro_balanca_item pbi"
        " ON pbi.id_parametro_balanca = p.id_parametro_balanca");
    // With no item given, an item counts as the default when its padrao is null or 1.
    sql += itemDado ? QStringLiteral(" AND pbi.id_parametro_balanca_item = :item_balanca")
                    : QStringLiteral(" AND COALESCE(pbi.padrao, 1) = 1");
    // The model joins through the item, so with no item every b column is null and the fallbacks
    // above apply.
    sql += QStringLiteral(
        "\n  LEFT JOIN quira_pcp.balanca b ON b.id_balanca = pbi.id_balanca"
        "\n WHERE p.estacao = :nome_estacao AND p.codigo_empresa = :codigo_empresa");
    // A given item that is not the workstation's finds no row.
    if (itemDado) sql += QStringLiteral(" AND pbi.id_parametro_balanca_item IS NOT NULL");
    // When several items qualify, the lowest item id is taken, and the query returns at most one
    // row.
    sql += QStringLiteral("\n ORDER BY pbi.id_parametro_balanca_item\n LIMIT 1");
    return sql;
}

}  // namespace

// Any text other than the four below, including an empty one, maps to space parity, not to none.
TParidadePeriferico paridadePeriferico(const QString& texto) {
    const QString t = texto.trimmed().toUpper();
    if (t == u"NENHUM") return TParidadePeriferico::ppNenhum;
    if (t == u"PAR") return TParidadePeriferico::ppPar;
    // Compared with the accented form: "ímpar" upper-cases to a match, but "IMPAR" without the
    // accent falls through to space parity.
    if (t == u"ÍMPAR") return TParidadePeriferico::ppImpar;
    if (t == u"MARCA") return TParidadePeriferico::ppMarca;
    return TParidadePeriferico::ppEspaco;
}

// Unlike parity, an unknown or empty text here falls back to none.
TControleFluxo controleFluxo(const QString& texto) {
    const QString t = texto.trimmed().toUpper();
    if (t == u"HARDWARE") return TControleFluxo::cfHardware;
    if (t == u"SOFTWARE") return TControleFluxo::cfSoftware;
    return TControleFluxo::cfNenhum;
}

// Builds the record by column name. The lambdas fix the conversion: texto keeps the text as it is,
// maiusculo upper-cases it, inteiro narrows to int, real keeps a double and primeiro keeps the
// first character.
TParametrizacaoPeriferico parametrizacaoDaLinha(const ColunaConfiguracao& coluna) {
    auto texto = [&](const char* c) { return coluna(c).toString(); };
    auto maiusculo = [&](const char* c) { return coluna(c).toString().toUpper(); };
    auto inteiro = [&](const char* c) { return static_cast<int>(coluna(c).toInt(0)); };
    auto real = [&](const char* c) { return coluna(c).toDouble(0); };
    // Whole-number columns the workstation keeps as whole numbers even when a
    // fraction was typed.
    auto realInteiro = [&](const char* c) { return static_cast<double>(coluna(c).toInt(0)); };
    // left(1) of an empty text is empty, so an unset mark stays empty.
    auto primeiro = [&](const char* c) { return coluna(c).toString().left(1); };

    TParametrizacaoPeriferico p;
    // Any row at all marks the record as configured; only the empty record returned when no row
    // exists leaves this false.
    p.Parametrizado = true;
    // Only exactly 1 turns the flag on; any other value leaves it off.
    p.ArmazenaBuffer = inteiro("armazena_buffer") == 1;
    p.Balanca = maiusculo("balanca");
    p.TipoRotinaBalanca = maiusculo("rotina");
    // Ports are upper-cased, so "com3" becomes "COM3".
    p.PortaComunicacao = maiusculo("porta");
    p.TempoEspera = inteiro("sleep");
    // Only the first character of each mark is kept: "SS" becomes "S".
    p.CaracterEstab = primeiro("caracter_estab");
    p.CaracterOsc = primeiro("caracter_zerada");
    p.MascaraStringPeso = texto("mascara_string_peso");
    // The struct's default of 1 applies only when no row is found; here the column's value always
    // replaces it.
    p.UtilizaEstabilizacaoBalanca = inteiro("utiliza_estabilizacao_balanca");
    p.UtilizaEstabilizacaoBalancao = inteiro("utiliza_estabilizacao_balancao");
    p.TamanhoBuffer = inteiro("tamanho_buffer");
    p.TamanhoString = inteiro("tamanho_string");
    p.NumeroDecimais = inteiro("numero_decimais");
    p.CaracterInicio = inteiro("inicio_string");
    p.CaracterFim = inteiro("fim_string");
    p.PosicoesInicioPeso = inteiro("posicoes_peso");
    p.PosicoesInicioEstab = inteiro("posicoes_estab");
    p.QuantidadeVerificacaoPeso = inteiro("quantidade_verificacao_peso");
    // Read through realInteiro, so the tolerance is a whole number.
    p.VariacaoVerificacaoPeso = realInteiro("variacao_verificacao_peso");
    p.BitsSegundos = inteiro("bits_segundos");
    p.BitsDados = inteiro("bits_dados");
    // Stop bits are read as a real, so a value of 1.5 is kept.
    p.BitsParada = real("bits_parada");
    p.Paridade = paridadePeriferico(texto("paridade"));
    p.ControleFluxo = controleFluxo(texto("controle_fluxo"));
    p.IntervaloPeso = inteiro("intervalo_peso");

    p.PortaComunicacaoLeitor = maiusculo("porta_leitor");
    // The reader type keeps its case; LeitorCodigoBarras compares it with an upper-case "S"
    // exactly.
    p.TipoLeitor = texto("tipo_leitor");
    p.StringInicioLeitor = texto("string_inicio_leitor");
    p.StringFimLeitor = texto("string_fim_leitor");
    p.BitsSegundosLeitor = inteiro("bits_segundos_leitor");
    p.BitsDadosLeitor = inteiro("bits_dados_leitor");
    p.BitsParadaLeitor = real("bits_parada_leitor");
    p.ParidadeLeitor = paridadePeriferico(texto("paridade_leitor"));
    p.ControleFluxoLeitor = controleFluxo(texto("controle_fluxo_leitor"));
    // LeitorCodigoBarras::canalFeedback offers a channel only when this value is exactly 1.
    p.EnviarFeedBackLeitorSerial = inteiro("enviar_feedback_leitor_serial");

    // The item's value comes first, then the model's; a missing value reads as zero.
    p.FormaEnvioPeso = inteiro("forma_envio_peso");
    p.PosicaoInicioIndicadorPesagem = inteiro("posicao_inicio_seq_pesagem");
    p.TamanhoIndicadorPesagem = inteiro("tamanho_seq_pesagem");

    // The second reader repeats the first reader's fields, each read from its _2 column.
    p.AtivaLeitor2 = inteiro("ativa_leitor_2");
    p.PortaComunicacaoLeitor2 = maiusculo("porta_leitor_2");
    p.TipoLeitor2 = texto("tipo_leitor_2");
    p.StringInicioLeitor2 = texto("string_inicio_leitor_2");
    p.StringFimLeitor2 = texto("string_fim_leitor_2");
    p.BitsSegundosLeitor2 = inteiro("bits_segundos_leitor_2");
    p.BitsDadosLeitor2 = inteiro("bits_dados_leitor_2");
    p.BitsParadaLeitor2 = real("bits_parada_leitor_2");
    p.ParidadeLeitor2 = paridadePeriferico(texto("paridade_leitor_2"));
    p.ControleFluxoLeitor2 = controleFluxo(texto("controle_fluxo_leitor_2"));
    p.EnviarFeedBackLeitorSerial2 = inteiro("env_feedback_leitor_serial_2");

    // The pH reader also has a start and end string, a measurement size and position, and a number
    // of decimals, read further down.
    p.PortaComunicacaoLeitorPH = maiusculo("porta_leitor_ph");
    p.TipoLeitorPH = texto("tipo_leitor_ph");
    p.BitsSegundosLeitorPH = inteiro("bits_segundos_leitor_ph");
    p.BitsDadosLeitorPH = inteiro("bits_dados_leitor_ph");
    p.BitsParadaLeitorPH = real("bits_parada_leitor_ph");
    p.ParidadeLeitorPH = paridadePeriferico(texto("paridade_leitor_ph"));
    p.ControleFluxoLeitorPH = controleFluxo(texto("controle_fluxo_leitor_ph"));
    p.TerminalPossuiLeitorPH = inteiro("utiliza_leitor_ph");
    p.StringInicioLeitorPH = texto("string_inicio_leitor_ph");
    p.StringFimLeitorPH = texto("string_fim_leitor_ph");
    p.TamanhoMedicaoPH = inteiro("tamanho_medicao_ph");
    p.PosicaoInicioMedicaoPH = inteiro("posicao_inicio_medicao_ph");
    p.NumeroDecimaisMedicaoPH = inteiro("numero_decimais_medicao_ph");

    // Only exactly 1 turns spooled label printing on.
    p.UsaSpoolImpressaoEtiqueta = inteiro("usa_spool_impressao_etiqueta") == 1;
    p.TerminalSemPortaSerial = inteiro("terminal_sem_porta_serial");
    p.utilizaRFID = inteiro("utiliza_rfid");

    p.EquipClasConfirmacaoAuto = inteiro("equip_clas_confirmacao_auto") == 1;
    p.EquipClasCarcIniStr = texto("equip_clas_carc_ini_str");
    p.EquipClasCarcFimStr = texto("equip_clas_carc_fim_str");
    p.EquipClasPortaComunicacao = maiusculo("equip_clas_porta");
    p.EquipClasBitsSegundos = inteiro("equip_clas_bits_segundos");
    p.EquipClasBitsDados = inteiro("equip_clas_bits_dados");
    // Unlike the reader stop bits, the classifier's stop bits go through realInteiro, so a
    // fractional value loses its fraction.
    p.EquipClasBitsParada = realInteiro("equip_clas_bits_parada");
    p.EquipClasParidade = paridadePeriferico(texto("equip_clas_paridade"));
    p.EquipClasControleFluxo = controleFluxo(texto("equip_clas_controle_fluxo"));
    p.PosicaoInicialToucinho = inteiro("equip_clas_inicio_toucinho");
    p.TamanhoToucinho = inteiro("equip_clas_tamanho_toucinho");
    p.PosicaoInicialLombo = inteiro("equip_clas_inicio_lombo");
    p.TamanhoLombo = inteiro("equip_clas_tamanho_lombo");
    p.PosicaoCarneMagra = inteiro("equip_clas_inicio_pcm");
    p.TamanhoCarneMagra = inteiro("equip_clas_tamanho_pcm");

    p.ComandoLeituraPrix = inteiro("comando_leitura_balanca");
    // protocolo_captura_peso fills both this field and protocoloCapturaPeso below with the same
    // value.
    p.protocoloBalancaPrix = inteiro("protocolo_captura_peso");
    p.trocarProdBalancaZerada = inteiro("trocar_prod_balanca_zerada");
    p.protocoloCapturaPeso = inteiro("protocolo_captura_peso");
    // Printer ports keep their case, unlike the serial ports above.
    p.portaImpressora1 = texto("porta_impressora_1");
    p.portaImpressora2 = texto("porta_impressora_2");
    p.balancaComunicacao = texto("comunicacao");
    p.balancaIP = texto("ip");
    p.balancaIpPorta = inteiro("ip_porta");
    p.terminalDIF = inteiro("terminal_dif");
    p.detectar_porta_serial = inteiro("detectar_porta_serial");
    // Ids are read as doubles; the item id is the value AtualizaPortaSerialBalanca binds.
    p.id_parametro_balanca_item = real("id_parametro_balanca_item");
    // This id comes from the workstation column list, not from the item.
    p.id_parametro_balanca = real("id_parametro_balanca");
    return p;
}

TParametrizacaoPeriferico CarregaParametrizacaoPeriferico(db::Connection& conn, int codigoEmpresa,
                                                          const QString& estacao, int idItem) {
    // The item parameter is bound only when an item is given, which matches the placeholder that
    // consultaConfiguracao adds in that case.
    db::Params params{{"nome_estacao", estacao}, {"codigo_empresa", codigoEmpresa}};
    if (idItem != 0) params.set("item_balanca", idItem);
    // The same idItem != 0 test picks the query form, so the placeholders and the bound parameters
    // always agree.
    const db::Result r = conn.exec(consultaConfiguracao(idItem != 0).toStdString(), params);
    // With no row for this station and company, the result is a default-constructed record with
    // Parametrizado false.
    if (r.isEmpty()) return {};
    // Only row 0 is read; the callback looks each column up by name in that row.
    return parametrizacaoDaLinha([&](std::string_view c) { return r.value(0, c); });
}

void AtualizaPortaSerialBalanca(db::Connection& conn, const TParametrizacaoPeriferico& p,
                                const QString& porta) {
    // A port made only of blanks is skipped, so nothing is written.
    if (porta.trimmed().isEmpty()) return;
    // The item id stored in p picks the row that the database function updates.
    conn.exec(
        "SELECT /*ROTINASBALANCA*/ pkg_parametro_balanca_item.setar_porta_serial_balanca("
        ":p_id_parametro_balanca_item, :p_porta)",
        {{"p_id_parametro_balanca_item", p.id_parametro_balanca_item}, {"p_porta", porta}});
}

}  // namespace devices
