// VZ_BlendLine: softens the edge of a closed course area. A band of `width` metres along a
// closed source line, drawn with the source area's own surface texture and faded across the
// band by a blend texture, so that the area's texture runs out gradually into its
// surroundings. Its points are derived from the source line and rebuilt whenever the source
// changes; it builds its own triangle strip with texture coordinates (u around the band,
// repeating a whole number of times; v 1 outside, 0 on the source line). Entity type 17; saved
// as one BLND record.
//
// The point ring after a rebuild: the outer ring (one offset point per source point, then the
// first again: outer count = source points + 1), then the inner ring (the source points walked
// backward from its first point, then the first again).
//
// Owner: the course's entity registry. Thread: main.
#pragma once

#include <utility>
#include <vector>

#include "features/VZ_Line.h"
#include "features/VZ_StoredName.h"

namespace VZR {
class VZ_BlendLine_SaveData;
class VZ_OutlineTriangleSet;
class VZ_Texture;

class VZ_BlendLine : public VZ_Line {
public:
    struct BandVertex {
        float x, y, z;
        DWORD colour;
        float u, v;
    };
    static_assert(sizeof(BandVertex) == 24, "blend strip vertex is 24 bytes");

    VZ_BlendLine(VZ_EntityRegistry* pxRegistry, VZ_Line* pxSource, float fWidth);
    VZ_BlendLine(VZ_EntityRegistry* pxRegistry, const VZ_BlendLine_SaveData& xRecord);
    ~VZ_BlendLine() override;

    // Reads a BLND record; null when its header is refused.
    static VZ_BlendLine* Load(VZ_FileStream* pxStream, VZ_EntityRegistry* pxRegistry);

    VZ_Entity* RayIntersect(const VZ_Vector3& vOrigin, const VZ_Vector3& vDirection, float* pfT, INT iFlag) override;
    // The line's resources, then the blend texture.
    void CollectResources(VZ_ResourceList* pxList) override;
    void RenderArea(DWORD dwFlags, DWORD dwColour) override;
    void Rebuild(INT iFlag) override;
    INT OnNotify(INT iCode, VZ_Line* pxSource, const VZ_Vector3* pvVector) override;
    INT Save(VZ_FileStream* pxStream) override;
    void ResolveSourceLink(VZ_EntityRegistry* pxRegistry) override;
    void ScaleAbout(float fFactor, const VZ_Vector3& vCentre) override;

    void SetSourceLine(VZ_Line* pxSource) { AttachBlendSource(pxSource); }
    // Appends the band's triangles near the box (x and z), with u the distance in metres along
    // the band and v 1 outside, 0 on the source, to the set; the set's owner becomes this line.
    void CollectBandTriangles(const VZ_AABB& xBox, VZ_OutlineTriangleSet& xSet) const;
    void FillRecord(VZ_BlendLine_SaveData& xRecord) const;

    UINT GetOuterCount() const { return m_uOuterCount; }
    const std::vector<BandVertex>& GetBandVertices() const { return m_axBand; }
    const std::vector<WORD>& GetBandIndices() const { return m_awBandIndices; }
    // Sets the blend texture's name and takes the texture from the textures folder.
    void SetBlendTexture(const WCHAR* szName);
    VZ_Texture* GetBlendTexture() const { return m_pxBlendTexture; }

    float m_fWidth = 1.0f;
    WCHAR m_awcBlendTexture[StoredName::kLength] = {};

private:
    static void OnPointRemoved(void* pUser, VZ_LinePoint* pxRemoved, VZ_LinePoint* pxReplacement);
    void BuildBand();
    void UploadBand();

    std::vector<std::pair<VZ_LinePoint*, VZ_LinePoint*>> m_axPairs;  // {source, own}; rebuilds only
    VZ_Texture* m_pxBlendTexture = nullptr;
    UINT m_uOuterCount = 0;
    std::vector<BandVertex> m_axBand;
    std::vector<WORD> m_awBandIndices;
    bool m_bRebuilding = false;
};
}  // namespace VZR
