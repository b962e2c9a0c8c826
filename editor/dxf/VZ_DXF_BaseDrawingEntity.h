// The base of every entity of a DXF drawing: the fields all entities share, the reading of the
// entity's own groups, and its geometry in the forms the editor uses:
// - line segments, two points each, for the layer's line mesh that the overlay draws;
// - a sequence of points, for turning a layer's shapes into course lines;
// - face triangles, three points each, for the height surface of a layer (only 3DFACE, and an
//   INSERT through its block).
//
// Points are emitted in course space (metres, y up). Rule A (segments, and the points of LINE,
// ARC, CIRCLE, POINT, LWPOLYLINE and POLYLINE): the placement puts the drawing point p at
// d = S(scale)(Rz(angle)(p)) + position, then the course point is ((d - c) u) with y and z
// swapped, c the drawing centre and u the unit factor. Rule B (the points of SPLINE and
// 3DFACE): q = (p + position - c) u with y and z swapped, then turned about the course z axis
// and scaled. Face triangles are placed by the placement like rule A, then scaled about the
// drawing centre by the drawing scale.
//
// Every emitter writes through a bounded buffer and stops once it is full; the counts tell the
// caller how much to allocate (already capped for INSERTs, see VZ_DXF_Block).
//
// Owner: the drawing's entity list, a block, or a HATCH (its boundary edges). The entity borrows
// the drawing it belongs to, which outlives it. Thread: main.
#pragma once

#include <cstddef>

#include "VZTypes.h"
#include "editor/dxf/VZ_DXF_Placement.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {

class VZ_DXF_Document;
class VZ_DXF_GroupReader;
class VZ_DXF_Layer;
class VZ_DXF_PointBuffer;
struct VZ_DXF_Group;

class VZ_DXF_BaseDrawingEntity {
public:
    enum Type {
        kLine = 0,
        kArc = 1,
        kCircle = 2,
        kPoint = 3,
        kLWPolyLine = 4,
        kSolid = 5,
        kInsert = 6,
        kText = 7,
        kPolyLine = 10,
        kMText = 11,
        kSpline = 12,
        kRText = 13,
        kHatch = 14,
        kEllipse = 15,
        kLeader = 16,
        k3DFace = 17,
        kBase = 18,
    };
    static constexpr int kTextSize = 64;  // text fields hold 63 characters

    VZ_DXF_BaseDrawingEntity(const VZ_DXF_Document& document, int type);
    virtual ~VZ_DXF_BaseDrawingEntity();
    VZ_DXF_BaseDrawingEntity(const VZ_DXF_BaseDrawingEntity&) = delete;
    VZ_DXF_BaseDrawingEntity& operator=(const VZ_DXF_BaseDrawingEntity&) = delete;

    // Segments the entity gives (two points each), and points.
    virtual size_t VGetVertexCount() const { return 0; }
    virtual size_t VGetSecondVertexCount() const { return 0; }
    virtual void VEmitLineVertices(VZ_DXF_PointBuffer& buffer, const VZ_DXF_Placement& placement) const {}
    // Does nothing without a buffer.
    virtual void VEmitSecondVertices(VZ_DXF_PointBuffer* buffer, const VZ_DXF_Placement& placement) const {}
    // Triangles of the height surface: three points each, scaled about the drawing centre by
    // drawingScale.
    virtual size_t VGetFaceTriangleCount() const { return 0; }
    virtual void VEmitFaceTriangles(VZ_DXF_PointBuffer& buffer, const VZ_DXF_Placement& placement,
                                    float drawingScale) const
    {
    }

    // One of the entity's own groups (the common ones are taken by the drawing first).
    virtual void VReadGroup(const VZ_DXF_Group& group, VZ_DXF_GroupReader& reader) {}
    // The group 0 that ends the entity's groups; it is given back for the caller to read.
    virtual void VReadFollowing(const VZ_DXF_Group& group, VZ_DXF_GroupReader& reader);
    // After the last group.
    virtual void VFinishReading() {}

    int m_iType;
    DWORD m_dwHandle = 0;              // group 5
    VZ_DXF_Layer* m_pLayer = nullptr;  // group 8, or the default layer of the kind; not owned
    bool m_bLayerRead = false;         // a group 8 was met
    int m_iPaperSpace = 0;             // group 67
    float m_fLineTypeScale = 0.0f;     // group 48
    int m_iVisibility = 0;             // group 60

    VZ_Vector3 PlaceRuleA(const VZ_Vector3& p, const VZ_DXF_Placement& placement) const;
    VZ_Vector3 PlaceRuleB(const VZ_Vector3& p, const VZ_DXF_Placement& placement) const;
    // The placement, then scaled about the drawing centre (face triangles). The placement works
    // in the drawing's own axes, as for segments: turned after the axes were swapped, an
    // INSERTed block's faces would stand on edge instead of lying level.
    VZ_Vector3 PlaceFace(const VZ_Vector3& p, const VZ_DXF_Placement& placement, float drawingScale) const;
    // An angle of the drawing in radians, by $DIMAUNIT.
    float ToRadians(float angle) const;

protected:
    const VZ_DXF_Document& m_xDocument;
};

// Reads a group's x, y or z into a point when its code is base, base + 10 or base + 20; false
// for any other code.
bool ReadDXFPointGroup(const VZ_DXF_Group& group, int base, VZ_Vector3& point);

}  // namespace VZR
