// The three saves of a course: editor form, published form, play-by-mail form.
#include "course/VZ_Course2.h"
#include "course/VZ_CourseRecords.h"
#include "course/VZ_WaterManager.h"
#include "foundation/VZ_FileContainer.h"
#include "foundation/VZ_FileStream.h"

namespace VZR {
template <class Body> bool VZ_Course2::SaveWith(const WCHAR* pszPath, DWORD dwKind, Body xBody)
{
    VZ_FileStream xStream;
    if (!xStream.OpenWrite(pszPath)) return false;
    VZ_UniqueID xID;
    xID.Generate();
    VZ_Course2FileHeader xHeader;
    xHeader.m_xData.dwKind = dwKind;
    xHeader.m_xData.xID = xID;
    xHeader.Write(&xStream);
    const DWORD dwContainer = WriteContainerStart(&xStream);
    const VZ_UniqueID xOldID = m_xWorldID;
    m_xWorldID = xID;
    const DWORD dwCount = static_cast<DWORD>(xBody(&xStream));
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
    FixFileName(LastComponent(pszPath));
    return true;
}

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
    const CourseSettingsPayload xBefore = m_xSettings.m_xData;
    SetEditPassword(ePassword, pszPassword);
    const bool bOk = SaveWith(pszPath, COURSE_KIND_EDITOR, [&](VZ_FileStream* pxStream) {
        return WriteStandardChunks(pxStream, COURSE_KIND_EDITOR);
    });
    if (!bOk) m_xSettings.m_xData = xBefore; // a failed save changes nothing
    return bOk;
}

bool VZ_Course2::PublishFile(const WCHAR* pszPath, INT iMaxTextureSize, INT iCourseType, PasswordChange ePassword,
                             const WCHAR* pszPassword)
{
    const CourseSettingsPayload xBefore = m_xSettings.m_xData;
    SetEditPassword(ePassword, pszPassword);
    const bool bOk = SaveWith(pszPath, COURSE_KIND_PUBLISHED, [&](VZ_FileStream* pxStream) {
        INT n = WriteInfoChunk(pxStream, iCourseType);
        n += WriteResourcesChunk(pxStream, iMaxTextureSize, false, nullptr);
        n += WriteStandardChunks(pxStream, COURSE_KIND_PUBLISHED);
        n += WriteTriMesh(pxStream);
        if (VZ_WaterManager* pxWater = TGlobal<VZ_WaterManager>::Get()) {
            n += pxWater->Write(pxStream);
            pxWater->ReleaseMesh();
        }
        n += WriteGrass(pxStream);
        n += WriteCompositeTexture(pxStream);
        return n;
    });
    if (!bOk) m_xSettings.m_xData = xBefore;
    return bOk;
}

bool VZ_Course2::SavePlayMailFile(const WCHAR* pszPath, INT iMaxTextureSize, INT iCourseType, const WCHAR* pszFallback)
{
    return SaveWith(pszPath, COURSE_KIND_PUBLISHED, [&](VZ_FileStream* pxStream) {
        INT n = WritePlayMail(pxStream);
        n += WriteInfoChunk(pxStream, iCourseType);
        n += WriteResourcesChunk(pxStream, iMaxTextureSize, true, pszFallback);
        n += WriteStandardChunks(pxStream, COURSE_KIND_PUBLISHED);
        if (VZ_WaterManager* pxWater = TGlobal<VZ_WaterManager>::Get()) {
            n += pxWater->Write(pxStream);
            pxWater->ReleaseMesh();
        }
        return n;
    });
}
} // namespace VZR
