#include "host_options.h"

const char* kHostUsage =
    "uso: expedicao-host [--conninfo TEXTO] [--module CAMINHO] [--modeless] [--language N]\n"
    "                     [--company N]\n"
    "  --conninfo  parâmetros de conexão libpq (padrão: variáveis PG* do ambiente)\n"
    "  --module    caminho de libK52904_TB31076.so (padrão: o módulo compilado ao lado)\n"
    "  --modeless  abre a expedição sem bloquear o programa (padrão: modal)\n"
    "  --language  1 português, 2 espanhol, 3 inglês\n"
    "  --company   empresa atual da sessão (padrão: 1)\n";

std::optional<std::string> parseHostOptions(const std::vector<std::string>& args, HostOptions& out) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& target) -> std::optional<std::string> {
            if (i + 1 >= args.size()) return "falta o valor de " + a;
            target = args[++i];
            return std::nullopt;
        };
        if (a == "--conninfo") {
            if (auto e = value(out.conninfo)) return e;
        } else if (a == "--module") {
            if (auto e = value(out.modulePath)) return e;
        } else if (a == "--modeless") {
            out.modeless = true;
        } else if (a == "--language" || a == "--company") {
            std::string text;
            if (auto e = value(text)) return e;
            int number = 0;
            try {
                number = std::stoi(text);
            } catch (...) {
                return "valor inválido para " + a + ": " + text;
            }
            (a == "--language" ? out.language : out.company) = number;
        } else if (a == "-h" || a == "--help") {
            out.help = true;
        } else {
            return "opção desconhecida: " + a;
        }
    }
    return std::nullopt;
}
