#include "render/VZ_SceneView.h"

namespace VZR {

namespace {

struct SceneView {
    VZ_Matrix viewProjection{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    VZ_Vector3 eye{0.0f, 0.0f, 0.0f};
};

SceneView& View()
{
    static SceneView view;
    return view;
}

}  // namespace

void SetSceneView(const VZ_Matrix& viewProjection, const VZ_Vector3& eyePosition)
{
    View().viewProjection = viewProjection;
    View().eye = eyePosition;
}

const VZ_Matrix& GetSceneViewProjection()
{
    return View().viewProjection;
}

const VZ_Vector3& GetSceneEyePosition()
{
    return View().eye;
}

}  // namespace VZR
