// What a course triangle mesh needs to know of the course that the terrain layer cannot see:
// the area lines (entities of the course features) and the surface templates they paint with.
//
// The course implements it and hands it to the mesh's build, read and cutting calls. Lines are
// the course's line entities; templates are opaque keys that only the course resolves (its
// VZ_GolfTemplate objects). Borrowed for the length of a call. Main thread only.
#pragma once

#include <climits>

#include "VZTypes.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {
class VZ_Entity;
class VZ_Texture;
class VZ_UniqueID;

using VZ_TemplateKey = const void*;

class VZ_TriMeshCourse {
public:
    static constexpr int kNotListed = INT_MAX;

    virtual ~VZ_TriMeshCourse() = default;

    // Texture scale (metres a repeat) and rotation (radians) of an area line. A scale of 0 is
    // read as 1 by the mesh.
    virtual void GetLineTexturing(const VZ_Entity* pxLine, float& fScale, float& fRotation) const = 0;
    // The line a blend line blends from; null when it has none.
    virtual VZ_Entity* GetBlendSource(const VZ_Entity* pxBlendLine) const = 0;
    // The line's surface template; the default template when it names none.
    virtual VZ_TemplateKey GetLineTemplate(const VZ_Entity* pxLine) const = 0;
    // The line's position in the course's line list, or kNotListed.
    virtual int GetLineOrder(const VZ_Entity* pxLine) const = 0;
    // Receives each triangle of a water line (the course's water mesh).
    virtual void AddWaterTriangle(const VZ_Entity* pxLine, const VZ_Vector3& a, const VZ_Vector3& b,
                                  const VZ_Vector3& c) = 0;

    // Record lookups. A template not known resolves to the default one; a line not known is
    // null.
    virtual VZ_TemplateKey FindTemplate(const VZ_UniqueID& xID) = 0;
    virtual const VZ_UniqueID& GetTemplateID(VZ_TemplateKey pTemplate) const = 0;
    virtual VZ_Entity* FindLine(const VZ_UniqueID& xID) = 0;
    // The template's surface texture, resolved on first use; the line's own (mask) texture.
    virtual VZ_Texture* GetTemplateTexture(VZ_TemplateKey pTemplate) = 0;
    virtual VZ_Texture* GetLineTexture(const VZ_Entity* pxLine) = 0;
};
}  // namespace VZR
