#include "browser/images/Loaders.h"

std::vector<std::unique_ptr<CImageLoader>> CreateLoaders() {
    std::vector<std::unique_ptr<CImageLoader>> made;
    made.push_back(std::make_unique<CBmpLoader>());
    made.push_back(std::make_unique<CJpegLoader>());
    made.push_back(std::make_unique<CDvfLoader>());
    made.push_back(std::make_unique<CDcfLoader>());
    made.push_back(std::make_unique<CTitleLoader>());
    made.push_back(std::make_unique<CAsfLoader>());
    made.push_back(std::make_unique<CShellIconLoader>());
    std::vector<std::unique_ptr<CImageLoader>> working;
    for (auto& loader : made)
        if (loader->Init())
            working.push_back(std::move(loader));
    return working;
}
