/*
 * Maps Windows-style port names and file paths from the shared configuration to local devices and
 * files, and stores serial settings per component, all in one INI file opened afresh through a new
 * QSettings on each call. Settings are looked up first in the component's own section, then in a
 * legacy PORT.INI named under Geral/PortIniLegado. The readers accept both plain values and the
 * prefixed legacy spellings, while the writer stores the plain ones.
 */
#include "devices/portas_locais.h"

#include <sys/stat.h>

#include <QFile>
#include <QSettings>
#include <QStandardPaths>

namespace devices {

namespace {

QString semPrefixo(QString v, const char* prefixo) {
    v = v.trimmed();
    // The prefix is stripped case-insensitively, so "BR9600" and "br9600" both give "9600"; text
    // without it is returned trimmed.
    if (v.startsWith(QLatin1String(prefixo), Qt::CaseInsensitive)) v = v.mid(int(qstrlen(prefixo)));
    return v;
}

std::optional<int> numeroDeTexto(const QString& texto, const char* prefixo) {
    bool ok = false;
    const int n = semPrefixo(texto, prefixo).toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

int dataBitsLegado(const QString& t) {
    const QString v = semPrefixo(t, "db").toLower();
    if (v == u"five") return 5;
    if (v == u"six") return 6;
    if (v == u"seven") return 7;
    if (v == u"eight") return 8;
    // Any other text falls through to toInt, which gives 0 for non-numbers; leSecao then drops it
    // because only 5 to 8 is kept.
    return v.toInt();
}

double stopBitsLegado(const QString& t) {
    const QString v = semPrefixo(t, "sb").toLower();
    if (v == u"1" || v == u"onestopbit") return 1;
    if (v == u"1.5" || v == u"1,5" || v == u"one5stopbits") return 1.5;
    // Any spelling not recognised, empty included, counts as two stop bits.
    return 2;
}

TParidadePeriferico paridadeLegado(const QString& t) {
    const QString v = semPrefixo(t, "pr").toLower();
    if (v == u"none") return TParidadePeriferico::ppNenhum;
    if (v == u"even") return TParidadePeriferico::ppPar;
    if (v == u"odd") return TParidadePeriferico::ppImpar;
    if (v == u"mark") return TParidadePeriferico::ppMarca;
    return TParidadePeriferico::ppEspaco;
}

TControleFluxo fluxoLegado(const QString& t) {
    const QString v = semPrefixo(t, "fc").toLower();
    if (v == u"hardware") return TControleFluxo::cfHardware;
    if (v == u"software") return TControleFluxo::cfSoftware;
    return TControleFluxo::cfNenhum;
}

const char* textoParidade(TParidadePeriferico p) {
    switch (p) {
        case TParidadePeriferico::ppNenhum:
            return "None";
        case TParidadePeriferico::ppPar:
            return "Even";
        case TParidadePeriferico::ppImpar:
            return "Odd";
        case TParidadePeriferico::ppMarca:
            return "Mark";
        case TParidadePeriferico::ppEspaco:
            return "Space";
    }
    return "None";
}

const char* textoFluxo(TControleFluxo f) {
    switch (f) {
        case TControleFluxo::cfNenhum:
            return "None";
        case TControleFluxo::cfHardware:
            return "Hardware";
        case TControleFluxo::cfSoftware:
            return "Software";
    }
    return "None";
}

std::optional<ConfiguracaoSerial> leSecao(QSettings& ini, const QString& secao) {
    // A missing section gives no value, so the caller can fall back to the legacy file.
    if (!ini.childGroups().contains(secao, Qt::CaseInsensitive)) return std::nullopt;
    // QSettings' group names are case-sensitive; find the one as written.
    QString nome = secao;
    for (const QString& g : ini.childGroups())
        if (g.compare(secao, Qt::CaseInsensitive) == 0) nome = g;
    ini.beginGroup(nome);
    ConfiguracaoSerial c;
    c.porta = ini.value("Port").toString().trimmed();
    c.baudRate = numeroDeTexto(ini.value("BaudRate").toString(), "br");
    if (const int d = dataBitsLegado(ini.value("DataBits").toString()); d >= 5 && d <= 8)
        c.dataBits = d;
    c.stopBits = stopBitsLegado(ini.value("StopBits", "1").toString());
    c.paridade = paridadeLegado(ini.value("Parity", "None").toString());
    c.fluxo = fluxoLegado(ini.value("FlowControl", "None").toString());
    ini.endGroup();
    return c;
}

}  // namespace

PortasLocais::PortasLocais(QString arquivo) : arquivo_(std::move(arquivo)) {}

QString PortasLocais::arquivoPadrao() {
    const QString env = qEnvironmentVariable("EXPEDICAO_PORTAS_INI");
    if (!env.isEmpty()) return env;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/expedicao/portas.ini");
}

QString PortasLocais::dispositivo(const QString& nomePorta) const {
    const QString nome = nomePorta.trimmed();
    if (nome.isEmpty()) return {};
    // A name starting with a slash is treated as a device path and not looked up.
    if (nome.startsWith(u'/')) return nome;
    QSettings ini(arquivo_, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Portas"));
    // Keys are compared ignoring case, so "com3" from the database finds a key written COM3; the
    // first match wins.
    for (const QString& chave : ini.childKeys())
        if (chave.compare(nome, Qt::CaseInsensitive) == 0)
            return ini.value(chave).toString().trimmed();
    return {};
}

QStringList PortasLocais::nomesMapeados() const {
    QSettings ini(arquivo_, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Portas"));
    QStringList nomes;
    for (const QString& chave : ini.childKeys())
        if (!ini.value(chave).toString().trimmed().isEmpty()) nomes << chave.toUpper();
    // COM2 before COM10: by the name's letters, then by its number.
    const auto chave = [](const QString& n) {
        qsizetype i = n.size();
        while (i > 0 && n[i - 1].isDigit()) --i;
        return std::pair(n.left(i), n.mid(i).toLongLong());
    };
    std::sort(nomes.begin(), nomes.end(),
              [&](const QString& a, const QString& b) { return chave(a) < chave(b); });
    return nomes;
}

QString PortasLocais::arquivoBalanca(const QString& caminhoConfigurado) const {
    if (caminhoConfigurado.trimmed().isEmpty()) return {};
    const QSettings ini(arquivo_, QSettings::IniFormat);
    const QString local = ini.value(QStringLiteral("Arquivos/Balanca")).toString().trimmed();
    // A local override applies to any configured path, as long as one is configured at all.
    if (!local.isEmpty()) return local;
    QString nome = caminhoConfigurado.trimmed();
    nome.replace(u'\\', u'/');
    // Only the last path component is kept: "C:\Balanca\peso.txt" becomes "peso.txt"; a path
    // ending in a separator, or naming . or .., gives empty.
    nome = nome.section(u'/', -1);
    if (nome.isEmpty() || nome == u"." || nome == u"..") return {};
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/expedicao/balanca/") + nome;
}

std::optional<ConfiguracaoSerial> PortasLocais::configuracaoSalva(const QString& componente) const {
    QSettings ini(arquivo_, QSettings::IniFormat);
    // The component's own section wins even when the legacy file also has one.
    if (auto c = leSecao(ini, componente)) return c;
    const QString legado = ini.value(QStringLiteral("Geral/PortIniLegado")).toString();
    if (legado.isEmpty()) return std::nullopt;
    return lePortIniLegado(legado, componente);
}

void PortasLocais::salvaConfiguracao(const QString& componente, const ConfiguracaoSerial& c) const {
    QSettings ini(arquivo_, QSettings::IniFormat);
    ini.beginGroup(componente);
    ini.setValue("Port", c.porta);
    // An unset baud rate or data-bit count is not written, so any earlier value in the section
    // stays as it was.
    if (c.baudRate) ini.setValue("BaudRate", QString::number(*c.baudRate));
    if (c.dataBits) ini.setValue("DataBits", QString::number(*c.dataBits));
    ini.setValue("StopBits",
                 c.stopBits == 1.5 ? QStringLiteral("1.5") : QString::number(c.stopBits));
    ini.setValue("Parity", textoParidade(c.paridade));
    ini.setValue("FlowControl", textoFluxo(c.fluxo));
    ini.endGroup();
}

std::optional<ConfiguracaoSerial> PortasLocais::lePortIniLegado(const QString& arquivo,
                                                                const QString& secao) {
    // A missing file gives no value without opening it through QSettings.
    if (!QFile::exists(arquivo)) return std::nullopt;
    QSettings ini(arquivo, QSettings::IniFormat);
    return leSecao(ini, secao);
}

bool dispositivoDeCaractere(const QString& caminho) {
    if (caminho.isEmpty()) return false;
    struct stat st {};
    // stat follows symbolic links, so a by-id link counts when its target is a character device.
    return ::stat(QFile::encodeName(caminho).constData(), &st) == 0 && S_ISCHR(st.st_mode);
}

}  // namespace devices
