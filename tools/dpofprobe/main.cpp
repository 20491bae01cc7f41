// dpofprobe [--rewrite] CARD
//
// Prints the print order of the card whose root is CARD, one line per job: the quantity
// and the picture's path below the card root as the browser finds it ("(missing)" or
// "(off card)" after pictures it does not find there), then "total N". With --rewrite the
// order is first written back unchanged, as the dialog's OK does, then read again and
// printed. Messages go to the error output; the exit status is 0, or 1 when the order
// could not be read or written, 2 for a bad command line.

#include "browser/shell/DpofReporter.h"
#include "browser/shell/PrintOrder.h"
#include "platform/resources/Resources.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

class StderrReporter : public IDpofReporter {
  public:
    explicit StderrReporter(HINSTANCE texts) : m_texts(texts) {}
    void Report(const DpofNotice& notice) override {
        std::string text = DpofNoticeText(notice, m_texts);
        if (text.empty())
            text = "message " + std::to_string(notice.textId);
        for (char& c : text)
            if (c == '\n' || c == '\r')
                c = ' ';
        std::fprintf(stderr, "dpofprobe: %s (%s)\n", text.c_str(), FileErrorName(notice.cause));
    }

  private:
    HINSTANCE m_texts;
};

int Usage() {
    std::fprintf(stderr, "usage: dpofprobe [--rewrite] CARD\n");
    return 2;
}

void Print(const CPrintOrder& order) {
    for (const CDpofEntry& e : order.GetEntries()) {
        const std::string below =
            e.cardPath.empty() || e.cardPath[0] != '/' ? e.cardPath : e.cardPath.substr(1);
        const char* note = e.place == DpofPlace::Missing   ? " (missing)"
                           : e.place == DpofPlace::OffCard ? " (off card)"
                                                           : "";
        std::printf("%d %s%s\n", int(e.quantity), below.c_str(), note);
    }
    std::printf("total %d\n", int(order.GetTotal()));
}

} // namespace

int main(int argc, char** argv) {
    bool rewrite = false;
    std::string card;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rewrite") == 0)
            rewrite = true;
        else if (argv[i][0] == '-' || !card.empty())
            return Usage();
        else
            card = argv[i];
    }
    if (card.empty())
        return Usage();
    while (card.size() > 1 && card.back() == '/')
        card.pop_back();

    HINSTANCE texts = LoadResourceLibrary("Fenwright");
    if (!texts && rewrite) {
        std::fprintf(stderr, "dpofprobe: %s\n", LastResourceLibraryError().c_str());
        return 1;
    }
    StderrReporter reporter(texts);
    CPrintOrder order;
    int status = 0;
    if (!order.Read(card, &reporter)) {
        status = 1;
    } else if (rewrite) {
        if (order.Write(texts, &reporter) != DpofWriteResult::Written || !order.Read(card, &reporter))
            status = 1;
    }
    if (status == 0)
        Print(order);
    if (texts)
        FreeResourceLibrary(texts);
    return status;
}
