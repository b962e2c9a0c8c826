// What the play layer's object tree and the terrain body need of a course being played: the
// placed kind of an object, a moving object's model position, the terrain quadtree's children
// and heights (object tree links), and the surface template of an area (terrain body). Also the
// course as the terrain texture paints it: its lines' filled areas seen from above.
//
// Stateless but for the borrowed course. Main thread only.
#pragma once

#include "features/VZ_LineTreeLinks.h"
#include "foundation/VZ_EntityQuadTreeLinks.h"
#include "physics/VZ_SurfaceTemplateSource.h"
#include "terrain/VZ_MegaTexture.h"

namespace VZR {
class VZ_Course2;

class VZ_PlayCourseLinks final : public VZ_EntityQuadTreeLinks,
                                 public VZ_SurfaceTemplateSource,
                                 public VZ_MegaTextureCourse {
public:
    void SetCourse(VZ_Course2* pxCourse) { m_pxCourse = pxCourse; }

    // Object tree links.
    bool LineContainsPoint(VZ_Entity* pxLine, float x, float z) const override;
    int GetPlacedKind(VZ_Entity* pxPlaced) const override;
    // A tree instance joins the tree engine's list (the round's draw and shadow lists).
    void AddTreeToList(VZ_Entity* pxTree, int iList) const override;
    int GetTreeExclusion(VZ_Entity*) const override { return 0; }
    VZ_Vector3 GetModelPosition(VZ_Entity* pxMoving) const override;
    VZ_QTNode* GetTerrainChild(VZ_QTNode* pxNode, int i) const override;
    void GetTerrainHeightRange(VZ_QTNode* pxNode, float* pfMin, float* pfMax) const override;

    // The line's surface template (a golf template), or null.
    const VZ_GolfTemplate* GetSurfaceTemplate(VZ_Entity* pxArea) const override;

    // The terrain texture's view of the course.
    const VZ_QTNode* GetTerrainRoot() const override;
    int GetLineCount() const override;
    VZ_Entity* GetLine(int i) const override;
    void DrawLineArea(VZ_Entity* pxLine, int iMode, DWORD dwColour, const D3DXMATRIX& xViewProjection) override;
    void DrawWorld(const D3DXMATRIX& xViewProjection) override;
    void DrawBatches(const VZ_QTNode* pxNode, const VZ_AABB& xTerrainSquare, VZ_TerrainVertexSink& xSink) override;
    // The course's load progress (the loading screen of a round's set-up) keeps showing.
    void KeepShowingProgress() override;

    const VZ_LineTreeLinks& GetLineLinks() const { return m_xLineLinks; }

private:
    DWORD BackgroundColour() const override;

    VZ_Course2* m_pxCourse = nullptr;
    VZ_LineTreeLinks m_xLineLinks;
};
}  // namespace VZR
