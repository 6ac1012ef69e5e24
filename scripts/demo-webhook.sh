#!/usr/bin/env bash
# The demo's webhook receiver: accepts the manifest documents that closing a manifest
# and reversing its closing post, prints each one and answers
# {"status":"OK","message":"Recebido"}. It listens on https://localhost:8086 (the
# address the demo plant's integration console names), with a certificate of its own
# certificate authority, made on first use in
# ${XDG_STATE_HOME:-~/.local/state}/expedicao/webhook/; start the desk with
# EXPEDICAO_CA_CERTIFICATES naming that authority's ca.pem (printed at start).
#
#   demo-webhook.sh [--http] [--porta N] [--falha TEXTO | --status N]
#                   [--credenciais-do-banco]
#
# --http                  plain HTTP instead (the desk refuses it while the API has a
#                         password, unless started with EXPEDICAO_WEBHOOK_PERMITE_HTTP=1)
# --falha TEXTO           answer {"status":"Erro","message":TEXTO}: the receiver refuses
# --status N              answer HTTP status N (403 with an empty body, others with a text)
# --credenciais-do-banco  require the user and password of the demo database's webhook
#                         API (scripts/demo-db.sh); they reach the receiver through its
#                         environment, never its command line, and are never printed
# Without it, EXPEDICAO_WEBHOOK_USUARIO and EXPEDICAO_WEBHOOK_SENHA, when set, are the
# credentials required; otherwise none are checked. Stop it with Ctrl+C.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
STATE=${XDG_STATE_HOME:-$HOME/.local/state}/expedicao/webhook

porta=8086
tls=1
falha=
status=
from_db=0
while (($#)); do
  case $1 in
    --http) tls=0 ;;
    --porta) porta=${2:?--porta N}; shift ;;
    --falha) falha=${2:?--falha TEXTO}; shift ;;
    --status) status=${2:?--status N}; shift ;;
    --credenciais-do-banco) from_db=1 ;;
    -h | --help) sed -n '2,22p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "demo-webhook: unknown argument $1 (see --help)" >&2; exit 2 ;;
  esac
  shift
done
if [[ ! $porta =~ ^[0-9]+$ ]] || [[ -n $status && ! $status =~ ^[1-5][0-9][0-9]$ ]]; then
  echo "demo-webhook: --porta and --status take numbers" >&2
  exit 2
fi

"$ROOT/scripts/setup.sh"

# The receiver's own certificate authority and its certificate for localhost, made once.
make_certificates() {
  mkdir -p "$STATE"
  chmod 700 "$STATE"
  local ec=(-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes)
  openssl req -x509 "${ec[@]}" -keyout "$STATE/ca.key" -out "$STATE/ca.pem" -days 3650 \
    -subj "/CN=Expedicao demo webhook CA" -addext "basicConstraints=critical,CA:TRUE" \
    -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
  openssl req "${ec[@]}" -keyout "$STATE/servidor.key" -out "$STATE/servidor.csr" \
    -subj "/CN=localhost" 2>/dev/null
  printf '%s\n' "subjectAltName=DNS:localhost,IP:127.0.0.1" "basicConstraints=CA:FALSE" \
    "keyUsage=critical,digitalSignature,keyEncipherment" "extendedKeyUsage=serverAuth" \
    >"$STATE/servidor.ext"
  openssl x509 -req -in "$STATE/servidor.csr" -CA "$STATE/ca.pem" -CAkey "$STATE/ca.key" \
    -CAcreateserial -out "$STATE/servidor.pem" -days 825 -extfile "$STATE/servidor.ext" 2>/dev/null
  rm -f "$STATE/servidor.csr"
}

if ((tls)); then
  if [[ ! -s $STATE/servidor.pem || ! -s $STATE/ca.pem ]] ||
    ! openssl x509 -checkend 86400 -noout -in "$STATE/servidor.pem" >/dev/null; then
    make_certificates
  fi
  echo "demo-webhook: https://localhost:$porta; start the desk with"
  echo "  EXPEDICAO_CA_CERTIFICATES=$STATE/ca.pem"
else
  echo "demo-webhook: http://127.0.0.1:$porta"
fi

if ((from_db)); then
  conninfo=$("$ROOT/scripts/demo-db.sh")
  row=$(psql -X -At -F $'\t' -d "$conninfo" \
    -c "SELECT trim(usuario), trim(senha) FROM quira_mat.integracao_api
         WHERE upper(trim(nome)) = 'MORVELIAWEBHOOKS'")
  if [[ -z $row ]]; then
    echo "demo-webhook: the demo database has no webhook API row" >&2
    exit 1
  fi
  EXPEDICAO_WEBHOOK_USUARIO=${row%%$'\t'*}
  EXPEDICAO_WEBHOOK_SENHA=${row#*$'\t'}
  export EXPEDICAO_WEBHOOK_USUARIO EXPEDICAO_WEBHOOK_SENHA
fi

export DEMO_WEBHOOK_PORTA=$porta DEMO_WEBHOOK_TLS=$tls DEMO_WEBHOOK_PASTA=$STATE
export DEMO_WEBHOOK_FALHA=$falha DEMO_WEBHOOK_STATUS=$status
exec python3 -u - <<'PY'
import base64, hmac, http.server, json, os, ssl, sys

porta = int(os.environ["DEMO_WEBHOOK_PORTA"])
pasta = os.environ["DEMO_WEBHOOK_PASTA"]
falha = os.environ.get("DEMO_WEBHOOK_FALHA", "")
status = os.environ.get("DEMO_WEBHOOK_STATUS", "")
usuario = os.environ.get("EXPEDICAO_WEBHOOK_USUARIO", "")
senha = os.environ.get("EXPEDICAO_WEBHOOK_SENHA", "")


class Receptor(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def do_POST(self):
        corpo = self.rfile.read(int(self.headers.get("Content-Length") or 0))
        quem, confere = self.credenciais()
        print(f"--- {self.command} {self.path} (usuário: {quem or '-'})")
        try:
            print(json.dumps(json.loads(corpo), ensure_ascii=False, indent=2))
        except ValueError:
            print(corpo.decode("utf-8", "replace"))
        if not confere:
            print("    credenciais recusadas: 401")
            return self.responde(401, b"")
        if status:
            codigo = int(status)
            texto = b"" if codigo == 403 else f"Falha simulada {codigo}".encode()
            print(f"    resposta: HTTP {codigo}")
            return self.responde(codigo, texto)
        if falha:
            resposta = {"status": "Erro", "message": falha}
        else:
            resposta = {"status": "OK", "message": "Recebido"}
        print(f"    resposta: {json.dumps(resposta, ensure_ascii=False)}")
        self.responde(200, json.dumps(resposta, ensure_ascii=False).encode())

    def credenciais(self):
        """The Basic user name, and whether the pair is the one required."""
        cabecalho = self.headers.get("Authorization", "")
        quem, _, dada = "", "", ""
        if cabecalho.startswith("Basic "):
            try:
                quem, _, dada = base64.b64decode(cabecalho[6:]).decode("utf-8").partition(":")
            except ValueError:
                pass
        if not usuario and not senha:
            return quem, True
        return quem, hmac.compare_digest(quem.encode(), usuario.encode()) and \
            hmac.compare_digest(dada.encode(), senha.encode())

    def responde(self, codigo, corpo):
        self.send_response(codigo)
        self.send_header("Content-Type", "application/json; charset=utf-8")
        self.send_header("Content-Length", str(len(corpo)))
        self.end_headers()
        self.wfile.write(corpo)

    def log_message(self, formato, *args):
        pass


servidor = http.server.ThreadingHTTPServer(("127.0.0.1", porta), Receptor)
if os.environ["DEMO_WEBHOOK_TLS"] == "1":
    contexto = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    contexto.load_cert_chain(os.path.join(pasta, "servidor.pem"), os.path.join(pasta, "servidor.key"))
    servidor.socket = contexto.wrap_socket(servidor.socket, server_side=True)
try:
    servidor.serve_forever()
except KeyboardInterrupt:
    sys.exit(0)
PY
