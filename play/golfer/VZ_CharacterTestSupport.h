// Test support of the golfer character's tests (test binaries only): a data root that holds
// the game's generated characters and objects archive beside clips the test writes, the model
// and texture managers on the headless device, a round whose answers the test sets, and the
// fixture of the tests that draw the golfer for eyes.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "foundation/VZ_PathUtils.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "play/golfer/IVZ_CharacterRound.h"
#include "play/golfer/VZ_GolferTestSupport.h"
#include "render/VZ_ModelManager.h"
#include "render/VZ_RenderTestSupport.h"
#include "render/VZ_ShadowTestScene.h"
#include "render/VZ_TextureManager.h"

namespace VZR::GolferTest {

struct FakeRound : IVZ_CharacterRound {
    bool begun = true;
    int club = 0;
    VZ_GolferIdleInputs idle;
    bool busy = false;
    bool aimMoved = false;
    bool freeze = true;
    bool seeThrough = false;

    bool VHasRoundBegun() const override { return begun; }
    int VGetClubInHand() const override { return club; }
    VZ_GolferIdleInputs VGetIdleInputs() const override { return idle; }
    bool VIsShotMeterBusy() const override { return busy; }
    bool VWasAimMovedThisFrame() const override { return aimMoved; }
    bool VFreezesAtImpact() const override { return freeze; }
    bool VIsGolferSeeThrough() const override { return seeThrough; }
};

// The data root for a character: "Characters" and "Sys\Objs.QXV" of the game, the table's clips
// in "Clips" (written by the test), the managers the character loads through.
class CharacterData {
public:
    explicit CharacterData(const std::string& root) : m_sRoot(root), m_sOldRoot(GetWorkingFolderPath())
    {
        namespace fs = std::filesystem;
        // Links left in a reused folder may name another build's content: made afresh.
        std::error_code error;
        const fs::path characters = fs::path(root) / "Characters", objects = fs::path(root) / "Sys" / "Objs.QXV";
        fs::remove(characters, error);
        fs::remove(objects, error);
        fs::create_symlink(GameFolder() / "Characters", characters, error);
        fs::create_directories(fs::path(root) / "Sys", error);
        fs::create_symlink(GameFolder() / "Sys" / "Objs.QXV", objects, error);
        SetWorkingFolderPath(Platform::ToUtf16(root).c_str());
        textures = std::make_unique<VZ_TextureManager>();
        models = std::make_unique<VZ_ModelManager>();
    }
    ~CharacterData()
    {
        ReleaseGolferAnimations();
        models.reset();
        if (textures) textures->ReleaseAll();
        textures.reset();
        SetWorkingFolderPath(m_sOldRoot.c_str());
    }
    CharacterData(const CharacterData&) = delete;
    CharacterData& operator=(const CharacterData&) = delete;

    // The table's rows from clips the test makes (overrides replace rows).
    void LoadTestClips(const std::map<int, VZ_AnimationSource>& overrides = {})
    {
        const std::filesystem::path clips = std::filesystem::path(m_sRoot) / "Clips";
        WriteTableClips(clips, overrides);
        ReleaseGolferAnimations();
        LoadGolferAnimationsFrom(Platform::ToUtf16(clips.string()).c_str());
    }
    // The table's rows from the game's own clips (rows without a file are empty).
    void LoadGameClips()
    {
        ReleaseGolferAnimations();
        LoadGolferAnimationsFrom(Platform::ToUtf16((GameFolder() / "Characters" / "Anims").string()).c_str());
    }

    std::unique_ptr<VZ_TextureManager> textures;
    std::unique_ptr<VZ_ModelManager> models;

private:
    std::string m_sRoot;
    std::u16string m_sOldRoot;
};

// The sunny shadow scene on the headless device, and the game's clips in a data root of the
// test's own (a scratch folder of the prefix).
class CharacterSceneFixture : public RenderTest::RenderingFixture {
protected:
    explicit CharacterSceneFixture(const char* scratchPrefix) : scratch(scratchPrefix) {}

    // Nothing is set up without a headless device: the caller skips when real is null.
    void SetUpScene(UINT width, UINT height)
    {
        SetUpModule(false, width, height);
        if (real == nullptr) return;
        ASSERT_TRUE(scene.SetUp(real, width, height));
        data = std::make_unique<CharacterData>(scratch.Path());
        data->LoadGameClips();
    }
    void TearDown() override
    {
        if (real != nullptr) scene.TearDown();
        data.reset();
        RenderingFixture::TearDown();
    }

    RenderTest::ShadowTestScene scene;
    TestSupport::ScopedTempFolder scratch;
    std::unique_ptr<CharacterData> data;
};

}  // namespace VZR::GolferTest
