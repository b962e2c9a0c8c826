// The three saves of a course: editor form, published form, play-by-mail form.
#include "course/VZ_Course2.h"
#include "course/VZ_CourseRecords.h"
#include "course/VZ_WaterManager.h"
#include "foundation/VZ_FileContainer.h"
#include "foundation/VZ_FileStream.h"
#include "foundation/VZ_Log.h"
#include "terrain/VZ_LoadProgress.h"

namespace VZR {
// Writes a course to disk in three forms that share one frame: SaveWith opens the stream, writes a
// header with a fresh ID, and wraps whatever the caller's lambda writes in one container. Each
// chunk writer returns how many chunks it added, and the sum becomes the container's count. Stream
// errors are not checked step by step; SaveWith looks at them once after the body, then again on
// Close, and either failure puts the old world ID back. The editor and published saves also
// restore the settings, because the password must be changed before the settings chunk is written.
template <class Body> bool VZ_Course2::SaveWith(const WCHAR* pszPath, DWORD dwKind, Body xBody)
{
    // The plan's flat heights are the editor's drawing: the file gets the real ones.
    if (m_bLaidFlat) {
        // The nested call does the whole save, so draping must leave m_bLaidFlat false or the
        // recursion would not end. Flattening runs after a failed save too, so the editor gets its
        // plan view back either way.
        DrapeForHeightMode();
        const bool bOk = SaveWith(pszPath, dwKind, xBody);
        FlattenForSurfaceMode();
        return bOk;
    }
    VZ_FileStream xStream;
    // Failing here leaves nothing to undo, since the world ID has not been replaced yet.
    if (!xStream.OpenWrite(pszPath)) return false;
    VZ_UniqueID xID;
    xID.Generate();
    VZ_Course2FileHeader xHeader;
    xHeader.m_xData.dwKind = dwKind;
    xHeader.m_xData.xID = xID;
    xHeader.Write(&xStream);
    const DWORD dwContainer = WriteContainerStart(&xStream);
    const VZ_UniqueID xOldID = m_xWorldID;
    // The new ID is set before the body runs, so a chunk writer that reads m_xWorldID sees the
    // same ID as the header. After a successful save the course keeps it.
    m_xWorldID = xID;
    const DWORD dwCount = static_cast<DWORD>(xBody(&xStream));
    // The count is known only once the body has run, so it is handed over at the end together with
    // the container's start.
    WriteContainerEnd(&xStream, dwContainer, dwCount);
    if (xStream.HasError()) {
        xStream.Discard();
        m_xWorldID = xOldID;
        return false;
    }
    if (!xStream.Close()) {
        m_xWorldID = xOldID;
        return false;
    }
    return true;
}

// The sum must match the chunks really written, so a writer that leaves its chunk out returns 0. A
// course without water markers, for example, gets neither the marker nor the body chunk, and both
// calls add 0.
INT VZ_Course2::WriteStandardChunks(VZ_FileStream* pxStream, DWORD dwKind)
{
    INT n = 0;
    n += WriteAuthenticityMark(pxStream, dwKind);
    n += WriteLines(pxStream);
    n += WriteTemplates(pxStream);
    n += WriteTerrain(pxStream);
    n += WritePlacedObjects(pxStream);
    n += WriteTrees(pxStream);
    n += WriteObjects2D(pxStream);
    n += WriteHoles(pxStream);
    n += WriteSettings(pxStream);
    n += WriteWaterMarkers(pxStream);
    n += WriteHybridLines(pxStream);
    n += WriteParticleTemplates(pxStream);
    n += WriteParticleSystems(pxStream);
    n += WriteMovingEntities(pxStream);
    n += WriteTestStarts(pxStream);
    n += VZ_FlyByPath::Write(pxStream, m_xFlyBys);
    n += WriteWaterBodies(pxStream);
    n += WriteGrassObjects(pxStream);
    n += WriteGrassTrees(pxStream);
    n += WriteBluePrint(pxStream);
    n += OutputGPSChunk(pxStream);
    return n;
}

bool VZ_Course2::SaveEditorFile(const WCHAR* pszPath, PasswordChange ePassword, const WCHAR* pszPassword)
{
    // The copy is taken before SetEditPassword, so it also undoes whatever WriteSettings stores in
    // the settings during a save that then fails.
    const CourseSettingsPayload xBefore = m_xSettings.m_xData;
    SetEditPassword(ePassword, pszPassword);
    const bool bOk = SaveWith(pszPath, COURSE_KIND_EDITOR, [&](VZ_FileStream* pxStream) {
        return WriteStandardChunks(pxStream, COURSE_KIND_EDITOR);
    });
    if (!bOk) m_xSettings.m_xData = xBefore;  // a failed save changes nothing
    else FixFileName(LastComponent(pszPath));
    return bOk;
}

namespace {
// Runs one step of a save and logs the bytes it added, as "<format's name> = B bytes / K Kb / M MB".
template <class Step> INT LoggedStep(VZ_FileStream* pxStream, const WCHAR* pszFormat, Step step)
{
    const DWORD dwStart = pxStream->Tell();
    const INT n = step();
    // The size is the distance the stream moved, and the divisions round down: 1,500,000 bytes are
    // logged as 1464 Kb and 1 MB.
    const int iBytes = static_cast<int>(pxStream->Tell() - dwStart);
    LogMessage(pszFormat, iBytes, iBytes / 1024, iBytes / 1024 / 1024);
    return n;
}
}  // namespace

bool VZ_Course2::PublishFile(const WCHAR* pszPath, INT iMaxTextureSize, INT iCourseType, PasswordChange ePassword,
                             const WCHAR* pszPassword)
{
    const CourseSettingsPayload xBefore = m_xSettings.m_xData;
    SetEditPassword(ePassword, pszPassword);
    // These lambdas capture by reference, which holds because SaveWith runs them before it
    // returns. The published form puts info and resources ahead of the standard chunks, and
    // meshes, grass and map texture behind them.
    const bool bOk = SaveWith(pszPath, COURSE_KIND_PUBLISHED, [&](VZ_FileStream* pxStream) {
        INT n = LoggedStep(pxStream, u"   Info chunk = %d bytes / %d Kb / %d MB\n",
                           [&] { return WriteInfoChunk(pxStream, iCourseType); });
        n += LoggedStep(pxStream, u"   Resources chunk = %d bytes / %d Kb / %d MB\n",
                        [&] { return WriteResourcesChunk(pxStream, iMaxTextureSize, false, nullptr); });
        n += LoggedStep(pxStream, u"   Standard save chunks = %d bytes / %d Kb / %d MB\n",
                        [&] { return WriteStandardChunks(pxStream, COURSE_KIND_PUBLISHED); });
        if (m_pxProgress) m_pxProgress->SetMessage("Tri Mesh Chunk");
        n += LoggedStep(pxStream, u"   Tri Mesh chunks = %d bytes / %d Kb / %d MB\n",
                        [&] { return WriteTriMesh(pxStream); });
        n += WriteWaterMeshes(pxStream);
        if (m_pxProgress) m_pxProgress->SetMessage("Grass Chunk");
        n += LoggedStep(pxStream, u"   Grass Data chunks = %d bytes / %d Kb / %d MB\n",
                        [&] { return WriteGrass(pxStream); });
        // The map texture's size goes under the grass's text, as the save has always logged it.
        n += LoggedStep(pxStream, u"   Grass Data chunks = %d bytes / %d Kb / %d MB\n",
                        [&] { return WriteCompositeTexture(pxStream); });
        return n;
    });
    if (!bOk) m_xSettings.m_xData = xBefore;
    else FixFileName(LastComponent(pszPath));
    return bOk;
}

// The water manager's meshes for the file, freed after; logged as one step.
INT VZ_Course2::WriteWaterMeshes(VZ_FileStream* pxStream)
{
    VZ_WaterManager* pxWater = TGlobal<VZ_WaterManager>::Get();
    if (!pxWater) return 0;
    const INT n = LoggedStep(pxStream, u"   Water Mesh Chunk = %d bytes / %d Kb / %d MB\n",
                             [&] { return pxWater->Write(pxStream); });
    // The release has to follow the write, which takes its data from the manager. It happens even
    // if the stream has failed, as that is noticed only later in SaveWith.
    pxWater->ReleaseMesh();
    return n;
}

// A play-by-mail file is a copy sent away: the course keeps its own file name.
bool VZ_Course2::SavePlayMailFile(const WCHAR* pszPath, INT iMaxTextureSize, INT iCourseType, const WCHAR* pszFallback)
{
    // No password is passed in, so this form makes no settings copy. It leaves out the triangle
    // mesh, grass and map texture chunks that PublishFile writes, and gives the resources writer a
    // fallback string. Success still leaves the course with the new world ID.
    return SaveWith(pszPath, COURSE_KIND_PUBLISHED, [&](VZ_FileStream* pxStream) {
        INT n = LoggedStep(pxStream, u"   PlayMail chunk = %d bytes / %d Kb / %d MB\n",
                           [&] { return WritePlayMail(pxStream); });
        n += LoggedStep(pxStream, u"   Info chunk = %d bytes / %d Kb / %d MB\n",
                        [&] { return WriteInfoChunk(pxStream, iCourseType); });
        n += LoggedStep(pxStream, u"   Resources chunk = %d bytes / %d Kb / %d MB\n",
                        [&] { return WriteResourcesChunk(pxStream, iMaxTextureSize, true, pszFallback); });
        n += LoggedStep(pxStream, u"   Standard save chunks = %d bytes / %d Kb / %d MB\n",
                        [&] { return WriteStandardChunks(pxStream, COURSE_KIND_PUBLISHED); });
        n += WriteWaterMeshes(pxStream);
        return n;
    });
}
}  // namespace VZR
