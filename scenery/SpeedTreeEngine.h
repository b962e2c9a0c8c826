// SpeedTreeEngine: the tree engine that draws: the tree effect, the billboard buffers, the
// names that failed to load, the instances waiting for a missing model, the LOD level cap and
// the editor's selection lists. Created with the application; main thread only.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "scenery/SpeedTreeEngineBase.h"

namespace VZR {

class SpeedTreeEngine : public SpeedTreeEngineBase {
public:
    struct InstanceRecord {
        std::vector<SpeedTreeInstance*> vItems;
        int iCount = 0;
    };
    static constexpr size_t kMaxFailedNames = 32;

    SpeedTreeEngine();
    ~SpeedTreeEngine() override;

    void Shutdown() override;
    SpeedTreeObject* FindOrLoadModel(const std::u16string& strName) override;

    // "%s\%s" of the objects folder and the name, found as it is or in the folder's tree; empty
    // when missing (logged) or when the name is not a bare relative name.
    std::u16string ResolveInObjectsFolder(const std::u16string& strName);

    bool IsFailedName(const std::u16string& strName) const;
    void AddFailedName(const std::u16string& strName);
    void ClearFailedNames() { m_xFailedNames.clear(); }
    void AddMissingModelInstance(SpeedTreeInstance* p, const std::u16string& strName);
    void RemoveMissingModelInstance(SpeedTreeInstance* p, const std::u16string& strName);
    void ClearMissingModelLists() { m_xMissing.clear(); }
    void ClearAllInstanceLists();
    const std::map<uint32_t, std::unique_ptr<InstanceRecord>>& GetMissingModelLists() const { return m_xMissing; }

    void CountPlacedInstance();
    int GetSelectionCapacity() const { return m_iSelectionCapacity; }

protected:
    // A path ending in ".VZM" and every course resource are packed archives whose first entry
    // is the tree; anything else is a tree description read directly.
    bool LoadFile(SpeedTreeObject* pxModel, const std::u16string& strPath) override;
    bool LoadMemory(SpeedTreeObject* pxModel, const uint8_t* pData, size_t uiSize) override;
    static bool LoadFromArchive(SpeedTreeObject* pxModel, class VZ_PellweaveFile& xArchive);

    std::deque<uint32_t> m_xFailedNames;
    std::map<uint32_t, std::unique_ptr<InstanceRecord>> m_xMissing;
    int m_iSelectionCapacity = 1000;
    std::vector<SpeedTreeInstance*> m_vSelected, m_vHighlighted;
    int m_iPlacedCount = 0;
};

} // namespace VZR
