// VZ_PellweaveFile: the packed resource archive (".QXV", and ".VZM" for the main menu's
// background pack) in which textures, effects, models, sounds, skies and backgrounds reach the
// program. It reads an archive from a file or from a block in memory, finds a member by name
// and hands out a copy of its bytes; it also writes a new archive from a list of files.
//
// Layout, all numbers little-endian:
//
//   0   magic "QXV\0"                 directory entry (PellweaveEntry), 268 bytes:
//   4   header size, 20 (not read)      0   member name, narrow (UTF-8 here), zero-terminated
//   8   directory size, count x 268     260 offset of the member's bytes from the data offset
//   12  data offset                     264 member size in bytes
//   16  reserved, 0
//   20  directory, then the members' bytes back to back from the data offset
//
// After loading, member names are upper-cased (a to z only) in the directory; for a memory
// archive that is done in the caller's block. Lookups are linear byte comparisons of
// upper-cased names; archives hold a few hundred members at most.
//
// Outside bytes are never trusted: the directory must lie within the archive, a name is read
// only up to its 260-byte field, and a member whose bytes would lie outside the archive is
// refused (no data handed out), so a damaged archive yields errors, never reads beyond it.
//
// Writing refuses to make a damaged archive: a listed file that cannot be read, whose stored
// name does not fit, or that changes size while being packed makes Write fail, name the file
// (GetFailedFile) and leave any existing archive at the output path untouched.
//
// Reading failures surface only as the status, boolean results and null outputs; nothing is
// logged here, the owners decide what a missing archive or member means.
//
// Owner: whoever opens it. Thread: one at a time. The memory block of OpenMemory is borrowed
// (it must stay valid until Close) and must be 4-byte aligned, as any block from new[] is.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "VZTypes.h"

namespace VZR {

class VZ_FileStream;

constexpr DWORD kPellweaveHeaderSize = 20;
constexpr DWORD kPellweaveNameSize = 260;

struct PellweaveEntry {
    char szName[kPellweaveNameSize];  // zero-terminated; bytes after the terminator mean nothing
    DWORD dwOffset;                   // from the data offset
    DWORD dwSize;
};
static_assert(sizeof(PellweaveEntry) == 268, "directory entry is 268 bytes");

class VZ_PellweaveFile {
public:
    enum Status : DWORD {
        kStatusOpen = 0,
        kStatusMissing = 1,    // no such file, or it cannot be opened
        kStatusBadHeader = 2,  // wrong header, or the directory read short or lies outside
        kStatusNoMemory = 3,   // no memory for the directory
    };

    VZ_PellweaveFile();
    explicit VZ_PellweaveFile(const WCHAR* path);
    VZ_PellweaveFile(void* block, DWORD size);
    ~VZ_PellweaveFile();
    VZ_PellweaveFile(const VZ_PellweaveFile&) = delete;
    VZ_PellweaveFile& operator=(const VZ_PellweaveFile&) = delete;

    // Opens the archive file and reads its header; the directory is read by LoadDirectory.
    // True when the status is kStatusOpen afterwards.
    bool Open(const WCHAR* path);
    // Reads the header and the directory from the block at once.
    bool OpenMemory(void* block, DWORD size);
    bool ReadHeader();
    bool LoadDirectory();
    void Close();

    // The first member whose upper-cased name equals the upper-cased name, or null.
    const PellweaveEntry* FindEntry(const char* name, DWORD* index = nullptr) const;
    // A new copy of the member's bytes (free with delete[]) and its size; null and 0 for a
    // bad index, no directory, an empty member, bytes outside the archive or a short read.
    void ReadEntry(DWORD index, BYTE** data, DWORD* size);
    // FindEntry then ReadEntry; the outputs are unchanged when the name is not found.
    void ReadEntryByName(const char* name, BYTE** data, DWORD* size);
    // Memory archives only: where member index's bytes lie inside the block, without a copy.
    bool GetEntryLocation(DWORD index, const BYTE** address, DWORD* size) const;

    // Writing: list the files, set the output path, then Write.
    bool AddFile(const WCHAR* sourcePath, const WCHAR* storedName);
    void SetOutputPath(const WCHAR* path);
    bool Write();
    // The source path of the listed file that made the last Write fail; empty otherwise.
    const WCHAR* GetFailedFile() const { return m_szFailedFile; }
    // Why the last Write failed, and the system's error number then (0 when none applies).
    enum WriteFailure : DWORD {
        kWriteOk = 0,
        kWriteSourceUnreadable = 1,  // a listed file is missing or cannot be read
        kWriteSourceChanged = 2,     // a listed file changed size while it was packed
        kWriteTooLarge = 3,          // a file or the whole archive passes the 4 GB offsets
        kWriteBadName = 4,           // a stored name does not fit its field
        kWriteOutputFailed = 5,      // the archive could not be written (disk full, limits)
    };
    DWORD GetWriteFailure() const { return m_dwWriteFailure; }
    int GetWriteErrno() const { return m_iWriteErrno; }

    // Repacks an archive for travel: every member is copied out to a temporary file; members
    // named ".TGA" or ".DDS" are rewritten by shrink (a DDS no larger than largestSide; the
    // rendering layer's ShrinkTextureToDDS) and stored as ".DDS"; the callback may add files
    // to the writer; then the destination is written and the temporary files deleted. Members
    // for which keep (when given) answers false are left out. False when the source does not
    // open or the destination could not be written.
    using TextureShrinker = void (*)(const WCHAR* path, UINT largestSide);
    static bool Publish(const WCHAR* sourcePath, const WCHAR* destinationPath, UINT largestSide,
                        const std::function<void(VZ_PellweaveFile&)>& callback, TextureShrinker shrink,
                        const std::function<bool(const char* storedName)>& keep = nullptr);

    DWORD GetStatus() const { return m_dwStatus; }
    DWORD GetEntryCount() const { return m_dwEntryCount; }
    // Null before the directory is loaded or for a bad index.
    const PellweaveEntry* GetEntry(DWORD index) const;
    DWORD GetDataOffset() const { return m_dwDataOffset; }

private:
    struct SourceFile {
        WCHAR szSource[MAX_PATH];
        WCHAR szName[MAX_PATH];
    };

    bool ReadHeaderBytes(BYTE header[kPellweaveHeaderSize]);
    bool ParseHeader(const BYTE header[kPellweaveHeaderSize]);
    bool DirectoryFits() const;
    bool EntryFits(const PellweaveEntry& entry) const;
    void UpperCaseNames();
    bool WriteArchive(VZ_FileStream& stream);
    void Forget();

    std::FILE* m_pFile = nullptr;
    DWORD m_dwStatus = kStatusOpen;
    DWORD m_dwMagic = 0;
    DWORD m_dwHeaderSize = 0;
    DWORD m_dwDirectorySize = 0;
    DWORD m_dwDataOffset = 0;
    DWORD m_dwReserved = 0;
    DWORD m_dwEntryCount = 0;
    std::unique_ptr<PellweaveEntry[]> m_pOwnedDirectory;  // read from a file
    PellweaveEntry* m_pDirectory = nullptr;               // the owned copy or inside the block
    BYTE* m_pBlock = nullptr;                             // borrowed
    DWORD m_dwBlockSize = 0;
    UINT64 m_qwArchiveSize = 0;  // bytes of the file or the block
    WCHAR m_szOutputPath[MAX_PATH] = {};
    std::vector<SourceFile> m_xFiles;
    WCHAR m_szFailedFile[MAX_PATH] = {};
    DWORD m_dwWriteFailure = kWriteOk;
    int m_iWriteErrno = 0;
    bool Failure(DWORD reason);
};

}  // namespace VZR
