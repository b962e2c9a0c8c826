// VZ_Course2: the one loaded course of the program, on VZ_BaseWorld (lines, registry,
// terrain). It adds the settings record, the holes, the course-level fly-by paths, the current
// hole, two optional special hybrid lines, the GPS spatial reference and the composite map
// texture, and it reads and writes course files:
//
//   editor save  (".VJ2", COURSE_KIND_EDITOR):    header, mark, the standard sections
//   publish      (".VJP", COURSE_KIND_PUBLISHED): header, Info, Resources, mark, the standard
//                sections, triangle meshes, water mesh, grass, composite map texture
//   play-by-mail (COURSE_KIND_PUBLISHED):         PLML, Info, Resources, standard, water mesh
//
// Loading checks the header (Fail 01), the kind (Fail 02), the container (Fail 03), every
// section header (Fail 04) and hands each section to its reader (Fail 05 when one refuses); a
// failed load leaves an empty new course. Every count is bounded by its section.
//
// Saves go through a temporary file that replaces the target only when every byte was
// written; the course's identifier and file name change only when the save succeeded.
//
// Course names from outside (saved games, the network, tournaments) pass MakeCourseFileName
// before they are joined to the courses folder.
//
// Owner: the application (one instance). Units: metres. Thread: main.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "VZTypes.h"
#include "course/VZCFileHeader.h"
#include "course/VZ_BaseWorld.h"
#include "course/VZ_CourseFormat.h"
#include "course/VZ_FlyByPath.h"
#include "course/VZ_Hole.h"
#include "platform/d3dx/VZD3DXMathTypes.h"

class IDirect3DTexture9;

namespace VZR {
class VZ_Hybrid;
class VZ_PhysicsWorld;
class VZ_ResourceList;
class VZ_WaterMarker;
struct VZ_TriMeshCutPolygon;

// Outcome of a course load; the failure codes are those written to the debugger output.
enum class CourseLoadResult : INT {
    Ok = 0,
    BadHeader = 1,     // "Fail 01"
    WrongKind = 2,     // "Fail 02"
    BadContainer = 3,  // "Fail 03"
    BadSection = 4,    // "Fail 04"
    ReaderFailed = 5,  // "Fail 05"
    CannotOpen = 6,
};

// How a save changes the edit password.
enum class PasswordChange {
    Unchanged,
    Remove,
    Set,
};

// What the tree engine (a layer beside the course) does with tree files in the Resources
// section, and how it draws the course's trees into the preview picture; the application
// installs it. Without it tree files are neither packed nor read, and the preview has no trees.
struct TreeResourceHooks {
    // Reads one tree record and its data (dwAvailable bytes of the sub-section from the
    // stream's position) and registers the tree; false when the record is refused. Calls
    // fnBetween between the pictures it decodes, so that a load's progress keeps showing.
    bool (*read)(VZ_FileStream* pxStream, DWORD dwAvailable, const std::function<void()>& fnBetween) = nullptr;
    // Writes one tree record and the file (repacked with its textures limited to iLimit and
    // without its composite maps and billboards when iLimit is not 0); false when nothing was
    // written.
    bool (*write)(VZ_FileStream* pxStream, const WCHAR* pszName, const WCHAR* pszFile, DWORD dwFlags, DWORD dwSecond,
                  INT iLimit) = nullptr;
    // Drops the tree models no tree stands on any more (the purge after a crop).
    void (*purgeUnusedModels)() = nullptr;
    // Draws the course's trees and grass trees at full detail through the view and projection,
    // seen from the eye along the direction, inside the caller's scene (the preview picture).
    void (*render)(const D3DXMATRIX& xViewProjection, const float afEye[3], const float afDirection[3]) = nullptr;
};

class VZ_Course2 : public VZ_BaseWorld {
public:
    // Bit of the editor permission flags: editing allowed.
    static constexpr DWORD kEditingAllowed = 2;
    static constexpr INT kWaterMarkerType = 14;

    VZ_Course2();
    ~VZ_Course2() override;

    // --- Lifetime ----------------------------------------------------------------------------------
    void Reset();
    // Told at the start of every Reset (a load resets first): the editor empties its undo
    // histories, whose actions name entities of the course being replaced. Empty: nobody.
    void SetResetListener(std::function<void()> fnListener) { m_fnResetListener = std::move(fnListener); }

    // ---- Editor picking (VZ_Course2_Pick.cpp) ----------------------------------------------------
    // Bits of the editor's view word that picking reads.
    enum : DWORD { PICK_SHOW_OBJECTS = 0x1, PICK_SHOW_TREES = 0x100 };
    // The entity under the ray, in the editor's order: the nearest placed entity (trees while
    // trees are shown, the others while objects are shown), else the nearest shot marker (while
    // objects are shown), else the nearest water marker; then with the height rules the nearest
    // camera marker of the markers registry and a height spline (a control point of it when the
    // ray meets one), or without them the lines (RayIntersect). Locked placed entities are
    // skipped with iSkipLocked. Nothing while a course file is being read.
    VZ_Entity* PickEntity(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection, INT iSkipLocked, INT iHeightRules,
                          DWORD dwViewFlags, VZ_EntityRegistry* pxMarkers);
    // The lines' ray test: every line in list order is asked and the last one that reports a hit
    // wins (the topmost drawn). With iSkipLocked a hit on a line's body (not on a control point)
    // counts only for lines of role 0, 2, 3 or 4.
    VZ_Entity* RayIntersect(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection, float* pfT,
                            INT iSkipLocked) override;
    void DeleteAllEntities() override { Reset(); }
    // The boundary (2000 m by 1000 m unless set otherwise) and a flat terrain.
    void CreateEmpty();
    // Every line's painted area, in list order, with the current view and world identity, the
    // depth test passed always (later areas paint over earlier ones). A line whose template has
    // neither picture nor colour (the default template when its picture is missing) would paint
    // plain white: it paints nothing, and the ground below shows.
    void RenderWorld() override;
    static bool PaintsNothing(const VZ_Line& xLine);
    void RemoveEntity(VZ_Entity* pxEntity) override;

    // --- Holes ---------------------------------------------------------------------------------------
    VZ_Hole* AddHole(INT iNumber);
    VZ_Hole* FindHole(INT iNumber) const;
    void SetCurrentHole(INT iNumber) { m_pxCurrentHole = FindHole(iNumber); }
    VZ_Hole* GetCurrentHole() const { return m_pxCurrentHole; }
    void RenumberHole(INT iOld, INT iNew);
    void DeleteHole(VZ_Hole* pxHole);
    VZ_Hole* FindHoleByGreen(const VZ_Line* pxLine) const;
    VZ_Hole* FindHoleByTee(const VZ_Entity* pxEntity) const;
    const std::vector<std::unique_ptr<VZ_Hole>>& GetHoles() const { return m_xHoles; }

    // --- Play time (VZ_Course2_Play.cpp) ---------------------------------------------------------
    // The round's start passes, in this order: ChoosePins, CutCups, SetSurfaceConditions, the
    // play layer's set-up, CreatePins, the moving entities; at the end the reverse: the moving
    // entities stopped, the play layer's shutdown, ReleasePinObjects, ReleaseCollision. After
    // the end passes the course is as it was loaded, terrain included.
    void ChoosePins(INT iChoice, INT iRandom);
    void CutCups();
    // 0 soft, 2 dry, anything else normal, on every template of the library.
    static void SetSurfaceConditions(INT iConditions);
    void CreatePins(bool bNoFlag, VZ_PhysicsWorld* pxWorld);
    // The lines' grass objects scattered (play start) / removed (play end), in line order.
    // Returns the number made / removed.
    int StartLineDecorations();
    int StopLineDecorations();
    void ReleasePinObjects(VZ_PhysicsWorld* pxWorld);
    // The collision patches, the terrain split round the cups, and the cups.
    void ReleaseCollision(VZ_PhysicsWorld* pxWorld);
    // One reflective surface per water level (markers within 5 cm share one, made through the
    // scenery's water hooks) and each marker's surface mesh; the count and flag below follow.
    void BuildWaterSurfaces();
    // Clears the water manager; deletes the surfaces and the markers' links to them.
    void ReleaseWaterSurfaces();
    static INT GetWaterSurfaceCount() { return s_iWaterSurfaceCount; }
    static bool HasWaterSurfaces() { return s_bHasWaterSurfaces; }
    // A water height in whole centimetres, truncated toward zero (10.04 m as a float is 1003).
    static INT WaterLevelCentimetres(float fLevel);
    // The levels that get a surface, in marker order: a marker's level joins an earlier one less
    // than 6 cm from it.
    static std::vector<INT> GroupWaterLevels(const std::vector<INT>& xMarkerLevels);

    // --- Files ---------------------------------------------------------------------------------------
    // Loads the file at the full path. On failure the course is empty and new.
    CourseLoadResult LoadFile(const WCHAR* pszPath, DWORD dwExpectedKind, bool bSkipHeavy);
    // The folder that course names are relative to (the application sets it at start-up).
    static void SetCoursesFolder(const WCHAR* pszFolder);
    static const WCHAR* GetCoursesFolder() { return s_acCoursesFolder; }
    // "<courses folder>\<file name>".
    std::u16string GetPath() const;
    // A name relative to the courses folder.
    bool Load(const WCHAR* pszName, DWORD dwExpectedKind, bool bSkipHeavy);
    CourseLoadResult ReadChunks(VZ_FileStream* pxStream, DWORD dwExpectedKind);
    static const char* FailureText(CourseLoadResult eResult);
    // The identifier in a course file's header; null when unreadable.
    static VZ_UniqueID ReadCourseID(const WCHAR* pszPath);
    // 0 when the file on disk carries this course's identifier, 1 otherwise.
    INT CheckFileIdentity() const;
    // True while a course file is being read into this course.
    bool IsLoading() const { return m_bLoading; }

    // The editor save to a full path. False (nothing replaced, identifier unchanged) when a
    // byte could not be written.
    bool SaveEditorFile(const WCHAR* pszPath, PasswordChange ePassword = PasswordChange::Unchanged,
                        const WCHAR* pszPassword = nullptr);
    // Publishes to a full path with the largest texture size and course type (0 all clubs,
    // 2 putter only).
    bool PublishFile(const WCHAR* pszPath, INT iMaxTextureSize, INT iCourseType,
                     PasswordChange ePassword = PasswordChange::Unchanged, const WCHAR* pszPassword = nullptr);
    // The one-hole play-by-mail form. pszFallback is the published course file the game was
    // loaded from: object and tree files missing on this machine are taken from it.
    bool SavePlayMailFile(const WCHAR* pszPath, INT iMaxTextureSize, INT iCourseType,
                          const WCHAR* pszFallback = nullptr);
    INT WriteStandardChunks(VZ_FileStream* pxStream, DWORD dwKind);
    // Reads a course file of the older format (".VZC") into this course, which the caller has
    // reset; false on failure (what was read stays).
    bool ImportOldCourse(VZ_FileStream* pxStream);
    // The editor's import: reset, read the file at the full path; on failure the course is
    // left empty and new. Logs the start and the end.
    bool ImportOldCourseFromFile(const WCHAR* pszPath);

    // --- Names and password --------------------------------------------------------------------------
    // Stores at most 259 characters; an extension other than VJ2 or VJP becomes VJ2.
    void FixFileName(const WCHAR* pszName);
    const WCHAR* GetFileName() const { return m_acFileName; }
    // The last component of a path (after its last separator).
    static const WCHAR* LastComponent(const WCHAR* pszPath);
    // A name from outside reduced to a bare file name with a course extension; false when
    // nothing usable is left.
    static bool MakeCourseFileName(const WCHAR* pszOutside, WCHAR* pszOut, size_t uCapacity);
    // The text of the save requester's password field: a leading tab keeps the password, an
    // empty text removes it, any other text sets it.
    static PasswordChange PasswordFieldChange(const WCHAR* pszField);
    void SetEditPassword(PasswordChange eChange, const WCHAR* pszPassword);
    bool HasEditPassword() const { return m_xSettings.HasPassword(); }
    // Checks an entered password; sets or clears the editing-allowed bit.
    bool CheckEditPassword(const WCHAR* pszEntered);
    void UpdateEditLock();
    static DWORD GetEditorPermissionFlags() { return s_dwEditorPermissionFlags; }
    static bool IsEditingAllowed() { return (s_dwEditorPermissionFlags & kEditingAllowed) != 0; }
    // The author's edit password accepted (true) or a protected course loaded (false).
    static void SetEditingAllowed(bool bAllowed)
    {
        s_dwEditorPermissionFlags =
            bAllowed ? s_dwEditorPermissionFlags | kEditingAllowed : s_dwEditorPermissionFlags & ~kEditingAllowed;
    }

    // --- Logo and bloom (kept in the settings record) --------------------------------------------
    // The logo's picture, relative to the textures folder; empty for none. Shown over the
    // fly-bys and packed with the course as its lists' preview.
    const WCHAR* GetLogoTexture() const { return m_xSettings.m_xData.acLogo; }
    // At most 259 characters are kept; null clears it.
    void SetLogoTexture(const WCHAR* pszName);
    // The round's bloom before the sun's height and the weather take theirs off.
    static constexpr float kDefaultBloomScale = 0.96f;
    float GetBloomScale() const { return m_xSettings.m_xData.fBloomScale; }
    void SetBloomScale(float fScale) { m_xSettings.m_xData.fBloomScale = fScale; }

    // --- Course-level sections -----------------------------------------------------------------------
    INT WriteAuthenticityMark(VZ_FileStream* pxStream, DWORD dwKind);
    // The mark's words come from a generator seeded from the clock; a fixed seed makes saves
    // reproducible (tools that compare files).
    static void SeedMark(unsigned uSeed);
    bool CheckAuthenticityMark(VZ_FileStream* pxStream, DWORD dwEnd, DWORD dwKind);
    INT WriteTemplates(VZ_FileStream* pxStream);
    bool ReadTemplates(VZ_FileStream* pxStream, DWORD dwEnd);
    INT WriteHoles(VZ_FileStream* pxStream);
    bool ReadHoles(VZ_FileStream* pxStream, DWORD dwEnd);
    // The settings' environment into the program-wide VZ_CourseEnvironment (after every load
    // and reset) and back (before every save); nothing without one.
    void ApplySettings();
    void StoreSettings();
    INT WriteSettings(VZ_FileStream* pxStream);
    bool ReadSettings(VZ_FileStream* pxStream, DWORD dwEnd);
    // Water markers (H20 records) and their water bodies (outlines); neither section is written
    // for a course without markers.
    INT WriteWaterMarkers(VZ_FileStream* pxStream);
    bool ReadWaterMarkers(VZ_FileStream* pxStream, DWORD dwEnd);
    INT WriteWaterBodies(VZ_FileStream* pxStream);
    bool ReadWaterBodies(VZ_FileStream* pxStream, DWORD dwEnd);
    bool ReadWaterBodiesOld(VZ_FileStream* pxStream, DWORD dwEnd);
    // Editor: the terrain made again over the course's present bounds, the old heights resampled
    // into it (the height layer follows the new tree); false without a terrain.
    bool RebuildTerrain();
    // Editor: whether every line lies over the terrain's square, so a rebuild would bring no
    // ground the course lacks; false without a terrain.
    bool TerrainCoversLines() const;
    // Editor "Scale All": every line, entity and hole place scaled about the origin; the terrain
    // made flat over the new extent; the water markers deleted.
    void ScaleCourse(float fFactor);
    // Editor plan view: every placed entity at height 0, the fine-step lines rebuilt (water
    // markers draw their outlines flat in the plan by themselves). The heights it replaces are
    // kept, so nothing is lost: DrapeForHeightMode gives an entity standing at a place it was
    // laid flat at its height there back (moved with the ground when the terrain changed
    // since; elsewhere it stands on the terrain), and every save writes those heights, never
    // the plan's zeros. Nothing while it lies flat.
    void FlattenForSurfaceMode() override;
    // Back to the heights the course is saved and played with: placed entities as above, the
    // lines whose surface follows the terrain (hole-spline type 46) rebuilt. Nothing unless the
    // course lies flat.
    void DrapeForHeightMode() override;
    bool IsLaidFlat() const { return m_bLaidFlat; }
    // Every water marker of the registry, in registry order.
    std::vector<VZ_WaterMarker*> GetWaterMarkers();
    // The first water marker whose water holds the point (x and z), or null.
    VZ_WaterMarker* FindWaterMarkerAt(const VZ_Vector3& vPoint);
    // A new water marker at the position, filed in the course's registry (which owns it).
    VZ_WaterMarker* CreateWaterMarker(const VZ_Vector3& vPosition);
    // Traces every marker's water against the terrain (markers with fixed outlines keep
    // theirs); after loading.
    void RefreshWaterMarkers();
    bool ReplaceTerrain(bool bKeepHeights);
    INT WriteHybridLines(VZ_FileStream* pxStream);
    bool ReadHybridLines(VZ_FileStream* pxStream, DWORD dwEnd);
    INT OutputGPSChunk(VZ_FileStream* pxStream);
    bool ReadGPSChunk(VZ_FileStream* pxStream, DWORD dwEnd);
    // The terrain's triangle meshes (VZ_Course2_TriMesh.cpp): every terrain node of 64 m cuts
    // the painted areas and the cup rings of every pin to its square and is written as a TRIM
    // record; the reader attaches them back to their nodes. A section whose records do not fit
    // their nodes or its length fails the load.
    INT WriteTriMesh(VZ_FileStream* pxStream);
    bool ReadTriMesh(VZ_FileStream* pxStream, DWORD dwEnd);
    // The cutting outlines of the cups: an outline of winding 1 round every pin of every hole.
    void CollectCupOutlines(std::vector<VZ_AreaPolygon>& xOut) const;
    // The cut-outs of the played pins' cups (their rings and boxes), for the mesh preparation.
    void CollectCupCutouts(std::vector<VZ_TriMeshCutPolygon>& xOut) const;
    // Play start: prepares the meshes of the 64 m nodes for drawing with the played cups cut out
    // and records the largest vertex and index data for the renderer's slots.
    void BuildTerrainMeshes();
    // Largest packed vertex and index data of a prepared mesh (bytes); 0 without meshes.
    DWORD GetTerrainMeshVertexBytes() const { return m_uMeshVertexBytes; }
    DWORD GetTerrainMeshIndexBytes() const { return m_uMeshIndexBytes; }
    static constexpr float kMeshNodeSize = 64.0f;
    static constexpr DWORD kMeshVertexFormat = 274;  // position, normal, one texture pair
    static constexpr DWORD kMeshVertexStride = 32;
    INT WriteGrass(VZ_FileStream* pxStream);
    // The composite map texture: the one the settings name, from the textures folder, encoded
    // as PNG; else the bytes a loaded file brought; left out (0) without either.
    INT WriteCompositeTexture(VZ_FileStream* pxStream);
    bool ReadCompositeTexture(VZ_FileStream* pxStream, DWORD dwEnd);
    // The texture the settings name as a PNG file image; false when it cannot be had.
    bool EncodeNamedCompositeTexture(std::vector<BYTE>& xPng) const;
    // The texture the settings name, loaded from the textures folder (the caller's reference);
    // null when it cannot be had.
    IDirect3DTexture9* LoadNamedCompositeTexture() const;
    INT WritePlayMail(VZ_FileStream* pxStream);
    INT WriteWaterMeshes(VZ_FileStream* pxStream);
    // Names, hole numbers, tee-set lengths and course type for course lists.
    INT WriteInfoChunk(VZ_FileStream* pxStream, INT iCourseType);
    // The preview picture: the settings' picture, else the course from above; left out (0)
    // when neither can be made (no device).
    INT WriteInfoPreview(VZ_FileStream* pxStream);
    // The Info section's other sub-sections, 1 each when written: names, hole numbers, the
    // tee-set summaries (0 when no tee set qualifies) and one 4-byte value under an identifier.
    INT WriteInfoNames(VZ_FileStream* pxStream);
    INT WriteInfoHoleNumbers(VZ_FileStream* pxStream);
    INT WriteInfoHoleSummaries(VZ_FileStream* pxStream);
    INT WriteInfoValue(VZ_FileStream* pxStream, DWORD dwID, INT iValue);
    // The course drawn from 1000 m above into a 512 x 512 target, as JPEG bytes.
    bool RenderPreview(std::vector<BYTE>& xJpeg);
    // The same view into a target of the size, as PNG bytes: a map of the course's areas
    // spanning its bounds, as the composite map texture lies over the ground. False without a
    // device.
    bool RenderMap(UINT uWidth, UINT uHeight, std::vector<BYTE>& xPng);

    // --- Resources -----------------------------------------------------------------------------
    // The course's own files (settings pictures, flag textures, ambient sounds) and those of
    // every entity of the registry.
    void CollectResources(VZ_ResourceList* pxList) override;
    void CollectEntityResources(VZ_ResourceList* pxList);
    // The course file with every file it uses, as "<courses folder>\<name>.ZIP" (the file name's
    // extension replaced). Files below the game's folder are stored by their place there,
    // others by their place below the resources folder. False (no archive) when the course has
    // no file name or any file cannot be packed.
    bool ZipResources();
    std::u16string GetZipPath() const;
    // Packs every listed file (textures limited to iMaxTextureSize; no sounds in play-by-mail).
    INT WriteResourcesChunk(VZ_FileStream* pxStream, INT iMaxTextureSize, bool bPlayMail, const WCHAR* pszFallback);
    INT WriteTextureResources(VZ_FileStream* pxStream, const VZ_ResourceList& xList, INT iMaxTextureSize,
                              bool bPlayMail);
    INT WriteSoundResources(VZ_FileStream* pxStream, const VZ_ResourceList& xList);
    // Objects and trees whose files are missing are taken from the fallback course file (a
    // published file) when one is given: an object's sub-section whole, a tree's file.
    INT WriteObjectResources(VZ_FileStream* pxStream, const VZ_ResourceList& xList, const WCHAR* pszFallback = nullptr);
    INT WriteTreeResources(VZ_FileStream* pxStream, const VZ_ResourceList& xList, INT iMaxTextureSize, bool bPlayMail,
                           const WCHAR* pszFallback = nullptr);
    // The first sub-section of that kind in the Resources section of the published course file
    // whose record names a file of the same bare name (case ignored), whole; false when the file
    // is not a readable published course or holds none.
    static bool FindFallbackResource(const WCHAR* pszFallback, DWORD dwKind, const WCHAR* pszName,
                                     std::vector<BYTE>& xSubSection);
    // The tree file of that name out of the fallback course file into a new temporary file
    // (its path in pszTemp, MAX_PATH); false when there is none.
    static bool ExtractFallbackTree(const WCHAR* pszFallback, const WCHAR* pszName, WCHAR* pszTemp);
    INT WriteOtherResources(VZ_FileStream* pxStream, const VZ_ResourceList& xList);
    // Registers every packed file with its manager; false for a damaged container, record or
    // sound. A name that would leave its folder is refused (logged, not registered).
    bool ReadResourcesChunk(VZ_FileStream* pxStream, DWORD dwEnd);
    bool ReadTextureResources(VZ_FileStream* pxStream, DWORD dwSubEnd);
    bool ReadSoundResources(VZ_FileStream* pxStream, DWORD dwSubEnd);
    bool ReadObjectResources(VZ_FileStream* pxStream, DWORD dwSubEnd);
    bool ReadTreeResources(VZ_FileStream* pxStream, DWORD dwSubEnd);
    bool ReadOtherResources(VZ_FileStream* pxStream, DWORD dwSubEnd);
    static void SetTreeResourceHooks(const TreeResourceHooks& xHooks);
    // Drops what no course entity holds any more, in this order: surface templates, models, tree
    // models, textures, sounds.
    static void PurgeUnusedResources();
    static const TreeResourceHooks& GetTreeResourceHooks() { return s_xTreeHooks; }

    // Files packed as other resources, for their later readers: the full path they stand for,
    // where their bytes lie in the course file and how many there are.
    struct OtherResource {
        WCHAR acPath[MAX_PATH] = {};
        DWORD dwOffset = 0;
        DWORD dwSize = 0;
    };
    const std::vector<OtherResource>& GetOtherResources() const { return m_xOtherResources; }
    // The files packed in the loaded course file (its other resources), by their registered
    // name, ignoring case: whether one is there, and the course file opened ("rb") at its data
    // with its size (null and 0 when there is none; the caller closes the file).
    bool HasEmbeddedFile(const WCHAR* pszName) const;
    std::FILE* OpenEmbeddedFile(const WCHAR* pszName, DWORD* pdwSize) const;

    VZCFileHeader m_xSettings;
    VZ_FlyByList m_xFlyBys;
    std::unique_ptr<VZ_Hybrid> m_pxSpecialLine[2];
    std::vector<char> m_xSpatialReference;  // 8-bit text with its terminator, or empty
    std::vector<BYTE> m_xCompositeTexture;  // PNG file image, or empty
    float m_fCourseWidth = 2000.0f;
    float m_fCourseDepth = 1000.0f;
    bool m_bTriMeshesRead = false;
    DWORD m_uMeshVertexBytes = 0;
    DWORD m_uMeshIndexBytes = 0;
    DWORD m_dwFileKind = 0;  // kind word of the last file read

private:
    // The course from 1000 m above into a target of the size, as PNG or JPEG bytes.
    bool RenderFromAbove(UINT uWidth, UINT uHeight, bool bPng, std::vector<BYTE>& xOut);
    // The common frame of every save: fresh identifier, header, container; the body writes
    // the sections and returns their count. On success the identifier is kept.
    template <class Body> bool SaveWith(const WCHAR* pszPath, DWORD dwKind, Body xBody);
    void AfterLoadPasses();

    std::vector<std::unique_ptr<VZ_Hole>> m_xHoles;
    VZ_Hole* m_pxCurrentHole = nullptr;
    WCHAR m_acFileName[MAX_PATH] = {};
    bool m_bLoading = false;
    std::function<void()> m_fnResetListener;
    bool m_bSkipHeavy = false;

    std::vector<OtherResource> m_xOtherResources;
    std::u16string m_sOtherResourcesFile;  // the course file that holds them

    // The heights FlattenForSurfaceMode replaced, by entity identifier and place (x and z), with
    // the ground there at the time; kept until the course is reset.
    struct KeptHeight {
        float fHeight, fGround;
    };
    std::unordered_map<std::string, KeptHeight> m_xKeptHeights;
    bool m_bLaidFlat = false;

    static inline TreeResourceHooks s_xTreeHooks;
    static inline DWORD s_dwEditorPermissionFlags = kEditingAllowed;
    static inline INT s_iWaterSurfaceCount = 0;
    static inline bool s_bHasWaterSurfaces = false;
    static inline WCHAR s_acCoursesFolder[MAX_PATH] = {};
};
}  // namespace VZR
