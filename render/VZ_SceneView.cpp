/*
 * Holds the program-wide camera and view settings in one static object that the accessors share.
 * The view-projection is stored twice, as a D3DXMATRIX in the camera and as a VZ_Matrix, so that
 * each getter can return a reference in its own type. Both setters therefore write both copies.
 */
#include "render/VZ_SceneView.h"

#include <cmath>
#include <cstring>

namespace VZR {

namespace {

struct SceneView {
    VZ_SceneCamera xCamera;
    VZ_Matrix xViewProjection;  // the camera's, as a VZ_Matrix

    // Makes the two copies agree before any setter has run; xCamera is already built here because
    // members are initialised before the constructor body.
    SceneView() { std::memcpy(&xViewProjection, &xCamera.xViewProjection, sizeof(VZ_Matrix)); }
    float fCloudCover = 0.0f;
    float fDetailViewDistance = 300.0f;
};

SceneView& View()
{
    static SceneView view;
    return view;
}

}  // namespace

VZ_SceneCamera::VZ_SceneCamera()
{
    // The lens fields already hold their defaults here, and an identity view is a camera at the
    // origin looking along +z.
    D3DXMatrixIdentity(&xView);
    D3DXMatrixPerspectiveFovLH(&xProjection, fFieldOfView, fAspectRatio, fNearPlane, fFarPlane);
    D3DXMatrixMultiply(&xViewProjection, &xView, &xProjection);
}

VZ_SceneCamera VZ_SceneCamera::LookAt(const VZ_Vector3& eye, const VZ_Vector3& target, float fieldOfView,
                                      float aspectRatio, float nearPlane, float farPlane)
{
    VZ_SceneCamera camera;
    const D3DXVECTOR3 from(eye.x, eye.y, eye.z), to(target.x, target.y, target.z), up(0.0f, 1.0f, 0.0f);
    D3DXMatrixLookAtLH(&camera.xView, &from, &to, &up);
    D3DXMatrixPerspectiveFovLH(&camera.xProjection, fieldOfView, aspectRatio, nearPlane, farPlane);
    D3DXMatrixMultiply(&camera.xViewProjection, &camera.xView, &camera.xProjection);
    camera.vPosition = eye;
    VZ_Vector3 forward = target - eye;
    const float length = std::sqrt(forward.x * forward.x + forward.y * forward.y + forward.z * forward.z);
    // When eye and target coincide the length is 0, and forward stays the zero vector instead of
    // being divided by it.
    if (length > 0.0f) forward = VZ_Vector3(forward.x / length, forward.y / length, forward.z / length);
    camera.vForward = forward;
    camera.fFieldOfView = fieldOfView;
    camera.fAspectRatio = aspectRatio;
    camera.fNearPlane = nearPlane;
    camera.fFarPlane = farPlane;
    return camera;
}

static_assert(sizeof(D3DXMATRIX) == sizeof(VZ_Matrix), "both are 16 floats, row-major");

const VZ_SceneCamera& GetSceneCamera()
{
    return View().xCamera;
}

void SetSceneCamera(const VZ_SceneCamera& camera)
{
    View().xCamera = camera;
    std::memcpy(&View().xViewProjection, &camera.xViewProjection, sizeof(VZ_Matrix));
}

// The view, projection, forward and lens keep their old values, so until the next SetSceneCamera
// xView times xProjection need not equal xViewProjection.
void SetSceneView(const VZ_Matrix& viewProjection, const VZ_Vector3& eyePosition)
{
    View().xViewProjection = viewProjection;
    std::memcpy(&View().xCamera.xViewProjection, &viewProjection, sizeof(VZ_Matrix));
    View().xCamera.vPosition = eyePosition;
}

const VZ_Matrix& GetSceneViewProjection()
{
    return View().xViewProjection;
}
const VZ_Vector3& GetSceneEyePosition()
{
    return View().xCamera.vPosition;
}
float GetSceneCloudCover()
{
    return View().fCloudCover;
}
void SetSceneCloudCover(float cover)
{
    View().fCloudCover = cover;
}
float GetDetailViewDistance()
{
    return View().fDetailViewDistance;
}
void SetDetailViewDistance(float metres)
{
    View().fDetailViewDistance = metres;
}

}  // namespace VZR
