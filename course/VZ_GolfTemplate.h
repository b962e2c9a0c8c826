// VZ_GolfTemplate: one kind of painted surface of a course: how it looks (texture,
// translucency, colour, edge blending, hazard markers, cladding), how it sounds (ball collision
// and footstep sounds), what it is in the rules (its SurfaceFeature, its lie text, its
// hole-spline role) and how a ball behaves on it: three SurfaceProperties variants for soft,
// normal and dry course conditions, one of which may be active.
//
// Every line and area refers to one template (by identifier in its record, by a counted
// reference at run time). Templates live in the template library, are stored in course files
// as TMPL records (VZ_GolfTemplate_SaveData) and exchanged as XML files in "Templates\Golf"
// under the data root.
//
// Lengths in metres, angles in degrees (cladding). Owner: the template library (or a caller's
// temporary). Thread: main.
#pragma once

#include "VZTypes.h"
#include "course/SurfaceProperties.h"
#include "features/VZ_BaseTemplate.h"

namespace VZR {

class VZ_GolfTemplate_SaveData;

// What a surface is in the rules of golf.
enum SurfaceFeature : INT {
    SurfaceFeatureOther = 0,
    SurfaceFeatureTee = 1,
    SurfaceFeatureFairway = 2,
    SurfaceFeatureGreen = 3,
    SurfaceFeatureBunker = 4,
    SurfaceFeatureHazard = 5,
    SurfaceFeatureOutOfBounds = 6,
};

class VZ_GolfTemplate : public VZ_BaseTemplate {
public:
    static constexpr int kLieTextLength = 32;  // wide characters

    // Base construction (fresh identifier, counts 0, Colour -1), the three variants at their
    // defaults, then SetDefaults.
    VZ_GolfTemplate();
    ~VZ_GolfTemplate() override;

    // Reads one TMPL record over the library default's values; false (template unchanged, the
    // refusal logged) for a bad header or a record cut short. Older versions are upgraded:
    // below 2 soft and dry become the normal variant, below 3 a playable flag of 0 makes the
    // feature out of bounds.
    bool ReadChunk(VZ_FileStream* stream) override;
    bool WriteChunk(VZ_FileStream* stream) override;
    // No active variant; name "Default"; texture "Default Grass.tga"; blending off 0.2/0.5;
    // hazard markers off 0.3/0.05/8.0; cladding off 0.1/75.0; feature 0; hole-spline type -1;
    // blend, lie, hazard and cladding texts empty. Variants, sounds, Translucency and Colour
    // are left as they are.
    void SetDefaults() override;
    // Reads a template XML file (any root element name). False, with the template unchanged,
    // when the file is missing, does not parse or holds no element.
    bool LoadXML(const WCHAR* path) override;
    // Writes "<templates folder>\<name>.XML" under the data root, creating "Templates" and
    // "Templates\Golf" as needed. The name is reduced to its last path component first; false
    // when nothing of it is left or the file could not be written.
    bool SaveXML(const WCHAR* name) override;
    void Release() override;
    // CopyBase, then every own field except the active variant.
    virtual void CopyFrom(const VZ_GolfTemplate& other);
    // KineticFriction of the active variant, of the normal one when none is active.
    virtual float GetKineticFriction() const;

    // Whether two templates describe the same surface (name, identifier, counts and active
    // variant do not take part; hazard and cladding values only while switched on).
    static bool TemplatesEqual(const VZ_GolfTemplate& a, const VZ_GolfTemplate& b);
    static bool SurfacePropertiesEqual(const SurfaceProperties& a, const SurfaceProperties& b)
    {
        return SurfaceProperties::Equal(a, b);
    }
    // Copies every field, identifier, loaded flag and count included; held references are
    // shared with one more count each. The active variant becomes the target's own variant of
    // the same condition.
    static void Assign(VZ_GolfTemplate& target, const VZ_GolfTemplate& source);

    // A name typed by a user or read from a file, reduced to its last path component (after
    // the last backslash, slash or colon). False when nothing usable is left ("", "." or "..").
    static bool ToTemplateFileName(WCHAR* output, int capacity, const WCHAR* name);

    // --- The variants. The course picks the active one from its condition (0 soft, 2 dry,
    // anything else normal) at the start of a round; the library's default keeps none.
    SurfaceProperties& GetSoft() { return m_xSoft; }
    SurfaceProperties& GetNormal() { return m_xNormal; }
    SurfaceProperties& GetDry() { return m_xDry; }
    const SurfaceProperties& GetSoft() const { return m_xSoft; }
    const SurfaceProperties& GetNormal() const { return m_xNormal; }
    const SurfaceProperties& GetDry() const { return m_xDry; }
    void SelectCondition(int courseCondition);
    void ClearActive() { m_pActive = nullptr; }
    const SurfaceProperties* GetActive() const { return m_pActive; }
    // The variant in force: the active one, else normal.
    const SurfaceProperties& GetActiveProperties() const { return m_pActive ? *m_pActive : m_xNormal; }

    // --- Own fields.
    bool GetBlendEdges() const { return m_iBlendEdges != 0; }
    float GetBlendDistance() const { return m_fBlendDistance; }
    float GetBlendVariance() const { return m_fBlendVariance; }
    const WCHAR* GetBlendTexturePath() const { return m_szBlendTexturePath; }
    // The base's texture and sounds, and the blend texture while edges blend.
    void CollectResources(VZ_ResourceList* list) override;
    void SetBlendEdges(bool on, float distance, float variance, const WCHAR* texturePath);

    const WCHAR* GetLieText() const { return m_szLieText; }
    void SetLieText(const WCHAR* text);
    INT GetHoleSplineType() const { return m_iHoleSplineType; }  // -1: none
    void SetHoleSplineType(INT type) { m_iHoleSplineType = type; }
    INT GetFeature() const { return m_iFeature; }  // SurfaceFeature
    void SetFeature(INT feature) { m_iFeature = feature; }

    bool GetHazardMarkers() const { return m_iHazardMarkers != 0; }
    float GetHazardHeight() const { return m_fHazardHeight; }
    float GetHazardWidth() const { return m_fHazardWidth; }
    float GetHazardSpacing() const { return m_fHazardSpacing; }
    const WCHAR* GetHazardTexturePath() const { return m_szHazardTexturePath; }
    void SetHazardMarkers(bool on, float height, float width, float spacing, const WCHAR* texturePath);

    bool GetCladding() const { return m_iCladding != 0; }
    float GetCladdingWidth() const { return m_fCladdingWidth; }
    float GetCladdingAngle() const { return m_fCladdingAngle; }
    const WCHAR* GetCladdingTexturePath() const { return m_szCladdingTexturePath; }
    void SetCladding(bool on, float width, float angle, const WCHAR* texturePath);

private:
    void FillRecord(VZ_GolfTemplate_SaveData& record) const;
    void TakeRecord(const VZ_GolfTemplate_SaveData& record);

    INT m_iBlendEdges = 0;
    float m_fBlendDistance = 0.2f;
    float m_fBlendVariance = 0.5f;
    WCHAR m_szBlendTexturePath[kPathLength] = {};
    WCHAR m_szLieText[kLieTextLength] = {};
    INT m_iHoleSplineType = -1;
    INT m_iHazardMarkers = 0;
    float m_fHazardHeight = 0.3f;
    float m_fHazardWidth = 0.05f;
    float m_fHazardSpacing = 8.0f;
    WCHAR m_szHazardTexturePath[kPathLength] = {};
    INT m_iCladding = 0;
    float m_fCladdingWidth = 0.1f;
    float m_fCladdingAngle = 75.0f;
    WCHAR m_szCladdingTexturePath[kPathLength] = {};
    INT m_iFeature = SurfaceFeatureOther;
    SurfaceProperties m_xSoft;
    SurfaceProperties m_xNormal;
    SurfaceProperties m_xDry;
    const SurfaceProperties* m_pActive = nullptr;  // one of the three, or none
};

}  // namespace VZR
