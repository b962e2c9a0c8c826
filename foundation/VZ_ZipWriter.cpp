/*
 * Turns a list of files into one archive, front to back, with a short step back for each entry.
 * WriteZipArchive first checks and de-duplicates the names in memory. For each entry it then
 * writes a local header with empty sizes, has DeflateFileInto append the packed data, and seeks
 * back to write the header again with the real values. The same entry records later supply the
 * central directory and the end record. Once the output is open, each failure goes through Discard
 * and success through Close.
 */
#include "foundation/VZ_ZipWriter.h"

#include <zlib.h>

#include <cstring>
#include <set>

#include "foundation/VZ_Checksum.h"
#include "foundation/VZ_FileStream.h"
#include "platform/VZPlatformFiles.h"

namespace VZR {
namespace {
constexpr DWORD kLocalSignature = 0x04034b50;
constexpr DWORD kCentralSignature = 0x02014b50;
constexpr DWORD kEndSignature = 0x06054b50;
constexpr WORD kVersion = 20;
constexpr WORD kDeflate = 8;
constexpr size_t kLocalSize = 30;
constexpr size_t kEndSize = 22;
constexpr uint64_t kLimit = 0xFFFFFFFFull;  // no 64-bit extension
constexpr size_t kMaxEntries = 0xFFFF;
constexpr size_t kChunk = 1 << 16;

// One entry as written: where its local header lies and what it holds.
struct Entry {
    // Points into the caller's list, so that list must stay unchanged while the entries are in
    // use.
    const ResourcePackFile* pxFile;
    std::string sName;
    DWORD dwOffset = 0;
    // This and the two sizes stay zero until DeflateFileInto fills them, so the first local header
    // carries zeros.
    DWORD dwCRC = 0;
    DWORD dwSize = 0;
    DWORD dwPacked = 0;
};

// Builds records byte by byte, low byte first, so neither struct padding nor the machine's byte
// order reaches the archive.
struct Bytes {
    std::vector<BYTE> v;
    void U16(WORD w)
    {
        v.push_back(BYTE(w));
        v.push_back(BYTE(w >> 8));
    }
    void U32(DWORD d)
    {
        U16(WORD(d));
        U16(WORD(d >> 16));
    }
    void Text(const std::string& s) { v.insert(v.end(), s.begin(), s.end()); }
};

// The fields the local and central headers share, from "need" to the extra length.
void SharedFields(Bytes& b, const Entry& e, WORD wTime, WORD wDate)
{
    b.U16(kVersion);
    // With no flags set, readers take the CRC and sizes from the header itself, which is why it
    // must be rewritten once they are known.
    b.U16(0);
    b.U16(kDeflate);
    b.U16(wTime);
    b.U16(wDate);
    b.U32(e.dwCRC);
    b.U32(e.dwPacked);
    b.U32(e.dwSize);
    b.U16(WORD(e.sName.size()));
    b.U16(0);
}

bool Put(VZ_FileStream& xOut, const Bytes& b)
{
    return xOut.Write(b.v.data(), DWORD(b.v.size())) == b.v.size();
}

// Runs twice per entry. The second pass fits exactly over the first because only fixed-width
// fields change, never the name.
bool WriteLocalHeader(VZ_FileStream& xOut, const Entry& e, WORD wTime, WORD wDate)
{
    Bytes b;
    b.U32(kLocalSignature);
    SharedFields(b, e, wTime, wDate);
    b.Text(e.sName);
    return Put(xOut, b);
}
}  // namespace

// Collects one component at a time and treats the terminator as a last separator, so the final
// component gets the same checks. After a refusal sStored may hold the components accepted so far:
// "a/../b" leaves "A".
bool MakeZipStoredName(const char* pszName, std::string& sStored)
{
    sStored.clear();
    if (!pszName || !pszName[0] || pszName[0] == '/' || pszName[0] == '\\') return false;
    std::string sPart;
    for (const char* p = pszName;; ++p) {
        const char c = *p;
        if (c == '\\' || c == '/' || c == 0) {
            if (sPart == "." || sPart == "..") return false;
            if (!sPart.empty()) sStored += (sStored.empty() ? "" : "/") + sPart;
            sPart.clear();
            if (c == 0) break;
            continue;
        }
        // Without the cast, bytes from 0x80 up would be negative where char is signed and would be
        // refused as control characters.
        if (c == ':' || static_cast<unsigned char>(c) < 0x20) return false;
        sPart += (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
    }
    return !sStored.empty() && sStored.size() < MAX_PATH;
}

void ZipDosTime(std::time_t tMoment, WORD& wTime, WORD& wDate)
{
    std::tm xUtc{};
    gmtime_r(&tMoment, &xUtc);
    const int iYear = xUtc.tm_year + 1900;
    if (iYear < 1980) {  // the format starts in 1980
        wTime = 0;
        // Month and day count from 1, so the earliest date is 33 (1980-01-01), not 0.
        wDate = WORD((0 << 9) | (1 << 5) | 1);
        return;
    }
    // Seconds are kept in steps of two: 12:25:05 gives 24576 + 800 + 2 = 25378.
    wTime = WORD(xUtc.tm_hour * 2048 + xUtc.tm_min * 32 + xUtc.tm_sec / 2);
    wDate = WORD((iYear - 1980) * 512 + (xUtc.tm_mon + 1) * 32 + xUtc.tm_mday);
}

bool DeflateFileInto(const WCHAR* pszSource, VZ_FileStream& xOutput, DWORD& dwCRC, DWORD& dwSize, DWORD& dwPacked)
{
    // The results stay zero on every failure; they are set only after all checks have passed.
    dwCRC = dwSize = dwPacked = 0;
    uint64_t uSize = 0;
    if (!Platform::GetFileSize(pszSource, uSize) || uSize > kLimit) return false;
    std::FILE* pFile = Platform::OpenFile(pszSource, "rb");
    if (!pFile) return false;
    z_stream z{};
    // Negative window bits make zlib write bare deflate data without its own header and trailer,
    // as a ZIP entry requires.
    if (deflateInit2(&z, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        std::fclose(pFile);
        return false;
    }
    std::vector<BYTE> xIn(kChunk), xOut(kChunk);
    DWORD dwRunning = 0xFFFFFFFF;
    uint64_t uRead = 0, uPacked = 0;
    bool bOk = true;
    int iFlush = Z_NO_FLUSH;
    while (bOk && iFlush != Z_FINISH) {
        const size_t uGot = std::fread(xIn.data(), 1, kChunk, pFile);
        if (std::ferror(pFile)) {
            bOk = false;
            break;
        }
        uRead += uGot;
        dwRunning = Crc32Update(dwRunning, xIn.data(), uGot);
        // A short read marks the end of the file. A source of exactly 65,536 bytes therefore takes
        // a second round with no input, which finishes the stream.
        iFlush = uGot < kChunk ? Z_FINISH : Z_NO_FLUSH;
        z.next_in = xIn.data();
        z.avail_in = static_cast<uInt>(uGot);
        int iResult = Z_OK;
        // A full output buffer may mean that more is pending, so deflate is called again until it
        // leaves room.
        do {
            z.next_out = xOut.data();
            z.avail_out = static_cast<uInt>(kChunk);
            iResult = deflate(&z, iFlush);
            // Z_BUF_ERROR is not a failure here: it only says that the previous call had already
            // drained everything.
            if (iResult == Z_STREAM_ERROR) {
                bOk = false;
                break;
            }
            const DWORD dwHave = DWORD(kChunk - z.avail_out);
            uPacked += dwHave;
            if (uPacked > kLimit || xOutput.Write(xOut.data(), dwHave) != dwHave) {
                bOk = false;
                break;
            }
        } while (z.avail_out == 0);
        if (bOk && iFlush == Z_FINISH && iResult != Z_STREAM_END) bOk = false;
    }
    // Errors in the loop break instead of returning, so the compressor and the file are released
    // here in every case.
    deflateEnd(&z);
    std::fclose(pFile);
    // A file that changed size while it was read is not the file that was listed.
    if (!bOk || uRead != uSize || uRead > kLimit) return false;
    dwCRC = dwRunning ^ 0xFFFFFFFF;
    dwSize = DWORD(uRead);
    dwPacked = DWORD(uPacked);
    return true;
}

bool WriteZipArchive(const std::vector<ResourcePackFile>& xFiles, const WCHAR* pszOutput)
{
    return WriteZipArchive(xFiles, pszOutput, std::time(nullptr));
}

bool WriteZipArchive(const std::vector<ResourcePackFile>& xFiles, const WCHAR* pszOutput, std::time_t tMoment)
{
    std::vector<Entry> xEntries;
    std::set<std::string> xNames;
    for (const ResourcePackFile& xFile : xFiles) {
        Entry e{&xFile, {}};
        if (!MakeZipStoredName(xFile.szStored, e.sName)) return false;
        if (!xNames.insert(e.sName).second) continue;  // the same name in another case
        xEntries.push_back(std::move(e));
    }
    // Counted after duplicates are dropped, since the end record has 16 bits for the number of
    // entries.
    if (xEntries.size() > kMaxEntries) return false;
    WORD wTime = 0, wDate = 0;
    ZipDosTime(tMoment, wTime, wDate);

    VZ_FileStream xOut;
    // Opened only after all names and the count have passed, so a bad list creates no file.
    if (!pszOutput || !xOut.OpenWrite(pszOutput)) return false;
    uint64_t uPosition = 0;
    for (Entry& e : xEntries) {
        e.dwOffset = DWORD(uPosition);
        bool bOk = WriteLocalHeader(xOut, e, wTime, wDate);
        bOk = bOk && DeflateFileInto(e.pxFile->szSource, xOut, e.dwCRC, e.dwSize, e.dwPacked);
        // A 5-character name with 20 packed bytes moves the position by 30 + 5 + 20 = 55, to where
        // the next local header starts.
        uPosition += kLocalSize + e.sName.size() + e.dwPacked;
        // The limit is tested first so that the 32-bit offsets below cannot be cut short. The last
        // seek returns to the end of the data; without it the next entry would overwrite this one.
        bOk = bOk && uPosition <= kLimit && xOut.Seek(e.dwOffset) && WriteLocalHeader(xOut, e, wTime, wDate) &&
              xOut.Seek(DWORD(uPosition));
        if (!bOk) {
            xOut.Discard();
            return false;
        }
    }
    // Built in memory first, because the end record needs its total size.
    Bytes xDirectory;
    for (const Entry& e : xEntries) {
        xDirectory.U32(kCentralSignature);
        xDirectory.U16(kVersion);
        SharedFields(xDirectory, e, wTime, wDate);
        xDirectory.U16(0);
        xDirectory.U16(0);
        xDirectory.U16(0);
        xDirectory.U32(0);
        xDirectory.U32(e.dwOffset);
        xDirectory.Text(e.sName);
    }
    Bytes xEnd;
    xEnd.U32(kEndSignature);
    xEnd.U16(0);
    xEnd.U16(0);
    xEnd.U16(WORD(xEntries.size()));
    xEnd.U16(WORD(xEntries.size()));
    xEnd.U32(DWORD(xDirectory.v.size()));
    // The directory starts where the last entry's data ended.
    xEnd.U32(DWORD(uPosition));
    xEnd.U16(0);
    if (uPosition + xDirectory.v.size() + kEndSize > kLimit || !Put(xOut, xDirectory) || !Put(xOut, xEnd) ||
        xOut.HasError()) {
        xOut.Discard();
        return false;
    }
    return xOut.Close();
}

bool ZipSingleFile(const WCHAR* pszSource, const WCHAR* pszOutput, const char* pszStored)
{
    ResourcePackFile xFile;
    if (!pszSource || !pszStored) return false;
    std::u16string_view sSource(pszSource);
    // Lengths must stay below MAX_PATH to leave room for the terminator in the fixed arrays.
    if (sSource.size() >= MAX_PATH || std::strlen(pszStored) >= MAX_PATH) return false;
    std::copy(sSource.begin(), sSource.end(), xFile.szSource);
    std::strcpy(xFile.szStored, pszStored);
    return WriteZipArchive({xFile}, pszOutput);
}

}  // namespace VZR
