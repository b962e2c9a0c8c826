// The preview panes of the placement dialogs: the object they place, turning slowly (one
// radian a second of game time, every pane in step) inside a rectangle of the dialog, optionally
// with a height gauge beside it (a black double arrow with the height written next to it).
//
// A pane is drawn in three passes: the panel colour with the far depth (so the world in front
// cannot hide the object), the object through the borrowed camera and a viewport on the pane,
// then the dialog's own depth and a black frame. The camera is given back exactly as it was
// (view, projection, view-projection, applied again), and the tree engine's camera angles with
// it when a tree model was drawn.
//
// Main thread, inside a frame's scene.
#pragma once

#include "foundation/VZ_AABB.h"
#include "foundation/VZ_Vector3.h"
#include "scenery/trees/VZ_TreePopulation.h"

#include <string>

namespace VZR {
class SpeedTreeObject;
class VZ_Camera;
class VZ_Entity;

struct VZ_PreviewPane {
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;  // pixels
    VZ_Entity* pxObject = nullptr;                 // a preview entity standing at the origin; none: empty
    bool bGauge = false;
    // Fit the camera to this box rather than the object's own (a scaled object then shows its
    // scale); used when bFitBox.
    bool bFitBox = false;
    VZ_AABB xFitBox;
    // A tree model drawn at the origin when there is no entity, scaled by fTreeScale (its box
    // scaled with it); the tree engine lends it to a preview instance of none of its lists.
    SpeedTreeObject* pxTree = nullptr;
    float fTreeScale = 1.0f;
};

struct VZ_PreviewFit {
    // Rule A: k r / tan 30° grown by the pane's longer side over its shorter; rule B: r over
    // the tangent of the camera's half field of view (a degree less at exactly 90°).
    enum Rule { kRuleA, kRuleB } eRule = kRuleA;
    float fK = 1.0f;
    VZ_Vector3 vDirection{0.0f, -0.5f, 1.0f};
    float fTargetDrop = 0.0f;
};

// The tree model of a file name below the objects folder ("Trees\OAK.VZM"), loaded by the
// game's tree engine when it is not yet; null for other names or without the engine. The
// engine keeps the model.
SpeedTreeObject* FindPreviewTree(const std::u16string& sName);

// The eye and target of a pane for the object's box and the orbit angle (radians).
void PreviewEyeAndTarget(const VZ_AABB& xBox, float fAspect, const VZ_PreviewFit& xFit, float fCameraFov, float fOrbit,
                         VZ_Vector3& vEye, VZ_Vector3& vTarget);

// Draws the panes (all filled, drawn and framed together) for a dialog on layer iLayer.
// pfnFormat formats a height for the gauge (null: metres with two decimals).
void DrawObjectPreviews(VZ_PreviewPane* pxPanes, int iCount, const VZ_PreviewFit& xFit, int iLayer,
                        const char16_t* (*pfnFormat)(float fMetres, int iFlags) = nullptr);

// The gauge of a box standing at p, through the camera in place, whose projection covers the
// pane (x, y, w, h pixels); label on layer iLayer - 1.
void DrawHeightGauge(const VZ_Vector3& p, const VZ_AABB& xBox, int iLayer, const VZ_Camera& xCamera,
                     const float afPane[4], const char16_t* (*pfnFormat)(float fMetres, int iFlags));
}  // namespace VZR
