// The resource compiler: reads the text sources of a bundle (docs/resource-sources.md
// describes the language) and puts what they define into a BundleWriter.
#pragma once

#include "platform/resources/BundleWriter.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class ResourceCompiler {
  public:
    // Folders searched, after the including source's own folder, for the files that
    // sources name (bitmaps, icons, cursors, data files, included sources).
    void AddSearchFolder(const std::string& folder) { searchFolders_.push_back(folder); }

    // Compiles one source file, or a source text that names itself `fileName`. Returns
    // false when any error was found; errors are "file:line: what" lines.
    bool CompileFile(const std::string& path);
    bool CompileText(const std::string& text, const std::string& fileName);

    const std::vector<std::string>& Errors() const { return errors_; }
    BundleWriter& Writer() { return writer_; }

  private:
    friend class SourceParser;
    std::vector<std::string> searchFolders_;
    std::vector<std::string> errors_;
    std::map<std::string, int64_t> defines_;
    BundleWriter writer_;
    int includeDepth_ = 0;
};

// Reads a .bmp file and returns the packed bitmap inside it (no file header), or empty
// with the reason in `error`.
std::vector<uint8_t> ReadBmpFile(const std::string& path, std::string& error);
