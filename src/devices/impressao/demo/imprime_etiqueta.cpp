// Prints a box label of a template or line layout to a printer port, as the station
// does:
//
//   expedicao-imprime-etiqueta --conninfo STR --caixa NUMERO [--empresa N] [--layout N]
//                              [--resolucao 1|2|3] [--porta PORTA] [--estacao NOME]
//
// The layout's statement gets :NUMERO_CAIXA and :CODIGO_EMPRESA. A line layout is
// written to the workstation's print file and that file sent. Ports as the station
// names them: socket://host:port, GENERIC, TSPRN is not available here (no display).
#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

#include "database/connection.h"
#include "database/routines/terminal_name.h"
#include "devices/impressao/erro_impressao.h"
#include "devices/impressao/gerar_etiqueta_zpl.h"
#include "devices/impressao/impressora_etiquetas.h"
#include "devices/impressao/layout_linhas.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser args;
    args.addHelpOption();
    args.addOption({"conninfo", "libpq connection string.", "STR"});
    args.addOption({"caixa", "Box number.", "NUMERO"});
    args.addOption({"empresa", "Company (1).", "N", "1"});
    args.addOption(
        {"layout", "Layout (20, the demo's ZPL box label; 21 its line layout).", "N", "20"});
    args.addOption({"resolucao", "1, 2 or 3; the workstation's when left out.", "R"});
    args.addOption(
        {"porta", "Printer port (socket://127.0.0.1:9100).", "PORTA", "socket://127.0.0.1:9100"});
    args.addOption({"estacao", "Workstation name (this one's).", "NOME"});
    args.process(app);

    try {
        auto conn = db::Connection::open(args.value("conninfo").toStdString());
        // The company is set first, because the workstation resolution lookup reads the current
        // company.
        conn->exec("select pkg_quira.set_empresa(:empresa)",
                   {{"empresa", args.value("empresa").toInt()}});
        // The same object serves as the station's output for template labels and as the sender of
        // the line-layout file.
        impressao::ImpressoraEtiquetas impressora({});
        impressao::EstacaoImpressao estacao{
            *conn, args.isSet("estacao") ? args.value("estacao") : rotinas::NomeTerminal(),
            impressora};
        // Layout numbers are passed as doubles because the layout routines take them that way.
        const double layout = args.value("layout").toDouble();
        const db::Value novoLayout = conn->scalar(
            "select novo_layout from quira_ven.layout_exp where id_layout_exp = :layout",
            {{"layout", layout}});
        // A layout with no row gives a null and, like novo_layout 1, goes to the template path
        // below. Any other value is treated as a line layout.
        if (!novoLayout.isNull() && novoLayout.toInt() != 1) {
            const QString sql = conn->scalar(
                                        "select sql from quira_ven.layout_exp "
                                        "where id_layout_exp = :layout",
                                        {{"layout", layout}})
                                    .toString();
            const QString arquivo = impressao::ArquivoEtiquetaEstacao(estacao.estacao);
            // Parameter names here are lowercase, matching the statement's bind names. The file
            // goes to the workstation's own print file, which the send reads back.
            impressao::EscreveArquivoEtiqueta(*conn, layout, sql,
                                              {{"numero_caixa", args.value("caixa")},
                                               {"codigo_empresa", args.value("empresa").toInt()}},
                                              arquivo);
            // The exit code is 1 when the send reported any message.
            bool falhou = false;
            impressora.EnviarArquivoImpressora(
                arquivo, args.value("porta"), [&falhou](const QString& mensagem) {
                    std::fprintf(stderr, "%s\n", qPrintable(mensagem));
                    falhou = true;
                });
            return falhou ? 1 : 0;
        }
        impressao::TParametrosEtiquetaList parametros;
        // Names are uppercase because the template path matches the statement's parameter names
        // after uppercasing them.
        parametros.Add("NUMERO_CAIXA", args.value("caixa"));
        parametros.Add("CODIGO_EMPRESA", args.value("empresa").toInt());
        // An empty sql means the layout's own statement is used, and an empty --resolucao means
        // the workstation's resolution. Failures come back as exceptions, so the return value is
        // not used.
        impressao::GerarEtiquetaZPL(estacao, parametros, args.value("porta"), {},
                                    args.value("resolucao"), layout);
    } catch (const impressao::ErroImpressao& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.mensagem()));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
