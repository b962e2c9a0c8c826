// The golfers on screen: eight characters' per-frame update (the clip sampled into the bones,
// root motion, events, the skeleton and the processor skinning) while they swing, and the
// swing path the shot meter samples (41 points and two tables of 300 rows). Over the game's
// golfer model, clubs and clips: the build's game folder, or VZ_GAME_DIR when set.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/VZBenchSupport.h"
#include "foundation/VZ_PathUtils.h"
#include "play/golfer/IVZ_CharacterRound.h"
#include "play/golfer/VZ_Character.h"
#include "render/VZ_ModelManager.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_TextureManager.h"

namespace {

using namespace VZR;

constexpr int kGolfers = 8;

struct SwingingRound : IVZ_CharacterRound {
    bool VHasRoundBegun() const override { return true; }
    int VGetClubInHand() const override { return 0; }
    VZ_GolferIdleInputs VGetIdleInputs() const override { return {}; }
    bool VIsShotMeterBusy() const override { return true; }
    bool VWasAimMovedThisFrame() const override { return false; }
    bool VFreezesAtImpact() const override { return false; }
    bool VIsGolferSeeThrough() const override { return false; }
};

std::filesystem::path GameFolder()
{
    const char* given = std::getenv("VZ_GAME_DIR");
    return given != nullptr ? std::filesystem::path(given) : Bench::GameDataRoot().parent_path();
}

// The headless device, the managers and the table over the game's content for one benchmark.
class Stage {
public:
    Stage() : m_sOldRoot(GetWorkingFolderPath())
    {
        m_bDevice = m_xSource.Create();
        if (m_bDevice) {
            VZ_Rendering::SetDeviceSource(&m_xSource);
            VZ_StandardEffectFiles none;
            for (auto& entry : none.axEntries) entry.bEnabled = FALSE;
            VZ_Rendering::Initialise(&none);
        }
        SetWorkingFolderPath(Platform::ToUtf16(GameFolder().string()).c_str());
        m_pxTextures = std::make_unique<VZ_TextureManager>();
        m_pxModels = std::make_unique<VZ_ModelManager>();
        LoadGolferAnimations();
    }
    ~Stage()
    {
        ReleaseGolferAnimations();
        m_pxModels->ReleaseAll();
        m_pxModels.reset();
        m_pxTextures->ReleaseAll();
        m_pxTextures.reset();
        SetWorkingFolderPath(m_sOldRoot.c_str());
        if (m_bDevice) {
            VZ_Rendering::ReleaseAll();
            VZ_Rendering::InvalidateDeviceObjects();
            VZ_Rendering::SetDeviceSource(nullptr);
            m_xSource.device->Release();
            m_xSource.d3d->Release();
        }
    }
    // A shown golfer of the round, or null when the content is not there.
    std::unique_ptr<VZ_Character> MakeGolfer(float x)
    {
        auto c = std::make_unique<VZ_Character>(nullptr, u"Male 01.VQ2", 0);
        if (c->GetModel() == nullptr || !HasSwingEvents(GetGolferAnimation(GOLFER_ANIM_DRIVER_SWING_PART1)))
            return nullptr;
        c->SetRound(&m_xRound);
        c->ClearFlags(VZ_ENTITY_HIDDEN);
        c->SetPosition(VZ_Vector3(x, 0.0f, 0.0f));
        return c;
    }

private:
    Bench::HeadlessSource m_xSource{256, 256};
    bool m_bDevice = false;
    std::u16string m_sOldRoot;
    std::unique_ptr<VZ_TextureManager> m_pxTextures;
    std::unique_ptr<VZ_ModelManager> m_pxModels;
    SwingingRound m_xRound;
};

void BM_EightGolfersUpdate(benchmark::State& state)
{
    Stage stage;
    std::vector<std::unique_ptr<VZ_Character>> golfers;
    for (int i = 0; i < kGolfers; ++i)
        if (auto c = stage.MakeGolfer(2.0f * static_cast<float>(i))) golfers.push_back(std::move(c));
    if (golfers.size() != kGolfers) {
        state.SkipWithError("the golfer's model or swing is missing from the game folder");
        return;
    }
    for (size_t i = 0; i < golfers.size(); ++i) {
        golfers[i]->PlayAnimation(GOLFER_ANIM_DRIVER_SWING_PART1, true);
        golfers[i]->Advance(0.1f * static_cast<float>(i));  // each at another moment
    }
    DWORD events = 0;
    for (auto _ : state) {
        for (auto& golfer : golfers) {
            golfer->Advance(1.0f / 60.0f);
            events |= golfer->GetEvents();
        }
        benchmark::DoNotOptimize(events);
    }
    state.SetItemsProcessed(state.iterations() * kGolfers);
}
BENCHMARK(BM_EightGolfersUpdate)->Unit(benchmark::kMicrosecond);

void BM_SampleSwingPath(benchmark::State& state)
{
    Stage stage;
    auto golfer = stage.MakeGolfer(0.0f);
    if (golfer == nullptr) {
        state.SkipWithError("the golfer's model or swing is missing from the game folder");
        return;
    }
    auto path = std::make_unique<VZ_SwingPath>();
    for (auto _ : state) {
        const bool sampled = golfer->SampleSwingPath(GOLFER_ANIM_DRIVER_SWING_PART1, VZ_Character::kDriver, *path);
        benchmark::DoNotOptimize(sampled);
        benchmark::DoNotOptimize(path->avHead[20].x);
    }
}
BENCHMARK(BM_SampleSwingPath)->Unit(benchmark::kMicrosecond);

}  // namespace
