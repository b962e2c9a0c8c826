// A named mutex that keeps the game to one running copy: a lock file held with flock, so a
// second holder of the same name (another process, or another handle in this one) sees that
// it already exists. The lock ends with the handle or the process, so a crashed copy never
// blocks the next start.
//
// Lock files live in $XDG_RUNTIME_DIR/zorvik2010, else in a private folder
// /tmp/zorvik2010-<uid>; the name's characters outside [A-Za-z0-9._-] become '_'.
// Thread: one owner per handle.
#pragma once

#include <string>

#include "VZTypes.h"

namespace VZR::Platform {

class NamedMutex {
public:
    enum class Result {
        Created,        // this handle now holds the name
        AlreadyExists,  // another holder has it; this handle holds nothing
        Failed,         // the lock file could not be made
    };

    NamedMutex() = default;
    ~NamedMutex() { Release(); }
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

    Result Create(const WCHAR* name);
    void Release();
    bool IsHeld() const { return m_iFd >= 0; }

private:
    int m_iFd = -1;
};

// The private folder for the game's runtime files (lock files); empty when it cannot be made
// safely.
std::string GetRuntimeFolder();
// Why GetRuntimeFolder is empty (which folder, and its owner or mode), with what to do about
// it; empty when the folder is fine.
std::string GetRuntimeFolderProblem();

}  // namespace VZR::Platform
