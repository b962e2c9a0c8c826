// Reads fuzzed bytes as the records of placed objects, borders, blend lines, water bodies and
// moving entities (with the model and path records that follow them), building each object
// that is accepted.
#include <cstdio>
#include <memory>
#include <string>

#include "features/JXMObj3D.h"
#include "features/VZ_BlendLine.h"
#include "features/VZ_Border.h"
#include "features/VZ_MovingEntity.h"
#include "features/VZ_MovingEntity_SaveData.h"
#include "features/VZ_Obj3D.h"
#include "features/VZ_WaterBodyEntry.h"
#include "foundation/VZ_FileStream.h"
#include "fuzz/VZFuzzScratch.h"
#include "platform/VZPlatformText.h"

using namespace VZR;

namespace {

const std::u16string& ScratchPath()
{
    static const std::u16string path = FuzzSupport::ScratchPathFor("placed", ".bin");
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16) return 0;
    if (!FuzzSupport::WriteScratch(ScratchPath(), data, size)) return 0;

    VZ_FileStream stream;
    if (!stream.OpenRead(ScratchPath().c_str())) return 0;
    JXMObj3D object;
    if (object.Read(&stream)) VZ_Obj3D placed(nullptr, object);
    stream.Seek(0);
    if (std::unique_ptr<VZ_Border> border{VZ_Border::Load(&stream, nullptr)}) border->Rebuild(0);
    stream.Seek(0);
    if (std::unique_ptr<VZ_BlendLine> blend{VZ_BlendLine::Load(&stream, nullptr)}) blend->Rebuild(0);
    stream.Seek(0);
    VZ_WaterBodyEntry entry;
    entry.Read(&stream, 0);
    stream.Seek(0);
    entry.ReadOld(&stream, 0);
    stream.Seek(0);
    VZ_MovingEntity_SaveData moving;
    if (moving.Read(&stream)) {
        if (std::unique_ptr<VZ_MovingEntity> mover{VZ_MovingEntity::Load(&stream, nullptr, moving, 0)}) {
            mover->StartMoving(0);
            for (int i = 0; i < 8; ++i) mover->StepPath(0.25f);
        }
    }
    return 0;
}
