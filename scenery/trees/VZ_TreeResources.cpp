/*
 * Connects the tree engine with a course in two ways. The hooks set by InstallTreeResourceHooks
 * let the course pack tree files into its Resources section, load them back into the engine, purge
 * unused models and draw the preview's trees. PlantCourseTrees turns the course's records into
 * tree instances and StoreCourseTrees turns the instances back into records. These two share the
 * planted list: the first fills and sorts it, the second searches it to tell a deleted tree from a
 * record that never stood, then replaces it for the next save.
 */
#include "scenery/trees/VZ_TreeResources.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

#include "course/VZ_Course2.h"
#include "foundation/VZ_EntityRegistry.h"
#include "foundation/VZ_FileStream.h"
#include "foundation/VZ_PathUtils.h"
#include "foundation/VZ_PellweaveFile.h"
#include "platform/VZPlatformFiles.h"
#include "platform/VZPlatformText.h"
#include "platform/treekit/CSpeedTreeRT.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_TexturePacking.h"
#include "scenery/trees/JXMPlacedSPT.h"
#include "scenery/trees/SpeedTreeInstance.h"
#include "scenery/trees/VZ_ResSpeedTreeHeader.h"
#include "scenery/trees/Zorvik2SpeedTreeEngine.h"

namespace VZR {

namespace {

// The identifier as plain bytes. std::array compares element by element, which gives the planted
// lists the one order that both the sort and the binary search rely on.
std::array<BYTE, 28> KeyOf(const VZ_UniqueID& id)
{
    std::array<BYTE, 28> key{};
    id.ToBytes(key.data());
    return key;
}

// Fails on an empty file, on one above the record's data limit and on a short read. The size is
// checked before the buffer grows; after a failed read the buffer may already be resized, so its
// content counts only when the result is true.
bool ReadWholeFile(const WCHAR* path, std::vector<BYTE>& bytes)
{
    VZ_FileStream stream;
    if (!stream.OpenRead(path)) return false;
    const DWORD size = stream.GetFileSize();
    if (size == 0 || size > VZ_ResSpeedTreeHeader::kMaxDataSize) return false;
    bytes.resize(size);
    return stream.Read(bytes.data(), size) == size;
}

// The casts to unsigned char are needed because toupper is undefined for negative char values,
// which bytes above 127 can be.
bool ContainsNoCase(const char* text, const char* part)
{
    const std::string_view whole(text), wanted(part);
    return std::search(whole.begin(), whole.end(), wanted.begin(), wanted.end(), [](char a, char b) {
               return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
           }) != whole.end();
}

// Without an engine the record is still read and the result is true: the stream has moved past the
// data, and a tool that runs no tree engine can go on loading the course.
bool ReadTree(VZ_FileStream* stream, DWORD available, const std::function<void()>& between)
{
    VZ_ResSpeedTreeHeader record;
    if (!record.ReadWithData(stream, available) || record.m_vData.empty()) return false;
    if (Zorvik2SpeedTreeEngine* engine = TGlobal<Zorvik2SpeedTreeEngine>::Get())
        engine->LoadModelFromResource(record, between);
    return true;
}

// A limit of zero or less packs the file as it stands. With a limit the repacked copy is tried
// first, and the whole file is the fallback if no temporary file can be made, or if publishing or
// reading the copy fails.
bool WriteTree(VZ_FileStream* stream, const WCHAR* name, const WCHAR* file, DWORD flags, DWORD second, INT limit)
{
    VZ_ResSpeedTreeHeader record;
    Platform::WideCopy(record.m_xData.acName, 260, name);
    record.m_xData.dwFlags = flags;
    record.m_xData.dwSecond = second;
    bool read = false;
    if (limit > 0) {
        // Play-by-mail: the tree's archive again with its textures no larger than the limit and
        // without its composite maps and billboards (the receiver draws them anew).
        WCHAR temp[MAX_PATH];
        if (CreateTempFileName(temp)) {
            if (VZ_PellweaveFile::Publish(file, temp, static_cast<UINT>(limit), nullptr, &ShrinkTextureToDDS,
                                          &TravelsWithPlayMail))
                read = ReadWholeFile(temp, record.m_vData);
            // The temporary file goes whether or not the repacking succeeded; its bytes are
            // already in the record by now.
            Platform::DeleteFile(temp);
        }
    }
    if (!read && !ReadWholeFile(file, record.m_vData)) return false;
    return record.WriteWithData(stream);
}

// The preview picture's trees: every course tree at full detail and the grass trees as they
// stand, leaf cards facing the eye; the engine's camera and view are given back afterwards.
void RenderTrees(const D3DXMATRIX& viewProjection, const float eye[3], const float direction[3])
{
    Zorvik2SpeedTreeEngine* engine = TGlobal<Zorvik2SpeedTreeEngine>::Get();
    if (!engine || !VZ_Rendering::GetDevice()) return;
    float savedPosition[3], savedDirection[3];
    CSpeedTreeRT::GetCamera(savedPosition, savedDirection);
    CSpeedTreeRT::SetCamera(eye, direction);
    // The effect takes its angles from the camera just set, so this call follows both SetCamera
    // calls, here and at the end.
    engine->GetEffect().SetCameraAngles();
    engine->SetAllInstancesLod(1.0f);
    engine->GetEffect().SelectTechniqueSet(1);
    const D3DXMATRIX* savedView = engine->m_pxViewProjection;
    // The engine keeps a pointer to the caller's matrix, not a copy, so the saved pointer has to
    // be back in place before this function returns.
    engine->m_pxViewProjection = &viewProjection;
    // Leaf cards and fronds are seen from both sides.
    const DWORD cull = VZ_Rendering::SetCullMode(D3DCULL_NONE);
    engine->RenderInstanceList(0, 0);
    engine->RenderInstanceList(1, 0);
    VZ_Rendering::SetCullMode(cull);
    engine->m_pxViewProjection = savedView;
    CSpeedTreeRT::SetCamera(savedPosition, savedDirection);
    engine->GetEffect().SetCameraAngles();
}

}  // namespace

int PlantCourseTrees(VZ_Course2& course, Zorvik2SpeedTreeEngine& engine, PlantedTrees* planted)
{
    int count = 0;
    // Emptied first, so the list describes this planting alone and not an earlier one.
    if (planted) planted->clear();
    // One loop serves both record lists; the address of the list tells which kind of instance to
    // make.
    for (std::vector<PlacedTreePayload>* trees : {&course.m_xTrees, &course.m_xGrassTrees}) {
        const bool grass = trees == &course.m_xGrassTrees;
        for (PlacedTreePayload& tree : *trees) {
            JXMPlacedSPT record;
            record.SetName(tree.acModel);
            std::copy(std::begin(tree.afPosition), std::end(tree.afPosition), record.m_xData.afPosition);
            std::copy(std::begin(tree.afRotation), std::end(tree.afRotation), record.m_xData.afRotation);
            std::copy(std::begin(tree.afScale), std::end(tree.afScale), record.m_xData.afScale);
            record.m_xData.fHeightOffset = tree.fHeightOffset;
            tree.xID.ToBytes(record.m_xData.abUniqueID);
            SpeedTreeInstance* instance = grass ? new SpeedTreeGrassInstance(&engine, course.GetRegistry(), record)
                                                : new SpeedTreeInstance(&engine, course.GetRegistry(), record, 0);
            // A record without an identifier takes the one its tree was given.
            tree.xID = instance->GetID();
            // The key is taken after the identifier has been written back to the record. A record
            // that came without one would otherwise not be found in the list at the next save and
            // would be stored twice.
            if (planted) planted->push_back(KeyOf(tree.xID));
            ++count;
        }
    }
    // StoreCourseTrees looks records up with a binary search, which needs this order.
    if (planted) std::sort(planted->begin(), planted->end());
    return count;
}

// The new lists are built beside the old ones, since the old records are still needed to find the
// unplanted ones. Without a registry of placed entities there are no instances, so planted records
// drop out as deleted and unplanted ones stay.
void StoreCourseTrees(VZ_Course2& course, PlantedTrees& planted)
{
    std::vector<PlacedTreePayload> trees, grassTrees;
    PlantedTrees instances;
    if (VZ_EntityRegistry* placed = course.GetRegistry()->GetTypeRegistry(VZ_ENTITY_TYPE_PLACED, false))
        for (VZ_Entity* entity : placed->GetEntities()) {
            auto* instance = dynamic_cast<SpeedTreeInstance*>(entity);
            // A line's grass trees are scattered from the line again at play start.
            if (!instance || instance->m_pxOwnerLine != nullptr) continue;
            JXMPlacedSPT record;
            instance->Fill(record);
            PlacedTreePayload tree{};
            const auto& d = record.m_xData;
            std::copy(std::begin(d.szName), std::end(d.szName), tree.acModel);
            std::copy(std::begin(d.afScale), std::end(d.afScale), tree.afScale);
            std::copy(std::begin(d.afPosition), std::end(d.afPosition), tree.afPosition);
            std::copy(std::begin(d.afRotation), std::end(d.afRotation), tree.afRotation);
            tree.fHeightOffset = d.fHeightOffset;
            tree.iUnused = d.iReserved;
            tree.xID.FromBytes(d.abUniqueID);
            tree.iModelSize = d.iModelSeed;
            (instance->GetKind() == PLACED_GRASS_TREE ? grassTrees : trees).push_back(tree);
            instances.push_back(KeyOf(tree.xID));
        }
    // A record found in planted either has its instance, stored above, or was deleted, so it is
    // dropped here. Example: A, B and C were planted, B was deleted and D imported; the instances
    // give A and C, and D is added because planted lacks it.
    for (auto [records, stored] : {std::pair{&course.m_xTrees, &trees}, std::pair{&course.m_xGrassTrees, &grassTrees}})
        for (const PlacedTreePayload& tree : *records)
            if (!std::binary_search(planted.begin(), planted.end(), KeyOf(tree.xID))) stored->push_back(tree);
    course.m_xTrees = std::move(trees);
    course.m_xGrassTrees = std::move(grassTrees);
    std::sort(instances.begin(), instances.end());
    // Replaced only after the search above, which needs the previous list. Trees placed since the
    // last save are now included, so the next save does not add their records a second time.
    planted = std::move(instances);
}

// The words may stand anywhere in the name, so Oak_Billboards.png stays behind too.
bool TravelsWithPlayMail(const char* storedName)
{
    return !ContainsNoCase(storedName, "COMPOSITEMAP_") && !ContainsNoCase(storedName, "BILLBOARDS");
}

// The hooks look the engine up when they are called, so they can be installed before it exists.
void InstallTreeResourceHooks()
{
    TreeResourceHooks hooks;
    hooks.read = &ReadTree;
    hooks.write = &WriteTree;
    hooks.purgeUnusedModels = [] {
        if (Zorvik2SpeedTreeEngine* engine = TGlobal<Zorvik2SpeedTreeEngine>::Get()) engine->PurgeUnusedModels();
    };
    hooks.render = &RenderTrees;
    VZ_Course2::SetTreeResourceHooks(hooks);
}

}  // namespace VZR
