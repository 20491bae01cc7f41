// One connection to the print server that cupsServer() names (CUPS_SERVER, the client
// configuration or the local socket), closed with the object.
#pragma once

#include "platform/print/PrintResult.h"

#include <cups/cups.h>

class CupsConnection {
  public:
    // Connected, or get() is null and `why` says NoServer with the reason.
    explicit CupsConnection(PrintResult& why);
    ~CupsConnection();
    CupsConnection(const CupsConnection&) = delete;
    CupsConnection& operator=(const CupsConnection&) = delete;

    http_t* get() const { return m_http; }

    // How long a connection attempt to a network server may take.
    static constexpr int kConnectTimeoutMs = 5000;

  private:
    http_t* m_http = nullptr;
};
