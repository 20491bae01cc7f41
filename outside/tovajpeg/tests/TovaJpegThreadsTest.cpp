// Large pictures are decoded with a helper thread that maps the bitmap's pages; several
// decodes at once must stay independent.
#include "outside/imagecodec/tests/DibChecks.h"
#include "outside/imagecodec/tests/LibraryUnderTest.h"
#include "outside/include/TovaJpeg.h"

#include <thread>
#include <vector>

namespace {

TEST(TovaJpegThreads, LargeDecodesRunSideBySide) {
    testlib::Library lib("TovaJpeg");
    auto decode = lib.Get<JpegDecoderProc>(kJpegDecoderName);
    ASSERT_NE(decode, nullptr);
    testlib::TempFolder dir;
    const std::string path = dir.File("large.jpg");
    ASSERT_TRUE(fixtures::WriteFile(path, fixtures::MakeJpeg(2100, 1500)));
    std::vector<HGLOBAL> results(3, nullptr);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < results.size(); ++i)
        threads.emplace_back([&, i] {
            int w = 0, h = 0;
            results[i] = decode(path.c_str(), &w, &h);
        });
    for (auto& t : threads)
        t.join();
    for (HGLOBAL dib : results) {
        testlib::ExpectPatternDib(dib, 2100, 1500);
        GlobalFree(dib);
    }
}

} // namespace
