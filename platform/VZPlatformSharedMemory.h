// A named block of bytes shared between programs of one user, as the launcher link uses it:
// the launcher creates the block, the game opens it by name and reads and writes its fields.
//
// The block is a file "<name>.block" in the user's private runtime folder (GetRuntimeFolder:
// mode 0700, owned by the user; characters of the name outside [A-Za-z0-9._-] become '_'),
// mode 0600. No other user can plant one there, and Open refuses anything but a regular file
// of this user that no one else may read or write. The bytes are read and written with
// positioned reads and writes, never through a mapping: a block cut short by someone else
// makes a read or write fail, it cannot stop the program.
//
// The creator holds a lock on the block while it lives. A block whose creator has ended (a
// launcher killed outright) is taken over by the next Create, its old bytes dropped first; a
// block whose creator still runs is not.
//
// Thread: one owner per object; the bytes themselves are shared with the other process.
#pragma once

#include <cstddef>
#include <string>

#include "VZTypes.h"

namespace VZR::Platform {

class SharedMemory {
public:
    SharedMemory() = default;
    ~SharedMemory() { Close(); }
    SharedMemory(const SharedMemory&) = delete;
    SharedMemory& operator=(const SharedMemory&) = delete;

    // Creates the block with the size in bytes, zero-filled. False while the creator of a
    // block of that name still runs. The creator removes the name again when it closes.
    bool Create(const WCHAR* name, size_t size);
    // Opens an existing block of this user. False when there is none, or it is not private.
    bool Open(const WCHAR* name);
    void Close();

    bool IsOpen() const { return m_iFd >= 0; }
    // The block's size now (0 when not open): another process may have cut it short.
    size_t GetSize() const;
    // The bytes at the offset; false, nothing copied, when the block no longer holds them all.
    bool Read(size_t offset, void* data, size_t size) const;
    // Writes the bytes at the offset; false, nothing written, past the block's end.
    bool Write(size_t offset, const void* data, size_t size);

    // The block's file for a name (empty without a private runtime folder).
    static std::string PathFor(const WCHAR* name);

private:
    int m_iFd = -1;
    bool m_bCreator = false;
    std::string m_sPath;
};

}  // namespace VZR::Platform
