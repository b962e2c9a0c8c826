// vzportrait: the player portraits of "CreatePlayer", drawn by the game's own golfer on a
// headless device: each look (model, texture set) standing, seen head and shoulders from the
// front under a soft light, saved as a 320 x 400 picture (the game scales pictures to 160 x 200).
//
// Usage: vzportrait OUTPUT_FOLDER GAME_FOLDER EFFECTS_FOLDER SCRATCH_FOLDER
//   GAME_FOLDER holds "Characters" (models, textures, clips) and "Sys\Objs.QXV" (the clubs).
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "foundation/VZ_PathUtils.h"
#include "play/golfer/VZ_Character.h"
#include "play/golfer/VZ_GolferAnimations.h"
#include "platform/VZPlatformText.h"
#include "platform/d3dx/VZD3DXTexture.h"
#include "render/RenderEffect.h"
#include "render/VZ_HeadlessDeviceSource.h"
#include "render/VZ_ModelManager.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_SceneLighting.h"
#include "render/VZ_SceneView.h"
#include "render/VZ_ShadowMapCount.h"
#include "render/VZ_StandardEffectFiles.h"
#include "render/VZ_StandardEffects.h"
#include "render/VZ_TextureManager.h"
#include "tools/vztree/VZTreeContent.h"

namespace {

using namespace VZR;
namespace fs = std::filesystem;

// The headless device is created at this size and the camera takes its aspect from it (320 / 400 =
// 0.8), so the saved back buffer is undistorted.
constexpr UINT kWidth = 320, kHeight = 400;

// One portrait. The two names combine into file paths: "Male 02" with "Sunday" gives the model
// "Male 02.VQ2" and the textures "Sunday\Male 02.PNG", "Sunday\Male 02 Normal.PNG" and
// "Sunday\Male 02 Spec.PNG".
struct Look {
    const char16_t* model;
    const char16_t* textures;
    DWORD backdrop;
    float turn;  // radians the golfer faces away from the camera
};

// The looks the game ships, each on a backdrop of its own.
constexpr Look kLooks[] = {{u"Male 01", u"Default", 0xFF7FA8D8u, 0.25f},
                           {u"Male 02", u"Sunday", 0xFF8DB58Au, -0.2f},
                           {u"Female 01", u"Default", 0xFFE2BC8Cu, 0.3f},
                           {u"Male 01", u"Sunday", 0xFFA7A9C2u, -0.3f},
                           {u"Female 01", u"Sunday", 0xFF9CC2C8u, 0.15f}};

// Returns false in every case, so a check can be written as "step || Fail(...)" and report and
// yield its result in one expression.
bool Fail(const std::string& what)
{
    std::fprintf(stderr, "vzportrait: %s\n", what.c_str());
    return false;
}

// Needs the rendering module, the objects effect and the golfer clips ready. The golfer is a
// local, so it is gone before main releases the managers.
bool DrawPortrait(IDirect3DDevice9* device, const Look& look, const fs::path& path)
{
    const std::u16string model = std::u16string(look.model) + u".VQ2";
    VZ_Character golfer(nullptr, model.c_str(), 0);
    golfer.ClearFlags(VZ_ENTITY_HIDDEN);
    const std::u16string base = std::u16string(look.textures) + u"\\" + look.model;
    golfer.SetTextures((base + u".PNG").c_str(), (base + u" Normal.PNG").c_str(), (base + u" Spec.PNG").c_str());
    // The camera stands on the negative z side of the head, so half a turn brings the golfer round
    // to it; a turn of 0.25 makes about 3.39 radians.
    golfer.SetRotation(VZ_Vector3(0.0f, 3.14159265f + look.turn, 0.0f));
    golfer.Advance(0.0f);
    VZ_Vector3 head;
    if (!golfer.GetEye(head)) return Fail("no eye point on " + Platform::ToUtf8(model));
    // Head and shoulders from the front, a little above the eyes' height.
    const VZ_Vector3 target(head.x, head.y - 0.2f, head.z);
    // The camera sits 0.05 below the eye point but 0.15 above the target, so over 1.45 of distance
    // it looks down by about 6 degrees.
    const VZ_Vector3 eye(head.x, head.y - 0.05f, head.z - 1.45f);
    const VZ_SceneCamera camera =
        VZ_SceneCamera::LookAt(eye, target, 0.5f, float(kWidth) / float(kHeight), 0.05f, 50.0f);
    SetSceneCamera(camera);
    VZ_Matrix viewProjection;
    std::memcpy(&viewProjection, &camera.xViewProjection, sizeof(viewProjection));
    SetSceneView(viewProjection, eye);
    device->SetTransform(D3DTS_VIEW, &camera.xView);
    device->SetTransform(D3DTS_PROJECTION, &camera.xProjection);
    SetSceneLightDirection(VZ_Vector3(0.35f, -0.55f, 0.75f));
    SetSceneAmbientColour(0xFF8A8F98u);

    // All portraits share one back buffer, so colour and depth are both cleared, or the previous
    // golfer would remain.
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, look.backdrop, 1.0f, 0);
    device->BeginScene();
    VZ_Rendering::SetZEnable(TRUE);
    VZ_Rendering::SetZWrite(TRUE);
    golfer.Render(0);
    device->EndScene();
    IDirect3DSurface9* back = nullptr;
    // GetBackBuffer adds a reference to the surface, which the Release below gives back whether or
    // not the save worked.
    if (FAILED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back))) return Fail("no back buffer");
    const HRESULT saved =
        D3DXSaveSurfaceToFileW(Platform::ToUtf16(path.string()).c_str(), D3DXIFF_PNG, back, nullptr, nullptr);
    back->Release();
    return SUCCEEDED(saved) || Fail("cannot write " + path.string());
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: vzportrait OUTPUT_FOLDER GAME_FOLDER EFFECTS_FOLDER SCRATCH_FOLDER\n");
        return 2;
    }
    const fs::path out = argv[1], game = argv[2], effects = argv[3], scratch = argv[4];
    std::error_code error;
    fs::create_directories(out, error);
    fs::create_directories(scratch, error);
    SetWorkingFolderPath(Platform::ToUtf16(game.string()).c_str());

    VZ_HeadlessDeviceSource source(kWidth, kHeight);
    if (!source.Create()) {
        // A failed Create can leave the Direct3D object behind; this path returns without reaching
        // Destroy, so it is released here.
        if (source.d3d) source.d3d->Release();
        return Fail("no headless device (EGL)") ? 0 : 1;
    }
    VZ_Rendering::SetDeviceSource(&source);
    VZ_StandardEffectFiles none;
    // No standard effect is enabled for Initialise; the objects effect is loaded separately below,
    // once the effects are packed.
    for (auto& entry : none.axEntries) entry.bEnabled = FALSE;
    bool ok = VZ_Rendering::Initialise(&none) == 1 || Fail("the rendering module did not start");
    // Each step runs only while ok holds, so the first failure is the one reported and the
    // teardown below still runs.
    ok = ok && (VZTreeContent::PackEffects(effects, scratch) || Fail("cannot pack the effects of " + effects.string()));
    RenderEffect::SetShaderModel(2);
    SetShadowMapCount(2);
    if (ok) g_xObjectsEffect.LoadFromArchive(u"Objects.FX", 0);
    // The clubs come from the game's objects archive, found through the data root.
    SetDataRootFolder(Platform::ToUtf16((game / "Sys").string()).c_str());
    {
        auto textures = std::make_unique<VZ_TextureManager>();
        auto models = std::make_unique<VZ_ModelManager>();
        ok = ok && (LoadGolferAnimationsFrom(Platform::ToUtf16((game / "Characters" / "Anims").string()).c_str()) > 0 ||
                    Fail("no golfer clips"));
        int n = 0;
        for (const Look& look : kLooks) {
            if (!ok) break;
            // Numbers follow the order of kLooks, from "Portrait 1.png" to "Portrait 5.png", so
            // reordering the table renames the pictures.
            ok = DrawPortrait(source.device, look, out / ("Portrait " + std::to_string(++n) + ".png"));
        }
        ReleaseGolferAnimations();
        models->ReleaseAll();
        textures->ReleaseAll();
    }
    g_xObjectsEffect.Release();
    VZ_Rendering::ReleaseAll();
    // The source is a local of main, so the module lets go of it before the device is destroyed.
    VZ_Rendering::SetDeviceSource(nullptr);
    source.Destroy();
    return ok ? 0 : 1;
}
