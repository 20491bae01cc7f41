#include "platform/ui/classlib/RuntimeClass.h"

#include <cstring>
#include <mutex>

namespace {
std::mutex g_classesMutex;
const CRuntimeClass* g_firstClass = nullptr;
} // namespace

CRuntimeClass CObject::classCObject = {"CObject", int(sizeof(CObject)), nullptr, nullptr, nullptr};

const CRuntimeClass* CObject::GetRuntimeClass() const {
    return &classCObject;
}

BOOL CObject::IsKindOf(const CRuntimeClass* cls) const {
    return GetRuntimeClass()->IsDerivedFrom(cls);
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
        if (c == base)
            return TRUE;
    return FALSE;
}

AfxClassInit::AfxClassInit(CRuntimeClass* cls) {
    std::lock_guard<std::mutex> lock(g_classesMutex);
    cls->m_pNextClass = g_firstClass;
    g_firstClass = cls;
}

const CRuntimeClass* CRuntimeClass::FromName(const char* name) {
    if (!name)
        return nullptr;
    std::lock_guard<std::mutex> lock(g_classesMutex);
    for (const CRuntimeClass* c = g_firstClass; c; c = c->m_pNextClass)
        if (std::strcmp(c->m_lpszClassName, name) == 0)
            return c;
    return nullptr;
}

CObject* CRuntimeClass::CreateObject(const char* name) {
    const CRuntimeClass* c = FromName(name);
    return c ? c->CreateObject() : nullptr;
}
