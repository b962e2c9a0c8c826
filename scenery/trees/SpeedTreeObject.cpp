/*
 * Builds a usable tree model from a description and frees what hangs on it. Both loaders parse
 * first and then run AfterLoad, which has a vertex stream fill the buffers, derives the collision
 * triangles and the leaf sphere, and drops the working geometry last. Textures are a separate step
 * that reads the map bank, so the tree has to be loaded before it. On destruction the model takes
 * its course and grass trees with it, then lets its textures go.
 */
#include "scenery/trees/SpeedTreeObject.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/VZ_PellweaveFile.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_TextureManager.h"
#include "scenery/trees/SpeedTreeInstance.h"
#include "scenery/trees/SpeedTreeVertexStreamV1.h"
#include "scenery/trees/VZ_SpeedTreeBaseBuffer.h"

namespace VZR {

// Clear only resets the count, so the vector may be longer than the list. After five adds and a
// Clear, the next Add overwrites slot 0 and the vector stays at five; it grows only once every
// slot is in use.
void SpeedTreeObject::InstanceList::Add(SpeedTreeInstance* p)
{
    if (vItems.size() > size_t(iCount)) vItems[size_t(iCount)] = p;
    else vItems.push_back(p);
    ++iCount;
}

// The deletion loop ends only because each tree's destructor lowers iCount, which is why it reads
// the count afresh and takes the last entry each time.
SpeedTreeObject::~SpeedTreeObject()
{
    // Course and grass trees go with their model; each removes itself from the list.
    for (int n = 0; n < 2; ++n)
        while (m_axLists[n].iCount > 0) delete m_axLists[n].vItems[size_t(m_axLists[n].iCount - 1)];
    // The remaining lists, previews among them, are emptied without deleting the trees they name.
    for (auto& l : m_axLists) {
        l.vItems.clear();
        l.iCount = 0;
    }
    ReleaseTextures();
}

// AfterLoad runs only when the parse succeeded, so a failed parse leaves the buffers and collision
// data untouched.
bool SpeedTreeObject::LoadFromFile(const std::string& strNativePath, SpeedTreeVertexStream* pxStream)
{
    return LoadTree(strNativePath.c_str()) && AfterLoad(pxStream);
}

bool SpeedTreeObject::LoadFromMemory(const unsigned char* pData, unsigned int uiSize, SpeedTreeVertexStream* pxStream)
{
    return LoadTree(pData, uiSize) && AfterLoad(pxStream);
}

namespace {

// Cuts at the last separator of either kind, so "maps\bark.tga" and "maps/bark.tga" both give
// "bark.tga"; a name without one is kept whole.
std::u16string BareName(const std::string& name)
{
    const size_t cut = name.find_last_of("\\/");
    return Platform::ToUtf16(cut == std::string::npos ? name : name.substr(cut + 1));
}

}  // namespace

void SpeedTreeObject::LoadTexturesFromFolder(const std::u16string& strFolder)
{
    VZ_TextureManager* manager = TGlobal<VZ_TextureManager>::Get();
    if (!manager) return;
    const SMapBank& maps = GetMapBank();
    auto load = [&](int slot, const std::string& name) {
        if (name.empty()) return;
        const std::u16string path = strFolder + BareName(name);
        m_apxTextures[slot] = manager->Get(path.c_str(), 0);
    };
    for (int i = 0; i < 7; ++i) load(i, maps.astrBranchMaps[i]);
    if (maps.astrBranchMaps[1].empty()) {
        // A plain black map stands in for the missing second branch map.
        IDirect3DDevice9* device = VZ_Rendering::GetDevice();
        IDirect3DTexture9* black = nullptr;
        if (device && SUCCEEDED(device->CreateTexture(4, 4, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &black, nullptr))) {
            // Asking for 0 levels gives the full chain, here 4x4, 2x2 and 1x1, and each level has
            // to be cleared or the distant ones would hold undefined pixels.
            for (UINT level = 0; level < black->GetLevelCount(); ++level) {
                D3DLOCKED_RECT locked;
                D3DSURFACE_DESC desc;
                black->GetLevelDesc(level, &desc);
                if (SUCCEEDED(black->LockRect(level, &locked, nullptr, 0))) {
                    // Cleared row by row because the pitch may be wider than the row's pixels.
                    // Alpha becomes 0 too.
                    for (UINT y = 0; y < desc.Height; ++y)
                        std::memset(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch, 0, desc.Width * 4);
                    black->UnlockRect(level);
                }
            }
            m_apxTextures[1] = manager->AddExisting(black);
        }
    }
    // A composite map replaces the separate frond and leaf maps; without one, only the first of
    // each is used.
    if (!maps.strCompositeMap.empty()) {
        load(kSlotComposite, maps.strCompositeMap);
    } else {
        if (!maps.vFrondMaps.empty()) load(kSlotFrond, maps.vFrondMaps[0]);
        if (!maps.vLeafMaps.empty()) load(kSlotLeaf, maps.vLeafMaps[0]);
    }
    for (int i = 0; i < 7; ++i) load(kSlotBillboard + i, maps.astrBillboardMaps[i]);
}

void SpeedTreeObject::LoadTexturesFromArchive(VZ_PellweaveFile& xArchive, const std::function<void()>& fnBetween)
{
    VZ_TextureManager* manager = TGlobal<VZ_TextureManager>::Get();
    if (!manager) return;
    const SMapBank& maps = GetMapBank();
    auto load = [&](int slot, const std::string& name) {
        if (name.empty()) return false;
        std::string bare = Platform::ToUtf8(BareName(name));
        BYTE* data = nullptr;
        DWORD size = 0;
        xArchive.ReadEntryByName(bare.c_str(), &data, &size);
        // For example, "bark.tga" is tried first and then "bark.DDS"; a name with no dot just gets
        // the ending added.
        if (!data) {
            // Packed archives keep their textures as DDS.
            const size_t dot = bare.find_last_of('.');
            bare = (dot == std::string::npos ? bare : bare.substr(0, dot)) + ".DDS";
            xArchive.ReadEntryByName(bare.c_str(), &data, &size);
        }
        if (!data) return false;
        // The entry's bytes belong to this function from here and are freed when the lambda
        // returns, after the texture has been made.
        std::unique_ptr<BYTE[]> owned(data);
        m_apxTextures[slot] = manager->CreateFromMemory(Platform::ToUtf16(bare).c_str(), data, size, 0);
        if (fnBetween) fnBetween();
        return true;
    };
    for (int i = 0; i < 7; ++i) load(i, maps.astrBranchMaps[i]);
    // Unlike the folder loader, a composite that is named but not found in the archive also falls
    // back to the separate frond and leaf maps.
    if (maps.strCompositeMap.empty() || !load(kSlotComposite, maps.strCompositeMap)) {
        if (!maps.vFrondMaps.empty()) load(kSlotFrond, maps.vFrondMaps[0]);
        if (!maps.vLeafMaps.empty()) load(kSlotLeaf, maps.vLeafMaps[0]);
    }
    for (int i = 0; i < 7; ++i) load(kSlotBillboard + i, maps.astrBillboardMaps[i]);
}

void SpeedTreeObject::ReleaseTextures()
{
    for (VZ_Texture*& t : m_apxTextures)
        if (t) ReleaseTextureRef(t);
}

bool SpeedTreeObject::AfterLoad(SpeedTreeVertexStream* pxStream)
{
    if (!SetUp()) return false;
    SpeedTreeVertexStreamV1 fallback;
    SpeedTreeVertexStream& stream = pxStream ? *pxStream : fallback;
    // This branch geometry is kept for the collision triangles further down.
    SGeometry g;
    GetGeometry(g, GEOM_BRANCHES);
    stream.Branches(*this);
    stream.Fronds(*this);
    const bool cards = stream.LeafCards(*this);
    m_xLeafMeshes.Reset();
    const bool meshes = stream.LeafMeshes(*this);
    if (meshes) {
        m_xLeafMeshes.FinishVertices();
        m_xLeafMeshes.FinishIndices(GeometryBuffer::kIndex32);
    }
    stream.Billboards(*this);

    // Collision triangles from the last branch level with a strip, skipping degenerate ones.
    m_vCollisionTriangles.clear();
    const std::vector<uint32_t>* strip = nullptr;
    for (const auto& level : g.vBranchLevels)
        if (level.vStrips.size() == 1 && !level.vStrips[0].empty()) strip = &level.vStrips[0];
    if (strip && strip->size() > 2) {
        for (size_t k = 0; k + 2 < strip->size(); ++k) {
            uint32_t i[3] = {(*strip)[k], (*strip)[k + 1], (*strip)[k + 2]};
            // Winding alternates along a strip, so odd triangles swap two corners to face the same
            // way: strip a, b, c, d gives a, b, c and then b, d, c.
            if (k % 2) std::swap(i[1], i[2]);
            // A repeated index marks a triangle without area, such as those that join strips.
            if (i[0] == i[1] || i[1] == i[2] || i[0] == i[2]) continue;
            const float* p[3] = {g.vBranchVertices[i[0]].afPos, g.vBranchVertices[i[1]].afPos,
                                 g.vBranchVertices[i[2]].afPos};
            bool tiny = false;
            for (int e = 0; e < 3; ++e) {
                const float* a = p[e];
                const float* b = p[(e + 1) % 3];
                const float d2 =
                    (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]);
                // Compares squared lengths, so an edge of 0.01 or shorter drops the triangle:
                // 0.005 squared is 0.000025.
                tiny = tiny || d2 <= 0.0001f;
            }
            if (tiny) continue;
            for (const float* c : p) m_vCollisionTriangles.insert(m_vCollisionTriangles.end(), c, c + 3);
        }
    }

    // Leaf sphere: the mean of the leaf-card and leaf-mesh spheres (centre of each part's leaf
    // positions, smallest half-extent), or the one that exists.
    struct Sphere {
        float afCentre[3] = {};
        float fRadius = 0.0f;
    };
    // Bounds start inverted (1e30 and -1e30), so a low above the high means that no leaf widened
    // them, and the radius stays 0. A box of 4 by 6 by 5 gives a radius of 2, half its smallest
    // side.
    auto sphereOf = [](bool built, const float* lo, const float* hi) {
        Sphere out;
        if (!built || lo[0] > hi[0]) return out;
        for (int i = 0; i < 3; ++i) out.afCentre[i] = 0.5f * (lo[i] + hi[i]);
        out.fRadius = 0.5f * std::min({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]});
        return out;
    };
    const Sphere card = sphereOf(cards, m_afLeafCardMin, m_afLeafCardMax);
    const Sphere mesh = sphereOf(meshes, m_afLeafMeshMin, m_afLeafMeshMax);
    // A radius of 0 means there is no leaf sphere; the centre is then not written.
    m_fLeafRadius = 0.0f;
    // With both kinds of leaf, centres and radii are averaged: radii 2 and 3 give 2.5.
    if (card.fRadius > 0.0f && mesh.fRadius > 0.0f) {
        for (int i = 0; i < 3; ++i) m_afLeafCentre[i] = 0.5f * (card.afCentre[i] + mesh.afCentre[i]);
        m_fLeafRadius = 0.5f * (card.fRadius + mesh.fRadius);
    } else if (card.fRadius > 0.0f || mesh.fRadius > 0.0f) {
        const Sphere& one = card.fRadius > 0.0f ? card : mesh;
        std::copy(one.afCentre, one.afCentre + 3, m_afLeafCentre);
        m_fLeafRadius = one.fRadius;
    }

    // Copied out now because the default stream is a local that ends with this function.
    m_afLeafAngleScalars[0] = stream.m_afLeafAngleScalars[0];
    m_afLeafAngleScalars[1] = stream.m_afLeafAngleScalars[1];
    // Deleted only after the stream and the collision step have finished with the geometry; the
    // model keeps its own buffers and triangles.
    DeleteBranchGeometry();
    DeleteFrondGeometry();
    DeleteLeafGeometry();
    DeleteTransientData();
    return true;
}

}  // namespace VZR
