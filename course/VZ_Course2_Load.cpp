// Loading a course file: header, kind, container, the section dispatch and the passes that tie
// the loaded course together.
#include <chrono>
#include <cstdio>

#include "course/VZ_Course2.h"
#include "course/VZ_CourseRecords.h"
#include "course/VZ_GrassSectionIO.h"
#include "course/VZ_WaterManager.h"
#include "features/VZ_Hybrid.h"
#include "features/VZ_Line.h"
#include "features/VZ_MovingEntity.h"
#include "foundation/VZ_FileContainer.h"
#include "foundation/VZ_FileStream.h"
#include "foundation/VZ_Log.h"
#include "foundation/VZ_UniqueID.h"
#include "platform/VZPlatformSystem.h"
#include "terrain/VZ_HeightLayer.h"
#include "terrain/VZ_LoadProgress.h"

namespace VZR {
// The "Fail" texts go through the 16-character buffers in ReadChunks, so keep them short. The
// longer CannotOpen text does not pass there, because LoadFile returns that result itself.
const char* VZ_Course2::FailureText(CourseLoadResult eResult)
{
    switch (eResult) {
    case CourseLoadResult::Ok:
        return "OK";
    case CourseLoadResult::BadHeader:
        return "Fail 01";
    case CourseLoadResult::WrongKind:
        return "Fail 02";
    case CourseLoadResult::BadContainer:
        return "Fail 03";
    case CourseLoadResult::BadSection:
        return "Fail 04";
    case CourseLoadResult::ReaderFailed:
        return "Fail 05";
    case CourseLoadResult::CannotOpen:
        return "Cannot open the file";
    }
    return "";
}

// Looks for the name in the courses folder and reduces the result to success or failure; callers
// that need the reason use LoadFile. A null name is treated as an empty one.
bool VZ_Course2::Load(const WCHAR* pszName, DWORD dwExpectedKind, bool bSkipHeavy)
{
    std::u16string xPath(s_acCoursesFolder);
    xPath += u'\\';
    xPath += pszName ? pszName : u"";
    return LoadFile(xPath.c_str(), dwExpectedKind, bSkipHeavy) == CourseLoadResult::Ok;
}

// Opens the file before anything is reset, so a path that cannot be opened leaves the course in
// hand as it was. After that point the old course is gone, and a failed read ends in an empty new
// course. The progress pointer is cleared on both ways out, so it serves one load and must be set
// again for the next.
CourseLoadResult VZ_Course2::LoadFile(const WCHAR* pszPath, DWORD dwExpectedKind, bool bSkipHeavy)
{
    VZ_FileStream xStream;
    if (!xStream.OpenRead(pszPath)) {
        m_pxProgress = nullptr;
        return CourseLoadResult::CannotOpen;
    }
    m_bLoading = true;
    // Every entity and control point the load makes takes an identifier.
    VZ_UniqueIDBatch xIdentifiers;
    Reset();
    if (VZ_HeightLayer* pxLayer = VZ_HeightLayer::GetGlobal()) pxLayer->Reset();
    LogMessage(u"---=== Loading course: %s ===---\n", LastComponent(pszPath));
    FixFileName(LastComponent(pszPath));
    // Holds for this one read: ReadChunks tests it to pass over the tree mesh and grass sections,
    // and it is cleared afterwards so that the next load starts without it.
    m_bSkipHeavy = bSkipHeavy;
    const CourseLoadResult eResult = ReadChunks(&xStream, dwExpectedKind);
    m_bSkipHeavy = false;
    xStream.Close();
    m_bLoading = false;
    if (eResult != CourseLoadResult::Ok) {
        // Drops whatever sections were read before the failure, so no half-loaded course remains.
        Reset();
        CreateEmpty();
    } else {
        // The settings reach the program-wide environment after a full success, so a failed load
        // does not push its settings there.
        ApplySettings();
    }
    m_pxProgress = nullptr;
    return eResult;
}

// Reads the header, the kind, the container and then the sections in file order, stopping at the
// first failure. Cleaning up a partial course is left to LoadFile.
CourseLoadResult VZ_Course2::ReadChunks(VZ_FileStream* pxStream, DWORD dwExpectedKind)
{
    const auto xStart = std::chrono::steady_clock::now();
    auto Fail = [](CourseLoadResult e) {
        char acText[16];
        // snprintf cuts the text to 15 characters and a terminator, so the widening loop below
        // stays inside acWide, whose zeroed last element ends the string.
        std::snprintf(acText, sizeof(acText), "%s\n", FailureText(e));
        WCHAR acWide[16] = {};
        for (int i = 0; acText[i]; ++i) acWide[i] = static_cast<WCHAR>(acText[i]);
        Platform::DebugOutput(acWide);
        return e;
    };
    if (m_pxProgress) m_pxProgress->BeginStage(4);

    pxStream->Seek(0);
    VZ_Course2FileHeader xHeader;
    if (!xHeader.Read(pxStream)) return Fail(CourseLoadResult::BadHeader);
    // Set on each load and before any section is read, so that an earlier file's version does not
    // carry over. Versions below 2 turn it on.
    MovingEntityAbsoluteHeights = xHeader.GetVersion() < 2;
    m_dwFileKind = xHeader.m_xData.dwKind;
    m_xWorldID = xHeader.m_xData.xID;
    if (m_dwFileKind != dwExpectedKind) return Fail(CourseLoadResult::WrongKind);

    FileContainerHeader xContainer;
    if (!xContainer.Read(pxStream)) return Fail(CourseLoadResult::BadContainer);
    const DWORD dwFileSize = pxStream->GetFileSize();
    // The section count is the file's own figure, so the bar's share is capped at 1,048,576; a
    // count of 0xFFFFFFFF would otherwise turn negative as an int. The loop below still uses the
    // full count.
    if (m_pxProgress) m_pxProgress->BeginStage(static_cast<int>(std::min<DWORD>(xContainer.dwSectionCount, 1u << 20)));
    DWORD dwPos = xContainer.dwFirstSection;
    for (DWORD i = 0; i < xContainer.dwSectionCount; ++i) {
        if (m_pxProgress) m_pxProgress->SetMessage("Chunk");
        pxStream->Seek(dwPos);
        FileSectionHeader xSection;
        // A header that is cut short, lacks the magic or runs past the file is damage.
        if (!xSection.Read(pxStream, dwFileSize)) return Fail(CourseLoadResult::BadSection);
        // The length counts from the section's start, header included: a section at 100 with
        // length 40 ends at 140. The next one is sought there, however much its reader consumed,
        // which is what lets unknown or skipped sections pass.
        const DWORD dwEnd = dwPos + xSection.dwLength;
        bool bOk = true;
        const DWORD dwID = xSection.dwID;
        if (IsWorldSection(dwID)) bOk = ReadWorldSection(pxStream, dwID, dwEnd);
        else switch (dwID) {
            case CourseSection::kResources:
                bOk = ReadResourcesChunk(pxStream, dwEnd);
                break;
            case CourseSection::kMark:
                // A mark that fails the check ends the whole load, like any other reader that
                // returns false.
                bOk = CheckAuthenticityMark(pxStream, dwEnd, m_dwFileKind);
                break;
            case CourseSection::kTemplates:
                bOk = ReadTemplates(pxStream, dwEnd);
                break;
            case CourseSection::kHoles:
                bOk = ReadHoles(pxStream, dwEnd);
                break;
            case CourseSection::kSettings:
                bOk = ReadSettings(pxStream, dwEnd);
                break;
            case CourseSection::kWaterMarkers:
                bOk = ReadWaterMarkers(pxStream, dwEnd);
                break;
            case CourseSection::kWaterBodies:
                bOk = ReadWaterBodies(pxStream, dwEnd);
                break;
            case CourseSection::kWaterBodiesOld:
                bOk = ReadWaterBodiesOld(pxStream, dwEnd);
                break;
            case CourseSection::kHybridLines:
                bOk = ReadHybridLines(pxStream, dwEnd);
                break;
            case CourseSection::kFlyBy:
                bOk = VZ_FlyByPath::Read(m_xFlyBys, pxStream, &m_xRegistry, dwEnd) != 0;
                break;
            case CourseSection::kGPS:
                bOk = ReadGPSChunk(pxStream, dwEnd);
                break;
            case CourseSection::kTriMesh:
                // When heavy sections are skipped, bOk stays true and the loop moves on to the
                // next section.
                if (!m_bSkipHeavy) bOk = ReadTriMesh(pxStream, dwEnd);
                break;
            case CourseSection::kWaterMesh:
                // Without a water manager the section is passed over and the load goes on.
                if (VZ_WaterManager* pxWater = TGlobal<VZ_WaterManager>::Get())
                    bOk = pxWater->Read(pxStream, dwEnd) != 0;
                break;
            case CourseSection::kCompositeTexture:
                bOk = ReadCompositeTexture(pxStream, dwEnd);
                break;
            case CourseSection::kGrass:
                // A grass section that does not fit the terrain is dropped (the grass is then
                // grown from the areas); the course itself is fine.
                if (VZ_GrassSectionIO* pxGrass = m_bSkipHeavy ? nullptr : TGlobal<VZ_GrassSectionIO>::Get())
                    pxGrass->ReadGrassData(pxStream, dwEnd, *this);
                break;
            default:
                break;  // Info, play-by-mail record and unknown sections are skipped
            }
        if (!bOk) return Fail(CourseLoadResult::ReaderFailed);
        dwPos = dwEnd;
        // A section's share of the bar may not move the shown percentage, however long it took
        // (a tree mesh, the grass, the composite picture).
        KeepShowingProgress();
    }
    // Closes the inner stage, which counted the sections. The outer one, begun at the top, stays
    // open until the passes below are done.
    if (m_pxProgress) m_pxProgress->EndStage();
    // Runs once all sections are in, so the passes do not depend on the order of sections in the
    // file.
    AfterLoadPasses();
    if (m_pxProgress) m_pxProgress->EndStage();
    const double dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - xStart).count();
    char acText[80];
    std::snprintf(acText, sizeof(acText), "\nTime taken to load course = %.2f seconds\n\n", dSeconds);
    WCHAR acWide[80] = {};
    for (int i = 0; acText[i]; ++i) acWide[i] = static_cast<WCHAR>(acText[i]);
    Platform::DebugOutput(acWide);
    return CourseLoadResult::Ok;
}

// Reads just the header, leaving the course and its sections alone. A file that cannot be opened
// or has a bad header gives a default identifier, which CheckFileIdentity tests with IsNull.
VZ_UniqueID VZ_Course2::ReadCourseID(const WCHAR* pszPath)
{
    VZ_FileStream xStream;
    VZ_Course2FileHeader xHeader;
    if (!xStream.OpenRead(pszPath) || !xHeader.Read(&xStream)) return VZ_UniqueID();
    return xHeader.m_xData.xID;
}

// Returns 0 when the file on disk carries this course's identifier and 1 when it does not. A
// course without a file name passes if it has no identifier either. A null identifier from the
// file counts as a mismatch, even when the course's own is null.
INT VZ_Course2::CheckFileIdentity() const
{
    if (m_acFileName[0] == 0) return m_xWorldID.IsNull() ? 0 : 1;
    const VZ_UniqueID xID = ReadCourseID(GetPath().c_str());
    if (xID.IsNull()) return 1;
    return xID == m_xWorldID ? 0 : 1;
}
}  // namespace VZR
