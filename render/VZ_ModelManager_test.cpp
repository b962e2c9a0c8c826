// The model manager: both file formats, the checks on outside bytes, the cache and the
// failure list.
#include "render/VZ_ModelManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "foundation/VZ_FileStream.h"
#include "foundation/VZ_PellweaveFile.h"
#include "foundation/VZ_ResourceList.h"
#include "platform/d3d9/VZD3D9TestDevice.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_Model.h"
#include "render/VZ_ModelTestSupport.h"
#include "render/VZ_ModelWriter.h"
#include "render/VZ_RenderTestSupport.h"
#include "render/VZ_TextureManager.h"

namespace VZR {
namespace {

using namespace ModelFormat;

// at() throws when the model has no mesh, so a test that wrongly gets an empty model stops there
// instead of reading past the list.
std::vector<VZ_MeshBatch> Batches(const VZ_Model& model)
{
    return model.m_apxMeshes.at(0)->GetBatches();
}

// GoogleTest builds a new fixture object for each test, so no test works on a manager that another
// one has filled.
class ModelManagerTest : public RenderTest::RenderingFixture {
protected:
    void SetUp() override
    {
        SetUpModule(false);
        folder = RenderTest::MakeTestFolder("models");
        // The two null arguments leave out the archive and the model to hold. The archive test
        // passes both, to a manager of its own.
        manager.Initialise(folder.c_str(), nullptr, nullptr);
    }
    void TearDown() override
    {
        // The models have to go first, while the rendering set-up they were loaded under is still
        // there; the base fixture takes that down next.
        manager.ReleaseAll();
        RenderTest::RenderingFixture::TearDown();
    }

    // The image is read from memory and needs no file at the path. The path still matters: the
    // model takes its name from it, and the golf cart test is refused because of it.
    VZ_Model* Load(const std::vector<BYTE>& image, DWORD flags = 0, const WCHAR* path = u"C:\\TEST.VZO")
    {
        return manager.LoadFromImage(path, nullptr, image.data(), image.size(), flags);
    }

    // EXPECT is used because ASSERT can only leave a function that returns void. After a failed
    // write the path is still returned, and the failure shows in the test's result.
    std::u16string Save(const char* name, const std::vector<BYTE>& image)
    {
        const std::u16string path = folder + u"/" + Platform::ToUtf16(name);
        EXPECT_TRUE(VZ_ModelWriter::SaveFile(path.c_str(), image));
        return path;
    }

    std::u16string folder;
    VZ_ModelManager manager;
};

// One source goes through both writers, so any difference between the two loaded models comes from
// the formats or their readers.
TEST_F(ModelManagerTest, CubeLoadsInBothFormatsWithItsMaterialRuns)
{
    const VZ_MeshSource cube = ModelTest::Cube();
    VZ_Model* container = Load(VZ_ModelWriter::WriteContainer(cube), 0, u"C:\\CUBE.VQ2");
    VZ_Model* object1 = Load(VZ_ModelWriter::WriteObject1({&cube}, 0), 0, u"C:\\CUBE.VZO");
    ASSERT_NE(container, nullptr);
    ASSERT_NE(object1, nullptr);
    // Sides of materials 0, 0, 1, 1, 0, 0: runs of 4, 4 and 4 faces.
    const std::vector<VZ_MeshBatch> runs = {{0, 0, 12}, {1, 12, 12}, {0, 24, 12}};
    // Batches are counted in indices, not faces: material, first index, index count. Four faces of
    // three indices make 12, so the runs start at 0, 12 and 24.
    EXPECT_EQ(Batches(*container), runs);
    EXPECT_EQ(Batches(*object1), runs);
    for (VZ_Model* model : {container, object1}) {
        const GeometryBuffer& mesh = *model->m_apxMeshes[0];
        // Each of the six sides has four vertices of its own, 24 in all, because corners shared
        // between sides need different normals. Two triangles a side give 12 faces and 36 indices.
        EXPECT_EQ(mesh.GetVertexCount(), 24u);
        EXPECT_EQ(mesh.GetIndexCount(), 36u);
        EXPECT_EQ(mesh.GetFVF(), DWORD{D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1});
        EXPECT_EQ(model->m_xBounds.m_vMax, VZ_Vector3(0.5f, 0.5f, 0.5f));
        ASSERT_NE(model->m_pxCollisionMesh, nullptr);
        EXPECT_EQ(model->m_pxCollisionMesh->GetCount(), 12);
    }
    // The name is the last part of the path, without the folder.
    EXPECT_EQ(container->m_sName, u"CUBE.VQ2");
}

TEST_F(ModelManagerTest, FaceRunsOfTheContainerFormat)
{
    VZ_MeshSource cube = ModelTest::Cube();
    // With five faces the last run is a single face, so it is closed by the end of the list and
    // not by a change of material.
    cube.faces.resize(5);
    const WORD materials[5] = {0, 0, 1, 1, 0};
    for (int f = 0; f < 5; ++f) cube.faces[f].wMaterial = materials[f];
    VZ_Model* model = Load(VZ_ModelWriter::WriteContainer(cube));
    ASSERT_NE(model, nullptr);
    // Two faces of material 0 give indices 0 to 5, two of material 1 give 6 to 11, and the last
    // face gives 12 to 14. Material 0 appears twice because only neighbouring faces are joined.
    EXPECT_EQ(Batches(*model), (std::vector<VZ_MeshBatch>{{0, 0, 6}, {1, 6, 6}, {0, 12, 3}}));
}

TEST_F(ModelManagerTest, TangentsGiveTheBumpVertexFormat)
{
    VZ_MeshSource cube = ModelTest::Cube();
    cube.tangents.assign(cube.vertices.size(), {{1, 0, 0}, {0, 0, 1}});
    VZ_Model* model = Load(VZ_ModelWriter::WriteContainer(cube));
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->m_apxMeshes[0]->HasTangentFrame());
    // Position 12, normal 12, colour 4 and one texture coordinate pair 8 make 36 bytes; tangent
    // and binormal add 12 each, which gives 60.
    EXPECT_EQ(model->m_apxMeshes[0]->GetStride(), 60u);
    // Now there are 23 frames for 24 vertices. The reader wants exactly one for each vertex and
    // refuses the whole model.
    cube.tangents.pop_back();
    EXPECT_EQ(Load(VZ_ModelWriter::WriteContainer(cube)), nullptr);
}

TEST_F(ModelManagerTest, Object1MeshesBoundsAndCollision)
{
    // The two meshes differ in size so that the results show their source: bounds of 0.5 can only
    // come from the first mesh, and collision bounds of 2 only from the last.
    VZ_MeshSource big = ModelTest::Cube({0, 0, 0, 0, 0, 0}, 2.0f);
    const VZ_MeshSource drawn = ModelTest::Cube();
    const std::vector<BYTE> image = VZ_ModelWriter::WriteObject1({&drawn, &big}, 0);
    // A triangle count of -1 stands for no collision mesh at all. Two-sided collision adds each of
    // the 12 triangles again with the opposite winding, hence 24.
    struct Case {
        DWORD flags;
        int triangles;
    } cases[] = {{0, 12}, {VZ_ModelManager::kTwoSidedCollision, 24}, {VZ_ModelManager::kNoCollision, -1}};
    for (const Case& c : cases) {
        VZ_Model* model = Load(image, c.flags);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->m_apxMeshes.size(), 2u);
        EXPECT_EQ(model->m_xBounds.m_vMax, VZ_Vector3(0.5f, 0.5f, 0.5f));
        if (c.triangles < 0) {
            EXPECT_EQ(model->m_pxCollisionMesh, nullptr);
        } else {
            ASSERT_NE(model->m_pxCollisionMesh, nullptr);
            EXPECT_EQ(model->m_pxCollisionMesh->GetCount(), c.triangles);
            EXPECT_EQ(model->m_pxCollisionMesh->GetBounds().m_vMax, VZ_Vector3(2, 2, 2));
        }
    }
}

TEST_F(ModelManagerTest, BadInputIsRefused)
{
    // Changes one index of one face and leaves the rest valid, so a refusal can only be due to
    // that index.
    auto withFace = [](WORD index) {
        VZ_MeshSource cube = ModelTest::Cube();
        cube.faces[3].awIndex[1] = index;
        return cube;
    };
    // Takes the change as a function, so a case can spoil any part of a skinned cube.
    auto withSkin = [](auto change) {
        VZ_MeshSource cube = ModelTest::SkinnedCube();
        change(cube);
        return cube;
    };
    // The cube's vertices are numbered 0 to 23, so 24 is the first index out of range.
    const VZ_MeshSource badFace = withFace(24);
    // The bone goes into slot 0 because every record uses at least one influence; a bad number in
    // an unused slot would not be looked at.
    const VZ_MeshSource badBone = withSkin([](VZ_MeshSource& m) { m.skin[5].auBones[0] = 2; });

    std::vector<BYTE> hugeMeshCount = VZ_ModelWriter::WriteObject1({}, 0);
    const DWORD huge = 0xFFFFFFFF;
    // The mesh count lies 12 bytes into the file header. The reader must refuse it before it
    // creates a single mesh.
    std::memcpy(hugeMeshCount.data() + 12, &huge, 4);
    const VZ_MeshSource cube = ModelTest::Cube();
    // The cube has three groups of 4 faces. With the first size set to 0xFFFFFFFF, a 32-bit sum
    // would wrap round to 7 and look harmless, so this case also holds the reader to a 64-bit sum.
    std::vector<BYTE> hugeGroups = VZ_ModelWriter::WriteObject1({&cube}, 0);
    // The first group size: after the 276-byte header, the 36-byte mesh header and 24 vertices.
    std::memcpy(hugeGroups.data() + 276 + 36 + 24 * 36, &huge, 4);
    std::vector<BYTE> zeroSection = VZ_ModelWriter::WriteContainer(cube);
    // The offsets are the file header (16), the section header (12), the object head (24), the
    // nested header (16), and then 8 bytes to the length field. A length of zero would keep the
    // reader on the same section.
    std::memset(zeroSection.data() + 16 + 12 + 24 + 16 + 8, 0, 4);  // the first nested length
    std::vector<BYTE> skinFirst = VZ_ModelWriter::WriteContainer(ModelTest::SkinnedCube());
    // Bones, vertices, faces, skin: swap in a copy whose skin comes before its vertices.
    {
        VZ_MeshSource skinned = ModelTest::SkinnedCube();
        // This mesh has bones and skin records but no vertices at all for the records to describe.
        VZ_MeshSource onlySkin;
        onlySkin.bones = skinned.bones;
        onlySkin.skin = skinned.skin;
        skinFirst = VZ_ModelWriter::WriteContainer(onlySkin);
    }

    // The truncated case keeps 400 bytes: 276 and 36 for the two headers leave 88, where the 24
    // vertices need 864.
    struct Case {
        const char* name;
        std::vector<BYTE> image;
    } cases[] = {
        {"face naming a vertex the mesh lacks (format 2)", VZ_ModelWriter::WriteContainer(badFace)},
        {"face naming a vertex the mesh lacks (format 1)", VZ_ModelWriter::WriteObject1({&badFace}, 0)},
        {"skin naming a bone the mesh lacks", VZ_ModelWriter::WriteContainer(badBone)},
        {"skin naming a bone the mesh lacks (format 1)", VZ_ModelWriter::WriteObject1({&badBone}, 0)},
        {"mesh count 0xFFFFFFFF", hugeMeshCount},
        {"group sizes beyond the file", hugeGroups},
        {"section shorter than its header", zeroSection},
        {"skin without vertices", skinFirst},
        {"truncated", std::vector<BYTE>(hugeGroups.begin(), hugeGroups.begin() + 400)},
        {"neither format", std::vector<BYTE>(64, 0x41)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Load(c.image), nullptr);
    }
    // A refused image must not leave a half-read model in the manager's count.
    EXPECT_EQ(manager.GetModelCount(), 0u);
}

TEST_F(ModelManagerTest, InfluenceCountsOutsideOneToFourAreReadAsTheNearest)
{
    // iRead is the count in the loaded record and iLargest the mesh's largest count. They differ
    // at the low end: a stored 0 or -3 is read as 1, while the largest stays 0. A stored 5 gives 4
    // for both.
    struct Case {
        const char* name;
        INT iStored;
        INT iRead;
        int iLargest;
    } cases[] = {{"none", 0, 1, 0}, {"negative", -3, 1, 0}, {"five", 5, 4, 4}, {"two", 2, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VZ_MeshSource cube = ModelTest::SkinnedCube();
        // All records get the same count, so the mesh's largest value cannot come from a record
        // left as it was.
        for (VZ_SkinRecord& record : cube.skin) record.iInfluences = c.iStored;
        for (int format = 1; format <= 2; ++format) {
            VZ_Model* model =
                Load(format == 1 ? VZ_ModelWriter::WriteObject1({&cube}, 0) : VZ_ModelWriter::WriteContainer(cube));
            ASSERT_NE(model, nullptr) << "format " << format;
            const GeometryBuffer& mesh = *model->m_apxMeshes[0];
            EXPECT_EQ(mesh.GetSkin()[0].iInfluences, c.iRead);
            EXPECT_EQ(mesh.GetMaxInfluences(), c.iLargest);
        }
    }
}

TEST_F(ModelManagerTest, BonesAfterUnskinnedVerticesAreRefused)
{
    // The writer puts bones first; move the vertices section in front of them.
    VZ_MeshSource vertices = ModelTest::Cube();
    // Without faces the image has just one nested section, the vertices, so the count of two set
    // below is right after the merge.
    vertices.faces.clear();
    std::vector<BYTE> a = VZ_ModelWriter::WriteContainer(vertices);
    VZ_MeshSource bones;
    bones.bones = ModelTest::SkinnedCube().bones;
    std::vector<BYTE> b = VZ_ModelWriter::WriteContainer(bones);
    // Append b's one nested section (its bones) to a's object section and fix the counts.
    const size_t nestedStart = 16 + 12 + 24 + 16;
    std::vector<BYTE> merged = a;
    merged.insert(merged.end(), b.begin() + nestedStart, b.end());
    // The object section's length includes its own header but not the 16-byte file header. With
    // the old length the reader would refuse the bones as lying past the section's end and never
    // reach the check meant here.
    const DWORD total = static_cast<DWORD>(merged.size() - 16);
    std::memcpy(merged.data() + 16 + 8, &total, 4);
    const DWORD two = 2;
    // This is the section count in the nested header. Left at one, the reader would stop after the
    // vertices and never see the bones.
    std::memcpy(merged.data() + 16 + 12 + 24 + 4, &two, 4);
    // The object flags said not skinned (the bone-less cube).
    EXPECT_EQ(Load(merged), nullptr);
}

TEST_F(ModelManagerTest, PhysicsNamedPointsAndAnimations)
{
    VZ_MeshSource cube = ModelTest::Cube();
    cube.physics = {0.2f, 0.3f};
    cube.namedPoints.push_back({"EndPoint", {0, -1, 0}});
    VZ_AnimationSource clip;
    clip.iBoneCount = 1;
    clip.frames.resize(2);
    cube.animations.push_back({u"Idle", clip});
    VZ_Model* model = Load(VZ_ModelWriter::WriteContainer(cube));
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->m_afPhysics[0], 0.2f);
    EXPECT_EQ(model->m_afPhysics[1], 0.3f);
    // Only two values, 8 bytes, are in the file, so the third keeps the value the model had before
    // reading.
    EXPECT_EQ(model->m_afPhysics[2], 0.05f);
    ASSERT_NE(model->FindNamedRecord("EndPoint"), nullptr);
    // Named points are matched by exact case, unlike the paths of models.
    EXPECT_EQ(model->FindNamedRecord("ENDPOINT"), nullptr);
    ASSERT_NE(model->GetAnimation(0), nullptr);
    EXPECT_EQ(model->GetAnimation(0)->GetFrameCount(), 2);
    EXPECT_EQ(model->m_axAnimations[0].name, u"Idle");
    // Index 1 is one past the only animation and gives null.
    EXPECT_EQ(model->GetAnimation(1), nullptr);

    cube.physics.assign(15, 9.0f);  // 60 bytes: only the block's 40 are taken
    model = Load(VZ_ModelWriter::WriteContainer(cube));
    ASSERT_NE(model, nullptr);
    for (float value : model->m_afPhysics) EXPECT_EQ(value, 9.0f);
}

TEST_F(ModelManagerTest, OneSharedModelPerPathInAnyCase)
{
    Save("Ball.vq2", VZ_ModelWriter::WriteContainer(ModelTest::Cube()));
    VZ_Model* first = manager.GetInFolder(u"Ball.vq2", nullptr, 0);
    ASSERT_NE(first, nullptr);
    // The second request differs in case and has a doubled separator, yet must lead to the same
    // cached model.
    VZ_Model* second = manager.Get((folder + u"\\\\BALL.VQ2").c_str(), 0);
    EXPECT_EQ(first, second);
    // Each request adds a reference, so each caller has to give its own back.
    EXPECT_EQ(first->GetReferenceCount(), 2);
    EXPECT_EQ(first->m_sName, u"BALL.VQ2");

    first->ReleaseReference();
    manager.PurgeUnreferenced();
    // first and second are the same object. One reference is left here, so the purge must keep the
    // model; the release below drops the last one.
    EXPECT_EQ(manager.GetModelCount(), 1u);
    second->ReleaseReference();
    manager.PurgeUnreferenced();
    EXPECT_EQ(manager.GetModelCount(), 0u);
}

TEST_F(ModelManagerTest, FailedPathsAreNotSearchedAgainUntilForgotten)
{
    const std::u16string missing = folder + u"\\LATER.VQ2";
    EXPECT_EQ(manager.Get(missing.c_str(), 0), nullptr);
    Save("LATER.VQ2", VZ_ModelWriter::WriteContainer(ModelTest::Cube()));
    EXPECT_EQ(manager.Get(missing.c_str(), 0), nullptr);  // remembered
    // Together with the missing path these make 32 remembered failures, and the first is still
    // known. One more pushes the oldest out, after which the path is searched again and the file
    // saved meanwhile is found.
    for (int i = 0; i < 31; ++i) manager.Get(Platform::FormatWide(u"%s\\NONE%d.VQ2", folder.c_str(), i).c_str(), 0);
    EXPECT_TRUE(manager.IsKnownFailure(missing.c_str()));
    manager.Get((folder + u"\\NONE99.VQ2").c_str(), 0);
    EXPECT_FALSE(manager.IsKnownFailure(missing.c_str()));
    VZ_Model* model = manager.Get(missing.c_str(), 0);
    ASSERT_NE(model, nullptr);
    model->ReleaseReference();
}

TEST_F(ModelManagerTest, GolfCartsAreNeverLoaded)
{
    const std::vector<BYTE> image = VZ_ModelWriter::WriteContainer(ModelTest::Cube());
    EXPECT_EQ(Load(image, 0, u"C:\\Objects\\Carts\\GolfCart2.VQ2"), nullptr);
    // A valid file lies at this path, so the null below is due to the name and not to a missing or
    // bad file.
    Save("GOLFCART1.VQ2", image);
    EXPECT_EQ(manager.GetInFolder(u"GOLFCART1.VQ2", nullptr, 0), nullptr);
}

TEST_F(ModelManagerTest, ModelsFromAnArchiveAndTheHeldModel)
{
    Save("QMark.VQ2", VZ_ModelWriter::WriteContainer(ModelTest::Cube()));
    const std::u16string archive = folder + u"\\Objs.QXV";
    {
        VZ_PellweaveFile writer;
        ASSERT_TRUE(writer.AddFile((folder + u"\\QMark.VQ2").c_str(), u"QMark.VQ2"));
        writer.SetOutputPath(archive.c_str());
        ASSERT_TRUE(writer.Write());
    }
    VZ_ModelManager held;
    held.Initialise(folder.c_str(), archive.c_str(), u"QMark.VQ2");
    ASSERT_NE(held.GetHeldModel(), nullptr);
    // The single reference is the manager's own, taken while it was initialised.
    EXPECT_EQ(held.GetHeldModel()->GetReferenceCount(), 1);
    VZ_Model* again = held.GetFromArchive(archive.c_str(), u"qmark.vq2", 0);
    EXPECT_EQ(again, held.GetHeldModel());
    EXPECT_EQ(held.GetFromArchive(archive.c_str(), u"NONE.VQ2", 0), nullptr);
    // The result of GetFromArchive above was not given back, and the count must still drop to
    // zero.
    held.ReleaseAll();
    EXPECT_EQ(held.GetModelCount(), 0u);
}

}  // namespace
}  // namespace VZR

namespace VZR {
namespace {

// Writes a 2 x 2 picture at the path (its folder must exist).
void SavePixelPicture(IDirect3DDevice9* device, const std::u16string& path)
{
    // An ASSERT that fails here leaves only this helper; the calling test goes on and then fails
    // on the missing picture.
    IDirect3DTexture9* pixel = nullptr;
    ASSERT_EQ(device->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pixel, nullptr), D3D_OK);
    Platform::Test::Held<IDirect3DSurface9> surface;
    pixel->GetSurfaceLevel(0, surface.Out());
    ASSERT_EQ(D3DXSaveSurfaceToFileW(path.c_str(), D3DXIFF_PNG, surface.Get(), nullptr, nullptr), D3D_OK);
    pixel->Release();
}

TEST_F(ModelManagerTest, CopiesKeepEveryByteButTheTextureNames)
{
    // A texture the manager finds in a sub-folder of its textures folder.
    const std::u16string textures = folder + u"/Textures";
    std::filesystem::create_directories(Platform::ToUtf8(textures) + "/Grass");
    SavePixelPicture(real, textures + u"/Grass/Blade.png");
    VZ_TextureManager texturesManager;
    texturesManager.Initialise(textures.c_str());

    VZ_MeshSource cube = ModelTest::Cube();
    // Only Blade.png exists below the textures folder. Unknown.png cannot be found, so its name
    // must be copied as it stands.
    cube.diffuse = {"Blade.png", "Unknown.png"};
    for (const auto& [name, image] : {std::pair{"COPY.VQ2", VZ_ModelWriter::WriteContainer(cube)},
                                      std::pair{"COPY.VZO", VZ_ModelWriter::WriteObject1({&cube}, 0)}}) {
        SCOPED_TRACE(name);
        const std::u16string source = Save(name, image);
        const std::u16string target = source + u".out";
        VZ_FileStream out;
        ASSERT_TRUE(out.OpenWrite(target.c_str()));
        ASSERT_TRUE(manager.CopyModelFile(source.c_str(), &out));
        // Closed before the copy is read back, so that all bytes are in the file.
        ASSERT_TRUE(out.Close());
        std::ifstream copied(Platform::ToUtf8(target), std::ios::binary);
        const std::vector<BYTE> bytes((std::istreambuf_iterator<char>(copied)), std::istreambuf_iterator<char>());
        // Names lie in fields of fixed size, so a longer path changes bytes inside the field but
        // not the file's length.
        ASSERT_EQ(bytes.size(), image.size());
        // Only the first name changed, to the path below the textures folder.
        size_t changed = 0, at = 0;
        // at keeps the first byte that differs. Blade.png becomes GRASS\BLADE.PNG, whose first
        // letter already differs, so at is the start of the name and the next check can read a
        // whole string from it.
        for (size_t i = 0; i < bytes.size(); ++i)
            if (bytes[i] != image[i] && changed++ == 0) at = i;
        EXPECT_GT(changed, 0u);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + at)), "GRASS\\BLADE.PNG");
        // The literal's closing zero is left out of the search by the - 1.
        EXPECT_NE(std::search(bytes.begin(), bytes.end(), std::begin("Unknown.png"), std::end("Unknown.png") - 1),
                  bytes.end());
    }
    VZ_FileStream out;
    ASSERT_TRUE(out.OpenWrite((folder + u"\\none.out").c_str()));
    EXPECT_FALSE(manager.CopyModelFile((folder + u"\\MISSING.VQ2").c_str(), &out));
    out.Discard();
    texturesManager.ReleaseAll();
}

TEST_F(ModelManagerTest, CollectedTexturesKeepTheirLoadFlags)
{
    // A skinned mesh's textures load with the device-limit flag; a course packs them with it.
    const std::u16string textures = folder + u"/Textures";
    std::filesystem::create_directories(Platform::ToUtf8(textures));
    SavePixelPicture(real, textures + u"/Skin.png");
    VZ_TextureManager texturesManager;
    texturesManager.Initialise(textures.c_str());
    VZ_MeshSource skinned = ModelTest::SkinnedCube();
    skinned.diffuse = {"Skin.png"};
    VZ_Model* model = Load(VZ_ModelWriter::WriteContainer(skinned), 0, u"C:\\SKINNED.VQ2");
    ASSERT_NE(model, nullptr);
    VZ_ResourceList list;
    model->CollectResources(&list);
    const auto& entries = list.Entries(VZ_ResourceList::kTextures);
    ASSERT_EQ(entries.size(), 1u);
    // The list entry's value carries the flags the texture was loaded with, here the one the
    // reader passes for skinned meshes.
    EXPECT_EQ(entries[0].value, INT(VZ_TextureManager::kDeviceLimit));
    manager.ReleaseAll();  // the model gives its texture back before the textures go
    texturesManager.ReleaseAll();
}

}  // namespace
}  // namespace VZR
