#include "scenery/trees/VZ_TreeResources.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>
#include <vector>

#include "course/VZ_Course2.h"
#include "foundation/VZ_FileStream.h"
#include "foundation/VZ_PathUtils.h"
#include "foundation/VZ_PellweaveFile.h"
#include "platform/VZPlatformFiles.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_TexturePacking.h"
#include "scenery/trees/JXMPlacedSPT.h"
#include "scenery/trees/SpeedTreeInstance.h"
#include "scenery/trees/VZ_ResSpeedTreeHeader.h"
#include "scenery/trees/Zorvik2SpeedTreeEngine.h"

namespace VZR {

namespace {

bool ReadWholeFile(const WCHAR* path, std::vector<BYTE>& bytes)
{
    VZ_FileStream stream;
    if (!stream.OpenRead(path)) return false;
    const DWORD size = stream.GetFileSize();
    if (size == 0 || size > VZ_ResSpeedTreeHeader::kMaxDataSize) return false;
    bytes.resize(size);
    return stream.Read(bytes.data(), size) == size;
}

bool ContainsNoCase(const char* text, const char* part)
{
    const std::string_view whole(text), wanted(part);
    return std::search(whole.begin(), whole.end(), wanted.begin(), wanted.end(), [](char a, char b) {
               return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
           }) != whole.end();
}

bool ReadTree(VZ_FileStream* stream, DWORD available)
{
    VZ_ResSpeedTreeHeader record;
    if (!record.ReadWithData(stream, available) || record.m_vData.empty()) return false;
    if (Zorvik2SpeedTreeEngine* engine = TGlobal<Zorvik2SpeedTreeEngine>::Get()) engine->LoadModelFromResource(record);
    return true;
}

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
            Platform::DeleteFile(temp);
        }
    }
    if (!read && !ReadWholeFile(file, record.m_vData)) return false;
    return record.WriteWithData(stream);
}

}  // namespace

int PlantCourseTrees(VZ_Course2& course, Zorvik2SpeedTreeEngine& engine)
{
    int planted = 0;
    for (const std::vector<PlacedTreePayload>* trees : {&course.m_xTrees, &course.m_xGrassTrees}) {
        const bool grass = trees == &course.m_xGrassTrees;
        for (const PlacedTreePayload& tree : *trees) {
            JXMPlacedSPT record;
            record.SetName(tree.acModel);
            std::copy(std::begin(tree.afPosition), std::end(tree.afPosition), record.m_xData.afPosition);
            std::copy(std::begin(tree.afRotation), std::end(tree.afRotation), record.m_xData.afRotation);
            std::copy(std::begin(tree.afScale), std::end(tree.afScale), record.m_xData.afScale);
            record.m_xData.fHeightOffset = tree.fHeightOffset;
            if (grass) new SpeedTreeGrassInstance(&engine, course.GetRegistry(), record);
            else new SpeedTreeInstance(&engine, course.GetRegistry(), record, 0);
            ++planted;
        }
    }
    return planted;
}

int GatherCourseTrees(VZ_Course2& course)
{
    std::vector<PlacedTreePayload> trees, grassTrees;
    for (VZ_Entity* entity : course.GetRegistry()->GetEntities()) {
        auto* tree = dynamic_cast<SpeedTreeInstance*>(entity);
        if (tree == nullptr || tree->m_pxOwnerLine != nullptr) continue;
        JXMPlacedSPT record;
        tree->Fill(record);
        PlacedTreePayload payload;
        static_assert(sizeof payload == sizeof record.m_xData, "the course's record and the engine's are one layout");
        std::memcpy(&payload, &record.m_xData, sizeof payload);
        (dynamic_cast<SpeedTreeGrassInstance*>(entity) ? grassTrees : trees).push_back(payload);
    }
    // None standing while records remain: the records were never planted (the course was read
    // without the engine's part) and stay as read.
    if (trees.empty() && grassTrees.empty() && !(course.m_xTrees.empty() && course.m_xGrassTrees.empty()))
        return static_cast<int>(course.m_xTrees.size() + course.m_xGrassTrees.size());
    course.m_xTrees = std::move(trees);
    course.m_xGrassTrees = std::move(grassTrees);
    return static_cast<int>(course.m_xTrees.size() + course.m_xGrassTrees.size());
}

bool TravelsWithPlayMail(const char* storedName)
{
    return !ContainsNoCase(storedName, "COMPOSITEMAP_") && !ContainsNoCase(storedName, "BILLBOARDS");
}

void InstallTreeResourceHooks()
{
    TreeResourceHooks hooks;
    hooks.read = &ReadTree;
    hooks.write = &WriteTree;
    hooks.purgeUnusedModels = [] {
        if (Zorvik2SpeedTreeEngine* engine = TGlobal<Zorvik2SpeedTreeEngine>::Get()) engine->PurgeUnusedModels();
    };
    // Only with the engine are the course's trees standing in its registry.
    hooks.gather = [](VZ_Course2& course) {
        if (TGlobal<Zorvik2SpeedTreeEngine>::Get()) GatherCourseTrees(course);
    };
    VZ_Course2::SetTreeResourceHooks(hooks);
}

}  // namespace VZR
