// VZ_FileStream: the buffered byte stream under every file the game reads or writes in
// pieces (course files and their sections, saved records, models, player files, language
// and container files, layout texts, DXF drawings).
//
// A 64 KB buffer (by default) sits between the caller and the file so the many 4-, 12- and
// 16-byte record reads and writes cost no system call each; a read of a whole buffer or more
// goes straight from the file into the caller's memory. Seeks are lazy: Seek only moves
// the position, and the next Read or Write decides whether the buffer can serve it. Writers
// use the pattern Tell, write a placeholder header, write the body, Seek back, rewrite the
// header, Seek to the end.
//
// Writing never touches the target file until Close: the bytes go to a temporary file beside
// it, which replaces the target only when every write, the flush and the close succeeded.
// A failed or discarded save leaves the old file as it was.
//
// Owner: whoever opens it. Thread: one thread at a time, no lock. Positions are byte offsets
// from the start of the file (32-bit). Reading and writing are not mixed on one opening.
#pragma once

#include <cstdio>
#include <memory>

#include "VZTypes.h"
#include "platform/VZPlatformFiles.h"

namespace VZR {

class VZ_FileStream {
public:
    static constexpr DWORD kDefaultCapacity = 0x10000;

    VZ_FileStream();
    ~VZ_FileStream();  // closes (and so commits a writer) like Close
    VZ_FileStream(const VZ_FileStream&) = delete;
    VZ_FileStream& operator=(const VZ_FileStream&) = delete;

    // Only while no buffer exists; sizes below 64 KB give 64 KB.
    void SetCapacity(DWORD size);

    // False unless the path names an existing file that can be opened.
    bool OpenRead(const WCHAR* path);
    bool OpenReadText(const WCHAR* path);
    // Starts a new file (or a replacement of an existing one) at the path.
    bool OpenWrite(const WCHAR* path);

    // Writes the waiting bytes and closes. For a writer, true only when every byte reached
    // the file and it replaced the target; on false the old file is untouched. Harmless on a
    // closed stream (true).
    bool Close();
    bool CloseStream();
    // Closes a writer without replacing the target (an abandoned save). Same as Close for a
    // reader.
    void Discard();

    // Bytes read; fewer than asked at the end of the file. 0 for a null destination, a
    // closed stream or a writer.
    DWORD Read(void* destination, DWORD count);
    // Bytes taken; 0 for a null source, a closed stream, a reader, or once a write failed.
    DWORD Write(const void* source, DWORD count);
    // The next count bytes from the position, in the stream's own buffer, for a reader that
    // decodes records in place instead of copying them out a field at a time. The buffer is
    // topped up from the file when they are not all in it. Null when count exceeds the
    // buffer's capacity, the file ends first, or the stream is closed or a writer. The
    // position does not move (Seek past what was used); the bytes stay valid until the next
    // Read or Peek.
    const BYTE* Peek(DWORD count)
    {
        const DWORD windowEnd = m_dwBufferStart + m_dwBuffered;
        if (!m_bWriting && m_dwPosition >= m_dwBufferStart && m_dwPosition <= windowEnd &&
            count <= windowEnd - m_dwPosition)
            return m_pBuffer.get() + (m_dwPosition - m_dwBufferStart);
        return PeekRefill(count);
    }

    // Moves the position only; nothing touches the file yet. Always true.
    bool Seek(DWORD offset);
    bool Skip(DWORD offset) { return Seek(offset); }  // the same, under the name readers use
    DWORD Tell() const { return m_dwPosition; }
    DWORD GetPosition() const { return m_dwPosition; }
    // The file's present size on disk (a writer's waiting bytes not counted); 0 when closed.
    DWORD GetFileSize();
    // True when closed or the position is at or past the size taken at opening.
    bool IsEOF() const;

    // One UTF-16 line (two bytes a character) from the position: up to length - 1
    // characters, ending after the first line feed (kept), then a terminator. At the end of
    // the file or on a closed stream the buffer is left as it was. Always true.
    bool ReadLine(WCHAR* buffer, int length);
    // One 8-bit line: carriage returns and the line feed become terminators; the position
    // moves past the line feed. Always zero-terminated within length; empty at the end.
    bool ReadLineNarrow(char* buffer, int length);

    // Copies count bytes from the source's position to this stream in 2048-byte blocks.
    // The source ends right behind the copied bytes. True when all of them were copied.
    bool CopyFrom(VZ_FileStream& source, DWORD count);

    bool IsOpen() const { return m_pFile != nullptr; }
    bool IsWriting() const { return m_bWriting; }
    // A read, write or flush failed since the stream was opened.
    bool HasError() const { return m_bError; }
    const WCHAR* GetPath() const { return m_szPath; }

private:
    bool Open(const WCHAR* path);
    DWORD Fill();                              // reader: refills the buffer from the position
    const BYTE* PeekRefill(DWORD count);       // reader: Peek when the buffer does not hold the bytes
    bool SeekFileTo(DWORD offset);             // reader: the file to offset, if not there
    DWORD ReadDirect(BYTE* out, DWORD count);  // reader: from the position into out, unbuffered
    bool SeekForRead();                        // reader: the file to the position, if not there
    void AfterRead(DWORD got, DWORD asked);    // reader: file offset and error after an fread
    bool FlushWaiting();                       // writer: writes the waiting bytes where they belong
    void Reset();

    std::FILE* m_pFile = nullptr;
    bool m_bWriting = false;
    DWORD m_dwPosition = 0;
    std::unique_ptr<BYTE[]> m_pBuffer;
    DWORD m_dwCapacity = kDefaultCapacity;
    DWORD m_dwBufferStart = 0;  // reader: file offset of the first buffered byte
    DWORD m_dwBuffered = 0;     // reader: valid bytes; writer: waiting bytes
    DWORD m_dwPendingEnd = 0;   // writer: file offset just past the waiting bytes
    DWORD m_dwFileSize = 0;     // reader: size at opening
    DWORD m_dwFileAt = 0;       // reader: where the file stands, when m_bFileAtKnown
    bool m_bFileAtKnown = false;
    bool m_bSeeked = false;
    bool m_bError = false;
    Platform::PendingFile m_xPending;  // writer: the temporary file and its target
    WCHAR m_szPath[MAX_PATH] = {};
};

}  // namespace VZR
