/*
 * Runs the manual shipping dialog as a series of steps, one for each field exit (box number,
 * product code, barcode) plus the final confirmation. Each step takes the fields (CamposManual) by
 * value and returns a PassoManual: the fields after the step, the messages to show, where focus
 * goes and whether the flow stops. The ConfiguracaoManual read once by carregaConfiguracaoManual
 * and the station's SituacaoEstacao (reversal, pallet reading) choose the branches. The barcode
 * read is held in the caller's codbar string: saidaCodBar sets it and confirmaManual reuses it
 * when it is not empty, then clears it. confirmaManual also yields the EnvioManual that the
 * station receives.
 */
#include "station/expedicao_manual.h"

#include <QRegularExpression>
#include <cmath>
#include <exception>
#include <limits>

#include "database/connection.h"
#include "database/routines/config_lookup.h"
#include "database/routines/session_routines.h"
#include "station/consultas_expedicao_manual.h"
#include "station/etiqueta.h"
#include "station/layouts.h"

namespace estacao {

namespace {

namespace q = sql::manual;

// True when the query returns at least one row; database errors propagate to the caller.
bool temLinha(db::Connection& conn, const QString& sql, const db::Params& params) {
    return conn.exec(sql.toStdString(), params).rowCount() > 0;
}

// The number a text reads as (0 when it is none).
long long numeroDe(const QString& texto) {
    // Examples: " 0042 " gives 42, while "12A" or an empty text gives 0.
    bool ok = false;
    const long long n = texto.trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

// Product codes are stored without leading zeros; the dialog shows them with 8 digits.
QString codigoBanco(const QString& codigo) { return QString::number(numeroDe(codigo)); }

// Compiled once. Only ASCII digits match, and an empty text fails because of the "+".
bool somenteDigitos(const QString& texto) {
    static const QRegularExpression digitos(QStringLiteral("^[0-9]+$"));
    return digitos.match(texto).hasMatch();
}

// A non-error message: it neither stops the flow nor moves focus.
void mostra(PassoManual& p, const QString& texto, int tamanho, bool comoRotulo = false) {
    p.mensagens.push_back({texto, tamanho, comoRotulo, false});
}

// Marks the message as an error with size 0, moves focus to the given field and stops the flow.
void erro(PassoManual& p, const QString& texto, CampoManual foco) {
    p.mensagens.push_back({texto, 0, false, true});
    p.foco = foco;
    p.parou = true;
}

bool caixaProdutoSemEtiqueta(db::Connection& conn, const QString& numeroCaixa) {
    return temLinha(conn, q::produtoSemEtiqueta(), {{"NUMERO_CAIXA", numeroCaixa.trimmed()}});
}

// CaixaRecepcaoAutomatica: true (stopped) when a product reception made the box.
bool caixaRecepcaoAutomatica(db::Connection& conn, PassoManual& p) {
    // Queries the box number exactly as it is in the field, so callers normalise it first. On a
    // hit, both the box and barcode fields are cleared so the label cannot be reused.
    if (!temLinha(conn, q::recepcaoAutomatica(), {{"NUMERO_CAIXA", p.campos.numeroCaixa}}))
        return false;
    mostra(p,
           QStringLiteral("Etiqueta expedida automaticamente pela Recepção de Produtos, não é "
                          "possivel estorna-la pela Expedição!"),
           15, true);
    p.campos.numeroCaixa.clear();
    p.campos.codBar.clear();
    p.parou = true;
    return true;
}

// CarregaCaixaExpedida: the shipped line's data in the fields; always stops.
void carregaCaixaExpedida(db::Connection& conn, PassoManual& p) {
    // The product code is padded to 8 digits. On a miss the fields keep their values, and the flow
    // stops either way.
    const db::Result r =
        conn.exec(q::caixaExpedida().toStdString(), {{"NUMERO_CAIXA", p.campos.numeroCaixa}});
    if (r.rowCount() > 0) {
        p.campos.codigoProduto = comDigitos(r.value(0, "CODIGO_PRODUTO").toString(), 8);
        p.campos.peso = r.value(0, "PESO").toDouble();
        p.campos.dataProducao = r.value(0, "DATA_PRODUCAO").toDate();
        p.campos.quantidade = r.value(0, "QUANTIDADE").toDouble();
    } else {
        mostra(p, QStringLiteral("Número de caixa não encontrado !"), 28);
    }
    p.parou = true;
}

// Where a box not in stock went: its order and manifest, or nothing.
std::optional<QString> caixaJaExpedida(db::Connection& conn, const ConfiguracaoManual& cfg,
                                       const QString& numeroCaixa) {
    // Filtered by the table's company (empresaMesa); only the first row is reported.
    const db::Result r = conn.exec(q::numeroCaixaExpedida().toStdString(),
                                   {{"NUMERO_CAIXA", numeroCaixa}, {"EMPRESA", cfg.empresaMesa}});
    if (r.rowCount() == 0) return std::nullopt;
    return QStringLiteral("Esta etiqueta já foi expedida no Pedido: %1, Romaneio: %2!")
        .arg(r.value(0, "SEQUENCIAL_PEDIDO").toString(),
             r.value(0, "SEQUENCIAL_ROMANEIO").toString());
}

// CarregaCaixaEstoque: the stock lot's data in the fields, or why the box is not in stock
// (and a stop).
void carregaCaixaEstoque(db::Connection& conn, const ConfiguracaoManual& cfg, PassoManual& p) {
    // A box found in stock always counts as one unit. On a miss the reason is chosen in this
    // order: cancelled, already shipped, not in production.
    const QString& caixa = p.campos.numeroCaixa;
    const db::Result r = conn.exec(q::caixaEstoque().toStdString(), {{"NUMERO_CAIXA", caixa}});
    if (r.rowCount() > 0) {
        p.campos.codigoProduto = comDigitos(r.value(0, "CODIGO_PRODUTO").toString(), 8);
        p.campos.peso = r.value(0, "PESO").toDouble();
        p.campos.dataProducao = r.value(0, "DATA_PRODUCAO").toDate();
        p.campos.quantidade = 1;
        return;
    }
    int cancelado = 0;
    try {
        cancelado = static_cast<int>(
            conn.scalar(q::caixaCancelada().toStdString(), {{"NUMERO_CAIXA", caixa}}).toInt());
    } catch (const std::exception&) {
        // The cancelled flag read fails as "not cancelled".
    }
    if (cancelado == 1) {
        mostra(p, QStringLiteral("A caixa %1 está cancelada!").arg(caixa), 20);
    } else if (const auto expedida = caixaJaExpedida(conn, cfg, caixa)) {
        mostra(p, *expedida, 16);
    } else {
        mostra(p, QStringLiteral("Etiqueta não encontrada na produção!"), 20);
    }
    p.foco = CampoManual::NumeroCaixa;
    p.parou = true;
}

// A blank code answers false without a query; the code is sent without leading zeros, and only a
// result of exactly 1 counts.
bool produtoLinhaTerceiro(db::Connection& conn, const QString& codigoProduto) {
    if (codigoProduto.trimmed().isEmpty()) return false;
    return conn.scalar(q::produtoLinhaTerceiro().toStdString(),
                       {{"CODIGO_PRODUTO", codigoBanco(codigoProduto)}})
               .toInt() == 1;
}

// One leading "P" is removed, so "P000123" looks up pallet 123. A code that is not a number, or a
// failing query, counts as no pallet.
bool palletExiste(db::Connection& conn, const QString& codigo) {
    const QString id = codigo.startsWith(u'P') ? codigo.mid(1) : codigo;
    bool ok = false;
    const qlonglong n = id.trimmed().toLongLong(&ok);
    if (!ok) return false;
    try {
        return temLinha(conn, q::palletExiste(), {{"ID_PALLET", n}});
    } catch (const std::exception&) {
        return false;
    }
}

// The box number of a non-zero 32-bit integer (a drawn number is kept).
bool numeroCaixaValido(const QString& numeroCaixa) {
    bool ok = false;
    const qlonglong n = numeroCaixa.trimmed().toLongLong(&ok);
    return ok && n != 0 && n <= std::numeric_limits<std::int32_t>::max() && n > 0;
}

}  // namespace

QString msgNumeroCaixaInvalido() {
    return QStringLiteral("Número de caixa inválido! Por favor verifique!");
}
QString msgQuantidadeInvalida() { return QStringLiteral("Quantidade inválida !"); }

// CaixaManual comes from the setting numero_caixa_expedicao_manual, and ExpedeProdutoTerceiro is
// read for the current company, not the table's.
ConfiguracaoManual carregaConfiguracaoManual(db::Connection& conn, int versaoControleEstoque,
                                             const db::Value& empresaMesa) {
    ConfiguracaoManual c;
    c.versaoControleEstoque = versaoControleEstoque;
    c.empresaMesa = empresaMesa;
    c.empresaAtual = rotinas::EmpresaAtual(conn);
    c.CaixaManual = static_cast<int>(
        rotinas::BuscaConfiguracao(conn, QStringLiteral("numero_caixa_expedicao_manual")).toInt());
    c.ExpedeProdutoTerceiro = static_cast<int>(
        conn.scalar(q::expedeProdutoTerceiro().toStdString(), {{"CODIGO_EMPRESA", c.empresaAtual}})
            .toInt());
    c.imprimeEmpresa = imprimeEmpresa(conn, c.empresaAtual);
    return c;
}

// Pads to a minimum width, so comDigitos("123", 8) gives "00000123" and a non-number gives all
// zeros; longer numbers are not cut.
QString comDigitos(const QString& texto, int largura) {
    return QStringLiteral("%1").arg(numeroDe(texto), largura, 10, QLatin1Char('0'));
}

// Two layouts. With imprimeEmpresa: box (11 digits) + 13-character product + grams (7) + "3" +
// yyMMdd + "00". Otherwise: box (8) + hundredths (4) + "0" + product (5). A box starting with "R"
// is kept as typed in both.
QString montaEtiquetaManual(const QString& numeroCaixa, const QString& codigoProduto,
                            const QString& codigoEan, double peso, const QDate& dataProducao,
                            bool imprimeEmpresa) {
    const bool rastreabilidade = numeroCaixa.trimmed().startsWith(u'R');
    auto numero = [](long long n, int largura) {
        return QStringLiteral("%1").arg(n, largura, 10, QLatin1Char('0'));
    };
    if (imprimeEmpresa) {
        const QString caixa = rastreabilidade ? numeroCaixa.trimmed() : comDigitos(numeroCaixa, 11);
        const QString produto =
            !codigoEan.trimmed().isEmpty()
                ? codigoEan.trimmed()
                : QStringLiteral("00000000") + comDigitos(codigoProduto, 4) + QStringLiteral("0");
        // Rounded to the nearest gram: 12.345 kg becomes 12345, written as "0012345".
        const auto gramas = static_cast<long long>(std::llround(peso * 1000.0));
        return caixa + produto + numero(gramas, 7) + QStringLiteral("3") +
               dataProducao.toString(QStringLiteral("yyMMdd")) + QStringLiteral("00");
    }
    const QString caixa = rastreabilidade ? numeroCaixa.trimmed() : comDigitos(numeroCaixa, 8);
    // Halves go to the even neighbour (the default rounding mode).
    const auto centesimos = static_cast<long long>(std::nearbyint(peso * 100.0));
    return caixa + numero(centesimos, 4) + QStringLiteral("0") + comDigitos(codigoProduto, 5);
}

// The next number from the database, padded to 11 digits.
QString novoNumeroCaixa(db::Connection& conn) {
    return comDigitos(conn.scalar(q::proximoNumeroCaixa().toStdString()).toString(), 11);
}

namespace {
void preparaNovaCaixa(db::Connection& conn, const SituacaoEstacao& estacao, PassoManual& p) {
    p.campos.numeroCaixa = novoNumeroCaixa(conn);
    p.campos.quantidade = estacao.quantidadeInicial();
    p.foco = CampoManual::CodigoProduto;
}
}  // namespace

// Order: normalise the typed box, check for a reception-made box, then load data by mode. A
// reversal loads the shipped line, CaixaManual 1 loads stock, and otherwise an empty box draws a
// new number. A non-empty box in the last mode is left as typed.
PassoManual saidaNumeroCaixa(db::Connection& conn, const ConfiguracaoManual& cfg,
                             const SituacaoEstacao& estacao, CamposManual campos) {
    PassoManual p;
    p.campos = std::move(campos);
    QString& caixa = p.campos.numeroCaixa;
    caixa = caixa.trimmed().toUpper();
    const bool gancheira = caixa.startsWith(u'G');
    if (!caixa.isEmpty()) {
        // Hook ("G") boxes, stock control version 2 and "R" labels skip the digit check and
        // padding. For example, "42" becomes "00000042" when imprimeEmpresa is off.
        if (!gancheira && cfg.versaoControleEstoque != 2 && !caixa.startsWith(u'R')) {
            if (!somenteDigitos(caixa)) {
                mostra(p, msgNumeroCaixaInvalido(), 16);
                p.foco = CampoManual::NumeroCaixa;
                p.parou = true;
                return p;
            }
            // Boxes of products without labels keep the number as typed.
            if (!caixaProdutoSemEtiqueta(conn, caixa))
                caixa = comDigitos(caixa, cfg.imprimeEmpresa ? 11 : 8);
        }
        if (caixaRecepcaoAutomatica(conn, p)) return p;
    }
    if (estacao.estorno) {
        if (!caixa.isEmpty() && !gancheira) carregaCaixaExpedida(conn, p);
    } else if (cfg.CaixaManual == 1) {
        if (!caixa.isEmpty()) carregaCaixaEstoque(conn, cfg, p);
    } else if (caixa.isEmpty()) {
        preparaNovaCaixa(conn, estacao, p);
    }
    return p;
}

// A blank code becomes "00000000".
CamposManual saidaCodigoProduto(CamposManual campos) {
    campos.codigoProduto = comDigitos(
        campos.codigoProduto.trimmed().isEmpty() ? QStringLiteral("0") : campos.codigoProduto, 8);
    return campos;
}

// Writes the trimmed, upper-cased barcode to codbar even when the step ends early. In pallet mode,
// a code without "P" only shows a message and does not stop.
PassoManual saidaCodBar(db::Connection& conn, const ConfiguracaoManual& cfg,
                        const SituacaoEstacao& estacao, CamposManual campos, QString& codbar) {
    PassoManual p;
    p.campos = std::move(campos);
    codbar = p.campos.codBar.trimmed().toUpper();
    if (codbar.isEmpty()) return p;
    if (estacao.leituraPallets) {
        if (!codbar.startsWith(u'P'))
            mostra(p, QStringLiteral("Código de barra inválido para Pallets!"), 25);
        return p;
    }
    const int tamanho = static_cast<int>(codbar.size());
    // The layout is chosen by the code's length, and the box number is cut from the position it
    // gives for the configured label type.
    const LayoutEtiqueta layout = carregaLayout(conn, tamanho);
    if (!layout.existe()) {
        mostra(
            p,
            QStringLiteral("Padrão de Código de barra não cadastrado (%1 posições)!").arg(tamanho),
            25);
        p.parou = true;
        return p;
    }
    const PosicaoCaixa pos = posicaoCaixa(layout, cfg.imprimeEmpresa);
    p.campos.numeroCaixa = recorta(codbar, pos.posicao, pos.tamanho);
    // The box's checks show their messages; their stops and errors end nothing here, the
    // confirmation repeats them.
    const CamposManual comCaixa = p.campos;
    // A database error during the lookups restores the fields to the cut box number, discarding
    // anything partly loaded.
    try {
        if (!caixaRecepcaoAutomatica(conn, p)) {
            if (estacao.estorno)
                carregaCaixaExpedida(conn, p);
            else
                carregaCaixaEstoque(conn, cfg, p);
        }
    } catch (const std::exception&) {
        p.campos = comCaixa;
    }
    p.parou = false;
    p.foco = CampoManual::Nenhum;
    return p;
}

// Steps run in the numbered order. Each refusal returns c with no envio, so the station receives
// nothing and the fields stay as they are for correction.
ConfirmacaoManual confirmaManual(db::Connection& conn, const ConfiguracaoManual& cfg,
                                 const SituacaoEstacao& estacao, CamposManual campos,
                                 QString& codbar) {
    ConfirmacaoManual c;
    PassoManual& p = c.passo;
    p.campos = std::move(campos);
    // 1. The code-bar field's label, when none is remembered.
    if (codbar.isEmpty()) {
        // Sets codbar, so a later confirmation skips this step until step 9 clears it.
        p = saidaCodBar(conn, cfg, estacao, p.campos, codbar);
        if (p.parou) return c;
    }
    CamposManual& f = p.campos;
    // Reads the field each time it is called, so it sees any box number replaced in step 5.
    const auto comoInformado = [&] { return f.numeroCaixa.trimmed(); };

    // 2. A composed product received from another firm is weighed, never typed.
    if (!estacao.estorno && !comoInformado().startsWith(u'R') && cfg.versaoControleEstoque == 1 &&
        temLinha(conn, q::recepcaoProdutoComposto(), {{"NUMERO_CAIXA", comoInformado()}})) {
        erro(p,
             QStringLiteral("Operação não permitida! Esta etiqueta não é permitida para o modo "
                            "manual, pois foi feita uma recepção de terceiro com produto "
                            "composto."),
             CampoManual::CodBar);
        return c;
    }

    QString texto;
    if (estacao.estorno) {
        // 3. Reversal: the label the box was shipped with.
        if (!comoInformado().startsWith(u'G')) {
            const QString caixa = comoInformado();
            QString numero;
            // Width 11 is also used when CaixaManual is 0, because such boxes were drawn by
            // novoNumeroCaixa with 11 digits.
            if (cfg.versaoControleEstoque == 2 || caixa.startsWith(u'R') ||
                caixaProdutoSemEtiqueta(conn, caixa))
                numero = caixa;
            else
                numero = comDigitos(caixa, cfg.imprimeEmpresa || cfg.CaixaManual == 0 ? 11 : 8);
            const db::Result r =
                conn.exec(q::caixaExpedida().toStdString(), {{"NUMERO_CAIXA", numero}});
            // Without a shipped line there is nothing to take back: say so rather than
            // hand an empty label to the station.
            if (r.rowCount() == 0) {
                mostra(p, QStringLiteral("Número de caixa não encontrado !"), 28);
                p.foco = CampoManual::NumeroCaixa;
                p.parou = true;
                return c;
            }
            // The shipped lot's ID is what the station receives. A hook box leaves texto empty,
            // and step 8 sends its number instead.
            texto = r.value(0, "ID_LOTE").toString().trimmed();
        }
    } else if (estacao.leituraPallets) {
        // 4. Pallet reading.
        if (!palletExiste(conn, codbar)) {
            erro(p, QStringLiteral("Pallet não encontrado com o Código de Barras informado !"),
                 CampoManual::CodBar);
            return c;
        }
        texto = codbar.trimmed();
    } else {
        // 5. Quantity, then the box by the flow.
        if (f.quantidade < 1) {
            mostra(p, msgQuantidadeInvalida(), 28);
            if (f.quantidadeHabilitada) {
                f.quantidade = 0;
                p.foco = CampoManual::Quantidade;
                p.parou = true;
                return c;
            }
            f.quantidade = 1;
        } else if (f.terceiro && cfg.ExpedeProdutoTerceiro != 0) {
            if (!produtoLinhaTerceiro(conn, f.codigoProduto)) {
                erro(p,
                     QStringLiteral(
                         "Produto informado não pertence a uma linha de Produtos de Terceiro!"),
                     CampoManual::CodigoProduto);
                return c;
            }
            // The third party's stored box is found by product and weight, then padded like a
            // typed box except under stock control version 2.
            const db::Result r =
                conn.exec(q::caixaProdutoTerceiro().toStdString(),
                          {{"CODIGO_PRODUTO", codigoBanco(f.codigoProduto)}, {"PESO", f.peso}});
            if (r.rowCount() == 0) {
                erro(p,
                     QStringLiteral("Caixa do produto %1 não encontrada! Tente informar outro "
                                    "peso.")
                         .arg(f.codigoProduto),
                     CampoManual::Nenhum);
                return c;
            }
            const QString guardado = r.value(0, "NUMERO_CAIXA").toString();
            f.numeroCaixa = cfg.versaoControleEstoque == 2
                                ? guardado
                                : comDigitos(guardado, cfg.imprimeEmpresa ? 11 : 8);
        } else if (cfg.CaixaManual == 1) {
            // Stock loading can replace the product, weight and date; its stop ends the
            // confirmation.
            carregaCaixaEstoque(conn, cfg, p);
            if (p.parou) return c;
        } else if (!numeroCaixaValido(f.numeroCaixa)) {
            // An invalid or empty number is replaced with a freshly drawn one, not refused.
            f.numeroCaixa = novoNumeroCaixa(conn);
        }

        // 6. Boxes of products stored on shelves must come from a shelf.
        const db::Result prateleira = conn.exec(q::verificaPrateleira().toStdString(),
                                                {{"CODIGO_EMPRESA", cfg.empresaAtual},
                                                 {"CODIGO_PRODUTO", codigoBanco(f.codigoProduto)},
                                                 {"NUMERO_CAIXA", comoInformado()}});
        // The query's first row gives two flags: whether the shelf rule applies to this product
        // and box, and whether the box is on a shelf.
        if (prateleira.value(0, "APLICA").toBool() &&
            !prateleira.value(0, "NA_PRATELEIRA").toBool()) {
            if (const auto expedida = caixaJaExpedida(conn, cfg, comoInformado()))
                mostra(p, *expedida, 16);
            else
                mostra(p, QStringLiteral("Número da Etiqueta Inválido !"), 20);
            p.foco = CampoManual::NumeroCaixa;
            p.parou = true;
            return c;
        }

        // 7. The label: the one typed, or one built from the fields.
        if (!f.codBar.trimmed().isEmpty()) {
            // Uses the remembered codbar, which step 1 or the barcode exit upper-cased, rather
            // than the raw field.
            texto = codbar.trimmed();
        } else {
            // The EAN is read only for the company label layout, which is the only one that uses
            // it.
            const QString ean =
                cfg.imprimeEmpresa ? conn.scalar(q::codigoEan().toStdString(),
                                                 {{"CODIGO_PRODUTO", codigoBanco(f.codigoProduto)}})
                                         .toString()
                                   : QString();
            texto = montaEtiquetaManual(f.numeroCaixa, f.codigoProduto, ean, f.peso, f.dataProducao,
                                        cfg.imprimeEmpresa);
        }
    }

    // 8. What the station reads.
    if (comoInformado().startsWith(u'G'))
        c.envio =
            EnvioManual{comoInformado(), true, f.quantidade, false, estacao.estorno ? 0.0 : f.peso};
    else
        c.envio = EnvioManual{texto, false, f.quantidade,
                              !estacao.estorno && produtoLinhaTerceiro(conn, f.codigoProduto)};

    // 9. Ready for the next box. The remembered code goes too, so that the next
    // confirmation reads the code-bar field afresh (a second pallet code confirmed with
    // Enter is that pallet, never the previous one again).
    codbar.clear();
    // Quantity, product and date are kept for the next box; only the per-box fields are cleared.
    f.peso = 0;
    f.codBar.clear();
    f.numeroCaixa.clear();
    p.foco = CampoManual::NumeroCaixa;
    return c;
}

}  // namespace estacao
