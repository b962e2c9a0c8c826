// The world sections of the course file (lines, terrain, placed entities, templates, blueprint).
#include <memory>

#include "course/VZ_BaseWorld.h"
#include "course/VZ_CourseFormat.h"
#include "features/JXMObj3D.h"
#include "features/VZ_BlendLine.h"
#include "features/VZ_Border.h"
#include "features/VZ_GrassObj3D.h"
#include "features/VZ_Hybrid.h"
#include "features/VZ_Line.h"
#include "features/VZ_MovingEntity.h"
#include "features/VZ_MovingEntity_SaveData.h"
#include "features/VZ_Obj3D.h"
#include "features/VZ_ParticleSystemTemplate.h"
#include "features/VZ_PlacedEntity.h"
#include "features/VZ_PlacedPS.h"
#include "features/VZ_PlacedPS_SaveData.h"
#include "features/VZ_ParticleTemplateLibrary.h"
#include "features/VZ_TestStartPos.h"
#include "features/VZ_TestStartPos_SaveData.h"
#include "features/VZ_WaterLine.h"
#include "foundation/VZ_FileContainer.h"
#include "foundation/VZ_FileStream.h"
#include "render/JXMObj2D.h"
#include "render/VZ_Obj2D.h"
#include "terrain/VZ_LoadProgress.h"
#include "terrain/VZ_TerrainSection.h"

namespace VZR {
namespace {
// The five kTypeXxx values go into the file as the type word in front of a line's record, so
// changing one makes existing files unreadable.
constexpr INT kTypeBorder = 8;
constexpr INT kTypeHybrid = 11;
constexpr INT kTypeBlend = 17;
constexpr INT kTypeOverlay = 19;
constexpr INT kTypeWaterLine = 20;
// These two are registry keys for GetTypeRegistry, not words that this code writes to the file.
constexpr INT kPlacedEntityType = 13;
constexpr INT kMovingEntityType = 15;

// Reads the item count at the stream's position and refuses one the section cannot hold, before a
// caller loops on it. With the count at 100, dwEnd 200 and items of at least 20 bytes, 96 bytes
// remain: a count of 4 (80 bytes) passes, 5 (100 bytes) fails.
bool ReadCount(VZ_FileStream* pxStream, DWORD dwEnd, DWORD dwSmallestItem, DWORD& dwCount)
{
    const DWORD dwPos = pxStream->Tell();
    // The end test comes first because the unsigned subtraction below would wrap if fewer than 4
    // bytes were left. The product there is taken in 64 bits: 0x10000000 items of 16 bytes would
    // be 0 in 32 bits and pass.
    if (dwEnd < dwPos + 4 || pxStream->Read(&dwCount, 4) != 4) return false;
    // Every item takes at least dwSmallestItem bytes of the section.
    return static_cast<uint64_t>(dwCount) * dwSmallestItem <= dwEnd - dwPos - 4;
}

// Overwrites a count written earlier as a placeholder. The stream must stand at the end of the
// items, since that is the position it returns to.
void PatchCount(VZ_FileStream* pxStream, DWORD dwAt, DWORD dwCount)
{
    const DWORD dwEnd = pxStream->Tell();
    pxStream->Seek(dwAt);
    pxStream->Write(&dwCount, 4);
    // Without this the next write would land on the first item, right behind the count.
    pxStream->Seek(dwEnd);
}
}  // namespace

// These types have to match the cases in ReadLines; a new kind of line must be added in both
// places.
bool VZ_BaseWorld::IsStoredLineType(INT iType)
{
    return iType == kTypeBorder || iType == kTypeHybrid || iType == kTypeBlend || iType == kTypeOverlay ||
           iType == kTypeWaterLine;
}

// Writes the count, then a type word and the line's own record for each stored line. How many
// lines pass the filter is known only after the loop, so the count starts as 0 and is patched.
INT VZ_BaseWorld::WriteLines(VZ_FileStream* pxStream)
{
    const DWORD dwStart = WriteSectionStart(pxStream, CourseSection::kLines);
    const DWORD dwCountAt = pxStream->Tell();
    DWORD dwCount = 0;
    pxStream->Write(&dwCount, 4);
    // Only the kinds the reader loads: a line it cannot read back would fail the whole file.
    for (VZ_Line* pxLine : m_xLines) {
        const INT iType = pxLine->GetType();
        if (!IsStoredLineType(iType)) continue;
        const DWORD dwType = static_cast<DWORD>(iType);
        // The type word has to precede the record, because ReadLines chooses the loading class by
        // it.
        pxStream->Write(&dwType, 4);
        pxLine->Save(pxStream);
        ++dwCount;
    }
    PatchCount(pxStream, dwCountAt, dwCount);
    WriteSectionEnd(pxStream, dwStart, CourseSection::kLines);
    return 1;
}

// Loads lines until the count is reached or one fails. Lines added before a failure stay in the
// world, so a caller that gets false still has to clear them.
bool VZ_BaseWorld::ReadLines(VZ_FileStream* pxStream, DWORD dwEnd)
{
    DWORD dwCount = 0;
    // A line is at least its type word and a record header.
    if (!ReadCount(pxStream, dwEnd, 4 + 16, dwCount)) return false;
    if (m_pxProgress) m_pxProgress->BeginStage(10);
    INT iShown = 0;
    bool bOk = true;
    for (DWORD i = 0; i < dwCount && bOk; ++i) {
        // Spreads the lines over the 10 steps of the stage and reports only when a whole step is
        // passed. With 40 lines a line is worth 0.25, so messages come at i = 4, 8 and so on up to
        // 36. A count of 0 never gets here to divide.
        const float fStep = static_cast<float>(i) * (10.0f / static_cast<float>(dwCount));
        if (m_pxProgress && static_cast<INT>(fStep) > iShown) {
            m_pxProgress->SetMessage("Line");
            iShown = static_cast<INT>(fStep);
        }
        DWORD dwType = 0;
        if (pxStream->Tell() + 4 > dwEnd || pxStream->Read(&dwType, 4) != 4) {
            // Failures leave the loop instead of returning, so that EndStage below still closes
            // the progress stage.
            bOk = false;
            break;
        }
        VZ_Line* pxLine = nullptr;
        switch (dwType) {
        case kTypeBorder:
            pxLine = VZ_Border::Load(pxStream, &m_xRegistry);
            break;
        case kTypeHybrid:
            pxLine = VZ_Hybrid::Load(pxStream, &m_xRegistry, dwEnd);
            break;
        case kTypeBlend:
            pxLine = VZ_BlendLine::Load(pxStream, &m_xRegistry);
            break;
        case kTypeOverlay:
            // Overlays share the hybrid's loader, so the type is set afterwards; WriteLines takes
            // the type word from GetType when the course is saved again.
            pxLine = VZ_Hybrid::Load(pxStream, &m_xRegistry, dwEnd);
            if (pxLine) pxLine->SetType(kTypeOverlay);
            break;
        case kTypeWaterLine:
            pxLine = VZ_WaterLine::Load(pxStream, &m_xRegistry, dwEnd);
            break;
        // An unknown type leaves pxLine null and fails the section: its record length is not known
        // here, so the next line could not be found.
        default:
            break;
        }
        // A line that loaded but read beyond the section is refused as well. It has not reached
        // AddEntity yet, so it is deleted here; deleting null does nothing.
        if (!pxLine || pxStream->Tell() > dwEnd) {
            delete pxLine;
            bOk = false;
            break;
        }
        AddEntity(pxLine);
    }
    if (m_pxProgress) m_pxProgress->EndStage();
    return bOk;
}

INT VZ_BaseWorld::WriteTerrain(VZ_FileStream* pxStream)
{
    INT iWritten = 0;
    VZ_TerrainSection::Write(*pxStream, GetTerrain(), iWritten);
    return 1;  // the section stands in the file either way (12 bytes without a terrain)
}

// Reads either terrain layout, chosen by bOld, into a new tree. If that fails, the terrain set
// before stays in place.
bool VZ_BaseWorld::ReadTerrain(VZ_FileStream* pxStream, DWORD dwEnd, bool bOld)
{
    // A normals job from an earlier terrain must be finished before SetTerrain replaces the tree
    // it works on.
    m_xNormals.Wait();
    VZ_QTNode* pxRoot = nullptr;
    const bool bOk = bOld ? VZ_TerrainSection::ReadOld(*pxStream, dwEnd, m_pxProgress, pxRoot, true)
                          : VZ_TerrainSection::Read(*pxStream, dwEnd, m_pxProgress, pxRoot, true);
    if (!bOk) return false;
    SetTerrain(pxRoot);
    // The rest of the file is read meanwhile; GetTerrain waits for the normals.
    m_xNormals.Start(pxRoot);
    return true;
}

// One writer for the sections that share the layout of a count followed by records; dwID chooses
// where the items come from. The section is written even when nothing matches, with a count of 0.
INT VZ_BaseWorld::WritePlacedSection(VZ_FileStream* pxStream, DWORD dwID)
{
    const DWORD dwStart = WriteSectionStart(pxStream, dwID);
    const DWORD dwCountAt = pxStream->Tell();
    DWORD dwCount = 0;
    pxStream->Write(&dwCount, 4);
    const std::vector<PlacedTreePayload>* pxTrees =
        dwID == CourseSection::kTrees ? &m_xTrees : (dwID == CourseSection::kGrassTrees ? &m_xGrassTrees : nullptr);
    // -1 stands for a section that does not hold VZ_PlacedEntity records, and skips that loop
    // below.
    const INT iKind = dwID == CourseSection::kPlacedObjects  ? PLACED_OBJ3D
                      : dwID == CourseSection::kGrassObjects ? PLACED_GRASS_OBJECT
                                                             : -1;
    // 2D objects are filed under the same registry type as the other placed entities, so the class
    // tells them apart here.
    if (dwID == CourseSection::kObjects2D)
        if (VZ_EntityRegistry* pxPlaced = m_xRegistry.GetTypeRegistry(kPlacedEntityType, false))
            for (VZ_Entity* pxEntity : pxPlaced->GetEntities())
                if (auto* pxObject = dynamic_cast<VZ_Obj2D*>(pxEntity)) {
                    pxObject->Save(pxStream);
                    ++dwCount;
                }
    if (iKind >= 0)
        if (VZ_EntityRegistry* pxPlaced = m_xRegistry.GetTypeRegistry(kPlacedEntityType, false))
            for (VZ_Entity* pxEntity : pxPlaced->GetEntities()) {
                auto* pxObject = dynamic_cast<VZ_PlacedEntity*>(pxEntity);
                // The registry type mixes classes and kinds; whatever belongs to another section
                // is passed over and not counted.
                if (!pxObject || pxObject->GetKind() != iKind) continue;
                pxObject->Save(pxStream);
                ++dwCount;
            }
    // Trees are not registry entities: they are kept as plain payloads in two vectors and wrapped
    // in a record just for writing.
    if (pxTrees)
        for (const PlacedTreePayload& xTree : *pxTrees) {
            VZ_PlacedTreeRecord xRecord;
            xRecord.m_xData = xTree;
            xRecord.Write(pxStream);
            ++dwCount;
        }
    PatchCount(pxStream, dwCountAt, dwCount);
    WriteSectionEnd(pxStream, dwStart, dwID);
    return 1;
}

// Reads the count, then hands over to the branch for dwID. Items read before a failure stay in the
// registry or the tree vectors.
bool VZ_BaseWorld::ReadPlacedSection(VZ_FileStream* pxStream, DWORD dwEnd, DWORD dwID)
{
    DWORD dwCount = 0;
    // 16 bytes is the record header, the least an item can take, so a count of 1000 needs at least
    // 16000 bytes behind it.
    if (!ReadCount(pxStream, dwEnd, 16, dwCount)) return false;
    std::vector<PlacedTreePayload>* pxTrees =
        dwID == CourseSection::kTrees ? &m_xTrees : (dwID == CourseSection::kGrassTrees ? &m_xGrassTrees : nullptr);
    if (dwID == CourseSection::kPlacedObjects || dwID == CourseSection::kGrassObjects) {
        // One work record serves the whole loop; each entity is built from it before the next Read
        // overwrites it.
        JXMObj3D xObject;
        for (DWORD i = 0; i < dwCount; ++i) {
            if (!xObject.Read(pxStream) || pxStream->Tell() > dwEnd) return false;
            // The pointer is not kept: the entity is given the registry, and that is where
            // WritePlacedSection looks for it on saving.
            if (dwID == CourseSection::kPlacedObjects) new VZ_Obj3D(&m_xRegistry, xObject);
            else new VZ_GrassObj3D(&m_xRegistry, xObject);
        }
        return true;
    }
    // The count has already been consumed, so it is passed on; ReadParticleSystems starts at the
    // first record.
    if (dwID == CourseSection::kParticleSystems) return ReadParticleSystems(pxStream, dwEnd, dwCount);
    if (dwID == CourseSection::kObjects2D) {
        JXMObj2D xObject;
        for (DWORD i = 0; i < dwCount; ++i) {
            if (!xObject.Read(pxStream) || pxStream->Tell() > dwEnd) return false;
            new VZ_Obj2D(&m_xRegistry, xObject);  // files itself in the registry
        }
        return true;
    }
    if (dwID == CourseSection::kMovingEntities) {
        VZ_MovingEntity_SaveData xRecord;
        for (DWORD i = 0; i < dwCount; ++i) {
            // The end is checked twice per entity, once after its own record and again after Load,
            // which reads further records from the same stream.
            if (!xRecord.Read(pxStream) || pxStream->Tell() > dwEnd) return false;
            // Files itself in the registry; it reads its model and path records itself.
            if (!VZ_MovingEntity::Load(pxStream, &m_xRegistry, xRecord, dwEnd) || pxStream->Tell() > dwEnd)
                return false;
        }
        return true;
    }
    // A section with no store here is accepted only when it is empty.
    if (!pxTrees) return dwCount == 0;
    VZ_PlacedTreeRecord xRecord;
    for (DWORD i = 0; i < dwCount; ++i) {
        if (!xRecord.Read(pxStream) || pxStream->Tell() > dwEnd) return false;
        // Ends the name at index 259, so that a record without a terminator cannot run on when it
        // is used as a string.
        xRecord.m_xData.acModel[259] = 0;
        // A skipped tree is dropped for good: of 5 records with one empty name, 4 are kept and the
        // next save writes a count of 4.
        if (xRecord.m_xData.acModel[0] == 0) continue;  // a tree without a model is skipped
        pxTrees->push_back(xRecord.m_xData);
    }
    return true;
}

namespace {
// The placed entities of one kind, in the registry's order.
std::vector<VZ_PlacedEntity*> PlacedOfKind(VZ_EntityRegistry& xRegistry, INT iKind)
{
    std::vector<VZ_PlacedEntity*> axFound;
    // Without a registry for the type the list is simply empty. The pointers are borrowed; the
    // list does not own the entities.
    if (VZ_EntityRegistry* pxPlaced = xRegistry.GetTypeRegistry(kPlacedEntityType, false))
        for (VZ_Entity* pxEntity : pxPlaced->GetEntities())
            if (auto* pxObject = dynamic_cast<VZ_PlacedEntity*>(pxEntity); pxObject && pxObject->GetKind() == iKind)
                axFound.push_back(pxObject);
    return axFound;
}
}  // namespace

// Unlike WritePlacedSection, writes no section at all when there are no systems, and returns 0.
// The list is collected first, so the count is final and needs no patching.
INT VZ_BaseWorld::WriteParticleSystems(VZ_FileStream* pxStream)
{
    const std::vector<VZ_PlacedEntity*> axSystems = PlacedOfKind(m_xRegistry, PLACED_PARTICLE_SYSTEM);
    if (axSystems.empty()) return 0;
    const DWORD dwStart = WriteSectionStart(pxStream, CourseSection::kParticleSystems);
    const DWORD dwCount = static_cast<DWORD>(axSystems.size());
    pxStream->Write(&dwCount, 4);
    for (VZ_PlacedEntity* pxSystem : axSystems) pxSystem->Save(pxStream);
    WriteSectionEnd(pxStream, dwStart, CourseSection::kParticleSystems);
    return 1;
}

// Expects the stream behind the count. Templates are looked up while reading, so the course's
// template section has to be read before this one for its templates to be found.
bool VZ_BaseWorld::ReadParticleSystems(VZ_FileStream* pxStream, DWORD dwEnd, DWORD dwCount)
{
    VZ_PlacedPS_SaveData xRecord;
    for (DWORD i = 0; i < dwCount; ++i) {
        if (!xRecord.ReadBounded(pxStream, dwEnd)) return false;
        auto* pxSystem = new VZ_PlacedPS(&m_xRegistry, xRecord, TGlobal<VZ_ParticleTemplateLibrary>::Get());
        // The course's own templates come first: they are what the file refers to.
        for (const auto& pxTemplate : m_xParticleTemplates)
            if (pxTemplate->GetID() == xRecord.m_xData.xTemplateID) {
                // The vector keeps ownership. It holds unique_ptrs, so the template stays at its
                // address when the vector grows. If no ID matches, the system keeps what its
                // constructor set up from the library.
                pxSystem->SetTemplate(pxTemplate.get());
                break;
            }
    }
    return true;
}
INT VZ_BaseWorld::WriteMovingEntities(VZ_FileStream* pxStream)
{
    // Filed under 13, or under 15 while they move.
    std::vector<VZ_MovingEntity*> xMovers;
    // Both registry types are searched, so a course saved while its entities move does not lose
    // them.
    for (INT iType : {kPlacedEntityType, kMovingEntityType})
        if (VZ_EntityRegistry* pxTyped = m_xRegistry.GetTypeRegistry(iType, false))
            for (VZ_Entity* pxEntity : pxTyped->GetEntities())
                if (auto* pxMover = dynamic_cast<VZ_MovingEntity*>(pxEntity)) xMovers.push_back(pxMover);
    if (xMovers.empty()) return 0;
    const DWORD dwStart = WriteSectionStart(pxStream, CourseSection::kMovingEntities);
    const DWORD dwCount = static_cast<DWORD>(xMovers.size());
    pxStream->Write(&dwCount, 4);
    for (VZ_MovingEntity* pxMover : xMovers) pxMover->Save(pxStream);
    WriteSectionEnd(pxStream, dwStart, CourseSection::kMovingEntities);
    return 1;
}
// Returns the first test start in registry order, or null. WriteTestStarts saves just this one, so
// further ones would not reach the file.
VZ_PlacedEntity* VZ_BaseWorld::FindTestStart()
{
    const std::vector<VZ_PlacedEntity*> axStarts = PlacedOfKind(m_xRegistry, PLACED_TEST_START);
    return axStarts.empty() ? nullptr : axStarts.front();
}

// The section is a single record without a count, which is how ReadTestStarts reads it; without a
// test start no section is written.
INT VZ_BaseWorld::WriteTestStarts(VZ_FileStream* pxStream)
{
    VZ_PlacedEntity* pxStart = FindTestStart();
    if (!pxStart) return 0;
    const DWORD dwStart = WriteSectionStart(pxStream, CourseSection::kTestStarts);
    pxStart->Save(pxStream);
    WriteSectionEnd(pxStream, dwStart, CourseSection::kTestStarts);
    return 1;
}

// Writes the union of both sources, without duplicates. If the course owns A and B and its systems
// use B, C and C, the section holds A, B and C.
INT VZ_BaseWorld::WriteParticleTemplates(VZ_FileStream* pxStream)
{
    // The course's own templates, then those its placed systems use that came from elsewhere
    // (the template folder), so that every placed system finds its template again on load.
    std::vector<VZ_ParticleSystemTemplate*> axTemplates;
    for (const auto& pxTemplate : m_xParticleTemplates) axTemplates.push_back(pxTemplate.get());
    for (VZ_PlacedEntity* pxEntity : PlacedOfKind(m_xRegistry, PLACED_PARTICLE_SYSTEM)) {
        // The cast is unchecked and relies on the kind PLACED_PARTICLE_SYSTEM being used by
        // VZ_PlacedPS alone.
        VZ_ParticleSystemTemplate* pxUsed = static_cast<VZ_PlacedPS*>(pxEntity)->GetTemplate();
        // Systems are matched to templates by ID on load, so one with a null ID could not be found
        // again.
        if (!pxUsed || pxUsed->GetID().IsNull()) continue;
        bool bKnown = false;
        // Compared by ID, not by address, since the same template may exist both in the course and
        // in the template folder.
        for (VZ_ParticleSystemTemplate* pxTemplate : axTemplates)
            bKnown = bKnown || pxTemplate->GetID() == pxUsed->GetID();
        if (!bKnown) axTemplates.push_back(pxUsed);
    }
    const DWORD dwStart = WriteSectionStart(pxStream, CourseSection::kParticleTemplates);
    const DWORD dwCount = static_cast<DWORD>(axTemplates.size());
    pxStream->Write(&dwCount, 4);
    for (VZ_ParticleSystemTemplate* pxTemplate : axTemplates) pxTemplate->WriteChunk(pxStream);
    WriteSectionEnd(pxStream, dwStart, CourseSection::kParticleTemplates);
    return 1;
}

// Appends to m_xParticleTemplates without clearing it. A template is added only after its whole
// chunk was read within the section, but those before a failure stay.
bool VZ_BaseWorld::ReadParticleTemplates(VZ_FileStream* pxStream, DWORD dwEnd)
{
    DWORD dwCount = 0;
    if (!ReadCount(pxStream, dwEnd, 16, dwCount)) return false;
    for (DWORD i = 0; i < dwCount; ++i) {
        VZ_ParticleSystemTemplate xWork;
        if (!xWork.ReadChunk(pxStream) || pxStream->Tell() > dwEnd) return false;
        auto pxTemplate = std::make_unique<VZ_ParticleSystemTemplate>();
        pxTemplate->CopyFrom(xWork);
        // ReadParticleSystems finds the template by this ID, so the new object has to carry the
        // one from the file.
        pxTemplate->SetID(xWork.GetID());
        m_xParticleTemplates.push_back(std::move(pxTemplate));
    }
    return true;
}

bool VZ_BaseWorld::ReadTestStarts(VZ_FileStream* pxStream, DWORD dwEnd)
{
    VZ_TestStartPos_SaveData xRecord;
    if (!xRecord.ReadBounded(pxStream, dwEnd)) return false;
    new VZ_TestStartPos(&m_xRegistry, xRecord);
    return true;
}

INT VZ_BaseWorld::WriteBluePrint(VZ_FileStream* pxStream)
{
    const DWORD dwStart = WriteSectionStart(pxStream, CourseSection::kBlueprint);
    VZ_BluePrintSaveData xRecord;
    xRecord.m_xData = m_xBluePrint;
    xRecord.Write(pxStream);
    WriteSectionEnd(pxStream, dwStart, CourseSection::kBlueprint);
    return 1;
}

// Reads into a local record, so that m_xBluePrint changes only once the record has proved complete
// and within the section.
bool VZ_BaseWorld::ReadBluePrint(VZ_FileStream* pxStream, DWORD dwEnd)
{
    VZ_BluePrintSaveData xRecord;
    if (!xRecord.Read(pxStream) || pxStream->Tell() > dwEnd) return false;
    xRecord.m_xData.acImage[259] = 0;
    m_xBluePrint = xRecord.m_xData;
    return true;
}

// Lists the same sections as the switch in ReadWorldSection. Keep the two in step: an ID accepted
// here but not handled there fails on reading.
bool VZ_BaseWorld::IsWorldSection(DWORD dwID)
{
    switch (dwID) {
    case CourseSection::kLines:
    case CourseSection::kTerrain:
    case CourseSection::kTerrainOld:
    case CourseSection::kPlacedObjects:
    case CourseSection::kTrees:
    case CourseSection::kObjects2D:
    case CourseSection::kParticleSystems:
    case CourseSection::kMovingEntities:
    case CourseSection::kTestStarts:
    case CourseSection::kGrassObjects:
    case CourseSection::kGrassTrees:
    case CourseSection::kParticleTemplates:
    case CourseSection::kBlueprint:
        return true;
    default:
        return false;
    }
}

// The stream must stand at the section's data; dwEnd is the position in the stream where the
// section ends, not its length. False means either damaged data or an ID not handled here, which
// IsWorldSection can tell apart.
bool VZ_BaseWorld::ReadWorldSection(VZ_FileStream* pxStream, DWORD dwID, DWORD dwEnd)
{
    switch (dwID) {
    case CourseSection::kLines:
        return ReadLines(pxStream, dwEnd);
    case CourseSection::kTerrain:
        return ReadTerrain(pxStream, dwEnd, false);
    case CourseSection::kTerrainOld:
        return ReadTerrain(pxStream, dwEnd, true);
    case CourseSection::kPlacedObjects:
        return ReadPlacedObjects(pxStream, dwEnd);
    case CourseSection::kTrees:
        return ReadTrees(pxStream, dwEnd);
    case CourseSection::kObjects2D:
        return ReadObjects2D(pxStream, dwEnd);
    case CourseSection::kMovingEntities:
        return ReadMovingEntities(pxStream, dwEnd);
    case CourseSection::kGrassObjects:
        return ReadGrassObjects(pxStream, dwEnd);
    case CourseSection::kGrassTrees:
        return ReadGrassTrees(pxStream, dwEnd);
    case CourseSection::kParticleSystems:
        // The count first, then the records (ReadParticleSystems).
        return ReadPlacedSection(pxStream, dwEnd, dwID);
    case CourseSection::kTestStarts:
        return ReadTestStarts(pxStream, dwEnd);
    case CourseSection::kParticleTemplates:
        return ReadParticleTemplates(pxStream, dwEnd);
    case CourseSection::kBlueprint:
        return ReadBluePrint(pxStream, dwEnd);
    default:
        return false;
    }
}
}  // namespace VZR
