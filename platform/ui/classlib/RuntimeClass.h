// Run-time class records: the class name, the base class and, for classes created by name,
// a factory. `CRuntimeClass::FromName` finds a registered class by its name.
#pragma once

#include "platform/base/WinTypes.h"

class CObject;

struct CRuntimeClass {
    const char* m_lpszClassName = nullptr;
    int m_nObjectSize = 0;
    CObject* (*m_pfnCreateObject)() = nullptr;
    const CRuntimeClass* m_pBaseClass = nullptr;
    const CRuntimeClass* m_pNextClass = nullptr;

    CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
    BOOL IsDerivedFrom(const CRuntimeClass* base) const;
    // A class registered with IMPLEMENT_DYNAMIC/IMPLEMENT_DYNCREATE, by exact name.
    static const CRuntimeClass* FromName(const char* name);
    static CObject* CreateObject(const char* name);
};

// Adds a class to the list FromName searches (done by the IMPLEMENT macros).
struct AfxClassInit {
    explicit AfxClassInit(CRuntimeClass* cls);
};

class CObject {
  public:
    virtual ~CObject() = default;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    BOOL IsKindOf(const CRuntimeClass* cls) const;
    static CRuntimeClass classCObject;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)                                                                          \
  public:                                                                                                    \
    static CRuntimeClass class##class_name;                                                                  \
    const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name)                                                                        \
    DECLARE_DYNAMIC(class_name)                                                                              \
    static CObject* CreateObject();

#define MQ_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, factory)                                      \
    CRuntimeClass class_name::class##class_name = {#class_name, int(sizeof(class_name)), factory,            \
                                                   RUNTIME_CLASS(base_class_name), nullptr};                 \
    static AfxClassInit _init_##class_name(&class_name::class##class_name);                                  \
    const CRuntimeClass* class_name::GetRuntimeClass() const {                                               \
        return RUNTIME_CLASS(class_name);                                                                    \
    }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                                       \
    MQ_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                                     \
    CObject* class_name::CreateObject() {                                                                    \
        return new class_name;                                                                               \
    }                                                                                                        \
    MQ_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, class_name::CreateObject)

template <class T> T* DYNAMIC_DOWNCAST_IMPL(CObject* p, const CRuntimeClass* cls) {
    return p && p->IsKindOf(cls) ? static_cast<T*>(p) : nullptr;
}
#define DYNAMIC_DOWNCAST(class_name, object)                                                                 \
    DYNAMIC_DOWNCAST_IMPL<class_name>(object, RUNTIME_CLASS(class_name))
#define STATIC_DOWNCAST(class_name, object) (static_cast<class_name*>(object))
