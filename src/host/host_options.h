#pragma once

#include <istream>
#include <optional>
#include <string>
#include <vector>

// Command line of the host program.
struct HostOptions {
    std::string conninfo;  // libpq parameters, never a password; empty: the PG* environment
    bool passwordFromStdin = false;  // the password is the first line of standard input
    std::string modulePath;          // empty: the module built beside the host
    bool modeless = false;
    int language = 1;
    int company = 1;
    bool help = false;
};

// Parses the arguments after the program name; an error text on a bad command line.
// A password in --conninfo is refused: every user of the machine reads a program's
// arguments (ps). It comes from PGPASSWORD, the password file (~/.pgpass or
// PGPASSFILE), a service file entry or, with --password-stdin, standard input.
std::optional<std::string> parseHostOptions(const std::vector<std::string>& args, HostOptions& out);
// An error text when libpq parameters cannot be read or hold a password.
std::optional<std::string> checkConninfo(const std::string& conninfo);
// The first line of `in`, without its line break.
std::string readPasswordLine(std::istream& in);
extern const char* kHostUsage;
