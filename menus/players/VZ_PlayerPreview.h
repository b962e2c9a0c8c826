// The player pages' 3D previews: a rectangle of the page that shows a model from its own
// camera. The queued 2D quads are drawn first, the rectangle is cleared to grey with a fresh
// depth, the model is drawn through a viewport on the rectangle, and the page's tint and black
// frame are queued over it. The scene camera and the viewport are put back afterwards, so a
// preview never disturbs the play camera. Main thread, inside the frame's scene.
#pragma once

#include "foundation/VZ_Matrix.h"
#include "foundation/VZ_Vector3.h"
#include "render/VZ_SceneView.h"
#include "VZTypes.h"

namespace VZR {

class VZ_PreviewView {
public:
    // Rectangle in pixels; the camera looks from eye at target with that vertical field of view.
    VZ_PreviewView(float x, float y, float w, float h, const VZ_Vector3& eye, const VZ_Vector3& target,
                   float fieldOfView, float nearPlane, float farPlane);
    ~VZ_PreviewView();
    VZ_PreviewView(const VZ_PreviewView&) = delete;
    VZ_PreviewView& operator=(const VZ_PreviewView&) = delete;

    // The tint (UI colour 0 at alpha 64) and the frame, queued on the page's layer.
    static void QueueOverlay(float x, float y, float w, float h, int layer);
    static DWORD TintColour();

private:
    bool m_bSaved = false;
    VZ_SceneCamera m_xCamera;  // what the preview replaced
    VZ_Matrix m_xViewProjection;
    VZ_Vector3 m_vEye{0.0f, 0.0f, 0.0f};
};

}  // namespace VZR
