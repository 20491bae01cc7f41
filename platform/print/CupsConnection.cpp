#include "platform/print/CupsConnection.h"

#include "platform/print/CupsLibrary.h"

CupsConnection::CupsConnection(PrintResult& why) {
    if (!cupslib::Open()) {
        why.error = PrintError::NoServer;
        why.text = "The printing library (libcups.so.2) cannot be opened.";
        return;
    }
    const char* server = cups().cupsServer();
    // Blocking, with a bounded connect: a socket path that does not exist fails at once.
    m_http = cups().httpConnect2(server, cups().ippPort(), nullptr, AF_UNSPEC, cups().cupsEncryption(), 1,
                                 kConnectTimeoutMs, nullptr);
    if (!m_http) {
        why.error = PrintError::NoServer;
        why.text = std::string("No print server answers at ") + (server ? server : "(none)");
        if (const char* detail = cups().cupsLastErrorString(); detail && *detail)
            why.text += std::string(": ") + detail;
        else
            why.text += ".";
    }
}

CupsConnection::~CupsConnection() {
    if (m_http)
        cups().httpClose(m_http);
}
