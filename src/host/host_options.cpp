/*
 * Turns the host's command line into HostOptions and makes sure the libpq parameters it names can
 * be parsed and carry no password. parseHostOptions walks the arguments once, and options that
 * take a value consume the next argument. It stops at the first error and returns its text, and it
 * calls checkConninfo only after every option has been read. readPasswordLine takes the password
 * from standard input when --password-stdin is given.
 */
#include "host_options.h"

#include <libpq-fe.h>

#include <memory>

const char* kHostUsage =
    "uso: expedicao-host [--conninfo TEXTO] [--password-stdin] [--module CAMINHO] [--modeless]\n"
    "                     [--language N] [--company N]\n"
    "  --conninfo  parâmetros de conexão libpq, sem senha (padrão: variáveis PG* do ambiente)\n"
    "  --password-stdin  lê a senha da primeira linha da entrada padrão (ou use PGPASSWORD,\n"
    "              ~/.pgpass, PGPASSFILE ou um serviço de pg_service.conf)\n"
    "  --module    caminho de libK52904_TB31076.so (padrão: o módulo compilado ao lado)\n"
    "  --modeless  abre a expedição sem bloquear o programa (padrão: modal)\n"
    "  --language  1 português, 2 espanhol, 3 inglês\n"
    "  --company   empresa atual da sessão (padrão: 1)\n";

std::optional<std::string> parseHostOptions(const std::vector<std::string>& args,
                                            HostOptions& out) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Consumes the next argument as the option's value by advancing i; an option given last
        // has no value and yields an error.
        auto value = [&](std::string& target) -> std::optional<std::string> {
            if (i + 1 >= args.size()) return "falta o valor de " + a;
            target = args[++i];
            return std::nullopt;
        };
        if (a == "--conninfo") {
            if (auto e = value(out.conninfo)) return e;
        } else if (a == "--module") {
            if (auto e = value(out.modulePath)) return e;
        } else if (a == "--password-stdin") {
            out.passwordFromStdin = true;
        } else if (a == "--modeless") {
            out.modeless = true;
        } else if (a == "--language" || a == "--company") {
            std::string text;
            if (auto e = value(text)) return e;
            int number = 0;
            try {
                // std::stoi reads a leading number, so "3x" gives 3; text that does not start with
                // a number, or a value out of range, throws and is reported.
                number = std::stoi(text);
            } catch (...) {
                return "valor inválido para " + a + ": " + text;
            }
            (a == "--language" ? out.language : out.company) = number;
        } else if (a == "-h" || a == "--help") {
            out.help = true;
        } else {
            // Any positional argument falls here too: the host takes none.
            return "opção desconhecida: " + a;
        }
    }
    // Checked after the loop, so with a repeated --conninfo only the last one, which is the one
    // kept, is checked.
    return checkConninfo(out.conninfo);
}

std::optional<std::string> checkConninfo(const std::string& conninfo) {
    // Empty means the PG* environment is used, which needs no parsing.
    if (conninfo.empty()) return std::nullopt;
    // libpq's own parse message may quote the text, password included: not shown.
    char* parseError = nullptr;
    // The deleter frees the parsed options on every return below.
    std::unique_ptr<PQconninfoOption, void (*)(PQconninfoOption*)> options(
        PQconninfoParse(conninfo.c_str(), &parseError), PQconninfoFree);
    // The parse message is freed unread, since it may quote the password.
    if (parseError) PQfreemem(parseError);
    if (!options) return std::string("parâmetros de conexão inválidos em --conninfo");
    // The option array ends at an entry with a null keyword; a password keyword with an empty
    // value is accepted.
    for (const PQconninfoOption* o = options.get(); o->keyword; ++o) {
        if (std::string(o->keyword) == "password" && o->val && *o->val)
            return std::string(
                "--conninfo não pode conter a senha, que ficaria visível a todos os usuários "
                "(ps); use --password-stdin, PGPASSWORD, ~/.pgpass (PGPASSFILE) ou um serviço");
    }
    return std::nullopt;
}

std::string readPasswordLine(std::istream& in) {
    std::string line;
    std::getline(in, line);
    // Drops the carriage return of a CRLF line; empty input gives an empty password.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}
