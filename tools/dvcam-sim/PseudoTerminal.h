// A pseudo-terminal pair for the simulated camcorder: it serves the master end, the link
// opens the slave end by its path. The slave is also held open here, so the master never
// sees a hang-up while the link closes and reopens its side.
#pragma once

#include <string>

namespace dvcam {

class PseudoTerminal {
  public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool ok() const { return master_ >= 0; }
    int master() const { return master_; }
    const std::string& slavePath() const { return slavePath_; }
    // Closes both ends held here: the link then sees its line lost.
    void HangUp();

  private:
    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
};

// Sets a terminal to raw bytes (no echo, no translation, no signals). False on failure.
bool MakeRaw(int fd);

} // namespace dvcam
