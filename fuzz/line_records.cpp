// Reads fuzzed bytes as spline (HYB1) and water-line (WTRL) records with their control points,
// then rebuilds each line that was accepted so its curve, area test and self-crossing repair
// run on whatever points the bytes held.
#include <cstdio>
#include <memory>
#include <string>

#include "features/VZ_Hybrid.h"
#include "features/VZ_WaterLine.h"
#include "foundation/VZ_FileStream.h"
#include "fuzz/VZFuzzScratch.h"
#include "platform/VZPlatformText.h"

using namespace VZR;

namespace {

const std::u16string& ScratchPath()
{
    static const std::u16string path = FuzzSupport::ScratchPathFor("lines", ".bin");
    return path;
}

void Exercise(VZ_Hybrid& line)
{
    // Keep the work per input bounded: the curve sampling grows with the step count.
    if (line.m_uSegmentSteps > 16) line.m_uSegmentSteps = 16;
    line.m_iDrawable = 0;
    line.Rebuild(0);
    line.ContainsPoint(1.0f, 1.0f);
    line.ProjectPoint(VZ_Vector3(1.0f, 0.0f, 1.0f), nullptr, nullptr);
    line.RemoveSelfIntersections(nullptr, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16) return 0;
    if (!FuzzSupport::WriteScratch(ScratchPath(), data, size)) return 0;

    VZ_FileStream stream;
    if (!stream.OpenRead(ScratchPath().c_str())) return 0;
    if (std::unique_ptr<VZ_Hybrid> spline{VZ_Hybrid::Load(&stream, nullptr)}) Exercise(*spline);
    stream.Seek(0);
    if (std::unique_ptr<VZ_WaterLine> water{VZ_WaterLine::Load(&stream, nullptr)}) Exercise(*water);
    return 0;
}
