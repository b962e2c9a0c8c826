// vzmodel: makes the game's models, clips and their textures.
//
//   vzmodel content OUTDIR OBJDIR      every built-in model, clip and texture (see
//                                      VZModelContent.h) under OUTDIR; OBJDIR holds the
//                                      Wavefront sources
//   vzmodel sky OUTDIR                the members of Sky.QXV (see VZModelSky.h)
//   vzmodel grass OUTDIR              the members of Weeds.QXV (see VZModelGrass.h)
//   vzmodel rain OUTDIR               the members of Rain.QXV (see VZModelRain.h)
//   vzmodel obj IN.obj OUT [1|2] [TEXTURE]
//                                      one static object from a Wavefront file, in model
//                                      format 1 ("VZO1") or 2 (the default), with an optional
//                                      diffuse texture name
//
// Exit code 0 on success, 1 on bad arguments or a failure (with a message).
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/VZPlatformText.h"
#include "render/VZ_ModelWriter.h"
#include "tools/vzmodel/VZModelContent.h"
#include "tools/vzmodel/VZModelGrass.h"
#include "tools/vzmodel/VZModelMesh.h"
#include "tools/vzmodel/VZModelObjFile.h"
#include "tools/vzmodel/VZModelRain.h"
#include "tools/vzmodel/VZModelSky.h"

using namespace VZR;

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "content") == 0) return VZModel::WriteContent(argv[2], argv[3]) ? 0 : 1;
    if (argc == 3 && std::strcmp(argv[1], "sky") == 0) return VZModel::WriteSkyContent(argv[2]) ? 0 : 1;
    if (argc == 3 && std::strcmp(argv[1], "grass") == 0) return VZModel::WriteGrassContent(argv[2]) ? 0 : 1;
    if (argc == 3 && std::strcmp(argv[1], "rain") == 0) return VZModel::WriteRainContent(argv[2]) ? 0 : 1;
    if (argc >= 4 && argc <= 6 && std::strcmp(argv[1], "obj") == 0) {
        VZ_MeshSource mesh;
        std::string error;
        if (!VZModel::ReadObjFile(argv[2], mesh, error)) {
            std::fprintf(stderr, "vzmodel: %s: %s\n", argv[2], error.c_str());
            return 1;
        }
        VZModel::SortFacesByMaterial(mesh);
        if (argc == 6) mesh.diffuse = {argv[5]};
        const bool format1 = argc >= 5 && std::strcmp(argv[4], "1") == 0;
        const std::vector<BYTE> bytes =
            format1 ? VZ_ModelWriter::WriteObject1({&mesh}, 0) : VZ_ModelWriter::WriteContainer(mesh);
        if (!VZ_ModelWriter::SaveFile(Platform::ToUtf16(argv[3]).c_str(), bytes)) {
            std::fprintf(stderr, "vzmodel: cannot write %s\n", argv[3]);
            return 1;
        }
        return 0;
    }
    std::fprintf(stderr, "usage: vzmodel content OUTDIR OBJDIR | vzmodel sky OUTDIR | vzmodel grass OUTDIR | vzmodel "
                         "rain OUTDIR | vzmodel obj IN.obj OUT [1|2] [TEXTURE]\n");
    return 1;
}
