// The course's trees in the editor's views: the tree engine's per-frame update and level of
// detail from the editor's camera, and the draw of the course's trees and grass trees. Both do
// nothing without the tree engine or a camera. Main thread only.
#pragma once

namespace VZR {
class VZ_Camera;
struct VZ_EditorContext;

// The tree engine, when there is one, steps by the frame time from the camera's eye; bLods
// also recomputes the course trees' detail for it. Nothing without a camera.
void UpdateTreesForCamera(const VZ_Camera* pxCamera, float fSeconds, bool bLods);

// The trees sway with the frame time and take their detail from the camera (the course's trees;
// the grass trees keep theirs).
void UpdateEditorTrees(const VZ_EditorContext& x, float fSeconds);
// The course's trees (with the editor's hovered and picked looks) and the grass trees through
// the editor's camera; trees whose model is missing stand as the placeholder. Nothing while
// "Show Trees" is off.
void RenderEditorTrees(const VZ_EditorContext& x);
}  // namespace VZR
