/*
 * Serves one open file either as a reader or as a writer through a single buffer. For a reader the
 * buffer is a window of the file that starts at m_dwBufferStart; for a writer it holds bytes
 * waiting to go out. Seek changes only m_dwPosition, so the next read compares the position with
 * the window, and the next write compares it with m_dwPendingEnd. Reads that go through AfterRead
 * keep m_dwFileAt in step with the C file, which saves needless seeks. Opening closes whatever was
 * open before, and Close commits or abandons a writer's pending file.
 */
#include "foundation/VZ_FileStream.h"

#include <algorithm>
#include <cstring>

#include "platform/VZPlatformText.h"

namespace VZR {

namespace {

constexpr DWORD kCopyBlock = 2048;

}  // namespace

VZ_FileStream::VZ_FileStream() = default;

// The result of Close is lost here, so a writer that must know whether the save succeeded calls
// Close itself first.
VZ_FileStream::~VZ_FileStream()
{
    Close();
}

void VZ_FileStream::SetCapacity(DWORD size)
{
    if (m_pBuffer) return;
    // The capacity outlives Reset and so holds for later openings too.
    m_dwCapacity = std::max(size, kDefaultCapacity);
}

// Leaves m_bError and m_szPath alone, so HasError still answers after a failed Close; a successful
// opening clears the error.
void VZ_FileStream::Reset()
{
    m_pFile = nullptr;
    m_bWriting = false;
    m_dwPosition = 0;
    m_pBuffer.reset();
    m_dwBufferStart = 0;
    m_dwBuffered = 0;
    m_dwPendingEnd = 0;
    m_dwFileSize = 0;
    m_dwFileAt = 0;
    m_bFileAtKnown = false;
    m_bSeeked = false;
}

bool VZ_FileStream::Open(const WCHAR* path)
{
    // Runs before the path is checked, so even a failed opening ends the previous one and commits
    // its writer.
    Close();
    if (!path || !Platform::IsFile(path)) return false;
    std::FILE* file = Platform::OpenFile(path, "rb");
    if (!file) return false;
    Reset();
    m_pFile = file;
    m_bError = false;
    uint64_t size = 0;
    if (Platform::SeekFileToEnd(file) && Platform::TellFile(file, size))
        m_dwFileSize = static_cast<DWORD>(std::min<uint64_t>(size, 0xFFFFFFFF));
    Platform::SeekFile(file, 0);
    Platform::WideCopy(m_szPath, MAX_PATH, path);
    m_pBuffer.reset(new BYTE[m_dwCapacity]);
    return true;
}

bool VZ_FileStream::OpenRead(const WCHAR* path)
{
    return Open(path);
}

bool VZ_FileStream::OpenReadText(const WCHAR* path)
{
    return Open(path);
}

bool VZ_FileStream::OpenWrite(const WCHAR* path)
{
    Close();
    if (!path || !*path) return false;
    Platform::PendingFile pending;
    if (!Platform::BeginReplaceFile(path, pending)) return false;
    Reset();
    m_xPending = pending;
    m_pFile = pending.file;
    m_bWriting = true;
    m_bError = false;
    Platform::WideCopy(m_szPath, MAX_PATH, path);
    m_pBuffer.reset(new BYTE[m_dwCapacity]);
    return true;
}

bool VZ_FileStream::Close()
{
    if (!m_pFile) return true;
    bool ok = true;
    if (m_bWriting) {
        // m_bError must be asked as well: a failed flush drops its bytes, so a later flush with
        // nothing waiting succeeds although the file has a hole.
        ok = FlushWaiting() && !m_bError;
        if (ok) {
            ok = Platform::CommitReplaceFile(m_xPending);
        } else {
            Platform::AbandonReplaceFile(m_xPending);
        }
        m_xPending = Platform::PendingFile();
    } else {
        std::fclose(m_pFile);
    }
    if (!ok) m_bError = true;
    Reset();
    return ok;
}

bool VZ_FileStream::CloseStream()
{
    return Close();
}

void VZ_FileStream::Discard()
{
    if (!m_pFile) return;
    if (m_bWriting) {
        Platform::AbandonReplaceFile(m_xPending);
        m_xPending = Platform::PendingFile();
    } else {
        std::fclose(m_pFile);
    }
    Reset();
}

DWORD VZ_FileStream::Fill()
{
    // The window is moved and emptied before the seek, so a failure leaves no stale bytes that
    // look valid at the new position.
    m_dwBufferStart = m_dwPosition;
    m_dwBuffered = 0;
    if (!SeekForRead()) return 0;
    m_dwBuffered = static_cast<DWORD>(std::fread(m_pBuffer.get(), 1, m_dwCapacity, m_pFile));
    AfterRead(m_dwBuffered, m_dwCapacity);
    return m_dwBuffered;
}

DWORD VZ_FileStream::Read(void* destination, DWORD count)
{
    if (!destination || !m_pFile || m_bWriting) return 0;
    BYTE* out = static_cast<BYTE*>(destination);
    if (m_dwBuffered == 0 && count < m_dwCapacity) Fill();
    DWORD total = 0;
    // With a 65536-byte window from 0, a read of 100 at 65530 takes 6 bytes from the buffer,
    // refills from 65536 and takes the other 94.
    while (count > 0) {
        const DWORD windowEnd = m_dwBufferStart + m_dwBuffered;
        if (m_dwPosition >= m_dwBufferStart && m_dwPosition < windowEnd) {
            const DWORD take = std::min(count, windowEnd - m_dwPosition);
            std::memcpy(out, m_pBuffer.get() + (m_dwPosition - m_dwBufferStart), take);
            m_dwPosition += take;
            out += take;
            total += take;
            count -= take;
        }
        if (count >= m_dwCapacity) {
            // A whole buffer or more goes straight into the caller's memory: filling the
            // buffer first would only add a copy. The buffer keeps what it held.
            total += ReadDirect(out, count);
            break;
        }
        if (count > 0 && Fill() == 0) break;
    }
    return total;
}

DWORD VZ_FileStream::ReadDirect(BYTE* out, DWORD count)
{
    if (!SeekForRead()) return 0;
    const DWORD got = static_cast<DWORD>(std::fread(out, 1, count, m_pFile));
    AfterRead(got, count);
    m_dwPosition += got;
    return got;
}

bool VZ_FileStream::SeekForRead()
{
    return SeekFileTo(m_dwPosition);
}

bool VZ_FileStream::SeekFileTo(DWORD offset)
{
    // Sequential reads find the file where the last one left it: no seek, which would also
    // throw away the C library's read-ahead.
    if (m_bFileAtKnown && m_dwFileAt == offset) return true;
    m_bFileAtKnown = Platform::SeekFile(m_pFile, offset);
    m_dwFileAt = offset;
    if (!m_bFileAtKnown) m_bError = true;
    return m_bFileAtKnown;
}

const BYTE* VZ_FileStream::PeekRefill(DWORD count)
{
    if (!m_pFile || m_bWriting || count > m_dwCapacity) return nullptr;
    const DWORD windowEnd = m_dwBufferStart + m_dwBuffered;
    if (m_dwPosition >= m_dwBufferStart && m_dwPosition < windowEnd) {
        // The window's tail moves to the front and the file tops it up from where it ends:
        // sequential records crossing the buffer's end are not read from the file twice.
        const DWORD kept = windowEnd - m_dwPosition;
        // The two ranges can overlap when the tail is longer than the distance it moves, hence
        // memmove. With a full 65536-byte window from 0 and the position at 65500, 36 bytes are
        // kept and 65500 are asked for.
        std::memmove(m_pBuffer.get(), m_pBuffer.get() + (m_dwPosition - m_dwBufferStart), kept);
        m_dwBufferStart = m_dwPosition;
        m_dwBuffered = kept;
        if (SeekFileTo(windowEnd)) {
            const DWORD asked = m_dwCapacity - kept;
            const DWORD got = static_cast<DWORD>(std::fread(m_pBuffer.get() + kept, 1, asked, m_pFile));
            AfterRead(got, asked);
            m_dwBuffered += got;
        }
    } else {
        Fill();
    }
    // Both branches leave the window starting at the position, so the wanted bytes begin at the
    // front of the buffer.
    return count <= m_dwBuffered ? m_pBuffer.get() : nullptr;
}

void VZ_FileStream::AfterRead(DWORD got, DWORD asked)
{
    m_dwFileAt += got;
    if (got < asked) {
        // At the end or failed: the next read seeks again.
        m_bFileAtKnown = false;
        if (std::ferror(m_pFile)) {
            m_bError = true;
            // The C library's error flag stays set until cleared and would make a later short read
            // at the end of the file look like a failure; m_bError keeps the record.
            std::clearerr(m_pFile);
        }
    }
}

// Writes wherever the file stands, without seeking. This is right because Write flushes before it
// moves the file to a new position.
bool VZ_FileStream::FlushWaiting()
{
    if (m_dwBuffered == 0) return true;
    const size_t written = std::fwrite(m_pBuffer.get(), 1, m_dwBuffered, m_pFile);
    const bool ok = written == m_dwBuffered;
    m_dwBuffered = 0;
    if (!ok) m_bError = true;
    return ok;
}

DWORD VZ_FileStream::Write(const void* source, DWORD count)
{
    if (!source || !m_pFile || !m_bWriting || m_bError) return 0;
    const BYTE* in = static_cast<const BYTE*>(source);
    // After 100 bytes and Seek(0), 100 differs from 0: the 100 bytes are flushed, then the file
    // moves to 0. Seeking away and back with no write between leaves the two equal and costs
    // nothing.
    if (m_dwPendingEnd != m_dwPosition) {
        // A seek moved away: the waiting bytes go where they belong (the file stands there).
        if (!FlushWaiting() || !Platform::SeekFile(m_pFile, m_dwPosition)) {
            m_bError = true;
            return 0;
        }
        m_dwPendingEnd = m_dwPosition;
    }
    DWORD taken = 0;
    while (count > 0) {
        const DWORD take = std::min(count, m_dwCapacity - m_dwBuffered);
        std::memcpy(m_pBuffer.get() + m_dwBuffered, in, take);
        m_dwBuffered += take;
        m_dwPendingEnd += take;
        m_dwPosition += take;
        in += take;
        taken += take;
        count -= take;
        // Flushing as soon as the buffer is full leaves room at the top of the loop, so each pass
        // takes at least one byte. On failure the result is 0 even if earlier bytes of this call
        // were taken.
        if (m_dwBuffered == m_dwCapacity && !FlushWaiting()) return 0;
    }
    return taken;
}

bool VZ_FileStream::Seek(DWORD offset)
{
    if (offset != m_dwPosition) {
        m_dwPosition = offset;
        m_bSeeked = true;
    }
    return true;
}

DWORD VZ_FileStream::GetFileSize()
{
    if (!m_pFile) return 0;
    m_bFileAtKnown = false;
    uint64_t here = 0;
    uint64_t end = 0;
    if (!Platform::TellFile(m_pFile, here) || !Platform::SeekFileToEnd(m_pFile)) return 0;
    const bool known = Platform::TellFile(m_pFile, end);
    // A writer depends on this return, since its waiting bytes are written where the file stands.
    Platform::SeekFile(m_pFile, here);
    return known ? static_cast<DWORD>(std::min<uint64_t>(end, 0xFFFFFFFF)) : 0;
}

bool VZ_FileStream::IsEOF() const
{
    // OpenWrite leaves m_dwFileSize at 0, so this is true for a writer at any position.
    return !m_pFile || m_dwPosition >= m_dwFileSize;
}

bool VZ_FileStream::ReadLine(WCHAR* buffer, int length)
{
    if (!buffer || length <= 0 || !m_pFile || m_bWriting) return true;
    // Line reads go straight to the file from the position, whatever the buffer holds.
    m_bFileAtKnown = false;
    if (!Platform::SeekFile(m_pFile, m_dwPosition)) return true;
    int count = 0;
    DWORD consumed = 0;
    while (count < length - 1) {
        BYTE pair[2];
        const size_t got = std::fread(pair, 1, 2, m_pFile);
        consumed += static_cast<DWORD>(got);  // a lone last byte is passed over, not re-read forever
        if (got != 2) break;
        // Low byte first: 0x41 then 0x30 gives 0x3041.
        const WCHAR c = static_cast<WCHAR>(pair[0] | (pair[1] << 8));
        buffer[count++] = c;
        if (c == u'\n') break;
    }
    m_dwPosition += consumed;
    // With a length of 1 the loop never runs, and the buffer gets just the terminator.
    if (count == 0 && length > 1) return true;  // end of the file: the buffer stays as it was
    buffer[count] = 0;
    return true;
}

bool VZ_FileStream::ReadLineNarrow(char* buffer, int length)
{
    if (!buffer || length <= 0 || !m_pFile || m_bWriting) return true;
    const DWORD start = m_dwPosition;
    const DWORD got = Read(buffer, static_cast<DWORD>(length - 1));
    buffer[got] = 0;
    DWORD scanned = 0;
    // A carriage return ends the visible text but not the scan: "ab\rcd\n" gives "ab" and the
    // position still passes the line feed.
    while (scanned < got) {
        const char c = buffer[scanned++];
        if (c == '\r') {
            buffer[scanned - 1] = 0;
        } else if (c == '\n') {
            buffer[scanned - 1] = 0;
            break;
        }
    }
    // Read took a whole block, so the position is set back to the line's end. For "0\r\nEOF" it
    // goes from 6 to 3, and the next line usually comes from the buffer.
    m_dwPosition = start + scanned;
    return true;
}

bool VZ_FileStream::CopyFrom(VZ_FileStream& source, DWORD count)
{
    BYTE block[kCopyBlock];
    while (count > 0) {
        const DWORD want = std::min(count, kCopyBlock);
        const DWORD got = source.Read(block, want);
        // Blocks copied before the source ran dry stay in this stream: with 1990 bytes left and
        // 5000 asked, 1990 are written and the result is false.
        if (got == 0) return false;
        if (Write(block, got) != got) return false;
        count -= got;
    }
    return true;
}

}  // namespace VZR
