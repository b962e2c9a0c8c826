// A named block of memory shared between processes (POSIX shared memory, mode 0600), as the
// launcher link uses it: the launcher creates the block, the game opens it by name and maps
// all of it.
//
// Names map to "/zorvik2010.<tag>.<name>", the tag a hash of the runtime folder (the one the
// single-instance lock lives in), with characters outside [A-Za-z0-9._-] turned into '_'.
// Thread: one owner per object; the bytes themselves are shared with the other process.
#pragma once

#include <cstddef>

#include "VZTypes.h"

namespace VZR::Platform {

class SharedMemory {
public:
    SharedMemory() = default;
    ~SharedMemory() { Close(); }
    SharedMemory(const SharedMemory&) = delete;
    SharedMemory& operator=(const SharedMemory&) = delete;

    // Creates the block (it must not exist yet) with the size in bytes, zero-filled, and maps
    // it. The creator removes the name again when it closes.
    bool Create(const WCHAR* name, size_t size);
    // Opens an existing block and maps all of it. False when no such block exists.
    bool Open(const WCHAR* name);
    void Close();

    bool IsMapped() const { return m_pData != nullptr; }
    void* GetData() const { return m_pData; }
    size_t GetSize() const { return m_uSize; }

private:
    void* m_pData = nullptr;
    size_t m_uSize = 0;
    bool m_bCreator = false;
    char m_szName[128] = {};
};

}  // namespace VZR::Platform
