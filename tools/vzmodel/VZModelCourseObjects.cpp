/*
 * Holds the table of placeable course models and writes them with their textures and pictures. The
 * table pairs each file name with a maker function, so listing the objects builds no mesh;
 * WriteCourseObjects calls each maker as it reaches that entry. Failures are gathered and the
 * remaining files are still attempted.
 */
#include "tools/vzmodel/VZModelCourseObjects.h"

#include <cstdio>
#include <filesystem>

#include "platform/VZPlatformText.h"
#include "render/VZ_ModelWriter.h"
#include "tools/vzmodel/VZModelImage.h"

namespace VZR::VZModel {

// Built on the first call and kept until the program ends, so the reference stays valid; C++ makes
// this initialisation safe between threads.
const std::vector<CourseObject>& CourseObjects()
{
    static const std::vector<CourseObject> objects = {
        {"Bench.VQ2", MakeBench},
        {"Ball Washer.VQ2", MakeBallWasher},
        {"Tee Marker Red.VQ2", MakeTeeMarkerRed},
        {"Tee Marker White.VQ2", MakeTeeMarkerWhite},
        {"Tee Marker Yellow.VQ2", MakeTeeMarkerYellow},
        {"Tee Marker Blue.VQ2", MakeTeeMarkerBlue},
        {"Hole Sign.VQ2", MakeSign},
        {"Boulder.VQ2", MakeBoulder},
        {"Rocks.VQ2", MakeRocks},
        {"Footbridge.VQ2", MakeFootbridge},
        {"Goose.VQ2", MakeGoose},
        {"Grass/Reeds.VQ2", MakeReeds},
        {"Grass/Tuft.VQ2", MakeTuft},
        {"Grass/Wild Flowers.VQ2", MakeWildFlowers},
        {"Grass/Shrub.VQ2", MakeShrub},
    };
    return objects;
}

bool WriteCourseObjects(const std::string& folder)
{
    const std::string objects = folder + "/Objects", textures = folder + "/Textures";
    // Grass needs its own folder because table names may contain one: "Grass/Tuft.VQ2" is saved as
    // Objects/Grass/Tuft.VQ2.
    for (const std::string& dir : {objects + "/Grass", textures + "/Objects"}) std::filesystem::create_directories(dir);
    bool ok = true;
    for (const CourseObject& object : CourseObjects()) {
        const std::string path = objects + "/" + object.file;
        if (VZ_ModelWriter::SaveFile(Platform::ToUtf16(path).c_str(), VZ_ModelWriter::WriteContainer(object.make())))
            continue;
        std::fprintf(stderr, "vzmodel: cannot write %s\n", path.c_str());
        ok = false;
    }
    ok = WriteFurnitureTextures(textures + "/Objects") && ok;
    ok = WriteGrassObjectTextures(textures + "/Objects") && ok;
    Image goose(256, 256);
    PaintGoose(goose);
    ok = goose.SavePng(textures + "/Objects/Goose.PNG") && ok;
    ok = WritePictures2D(textures) && ok;
    // 1024 by 512 gives the 2 : 1 shape the plan is painted for.
    Image plan(1024, 512);
    PaintCoursePlan(plan);
    ok = plan.SavePng(textures + "/Course Plan.PNG") && ok;
    return ok;
}

}  // namespace VZR::VZModel
