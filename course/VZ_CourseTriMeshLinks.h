// The course as its triangle meshes see it: area lines with their texturing, the surface
// templates of the template library, and the water manager that takes the water lines'
// triangles. Used while the meshes are cut and written at publish and while they are read back.
//
// Borrows the course; lines are looked up in its registry, templates in the library (an unknown
// identifier gives the default template). Main thread only.
#pragma once

#include <unordered_map>

#include "terrain/VZ_TriMeshCourse.h"

namespace VZR {
class VZ_Course2;

class VZ_CourseTriMeshLinks final : public VZ_TriMeshCourse {
public:
    explicit VZ_CourseTriMeshLinks(VZ_Course2& xCourse);

    void GetLineTexturing(const VZ_Entity* pxLine, float& fScale, float& fRotation) const override;
    VZ_Entity* GetBlendSource(const VZ_Entity* pxBlendLine) const override;
    VZ_TemplateKey GetLineTemplate(const VZ_Entity* pxLine) const override;
    int GetLineOrder(const VZ_Entity* pxLine) const override;
    void AddWaterTriangle(const VZ_Entity* pxLine, const VZ_Vector3& a, const VZ_Vector3& b,
                          const VZ_Vector3& c) override;
    VZ_TemplateKey FindTemplate(const VZ_UniqueID& xID) override;
    const VZ_UniqueID& GetTemplateID(VZ_TemplateKey pTemplate) const override;
    VZ_Entity* FindLine(const VZ_UniqueID& xID) override;
    VZ_Texture* GetTemplateTexture(VZ_TemplateKey pTemplate) override;
    VZ_Texture* GetLineTexture(const VZ_Entity* pxLine) override;

private:
    VZ_Course2& m_xCourse;
    std::unordered_map<const VZ_Entity*, int> m_xOrder;  // line -> position in the line list
};
}  // namespace VZR
