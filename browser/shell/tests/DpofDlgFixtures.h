// What the print-order dialog's tests share: a card folder with small JPEG pictures made
// here, the view's item store holding them (selected, each with the thumbnail the engine
// makes of it) and the browser's bundle as the resource module.
#pragma once

#include "browser/images/DibHolder.h"
#include "browser/images/ItemInfo.h"
#include "browser/images/ThumbnailEngine.h"
#include "browser/views/ItemStore.h"
#include "platform/base/tests/TempFolder.h"
#include "platform/resources/Resources.h"
#include "tools/fixtures-images/ImageFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dpofdlg_test {

// The order already on the card: IM000002 of the view's folder twice, a picture of another
// folder three times.
inline const std::string kOrderOnCard =
    "[HDR]\r\nGEN REV = 01.10\r\nGEN CRT = \"camera\"\r\n\r\n"
    "[JOB]\r\nPRT PID = 001\r\nPRT TYP = STD\r\nPRT QTY = 002\r\n"
    "IMG FMT = EXIF2 -J\r\n<IMG SRC = \"../DCIM/100ABCDE/IM000002.JPG\">\r\n\r\n"
    "[JOB]\r\nPRT PID = 002\r\nPRT TYP = STD\r\nPRT QTY = 003\r\n"
    "IMG FMT = EXIF2 -J\r\n<IMG SRC = \"../DCIM/101ABCDE/IM000009.JPG\">\r\n\r\n";

struct Picture {
    const char* name;
    int width;
    int height;
};
// Landscape, portrait and wide: the preview fits each differently.
inline const Picture kPictures[] = {
    {"IM000001.JPG", 160, 120}, {"IM000002.JPG", 90, 120}, {"IM000003.JPG", 200, 80}};

struct StoreOwner : IItemStoreOwner {
    std::string folder;
    BOOL GetCurrentFolder(std::string& f) override {
        f = folder;
        return TRUE;
    }
};

// Makes the pictures in `folder` and their selected records in `store`, each with the
// thumbnail the thumbnail engine makes of it; `extra` names more selected records (files
// that need not exist).
inline void FillStore(CItemStore& store, StoreOwner& owner, const std::string& folder,
                      const std::vector<std::string>& extra = {}) {
    owner.folder = folder;
    store.Init(&owner);
    CThumbnailEngine engine;
    ScanRequest request;
    request.folder = folder;
    request.cellWidth = 160;
    request.cellHeight = 120;
    for (const Picture& p : kPictures) {
        fixtures::JpegOptions o;
        o.exifVersion = 2;
        ASSERT_TRUE(fixtures::WriteFile(folder + "/" + p.name, fixtures::MakeJpeg(p.width, p.height, o)));
        auto* record = new CItemInfo;
        record->name = p.name;
        record->flags = kItemSelected;
        record->kind = 1;
        if (engine.MakeItem(p.name, 0, &request) == kItemMade) {
            ThumbItemInfo info;
            engine.GetItemInfo(info);
            record->thumbnail = new CDibHolder(info);
            engine.ResetItemInfo();
            record->state = kThumbDone;
        }
        ASSERT_NE(record->thumbnail, nullptr) << p.name << ": no thumbnail";
        ASSERT_GE(store.AddItem(record, INT32_MAX), 0);
    }
    for (const std::string& name : extra) {
        auto* record = new CItemInfo;
        record->name = name;
        record->flags = kItemSelected;
        ASSERT_GE(store.AddItem(record, INT32_MAX), 0);
    }
}

// The browser's bundle as the module the dialogs and texts come from.
struct BrowserBundle {
    BrowserBundle() : texts(LoadResourceLibrary("Fenwright.dll")) {
        previous = AfxGetResourceHandle();
        AfxSetResourceHandle(texts);
    }
    ~BrowserBundle() {
        AfxSetResourceHandle(previous);
        if (texts)
            FreeResourceLibrary(texts);
    }
    HINSTANCE texts = nullptr;
    HINSTANCE previous = nullptr;
};

} // namespace dpofdlg_test
