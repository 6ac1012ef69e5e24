/*
 * Checks a ZPL label layout, picks its template for the printer resolution, and fills the
 * template's placeholders with one data row while refusing values that carry ZPL command
 * characters. Each check raises ErroImpressao and names the layout by its number.
 */
#include "devices/impressao/modelo_zpl.h"

#include "database/routines/text_utils.h"
#include "devices/impressao/erro_impressao.h"
#include "devices/impressao/texto_valor_etiqueta.h"

namespace impressao {

namespace {

QString campoVazio(const QString& campo, double numero) {
    return QStringLiteral("O campo %1 do Layout Etiqueta (%2) está vazio. Por favor verifique.")
        .arg(campo, NumeroLayout(numero));
}

bool emBranco(const QString& texto) { return texto.trimmed().isEmpty(); }

// Replaces the placeholder when the text holds it spelt exactly as given.
void substitui(QString& texto, const QString& marcador, const QString& coluna,
               const QString& valor) {
    // A placeholder absent from the template is skipped before the value is checked, so a column
    // the template does not use never causes a refusal.
    if (!texto.contains(marcador, Qt::CaseSensitive)) return;
    if (valor.contains(QLatin1Char('^')) || valor.contains(QLatin1Char('~')))
        throw ErroImpressao(
            QStringLiteral("O valor da coluna %1 contém os caracteres de comando da impressora "
                           "(^ ou ~) e não pode ser impresso na etiqueta.")
                .arg(coluna));
    texto.replace(marcador, valor, Qt::CaseInsensitive);
}

}  // namespace

QString ModeloDaResolucao(const std::optional<LayoutEtiquetaZPL>& layout, const QString& resolucao,
                          double numeroLayout) {
    if (!layout)
        throw ErroImpressao(
            QStringLiteral("Layout Etiqueta (%1) não localizado. Por favor verifique.")
                .arg(NumeroLayout(numeroLayout)));
    if (emBranco(layout->sql))
        throw ErroImpressao(campoVazio(QStringLiteral("Comando SQL"), numeroLayout));
    // Each code maps to a member pointer on the layout and to that member's label. Code 2 reads
    // zpl300, and when it is blank the message names Código ZPL 300 dpi.
    struct Resolucao {
        const char* codigo;
        const QString LayoutEtiquetaZPL::*modelo;
        const char* campo;
    };
    static const Resolucao resolucoes[] = {
        {"1", &LayoutEtiquetaZPL::zpl203, "Código ZPL 203 dpi"},
        {"2", &LayoutEtiquetaZPL::zpl300, "Código ZPL 300 dpi"},
        {"3", &LayoutEtiquetaZPL::zpl600, "Código ZPL 600 dpi"},
    };
    for (const Resolucao& r : resolucoes) {
        if (resolucao != QLatin1String(r.codigo)) continue;
        const QString& modelo = (*layout).*(r.modelo);
        if (emBranco(modelo))
            throw ErroImpressao(campoVazio(QString::fromUtf8(r.campo), numeroLayout));
        return modelo;
    }
    // An unknown code checks no template at all.
    return {};
}

QString PreencheModeloZPL(const QString& modelo, const QList<ColunaEtiqueta>& linha) {
    QString texto = modelo;
    for (const ColunaEtiqueta& coluna : linha) {
        // The plain placeholder is filled before the UNICODE one. The decoded text goes through
        // the same ^ and ~ check as plain values.
        substitui(texto, QStringLiteral("<<%1>>").arg(coluna.nome), coluna.nome, coluna.valor);
        const QString unicode = QStringLiteral("<<UNICODE %1>>").arg(coluna.nome);
        if (texto.contains(unicode, Qt::CaseSensitive))
            substitui(texto, unicode, coluna.nome, rotinas::HexParaTexto(coluna.valor));
    }
    return texto;
}

void VerificaParametrosEtiqueta(const QStringList& parametros, const QStringList& oferecidos,
                                double numeroLayout) {
    for (const QString& parametro : parametros) {
        // The first parameter that is not offered stops the check; any later ones are not
        // reported.
        if (oferecidos.contains(parametro, Qt::CaseInsensitive)) continue;
        throw ErroImpressao(QStringLiteral("Parâmetro (%1) informado no SQL do Layout de Etiqueta "
                                           "(%2) não previsto na Rotina de Impressão")
                                .arg(parametro, NumeroLayout(numeroLayout)));
    }
}

}  // namespace impressao
