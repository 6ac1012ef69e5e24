#pragma once

#include <optional>
#include <string>
#include <vector>

// Command line of the host program.
struct HostOptions {
    std::string conninfo;     // libpq parameters; empty: the PG* environment
    std::string modulePath;   // empty: the module built beside the host
    bool modeless = false;
    int language = 1;
    int company = 1;
    bool help = false;
};

// Parses the arguments after the program name; an error text on a bad command line.
std::optional<std::string> parseHostOptions(const std::vector<std::string>& args, HostOptions& out);
extern const char* kHostUsage;
