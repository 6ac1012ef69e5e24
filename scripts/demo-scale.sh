#!/usr/bin/env bash
# A simulated scale for the demo: sends the frames of a scale model, five a second,
# on a pseudo-terminal (a serial scale) or on a TCP port (a network scale).
#
#   demo-scale.sh [--modelo generico|lider|toledo|digitron] [--tcp PORTA]
#                 [--mapear COM1] [--peso 25.480]
#
# --modelo   the frames sent (default generico: STX, six digits with three decimals,
#            "E" when stable or "M" while moving, ETX: the demo workstation's scale)
# --tcp      listen on 127.0.0.1:PORTA instead of a pseudo-terminal
# --mapear   write the pseudo-terminal as that port name into this workstation's port
#            map ($XDG_CONFIG_HOME/expedicao/portas.ini), so the station finds it
# --peso     the weight put on the scale (kg)
# Keys: p puts the weight on, t takes it off, + and - change it by 1 kg, q quits.
set -euo pipefail

programa=$(cat <<'PY'
import argparse, configparser, os, pty, select, socket, sys, termios, time, tty

a = argparse.ArgumentParser(prog="demo-scale.sh")
a.add_argument("--modelo", default="generico", choices=["generico", "lider", "toledo", "digitron"])
a.add_argument("--tcp", type=int)
a.add_argument("--mapear")
a.add_argument("--peso", type=float, default=25.48)
o = a.parse_args()

def quadro(gramas, estavel):
    d = "%06d" % max(0, min(gramas, 999999))
    if o.modelo == "generico":
        return b"\x02" + d.encode() + (b"E" if estavel else b"M") + b"\x03"
    if o.modelo == "lider":
        return b"[" + (b"E" if estavel else b"O") + ("%06.2f" % (gramas / 1000)).encode() + b"]"
    if o.modelo == "toledo":
        return b"\x02A" + (b"E" if estavel else b"O") + b"x" + d.encode() + b"\r"
    return b"\x02" + (b"S" if estavel else b"M") + d.encode() + b"\x03"

configuracao = {
    "generico": "rotina G; inicio_string 2, fim_string 3, posicoes_peso 2, tamanho_string 6, "
                "numero_decimais 3, posicoes_estab 8, caracter_estab 'E', utiliza_estabilizacao_balanca 1",
    "lider": "rotina F, modelo LIDER; inicio_string 91 '[', fim_string 93 ']', posicoes_peso 3, "
             "tamanho_string 6, posicoes_estab 2, caracter_estab 'E'",
    "toledo": "rotina F, modelo TOLEDO; inicio_string 2, fim_string 13, caracter_estab 'E', "
              "caracter_zerada 'O', numero_decimais 3",
    "digitron": "rotina F, modelo DIGITRON; inicio_string 2, fim_string 3, posicoes_peso 3, "
                "tamanho_string 6, numero_decimais 3, posicoes_estab 2, caracter_estab 'S'",
}[o.modelo]

saidas = []
servidor = None
if o.tcp:
    servidor = socket.create_server(("127.0.0.1", o.tcp))
    servidor.setblocking(False)
    print("Balança %s em 127.0.0.1:%d (comunicacao 'I', ip 127.0.0.1, ip_porta %d)" % (o.modelo, o.tcp, o.tcp))
else:
    mestre, escravo = pty.openpty()
    tty.setraw(mestre)
    caminho = os.ttyname(escravo)
    saidas.append(("pty", mestre))
    print("Balança %s em %s" % (o.modelo, caminho))
    if o.mapear:
        base = os.environ.get("XDG_CONFIG_HOME") or os.path.expanduser("~/.config")
        arquivo = os.path.join(base, "expedicao", "portas.ini")
        os.makedirs(os.path.dirname(arquivo), exist_ok=True)
        ini = configparser.ConfigParser()
        ini.optionxform = str
        ini.read(arquivo)
        if not ini.has_section("Portas"):
            ini.add_section("Portas")
        ini.set("Portas", o.mapear.upper(), caminho)
        with open(arquivo, "w") as f:
            ini.write(f, space_around_delimiters=False)
        print("%s=%s gravado em %s" % (o.mapear.upper(), caminho, arquivo))
print("Parâmetros da balança: " + configuracao)
print("Teclas: p põe o peso, t tira, + e - mudam 1 kg, q sai.")

alvo = 0          # grams on the scale
mostrado = 0      # grams the scale shows, moving towards alvo
peso = int(round(o.peso * 1000))
entrada = sys.stdin.fileno()
antigo = termios.tcgetattr(entrada) if os.isatty(entrada) else None
if antigo:
    tty.setcbreak(entrada)
try:
    while True:
        prontos, _, _ = select.select([entrada] if entrada is not None else [], [], [], 0.2)
        if prontos:
            k = os.read(entrada, 1).decode(errors="ignore")
            if not k:
                entrada = None  # no keyboard: keep sending until stopped
                continue
            if k == "q":
                break
            if k == "p":
                alvo = peso
            elif k == "t":
                alvo = 0
            elif k in ("+", "-"):
                peso = max(0, peso + (1000 if k == "+" else -1000))
                if alvo:
                    alvo = peso
            print("\rpeso na balança: %.3f kg   " % (alvo / 1000), end="", flush=True)
        if servidor:
            try:
                conexao, _ = servidor.accept()
                saidas.append(("tcp", conexao))
            except BlockingIOError:
                pass
        estavel = mostrado == alvo
        if not estavel:
            passo = (alvo - mostrado) // 2 or (alvo - mostrado)
            mostrado += passo
        dados = quadro(mostrado, estavel)
        for tipo, saida in list(saidas):
            try:
                if tipo == "pty":
                    os.write(saida, dados)
                else:
                    saida.sendall(dados)
            except OSError:
                if tipo == "tcp":
                    saidas.remove((tipo, saida))
                    saida.close()
finally:
    if antigo:
        termios.tcsetattr(sys.stdin.fileno(), termios.TCSADRAIN, antigo)
    print()
PY
)
exec python3 -c "$programa" "$@"
