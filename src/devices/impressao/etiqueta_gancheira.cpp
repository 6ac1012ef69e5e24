/*
 * Prints the hook-rack label and returns every outcome as ordered messages with font sizes. It
 * first reads the company's layout_gancheira and checks that the layout is active. It then checks
 * the factory code, fills the workstation's print file from the layout's statement, and sends that
 * file. The print file is removed on each early exit and failure. Only a lost connection leaves
 * the function as an exception.
 */
#include "devices/impressao/etiqueta_gancheira.h"

#include <QFile>

#include "database/connection.h"
#include "database/errors.h"
#include "devices/impressao/erro_impressao.h"
#include "devices/impressao/impressora_etiquetas.h"
#include "devices/impressao/layout_linhas.h"
#include "devices/impressao/texto_valor_etiqueta.h"

namespace impressao {

namespace {

// Font sizes for the message window, one per kind of message: missing configuration, a layout that
// is refused or does not fit, a missing factory code, and a print failure.
constexpr int kFonteConfiguracao = 12;
constexpr int kFonteLayout = 19;
constexpr int kFonteFabrica = 20;
constexpr int kFonteErro = 18;

struct LayoutGancheira {
    // Kept as a db::Value so it can both be shown in messages and be converted to the layout
    // number.
    db::Value numero;
    bool ativo = false;
    QString descricao;
    QString sql;
};

std::optional<LayoutGancheira> layoutDosParametros(db::Connection& conn, const db::Value& empresa) {
    // The left join keeps a parameter that points to a layout with no row; coalesce then gives
    // ativo 0, so such a setting is reported as inactive.
    const db::Result r = conn.exec(R"(select /*PRG #7843*/ p.layout_gancheira,
       coalesce(l.ativo, 0) as layout_gancheira_ativo, l.descricao, l.sql
  from quira_pcp.parametros p
  left join quira_ven.layout_exp l on l.id_layout_exp = p.layout_gancheira
 where p.codigo_empresa = :codigo_empresa)",
                                   {{"codigo_empresa", empresa}});
    // No parameters row for the company, or an unset layout_gancheira, means the layout is not
    // configured.
    if (r.isEmpty() || r.value(0, 0).isNull()) return std::nullopt;
    return LayoutGancheira{r.value(0, 0), r.value(0, 1).toInt() == 1, r.value(0, 2).toString(),
                           r.value(0, 3).toString()};
}

}  // namespace

ResultadoEtiquetaGancheira ImprimeEtiquetaGancheira(db::Connection& conn,
                                                    ImpressoraEtiquetas& impressora,
                                                    const PedidoEtiquetaGancheira& pedido) {
    ResultadoEtiquetaGancheira resultado;
    const auto mostra = [&resultado](const QString& texto, int fonte) {
        resultado.mensagens.append({texto, fonte});
    };
    const std::optional<LayoutGancheira> layout = layoutDosParametros(conn, pedido.codigoEmpresa);
    if (!layout) {
        mostra(QStringLiteral("É necessário configurar o Layout de Etiqueta da Gancheira no "
                              "Cadastro de Parâmetros de Produção!!!"),
               kFonteConfiguracao);
        return resultado;
    }
    if (!layout->ativo) {
        mostra(QStringLiteral("O Layout (%1) parametrizado nos Parãmetros de Produção, "
                              "encontrasse \"Inativo\", alterar o Layout no cadastro de "
                              "Parâmetros de Produção!")
                   .arg(TextoValorEtiqueta(layout->numero)),
               kFonteLayout);
        return resultado;
    }

    const QString arquivo = ArquivoEtiquetaEstacao(pedido.estacao);
    // The file is removed before the factory-code check, so a refused request leaves no print file
    // behind.
    QFile::remove(arquivo);
    if (pedido.codigoFabrica.isNull() || pedido.codigoFabrica.toString().trimmed().isEmpty()) {
        mostra(QStringLiteral("\nÉ necessário parametrizar o Código de Fábrica no Cadastro de "
                              "Linha de Produção (Linha: %1)! ")
                   .arg(pedido.linhaDescricao),
               kFonteFabrica);
        return resultado;
    }
    try {
        const int linhas = EscreveArquivoEtiqueta(conn, layout->numero.toDouble(), layout->sql,
                                                  {{"id_gancheira", pedido.idGancheira}}, arquivo);
        // A statement that returns no rows sends nothing and shows nothing; enviada stays false.
        if (linhas > 0)
            resultado.enviada = impressora.EnviarArquivoImpressora(
                arquivo, pedido.porta, [&](const QString& texto) { mostra(texto, kFonteErro); });
        else
            QFile::remove(arquivo);
    } catch (const db::ConnectionLost&) {
        QFile::remove(arquivo);
        // The file is removed, then the lost connection is rethrown for the caller to handle.
        throw;
    } catch (const db::DatabaseError&) {
        // The layout's fields or statement do not fit the data.
        QFile::remove(arquivo);
        mostra(MsgErroFormatarCampo(layout->descricao), kFonteLayout);
    } catch (const std::exception& e) {
        QFile::remove(arquivo);
        const auto* erro = dynamic_cast<const ErroImpressao*>(&e);
        mostra(QStringLiteral("Não foi possível imprimir a Etiqueta da Gancheira:\n%1")
                   .arg(erro ? erro->mensagem() : QString::fromUtf8(e.what())),
               kFonteErro);
    }
    return resultado;
}

}  // namespace impressao
