#pragma once

#include <optional>
#include <string>

#include <cups/cups.h>

#include "ScopedEnvironment.h"

namespace zorv::test {

// Points this process's print client (and so Qt's printer list and print jobs) at the print
// server listening on the given socket, for the life of the object. The client keeps the
// server it first talked to, so it is told to look again on the way in and on the way out.
class PrintServerAddress {
public:
    explicit PrintServerAddress(const std::string& socket) : m_server("CUPS_SERVER", socket) { cupsSetServer(nullptr); }
    ~PrintServerAddress() { cupsSetServer(nullptr); }
    PrintServerAddress(const PrintServerAddress&) = delete;
    PrintServerAddress& operator=(const PrintServerAddress&) = delete;

private:
    ScopedEnvironment m_server;
    // A destination named in the environment would win over the server's default printer.
    ScopedEnvironment m_lpdest{"LPDEST", std::nullopt};
    ScopedEnvironment m_printer{"PRINTER", std::nullopt};
};

} // namespace zorv::test
