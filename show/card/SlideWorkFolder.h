// The work folder of a card save: a private folder made for this one save (mode 0700, a
// fresh name in the system's temporary folder), which keeps copies of the card slide-show
// folder's pictures until the save is complete, so that a failed save can put them back.
// Removed with its files when the object goes, at the latest.
#pragma once

#include "platform/base/Files.h"

#include <string>

// File kinds by mask.
constexpr int kSlideBmp = 1;
constexpr int kSlideJpg = 2;
constexpr int kSlideDvf = 4;
constexpr int kSlideAllKinds = kSlideBmp | kSlideJpg | kSlideDvf;

class CSlideWorkFolder {
  public:
    CSlideWorkFolder() = default;
    ~CSlideWorkFolder();
    CSlideWorkFolder(const CSlideWorkFolder&) = delete;
    CSlideWorkFolder& operator=(const CSlideWorkFolder&) = delete;

    // Makes the work folder (once per object) and copies into it the files of the masked
    // kinds of `sourceFolder`; a source folder that does not exist has nothing to copy.
    FileError CreateSlideTempFolder(const std::string& sourceFolder, int mask);
    // Copies the work folder's files of the masked kinds into `targetFolder`.
    FileError RestoreFromWorkFolder(const std::string& targetFolder, int mask);
    // Copies the work folder's file named like the last component of `path` (any case)
    // to `path`, replacing it. None when the work folder has no such file.
    FileError RestoreOneFromWorkFolder(const std::string& path);
    // Deletes the work folder's files and the folder itself.
    FileError RemoveWorkFolder();

    // Empty until CreateSlideTempFolder made the folder.
    const std::string& GetPath() const { return m_path; }

    // For each kind of the mask (BMP, JPG, DVF), every regular file of `source` whose
    // name matches it (any case) is copied to `target` under its name, replacing a file
    // there. Symbolic links are neither followed nor copied. The first failure is
    // returned.
    static FileError CopyMatchingFiles(const std::string& source, const std::string& target, int mask);
    // Deletes those files of `folder`; the first failure is returned (AccessDenied,
    // WriteProtected, ...). A folder that does not exist has nothing to delete.
    static FileError DeleteMatchingFiles(const std::string& folder, int mask);

  private:
    std::string m_path;
};
