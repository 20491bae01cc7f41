// Stand-ins for the parts of the browser the shell file operations call, recording what
// they were asked; installed for one test and removed with it.
#pragma once

#include "browser/images/PathUtil.h"
#include "browser/shell/ShellFileOpServices.h"
#include "platform/base/FileOperation.h"
#include "platform/base/Strings.h"
#include "platform/base/tests/RecordingFileOperationUi.h"

#include <map>
#include <string>
#include <vector>

inline std::vector<std::string> Names(const CFileNameList& list) {
    std::vector<std::string> v;
    for (int i = 0; i < list.GetCount(); ++i)
        v.emplace_back(list.GetAt(i));
    return v;
}

inline std::string Last(const std::string& path) {
    std::string n;
    GetFileNameOfPath(path, n);
    return n;
}

class RecordingFolderPane : public IFileOpFolderPane {
  public:
    bool cardFolder = false;
    std::string selected;
    CardTargetResult cardResult = CardTargetResult::List;
    std::vector<std::string> cardSource; // what the card builder leaves for the shell
    std::vector<std::string> cardFinal;  // what it puts in finalNames
    int cardCalls = 0;
    int targetCalls = 0;

    BOOL IsInDcimFolder() override { return cardFolder; }
    std::string GetSelectedPath() override { return selected; }
    CardTargetResult BuildCardTargetList(const char*, CFileNameList& newSource, CFileNameList& finalNames,
                                         UINT) override {
        ++cardCalls;
        for (const auto& s : cardSource)
            newSource.Add(s.c_str());
        for (const auto& f : cardFinal)
            finalNames.Add(f.c_str());
        return cardResult;
    }
    void BuildTargetList(const char* source, UINT, CFileNameList& out) override {
        ++targetCalls;
        for (const auto& s : SplitDoubleNullList(source))
            out.Add(JoinPath(selected, Last(s)).c_str());
    }
};

class RecordingUndo : public IFileOpUndoRecord {
  public:
    bool set = false;
    UINT function = 0;
    std::vector<std::string> source, destination;
    int cleared = 0;
    void SetUndoInfo(UINT f, const CFileNameList& s, const CFileNameList& d) override {
        set = true;
        function = f;
        source = Names(s);
        destination = Names(d);
    }
    void ClearUndoInfo() override {
        ++cleared;
        set = false;
        source.clear();
        destination.clear();
    }
};

class RecordingThumbnails : public IFileOpThumbnailList {
  public:
    std::string folder;
    std::vector<std::string> items;
    std::vector<std::string> added;
    std::string GetCurrentFolder() override { return folder; }
    bool HasItemNamed(const std::string& name) override {
        for (const auto& i : items)
            if (EqualsNoCase(i, name))
                return true;
        return false;
    }
    void AddFile(const std::string& name) override {
        items.push_back(name);
        added.push_back(name);
    }
};

class RecordingClipboard : public IFileOpClipboard {
  public:
    std::vector<std::string> files;
    int emptied = 0;
    std::vector<std::string> GetFileList() override { return files; }
    void Empty(HWND) override {
        ++emptied;
        files.clear();
    }
};

class RecordingPrintOrder : public IPrintOrderSync {
  public:
    int syncs = 0;
    std::vector<std::string> folders; // the card folder of each call ("" for the card found)
    void SyncWithCard(const std::string& folder) override {
        ++syncs;
        folders.push_back(folder);
    }
};

class RecordingDvTimes : public IDvRecordingTimes {
  public:
    std::map<std::string, FILETIME> times;
    bool GetRecordingTime(const std::string& path, FILETIME& out) override {
        auto it = times.find(path);
        if (it == times.end())
            return false;
        out = it->second;
        return true;
    }
};

// All of them, installed while alive.
struct RecordingShell {
    RecordingFolderPane pane;
    RecordingUndo undo;
    RecordingThumbnails thumbnails;
    RecordingClipboard clipboard;
    RecordingPrintOrder printOrder;
    RecordingDvTimes dvTimes;
    RecordingFileOperationUi ui;
    RecordingShell() {
        ShellFileOpServices s;
        s.mainWindow = reinterpret_cast<HWND>(uintptr_t(0x1234));
        s.folderPane = &pane;
        s.undo = &undo;
        s.thumbnails = &thumbnails;
        s.clipboard = &clipboard;
        s.printOrder = &printOrder;
        s.dvTimes = &dvTimes;
        s.ui = &ui;
        SetShellFileOpServices(&s);
    }
    ~RecordingShell() { SetShellFileOpServices(nullptr); }
};
