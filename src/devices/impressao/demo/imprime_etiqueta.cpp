// Prints a box label of a template layout to a printer port, as the station does:
//
//   expedicao-imprime-etiqueta --conninfo STR --caixa NUMERO [--empresa N] [--layout N]
//                              [--resolucao 1|2|3] [--porta PORTA] [--estacao NOME]
//
// The layout's statement gets :NUMERO_CAIXA and :CODIGO_EMPRESA. Ports as the station
// names them: socket://host:port, GENERIC, TSPRN is not available here (no display).
#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

#include "database/connection.h"
#include "database/routines/terminal_name.h"
#include "devices/impressao/erro_impressao.h"
#include "devices/impressao/gerar_etiqueta_zpl.h"
#include "devices/impressao/impressora_etiquetas.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser args;
    args.addHelpOption();
    args.addOption({"conninfo", "libpq connection string.", "STR"});
    args.addOption({"caixa", "Box number.", "NUMERO"});
    args.addOption({"empresa", "Company (1).", "N", "1"});
    args.addOption({"layout", "Template layout (20, the demo's box label).", "N", "20"});
    args.addOption({"resolucao", "1, 2 or 3; the workstation's when left out.", "R"});
    args.addOption(
        {"porta", "Printer port (socket://127.0.0.1:9100).", "PORTA", "socket://127.0.0.1:9100"});
    args.addOption({"estacao", "Workstation name (this one's).", "NOME"});
    args.process(app);

    try {
        auto conn = db::Connection::open(args.value("conninfo").toStdString());
        conn->exec("select pkg_quira.set_empresa(:empresa)",
                   {{"empresa", args.value("empresa").toInt()}});
        impressao::ImpressoraEtiquetas impressora({});
        impressao::EstacaoImpressao estacao{
            *conn, args.isSet("estacao") ? args.value("estacao") : rotinas::NomeTerminal(),
            impressora};
        impressao::TParametrosEtiquetaList parametros;
        parametros.Add("NUMERO_CAIXA", args.value("caixa"));
        parametros.Add("CODIGO_EMPRESA", args.value("empresa").toInt());
        impressao::GerarEtiquetaZPL(estacao, parametros, args.value("porta"), {},
                                    args.value("resolucao"), args.value("layout").toDouble());
    } catch (const impressao::ErroImpressao& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.mensagem()));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
