// Reads fuzzed bytes as placed-tree records, a tree resource with its data, a tree
// description and wind settings: every reader must refuse bad input without crashing.
#include <cstdio>
#include <string>

#include "foundation/VZ_FileStream.h"
#include "fuzz/VZFuzzScratch.h"
#include "platform/VZPlatformText.h"
#include "platform/treekit/CSpeedTreeRT.h"
#include "scenery/trees/JXMPlacedSPT.h"
#include "scenery/trees/SpeedTreeWind.h"
#include "scenery/trees/VZ_ResSpeedTreeHeader.h"

using namespace VZR;

namespace {

const std::u16string& ScratchPath()
{
    static const std::u16string path = FuzzSupport::ScratchPathFor("tree", ".bin");
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CSpeedTreeRT tree;
    if (tree.LoadTree(data, unsigned(size))) tree.Compute(nullptr, 1, true);
    SpeedTreeWind wind;
    wind.ParseSettings(reinterpret_cast<const char*>(data), size);

    if (!FuzzSupport::WriteScratch(ScratchPath(), data, size)) return 0;
    VZ_FileStream stream;
    if (!stream.OpenRead(ScratchPath().c_str())) return 0;
    for (int i = 0; i < 16 && !stream.IsEOF(); ++i) {
        JXMPlacedSPT record;
        if (!record.Read(&stream)) break;
        JXMPlacedSPT::IsSafeTreeName(record.m_xData.szName);
    }
    stream.Seek(0);
    VZ_ResSpeedTreeHeader resource;
    resource.ReadWithData(&stream, DWORD(size));
    stream.Close();
    std::remove(Platform::ToUtf8(ScratchPath()).c_str());
    return 0;
}
