// Reads fuzzed bytes as a run of saved records through the generic record reader and the
// header reader, with and without the tag check.
#include <cstdio>
#include <string>

#include "foundation/VZ_FileStream.h"
#include "foundation/VZ_SaveData.h"
#include "fuzz/VZFuzzScratch.h"
#include "platform/VZPlatformText.h"

using namespace VZR;

namespace {

class FuzzRecord : public VZ_SaveData {
public:
    struct Payload {
        INT aiWords[10];
        WCHAR szName[32];
    };
    FuzzRecord() : VZ_SaveData(16 + sizeof(Payload), "FUZZ", 3), m_xData{} {}
    Payload m_xData;

protected:
    BYTE* GetPayload() override { return reinterpret_cast<BYTE*>(&m_xData); }
};

const std::u16string& ScratchPath()
{
    static const std::u16string path = FuzzSupport::ScratchPathFor("record", ".bin");
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!FuzzSupport::WriteScratch(ScratchPath(), data, size)) return 0;

    VZ_FileStream stream;
    if (!stream.OpenRead(ScratchPath().c_str())) return 0;
    // Records one after another until one is refused or the bytes run out.
    for (int i = 0; i < 64 && !stream.IsEOF(); ++i) {
        FuzzRecord record;
        if (!record.Read(&stream)) break;
    }
    stream.Seek(0);
    FuzzRecord unchecked;
    const INT length = unchecked.ReadHeader(&stream, false);
    if (length > unchecked.GetSize() - 16) __builtin_trap();  // never more than the record holds
    return 0;
}
