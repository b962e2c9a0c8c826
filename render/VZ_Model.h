// VZ_Model: one loaded model as the model manager holds it: its meshes (mesh 0 is drawn and
// bounds the model), its collision triangles, impact sound, physics values, alpha reference,
// named points and the animations stored in its file, with the reference count its users keep.
//
// Owner: the model manager (VZ_ModelManager), which alone creates and deletes models. Users
// get a model from the manager (one reference added for them) and give it back with
// ReleaseReference; the manager deletes models whose count is 0 when asked to purge.
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "VZTypes.h"
#include "foundation/VZ_AABB.h"
#include "foundation/VZ_CollisionMesh.h"
#include "foundation/VZ_ResourceList.h"
#include "render/GeometryBuffer.h"
#include "render/VZ_Animation.h"
#include "render/VZ_ModelRecords.h"

namespace VZR {

class RenderEffectTechnique;
class VZ_SoundWrapper;
struct VZ_RenderInstance;

class VZ_Model : public VZ_ResourceOwner {
public:
    // Format-1 file flags.
    static constexpr DWORD kFileFlagSound = 0x2;
    static constexpr DWORD kFileFlagNoPhysics = 0x40;
    static constexpr int kPhysicsValues = 10;

    struct AnimationEntry {
        DWORD dwValue;
        std::u16string name;
        std::unique_ptr<VZ_Animation> animation;
    };

    VZ_Model();
    ~VZ_Model() override;
    VZ_Model(const VZ_Model&) = delete;
    VZ_Model& operator=(const VZ_Model&) = delete;

    // Mesh 0 with the objects effect; nothing without meshes.
    void Render(VZ_RenderInstance& instance);
    void RenderWithTechnique(VZ_RenderInstance& instance, RenderEffectTechnique& technique);
    // Mesh 0 into the current shadow map, through the shadow hooks (VZ_ModelDrawing.h).
    void RenderShadow(VZ_RenderInstance& instance);

    // The key path without the resources folder and its backslash when it begins with it.
    std::u16string GetRelativePath(const WCHAR* resourcesFolder) const;
    bool IsSkinned() const { return !m_apxMeshes.empty() && m_apxMeshes[0]->IsSkinned(); }
    bool IsNeverFaded() const { return !m_apxMeshes.empty() && m_apxMeshes[0]->IsNeverFaded(); }
    // Mesh 0 casts no shadow.
    bool HasGeometryFlag() const { return !m_apxMeshes.empty() && m_apxMeshes[0]->CastsNoShadow(); }
    RenderEffectTechnique* GetShadowedTechnique() const;
    // The technique placed objects of this model are grouped under: the skinned hierarchy's
    // for a skinned model, else the plain objects'; null without meshes.
    RenderEffectTechnique* GetHierarchyTechnique() const;
    // For a course that travels with its resources: the model's file is its key path; its
    // impact sound's file and the file of every texture of every mesh go to the list.
    const WCHAR* GetResourceFilePath() const override { return m_sKeyPath.c_str(); }
    void CollectResources(VZ_ResourceList* list) const override;
    // The first named point of exactly that name (case counts), or null.
    const VZ_NamedPoint* FindNamedRecord(const char* name) const;
    VZ_Animation* GetAnimation(size_t n) const;
    size_t GetAnimationCount() const { return m_axAnimations.size(); }
    // The clip's name as read (empty past the last).
    std::u16string GetAnimationName(size_t n) const
    {
        return n < m_axAnimations.size() ? m_axAnimations[n].name : std::u16string();
    }
    // A clip read from a "CANM" block; false (nothing added) when the block cannot be read.
    bool AddAnimation(const BYTE* block, size_t size, const WCHAR* name, DWORD value);
    void AddNamedPoint(const char* name, const VZ_Vector3& position);

    void AddReference() { ++m_iReferences; }
    void ReleaseReference()
    {
        if (m_iReferences > 0) --m_iReferences;
    }
    INT GetReferenceCount() const { return m_iReferences; }

    // --- Contents (filled by the model manager's readers) --------------------------------------
    std::u16string m_sResourceName;  // upper case; set for models of course files
    std::u16string m_sName;          // upper case; shown to users
    std::u16string m_sKeyPath;       // upper case; the cache key
    VZ_AABB m_xBounds;               // of mesh 0's positions
    std::unique_ptr<VZ_CollisionMesh> m_pxCollisionMesh;
    VZ_SoundWrapper* m_pxImpactSound = nullptr;  // one reference held
    std::vector<std::unique_ptr<GeometryBuffer>> m_apxMeshes;
    DWORD m_dwLoadFlags = 0;
    DWORD m_dwFileFlags = 0;
    std::vector<AnimationEntry> m_axAnimations;
    // Friction, restitution, rolling, six further floats and a word, as stored. The block has
    // the layout of a surface template's 40-byte ball-physics record (friction, restitution,
    // rolling, power range, spin purchase, then the four impact values below).
    float m_afPhysics[kPhysicsValues] = {0.5f, 0.75f, 0.05f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f};
    static constexpr int kPhysicsSoftness = 6;
    static constexpr int kPhysicsCollisionScalar = 7;
    static constexpr int kPhysicsCompressionScalar = 8;
    static constexpr int kPhysicsAngularCollisionScalar = 9;
    DWORD m_dwAlphaRef = 0;
    std::vector<VZ_NamedPoint> m_axNamedPoints;

    void SetImpactSound(VZ_SoundWrapper* sound);

private:
    INT m_iReferences = 0;
};

}  // namespace VZR
