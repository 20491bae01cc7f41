#include "platform/print/CupsConnection.h"

CupsConnection::CupsConnection(PrintResult& why) {
    const char* server = cupsServer();
    // Blocking, with a bounded connect: a socket path that does not exist fails at once.
    m_http =
        httpConnect2(server, ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kConnectTimeoutMs, nullptr);
    if (!m_http) {
        why.error = PrintError::NoServer;
        why.text = std::string("No print server answers at ") + (server ? server : "(none)");
        if (const char* detail = cupsLastErrorString(); detail && *detail)
            why.text += std::string(": ") + detail;
        else
            why.text += ".";
    }
}

CupsConnection::~CupsConnection() {
    if (m_http)
        httpClose(m_http);
}
