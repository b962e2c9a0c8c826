// Walks fuzzed bytes as a keyed section container, in memory and from a file, the way every
// reader does: both finders for the identifiers present, and a nested walk through the
// section headers' own bounded reads.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "foundation/VZ_FileContainer.h"
#include "foundation/VZ_FileStream.h"
#include "fuzz/VZFuzzScratch.h"
#include "platform/VZPlatformText.h"

using namespace VZR;

namespace {

const std::u16string& ScratchPath()
{
    static const std::u16string path = FuzzSupport::ScratchPathFor("container", ".bin");
    return path;
}

// Walks the container at the stream's position within limit, descending into sections that
// hold a container themselves.
void Walk(VZ_FileStream& stream, DWORD limit, int depth)
{
    FileContainerHeader header;
    if (depth > 4 || !header.Read(&stream)) return;
    DWORD position = header.dwFirstSection;
    for (DWORD i = 0; i < header.dwSectionCount; ++i) {
        stream.Seek(position);
        FileSectionHeader section;
        if (!section.Read(&stream, limit)) return;
        Walk(stream, position + section.dwLength, depth + 1);
        position += section.dwLength;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const DWORD length = static_cast<DWORD>(size);
    DWORD ids[3] = {0, 0x12345678, 0};
    if (size >= 24) std::memcpy(&ids[0], data + 20, 4);
    if (size >= 40) std::memcpy(&ids[2], data + size - 8, 4);
    for (DWORD id : ids) {
        DWORD got = 0;
        std::unique_ptr<BYTE[]> found(FindContainerSection(data, length, id, &got));
        if (found && got > 0) {
            volatile BYTE sink = found[got - 1];
            (void)sink;
        }
    }

    if (!FuzzSupport::WriteScratch(ScratchPath(), data, size)) return 0;
    for (DWORD id : ids) delete[] LoadContainerSection(ScratchPath().c_str(), id);
    VZ_FileStream stream;
    if (stream.OpenRead(ScratchPath().c_str())) Walk(stream, stream.GetFileSize(), 0);
    return 0;
}
