// A run-time library loaded for the length of one call and freed after it.
#pragma once

#include "platform/base/Library.h"

class CScopedLibrary {
  public:
    explicit CScopedLibrary(const char* name) : module_(LoadLibrary(name)) {}
    ~CScopedLibrary() {
        if (module_)
            FreeLibrary(module_);
    }
    CScopedLibrary(const CScopedLibrary&) = delete;
    CScopedLibrary& operator=(const CScopedLibrary&) = delete;

    bool IsLoaded() const { return module_ != nullptr; }
    HMODULE Get() const { return module_; }
    // The export, or none; a missing export is never called.
    template <class Proc> Proc Find(const char* name) const {
        return module_ ? reinterpret_cast<Proc>(GetProcAddress(module_, name)) : nullptr;
    }

  private:
    HMODULE module_ = nullptr;
};
