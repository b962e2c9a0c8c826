// vzcourse: course files through the game's own loader and saves.
//
//   vzcourse info FILE                 kind, name, terrain size, holes and sections of a file
//   vzcourse resave IN OUT [GAMEDIR]   load, then the editor save
//   vzcourse publish IN OUT [GAMEDIR]  load, then publish as the game does (with GAMEDIR, the
//                                      textures, models, trees and map it uses are packed)
//   vzcourse import IN OUT             read a course file of the older format (".VZC") through
//                                      the game's importer, then the editor save
//   vzcourse build NAME OUTDIR TEMPLATES [GAMEDIR]
//                                      build the built-in course NAME; write "NAME.VJ2" and
//                                      "NAME.VJP" into OUTDIR (templates from the
//                                      surface-template folder TEMPLATES). With the game's
//                                      working folder GAMEDIR the placed models are found, the
//                                      course's map is drawn into its textures folder and the
//                                      published file packs the textures, models and trees it
//                                      uses (on a headless device; without one textures, models
//                                      and the map are left out)
//   vzcourse sample OUTDIR TEMPLATES [GAMEDIR]
//                                      build "Sample Links"
//
// A file that does not load prints its failure code and text and exits with 1.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "course/VZ_Course2.h"
#include "course/VZ_CourseRecords.h"
#include "course/VZ_GolfTemplate.h"
#include "course/VZ_GolfTemplateLibrary.h"
#include "course/VZ_ResourceRecords.h"
#include "features/VZ_Obj3D.h"
#include "course/VZ_WaterManager.h"
#include "features/VZ_LineServices.h"
#include "foundation/VZ_FileContainer.h"
#include "foundation/VZ_FileStream.h"
#include "foundation/VZ_PathUtils.h"
#include "foundation/VZ_ResourceList.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_HeadlessDeviceSource.h"
#include "render/VZ_ModelManager.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_StandardEffectFiles.h"
#include "render/VZ_TextureManager.h"
#include "scenery/trees/VZ_TreeResources.h"
#include "scenery/grass/VZ_Grass.h"
#include "terrain/VZ_QTNode.h"
#include "terrain/VZ_TriMesh.h"
#include "tools/vzcourse/VZBuiltInCourses.h"

using namespace VZR;

namespace {
// The terrain meshes read from the file: how many, their triangles, vertices and batches.
void PrintTerrainMeshes(VZ_Course2& course)
{
    std::vector<VZ_QTNode*> nodes;
    if (course.GetTerrain()) course.GetTerrain()->CollectMeshNodes(nodes, 0.0f);
    size_t vertices = 0, triangles = 0, surfaces = 0, blends = 0, overlays = 0;
    for (VZ_QTNode* node : nodes) {
        const VZ_TriMeshGeometry& geometry = node->m_pxTriMesh->GetGeometry();
        vertices += geometry.m_xVertices.size();
        triangles += geometry.m_xIndices.size() / 3;
        surfaces += geometry.m_xSurfaces.size();
        blends += geometry.m_xBlends.size();
        overlays += geometry.m_xOverlays.size();
    }
    std::printf("terrain meshes: %zu, %zu triangles, %zu vertices, batches %zu surface %zu blend %zu overlay\n",
                nodes.size(), triangles, vertices, surfaces, blends, overlays);
}

int Usage()
{
    std::fprintf(stderr, "usage: vzcourse info FILE | resave IN OUT [GAMEDIR] | publish IN OUT [GAMEDIR] |\n"
                         "       import IN OUT |\n"
                         "       sample OUTDIR TEMPLATES [GAMEDIR] | build NAME OUTDIR TEMPLATES [GAMEDIR]\n");
    return 2;
}

// The kind word of the file's header (0 when unreadable).
DWORD FileKind(const std::u16string& path)
{
    VZ_FileStream stream;
    VZ_Course2FileHeader header;
    if (!stream.OpenRead(path.c_str()) || !header.Read(&stream)) return 0;
    return header.m_xData.dwKind;
}

bool LoadOrSay(VZ_Course2& course, const std::u16string& path)
{
    DWORD kind = FileKind(path);
    if (kind != COURSE_KIND_PUBLISHED) kind = COURSE_KIND_EDITOR;
    const CourseLoadResult result = course.LoadFile(path.c_str(), kind, false);
    if (result == CourseLoadResult::Ok) return true;
    static const char* const kTexts[] = {"",
                                         "the header record is damaged",
                                         "the file is of another kind",
                                         "the section container is damaged",
                                         "a section header is damaged",
                                         "a section could not be read",
                                         "the file cannot be opened"};
    std::printf("failure %d: %s (%s)\n", static_cast<int>(result), VZ_Course2::FailureText(result),
                kTexts[static_cast<int>(result)]);
    return false;
}

std::string Narrow(const WCHAR* text)
{
    return Platform::ToUtf8(text);
}

size_t PlacedObjectCount(VZ_Course2& course)
{
    size_t n = 0;
    for (VZ_Entity* entity : course.GetRegistry()->GetEntities())
        if (auto* object = dynamic_cast<VZ_Obj3D*>(entity); object && object->GetKind() == PLACED_OBJ3D) ++n;
    return n;
}

// The Resources section's packed files by kind, the stream just after the section's header.
void PrintPacked(VZ_FileStream& stream, DWORD end)
{
    FileContainerHeader container;
    if (!container.Read(&stream)) return;
    size_t textures = 0, sounds = 0, objects = 0, trees = 0, other = 0;
    DWORD pos = container.dwFirstSection;
    for (DWORD i = 0; i < container.dwSectionCount && pos < end; ++i) {
        stream.Seek(pos);
        FileSectionHeader sub;
        if (!sub.Read(&stream, end)) break;
        textures += sub.dwID == ResourceSection::kTexture;
        sounds += sub.dwID == ResourceSection::kSound;
        objects += sub.dwID == ResourceSection::kObject;
        trees += sub.dwID == ResourceSection::kTree;
        other += sub.dwID == ResourceSection::kOther;
        pos += sub.dwLength;
    }
    std::printf("packed: %zu textures, %zu sounds, %zu objects, %zu trees, %zu other\n", textures, sounds, objects,
                trees, other);
}

int Info(const std::u16string& path)
{
    VZ_Course2 course;
    if (!LoadOrSay(course, path)) return 1;
    const DWORD kind = course.m_dwFileKind;
    std::printf("kind: %s (0x%08X)\n", kind == COURSE_KIND_PUBLISHED ? "published" : "editor", kind);
    std::printf("name: %s\n", Narrow(course.m_xSettings.m_xData.acName).c_str());
    std::printf("author: %s\n", Narrow(course.m_xSettings.m_xData.acAuthor).c_str());
    if (const VZ_QTNode* root = course.GetTerrain()) {
        VZ_AABB box;
        root->GetBounds(box);
        std::printf("terrain: %.0f x %.0f m, heights %.1f to %.1f m, %d levels\n", box.m_vMax.x - box.m_vMin.x,
                    box.m_vMax.z - box.m_vMin.z, box.m_vMin.y + 1.0f, box.m_vMax.y - 1.0f, root->GetMaxLevel());
    } else std::printf("terrain: none\n");
    std::printf("lines: %zu\n", course.GetLines().size());
    std::printf("water markers: %zu\n", course.GetWaterMarkers().size());
    PrintTerrainMeshes(course);
    std::printf("fly-by paths: %zu\n", course.m_xFlyBys.size());
    std::printf("trees: %zu, grass trees %zu\n", course.m_xTrees.size(), course.m_xGrassTrees.size());
    std::printf("placed objects: %zu\n", PlacedObjectCount(course));
    std::printf("packed files: %zu other\n", course.GetOtherResources().size());
    // The grass the file carries, as the program's grass read it.
    size_t cells = 0, growing = 0;
    if (VZ_Grass* grass = TGlobal<VZ_Grass>::Get())
        for (int row = 0; row < grass->GetCellsAcross(); ++row)
            for (int column = 0; column < grass->GetCellsAcross(); ++column, ++cells)
                growing += grass->GetCell(column, row)->m_pxSamples != nullptr;
    std::printf("grass: %zu cells, %zu growing\n", cells, growing);
    std::printf("map texture: %zu bytes\n", course.m_xCompositeTexture.size());
    for (const auto& hole : course.GetHoles()) {
        static const char* const kRanges[] = {"", ", driving range", ", chipping range", ", putting range"};
        const int kind = hole->m_iPracticeKind;
        std::printf("hole %d: par %d, length %.1f m, tees %zu, pins %zu, shot markers %zu, \"%s\"%s\n", hole->m_iNumber,
                    hole->GetPar(), hole->GetGuideLength(), hole->m_xTees.size(), hole->m_xPins.size(),
                    hole->m_xShotMarkers.size(), Narrow(hole->m_acName).c_str(),
                    kind >= 0 && kind <= 3 ? kRanges[kind] : ", practice kind unknown");
    }
    // The sections as they stand in the file.
    VZ_FileStream stream;
    stream.OpenRead(path.c_str());
    stream.Seek(48);
    FileContainerHeader container;
    container.Read(&stream);
    DWORD pos = container.dwFirstSection;
    for (DWORD i = 0; i < container.dwSectionCount; ++i) {
        stream.Seek(pos);
        FileSectionHeader section;
        if (!section.Read(&stream)) break;
        std::printf("section 0x%08X length %u\n", section.dwID, section.dwLength);
        if (section.dwID == CourseSection::kResources) PrintPacked(stream, pos + section.dwLength);
        pos += section.dwLength;
    }
    return 0;
}

// The game's working folder as the game sets it up for course files: resource folders, the
// texture and model managers and, when one can be made, a headless device to load and encode
// what a published course packs.
class GameFolder {
public:
    explicit GameFolder(const std::string& game) : m_source(64, 64)
    {
        VZ_ResourceFolders folders;
        const auto Set = [&](WCHAR* field, const std::string& path) {
            const std::u16string wide = Platform::ToUtf16(path);
            Platform::WideCopy(field, MAX_PATH, wide.c_str());
        };
        Set(folders.szResourceBase, game);
        Set(folders.szSecondResourceBase, game);
        Set(folders.szDataRoot, game + "/Sys");
        Set(folders.szTextures, game + "/Textures");
        Set(folders.szSounds, game + "/Sounds");
        VZ_ResourceList::SetFolders(folders);
        SetDataRootFolder(Platform::ToUtf16(game + "/Sys").c_str());
        if (m_source.Create()) {
            VZ_Rendering::SetDeviceSource(&m_source);
            // The areas' effect draws the course from above (its preview and map).
            VZ_StandardEffectFiles lines;
            for (int i = 0; i < VZ_StandardEffectFiles::kCount; ++i)
                lines.axEntries[i].bEnabled = i == VZ_StandardEffectFiles::kLines;
            m_bDevice = VZ_Rendering::Initialise(&lines) == 1;
        }
        if (!m_bDevice) std::fprintf(stderr, "vzcourse: no headless device: textures and models are not packed\n");
        m_textures.Initialise(Platform::ToUtf16(game + "/Textures").c_str());
        m_models.Initialise(Platform::ToUtf16(game).c_str(), nullptr, nullptr);
    }
    ~GameFolder()
    {
        m_models.ReleaseAll();
        m_textures.ReleaseAll();
        if (m_bDevice) {
            VZ_Rendering::ReleaseAll();
            VZ_Rendering::InvalidateDeviceObjects();
        }
        VZ_Rendering::SetDeviceSource(nullptr);
        m_source.Destroy();
        VZ_ResourceList::SetFolders(VZ_ResourceFolders());
        SetDataRootFolder(u"");
    }

private:
    VZ_HeadlessDeviceSource m_source;
    bool m_bDevice = false;
    VZ_TextureManager m_textures;
    VZ_ModelManager m_models;
};

// The map of the course's areas from above, as the composite map texture the settings name:
// written into the textures folder (beside the surface textures the course uses), so the
// published course packs it as the game's publish would. Nothing without a device.
void WriteCourseMap(VZ_Course2& course, const std::string& game, const std::string& name)
{
    std::vector<BYTE> png;
    if (game.empty() || !course.RenderMap(1024, 512, png)) return;
    const std::string file = name + " Map.png";
    VZ_FileStream out;
    const std::u16string path = Platform::ToUtf16(game + "/Textures/" + file);
    if (!out.OpenWrite(path.c_str()) || out.Write(png.data(), static_cast<DWORD>(png.size())) != png.size() ||
        !out.Close()) {
        std::fprintf(stderr, "vzcourse: could not write the course map %s\n", file.c_str());
        return;
    }
    Platform::WideCopy(course.m_xSettings.m_xData.acCompositeTexture, 260, Platform::ToUtf16(file).c_str());
}

// Publishes as the game's own publish does: the largest texture size the publish dialog
// offers, course type 0.
bool Publish(VZ_Course2& course, const std::u16string& path)
{
    return course.PublishFile(path.c_str(), 512, 0);
}

// Builds the built-in course of the name and writes "NAME.VJ2" and "NAME.VJP" into OUTDIR.
int Build(const std::string& name, const std::string& outDir, const std::string& templates, const std::string& game)
{
    const BuiltInCourse* builtIn = FindBuiltInCourse(name.c_str());
    if (!builtIn) {
        std::fprintf(stderr, "vzcourse: no built-in course is named \"%s\"\n", name.c_str());
        return 2;
    }
    std::unique_ptr<GameFolder> folder;
    if (!game.empty()) folder = std::make_unique<GameFolder>(game);
    VZ_GolfTemplate defaultTemplate;
    VZ_GolfTemplateLibrary library;
    library.Initialise(&defaultTemplate, Platform::ToUtf16(templates).c_str());
    // As in the game, a new line starts on the default surface: the boundary too, so its
    // unpainted ground is part of the terrain meshes.
    SetDefaultLineTemplate(&defaultTemplate);
    struct Reset {
        ~Reset() { SetDefaultLineTemplate(nullptr); }
    } reset;
    VZ_Course2 course;
    if (!builtIn->build(course)) {
        std::fprintf(stderr, "vzcourse: the surface templates in %s did not load\n", templates.c_str());
        return 1;
    }
    WriteCourseMap(course, game, name);
    const std::u16string editor = Platform::ToUtf16(outDir + "/" + name + ".VJ2");
    const std::u16string published = Platform::ToUtf16(outDir + "/" + name + ".VJP");
    if (!course.SaveEditorFile(editor.c_str()) || !Publish(course, published)) {
        std::fprintf(stderr, "vzcourse: could not write %s into %s\n", name.c_str(), outDir.c_str());
        return 1;
    }
    course.Reset();  // its entities hold models of the folder's manager
    return 0;
}

int Republish(const std::string& in, const std::string& out, const std::string& game, bool publish)
{
    std::unique_ptr<GameFolder> folder;
    if (!game.empty()) folder = std::make_unique<GameFolder>(game);
    VZ_GolfTemplate defaultTemplate;
    VZ_GolfTemplateLibrary library;
    library.Initialise(&defaultTemplate, u"");
    VZ_Course2 course;
    if (!LoadOrSay(course, Platform::ToUtf16(in))) return 1;
    const std::u16string path = Platform::ToUtf16(out);
    if (!(publish ? Publish(course, path) : course.SaveEditorFile(path.c_str()))) {
        std::fprintf(stderr, "vzcourse: could not write %s\n", out.c_str());
        return 1;
    }
    course.Reset();
    return 0;
}
// An older course file read through the game's importer and written with the editor save.
int Import(const std::string& in, const std::string& out)
{
    VZ_GolfTemplate defaultTemplate;
    VZ_GolfTemplateLibrary library;
    library.Initialise(&defaultTemplate, u"");
    VZ_Course2 course;
    if (!course.ImportOldCourseFromFile(Platform::ToUtf16(in).c_str())) {
        std::fprintf(stderr, "vzcourse: %s is not a course file of the older format that imports\n", in.c_str());
        return 1;
    }
    if (!course.SaveEditorFile(Platform::ToUtf16(out).c_str())) {
        std::fprintf(stderr, "vzcourse: could not write %s\n", out.c_str());
        return 1;
    }
    course.Reset();
    return 0;
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) return Usage();
    VZ_WaterManager water;
    // The game's publish packs the trees' files through the tree engine's hooks and writes the
    // grass through the program's grass; the tool installs the same.
    InstallTreeResourceHooks();
    struct GrassRelease {
        ~GrassRelease()
        {
            // Its own Release named outright, not through the course's grass interface: the
            // reference is what brings the library's one grass, and so the grass section's reader
            // and writer, into the tool.
            if (VZ_Grass* grass = TGlobal<VZ_Grass>::Get()) grass->VZ_Grass::Release();
        }
    } grassRelease;
    const std::string command = argv[1];
    if (command == "info" && argc == 3) {
        // The templates the file carries join a library, so the terrain meshes find theirs.
        VZ_GolfTemplate defaultTemplate;
        VZ_GolfTemplateLibrary library;
        library.Initialise(&defaultTemplate, u"");
        return Info(Platform::ToUtf16(argv[2]));
    }
    if (command == "sample" && (argc == 4 || argc == 5))
        return Build(kSampleCourseName, argv[2], argv[3], argc == 5 ? argv[4] : "");
    if (command == "build" && (argc == 5 || argc == 6))
        return Build(argv[2], argv[3], argv[4], argc == 6 ? argv[5] : "");
    if (command == "import" && argc == 4) return Import(argv[2], argv[3]);
    if ((command == "resave" || command == "publish") && (argc == 4 || argc == 5))
        return Republish(argv[2], argv[3], argc == 5 ? argv[4] : "", command == "publish");
    return Usage();
}
