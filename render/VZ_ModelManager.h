// VZ_ModelManager: the one owner of every loaded 3D model (TGlobal). Everything that draws a
// model asks the manager for it by path and receives a shared, counted VZ_Model. The manager
// finds the file on disk, in its search folders or in a packed archive, reads either model
// format (decided by content, not by extension), builds the meshes, collision triangles,
// textures, impact sound and animations, and caches the model under its upper-cased path. The
// CRC-32 values of the last 32 paths that failed are remembered, so a missing file is not
// searched for every frame.
//
// Format 1 ("VZO1"), little-endian:
//   header (276): magic "VZO1", a word not read, file flags (0x2 sound used, 0x40 no physics
//   body), mesh count, sound file name (260 narrow characters).
//   mesh: 36-byte header (skinned flag at 4, vertex count u16 at 8, texture count u16 at 10,
//   group count at 16); when skinned a bone count and its 76-byte bones; texture names
//   (260 bytes each); vertices (36 bytes: position, normal, u, v, a word); when skinned one
//   48-byte skin record per vertex; group sizes (u32 triangle counts); the faces of each group.
//   Mesh 0 is drawn and bounds the model; the last mesh gives the collision triangles.
//
// Format 2: a section container (magic 0x40a41481) whose object sections (0x20d39dc1, tag
// "OBJ3", object flags 0x4 skinned, 0x8 never faded, 0x10 no shadow) hold a nested container of
// sections: vertices, faces, bones, skin, tangent frames, diffuse/bump/specular textures, named
// points, impact sound, animation blocks, physics values and the alpha reference (identifiers
// in VZ_ModelFormat.h). One mesh.
//
// Outside bytes are never trusted: every count is bounded by the bytes that remain before
// anything is sized by it, a face or skin record naming a vertex or bone the mesh lacks refuses
// the model, influence counts outside 1..4 refuse it, and sections in an order that cannot be
// used (skin before vertices, bones after unskinned vertices, tangents not matching the
// vertices) refuse it. A refused model is destroyed; the caller gets null.
//
// Load flags: 1 format 1: collision triangles twice, once reversed; 2 format 1: no collision.
// Paths are wide, at most 260 characters. Main thread only.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "VZTypes.h"
#include "foundation/TGlobal.h"
#include "foundation/VZ_FileUtils.h"

namespace VZR {

class VZ_FileStream;
class VZ_Model;
class GeometryBuffer;
class VZ_ModelReader;

class VZ_ModelManager : public TGlobal<VZ_ModelManager> {
public:
    enum LoadFlags : DWORD {
        kTwoSidedCollision = 0x1,
        kNoCollision = 0x2,
    };
    static constexpr size_t kFailureListSize = 32;

    VZ_ModelManager();
    ~VZ_ModelManager();

    // The resources folder becomes the first search folder (value 1); with both names the model
    // is loaded from the archive and held for the whole run.
    void Initialise(const WCHAR* resourcesFolder, const WCHAR* archive, const WCHAR* name);
    // Each returns a model with one reference added for the caller, or null.
    VZ_Model* Get(const WCHAR* path, DWORD flags);
    // Get of "folder\name" (the resources folder when null), doubled backslashes collapsed.
    VZ_Model* GetInFolder(const WCHAR* name, const WCHAR* folder, DWORD flags);
    // The model cached under the name, or the archive's member of that name. Failures here are
    // not remembered.
    VZ_Model* GetFromArchive(const WCHAR* archive, const WCHAR* name, DWORD flags);
    // A model from a file image in memory, without a reference added; null when refused.
    VZ_Model* LoadFromImage(const WCHAR* path, const WCHAR* displayName, const BYTE* image, size_t size, DWORD flags);
    // Copies the model file into the open stream with every texture name (and a format-1
    // sound name) the managers know made relative to its folder; false for a file of neither
    // format or a malformed one (the stream then holds a partial copy).
    bool CopyModelFile(const WCHAR* path, VZ_FileStream* stream);

    void AddSearchFolder(const WCHAR* path, DWORD value);
    static void GetBrowseMasks(std::vector<std::u16string>& list);
    void PurgeUnreferenced();
    void ReleaseAll();
    void ClearNameList() { m_adwFailures.clear(); }

    const WCHAR* GetResourcesFolder() const { return m_sResourcesFolder.c_str(); }
    VZ_Model* GetHeldModel() const { return m_pxHeld; }
    size_t GetModelCount() const { return m_apxModels.size(); }
    bool IsKnownFailure(const WCHAR* path) const;

    // 1 "VZO1", 2 a section container with an object section first, 0 otherwise.
    static int GetFileKind(const BYTE* image, size_t size);

private:
    friend class VZ_ModelReader;

    VZ_Model* Find(const WCHAR* path) const;
    VZ_Model* NewModel();
    void DestroyModel(VZ_Model* model);
    VZ_Model* LoadFromDisk(const WCHAR* path, DWORD flags);
    void RememberFailure(const WCHAR* path);

    std::vector<std::unique_ptr<VZ_Model>> m_apxModels;  // in creation order
    std::vector<VZ_SearchFolder> m_axSearchFolders;
    std::u16string m_sResourcesFolder;
    VZ_Model* m_pxHeld = nullptr;
    std::deque<DWORD> m_adwFailures;  // newest last
};

}  // namespace VZR
