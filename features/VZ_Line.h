// VZ_Line: the base of every line entity of a course: an ordered ring of points in world space,
// open (a path, a height spline) or closed (the outline of an area).
//
// A closed line outlines an area of one surface, named by the surface template it holds; its
// point-in-area test (ContainsPoint) is how the game decides which surface lies under a point:
// the entity quadtree's FindSurfaceAt, the ball, the golfer, the grass and the editor all ask
// it. The line also carries the settings of the grass and grass objects that grow inside it,
// the links to the border and blend lines that follow it, and the geometric operations that
// editing and placement need. Subclasses: VZ_InteractiveLine (control points), VZ_Hybrid
// (splines), VZ_Freehand (strokes), VZ_WaterLine, and the border and blend lines.
//
// Drawn points: pooled VZ_LinePoint nodes in a circular ring (circular for open lines too).
// For splines they are a cache of the control points; after any change of points the owner
// calls Rebuild, which recomputes the entity box (read by ContainsPoint's box pre-test) and,
// for a drawable line while a rendering device exists, the vertex buffer and, for a filled
// closed line, the index buffer of its area triangles (VZ_Line_Draw.cpp).
//
// Template: every line holds one counted reference to a surface template (a VZ_GolfTemplate of
// the course layer; held here through its base). A new line takes the program-wide default
// (SetDefaultLineTemplate); SetTemplate swaps it.
//
// Owner: the course's entity registry (or whoever created it). Links with the border or blend
// line that follows it are two-way and cut from either side on destruction.
// Units: metres, y up; ground-plane queries use x and z only. Thread: main thread only.
// NearestPoint allocates nothing; ContainsPoint files the ring's segments by z at its first
// call after a change of points (VZ_LineBands), so every change of the drawn points goes
// through the ring operations below or is followed by Rebuild, which drop the filing.
#pragma once

#include <vector>

#include "VZTypes.h"
#include "features/VZ_LineBands.h"
#include "features/VZ_LinePoint.h"
#include "foundation/VZ_Entity.h"
#include "foundation/VZ_Vector2.h"

class IDirect3DVertexBuffer9;
class IDirect3DIndexBuffer9;

namespace VZR {
class VZ_BaseTemplate;
class VZ_FileStream;
class VZ_Line;
class VZ_SimpleLine;

// Roles of a line (VZ_Line::m_iRole) that the course features give a meaning.
enum : INT {
    LINE_ROLE_DERIVED_SHAPE = 0,     // a shape the editor made from another line
    LINE_ROLE_COURSE_BOUNDARY = 1,   // changing it makes the world recompute its bounds
    LINE_ROLE_RAISED_POINTS = 2,     // control points created at height 4.0
    LINE_ROLE_SELECTION_SPLINE = 3,  // drawn red
    LINE_ROLE_FALLOFF_SPLINE = 4,    // drawn yellow
    LINE_ROLE_FINE_STEP = 5,         // resampled at a 10 m step instead of 50 m
    LINE_ROLE_FREE_MOVE = 6,         // control points move without the crossing check
    LINE_ROLE_MOVING_PATH = 7,       // the closed path a moving object follows
    LINE_ROLE_DEFAULT = 9,
};

// Codes of NotifyDependents / OnNotify.
enum : INT {
    LINE_NOTIFY_POINT_MOVED = 0,
    LINE_NOTIFY_MOVED = 1,        // moved by a vector
    LINE_NOTIFY_TRANSFORMED = 2,  // turned about a centre
    LINE_NOTIFY_SCALED = 3,
    LINE_NOTIFY_REBUILT = 4,
};

// Flags of RenderArea.
enum : DWORD {
    LINE_DRAW_OUTLINE = 0x01,
    LINE_DRAW_FILL = 0x02,
    LINE_DRAW_CONTROL_POINTS = 0x04,
    LINE_DRAW_OUTLINE_COLOUR = 0x10,  // the outline takes the given colour
    LINE_DRAW_FILL_COLOUR = 0x20,     // the fill takes the given colour, blended
};

// The area of a closed line as plain arrays, for meshes built elsewhere (FillArea).
struct VZ_LineAreaMesh {
    std::vector<float> m_xPositions;  // x, y, z per vertex
    std::vector<float> m_xTexCoords;  // u, v per vertex
    std::vector<DWORD> m_xIndices;    // three per triangle
};

typedef void (*VZ_LineChangeCallback)(VZ_Line* pxLine, DWORD dwUserData);

class VZ_Line : public VZ_Entity {
public:
    // Vertex of the line buffers: position, diffuse colour, one texture coordinate set.
    static constexpr DWORD kVertexFVF = 0x142;
    static constexpr UINT kVertexStride = 24;

    // An empty line at the origin of zero size, type 6, hidden, with the default template.
    // Closed and filled are 1 exactly when the argument is 1.
    VZ_Line(VZ_EntityRegistry* pxRegistry, INT iClosed, INT iFilled);
    // Copies role, closed, colour, filled, the template (one more reference), the points, the
    // texture mapping, the change callback (its user data 0) and the grass settings; the seed
    // is 0 and no link is copied.
    VZ_Line(VZ_EntityRegistry* pxRegistry, const VZ_Line& xOther);
    ~VZ_Line() override;

    // --- Entity operations ---------------------------------------------------------------------
    void Render(DWORD dwFlags) override;
    void InvalidateDeviceObjects() override;
    void RestoreDeviceObjects() override;
    VZ_SoundWrapper* GetSurfaceSound(const VZ_Vector3& vPoint) override;
    void CollectResources(VZ_ResourceList* pxList) override;
    const WCHAR* GetDescription() override;

    // --- The line's own operations, in slot order ----------------------------------------------
    virtual void RenderArea(DWORD dwFlags, DWORD dwColour);
    // alpha 0..255, through the lines effect.
    virtual void RenderAreaWithAlpha(INT iAlpha);
    virtual void RenderAreaToStencil(DWORD dwReference);
    virtual VZ_LinePoint* AddPoint(const VZ_Vector3& vPosition);
    // Null (nothing added) when a last point exists and fMinDistanceSq is greater than the
    // squared 3D distance to it; the threshold is compared as given.
    virtual VZ_LinePoint* AddPointIfFar(const VZ_Vector3& vPosition, float fMinDistanceSq);
    virtual void Rebuild(INT iFlag);
    // Appends the area (closed lines of three points or more) at the height: positions, texture
    // coordinates and triangles indexing the points as numbered by the last Rebuild.
    virtual void FillArea(VZ_LineAreaMesh& xMesh, float fHeight);
    virtual void ReleaseBuffers();
    virtual void ClearPoints();
    // Curve queries of splines; a plain line answers 0 and does nothing.
    virtual float ProjectPoint(const VZ_Vector3& vPoint, VZ_Vector3* pvNearest, VZ_Vector3* pvPerpendicular)
    {
        return 0.0f;
    }
    virtual float ProjectPointFrame(const VZ_Vector3& vPoint, VZ_Vector3* pvNearest, VZ_Vector3* pvPerpendicular,
                                    VZ_Vector3* pvTangent)
    {
        return 0.0f;
    }
    virtual float ProjectPointHeading(const VZ_Vector3& vPoint, VZ_Vector3* pvNearest, float* pfHeading)
    {
        return 0.0f;
    }
    virtual void EvaluateAt(VZ_Vector3* pvPoint, VZ_Vector3* pvPerpendicular, float fParameter) {}
    virtual void EvaluateHeadingAt(VZ_Vector3* pvPoint, float* pfHeading, float fParameter) {}
    // A line this one follows changed; borders, blend lines and hybrids react.
    virtual INT OnNotify(INT iCode, VZ_Line* pxSource, const VZ_Vector3* pvVector) { return 0; }
    // Repeats finding and repairing one crossing of the drawn points until none is left;
    // returns the number of repairs. The callback hears of every removed point (and the point
    // made at a crossing, or null).
    virtual INT RemoveSelfIntersections(void (*pfnCallback)(void*, VZ_LinePoint*, VZ_LinePoint*), void* pUser);
    // Writes the line's record; a plain line writes nothing and returns 0.
    virtual INT Save(VZ_FileStream* pxStream) { return 0; }
    virtual void ResolveSourceLink(VZ_EntityRegistry* pxRegistry) {}
    virtual void Reverse();
    virtual VZ_Vector3 RandomPointInside(float fMargin);
    virtual VZ_Vector3 GetCentroid();
    virtual void ScaleAbout(float fFactor, const VZ_Vector3& vCentre);

    // --- Point ring ------------------------------------------------------------------------------
    void RemovePoint(VZ_LinePoint* pxPoint);
    void GetPointBounds(VZ_AABB& xBox) const;
    float GetLength() const;

    // --- Grass objects (play start and end, the editor's preview) ------------------------------
    // With grass objects enabled: the model of the grass-object path (a bare name under the
    // objects folder) scattered over the line's outline by the population law on the line's
    // seed, as grass objects owned by the line in its registry, or as grass trees when the path
    // names a tree (through PopulateTreeHooks()). Returns the number made.
    int ScatterGrassObjects();
    // With grass objects enabled: deletes the grass objects and grass trees this line owns,
    // last to first. Returns the number deleted.
    int RemoveGrassObjects();
    UINT GetPointCount() const { return m_uPointCount; }
    VZ_LinePoint* GetFirstPoint() const { return m_pxFirstPoint; }
    VZ_LinePoint* GetLastPoint() const { return m_pxLastPoint; }

    // --- Ground-plane queries (x, z) ---------------------------------------------------------
    // Crossing test toward +x after a pre-test against the box of the last Rebuild; false for
    // an open line. A point exactly on a crossing counts it.
    bool ContainsPoint(float x, float z) const;
    bool ContainsPoint(const VZ_Vector2& vPoint) const { return ContainsPoint(vPoint.x, vPoint.y); }
    bool ContainsPointXZ(const VZ_Vector3& vPosition) const { return ContainsPoint(vPosition.x, vPosition.z); }
    // ContainsPoint for many points of a few rows (the grass grid's probes): a segment of the
    // ring, from a point to the next, as the crossing test reads it.
    struct RowSegment {
        float fX0, fZ0, fX1, fZ1;
    };
    // Appends the segments that may cross a row z in [fLowZ, fHighZ]; none for an open line.
    void AppendSegmentsNearRows(float fLowZ, float fHighZ, std::vector<RowSegment>& xOut) const;
    // Whether the segment crosses the row z, and the greatest x of the row that counts the
    // crossing. ContainsPoint(x, z) is: x and z inside the box (GetOwnBounds) and an odd number
    // of the crossing segments' limits at or above x.
    static bool CrossesRow(const RowSegment& s, float z) { return (s.fZ0 < z) != (s.fZ1 < z); }
    static float RowLimit(const RowSegment& s, float z);
    // Distance to the nearest point of the ring (closing segment included); 1e15 without points.
    float NearestPoint(const VZ_Vector2& vPoint, VZ_Vector2& vNearest) const;
    // Nearest crossing of the ray with the segments below *pfLimit; true when one was found.
    bool IntersectSegment(const VZ_Vector2& vOrigin, const VZ_Vector2& vDirection, float* pfLimit,
                          VZ_Vector2& vHit) const;
    // 0 (two points or fewer, or no area), 1 negative, 2 positive.
    INT GetWinding() const;
    // 0 apart, 1 the same outline, 2 this inside the other, 3 the other (partly) inside this,
    // 4 the outlines cross.
    INT GetAreaRelation(const VZ_Line& xOther) const;
    static INT GetRingRelation(VZ_SimpleLine& xA, VZ_SimpleLine& xB);

    // --- Editing ---------------------------------------------------------------------------------
    // Smooths an outline by dropping points in shallow notches narrower than the span.
    void RemoveNotches(float fSpan);
    // Drops the drawn points where the outline turns inwards (a spline keeps the reduced
    // outline until it is rebuilt from its control points).
    void RemoveConcavePoints();
    void ScaleAboutCentroid(float fFactor) { ScaleAbout(fFactor, GetCentroid()); }

    // --- Template, links, notification -------------------------------------------------------
    // Ignores null (returns 0); otherwise swaps the counted reference, resolves the new
    // template (its result is returned as 1) and copies its identifier.
    INT SetTemplate(VZ_BaseTemplate* pxTemplate);
    VZ_BaseTemplate* GetTemplate() const { return m_pxTemplate; }
    const VZ_UniqueID& GetTemplateID() const { return m_xTemplateID; }
    void SetTemplateID(const VZ_UniqueID& xID) { m_xTemplateID = xID; }
    void SetBorderLine(VZ_Line* pxLine) { m_pxBorderLine = pxLine; }
    void SetBlendLine(VZ_Line* pxLine) { m_pxBlendLine = pxLine; }
    VZ_Line* GetBorderLine() const { return m_pxBorderLine; }
    VZ_Line* GetBlendLine() const { return m_pxBlendLine; }
    VZ_Line* GetBorderSource() const { return m_pxBorderSource; }
    VZ_Line* GetBlendSource() const { return m_pxBlendSource; }
    const VZ_UniqueID& GetBorderSourceID() const { return m_xBorderSourceID; }
    const VZ_UniqueID& GetBlendSourceID() const { return m_xBlendSourceID; }
    void SetBorderSourceID(const VZ_UniqueID& xID) { m_xBorderSourceID = xID; }
    void SetBlendSourceID(const VZ_UniqueID& xID) { m_xBlendSourceID = xID; }
    // This line follows the source as its border (or blend line): the old source's back-link
    // is dropped, the new source and its identifier stored (null identifier for none) and the
    // new source's back-link pointed here. VZ_Border and VZ_BlendLine call these.
    void AttachBorderSource(VZ_Line* pxSource);
    void AttachBlendSource(VZ_Line* pxSource);
    // Tells the course (role 1), the change callback, then the border and blend lines.
    void NotifyDependents(INT iCode, VZ_Line* pxSource, const VZ_Vector3* pvVector);
    void SetChangeCallback(VZ_LineChangeCallback pfnCallback, DWORD dwUserData)
    {
        m_pfnChangeCallback = pfnCallback;
        m_dwCallbackData = dwUserData;
    }

    // --- Device objects (VZ_Line_Draw.cpp) -------------------------------------------------------
    // (Re)creates the buffers whose size changed; nothing for an undrawable or empty line.
    void CreateVertexBuffer();
    // Ear clipping of the ring by the point indices of the last Rebuild, three per triangle;
    // returns the number of triangles.
    UINT TriangulateArea(std::vector<DWORD>& xIndices) const;
    // Texture coordinates of a ground point under this line's scale and rotation.
    VZ_Vector2 TextureCoordinates(float x, float z) const;
    IDirect3DVertexBuffer9* GetVertexBuffer() const { return m_pxVertexBuffer; }
    IDirect3DIndexBuffer9* GetIndexBuffer() const { return m_pxIndexBuffer; }
    UINT GetVertexCount() const { return m_uVertexCount; }
    UINT GetIndexCount() const { return m_uIndexCount; }
    UINT GetTriangleCount() const { return m_uTriangleCount; }
    bool IsDeviceLost() const { return m_iDeviceLost != 0; }

    // Whether an entity of that type code is a line (a VZ_Line or one of its subclasses).
    static bool IsLineType(INT iType)
    {
        switch (iType) {
        case VZ_ENTITY_TYPE_LINE:
        case VZ_ENTITY_TYPE_BORDER:
        case VZ_ENTITY_TYPE_FREEHAND:
        case VZ_ENTITY_TYPE_HYBRID:
        case VZ_ENTITY_TYPE_BLEND_LINE:
        case VZ_ENTITY_TYPE_OVERLAY:
        case VZ_ENTITY_TYPE_WATER_LINE:
            return true;
        default:
            return false;
        }
    }

    // A line filed in the line tree, as the quadtree's links see it.
    static bool ContainsPointOf(VZ_Entity* pxLine, float x, float z)
    {
        return static_cast<const VZ_Line*>(pxLine)->ContainsPoint(x, z);
    }

    // --- Fields, in record order -------------------------------------------------------------
    INT m_iRole = LINE_ROLE_DEFAULT;
    INT m_iClosed = 0;
    DWORD m_dwVertexColour = 0xffffffff;
    INT m_iFilled = 0;
    float m_fTextureRotation = 0.0f;  // radians
    float m_fTextureScale = 1.0f;     // metres per texture repeat
    INT m_iPointPicked = 0;
    class VZ_LineControlPt* m_pxPickedControlPoint = nullptr;
    VZ_Vector3 m_vPickPosition{0.0f, 0.0f, 0.0f};
    INT m_iGrassEnabled = 0;
    DWORD m_dwGrassColour = 0xff506f4d;
    DWORD m_dwGrassColour1 = 0xff81a037;
    DWORD m_dwGrassColour2 = 0xff5f9739;
    float m_fGrassMinHeight = 0.3f;
    float m_fGrassMaxHeight = 0.5f;
    float m_fGrassMinDensity = 0.5f;
    float m_fGrassMaxDensity = 1.0f;
    INT m_iDrawable = 1;
    INT m_iGrassObjectsEnabled = 0;
    WCHAR m_szGrassObjectPath[MAX_PATH] = {};
    float m_fGrassObjectMinScale = 0.75f;
    float m_fGrassObjectMaxScale = 1.25f;
    float m_fGrassObjectMinSpacing = 1.0f;
    float m_fGrassObjectMaxSpacing = 2.0f;
    INT m_iGrassObjectSeed = 0;

protected:
    // Links a point taken from the pool in after another of the ring (it becomes the last
    // point when that one was) and counts it.
    void LinkPointAfter(VZ_LinePoint* pxAfter, VZ_LinePoint* pxPoint);
    // Clears the line's part of the border and blend links (destructor).
    void UnlinkPartners();
    // The three drawing steps of Rebuild.
    void RecomputeBox();
    void FillVertexBuffer();
    void FillIndexBuffer();
    void DrawFill(DWORD dwFlags, DWORD dwColour);
    void DrawOutline(DWORD dwFlags, DWORD dwColour);

    UINT m_uPointCount = 0;
    VZ_LinePoint* m_pxFirstPoint = nullptr;
    VZ_LinePoint* m_pxLastPoint = nullptr;
    VZ_BaseTemplate* m_pxTemplate = nullptr;
    VZ_UniqueID m_xTemplateID;
    IDirect3DVertexBuffer9* m_pxVertexBuffer = nullptr;
    UINT m_uVertexCount = 0;
    IDirect3DIndexBuffer9* m_pxIndexBuffer = nullptr;
    UINT m_uIndexCount = 0;
    UINT m_uTriangleCount = 0;
    VZ_Line* m_pxBorderLine = nullptr;    // the border that follows this line
    VZ_Line* m_pxBorderSource = nullptr;  // the line this border follows
    VZ_UniqueID m_xBorderSourceID;
    VZ_Line* m_pxBlendLine = nullptr;
    VZ_Line* m_pxBlendSource = nullptr;
    VZ_UniqueID m_xBlendSourceID;
    INT m_iDeviceLost = 0;
    VZ_LineChangeCallback m_pfnChangeCallback = nullptr;
    DWORD m_dwCallbackData = 0;

private:
    mutable VZ_LineBands m_xBands;  // the segments as of the last change, once ContainsPoint asked

    VZ_LinePoint* TakePoint();
    // The drawn points changed: ContainsPoint files them again at its next call.
    void ForgetBands() { m_xBands.Clear(); }
    INT RepairOneCrossing(void (*pfnCallback)(void*, VZ_LinePoint*, VZ_LinePoint*), void* pUser);
};
}  // namespace VZR
