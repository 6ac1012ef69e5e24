/*
 * Reads scale weights from a file written by an outside program. While switched on, each 500 ms
 * timer tick reads the file's first line, interprets it and deletes the file. processaLinha keeps
 * the last three counted gross weights, shows gross and net on the panel and, once the first and
 * third agree, enables confirmation and stores the stabilized weights in the shared EstadoPesagem.
 * While confirmation is enabled ticks do nothing; confirmacaoEncerrada or Liga let reading resume.
 */
#include "devices/balanca_arquivo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace devices {

namespace {
constexpr int kIntervaloMs = 500;
// A single read of at most this many bytes; a longer first line is cut there.
constexpr int kTamanhoMaximoLido = 4096;
// The 0.1 tolerance of leiturasConcordam, as a tenth of PesoExato::kEscala.
const PesoExato kUmDecimo = PesoExato::deBilionesimos(PesoExato::kEscala / 10);
}  // namespace

std::optional<QString> lePrimeiraLinhaArquivoRegular(const QString& caminho) {
    if (caminho.isEmpty()) return std::nullopt;
    const QByteArray nome = QFile::encodeName(caminho);
    // O_NOFOLLOW refuses a link as the last component; O_NONBLOCK keeps the open from waiting on a
    // FIFO before fstat rejects it.
    const int fd = ::open(nome.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    QByteArray dados(kTamanhoMaximoLido, '\0');
    const ssize_t n = ::read(fd, dados.data(), dados.size());
    ::close(fd);
    if (n < 0) return std::nullopt;
    dados.truncate(n);
    const qsizetype fim = dados.indexOf('\n');
    QByteArray linha = fim < 0 ? dados : dados.left(fim);
    // Accepts CRLF line endings.
    if (linha.endsWith('\r')) linha.chop(1);
    return QString::fromLatin1(linha);
}

void removeArquivoRegular(const QString& caminho) {
    const QByteArray nome = QFile::encodeName(caminho);
    struct stat st {};
    // lstat does not follow links, so a symbolic link itself is left in place.
    if (::lstat(nome.constData(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(nome.constData());
}

BalancaArquivo::BalancaArquivo(EstadoPesagem& estado, PainelPesagem& painel, QString caminho,
                               QObject* parent)
    : QObject(parent), estado_(estado), painel_(painel), caminho_(std::move(caminho)) {
    timer_.setInterval(kIntervaloMs);
    connect(&timer_, &QTimer::timeout, this, &BalancaArquivo::ComPortVarnelTimer);
}

std::optional<PesoExato> BalancaArquivo::pesoDaLinha(const QString& linha) {
    // Characters 4 to 9 with one decimal: "ST,012345" reads "012345" as 1234.5.
    if (linha.size() < 9) return std::nullopt;
    return PesoExato::le(QStringView(linha).mid(3, 6), 1);
}

bool BalancaArquivo::leiturasConcordam(PesoExato primeira, PesoExato terceira) {
    // Absolute difference taken larger minus smaller, so the subtraction never goes below zero.
    const PesoExato diferenca = primeira > terceira ? primeira - terceira : terceira - primeira;
    return diferenca == PesoExato() || diferenca == kUmDecimo;
}

void BalancaArquivo::habilita(bool sim) {
    // habilitaBotao_ mirrors the flag as 0 or 1 for habilita_botao().
    habilitaBotao_ = sim ? 1 : 0;
    confirmaHabilitado_ = sim;
    painel_.ledConfirma(sim);
    painel_.habilitaConfirma(sim);
}

void BalancaArquivo::confirmacaoEncerrada() { habilita(false); }

void BalancaArquivo::Liga() {
    ligou_ = true;
    // Old readings and the old file are dropped so nothing from before the switch counts.
    ultimas_.clear();
    habilita(false);
    removeArquivoRegular(caminho_);
    timer_.start();
}

void BalancaArquivo::Desliga() { timer_.stop(); }

void BalancaArquivo::ComPortVarnelTimer() {
    // While a weight waits for confirmation the file is neither read nor deleted.
    if (confirmaHabilitado_ || !estado_.temLinhaProducao || !estado_.loteInformado ||
        !estado_.produtoInformado)
        return;
    const std::optional<QString> linha = lePrimeiraLinhaArquivoRegular(caminho_);
    if (!linha) return;
    processaLinha(*linha);
    // Deleted only after it was read, whether or not the line held a weight.
    removeArquivoRegular(caminho_);
}

void BalancaArquivo::processaLinha(const QString& linha) {
    const std::optional<PesoExato> lido = pesoDaLinha(linha);
    if (!lido) return;
    PesoExato w = *lido;
    bool contou = false;
    // Without a loaded product the weight is only shown, never counted.
    if (estado_.produtoCarregado) {
        // Right after switching on, the load of the last confirmation may still be on
        // the scale: it counts as nothing until the scale has been emptied.
        if (ligou_) {
            // E.g. limit 5 and a first reading of 20 after Liga: it shows as 0 until a reading at
            // or below 5 arrives.
            if (w > estado_.limitePeso)
                w = PesoExato();
            else
                ligou_ = false;
        }
        // Loads under the limit disable confirmation and are not recorded, though earlier readings
        // stay in ultimas_.
        if (estado_.limitePeso > w) {
            habilita(false);
        } else {
            ultimas_.push_back(w);
            if (ultimas_.size() > 3) ultimas_.pop_front();
            contou = true;
        }
    }
    // A negative gross counts as 0 before the tare: gross 12.4, tare 0.4 gives net 12.0.
    const PesoExato liquido = (w > PesoExato() ? w : PesoExato()) - estado_.valorTara;
    painel_.mostraPeso(w.formata(2, 3), liquido.formata(2, 3));
    painel_.habilitaUltimaEtiqueta(liquido == PesoExato());
    // Only the first and third are compared: 10.0, 10.2, 10.1 is accepted since 10.0 and 10.1 are
    // 0.1 apart.
    if (!contou || w <= PesoExato() || ultimas_.size() < 3 ||
        !leiturasConcordam(ultimas_.front(), ultimas_.back()))
        return;
    habilita(true);
    estado_.peso_bruto_estabilizado = w;
    estado_.peso_liquido_estabilizado = liquido;
    if (estado_.pesaAutomatico) {
        // b_Liga off, confirm, b_Liga off and on again: the cycle starts afresh.
        Desliga();
        habilita(true);
        painel_.confirmaPeso();
        Liga();
    }
}

}  // namespace devices
