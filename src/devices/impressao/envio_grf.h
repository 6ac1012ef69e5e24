#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace db {
class Connection;
}

namespace impressao {

class ImpressoraEtiquetas;

// One GRF file of the send list, as the grid shows it.
struct ArquivoGRF {
    double idArquivo = 0;
    QString nomeArquivo;
    QString descricaoPacote;
    bool selecionado = true;
    QString status;
};

struct ResultadoEnvioGRF {
    QStringList memo;  // one line per file tried
    int falhas = 0;
};

// Sends every marked file's printer text, exactly, to the GRF port, in list order; a
// file sent is unmarked with status "Enviado com sucesso!", a failed one gets
// "Falhou" and the next file is tried. "GENERIC" is refused per file (a graphic file
// goes to the printer's own port; that refusal also goes to `mostraErro`, once per
// file, as an error box would show it). Each file sent is logged in
// quira_pcp.arquivos_grf_impressao through `log`, a connection of its own in
// autocommit, so the log never commits the work pending on `conn`.
ResultadoEnvioGRF EnviaArquivosGRF(db::Connection& conn, db::Connection& log,
                                   ImpressoraEtiquetas& impressora, QList<ArquivoGRF>& arquivos,
                                   const QString& porta, const QString& estacao,
                                   const std::function<void(const QString&)>& mostraErro = {});

}  // namespace impressao
