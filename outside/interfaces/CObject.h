#pragma once

// The framework's object base that the records shared between the building
// description database Norvik and the converter Fenmark derive from: five
// virtual operations in slot order (runtime-class query, destructor, archive
// operation, two diagnostics), none of which does anything here. A class that
// derives from it overrides only its destructor.
class CRuntimeClass;
class CArchive;
class CDumpContext;

class CObject {
public:
    virtual CRuntimeClass* GetRuntimeClass() const { return nullptr; }
    virtual ~CObject() = default;
    virtual void Serialize(CArchive&) {}
    virtual void AssertValid() const {}
    virtual void Dump(CDumpContext&) const {}

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

// Visibility of what each side provides. Norvik's members (and the virtual
// tables of the classes whose destructor is Norvik's) are exported by
// libNorvik.so; Fenmark's members by Fenmark. The stand-in keeps hidden copies
// of the Fenmark members it needs to build records, as a database library
// carries its own: it builds with NVX_NORVIK_BUILD defined.
#define NVX_NORVIK_MEMBER __attribute__((visibility("default")))
#ifdef NVX_NORVIK_BUILD
#define NVX_FENMARK_MEMBER __attribute__((visibility("hidden")))
#else
#define NVX_FENMARK_MEMBER __attribute__((visibility("default")))
#endif
