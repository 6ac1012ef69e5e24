/*
 * Sends the marked GRF files to a printer port and reports each one. For each marked file, the
 * stored printer text is read by id from quira_pcp.arquivos_grf and sent exactly through
 * ImpressoraEtiquetas. Each attempt adds one memo line and sets the file's status. Only files that
 * were sent are written to quira_pcp.arquivos_grf_impressao, through the separate log connection.
 * A failure in any step of one file is caught, so the loop goes on with the next file.
 */
#include "devices/impressao/envio_grf.h"

#include "database/connection.h"
#include "devices/impressao/erro_impressao.h"
#include "devices/impressao/falha_porta.h"
#include "devices/impressao/impressora_etiquetas.h"

namespace impressao {

namespace {

void registraEnvio(db::Connection& log, const ArquivoGRF& arquivo, const QString& porta,
                   const QString& estacao) {
    // The row id comes from the sequence, the time from statement_timestamp() and the user from
    // the trimmed current_user, so the caller passes only the file, port and workstation.
    log.exec(R"(insert /*PRG #7843*/ into quira_pcp.arquivos_grf_impressao
       (id_arquivos_grf_impressao, id_arquivos_grf, descricao_pacote, nome_arquivo,
        data_impressao, usuario_impressao, estacao_trabalho, porta_impressao)
values (nextval('quira_pcp.sq_arquivos_grf_impressao'), :id_arquivos_grf, :descricao_pacote,
        :nome_arquivo, statement_timestamp()::timestamp, trim(current_user), :estacao,
        :porta))",
             {{"id_arquivos_grf", arquivo.idArquivo},
              {"descricao_pacote", arquivo.descricaoPacote},
              {"nome_arquivo", arquivo.nomeArquivo},
              {"estacao", estacao},
              {"porta", porta}});
}

}  // namespace

ResultadoEnvioGRF EnviaArquivosGRF(db::Connection& conn, db::Connection& log,
                                   ImpressoraEtiquetas& impressora, QList<ArquivoGRF>& arquivos,
                                   const QString& porta, const QString& estacao,
                                   const std::function<void(const QString&)>& mostraErro) {
    ResultadoEnvioGRF resultado;
    for (ArquivoGRF& arquivo : arquivos) {
        // Unmarked files get no memo line and no status change.
        if (!arquivo.selecionado) continue;
        try {
            // The refusal is thrown inside the per-file try. The outer catch turns it into "FALHA:
            // Porta inválida! (GENERIC). Arquivo x" and the loop moves on.
            if (porta.compare(QLatin1String("GENERIC"), Qt::CaseInsensitive) == 0) {
                const QString mensagem = QStringLiteral("Porta inválida! (%1)").arg(porta);
                if (mostraErro) mostraErro(mensagem);
                throw ErroImpressao(mensagem);
            }
            const QString texto =
                conn.scalar(
                        "select /*PRG #7843*/ arquivo from quira_pcp.arquivos_grf "
                        "where id_arquivos_grf = :id_arquivos_grf",
                        {{"id_arquivos_grf", arquivo.idArquivo}})
                    .toString();
            try {
                impressora.EnviarTextoExato(texto, porta);
            } catch (const FalhaPorta& f) {
                // Only a failure to open is reported as access denied. A failure to write or close
                // becomes an ErroImpressao with the system's detail, which the outer catch
                // records.
                if (f.etapa() != EtapaPorta::Abrir) throw ErroImpressao(f.detalhe());
                resultado.memo
                    << QStringLiteral("FALHA: Acesso Negado. Arquivo %1").arg(arquivo.nomeArquivo);
                arquivo.status = QStringLiteral("Falhou");
                ++resultado.falhas;
                continue;
            }
            resultado.memo << QStringLiteral("SUCESSO: Arquivo %1 OK!").arg(arquivo.nomeArquivo);
            // The file is unmarked before logging. If the log insert throws, the file stays
            // unmarked but is counted as a failure, and its memo holds both a SUCCESS line and a
            // FALHA line.
            arquivo.selecionado = false;
            arquivo.status = QStringLiteral("Enviado com sucesso!");
            registraEnvio(log, arquivo, porta, estacao);
        } catch (const std::exception& e) {
            // ErroImpressao carries the operator's message as a QString, so it is preferred over
            // what().
            const ErroImpressao* erro = dynamic_cast<const ErroImpressao*>(&e);
            resultado.memo << QStringLiteral("FALHA: %1. Arquivo %2")
                                  .arg(erro ? erro->mensagem() : QString::fromUtf8(e.what()),
                                       arquivo.nomeArquivo);
            arquivo.status = QStringLiteral("Falhou");
            ++resultado.falhas;
        }
    }
    return resultado;
}

}  // namespace impressao
