#include "browser/images/Dib.h"
#include "browser/images/DvStill.h"
#include "browser/images/DvStillCatalog.h"
#include "browser/images/LoaderSupport.h"
#include "browser/images/Loaders.h"
#include "browser/images/PathUtil.h"
#include "platform/base/Library.h"
#include "platform/ui/system/MessageBox.h"

CDvfLoader::~CDvfLoader() {
    Free();
    Term();
}

BOOL CDvfLoader::Init() {
    m_library = LoadLibrary("Ulmeric32.dll");
    if (!m_library) {
        MessageBox(nullptr, "Ulmeric32.dll がロードできません。", "エラー", MB_OK);
        return FALSE;
    }
    m_decoder = reinterpret_cast<DvcdecProc>(GetProcAddress(m_library, "dvcdec"));
    return m_decoder != nullptr;
}

BOOL CDvfLoader::Term() {
    if (m_library)
        FreeLibrary(m_library);
    m_library = nullptr;
    m_decoder = nullptr;
    return TRUE;
}

BOOL CDvfLoader::IsMine(CImageFile& file, const ScanRequest*) {
    return m_decoder && HasExtension(file.GetFileName(), ".dvf") &&
           file.ReadExactly(m_header, sizeof m_header);
}

int CDvfLoader::Load(CImageFile& file, ThumbItemInfo& info) {
    Free();
    // The camera's record for this very file (matched by its full path: two cards may hold
    // stills of the same name), taken as a copy from the catalog.
    DvFilterRecord filter;
    DvStillNote note;
    if (DvStillCatalog().FindNote(file.GetFilePath(), note)) {
        filter.mode = note.mode;
        filter.aspect = (note.flags >> 4) & 0x3;
    } else {
        filter.mode = 1;
        filter.aspect = 0;
    }
    const DvDecodeSettings settings = DvStillCatalog().GetSettings();
    filter.option = int32_t(settings.option);
    WORD crop[4] = {};
    ConvertSizeRecord(settings.crop[0], settings.crop[1], settings.crop[2], settings.crop[3], crop);
    for (int i = 0; i < 4; ++i)
        filter.crop[i] = SHORT(crop[i]);

    m_dib = DecodeDvStill(file.GetFilePath(), &filter);
    if (!m_dib || !ReportPicture(m_dib, kKindDvf, info)) {
        Free();
        return 1;
    }
    return 0;
}

int CDvfLoader::Draw(HDC dc, int, int width, int height, int, ThumbItemInfo& info) {
    if (DrawPicture(dc, m_dib, width, height) != 0)
        return 1;
    return ReportPicture(m_dib, kKindDvf, info) ? 0 : 1;
}

int CDvfLoader::MakeThumb(HGLOBAL thumbnail, int cellWidth, int cellHeight, int, ThumbItemInfo& info) {
    return MakeThumbFromPicture(thumbnail, m_dib, cellWidth, cellHeight, kKindDvf, info);
}

void CDvfLoader::Free() {
    FreeLockedBlock(m_dib);
}
