/*
 * Empties, builds and names a course, manages its holes and controls whether it may be edited.
 * Reset returns everything to the empty state and serves the constructor and destructor too;
 * CreateEmpty then adds a boundary line and a terrain. Holes are owned by the course and looked up
 * by number, green or tee. The password is stored as a digest in the settings, while the right to
 * edit is one bit in s_dwEditorPermissionFlags, changed by Reset, CheckEditPassword and
 * UpdateEditLock.
 */
#include "course/VZ_Course2.h"

#include <algorithm>
#include <cstring>

#include "course/VZ_EditPassword.h"
#include "course/VZ_GolfTemplateLibrary.h"
#include "features/VZ_Hybrid.h"
#include "features/VZ_Line.h"
#include "foundation/TGlobal.h"
#include "foundation/VZ_SoundManager.h"
#include "render/VZ_ModelManager.h"
#include "render/VZ_TextureManager.h"
#include "terrain/VZ_HeightLayer.h"
#include "terrain/VZ_QTNode.h"

namespace VZR {
VZ_Course2::VZ_Course2()
{
    SetType(kEntityTypeCourse);
    Reset();
}

VZ_Course2::~VZ_Course2()
{
    // This also calls the reset listener, so whatever the listener refers to has to outlive the
    // course.
    Reset();
}

void VZ_Course2::Reset()
{
    // Called first, while the old holes and entities still exist.
    if (m_fnResetListener) m_fnResetListener();
    m_xKeptHeights.clear();
    m_bLaidFlat = false;
    // An emptied course is open for editing; UpdateEditLock closes it again for one with a
    // password.
    s_dwEditorPermissionFlags |= kEditingAllowed;
    // Points into m_xHoles, so it must go before the holes do.
    m_pxCurrentHole = nullptr;
    ReleaseCollisionPatches();
    m_xHoles.clear();
    m_xSettings.SetDefaults();
    m_xWorldID.Clear();
    m_acFileName[0] = 0;
    if (VZ_HeightLayer* pxLayer = VZ_HeightLayer::GetGlobal()) pxLayer->ClearMarks(false);
    VZ_BaseWorld::DeleteAllEntities();
    // Comes after holes, settings and entities are cleared, so that the resources they used can
    // count as unreferenced.
    PurgeUnusedResources();
    m_pxSpecialLine[0].reset();
    m_pxSpecialLine[1].reset();
    m_bTriMeshesRead = false;
    m_uMeshVertexBytes = m_uMeshIndexBytes = 0;
    m_xFlyBys.clear();
    m_xCompositeTexture.clear();
    m_xSpatialReference.clear();
    m_xOtherResources.clear();
    m_sOtherResourcesFile.clear();
    SetBounds(VZ_AABB());
    ApplySettings();
}

// The order matters: what is purged first may hold the last reference to something purged later,
// such as a model to its textures.
void VZ_Course2::PurgeUnusedResources()
{
    if (VZ_GolfTemplateLibrary* pxLibrary = TGlobal<VZ_GolfTemplateLibrary>::Get())
        PurgeUnreferencedGolfTemplates(*pxLibrary);
    if (VZ_ModelManager* pxModels = TGlobal<VZ_ModelManager>::Get()) pxModels->PurgeUnreferenced();
    // The tree engine sits above the course; without its hook there are no tree models.
    if (const auto pfnPurgeTrees = s_xTreeHooks.purgeUnusedModels) pfnPurgeTrees();
    if (VZ_TextureManager* pxTextures = TGlobal<VZ_TextureManager>::Get()) pxTextures->PurgeUnreferenced();
    if (VZ_SoundManager* pxSounds = TGlobal<VZ_SoundManager>::Get()) pxSounds->ReleaseUnused();
}

// Needs the course width and depth to be set. The boundary is centred on the origin: 1000 by 600
// gives corners (-500, 0, -300) and (500, 0, 300).
void VZ_Course2::CreateEmpty()
{
    const float w = m_fCourseWidth * 0.5f;
    const float d = m_fCourseDepth * 0.5f;
    VZ_HybridParams xParams;
    xParams.m_uControlPointCount = 4;
    xParams.m_vCornerA = {-w, 0.0f, -d};
    xParams.m_vCornerB = {w, 0.0f, d};
    xParams.m_dwFlags = HYBRID_MAKE_CORNERS;
    xParams.m_iClosed = 1;
    xParams.m_uSegmentSteps = 8;
    xParams.m_iRole = LINE_ROLE_DEFAULT;
    xParams.m_iCanAddRemove = 1;
    xParams.m_iCanMove = 1;
    xParams.m_iFilled = 1;
    auto* pxBoundary = new VZ_Hybrid(&m_xRegistry, xParams);
    m_xLines.insert(m_xLines.begin(), pxBoundary);
    // Set before the bounds and the terrain are made, so both see the line as the boundary.
    pxBoundary->m_iRole = LINE_ROLE_COURSE_BOUNDARY;
    UpdateWorldBounds();
    VZ_QTNode* pxRoot = VZ_QTNode::NewNode();
    // If this fails the course keeps its boundary but has no terrain; no error is returned.
    if (pxRoot && !pxRoot->InitialiseRoot(*this)) {
        VZ_QTNode::FreeNode(pxRoot);
        pxRoot = nullptr;
    }
    SetTerrain(pxRoot);
}

void VZ_Course2::RemoveEntity(VZ_Entity* pxEntity)
{
    VZ_BaseWorld::RemoveEntity(pxEntity);
    // An entity that is the key of a fly-by path takes the path with it, and the holes are then
    // not asked.
    if (VZ_FlyByPath* pxPath = VZ_FlyByPath::FindByKey(m_xFlyBys, pxEntity)) {
        VZ_FlyByPath::Remove(m_xFlyBys, pxPath);
        return;
    }
    for (auto& pxHole : m_xHoles) pxHole->RemoveEntity(pxEntity);
}

// Does not check whether the number is taken; FindHole returns the earliest hole with it. The
// pointer stays valid until the hole is deleted or the course reset.
VZ_Hole* VZ_Course2::AddHole(INT iNumber)
{
    m_xHoles.push_back(std::make_unique<VZ_Hole>());
    m_xHoles.back()->m_iNumber = iNumber;
    return m_xHoles.back().get();
}

VZ_Hole* VZ_Course2::FindHole(INT iNumber) const
{
    for (const auto& pxHole : m_xHoles)
        if (pxHole->m_iNumber == iNumber) return pxHole.get();
    return nullptr;
}

// The new number is not checked either, so swapping holes 3 and 5 needs a spare number in between.
void VZ_Course2::RenumberHole(INT iOld, INT iNew)
{
    if (VZ_Hole* pxHole = FindHole(iOld)) pxHole->m_iNumber = iNew;
}

void VZ_Course2::DeleteHole(VZ_Hole* pxHole)
{
    if (m_pxCurrentHole == pxHole) m_pxCurrentHole = nullptr;
    m_xHoles.erase(std::remove_if(m_xHoles.begin(), m_xHoles.end(), [&](const auto& p) { return p.get() == pxHole; }),
                   m_xHoles.end());
}

VZ_Hole* VZ_Course2::FindHoleByGreen(const VZ_Line* pxLine) const
{
    // The null test matters because a hole without a green would otherwise match a null line.
    for (const auto& pxHole : m_xHoles)
        if (pxLine && pxHole->m_pxGreen == pxLine) return pxHole.get();
    return nullptr;
}

VZ_Hole* VZ_Course2::FindHoleByTee(const VZ_Entity* pxEntity) const
{
    for (const auto& pxHole : m_xHoles)
        for (const TeeRecord& t : pxHole->m_xTees)
            if (t.pxTeeBox == pxEntity) return pxHole.get();
    return nullptr;
}

// --- Names -------------------------------------------------------------------------------------

namespace {
// Folds only a, so b must be upper-case ASCII. A shorter a stops at its terminator, which differs
// from b's next character.
bool EqualsNoCase(const WCHAR* a, const char* b)
{
    for (; *b; ++a, ++b) {
        WCHAR c = *a;
        if (c >= u'a' && c <= u'z') c = static_cast<WCHAR>(c - u'a' + u'A');
        if (c != static_cast<WCHAR>(*b)) return false;
    }
    return *a == 0;
}

// Position of the extension's dot in the last path component, or -1.
long ExtensionDot(const WCHAR* pszName)
{
    // A separator forgets earlier dots: "my.course.vj2" gives 9, "a.b\course" gives -1.
    long iDot = -1;
    for (long i = 0; pszName[i]; ++i) {
        if (pszName[i] == u'.') iDot = i;
        if (pszName[i] == u'\\' || pszName[i] == u'/') iDot = -1;
    }
    return iDot;
}
}  // namespace

const WCHAR* VZ_Course2::LastComponent(const WCHAR* pszPath)
{
    const WCHAR* pszName = pszPath;
    for (const WCHAR* p = pszPath; *p; ++p)
        if (*p == u'\\' || *p == u'/') pszName = p + 1;
    return pszName;
}

// Keeps a VJ2 or VJP extension and replaces or adds any other: "Links.txt" and "Links" both become
// "Links.VJ2".
void VZ_Course2::FixFileName(const WCHAR* pszName)
{
    size_t n = 0;
    for (; pszName && pszName[n] && n + 1 < MAX_PATH; ++n) m_acFileName[n] = pszName[n];
    m_acFileName[n] = 0;
    const long iDot = ExtensionDot(m_acFileName);
    if (iDot >= 0 && (EqualsNoCase(m_acFileName + iDot + 1, "VJ2") || EqualsNoCase(m_acFileName + iDot + 1, "VJP")))
        return;
    const size_t uBase = iDot >= 0 ? static_cast<size_t>(iDot) : n;
    // 5 is the extension plus its terminator. A name too long for it stays as copied.
    if (uBase + 5 > MAX_PATH) return;
    const char16_t* pszExt = u".VJ2";
    for (size_t i = 0; i < 5; ++i) m_acFileName[uBase + i] = pszExt[i];
}

void VZ_Course2::SetLogoTexture(const WCHAR* pszName)
{
    WCHAR* acLogo = m_xSettings.m_xData.acLogo;
    size_t n = 0;
    for (; pszName && pszName[n] && n + 1 < MAX_PATH; ++n) acLogo[n] = pszName[n];
    // Clears the whole rest, so nothing of a longer earlier name remains in the settings.
    std::fill(acLogo + n, acLogo + MAX_PATH, WCHAR(0));
}

// Turns an outside name into a bare file name: "C:\Temp\Links.zip" gives "Links.VJP". Do not use
// pszOut after false; it may be partly filled.
bool VZ_Course2::MakeCourseFileName(const WCHAR* pszOutside, WCHAR* pszOut, size_t uCapacity)
{
    if (!pszOutside || !pszOut || uCapacity < 6) return false;
    // Only the last component: no folders, drive names or parent references survive.
    const WCHAR* pszBase = pszOutside;
    for (const WCHAR* p = pszOutside; *p; ++p)
        if (*p == u'\\' || *p == u'/' || *p == u':') pszBase = p + 1;
    size_t n = 0;
    // Keeps 5 places free for the extension and terminator, so a capacity of 260 takes 255
    // characters and cuts the rest.
    for (; pszBase[n] && n + 5 < uCapacity; ++n) {
        const WCHAR c = pszBase[n];
        if (c < 0x20 || c == u'*' || c == u'?' || c == u'"' || c == u'<' || c == u'>' || c == u'|') return false;
        pszOut[n] = c;
    }
    pszOut[n] = 0;
    while (n > 0 && (pszOut[n - 1] == u'.' || pszOut[n - 1] == u' ')) pszOut[--n] = 0;
    // Names made up of dots and spaces, such as "..", end up empty here.
    if (n == 0) return false;
    const long iDot = ExtensionDot(pszOut);
    if (iDot >= 0 && (EqualsNoCase(pszOut + iDot + 1, "VJ2") || EqualsNoCase(pszOut + iDot + 1, "VJP")))
        return iDot > 0;
    const size_t uBase = iDot > 0 ? static_cast<size_t>(iDot) : n;
    const char16_t* pszExt = u".VJP";
    for (size_t i = 0; i < 5; ++i) pszOut[uBase + i] = pszExt[i];
    return true;
}

// Pass the folder without a trailing backslash, as GetPath adds one.
void VZ_Course2::SetCoursesFolder(const WCHAR* pszFolder)
{
    size_t n = 0;
    for (; pszFolder && pszFolder[n] && n + 1 < MAX_PATH; ++n) s_acCoursesFolder[n] = pszFolder[n];
    s_acCoursesFolder[n] = 0;
}

std::u16string VZ_Course2::GetPath() const
{
    std::u16string xPath(s_acCoursesFolder);
    xPath += u'\\';
    xPath += m_acFileName;
    return xPath;
}

// --- Password ----------------------------------------------------------------------------------

PasswordChange VZ_Course2::PasswordFieldChange(const WCHAR* pszField)
{
    // A leading tab marks a field the user left alone; an emptied field removes the password.
    if (!pszField || pszField[0] == u'\t') return PasswordChange::Unchanged;
    return pszField[0] == 0 ? PasswordChange::Remove : PasswordChange::Set;
}

void VZ_Course2::SetEditPassword(PasswordChange eChange, const WCHAR* pszPassword)
{
    BYTE* pbyDigest = m_xSettings.m_xData.abyPasswordDigest;
    switch (eChange) {
    case PasswordChange::Unchanged:
        return;
    case PasswordChange::Remove:
        std::memset(pbyDigest, 0, VZ_EditPassword::kDigestSize);
        return;
    case PasswordChange::Set: {
        size_t n = 0;
        while (pszPassword && pszPassword[n]) ++n;
        // An empty password counts as removal, so no digest of an empty text is stored.
        if (n == 0) {
            std::memset(pbyDigest, 0, VZ_EditPassword::kDigestSize);
            return;
        }
        VZ_EditPassword::ComputeSHA1(pszPassword, n, pbyDigest);
        // The digest was made from the text as given, so the upper-case flag of an older password
        // must not stay.
        m_xSettings.m_xData.iUpperCasePassword = 0;
        return;
    }
    }
}

// Works both ways: a wrong entry also closes editing that was open.
bool VZ_Course2::CheckEditPassword(const WCHAR* pszEntered)
{
    const bool bMatch = VZ_EditPassword::Matches(pszEntered, m_xSettings.m_xData.iUpperCasePassword != 0,
                                                 m_xSettings.m_xData.abyPasswordDigest);
    if (bMatch) s_dwEditorPermissionFlags |= kEditingAllowed;
    else s_dwEditorPermissionFlags &= ~kEditingAllowed;
    return bMatch;
}

// Looks only at whether a password exists. SetEditPassword leaves the bit alone, and after locking
// here CheckEditPassword has to match before editing is allowed.
void VZ_Course2::UpdateEditLock()
{
    if (HasEditPassword()) s_dwEditorPermissionFlags &= ~kEditingAllowed;
    else s_dwEditorPermissionFlags |= kEditingAllowed;
}
}  // namespace VZR
