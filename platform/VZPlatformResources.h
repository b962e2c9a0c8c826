// The executable's resources (icons, language tables): blobs embedded at build time and
// registered here by a generated function that the program calls first thing at start-up
// (RegisterEmbeddedResources, resources/VZEmbeddedResources.h). Game code finds a resource by
// its type name and numeric identifier, as it would in a Windows executable's resource
// section, and reads its bytes in place.
//
// The registered bytes are borrowed, never copied: they must outlive the program (static
// storage). Type names match ignoring case, as Windows resource types do. Registering the
// same type and identifier again replaces the earlier entry.
//
// Only the executable's own module holds resources: a null module handle names it, any
// other handle finds nothing.
//
// Thread: register at start-up before other threads run; finding is safe from any thread.
#pragma once

#include "VZTypes.h"

namespace VZR::Platform {

struct ResourceBytes {
    const BYTE* data = nullptr;
    DWORD size = 0;
};

void RegisterResource(const WCHAR* type, DWORD id, const void* data, DWORD size);
// Forgets one resource (tests that stand in their own bytes); false when none was there.
bool UnregisterResource(const WCHAR* type, DWORD id);

// True and the bytes when the module holds the resource.
bool FindResourceBytes(HANDLE module, const WCHAR* type, DWORD id, ResourceBytes& bytes);

}  // namespace VZR::Platform
