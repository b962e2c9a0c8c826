/*
 * Reads packed archives from a file or a memory block and writes new ones from a list of files.
 * Opening parses the header and notes the archive's total size, against which the directory and
 * later each member are checked before their bytes are touched. Once the directory is loaded,
 * lookups go through one pointer, whether the entries are an owned copy or lie in the caller's
 * block. Writing measures all sources first, because the directory precedes the data, and then
 * copies them while checking the stream position. Publish joins both halves, carrying members from
 * one archive to another through temporary files.
 */
#include "foundation/VZ_PellweaveFile.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>

#include "foundation/VZ_FileStream.h"
#include "foundation/VZ_FileUtils.h"
#include "foundation/VZ_PathUtils.h"
#include "foundation/VZ_StringUtils.h"
#include "platform/VZPlatformFiles.h"
#include "platform/VZPlatformText.h"

namespace VZR {

namespace {

// The zero is part of the comparison, so all four bytes must match.
constexpr BYTE kMagic[4] = {'Q', 'X', 'V', 0};
constexpr DWORD kEntrySize = sizeof(PellweaveEntry);

// Assembles the number byte by byte, so the address needs no alignment. Each byte is widened
// before its shift, which keeps a high top byte out of the sign bit of an int. The bytes 14 00 00
// 00 (hex) give 20.
DWORD PellweaveGetWord(const BYTE* at)
{
    return static_cast<DWORD>(at[0]) | static_cast<DWORD>(at[1]) << 8 | static_cast<DWORD>(at[2]) << 16 |
           static_cast<DWORD>(at[3]) << 24;
}

void PutWord(BYTE* at, DWORD value)
{
    at[0] = static_cast<BYTE>(value);
    at[1] = static_cast<BYTE>(value >> 8);
    at[2] = static_cast<BYTE>(value >> 16);
    at[3] = static_cast<BYTE>(value >> 24);
}

// Changes a to z only and ignores the locale, so the bytes of multi-byte UTF-8 characters pass
// through unchanged.
char UpperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Length of a stored name, never past its field.
size_t NameLength(const PellweaveEntry& entry)
{
    // Yields 260 when the field holds no terminator.
    return strnlen(entry.szName, kPellweaveNameSize);
}

// The entry's fields as a little-endian 268-byte record.
void EncodeEntry(BYTE out[kEntrySize], const char* name, DWORD offset, DWORD size)
{
    // Clearing the record first makes the padding after the name zero. At most 259 name bytes are
    // copied, so a terminator always remains.
    std::memset(out, 0, kEntrySize);
    std::memcpy(out, name, strnlen(name, kPellweaveNameSize - 1));
    PutWord(out + kPellweaveNameSize, offset);
    PutWord(out + kPellweaveNameSize + 4, size);
}

// Entries are laid out in memory as on disk; on this little-endian machine the words need
// no swapping once the bytes are in place.
static_assert(offsetof(PellweaveEntry, dwOffset) == 260 && offsetof(PellweaveEntry, dwSize) == 264,
              "entry fields lie as stored");

}  // namespace

VZ_PellweaveFile::VZ_PellweaveFile() = default;

// A constructor cannot return the result, so the caller has to ask GetStatus.
VZ_PellweaveFile::VZ_PellweaveFile(const WCHAR* path)
{
    Open(path);
}

VZ_PellweaveFile::VZ_PellweaveFile(void* block, DWORD size)
{
    OpenMemory(block, size);
}

VZ_PellweaveFile::~VZ_PellweaveFile()
{
    Close();
}

bool VZ_PellweaveFile::Open(const WCHAR* path)
{
    // This also empties the list of files added for writing.
    Close();
    // Set in advance, so that the early returns below report a missing file.
    m_dwStatus = kStatusMissing;
    if (!path || !FileExists(path)) return false;
    m_pFile = Platform::OpenFile(path, "rb");
    if (!m_pFile) return false;
    // The size has to be known before any directory or member can be checked against it. Measuring
    // moves the file position to the end, hence the seek back to 0 before the header is read.
    uint64_t size = 0;
    if (!Platform::SeekFileToEnd(m_pFile) || !Platform::TellFile(m_pFile, size)) {
        Close();
        m_dwStatus = kStatusMissing;
        return false;
    }
    m_qwArchiveSize = static_cast<UINT64>(size);
    if (!Platform::SeekFile(m_pFile, 0) || !ReadHeader()) {
        // Close leaves the status alone, so the reason is recorded after it.
        Close();
        m_dwStatus = kStatusBadHeader;
        return false;
    }
    m_dwStatus = kStatusOpen;
    return true;
}

bool VZ_PellweaveFile::OpenMemory(void* block, DWORD size)
{
    Close();
    m_pBlock = static_cast<BYTE*>(block);
    m_dwBlockSize = size;
    m_qwArchiveSize = size;
    // The directory is used in place as PellweaveEntry records.
    const bool aligned = reinterpret_cast<uintptr_t>(block) % alignof(PellweaveEntry) == 0;
    // The block is tested for null and alignment before anything reads it. On failure Forget is
    // enough, since no file is open and the block belongs to the caller.
    if (!block || !aligned || !ReadHeader() || !LoadDirectory()) {
        Forget();
        m_dwStatus = kStatusBadHeader;
        return false;
    }
    m_dwStatus = kStatusOpen;
    return true;
}

bool VZ_PellweaveFile::ReadHeaderBytes(BYTE header[kPellweaveHeaderSize])
{
    // Reads from the current position, which must be the start of the file.
    if (m_pFile) return std::fread(header, 1, kPellweaveHeaderSize, m_pFile) == kPellweaveHeaderSize;
    if (!m_pBlock || m_dwBlockSize < kPellweaveHeaderSize) return false;
    std::memcpy(header, m_pBlock, kPellweaveHeaderSize);
    return true;
}

bool VZ_PellweaveFile::ParseHeader(const BYTE header[kPellweaveHeaderSize])
{
    if (std::memcmp(header, kMagic, sizeof kMagic) != 0) return false;
    m_dwMagic = PellweaveGetWord(header);
    m_dwHeaderSize = PellweaveGetWord(header + 4);
    m_dwDirectorySize = PellweaveGetWord(header + 8);
    m_dwDataOffset = PellweaveGetWord(header + 12);
    m_dwReserved = PellweaveGetWord(header + 16);
    // Division rounds down, so a directory of 267 bytes counts as 0 entries and the archive is
    // refused, as is one without members. The count is still only a claim here; LoadDirectory
    // compares it with the archive's real size.
    m_dwEntryCount = m_dwDirectorySize / kEntrySize;
    return m_dwEntryCount > 0;
}

bool VZ_PellweaveFile::ReadHeader()
{
    BYTE header[kPellweaveHeaderSize];
    return ReadHeaderBytes(header) && ParseHeader(header);
}

bool VZ_PellweaveFile::DirectoryFits() const
{
    // A header claiming 0xFFFFFFF0 directory bytes yields 16025997 entries, which need about 4 GB;
    // a small archive fails here.
    return kPellweaveHeaderSize + static_cast<UINT64>(m_dwEntryCount) * kEntrySize <= m_qwArchiveSize;
}

// Can be called repeatedly: once the directory is there, it returns at once. The size check comes
// before the allocation, so a false count cannot request a huge array. On failure m_pDirectory
// stays null, and lookups then find nothing.
bool VZ_PellweaveFile::LoadDirectory()
{
    if (m_pDirectory) return true;
    if (m_dwEntryCount == 0) return false;
    if (!DirectoryFits()) {
        m_dwStatus = kStatusBadHeader;
        return false;
    }
    if (m_pBlock) {
        // The directory is taken to start at byte 20, whatever header size the archive states.
        m_pDirectory = reinterpret_cast<PellweaveEntry*>(m_pBlock + kPellweaveHeaderSize);
    } else {
        if (!m_pFile) return false;
        m_pOwnedDirectory.reset(new (std::nothrow) PellweaveEntry[m_dwEntryCount]);
        if (!m_pOwnedDirectory) {
            m_dwStatus = kStatusNoMemory;
            return false;
        }
        if (!Platform::SeekFile(m_pFile, kPellweaveHeaderSize) ||
            std::fread(m_pOwnedDirectory.get(), kEntrySize, m_dwEntryCount, m_pFile) != m_dwEntryCount) {
            m_pOwnedDirectory.reset();
            m_dwStatus = kStatusBadHeader;
            return false;
        }
        m_pDirectory = m_pOwnedDirectory.get();
    }
    // Done once here, so FindEntry only has to convert the name it is given.
    UpperCaseNames();
    return true;
}

void VZ_PellweaveFile::UpperCaseNames()
{
    for (DWORD i = 0; i < m_dwEntryCount; ++i) {
        PellweaveEntry& entry = m_pDirectory[i];
        const size_t length = NameLength(entry);
        for (size_t c = 0; c < length; ++c) entry.szName[c] = UpperAscii(entry.szName[c]);
    }
}

const PellweaveEntry* VZ_PellweaveFile::GetEntry(DWORD index) const
{
    // After Open the count is already set while the directory is not yet loaded, so the pointer
    // must be tested as well as the index.
    return (m_pDirectory && index < m_dwEntryCount) ? &m_pDirectory[index] : nullptr;
}

// Compares length first and then bytes; with duplicate names the first entry wins. The result
// points into the directory and is valid only until Close. A stored name that fills all 260 bytes
// can never match, because longer arguments than 259 are turned away.
const PellweaveEntry* VZ_PellweaveFile::FindEntry(const char* name, DWORD* index) const
{
    if (!name || !m_pDirectory) return nullptr;
    const size_t length = strnlen(name, kPellweaveNameSize);
    if (length >= kPellweaveNameSize) return nullptr;  // longer than any stored name
    char upper[kPellweaveNameSize];
    for (size_t c = 0; c < length; ++c) upper[c] = UpperAscii(name[c]);
    for (DWORD i = 0; i < m_dwEntryCount; ++i) {
        const PellweaveEntry& entry = m_pDirectory[i];
        if (NameLength(entry) == length && std::memcmp(entry.szName, upper, length) == 0) {
            if (index) *index = i;
            return &entry;
        }
    }
    return nullptr;
}

// The sum is formed in 64 bits. With data offset 824 and entry offset 0xFFFFFFFF, a 32-bit sum
// would wrap to 823 and seem to lie inside the archive. Checking start first keeps the subtraction
// from going below zero.
bool VZ_PellweaveFile::EntryFits(const PellweaveEntry& entry) const
{
    const UINT64 start = static_cast<UINT64>(m_dwDataOffset) + entry.dwOffset;
    return start <= m_qwArchiveSize && entry.dwSize <= m_qwArchiveSize - start;
}

void VZ_PellweaveFile::ReadEntry(DWORD index, BYTE** data, DWORD* size)
{
    // Cleared before any check, so each early return leaves null and 0 behind.
    if (data) *data = nullptr;
    if (size) *size = 0;
    const PellweaveEntry* entry = GetEntry(index);
    if (!data || !size || !entry || entry->dwSize == 0 || !EntryFits(*entry)) return;
    const UINT64 start = static_cast<UINT64>(m_dwDataOffset) + entry->dwOffset;
    // Held by a smart pointer until all bytes have arrived, so a short read frees the buffer and
    // the caller never receives a partly filled one.
    std::unique_ptr<BYTE[]> bytes(new (std::nothrow) BYTE[entry->dwSize]);
    if (!bytes) return;
    // A file archive seeks for every member, because earlier reads have left the position
    // elsewhere.
    if (m_pBlock) {
        std::memcpy(bytes.get(), m_pBlock + start, entry->dwSize);
    } else if (!m_pFile || !Platform::SeekFile(m_pFile, start) ||
               std::fread(bytes.get(), 1, entry->dwSize, m_pFile) != entry->dwSize) {
        return;
    }
    *data = bytes.release();
    *size = entry->dwSize;
}

void VZ_PellweaveFile::ReadEntryByName(const char* name, BYTE** data, DWORD* size)
{
    DWORD index = 0;
    if (FindEntry(name, &index)) ReadEntry(index, data, size);
}

// Unlike ReadEntry, this succeeds for a member of size 0. The address points into the caller's
// block and lives only as long as that block.
bool VZ_PellweaveFile::GetEntryLocation(DWORD index, const BYTE** address, DWORD* size) const
{
    const PellweaveEntry* entry = GetEntry(index);
    if (!m_pBlock || !entry || !address || !size || !EntryFits(*entry)) return false;
    *address = m_pBlock + m_dwDataOffset + entry->dwOffset;
    *size = entry->dwSize;
    return true;
}

// Drops the view of the archive without closing a file or freeing the block, which is borrowed.
// The status is kept. With the count at 0, LoadDirectory fails until another header has been read.
void VZ_PellweaveFile::Forget()
{
    m_pDirectory = nullptr;
    m_pOwnedDirectory.reset();
    m_pBlock = nullptr;
    m_dwBlockSize = 0;
    m_qwArchiveSize = 0;
    m_dwEntryCount = 0;
}

void VZ_PellweaveFile::Close()
{
    if (m_pFile) {
        std::fclose(m_pFile);
        m_pFile = nullptr;
    }
    Forget();
    m_xFiles.clear();
}

// Only notes the two paths; whether the source can be read is found out by Write. A path too long
// for its buffer is refused and nothing is added to the list.
bool VZ_PellweaveFile::AddFile(const WCHAR* sourcePath, const WCHAR* storedName)
{
    SourceFile file;
    if (!Platform::WideCopy(file.szSource, MAX_PATH, sourcePath ? sourcePath : u"") ||
        !Platform::WideCopy(file.szName, MAX_PATH, storedName ? storedName : u""))
        return false;
    m_xFiles.push_back(file);
    return true;
}

void VZ_PellweaveFile::SetOutputPath(const WCHAR* path)
{
    Platform::WideCopy(m_szOutputPath, MAX_PATH, path ? path : u"");
}

// Returns false so that a caller can fail in one statement. It captures errno, so callers zero
// errno before the step in question and call this before anything else can change it.
bool VZ_PellweaveFile::Failure(DWORD reason)
{
    m_dwWriteFailure = reason;
    m_iWriteErrno = errno;
    return false;
}

bool VZ_PellweaveFile::Write()
{
    m_szFailedFile[0] = 0;
    m_dwWriteFailure = kWriteOk;
    m_iWriteErrno = 0;
    VZ_FileStream stream;
    errno = 0;
    if (!stream.OpenWrite(m_szOutputPath)) return Failure(kWriteOutputFailed);
    if (!WriteArchive(stream)) {
        // The reason and errno are already recorded, so discarding cannot overwrite them.
        stream.Discard();
        return false;
    }
    errno = 0;
    // Closing can fail too, and that counts as a failed output.
    return stream.Close() || Failure(kWriteOutputFailed);
}

// Header and directory first (sizes taken up front), then each file's bytes; a file that
// cannot be read, or whose size changed meanwhile, ends the write and is named.
bool VZ_PellweaveFile::WriteArchive(VZ_FileStream& stream)
{
    const UINT64 count = m_xFiles.size();
    const UINT64 dataOffset = kPellweaveHeaderSize + count * kEntrySize;
    // The data offset is stored in 32 bits. This check also makes the directory size below fit its
    // word.
    if (dataOffset > UINT32_MAX) return Failure(kWriteTooLarge);

    std::vector<BYTE> directory(static_cast<size_t>(count) * kEntrySize);
    std::vector<DWORD> sizes;
    UINT64 running = 0;
    for (size_t i = 0; i < m_xFiles.size(); ++i) {
        const SourceFile& file = m_xFiles[i];
        // Named in advance, so every failure inside this loop reports the right file; the name is
        // cleared once all files have passed.
        Platform::WideCopy(m_szFailedFile, MAX_PATH, file.szSource);
        char name[kPellweaveNameSize];
        uint64_t size = 0;
        errno = 0;
        if (!FileExists(file.szSource) || !Platform::GetFileSize(file.szSource, size))
            return Failure(kWriteSourceUnreadable);
        // Opened just to learn whether it can be read, before a single byte is written.
        std::FILE* probe = Platform::OpenFile(file.szSource, "rb");
        if (!probe) return Failure(kWriteSourceUnreadable);
        std::fclose(probe);
        if (!WideToNarrow(name, file.szName, kPellweaveNameSize)) return Failure(kWriteBadName);
        // Offsets and sizes are 32-bit words, and this bound keeps the casts below from cutting
        // anything off. Files of 10, 0 and 5 bytes get the offsets 0, 10 and 10.
        if (running + size > UINT32_MAX) return Failure(kWriteTooLarge);
        EncodeEntry(&directory[i * kEntrySize], name, static_cast<DWORD>(running), static_cast<DWORD>(size));
        sizes.push_back(static_cast<DWORD>(size));
        running += size;
    }
    m_szFailedFile[0] = 0;

    BYTE header[kPellweaveHeaderSize];
    std::memcpy(header, kMagic, sizeof kMagic);
    PutWord(header + 4, kPellweaveHeaderSize);
    PutWord(header + 8, static_cast<DWORD>(count * kEntrySize));
    PutWord(header + 12, static_cast<DWORD>(dataOffset));
    PutWord(header + 16, 0);
    errno = 0;
    if (stream.Write(header, sizeof header) != sizeof header) return Failure(kWriteOutputFailed);
    if (!directory.empty() && stream.Write(directory.data(), static_cast<DWORD>(directory.size())) != directory.size())
        return Failure(kWriteOutputFailed);

    // The directory is already written, so one file of a different length would shift every member
    // after it. With three files of 10, 0 and 5 bytes the position must be 834, 834 and 839 after
    // each copy.
    UINT64 expectedEnd = dataOffset;
    for (size_t i = 0; i < m_xFiles.size(); ++i) {
        expectedEnd += sizes[i];
        errno = 0;
        const bool copied = CopyFileToStream(m_xFiles[i].szSource, &stream);
        // A failing archive write is the output's fault (a full disk, a size limit), not the
        // source's; the file is named only when it is the cause.
        if (stream.HasError()) return Failure(kWriteOutputFailed);
        if (!copied || stream.Tell() != expectedEnd) {
            Platform::WideCopy(m_szFailedFile, MAX_PATH, m_xFiles[i].szSource);
            return Failure(copied ? kWriteSourceChanged : kWriteSourceUnreadable);
        }
    }
    return true;
}

bool VZ_PellweaveFile::Publish(const WCHAR* sourcePath, const WCHAR* destinationPath, UINT largestSide,
                               const std::function<void(VZ_PellweaveFile&)>& callback, TextureShrinker shrink,
                               const std::function<bool(const char* storedName)>& keep)
{
    VZ_PellweaveFile source;
    if (!source.Open(sourcePath) || !source.LoadDirectory()) return false;
    struct Member {
        WCHAR szTemp[MAX_PATH];
        WCHAR szName[MAX_PATH];
    };
    std::vector<Member> members;
    for (DWORD i = 0; i < source.GetEntryCount(); ++i) {
        // The directory is loaded by now, so keep sees the name in upper case.
        if (keep && !keep(source.GetEntry(i)->szName)) continue;
        Member member{};
        NarrowToWide(member.szName, source.GetEntry(i)->szName, MAX_PATH);
        if (!CreateTempFileName(member.szTemp)) continue;
        BYTE* data = nullptr;
        DWORD size = 0;
        source.ReadEntry(i, &data, &size);
        // Owns the copy, so it is freed on every way out of this pass.
        std::unique_ptr<BYTE[]> held(data);
        VZ_FileStream out;
        bool written = out.OpenWrite(member.szTemp);
        // An empty member has no data to write, and its temporary file stays empty.
        if (written && size != 0) written = out.Write(data, size) == size;
        written = written && out.Close();
        if (!written) {
            out.Discard();
            Platform::DeleteFile(member.szTemp);
            continue;
        }
        members.push_back(member);
    }
    // The kept bytes are in temporary files now, so the source is closed before the destination is
    // written.
    source.Close();
    for (Member& member : members) {
        if (!HasFileExtension(member.szName, u"TGA") && !HasFileExtension(member.szName, u"DDS")) continue;
        if (shrink) shrink(member.szTemp, largestSide);
        // Only the stored name changes, for example from BARK.TGA to BARK.DDS; the temporary path
        // stays as it was.
        ChangeFileExtension(member.szName, u"DDS");
    }
    VZ_PellweaveFile writer;
    writer.SetOutputPath(destinationPath);
    for (const Member& member : members) writer.AddFile(member.szTemp, member.szName);
    // Runs after the members are listed, so files added by the caller come last in the directory.
    if (callback) callback(writer);
    const bool ok = writer.Write();
    // AddFile kept only paths, so these files must exist until Write has finished. They go whether
    // it succeeded or not; files added by the callback are left to the caller.
    for (const Member& member : members) Platform::DeleteFile(member.szTemp);
    return ok;
}

}  // namespace VZR
