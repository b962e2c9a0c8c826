/*
 * Generates the model tool's whole output tree. Meshes and clips are built in memory, turned into
 * bytes by VZ_ModelWriter and saved one file at a time, while textures and course objects are left
 * to their own writers. A failed write is remembered but doesn't stop the run, so one pass reports
 * every file it could not save. Folders have to exist before the saves that use them.
 */
#include "tools/vzmodel/VZModelContent.h"

#include <cstdio>
#include <filesystem>

#include "platform/VZPlatformText.h"
#include "render/VZ_ModelWriter.h"
#include "tools/vzmodel/VZModelCourseObjects.h"
#include "tools/vzmodel/VZModelGolfer.h"
#include "tools/vzmodel/VZModelObjFile.h"
#include "tools/vzmodel/VZModelTextures.h"

namespace VZR::VZModel {

namespace {

// Reports the failing path itself, so callers only need to fold the result into their own.
bool Save(const std::string& path, const std::vector<BYTE>& bytes)
{
    if (VZ_ModelWriter::SaveFile(Platform::ToUtf16(path).c_str(), bytes)) return true;
    std::fprintf(stderr, "vzmodel: cannot write %s\n", path.c_str());
    return false;
}

}  // namespace

// Each step stands left of "&& ok": the call is then made even after an earlier failure, and ok
// stays false once it has become false. Folder creation is different, since create_directories
// without an error code throws on failure.
bool WriteContent(const std::string& folder, const std::string& objFolder)
{
    const std::string objects = folder + "/Objs", characters = folder + "/Characters";
    for (const std::string& dir : {objects, characters + "/Anims"}) std::filesystem::create_directories(dir);
    bool ok = WriteTextures(folder + "/Textures/Objects", characters + "/Textures");

    // Kept in a named variable because the object writer takes the mesh by address.
    const VZ_MeshSource tee = MakeTee();
    ok = Save(objects + "/TEE.VZO", VZ_ModelWriter::WriteObject1({&tee}, 0)) && ok;
    const struct {
        const char* name;
        VZ_MeshSource mesh;
    } containers[] = {
        {"BALL.VQ2", MakeBall()},
        {"UnitCup.VQ2", MakeCup()},
        {"PIN.VQ2", MakeFlagstick()},
        {"MiniPin.VQ2", MakeMiniPin()},
        {"ShotMarker.VQ2", MakeShotMarker()},
        {"UnitCyl.VQ2", MakeUnitCylinder()},
        {"UnitCone.VQ2", MakeUnitCone()},
        {"QMark.VQ2", MakeQuestionMark()},
        {"panorama.vq2", MakePanorama()},
        {"DRIVER.VQ2", MakeClub(Club::Driver)},
        {"IRON.VQ2", MakeClub(Club::Iron)},
        {"PUTTER.VQ2", MakeClub(Club::Putter)},
    };
    for (const auto& c : containers) ok = Save(objects + "/" + c.name, VZ_ModelWriter::WriteContainer(c.mesh)) && ok;

    VZ_MeshSource camera;
    std::string error;
    if (ReadObjFile(objFolder + "/Camera.obj", camera, error)) {
        // Set after the read, so the saved model names this texture.
        camera.diffuse = {"Camera.PNG"};
        ok = Save(objects + "/CAMERA.VQ2", VZ_ModelWriter::WriteContainer(camera)) && ok;
    } else {
        std::fprintf(stderr, "vzmodel: Camera.obj: %s\n", error.c_str());
        ok = false;
    }

    // Objects is a separate folder from Objs, and the hut is saved before WriteCourseObjects would
    // create it.
    std::filesystem::create_directories(folder + "/Objects");
    ok = Save(folder + "/Objects/Hut.VQ2", VZ_ModelWriter::WriteContainer(MakeHut())) && ok;
    ok = WriteCourseObjects(folder) && ok;

    for (const GolferLook& look : GolferLooks())
        ok = Save(characters + "/" + look.model + ".VQ2", VZ_ModelWriter::WriteContainer(MakeGolfer(look))) && ok;
    // Row 26 names row 18's file: each file once.
    for (int row = 0; row < kGolferClipRows; ++row)
        if (row != GOLFER_ANIM_BUNKER_SWING_END_LOOP)
            ok = Save(characters + "/Anims/" + GolferClipFileName(row),
                      VZ_ModelWriter::WriteAnimationBlock(MakeGolferClip(row))) &&
                 ok;
    return ok;
}

}  // namespace VZR::VZModel
