/*
 * Checks a box against the requirements of its order item's destination market. Each check is a
 * private function that returns a size-16 refusal stating its reason, or go on.
 * verificaMercadoDestino first refuses a missing destination, missing quartering data and a
 * disqualified slaughter lot. It then settles the carcass side and runs procedencia, ph,
 * maturacao, cronologia and anomalias in that order, returning the first refusal. The private
 * checks dereference `destino` and `carcaca` without testing them, so they may run only after
 * verificaMercadoDestino has found both present. The maturation check and the classification check
 * read only the first history row; the EU pH check reads every row.
 */
#include "station/mercado_destino.h"

namespace estacao {

namespace {

constexpr int kTamanho = 16;
const QString kAspas = QStringLiteral("\"");

// All refusals of this file share size 16 and the same third argument, matching the label's size.
ResultadoPasso recusa(const QString& texto) {
    return ResultadoPasso::recusa(texto, kTamanho, true);
}

QString entreAspas(const QString& texto) { return kAspas + texto + kAspas; }

// A function-local static builds the text once on first use; it is appended after a leading "\r".
const QString& exigePH() {
    static const QString t = QStringLiteral(
        "\rE o destino informado no Item do Pedido exige que o PH seja verificado.!!");
    return t;
}

const QString& exigeMaturacao() {
    static const QString t =
        QStringLiteral("\rE o destino informado no Item do Pedido exige o tempo de maturação!");
    return t;
}

// The requirement text is appended after the missing-history sentence, and it begins with its own
// line break.
ResultadoPasso semHistoricoPH(const QString& exigencia) {
    return recusa(QStringLiteral("A carcaça desta etiqueta não possui Digitação de PH na "
                                 "Abertura de Câmara!") +
                  exigencia);
}

ResultadoPasso procedencia(const DadosMercadoDestino& d, int banda) {
    const DestinoAbate& destino = *d.destino;
    // A carcass without an origin is refused before the destination's origin configuration is
    // looked at.
    if (d.carcaca->idDestinoProcedencia.isNullOrEmpty())
        return recusa(QStringLiteral(
            "A carcaça desta etiqueta não possui Procedência no Registro de Abate!\r"
            "Não é possível validar as procedências do Mercado Destino informado no Item do "
            "Pedido.\rEsta etiqueta não pode ser expedida!"));
    if (!d.procedencia)
        return recusa(QStringLiteral(
            "Não está parametrizado as procedências do Mercado Destino Informado no Item deste "
            "Pedido.\rAcesse o cadastro de \"Destino Abate\" e informe as procedências "
            "permitidas!!!"));
    const ProcedenciaDestino& p = *d.procedencia;
    if (!p.permitir)
        return recusa(QStringLiteral("O Mercado Destino ") + entreAspas(destino.sigla) +
                      QStringLiteral(" - ") + destino.descricao +
                      QStringLiteral(" da O.V. não permite carcaça habilitada para ") +
                      entreAspas(p.siglaProcedencia) + QStringLiteral(" - ") +
                      p.descricaoProcedencia);
    if (p.exigeClassificacaoChile) {
        // Side 1 reads classification A; any other value, including 0, reads B.
        const bool ladoA = banda == 1;
        const QString classificacao =
            (ladoA ? d.carcaca->classificacaoChileA : d.carcaca->classificacaoChileB).trimmed();
        if (classificacao.isEmpty())
            return recusa(QStringLiteral("A carcaça desta etiqueta não possui Classificação "
                                         "Chile da banda ") +
                          (ladoA ? u'A' : u'B') + QStringLiteral("!\rO Mercado Destino ") +
                          entreAspas(destino.descricao) +
                          QStringLiteral(" da O.V. exige a Classificação Chile."));
        // Values in the list are trimmed, so the list "A; B" allows the classification "B".
        if (!classificacaoChilePermitida(p.classificacoesPermitidas, classificacao))
            return recusa(QStringLiteral("O Mercado Destino ") + entreAspas(destino.descricao) +
                          QStringLiteral(" da O.V. não permite a Classificação Chile ") +
                          entreAspas(classificacao));
    }
    return ResultadoPasso::continua();
}

ResultadoPasso phUniaoEuropeia(const DadosMercadoDestino& d) {
    const DestinoAbate& destino = *d.destino;
    // Requires a non-empty history, which ph checks. The first row's maturation flag picks the
    // pair of bounds used for every row.
    const bool maturado = d.historicoPH.front().maturacao;
    const DecimalExato& minimo = maturado ? destino.minimoPhMaturado : destino.minimoPh;
    const DecimalExato& limite = maturado ? destino.limitePhMaturado : destino.limitePh;
    for (const HistoricoPH& h : d.historicoPH) {
        if (!h.valorPh)
            return recusa(QStringLiteral("A carcaça desta etiqueta possui Digitação de PH sem "
                                         "o valor do PH na câmara (") +
                          h.camara + u')' + u'!' + exigePH());
        // Both bounds are inclusive: a pH equal to the minimum or to the limit passes. The first
        // row without a value or out of range is the one reported.
        if (*h.valorPh < minimo || *h.valorPh > limite)
            return recusa(QStringLiteral("Esta carcaça não está classificada por PH!\rPH "
                                         "Carcaça = ") +
                          h.valorPh->textoGeral() + u'\r' +
                          QStringLiteral("PH Mercado Destino = ") + minimo.textoGeral() +
                          QStringLiteral(" e ") + limite.textoGeral());
    }
    return ResultadoPasso::continua();
}

ResultadoPasso phClassificacao(const DadosMercadoDestino& d) {
    const int modelo = modeloRastreabilidade(d.destino->modeloRastreabilidade);
    // Model 0, which includes any unknown code, skips the classification check even though the
    // destination checks pH.
    if (modelo == 0) return ResultadoPasso::continua();
    if (d.historicoPH.empty()) return semHistoricoPH(exigePH());
    const QString resultado = d.historicoPH.front().resultadoClassificacao.trimmed();
    // Models 2 and 3 accept only "EX". Model 1 accepts any non-empty result except "NE", for
    // example "NR".
    if (modelo >= 2) {
        if (resultado != u"EX")
            return recusa(QStringLiteral("Esta carcaça não está classificada como ") +
                          entreAspas(QStringLiteral("EX")) +
                          QStringLiteral(" - Exportável na Digitação de PH. ") + exigePH());
        return ResultadoPasso::continua();
    }
    if (resultado.isEmpty())
        return recusa(QStringLiteral("A carcaça desta etiqueta não possui Classificação na "
                                     "Digitação de PH!") +
                      exigePH());
    if (resultado == u"NE")
        return recusa(QStringLiteral("Esta carcaça não está classificada como ") +
                      entreAspas(QStringLiteral("EX")) + QStringLiteral(" ou ") +
                      entreAspas(QStringLiteral("NR")) +
                      QStringLiteral(" - Exportável ou Não Exportável na Digitação de PH. ") +
                      exigePH());
    return ResultadoPasso::continua();
}

ResultadoPasso ph(const DadosMercadoDestino& d) {
    // With the pH flag off, neither variant runs. For an EU-enabled company, the numeric pH range
    // replaces the classification check.
    if (!d.destino->ph) return ResultadoPasso::continua();
    if (d.habilitadoUE) {
        if (d.historicoPH.empty()) return semHistoricoPH(exigePH());
        return phUniaoEuropeia(d);
    }
    return phClassificacao(d);
}

ResultadoPasso maturacao(const DadosMercadoDestino& d) {
    const DestinoAbate& destino = *d.destino;
    if (!destino.tempoMaturacao) return ResultadoPasso::continua();
    if (d.historicoPH.empty()) return semHistoricoPH(exigeMaturacao());
    const HistoricoPH& primeira = d.historicoPH.front();
    // Only the first row counts, which is the chamber closed earliest. A later matured chamber
    // does not help.
    if (!primeira.maturacao)
        return recusa(QStringLiteral("A Carcaça pertence a uma Câmara que NÃO está marcada como "
                                     "Maturada na Digitação de PH!!") +
                      exigeMaturacao());
    if (!primeira.horas)
        return recusa(QStringLiteral("A câmara (") + primeira.camara +
                      QStringLiteral(") da Carcaça não possui data de fechamento e de abertura "
                                     "na Digitação de PH!") +
                      exigeMaturacao());
    // Hours equal to the requirement pass. With 24 required, 24 hours passes and 23 refuses.
    if (*primeira.horas < destino.qtdeTempoMaturacao)
        return recusa(QStringLiteral("A quantidade de tempo de maturação - ") +
                      destino.qtdeTempoMaturacao.textoGeral() +
                      QStringLiteral(" hora(s) -  é maior que o intervalo entre o fechamento e "
                                     "a abertura da câmara (") +
                      primeira.camara + QStringLiteral(") - ") + primeira.horas->textoGeral() +
                      QStringLiteral(" hora(s) -. ") + u'\r' +
                      QStringLiteral("E o destino informado no Item do Pedido exige que seja "
                                     "maior ou igual.!!"));
    return ResultadoPasso::continua();
}

ResultadoPasso cronologia(const DadosMercadoDestino& d) {
    const DestinoAbate& destino = *d.destino;
    if (!destino.exigenciaCronologia) return ResultadoPasso::continua();
    const QString exige = QStringLiteral(
        "O destino informado no Item do Pedido exige que a Cronologia seja válida!!");
    if (!d.carcaca->idade)
        return recusa(QStringLiteral("A carcaça desta etiqueta não possui Cronologia (classe de "
                                     "idade) no Registro de Abate!\r") +
                      exige);
    const FaixaIdade& idade = *d.carcaca->idade;
    // The whole age class must lie inside the destination's range. Against 0–30, a class of 12–24
    // passes and 24–36 refuses.
    if (idade.minima < destino.mesMinimoCronologia || idade.maxima > destino.mesMaximoCronologia)
        return recusa(QStringLiteral("Esta carcaça possui uma cronologia(") +
                      idade.minima.textoGeral() + QStringLiteral(" - ") +
                      idade.maxima.textoGeral() +
                      QStringLiteral(") não válida para o Destino informado no Item do Pedido ") +
                      QStringLiteral("que prevê Cronologia de ") + kAspas +
                      destino.mesMinimoCronologia.textoGeral() + QStringLiteral(" à ") +
                      destino.mesMaximoCronologia.textoGeral() + kAspas + QStringLiteral(". ") +
                      u'\r' + exige);
    return ResultadoPasso::continua();
}

ResultadoPasso anomalias(const DadosMercadoDestino& d) {
    // Anomalies count only for destinations classified at slaughter, or for an EU-enabled company.
    if (!d.destino->classificadoAbate && !d.habilitadoUE) return ResultadoPasso::continua();
    if (d.motivosDesclassificacao.isEmpty()) return ResultadoPasso::continua();
    // Reasons are listed in the order given, separated by ", ".
    return recusa(QStringLiteral("Esta carcaça foi desclassificada para o Mercado Destino ") +
                  entreAspas(d.destino->sigla) + QStringLiteral(" !") + u'\r' +
                  QStringLiteral("Motivos: ") + d.motivosDesclassificacao.join(u", "));
}

}  // namespace

// The code is trimmed and compared case-sensitively, so " S " gives 3 and "s" gives 0.
int modeloRastreabilidade(const QString& modelo) {
    const QString m = modelo.trimmed();
    if (m == u"S") return 3;
    if (m == u"B") return 2;
    if (m == u"N") return 1;
    return 0;
}

bool classificacaoChilePermitida(const QString& lista, const QString& classificacao) {
    const QString procurada = classificacao.trimmed();
    if (procurada.isEmpty()) return false;
    // The list is split on ';' and each entry is trimmed. An empty classification has already
    // returned false, so an empty entry as in "A;;B" never allows it.
    for (const QString& valor : lista.split(u';'))
        if (valor.trimmed() == procurada) return true;
    return false;
}

ResultadoPasso verificaMercadoDestino(const DadosMercadoDestino& d, int bandaLeitura) {
    // Without a destination or carcass there is nothing to check against, and the later steps
    // dereference both, so these refusals must come first.
    if (!d.destino)
        return recusa(QStringLiteral(
            "O Mercado Destino informado no Item do Pedido não está cadastrado!\r"
            "Não é possível validar as exigências do destino.\rEsta etiqueta não pode ser "
            "expedida!"));
    if (!d.carcaca)
        return recusa(QStringLiteral(
            "A etiqueta lida não foi gerada pela pesagem de Quarteio!\rNão é possível obter "
            "dados necessários para validação de exigências do destino informado no Item do "
            "Pedido !\rEsta etiqueta não pode ser expedida!"));
    if (!d.loteDesclassificado.trimmed().isEmpty())
        return recusa(QStringLiteral("Operação não permitida!\rEsta carcaça pertence a um lote "
                                     "desclassificado para o Mercado de Destino ") +
                      d.loteDesclassificado + u'!');
    // The quarter records the side the box was cut from; a label's 15th character is a
    // side only on a carcass-quarter label, so the reading's side is the fall-back.
    const int banda = d.carcaca->bandaQuarteio > 0 ? d.carcaca->bandaQuarteio : bandaLeitura;
    // The origin check runs on its own because it alone needs the side; the other steps take only
    // the data.
    ResultadoPasso r = procedencia(d, banda);
    if (r.recusou()) return r;
    // The list order is the order of checks, and the first refusal ends the loop, so reordering
    // changes which reason the operator sees.
    for (ResultadoPasso (*passo)(const DadosMercadoDestino&) :
         {&ph, &maturacao, &cronologia, &anomalias}) {
        r = passo(d);
        if (r.recusou()) return r;
    }
    return ResultadoPasso::continua();
}

}  // namespace estacao
