// Surface templates and the resources they hold: textures from the texture manager on the
// headless device, sounds from the sound manager on the null output, counted per holder.
#include "course/VZ_GolfTemplate.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "course/VZ_GolfTemplateLibrary.h"
#include "features/VZ_ParticleSystemTemplate.h"
#include "foundation/VZ_ResourceList.h"
#include "foundation/VZ_FileTestSupport.h"
#include "foundation/VZ_PathUtils.h"
#include "foundation/VZ_PellweaveFile.h"
#include "foundation/VZ_SoundEffectTable.h"
#include "foundation/VZ_SoundManager.h"
#include "foundation/VZ_SoundTestSupport.h"
#include "foundation/VZ_SoundWrapper.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_HeadlessDeviceSource.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_StandardEffectFiles.h"
#include "render/VZ_Texture.h"
#include "render/VZ_TextureManager.h"

using namespace VZR;
namespace fs = std::filesystem;

namespace {

// The shipped content: data/ of the source tree.
fs::path DataFolder()
{
    if (const char* env = std::getenv("VZ_TEST_DATA")) return env;
    return fs::path(VZ_SOURCE_ROOT) / "data";
}

std::u16string Wide(const fs::path& path)
{
    return Platform::ToUtf16(path.string());
}
std::string Narrow(const WCHAR* text)
{
    return Platform::ToUtf8(text);
}

// An uncompressed 32-bit TGA of one colour (BGRA bytes).
std::vector<BYTE> Tga(int width, int height, DWORD argb)
{
    std::vector<BYTE> out(18, 0);
    out[2] = 2;  // uncompressed true colour
    out[12] = static_cast<BYTE>(width);
    out[13] = static_cast<BYTE>(width >> 8);
    out[14] = static_cast<BYTE>(height);
    out[15] = static_cast<BYTE>(height >> 8);
    out[16] = 32;
    out[17] = 0x28;  // 8 alpha bits, rows top first
    for (int i = 0; i < width * height; ++i) {
        for (int shift : {0, 8, 16, 24}) out.push_back(static_cast<BYTE>(argb >> shift));
    }
    return out;
}

// The headless device source of the whole test binary, with a device of its own made once (a
// device that failed stays failed); null when no headless device can be made.
VZ_HeadlessDeviceSource* SharedHeadlessSource()
{
    static VZ_HeadlessDeviceSource source(64, 64);
    static const bool made = source.Create();
    return made ? &source : nullptr;
}

// A texture manager on the headless device over <scratch>/Textures and a sound manager on the
// null output over <scratch>/Sounds, both with a few files.
class TemplateResourcesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("VZ_HEADLESS", "1", 0);
        root = FileTest::ScratchPath("vztplres");
        fs::remove_all(root);
        fs::create_directories(root / "Textures" / "Sub");
        FileTest::WriteBytes(root / "Textures" / "Grass.tga", Tga(4, 4, 0xFF208040));
        FileTest::WriteBytes(root / "Textures" / "Sand.tga", Tga(2, 2, 0xFFC0B080));
        FileTest::WriteBytes(root / "Textures" / "Sub" / "Moved.tga", Tga(2, 2, 0xFF0000FF));
        const std::vector<BYTE> beep = SoundTest::MonoWave(SoundTest::Square(22050, 0.1f, 500.0f, 8000), 22050);
        ASSERT_TRUE(SoundTest::WriteBytes(root / "Sounds" / "GOLF" / "HIT.WAV", beep));
        ASSERT_TRUE(SoundTest::WriteBytes(root / "Sounds" / "GOLF" / "STEP.WAV", beep));

        VZ_HeadlessDeviceSource* source = SharedHeadlessSource();
        if (source == nullptr) GTEST_SKIP() << "no headless device";
        VZ_Rendering::SetDeviceSource(source);
        VZ_StandardEffectFiles none;
        for (auto& entry : none.axEntries) entry.bEnabled = FALSE;
        ASSERT_EQ(VZ_Rendering::Initialise(&none), 1);
        rendering = true;
        textures.Initialise(Wide(root / "Textures").c_str());
        sounds.Initialise(nullptr, Wide(root / "Sounds").c_str());
        ASSERT_TRUE(sounds.IsReady());
        sounds.SetMasterVolume(1.0f);
    }
    void TearDown() override
    {
        sounds.Shutdown();
        textures.ReleaseAll();
        if (rendering) {
            VZ_Rendering::ReleaseAll();
            VZ_Rendering::InvalidateDeviceObjects();
            VZ_Rendering::SetDeviceSource(nullptr);
        }
        SetDataRootFolder(nullptr);
        fs::remove_all(root);
    }

    // A template naming the texture and the two sounds.
    static void Name(VZ_GolfTemplate& t, const WCHAR* texture, const WCHAR* hit, const WCHAR* step)
    {
        t.SetTexturePath(texture);
        t.SetCollisionSoundPath(hit);
        t.SetFootstepSoundPath(step);
    }

    fs::path root;
    bool rendering = false;
    VZ_TextureManager textures;
    VZ_SoundManager sounds;
};

TEST_F(TemplateResourcesTest, ResolvedTemplatesShareCountedResources)
{
    VZ_GolfTemplate a, b;
    Name(a, u"Grass.tga", u"GOLF\\HIT.WAV", u"GOLF\\STEP.WAV");
    Name(b, u"grass.TGA", u"golf\\hit.wav", u"GOLF\\STEP.WAV");
    a.Resolve();
    b.Resolve();
    a.Resolve();  // already held: nothing more is counted

    VZ_Texture* grass = a.GetTexture();
    ASSERT_NE(grass, nullptr);
    EXPECT_NE(grass->GetTexture(), nullptr);
    EXPECT_EQ(b.GetTexture(), grass);
    EXPECT_EQ(grass->GetReferenceCount(), 2);
    EXPECT_EQ(textures.GetEntryCount(), 1u);
    EXPECT_EQ(std::u16string(a.GetTexturePath()), u"GRASS.TGA");  // relative to the textures folder

    VZ_SoundWrapper* hit = a.GetCollisionSound();
    VZ_SoundWrapper* step = a.GetFootstepSound();
    ASSERT_NE(hit, nullptr);
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(b.GetCollisionSound(), hit);
    EXPECT_EQ(b.GetFootstepSound(), step);
    EXPECT_EQ(hit->GetReferenceCount(), 2);
    EXPECT_EQ(step->GetReferenceCount(), 2);
    EXPECT_EQ(hit->GetFlags(), DWORD{0x20010 | DSBCAPS_CTRLVOLUME});
    EXPECT_EQ(step->GetFlags(), DWORD{0x20038 | DSBCAPS_CTRLVOLUME});
    EXPECT_EQ(hit->GetSound()->GetBufferCount(), 4u);
    EXPECT_EQ(std::u16string(a.GetCollisionSoundPath()), u"GOLF\\HIT.WAV");  // sound paths stay as given

    // A user's last Release gives the resources back; the manager frees them at its purge.
    a.ReleaseResources();
    EXPECT_EQ(a.GetTexture(), nullptr);
    EXPECT_EQ(a.GetCollisionSound(), nullptr);
    EXPECT_EQ(grass->GetReferenceCount(), 1);
    EXPECT_EQ(hit->GetReferenceCount(), 1);
    b.AddRef();
    b.Release();
    EXPECT_EQ(b.GetTexture(), nullptr);
    EXPECT_EQ(b.GetFootstepSound(), nullptr);
    textures.PurgeUnreferenced();
    sounds.ReleaseUnused();
    EXPECT_EQ(textures.GetEntryCount(), 0u);
    EXPECT_EQ(sounds.GetSoundCount(), 0u);
}

// A published course carries the surface's files with the load flags of what the template
// holds; a particle template's texture ships with the game and is not carried.
TEST_F(TemplateResourcesTest, CollectedResourcesCarryTheHeldFlags)
{
    VZ_GolfTemplate surface;
    Name(surface, u"Grass.tga", u"GOLF\\HIT.WAV", u"GOLF\\STEP.WAV");
    surface.Resolve();
    ASSERT_NE(surface.GetTexture(), nullptr);
    VZ_ResourceList list;
    surface.CollectResources(&list);
    const auto& texturesListed = list.Entries(VZ_ResourceList::kTextures);
    const auto& files = list.Entries(VZ_ResourceList::kFiles);
    ASSERT_EQ(texturesListed.size(), 1u);
    EXPECT_EQ(texturesListed[0].value, surface.GetTexture()->GetKind());
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].value, static_cast<INT>(surface.GetCollisionSound()->GetFlags()));
    EXPECT_EQ(files[1].value, static_cast<INT>(surface.GetFootstepSound()->GetFlags()));

    VZ_ParticleSystemTemplate particles;
    particles.SetTexturePath(u"Grass.tga");
    particles.Resolve();
    VZ_ResourceList none;
    particles.CollectResources(&none);
    EXPECT_TRUE(none.Entries(VZ_ResourceList::kTextures).empty());
    particles.ReleaseResources();
    surface.ReleaseResources();
}

TEST_F(TemplateResourcesTest, CopiesCountTheirOwnReferences)
{
    VZ_Texture* grass = nullptr;
    VZ_SoundWrapper* hit = nullptr;
    {
        VZ_GolfTemplate a;
        Name(a, u"Grass.tga", u"GOLF\\HIT.WAV", u"");
        a.Resolve();
        grass = a.GetTexture();
        hit = a.GetCollisionSound();
        ASSERT_NE(grass, nullptr);
        ASSERT_NE(hit, nullptr);

        VZ_GolfTemplate copy;
        copy.CopyFrom(a);
        EXPECT_EQ(copy.GetTexture(), grass);
        EXPECT_EQ(copy.GetCollisionSound(), hit);
        EXPECT_EQ(copy.GetFootstepSound(), nullptr);
        EXPECT_EQ(grass->GetReferenceCount(), 2);
        EXPECT_EQ(hit->GetReferenceCount(), 2);

        // Copying between two holders of the same texture leaves its count where it was.
        copy.CopyFrom(a);
        EXPECT_EQ(grass->GetReferenceCount(), 2);

        // The library's copy (Assign) holds its own counts too.
        VZ_GolfTemplate assigned;
        VZ_GolfTemplate::Assign(assigned, a);
        EXPECT_EQ(assigned.GetTexture(), grass);
        EXPECT_EQ(grass->GetReferenceCount(), 3);
        EXPECT_EQ(hit->GetReferenceCount(), 3);
    }
    // Every template gave its own count back when it went.
    EXPECT_EQ(grass->GetReferenceCount(), 0);
    EXPECT_EQ(hit->GetReferenceCount(), 0);
}

TEST_F(TemplateResourcesTest, WhatCannotBeLoadedStaysNull)
{
    VZ_GolfTemplate t;
    Name(t, u"Nowhere.tga", u"GOLF\\MISSING.WAV", u"NOWHERE\\STEP2.WAV");
    t.Resolve();
    EXPECT_EQ(t.GetTexture(), nullptr);
    EXPECT_EQ(t.GetCollisionSound(), nullptr);
    EXPECT_EQ(t.GetFootstepSound(), nullptr);
    EXPECT_EQ(std::u16string(t.GetTexturePath()), u"Nowhere.tga");  // kept for a later try
    EXPECT_EQ(textures.GetEntryCount(), 0u);
    EXPECT_EQ(sounds.GetSoundCount(), 0u);
    t.ReleaseResources();

    // Moved into a sub-folder of the textures folder: found there, the path follows it.
    VZ_GolfTemplate moved;
    moved.SetTexturePath(u"Moved.tga");
    moved.Resolve();
    ASSERT_NE(moved.GetTexture(), nullptr);
    EXPECT_EQ(std::u16string(moved.GetTexturePath()), u"SUB\\MOVED.TGA");
}

TEST_F(TemplateResourcesTest, ResourcesHandedToATemplate)
{
    VZ_GolfTemplate t;
    VZ_Texture* grass = textures.GetInFolder(u"Grass.tga", nullptr, 0);
    VZ_Texture* sand = textures.GetInFolder(u"Sand.tga", nullptr, 0);
    ASSERT_NE(grass, nullptr);
    ASSERT_NE(sand, nullptr);

    t.SetTexture(grass);  // the caller's count is handed over
    EXPECT_EQ(t.GetTexture(), grass);
    EXPECT_EQ(std::u16string(t.GetTexturePath()), u"GRASS.TGA");
    EXPECT_EQ(grass->GetReferenceCount(), 1);
    t.SetTexture(textures.GetInFolder(u"Grass.tga", nullptr, 0));  // the same again: still one count
    EXPECT_EQ(grass->GetReferenceCount(), 1);
    t.SetTexture(sand);
    EXPECT_EQ(grass->GetReferenceCount(), 0);
    EXPECT_EQ(sand->GetReferenceCount(), 1);
    t.SetTexture(nullptr);
    EXPECT_EQ(sand->GetReferenceCount(), 0);
    EXPECT_EQ(t.GetTexturePath()[0], 0);

    VZ_SoundWrapper* hit = sounds.LoadFromFolder(u"GOLF\\HIT.WAV", 0x20010, nullptr, 4);
    VZ_SoundWrapper* step = sounds.LoadFromFolder(u"GOLF\\STEP.WAV", 0x20038, nullptr, 4);
    ASSERT_NE(hit, nullptr);
    ASSERT_NE(step, nullptr);
    t.SetCollisionSound(hit, u"GOLF\\HIT.WAV");
    t.SetFootstepSound(step, u"GOLF\\STEP.WAV");
    EXPECT_EQ(t.GetCollisionSound(), hit);
    EXPECT_EQ(std::u16string(t.GetFootstepSoundPath()), u"GOLF\\STEP.WAV");
    EXPECT_EQ(hit->GetReferenceCount(), 1);
    // The same sound again with a new count: the held one is given back.
    EXPECT_EQ(sounds.LoadFromFolder(u"GOLF\\STEP.WAV", 0x20038, nullptr, 4), step);
    t.SetFootstepSound(step, u"GOLF\\STEP.WAV");
    EXPECT_EQ(step->GetReferenceCount(), 1);
    t.SetCollisionSound(nullptr, u"");
    t.SetFootstepSound(nullptr, u"");
    EXPECT_EQ(hit->GetReferenceCount(), 0);
    EXPECT_EQ(step->GetReferenceCount(), 0);
    EXPECT_EQ(t.GetCollisionSound(), nullptr);
    EXPECT_EQ(t.GetCollisionSoundPath()[0], 0);
}

TEST_F(TemplateResourcesTest, ManagersThatLetGoFirstAreNotTouched)
{
    VZ_GolfTemplate t;
    Name(t, u"Grass.tga", u"GOLF\\HIT.WAV", u"GOLF\\STEP.WAV");
    t.Resolve();
    ASSERT_NE(t.GetTexture(), nullptr);
    ASSERT_NE(t.GetCollisionSound(), nullptr);
    // Shutdown order of the application: the managers free everything while the default
    // template still holds its references.
    sounds.Shutdown();
    textures.ReleaseAll();
    t.ReleaseResources();
    EXPECT_EQ(t.GetTexture(), nullptr);
    EXPECT_EQ(t.GetCollisionSound(), nullptr);
    EXPECT_EQ(t.GetFootstepSound(), nullptr);
}

TEST_F(TemplateResourcesTest, ReplaceTextureByName)
{
    VZ_Texture* reference = nullptr;
    WCHAR name[MAX_PATH];
    Platform::WideCopy(name, MAX_PATH, u"Moved.tga");
    ReplaceTextureByName(reference, name);
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(std::u16string(name), u"SUB\\MOVED.TGA");  // written back relative to the textures folder
    EXPECT_EQ(reference->GetReferenceCount(), 1);
    EXPECT_EQ(reference->GetKind(), 0x13);

    VZ_Texture* const moved = reference;
    Platform::WideCopy(name, MAX_PATH, u"sub\\moved.tga");
    ReplaceTextureByName(reference, name);  // the one held: nothing changes
    EXPECT_EQ(reference, moved);
    EXPECT_EQ(moved->GetReferenceCount(), 1);
    EXPECT_EQ(std::u16string(name), u"sub\\moved.tga");

    Platform::WideCopy(name, MAX_PATH, u"Missing.tga");
    ReplaceTextureByName(reference, name);
    EXPECT_EQ(reference, nullptr);
    EXPECT_EQ(moved->GetReferenceCount(), 0);
    EXPECT_EQ(std::u16string(name), u"Missing.tga");

    Platform::WideCopy(name, MAX_PATH, u"Sand.tga");
    ReplaceTextureByName(reference, name);
    ASSERT_NE(reference, nullptr);
    VZ_Texture* const sand = reference;
    name[0] = 0;
    ReplaceTextureByName(reference, name);  // empty: only drops the reference
    EXPECT_EQ(reference, nullptr);
    EXPECT_EQ(sand->GetReferenceCount(), 0);
    ReplaceTextureByName(reference, name);
    EXPECT_EQ(reference, nullptr);
}

// The shipped surface templates name sounds of the sound-effect table, which the game loads
// from Snds.QXV; resolving a template must find those very sounds, not look for loose files.
TEST_F(TemplateResourcesTest, ShippedTemplatesFindTheEffectTableSounds)
{
    const fs::path shipped = DataFolder() / "Templates" / "Golf";
    ASSERT_TRUE(fs::is_directory(shipped)) << shipped;

    // Which rows the shipped templates name.
    auto rowOf = [](const WCHAR* path) {
        for (int row = 0; row < VZ_SoundEffectTable::kRowCount; ++row) {
            if (Platform::WideCompareNoCase(VZ_SoundEffectTable::GetRowName(row), path) == 0) return row;
        }
        return -1;
    };
    std::vector<std::u16string> names;
    std::set<int> rows;
    for (const auto& entry : fs::directory_iterator(shipped)) {
        VZ_GolfTemplate t;
        ASSERT_TRUE(t.LoadXML(Wide(entry.path()).c_str())) << entry.path();
        names.push_back(Wide(entry.path().stem()));
        for (const WCHAR* path : {t.GetCollisionSoundPath(), t.GetFootstepSoundPath()}) {
            ASSERT_NE(path[0], 0) << entry.path();
            const int row = rowOf(path);
            ASSERT_GE(row, 0) << entry.path() << ": " << Narrow(path) << " is no sound of the effect table";
            rows.insert(row);
        }
    }
    ASSERT_FALSE(names.empty());

    // A sound archive with those rows, loaded as at start-up.
    VZ_PellweaveFile writer;
    const std::vector<BYTE> wave = SoundTest::MonoWave(SoundTest::Square(22050, 0.05f, 800.0f, 8000), 22050);
    ASSERT_TRUE(SoundTest::WriteBytes(root / "wave.wav", wave));
    for (int row : rows) {
        WCHAR member[MAX_PATH];
        ASSERT_TRUE(VZ_SoundEffectTable::MakeMemberName(row, member, MAX_PATH));
        ASSERT_TRUE(writer.AddFile(Wide(root / "wave.wav").c_str(), member));
    }
    writer.SetOutputPath(Wide(root / "Snds.QXV").c_str());
    ASSERT_TRUE(writer.Write());
    SetDataRootFolder(Wide(root).c_str());
    VZ_SoundEffectTable::LoadAll();
    const size_t loaded = sounds.GetSoundCount();
    ASSERT_EQ(loaded, rows.size());

    {
        VZ_GolfTemplate defaultTemplate;
        VZ_GolfTemplateLibrary library;
        library.Initialise(&defaultTemplate, Wide(shipped).c_str());
        for (const std::u16string& name : names) {
            VZ_GolfTemplate* t = library.FindOrLoad(name.c_str());
            ASSERT_NE(t, nullptr) << Narrow(name.c_str());
            t->Resolve();
            VZ_SoundWrapper* hit = VZ_SoundEffectTable::GetSound(rowOf(t->GetCollisionSoundPath()));
            VZ_SoundWrapper* step = VZ_SoundEffectTable::GetSound(rowOf(t->GetFootstepSoundPath()));
            ASSERT_NE(hit, nullptr);
            EXPECT_EQ(t->GetCollisionSound(), hit) << Narrow(name.c_str());
            EXPECT_EQ(t->GetFootstepSound(), step) << Narrow(name.c_str());
        }
        EXPECT_EQ(sounds.GetSoundCount(), loaded);  // nothing loaded beside the table
    }
    // The templates gave their counts back; the table still holds its own.
    VZ_SoundEffectTable::ReleaseAll();
    sounds.ReleaseUnused();
    EXPECT_EQ(sounds.GetSoundCount(), 0u);
}

// Without the managers (tools, or before start-up made them) nothing is loaded or released.
TEST(GolfTemplateResources, NoManagersNoResources)
{
    ASSERT_EQ(TGlobal<VZ_TextureManager>::Get(), nullptr);
    ASSERT_EQ(TGlobal<VZ_SoundManager>::Get(), nullptr);
    VZ_GolfTemplate t;
    t.SetCollisionSoundPath(u"GOLFBALL\\[VZR] ROUGHHIT.WAV");
    t.Resolve();
    EXPECT_EQ(t.GetTexture(), nullptr);
    EXPECT_EQ(t.GetCollisionSound(), nullptr);
    EXPECT_EQ(std::u16string(t.GetTexturePath()), u"Default Grass.tga");
    WCHAR name[MAX_PATH] = u"Grass.tga";
    VZ_Texture* reference = nullptr;
    ReplaceTextureByName(reference, name);
    EXPECT_EQ(reference, nullptr);
}

}  // namespace
