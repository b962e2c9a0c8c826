// How the terrain body learns the surface template of a painted area: the line entity under a
// contact (found in the play layer's surface quadtree) refers to a VZ_GolfTemplate. The course
// features implement it for their line entities (VZ_Line's template); the terrain body only
// asks. Borrowed; main thread only.
#pragma once

namespace VZR {
class VZ_Entity;
class VZ_GolfTemplate;

class VZ_SurfaceTemplateSource {
public:
    virtual ~VZ_SurfaceTemplateSource() = default;
    // The area's template, or null when it has none.
    virtual const VZ_GolfTemplate* GetSurfaceTemplate(VZ_Entity* pxArea) const = 0;
};
}  // namespace VZR
