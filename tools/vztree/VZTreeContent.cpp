/*
 * Builds one packed archive per built-in tree, with the billboard atlas drawn by the real tree
 * engine. MakeTrees starts a headless device, the rendering module and the engine, then takes the
 * trees one at a time. For each it writes the description and painted maps to the scratch folder,
 * has the engine load the model from there, draws it through DrawAtlas and packs the results. The
 * order matters: PackEffects makes scratch the data root before the engine starts, and a model
 * needs its files on disk before it loads. Helpers report failure as false or an empty vector, and
 * the first failure ends the batch.
 */
#include "tools/vztree/VZTreeContent.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "foundation/VZ_PathUtils.h"
#include "foundation/VZ_PellweaveFile.h"
#include "platform/VZPlatformText.h"
#include "platform/d3d9/VZD3D9HeadlessDevice.h"
#include "platform/d3dx/VZD3DXMath.h"
#include "platform/d3dx/VZD3DXTexture.h"
#include "render/VZ_BaseEffectUsesShadow.h"
#include "render/VZ_HeadlessDeviceSource.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_StandardEffectFiles.h"
#include "render/VZ_TextureManager.h"
#include "scenery/trees/SpeedTreeInstance.h"
#include "scenery/trees/SpeedTreeObject.h"
#include "scenery/trees/SpeedTreeVertexStreamV1.h"
#include "scenery/trees/Zorvik2SpeedTreeEngine.h"
#include "tools/vztree/VZTreeTextures.h"

namespace VZR::VZTreeContent {

namespace {

namespace fs = std::filesystem;

// DrawAtlas draws each cell into the top left corner of this back buffer and reads it back with
// kDeviceWidth as the row stride, so a cell must never be wider or taller than the device.
constexpr UINT kDeviceWidth = 1024, kDeviceHeight = 512;
// Height of an atlas cell in pixels; the cell's width follows from the tree's proportions.
constexpr UINT kCellHeight = 256;

// Returns false so that a failure can be reported inside a condition, as in "step() || Fail(...)",
// or returned directly.
bool Fail(const std::string& what)
{
    std::fprintf(stderr, "vztree: %s\n", what.c_str());
    return false;
}

// Takes pixels as 0xAARRGGBB, row by row from the top, which is the memory layout of
// D3DFMT_A8R8G8B8. The managed pool is what lets a plain texture be locked and filled by the CPU.
bool SavePng(IDirect3DDevice9* device, const fs::path& path, const std::vector<uint32_t>& px, UINT w, UINT h)
{
    IDirect3DTexture9* t = nullptr;
    if (FAILED(device->CreateTexture(w, h, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t, nullptr))) return false;
    D3DLOCKED_RECT locked;
    if (SUCCEEDED(t->LockRect(0, &locked, nullptr, 0))) {
        // Rows are copied singly because the texture's pitch may be larger than w * 4 bytes.
        for (UINT y = 0; y < h; ++y)
            std::memcpy(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch, px.data() + size_t(y) * w, w * 4);
        t->UnlockRect(0);
    }
    const HRESULT hr = D3DXSaveTextureToFileW(Platform::ToUtf16(path.string()).c_str(), D3DXIFF_PNG, t, nullptr);
    t->Release();
    return SUCCEEDED(hr);
}

// A refused description is only reported; the caller still receives d as Parse left it.
VZTreeDescription Describe(const char* text)
{
    VZTreeDescription d;
    std::string error;
    if (!d.Parse(text, std::strlen(text), error))
        std::fprintf(stderr, "vztree: built-in tree refused: %s\n", error.c_str());
    return d;
}

// Draws the model from each of its 360-degree directions (image i seen from azimuth 2 pi i / n)
// into a cell of the back buffer, orthographic and lit from above, and joins the cells in one
// row. Pixels the tree does not cover are clear with the crown's colour underneath, so the
// filtered edges of a far billboard stay green.
std::vector<uint32_t> DrawAtlas(IDirect3DDevice9* device, SpeedTreeEngine& engine, SpeedTreeObject& model, UINT& width,
                                UINT& height)
{
    // The view frames the tree from the ground (y 0) to its top, so anything below the ground is
    // cut off. The wider of the x and z extents serves every direction, which keeps all cells the
    // same size.
    const int images = model.m_iNumImages;
    const float w = std::max(model.m_afMax[0] - model.m_afMin[0], model.m_afMax[2] - model.m_afMin[2]);
    const float h = model.m_afMax[1];
    // A tree 30 wide and 40 high gets 256 * 30 / 40 = 192 pixels a cell, and with 8 images an
    // atlas of 1536 x 256. The upper limit keeps a very broad tree within the back buffer.
    const UINT cellW = UINT(std::clamp(std::round(float(kCellHeight) * w / h), 32.0f, float(kDeviceWidth)));
    width = cellW * UINT(images);
    height = kCellHeight;
    std::vector<uint32_t> atlas(size_t(width) * height, 0);
    const float origin[3] = {0, 0, 0};
    SpeedTreeInstance one(&engine, origin);
    one.SetModel(&model, 6);
    engine.m_iFrameCounter = 0;
    one.SetLod(1.0f);
    // The engine's own mask is put back after the loop; until then only branches, fronds and
    // leaves are drawn.
    const uint32_t mask = engine.m_uiPassMask;
    engine.m_uiPassMask =
        SpeedTreeEngineBase::kPassBranches | SpeedTreeEngineBase::kPassFronds | SpeedTreeEngineBase::kPassLeaves;
    VZ_BaseEffectUsesShadow::SetShadowScalarAll(0.0f);
    engine.GetEffect().SelectTechniqueSet(1);
    // Background marker. Coverage is judged by comparing colour with it, so a tree pixel of
    // exactly this green would count as background.
    const DWORD key = 0xFF00FF00u;
    for (int i = 0; i < images; ++i) {
        // The eye stands at (200 cos theta, h / 2, -200 sin theta) and looks at the trunk's axis.
        // With 8 images, image 0 is seen from +x and image 2 (theta a quarter turn) from -z.
        const float theta = 6.2831853f * float(i) / float(images);
        const D3DXVECTOR3 dir(-std::cos(theta), 0.0f, std::sin(theta));
        const D3DXVECTOR3 at(0.0f, h * 0.5f, 0.0f);
        const D3DXVECTOR3 eye(at.x - dir.x * 200.0f, at.y, at.z - dir.z * 200.0f);
        const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
        D3DXMATRIX view, proj, vp;
        D3DXMatrixLookAtLH(&view, &eye, &at, &up);
        // The projection is orthographic, so the eye's distance of 200 does not change the tree's
        // size; it only has to keep the tree between the planes at 1 and 400.
        D3DXMatrixOrthoOffCenterLH(&proj, -w * 0.5f, w * 0.5f, -h * 0.5f, h * 0.5f, 1.0f, 400.0f);
        D3DXMatrixMultiply(&vp, &view, &proj);
        const float e[3] = {eye.x, eye.y, eye.z}, d[3] = {dir.x, dir.y, dir.z};
        // The kit's camera and the effect's angles are separate from the matrices above, so both
        // have to be set again for each direction.
        CSpeedTreeRT::SetCamera(e, d);
        engine.GetEffect().SetCameraAngles();
        // Points at a local of this pass of the loop, hence the reset to null once the drawing is
        // done.
        engine.m_pxViewProjection = &vp;
        D3DVIEWPORT9 viewport{0, 0, cellW, kCellHeight, 0.0f, 1.0f};
        device->SetViewport(&viewport);
        // Without rectangles, Clear covers just the viewport, which is the one cell about to be
        // drawn.
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, key, 1.0f, 0);
        device->BeginScene();
        engine.RenderInstanceListPlain(6);
        device->EndScene();
        IDirect3DSurface9* back = nullptr;
        std::vector<DWORD> px;
        if (SUCCEEDED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back))) {
            px = Platform::Test::ReadSurfacePixels(device, back);
            back->Release();
        }
        // Guarantees that the kCellHeight full rows indexed below exist. The empty result is how
        // MakeTrees learns that the drawing failed.
        if (px.size() < size_t(kDeviceWidth) * kCellHeight) return {};
        for (UINT y = 0; y < kCellHeight; ++y)
            for (UINT x = 0; x < cellW; ++x) {
                const DWORD c = px[size_t(y) * kDeviceWidth + x];
                // The back buffer's alpha is ignored: 0xFF00FF00 becomes 0x00284A1E, while a tree
                // pixel such as 0x80304020 becomes 0xFF304020.
                atlas[size_t(y) * width + size_t(i) * cellW + x] =
                    (c & 0x00FFFFFFu) == (key & 0x00FFFFFFu) ? 0x00284A1Eu : (c | 0xFF000000u);
            }
    }
    D3DVIEWPORT9 full{0, 0, kDeviceWidth, kDeviceHeight, 0.0f, 1.0f};
    device->SetViewport(&full);
    // Set to full strength rather than to a remembered value, unlike the pass mask.
    VZ_BaseEffectUsesShadow::SetShadowScalarAll(1.0f);
    engine.m_uiPassMask = mask;
    engine.m_pxViewProjection = nullptr;
    one.DetachModel();
    return atlas;
}

}  // namespace

// Packs only the regular files directly in the folder, each under its bare file name; subfolders
// are not entered. The data root is a process-wide setting and changes only after the archive has
// been written.
bool PackEffects(const fs::path& effects, const fs::path& scratch)
{
    VZ_PellweaveFile archive;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(effects, error))
        if (entry.is_regular_file() && !archive.AddFile(Platform::ToUtf16(entry.path().string()).c_str(),
                                                        Platform::ToUtf16(entry.path().filename().string()).c_str()))
            return false;
    // A folder that cannot be opened gives an iterator already at its end and sets error, so the
    // loop does nothing and the failure shows up here.
    if (error) return false;
    archive.SetOutputPath(Platform::ToUtf16((scratch / "Effects.QXV").string()).c_str());
    if (!archive.Write()) return false;
    SetDataRootFolder(Platform::ToUtf16(scratch.string()).c_str());
    return true;
}

// The map names in each text are the file names MakeTrees paints to, so text and fields must
// agree: a tree with a leafmap needs a leaf style, and one with a frondmap needs bFronds set. PALM
// has fronds alone, hence its style of -1.
std::vector<TreeSpec> ShippedTrees()
{
    using VZTreeTextures::LeafStyle;
    // Sizes in feet, as the tree kit's descriptions are authored.
    return {
        {"OAK",
         Describe("VZTREE 1\nkind broadleaf\nseed 11\nsize 42 4\ntrunk 1.5 0.32\nlimbs 9 3\nleaves 9 7 7\nlods 3\n"
                  "images 8\nbranchmap OAK_BARK.PNG\nleafmap OAK_LEAF.PNG\nbillboardmap OAK_BB.PNG\n"
                  "branchcolour 0.95 0.9 0.85\nleafcolour 0.95 1 0.9\nambient 0.45\n"
                  "collision capsule 0 0 0 1.5 14\ncollision sphere 0 28 0 14\n"),
         {0.42f, 0.34f, 0.27f},
         int(LeafStyle::Broadleaf),
         false},
        {"BIRCH",
         Describe("VZTREE 1\nkind broadleaf\nseed 23\nsize 50 5\ntrunk 0.8 0.4\nlimbs 12 3\nleaves 7 5 5.5\nlods 3\n"
                  "images 8\nbranchmap BIRCH_BARK.PNG\nleafmap BIRCH_LEAF.PNG\nbillboardmap BIRCH_BB.PNG\n"
                  "branchcolour 1 1 1\nleafcolour 1 1 0.85\nambient 0.5\ncollision capsule 0 0 0 0.8 24\n"),
         {0.86f, 0.84f, 0.8f},
         int(LeafStyle::Broadleaf),
         false},
        {"PINE",
         Describe("VZTREE 1\nkind conifer\nseed 5\nsize 55 5\ntrunk 1.1 0.18\nlimbs 26 0\nleaves 9 4.5 4\nlods 3\n"
                  "images 8\nbranchmap PINE_BARK.PNG\nleafmap PINE_LEAF.PNG\nbillboardmap PINE_BB.PNG\n"
                  "ambient 0.4\ncollision capsule 0 0 0 1.1 50\n"),
         {0.45f, 0.3f, 0.22f},
         int(LeafStyle::Needles),
         false},
        {"PALM",
         Describe("VZTREE 1\nkind palm\nseed 3\nsize 36 3\ntrunk 0.8 0.9\nlimbs 0 0\nleaves 0 1 1\nfronds 11 14\n"
                  "lods 3\nimages 8\nbranchmap PALM_BARK.PNG\nfrondmap PALM_FROND.PNG\nbillboardmap PALM_BB.PNG\n"
                  "ambient 0.45\ncollision capsule 0 0 0 0.8 33\n"),
         {0.55f, 0.48f, 0.38f},
         -1,
         true},
        {"BUSH",
         Describe("VZTREE 1\nkind bush\nseed 9\nsize 9 1\ntrunk 0.35 0.05\nlimbs 7 2\nleaves 6 2.6 2.6\nlods 3\n"
                  "images 8\nbranchmap BUSH_BARK.PNG\nleafmap BUSH_LEAF.PNG\nbillboardmap BUSH_BB.PNG\n"
                  "ambient 0.5\ncollision sphere 0 4 0 4\n"),
         {0.42f, 0.34f, 0.27f},
         int(LeafStyle::Bush),
         false},
    };
}

// Start-up failures clear ok instead of returning, so that control still reaches the teardown at
// the end, which has to run in its given order.
bool MakeTrees(const std::string& strOutput, const std::string& strEffects, const std::string& strScratch)
{
    const fs::path out(strOutput), scratch(strScratch);
    std::error_code error;
    fs::create_directories(out, error);
    fs::create_directories(scratch, error);
    // The results of create_directories are not looked at; what counts is that both folders exist
    // now, whether new or old.
    if (!fs::is_directory(out) || !fs::is_directory(scratch)) return Fail("cannot make " + strOutput);

    VZ_HeadlessDeviceSource source(kDeviceWidth, kDeviceHeight);
    if (!source.Create()) {
        // Create can fail after the Direct3D object was made, so that object is released if
        // present.
        if (source.d3d) source.d3d->Release();
        return Fail("no headless device to draw the billboard atlases (EGL)");
    }
    VZ_Rendering::SetDeviceSource(&source);
    VZ_StandardEffectFiles none;
    // The standard effects are all switched off, as the tool draws with the tree engine's effect
    // alone.
    for (auto& entry : none.axEntries) entry.bEnabled = FALSE;
    bool ok = VZ_Rendering::Initialise(&none) == 1;
    if (!ok) Fail("the rendering module did not start");
    // Must come before the engine's Initialise, because the tree effect is loaded from the data
    // root set here.
    ok = ok && (PackEffects(strEffects, scratch) || Fail("cannot pack the effects of " + strEffects));
    RenderEffect::SetShaderModel(2);
    auto textures = std::make_unique<VZ_TextureManager>();
    auto engine = std::make_unique<Zorvik2SpeedTreeEngine>();
    SpeedTreeVertexStreamV1 stream;
    // The loop writes each NAME.SPT and its maps here, so FindOrLoadModel can be given the bare
    // name.
    engine->m_strObjectsFolder = Platform::ToUtf16(scratch.string());
    SpeedTreeEngineParams params;
    params.pxVertexStream = &stream;
    ok = ok && (engine->Initialise(params) == 1 || Fail("the tree engine did not start"));
    // The engine can report a successful start without a usable effect, so the branch effect is
    // checked separately.
    ok = ok && (!engine->GetEffect().Current(SpeedTreeRenderEffect::kKindBranches).IsEmpty() ||
                Fail("the tree effect did not load"));
    if (ok) {
        const float calm[3] = {1, 0, 0}, camera[3] = {0, 0, 0};
        engine->SetWind(calm, 0.0f);
        engine->Update(0.0f, camera);
    }

    // After a failed start the list is empty and control drops straight to the teardown.
    for (const TreeSpec& tree : ok ? ShippedTrees() : std::vector<TreeSpec>{}) {
        using namespace VZTreeTextures;
        const VZTreeDescription& d = tree.xDescription;
        const fs::path spt = scratch / (tree.strName + ".SPT");
        {
            // The inner block closes the stream, so the whole description is on disk before the
            // engine reads it.
            std::ofstream f(spt, std::ios::binary);
            f << d.Write();
            if (!f.good()) return Fail("cannot write " + spt.string());
        }
        // Archive entries follow the order of this list, so the description has to stay first.
        std::vector<fs::path> members{spt};
        // Records the file as an archive member and saves it, so each name should go through here
        // once.
        auto paint = [&](const std::string& name, const std::vector<uint32_t>& px, UINT w, UINT h) {
            members.push_back(scratch / name);
            return SavePng(source.device, members.back(), px, w, h) || Fail("cannot write " + name);
        };
        const uint32_t seed = d.uiSeed;
        // Each map gets its own offset from the tree's seed: PALM, with seed 3, paints its bark
        // from 3 and its fronds from 5.
        ok = paint(d.strBranchMap, PaintBark(256, seed, tree.afBarkTint), 256, 256);
        if (ok && tree.iLeafStyle >= 0)
            ok = paint(d.strLeafMap, PaintLeafCluster(256, seed + 1, LeafStyle(tree.iLeafStyle)), 256, 256);
        if (ok && tree.bFronds) ok = paint(d.strFrondMap, PaintFrond(128, 512, seed + 2), 128, 512);
        if (!ok) break;

        // A clear stand-in for the atlas until it is drawn, so the model loads without a gap.
        if (!SavePng(source.device, scratch / d.strBillboardMap, {0u}, 1, 1)) {
            ok = Fail("cannot write " + d.strBillboardMap);
            break;
        }
        SpeedTreeObject* model = engine->FindOrLoadModel(Platform::ToUtf16(tree.strName + ".SPT"));
        if (!model) {
            ok = Fail("the tree kit refused " + tree.strName);
            break;
        }
        UINT w = 0, h = 0;
        const std::vector<uint32_t> atlas = DrawAtlas(source.device, *engine, *model, w, h);
        if (atlas.empty() || !paint(d.strBillboardMap, atlas, w, h)) {
            ok = Fail("cannot draw the billboard atlas of " + tree.strName);
            break;
        }

        VZ_PellweaveFile archive;
        // Entries carry bare file names, matching the map names in the description. Once one
        // fails, ok stops the rest from being added and the archive from being written.
        for (const fs::path& m : members)
            ok = ok && archive.AddFile(Platform::ToUtf16(m.string()).c_str(),
                                       Platform::ToUtf16(m.filename().string()).c_str());
        const fs::path vzm = out / (tree.strName + ".VZM");
        archive.SetOutputPath(Platform::ToUtf16(vzm.string()).c_str());
        if (!ok || !archive.Write()) {
            ok = Fail("cannot write " + vzm.string());
            break;
        }
        std::printf("vztree: %s (%d images, atlas %ux%u)\n", vzm.filename().string().c_str(), model->m_iNumImages, w,
                    h);
    }

    // Users of the device go before the device itself: the engine first, while the local vertex
    // stream it was given still exists, then the textures and the rendering module.
    engine->Shutdown();
    engine.reset();
    textures->ReleaseAll();
    textures.reset();
    VZ_Rendering::ReleaseAll();
    VZ_Rendering::InvalidateDeviceObjects();
    // source is a local, so the module must let go of its address before this function returns.
    VZ_Rendering::SetDeviceSource(nullptr);
    source.device->Release();
    source.d3d->Release();
    return ok;
}

}  // namespace VZR::VZTreeContent
