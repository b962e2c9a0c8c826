/*
 * Loads tree models, finds them by name and places instances of them. A name is checked, looked up
 * among the loaded models, then resolved to a file under the objects folder; the file's extension
 * selects the plain or the packed loader. Names that failed and instances whose model is missing
 * are kept in separate tables under a key made from the name. Placing a tree builds a nameless
 * record, creates the instance and then attaches the loaded model.
 */
#include "scenery/trees/SpeedTreeEngine.h"

#include <algorithm>
#include <cstring>

#include "foundation/VZ_FileUtils.h"
#include "foundation/VZ_Log.h"
#include "foundation/VZ_PathUtils.h"
#include "foundation/VZ_PellweaveFile.h"
#include "platform/VZPlatformFiles.h"
#include "platform/VZPlatformText.h"
#include "scenery/trees/JXMPlacedSPT.h"
#include "scenery/trees/SpeedTreeInstance.h"
#include "scenery/trees/SpeedTreeObject.h"
#include "scenery/trees/VZ_SpeedTreeBaseBuffer.h"

namespace VZR {

namespace {

std::u16string Upper(const std::u16string& s)
{
    std::u16string u = s;
    for (auto& c : u) c = Platform::WideToUpper(c);
    return u;
}

bool EndsWithVzm(const std::u16string& path)
{
    return path.size() >= 4 && Upper(path.substr(path.size() - 4)) == u".VZM";
}

}  // namespace

SpeedTreeEngine::SpeedTreeEngine()
{
    m_vSelected.reserve(size_t(m_iSelectionCapacity));
    m_vHighlighted.reserve(size_t(m_iSelectionCapacity));
}

SpeedTreeEngine::~SpeedTreeEngine()
{
    // The qualified name binds the call to this class's Shutdown, whatever a derived class may
    // override.
    SpeedTreeEngine::Shutdown();
}

bool SpeedTreeEngine::LoadFile(SpeedTreeObject* pxModel, const std::u16string& strPath)
{
    return EndsWithVzm(strPath) ? LoadPackedFile(pxModel, strPath) : LoadSptFile(pxModel, strPath);
}

bool SpeedTreeEngine::LoadSptFile(SpeedTreeObject* pxModel, const std::u16string& strPath)
{
    if (!pxModel->LoadFromFile(Platform::ToNativePath(strPath.c_str()), m_pxVertexStream)) return false;
    // The folder keeps its trailing separator: Trees\OAK.SPT gives Trees\. A path without a
    // separator gives an empty folder.
    const size_t cut = strPath.find_last_of(u"\\/");
    pxModel->LoadTexturesFromFolder(cut == std::u16string::npos ? std::u16string() : strPath.substr(0, cut + 1));
    return true;
}

bool SpeedTreeEngine::LoadPackedFile(SpeedTreeObject* pxModel, const std::u16string& strPath)
{
    VZ_PellweaveFile archive;
    return archive.Open(strPath.c_str()) && archive.LoadDirectory() && LoadFromArchive(pxModel, archive);
}

bool SpeedTreeEngine::LoadPackedMemory(SpeedTreeObject* pxModel, const uint8_t* pData, size_t uiSize,
                                       const std::function<void()>& fnBetween)
{
    // The archive takes a 32-bit size, so a larger block would be cut by the cast below.
    if (uiSize > 0xffffffffu) return false;
    // The archive reader only reads the block; it takes a writable pointer for its other uses.
    std::vector<uint8_t> copy(pData, pData + uiSize);
    // Declared after the copy and so destroyed before it, which keeps the bytes alive for as long
    // as the archive exists.
    VZ_PellweaveFile archive;
    return archive.OpenMemory(copy.data(), DWORD(copy.size())) && LoadFromArchive(pxModel, archive, fnBetween);
}

bool SpeedTreeEngine::LoadFromArchive(SpeedTreeObject* pxModel, VZ_PellweaveFile& xArchive,
                                      const std::function<void()>& fnBetween)
{
    if (xArchive.GetEntryCount() == 0) return false;
    const PellweaveEntry* first = xArchive.GetEntry(0);
    // The tree must be the first entry. The match is case-sensitive and may fall anywhere in the
    // name.
    if (!first || !std::strstr(first->szName, ".SPT")) return false;
    BYTE* data = nullptr;
    DWORD size = 0;
    xArchive.ReadEntry(0, &data, &size);
    // Takes ownership at once, so the early return below frees the buffer too. A null pointer is
    // how a failed read is noticed.
    std::unique_ptr<BYTE[]> owned(data);
    if (!data || !pxModel->LoadFromMemory(data, size, m_pxVertexStream)) return false;
    if (fnBetween) fnBetween();
    // Textures do not affect the result: once the tree itself has loaded, the answer is true.
    pxModel->LoadTexturesFromArchive(xArchive, fnBetween);
    return true;
}

std::u16string SpeedTreeEngine::ResolveInObjectsFolder(const std::u16string& strName)
{
    if (!JXMPlacedSPT::IsSafeTreeName(strName.c_str()) || m_strObjectsFolder.empty()) return {};
    const std::u16string formed = m_strObjectsFolder + u"\\" + strName;
    std::vector<WCHAR> collapsed(formed.size() + 1, 0);
    CollapseBackslashes(collapsed.data(), formed.c_str());
    std::u16string path(collapsed.data());
    // Paths are held to 259 characters, which also guarantees that the copy into the search buffer
    // fits and stays terminated.
    if (path.size() >= 260) return {};
    if (FileExists(path.c_str())) return path;
    WCHAR found[1024] = {};
    std::copy(path.begin(), path.end(), found);
    // The buffer goes in with the wanted path and is read back as the path found. The search runs
    // only after the direct path has failed.
    if (FindFileCached(found, m_strObjectsFolder.c_str(), true)) return std::u16string(found).substr(0, 259);
    LogMissingFile(path.c_str());
    return {};
}

SpeedTreeObject* SpeedTreeEngine::FindOrLoadModel(const std::u16string& strName)
{
    // Names come from course files: only a bare relative name is ever looked up.
    if (!JXMPlacedSPT::IsSafeTreeName(strName.c_str())) return nullptr;
    const uint32_t key = KeyOf(strName);
    auto it = m_xModels.find(key);
    if (it != m_xModels.end()) {
        // A hit takes on the spelling just asked for, so the model's name follows the latest
        // request.
        it->second->m_strName = strName.substr(0, 259);
        return it->second.get();
    }
    const std::u16string resolved = ResolveInObjectsFolder(strName);
    if (resolved.empty()) return nullptr;
    SpeedTreeObject* model = FindModel(resolved);
    if (model) {
        // The stored name is the resolved path less the objects folder and its backslash.
        std::u16string stored = resolved;
        // With the folder C:\Objects, C:\Objects\Trees\OAK.SPT is stored as Trees\OAK.SPT. The
        // extra 1 skips the separator, so the folder must be held without a trailing one. A path
        // outside the folder stays whole.
        if (stored.size() > m_strObjectsFolder.size() &&
            Upper(stored.substr(0, m_strObjectsFolder.size())) == Upper(m_strObjectsFolder))
            stored = stored.substr(m_strObjectsFolder.size() + 1);
        model->m_strName = stored;
    }
    return model;
}

bool SpeedTreeEngine::IsFailedName(const std::u16string& strName) const
{
    const uint32_t key = KeyOf(strName);
    return std::find(m_xFailedNames.begin(), m_xFailedNames.end(), key) != m_xFailedNames.end();
}

void SpeedTreeEngine::AddFailedName(const std::u16string& strName)
{
    if (IsFailedName(strName)) return;
    // Newest first, so the name dropped at the limit is the one added longest ago. A repeated
    // failure returns above and does not move its name forward.
    m_xFailedNames.push_front(KeyOf(strName));
    if (m_xFailedNames.size() > kMaxFailedNames) m_xFailedNames.pop_back();
}

void SpeedTreeEngine::AddMissingModelInstance(SpeedTreeInstance* p, const std::u16string& strName)
{
    auto& rec = m_xMissing[KeyOf(Upper(strName))];
    if (!rec) rec = std::make_unique<InstanceRecord>();
    // iCount, not the vector's size, tells how many entries are live; a spare slot past it is
    // reused before the vector grows. The same instance added twice is listed twice.
    if (rec->vItems.size() > size_t(rec->iCount)) rec->vItems[size_t(rec->iCount)] = p;
    else rec->vItems.push_back(p);
    ++rec->iCount;
}

void SpeedTreeEngine::RemoveMissingModelInstance(SpeedTreeInstance* p, const std::u16string& strName)
{
    // The key must be formed exactly as in AddMissingModelInstance, or the list would not be
    // found.
    auto it = m_xMissing.find(KeyOf(Upper(strName)));
    if (it == m_xMissing.end()) return;
    InstanceRecord& rec = *it->second;
    for (int i = 0; i < rec.iCount; ++i) {
        if (rec.vItems[size_t(i)] != p) continue;
        // The last live entry fills the gap, so order is not kept: removing A from A, B, C leaves
        // C, B.
        rec.vItems[size_t(i)] = rec.vItems[size_t(rec.iCount - 1)];
        rec.vItems.pop_back();
        --rec.iCount;
        break;
    }
    // Erasing destroys the record that rec refers to, so this has to come last.
    if (rec.iCount == 0) m_xMissing.erase(it);
}

void SpeedTreeEngine::ClearAllInstanceLists()
{
    // Only the permanent lists (0, 1, 6) are read: an instance leaves them when it is destroyed,
    // while the per-frame lists may still name instances destroyed since they were filled.
    for (auto& m : m_xModels)
        if (m.second)
            for (int n = 0; n < SpeedTreeObject::kNumLists; ++n) {
                auto& l = m.second->m_axLists[n];
                // An instance that now belongs to another model keeps its index, which may refer
                // to a list there. The indices are reset before the list is emptied, while the
                // instances can still be reached through it.
                if (n == 0 || n == 1 || n == 6)
                    for (int i = 0; i < l.iCount; ++i)
                        if (l.vItems[size_t(i)]->GetTreeModel() == m.second.get())
                            l.vItems[size_t(i)]->m_iListIndex = -1;
                l.vItems.clear();
                l.iCount = 0;
            }
}

void SpeedTreeEngine::CountPlacedInstance()
{
    ++m_iPlacedCount;
    // The count rises by one a call, so one step of 32 is enough. Reserving ahead lets both
    // vectors hold as many entries as there are counted trees without reallocating.
    if (m_iPlacedCount > m_iSelectionCapacity) {
        m_iSelectionCapacity += 32;
        m_vSelected.reserve(size_t(m_iSelectionCapacity));
        m_vHighlighted.reserve(size_t(m_iSelectionCapacity));
    }
}

namespace {

// A placed-tree record of the placement, with no name: the placed model is already loaded and
// the instance takes it with its name, without a second look-up.
JXMPlacedSPT RecordOf(const TreePlacement& xPlacement)
{
    JXMPlacedSPT record;
    auto& d = record.m_xData;
    std::copy(xPlacement.afScale, xPlacement.afScale + 3, d.afScale);
    std::copy(xPlacement.afPosition, xPlacement.afPosition + 3, d.afPosition);
    std::copy(xPlacement.afRotation, xPlacement.afRotation + 3, d.afRotation);
    d.fHeightOffset = 0.0f;
    return record;
}

}  // namespace

SpeedTreeInstance* SpeedTreeEngine::PlaceTree(SpeedTreeObject* pxModel, const TreePlacement& xPlacement)
{
    // Lists 0 and 6 are both permanent ones; a non-zero uiCourse selects 0. A null model creates
    // nothing and returns null.
    return pxModel ? Placed(new SpeedTreeInstance(this, xPlacement.pxRegistry, RecordOf(xPlacement),
                                                  xPlacement.uiCourse ? 0 : 6),
                            pxModel)
                   : nullptr;
}

SpeedTreeInstance* SpeedTreeEngine::PlaceGrassTree(SpeedTreeObject* pxModel, const TreePlacement& xPlacement)
{
    return pxModel ? Placed(new SpeedTreeGrassInstance(this, xPlacement.pxRegistry, RecordOf(xPlacement)), pxModel)
                   : nullptr;
}

SpeedTreeInstance* SpeedTreeEngine::Placed(SpeedTreeInstance* pxInstance, SpeedTreeObject* pxModel)
{
    // Both callers have already turned away a null model, which is dereferenced here. The name
    // comes from the model because the record carried none, and the list number is the one the
    // instance was constructed with.
    pxInstance->SetName(pxModel->m_strName);
    pxInstance->SetModel(pxModel, pxInstance->m_iListNumber);
    CountPlacedInstance();
    return pxInstance;
}

}  // namespace VZR
