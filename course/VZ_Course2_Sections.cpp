// The course-level sections: mark, surface templates, holes, settings, water markers, special
// hybrid lines, spatial reference, triangle meshes, grass, composite map texture, play-by-mail.
#include <chrono>
#include <cstring>
#include <iterator>
#include <random>
#include <unordered_map>
#include <vector>

#include "course/VZ_Course2.h"
#include "course/VZ_CourseRecords.h"
#include "course/VZ_GolfTemplateLibrary.h"
#include "course/VZ_GrassSectionIO.h"
#include "course/VZ_WaterManager.h"
#include "features/VZ_Hybrid.h"
#include "features/VZ_Line.h"
#include "features/VZ_PlacedServices.h"
#include "features/VZ_WaterMarker.h"
#include "features/VZ_WaterMarker_SaveData.h"
#include "foundation/VZ_HookRecords.h"
#include "foundation/VZ_Checksum.h"
#include "foundation/VZ_FileContainer.h"
#include "foundation/VZ_FileStream.h"
#include "foundation/VZ_Language.h"
#include "platform/VZPlatformText.h"
#include "foundation/VZ_Log.h"
#include "terrain/VZ_LoadProgress.h"
#include "terrain/VZ_QTNode.h"

namespace VZR {
namespace {
// Writes and reads the course-level sections, mostly in pairs that must agree on layout. A writer
// wraps its payload in Section and returns 1, or returns 0 when it leaves the section out, so
// callers can sum the container's count. A reader gets the section's end in dwEnd, takes words
// through ReadWord, and usually tests a stored count against the bytes left before looping on it.
// Reading leaves objects unlinked; AfterLoadPasses must follow to resolve lines, assign templates,
// rebuild geometry and trace the water markers.
bool ReadWord(VZ_FileStream* pxStream, DWORD dwEnd, DWORD& dwValue)
{
    // The bound is tested before the read, so with three bytes left the call fails and the stream
    // does not move.
    return pxStream->Tell() + 4 <= dwEnd && pxStream->Read(&dwValue, 4) == 4;
}

// The section's remaining bytes after the stream's position.
DWORD Remaining(VZ_FileStream* pxStream, DWORD dwEnd)
{
    return dwEnd > pxStream->Tell() ? dwEnd - pxStream->Tell() : 0;
}

// The start value ties the closing call to its opening one, so the body must leave the stream at
// the end of its payload. The result is 1 even after a failed write, because errors stay in the
// stream for the save to find.
template <class Body> INT Section(VZ_FileStream* pxStream, DWORD dwID, Body xBody)
{
    const DWORD dwStart = WriteSectionStart(pxStream, dwID);
    xBody();
    WriteSectionEnd(pxStream, dwStart, dwID);
    return 1;
}
}  // namespace

namespace {
// One generator serves the whole process. It is seeded from the clock on first use, and later
// marks continue the same sequence.
std::minstd_rand& MarkRandom()
{
    static std::minstd_rand s_xRandom(
        static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return s_xRandom;
}
}  // namespace

// Fixing the seed makes the next mark repeatable, both its length and its words. Seeds 0 and 1
// give the same sequence, because this generator replaces a zero state with 1.
void VZ_Course2::SeedMark(unsigned uSeed)
{
    MarkRandom().seed(uSeed);
}

INT VZ_Course2::WriteAuthenticityMark(VZ_FileStream* pxStream, DWORD dwKind)
{
    std::minstd_rand& s_xRandom = MarkRandom();
    // The remainder runs from 0 to 16, so n is 16 to 32 and fits the array. A remainder of 5 gives
    // 21 words and a payload of 4 + 84 + 4 = 92 bytes.
    const INT n = 16 + static_cast<INT>(s_xRandom() % 17);
    DWORD adwWords[32];
    for (INT i = 0; i < n; ++i) adwWords[i] = static_cast<DWORD>(s_xRandom() & 0x7FFF);
    // The checksum covers the plain words, while the file gets them XORed with the kind. That ties
    // the mark to its kind: unmasking with another kind yields other words, and the checksum
    // should no longer match.
    const DWORD dwCrc = Crc32(adwWords, static_cast<size_t>(n) * 4);
    return Section(pxStream, CourseSection::kMark, [&] {
        pxStream->Write(&n, 4);
        for (INT i = 0; i < n; ++i) {
            const DWORD dw = adwWords[i] ^ dwKind;
            pxStream->Write(&dw, 4);
        }
        pxStream->Write(&dwCrc, 4);
    });
}

bool VZ_Course2::CheckAuthenticityMark(VZ_FileStream* pxStream, DWORD dwEnd, DWORD dwKind)
{
    DWORD dwCount = 0;
    if (!ReadWord(pxStream, dwEnd, dwCount)) return false;
    const INT n = static_cast<INT>(dwCount);
    // This range test also guards adwWords, which holds 32 entries. A stored count of 0xFFFFFFFF
    // turns into -1 and is refused here.
    if (n < 16 || n > 32) return false;
    DWORD adwWords[32];
    for (INT i = 0; i < n; ++i) {
        if (!ReadWord(pxStream, dwEnd, adwWords[i])) return false;
        adwWords[i] ^= dwKind;
    }
    DWORD dwStored = 0;
    if (!ReadWord(pxStream, dwEnd, dwStored)) return false;
    return Crc32(adwWords, static_cast<size_t>(n) * 4) == dwStored;
}

INT VZ_Course2::WriteTemplates(VZ_FileStream* pxStream)
{
    VZ_GolfTemplateLibrary* pxLibrary = TGlobal<VZ_GolfTemplateLibrary>::Get();
    // Purging comes before the count is taken, or the count would include templates that are no
    // longer written. It changes the library in memory, not just the file.
    if (pxLibrary) PurgeUnreferencedGolfTemplates(*pxLibrary);
    return Section(pxStream, CourseSection::kTemplates, [&] {
        // Without a library the section is still written, with a count of 0.
        const DWORD dwCount = pxLibrary ? static_cast<DWORD>(pxLibrary->GetCount()) : 0;
        pxStream->Write(&dwCount, 4);
        if (pxLibrary) pxLibrary->WriteAll(pxStream);
    });
}

bool VZ_Course2::ReadTemplates(VZ_FileStream* pxStream, DWORD dwEnd)
{
    DWORD dwCount = 0;
    // A template takes at least 16 bytes. The product is formed in 64 bits because a count of
    // 0x10000000 times 16 would wrap to 0 in 32 bits and pass the test.
    if (!ReadWord(pxStream, dwEnd, dwCount) || static_cast<uint64_t>(dwCount) * 16 > Remaining(pxStream, dwEnd))
        return false;
    VZ_GolfTemplateLibrary* pxLibrary = TGlobal<VZ_GolfTemplateLibrary>::Get();
    for (DWORD i = 0; i < dwCount; ++i) {
        // The chunk is read even when there is no library, so the stream moves on to the next one.
        // The stored ID must be carried over, since AfterLoadPasses finds a line's template by it.
        VZ_GolfTemplate xScratch;
        if (!xScratch.ReadChunk(pxStream) || pxStream->Tell() > dwEnd) return false;
        if (!pxLibrary) continue;
        auto pxTemplate = std::make_unique<VZ_GolfTemplate>();
        pxTemplate->CopyFrom(xScratch);
        pxTemplate->SetID(xScratch.GetID());
        pxLibrary->Add(std::move(pxTemplate));
    }
    return true;
}

INT VZ_Course2::WriteHoles(VZ_FileStream* pxStream)
{
    return Section(pxStream, CourseSection::kHoles, [&] {
        const DWORD dwCount = static_cast<DWORD>(m_xHoles.size());
        pxStream->Write(&dwCount, 4);
        for (const auto& pxHole : m_xHoles) pxHole->Write(pxStream);
    });
}

// With 868 bytes as the least size of a hole, a count of 18 needs at least 15,624 bytes left.
// Holes read before a bad one stay in m_xHoles when this returns false.
bool VZ_Course2::ReadHoles(VZ_FileStream* pxStream, DWORD dwEnd)
{
    DWORD dwCount = 0;
    // A hole is at least its HOL2 record and a container header.
    if (!ReadWord(pxStream, dwEnd, dwCount) || static_cast<uint64_t>(dwCount) * (852 + 16) > Remaining(pxStream, dwEnd))
        return false;
    if (m_pxProgress) m_pxProgress->BeginStage(static_cast<int>(dwCount));
    // The loop stops through this flag instead of returning, so EndStage always matches
    // BeginStage.
    bool bOk = true;
    for (DWORD i = 0; i < dwCount && bOk; ++i) {
        if (m_pxProgress) m_pxProgress->SetMessage("Hole");
        auto pxHole = std::make_unique<VZ_Hole>();
        bOk = pxHole->Read(pxStream, &m_xRegistry, dwEnd);
        if (bOk) m_xHoles.push_back(std::move(pxHole));
    }
    if (m_pxProgress) m_pxProgress->EndStage();
    return bOk;
}

INT VZ_Course2::WriteSettings(VZ_FileStream* pxStream)
{
    // This runs before the record is written, so what it stores in m_xSettings reaches the file.
    StoreSettings();
    return Section(pxStream, CourseSection::kSettings, [&] { m_xSettings.Write(pxStream); });
}

bool VZ_Course2::ReadSettings(VZ_FileStream* pxStream, DWORD dwEnd)
{
    // Reading into a local record keeps the current settings intact if the record is short or runs
    // past the section.
    VZCFileHeader xRecord;
    if (!xRecord.Read(pxStream) || pxStream->Tell() > dwEnd) return false;
    m_xSettings.m_xData = xRecord.m_xData;
    return true;
}

// The pointers are borrowed from the registry and must not be deleted by the caller. If there is
// no registry for the type, the list is empty.
std::vector<VZ_WaterMarker*> VZ_Course2::GetWaterMarkers()
{
    std::vector<VZ_WaterMarker*> xMarkers;
    if (const VZ_EntityRegistry* pxTyped = m_xRegistry.GetTypeRegistry(kWaterMarkerType, false))
        for (VZ_Entity* pxEntity : pxTyped->GetEntities())
            if (auto* pxMarker = dynamic_cast<VZ_WaterMarker*>(pxEntity)) xMarkers.push_back(pxMarker);
    return xMarkers;
}

// Where markers overlap, the first in registry order wins. Null means that no marker contains the
// point.
VZ_WaterMarker* VZ_Course2::FindWaterMarkerAt(const VZ_Vector3& vPoint)
{
    if (const VZ_EntityRegistry* pxTyped = m_xRegistry.GetTypeRegistry(kWaterMarkerType, false))
        for (VZ_Entity* pxEntity : pxTyped->GetEntities())
            if (auto* pxMarker = dynamic_cast<VZ_WaterMarker*>(pxEntity); pxMarker && pxMarker->ContainsPoint(vPoint))
                return pxMarker;
    return nullptr;
}

INT VZ_Course2::WriteWaterMarkers(VZ_FileStream* pxStream)
{
    const std::vector<VZ_WaterMarker*> xMarkers = GetWaterMarkers();
    // An empty list writes no section at all, so a reader cannot count on finding one.
    if (xMarkers.empty()) return 0;
    return Section(pxStream, CourseSection::kWaterMarkers, [&] {
        const DWORD dwCount = static_cast<DWORD>(xMarkers.size());
        pxStream->Write(&dwCount, 4);
        for (VZ_WaterMarker* pxMarker : xMarkers) pxMarker->Save(pxStream);
    });
}

bool VZ_Course2::ReadWaterMarkers(VZ_FileStream* pxStream, DWORD dwEnd)
{
    DWORD dwCount = 0;
    // Every marker is at least a record header.
    if (!ReadWord(pxStream, dwEnd, dwCount) || static_cast<uint64_t>(dwCount) * 16 > Remaining(pxStream, dwEnd))
        return false;
    for (DWORD i = 0; i < dwCount; ++i) {
        VZ_WaterMarker_SaveData xRecord;
        // The end is checked before the marker is created, so a record that overruns the section
        // never reaches the registry. Markers from earlier records remain there after a failure.
        if (!xRecord.Read(pxStream) || pxStream->Tell() > dwEnd) return false;
        new VZ_WaterMarker(&m_xRegistry, xRecord);  // files itself in the registry
    }
    return true;
}

INT VZ_Course2::WriteWaterBodies(VZ_FileStream* pxStream)
{
    // Bodies come from the same list as WriteWaterMarkers, so both sections follow the same marker
    // order if the registry is unchanged between them.
    const std::vector<VZ_WaterMarker*> xMarkers = GetWaterMarkers();
    if (xMarkers.empty()) return 0;
    return Section(pxStream, CourseSection::kWaterBodies, [&] {
        const DWORD dwCount = static_cast<DWORD>(xMarkers.size());
        pxStream->Write(&dwCount, 4);
        for (VZ_WaterMarker* pxMarker : xMarkers) pxMarker->WriteBody(pxStream);
    });
}

bool VZ_Course2::ReadWaterBodies(VZ_FileStream* pxStream, DWORD dwEnd)
{
    DWORD dwCount = 0;
    if (!ReadWord(pxStream, dwEnd, dwCount) || static_cast<uint64_t>(dwCount) * 16 > Remaining(pxStream, dwEnd))
        return false;
    for (DWORD i = 0; i < dwCount; ++i)
        if (!VZ_WaterMarker::Load(pxStream, &m_xRegistry, dwEnd)) return false;
    return true;
}

bool VZ_Course2::ReadWaterBodiesOld(VZ_FileStream* pxStream, DWORD dwEnd)
{
    DWORD dwCount = 0;
    // If even the count cannot be read, the bodies are skipped and the load goes on.
    if (ReadWord(pxStream, dwEnd, dwCount)) VZ_WaterMarker::LoadOldBodies(pxStream, dwCount, &m_xRegistry, dwEnd);
    return true;  // the older form never fails the load
}

namespace {
// The height hook is a plain function with no context argument, so the terrain reaches it through
// this variable. While it is null the hook reports height 0 and returns false.
const VZ_QTNode* s_pxRefreshTerrain = nullptr;
bool RefreshTerrainHeight(float x, float z, float* pfHeight)
{
    *pfHeight = s_pxRefreshTerrain ? s_pxRefreshTerrain->GetHeight(x, z) : 0.0f;
    return s_pxRefreshTerrain != nullptr;
}

// The markers trace against the course's ground for the time of the refresh.
void TraceWaterMarkers(VZ_Course2& xCourse)
{
    VZ_PlacedServices& xServices = PlacedServices();
    // Both guards are set up before the services are changed, so that the earlier hook, box and
    // terrain pointer can come back when the function ends.
    const VZ_ScopedHook xServicesBack(xServices);
    const VZ_ScopedHook xTerrainBack(s_pxRefreshTerrain, xCourse.GetTerrain());
    xServices.m_pfnTerrainHeight = &RefreshTerrainHeight;
    if (xCourse.GetBoundary()) xServices.m_xCourseBox = xCourse.GetBoundary()->GetBounds();
    for (VZ_WaterMarker* pxMarker : xCourse.GetWaterMarkers()) pxMarker->RebuildAgainstTerrain();
}
}  // namespace

void VZ_Course2::RefreshWaterMarkers()
{
    VZ_QTNode* pxTerrain = GetTerrain();
    if (!pxTerrain) return;
    // Terrain edits may have left the height ranges stale, so they are recomputed before the
    // trace.
    pxTerrain->RecomputeMinMax();
    TraceWaterMarkers(*this);
}

// Order matters here: source links and templates must be in place before the lines are rebuilt,
// and the bounds are updated after the rebuilds.
void VZ_Course2::AfterLoadPasses()
{
    // Each pass, and each line's rebuild, may take a while on a large course: the load's
    // progress keeps showing between them.
    if (VZ_WaterManager* pxWater = TGlobal<VZ_WaterManager>::Get()) pxWater->FinishMesh();
    KeepShowingProgress();
    if (m_pxProgress) m_pxProgress->SetMessage("Retrieving Pointers");
    VZ_GolfTemplateLibrary* pxLibrary = TGlobal<VZ_GolfTemplateLibrary>::Get();
    for (VZ_Line* pxLine : m_xLines) {
        pxLine->ResolveSourceLink(&m_xRegistry);
        if (pxLibrary) {
            VZ_GolfTemplate* pxTemplate = pxLibrary->FindByID(pxLine->GetTemplateID());
            // A line whose template ID is not in the library gets the default one. If there is no
            // default either, it keeps what it had.
            if (!pxTemplate) pxTemplate = pxLibrary->GetDefault();
            if (pxTemplate) pxLine->SetTemplate(pxTemplate);
        }
    }
    KeepShowingProgress();
    if (m_pxProgress) m_pxProgress->SetMessage("Updating line render data");
    // A blend line listed after its source would be built twice: on the source's rebuild notice,
    // then on its own turn, which keeps the second. It hears nothing from its source until its
    // own turn, so it is built once, from the same source state.
    std::unordered_map<const VZ_Line*, size_t> xLineIndex;
    xLineIndex.reserve(m_xLines.size());
    for (size_t i = 0; i < m_xLines.size(); ++i) xLineIndex.emplace(m_xLines[i], i);
    std::vector<VZ_Line*> xQuietSource(m_xLines.size(), nullptr);
    for (size_t i = 0; i < m_xLines.size(); ++i) {
        VZ_Line* pxSource = m_xLines[i]->GetBlendSource();
        // Only a link that holds in both directions is cut; a one-sided link is left alone.
        if (!pxSource || pxSource->GetBlendLine() != m_xLines[i]) continue;
        const auto it = xLineIndex.find(pxSource);
        // With the source at index 2 and its blend line at 5, the link is cut. With the source at
        // 5 and the blend line at 2 it stays, since the source's later rebuild must still notify
        // the line.
        if (it == xLineIndex.end() || it->second >= i) continue;
        pxSource->SetBlendLine(nullptr);
        xQuietSource[i] = pxSource;
    }
    for (size_t i = 0; i < m_xLines.size(); ++i) {
        VZ_Line* pxLine = m_xLines[i];
        // The link is put back just before the line's own rebuild. As this loop visits each index,
        // no link cut above stays cut.
        if (xQuietSource[i]) xQuietSource[i]->SetBlendLine(pxLine);
        pxLine->Rebuild(1);
        // Winding is tested after the rebuild, so the decision rests on the rebuilt line.
        if (pxLine->m_iClosed && (pxLine->m_iRole == 0 || pxLine->m_iRole == 1) && pxLine->GetWinding() == 2)
            pxLine->Reverse();
        KeepShowingProgress();
    }
    UpdateWorldBounds();
    if (m_pxProgress) m_pxProgress->SetMessage("Updating Water Markers");
    // Every terrain a load installs (read or made empty) has had its height ranges computed, and
    // nothing in the load moves a vertex after that: the markers trace without a second pass.
    if (GetTerrain()) TraceWaterMarkers(*this);
    KeepShowingProgress();
    UpdateEditLock();
}

INT VZ_Course2::WriteHybridLines(VZ_FileStream* pxStream)
{
    const DWORD dwCount = (m_pxSpecialLine[0] ? 1u : 0u) + (m_pxSpecialLine[1] ? 1u : 0u);
    if (dwCount == 0) return 0;
    return Section(pxStream, CourseSection::kHybridLines, [&] {
        pxStream->Write(&dwCount, 4);
        for (DWORD dwSlot = 0; dwSlot < 2; ++dwSlot)
            if (m_pxSpecialLine[dwSlot]) {
                // The flag records the slot inverted: slot 0 is stored as 1 and slot 1 as 0. If
                // only slot 1 is filled, the file holds count 1 and flag 0, and the reader puts
                // the line back in slot 1.
                const DWORD dwFlag = dwSlot == 0 ? 1u : 0u;
                pxStream->Write(&dwFlag, 4);
                m_pxSpecialLine[dwSlot]->Save(pxStream);
            }
    });
}

bool VZ_Course2::ReadHybridLines(VZ_FileStream* pxStream, DWORD dwEnd)
{
    DWORD dwCount = 0;
    // The least entry is 20 bytes, of which 4 are the flag.
    if (!ReadWord(pxStream, dwEnd, dwCount) || static_cast<uint64_t>(dwCount) * 20 > Remaining(pxStream, dwEnd))
        return false;
    for (DWORD i = 0; i < dwCount; ++i) {
        DWORD dwFlag = 0;
        if (!ReadWord(pxStream, dwEnd, dwFlag)) return false;
        std::unique_ptr<VZ_Hybrid> pxLine(VZ_Hybrid::Load(pxStream, nullptr, dwEnd));
        if (!pxLine) return false;
        // A flag other than 1 selects slot 1. If two entries name the same slot, the later one
        // replaces the earlier.
        m_pxSpecialLine[dwFlag == 1 ? 0 : 1] = std::move(pxLine);
    }
    return true;
}

INT VZ_Course2::OutputGPSChunk(VZ_FileStream* pxStream)
{
    if (m_xSpatialReference.empty()) return 0;
    LogMessage(u"VZ_Course2::OutputGPSChunk - spatial ref %S\n", m_xSpatialReference.data());
    return Section(pxStream, CourseSection::kGPS, [&] {
        // The length must include the closing zero, because ReadGPSChunk overwrites the last byte
        // with one. A text of 400 characters is therefore stored with length 401.
        const DWORD n = static_cast<DWORD>(m_xSpatialReference.size());
        pxStream->Write(&n, 4);
        pxStream->Write(m_xSpatialReference.data(), n);
    });
}

bool VZ_Course2::ReadGPSChunk(VZ_FileStream* pxStream, DWORD dwEnd)
{
    DWORD n = 0;
    // A zero length is refused, as the buffer needs at least one byte for its terminator.
    if (!ReadWord(pxStream, dwEnd, n) || n == 0 || n > Remaining(pxStream, dwEnd)) return false;
    m_xSpatialReference.assign(n, 0);
    if (pxStream->Read(m_xSpatialReference.data(), n) != n) return false;
    m_xSpatialReference.back() = 0;  // the text always ends inside its buffer
    LogMessage(u"VZ_Course2::ReadGPSChunk() - spatial ref %S\n", m_xSpatialReference.data());
    return true;
}

INT VZ_Course2::WriteGrass(VZ_FileStream* pxStream)
{
    LogMessage(u"Gathering grass data\n");
    VZ_GrassSectionIO* pxGrass = TGlobal<VZ_GrassSectionIO>::Get();
    // A failed write shows in the stream, which the save checks before it keeps the file.
    return Section(pxStream, CourseSection::kGrass, [&] {
        // Without a grass service the section is still written, but empty, and counts as 1.
        if (pxGrass) pxGrass->WriteGrassData(pxStream, *this);
    });
}

INT VZ_Course2::WriteCompositeTexture(VZ_FileStream* pxStream)
{
    std::vector<BYTE> xNamed;
    // A newly encoded texture takes precedence over the stored bytes. The reference avoids a copy,
    // so xNamed must live until the section is written.
    const std::vector<BYTE>& xBytes = EncodeNamedCompositeTexture(xNamed) ? xNamed : m_xCompositeTexture;
    // The reader applies the same size limit, so an oversized texture is left out here instead of
    // being refused on load.
    if (xBytes.empty() || xBytes.size() > kMaxCompositeTextureBytes) return 0;
    return Section(pxStream, CourseSection::kCompositeTexture, [&] {
        const DWORD n = static_cast<DWORD>(xBytes.size());
        pxStream->Write(&n, 4);
        pxStream->Write(xBytes.data(), n);
    });
}

bool VZ_Course2::ReadCompositeTexture(VZ_FileStream* pxStream, DWORD dwEnd)
{
    DWORD n = 0;
    if (!ReadWord(pxStream, dwEnd, n) || n == 0 || n > kMaxCompositeTextureBytes || n > Remaining(pxStream, dwEnd))
        return false;
    m_xCompositeTexture.assign(n, 0);
    // A short read drops the texture but still returns true, so the course loads without it. Only
    // a bad length is reported as a failure.
    if (pxStream->Read(m_xCompositeTexture.data(), n) != n) m_xCompositeTexture.clear();
    return true;
}

INT VZ_Course2::WritePlayMail(VZ_FileStream* pxStream)
{
    return Section(pxStream, CourseSection::kPlayMail, [&] {
        VZ_PublishedPlayMailData xRecord;
        // The copy lengths come from the settings fields, so the record's fields must be at least
        // as large.
        std::memcpy(xRecord.m_xData.acCourseName, m_xSettings.m_xData.acName, sizeof(m_xSettings.m_xData.acName));
        std::memcpy(xRecord.m_xData.acAuthor, m_xSettings.m_xData.acAuthor, sizeof(m_xSettings.m_xData.acAuthor));
        if (!m_xHoles.empty()) {
            const VZ_Hole& xHole = *m_xHoles.front();
            WCHAR* pszTitle = xRecord.m_xData.acHoleTitle;
            // The capacity is counted in characters, not bytes, as the formatter expects.
            const INT iCapacity = static_cast<INT>(std::size(xRecord.m_xData.acHoleTitle));
            // The title comes from the first hole in the list. Number 7 gives the UI word followed
            // by 7, while a negative number means the hole's own label is used. With no holes the
            // title stays as the record was constructed.
            if (xHole.m_iNumber >= 0) {
                Platform::FormatWideBuffer(pszTitle, static_cast<size_t>(iCapacity), u"%s %d", GetUIString(1000378),
                                           xHole.m_iNumber);  // "Hole"
            } else {
                WCHAR acLabel[32] = {};
                xHole.GetLabel(static_cast<INT>(std::size(acLabel)), acLabel);
                Platform::FormatWideBuffer(pszTitle, static_cast<size_t>(iCapacity), u"%s", acLabel);
            }
        }
        xRecord.Write(pxStream);
    });
}
}  // namespace VZR
