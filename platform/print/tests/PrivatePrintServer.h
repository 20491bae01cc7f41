// A print server of the test's own: a cupsd started from a private temporary folder, with
// its own socket and `file:` queues that write each job's PDF into the folder. Clients of
// this process reach it (CUPS_SERVER and the library's server setting point at its socket
// while it runs); nothing of the system's print configuration is read or changed. The
// server is stopped and its folder removed when the object goes, and it ends with the test
// process if that crashes: make it on a thread that lives as long as the object.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

class PrivatePrintServer {
  public:
    enum class QueueKind {
        Pdf,     // the document passes the PDF filter and lands in outputPath(name)
        Failing, // the queue's filter fails: the server stops every job
    };
    struct Queue {
        std::string name; // letters, digits, '-' and '_'
        QueueKind kind = QueueKind::Pdf;
        bool isDefault = false;
        std::string defaultPaper = "A4"; // "A4" or "Letter"
        int dpi = 300;                   // the one resolution the queue offers
    };

    // Starts the server with these queues and waits until it answers; ok() tells whether it
    // did, error() why not.
    explicit PrivatePrintServer(std::vector<Queue> queues = {{"pdf", QueueKind::Pdf, true, "A4", 300}});
    ~PrivatePrintServer();
    PrivatePrintServer(const PrivatePrintServer&) = delete;
    PrivatePrintServer& operator=(const PrivatePrintServer&) = delete;

    bool ok() const { return m_pid > 0 && m_error.empty(); }
    const std::string& error() const { return m_error; }
    const std::string& folder() const { return m_folder; }
    const std::string& socketPath() const { return m_socket; }
    // The file a Pdf queue writes each job into (each job replaces the one before).
    std::string outputPath(const std::string& queue) const;
    // The server's error log, for a failing test's message.
    std::string errorLog() const;

    // Stops the server and restores the client's server setting; called by the destructor.
    void Stop();

  private:
    bool writeFiles(const std::vector<Queue>& queues);
    bool start(size_t queueCount);
    std::string configTestOutput() const;

    std::string m_folder;
    std::string m_socket;
    std::string m_error;
    pid_t m_pid = -1;
    bool m_hadServerEnv = false;
    std::string m_oldServerEnv;
    std::vector<std::pair<std::string, std::string>> m_savedEnv; // PRINTER, LPDEST
};
