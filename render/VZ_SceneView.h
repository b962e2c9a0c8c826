// The program-wide view of the scene that the camera and the scenery write once a frame and the
// rendering engine's passes read: the current camera (matrices, position, axes, lens) and the
// sun (the direction its light travels, the cloud cover in front of it). Values keep what was
// last set; the defaults are a camera at the origin looking north and a sun straight overhead
// under a clear sky. Main thread.
#pragma once

#include "foundation/VZ_Matrix.h"
#include "foundation/VZ_Vector3.h"
#include "platform/VZDirectX.h"
#include "render/VZ_SceneLighting.h"  // the sun's direction

namespace VZR {

struct VZ_SceneCamera {
    D3DXMATRIX xView;
    D3DXMATRIX xProjection;
    D3DXMATRIX xViewProjection;  // view x projection
    VZ_Vector3 vPosition{0.0f, 0.0f, 0.0f};
    VZ_Vector3 vForward{0.0f, 0.0f, 1.0f};
    float fFieldOfView = 0.785398f;  // vertical, radians
    float fAspectRatio = 4.0f / 3.0f;
    float fNearPlane = 0.1f;
    float fFarPlane = 3000.0f;
    bool bOrthographic = false;

    VZ_SceneCamera();
    // A left-handed perspective camera at eye looking at target (y up), with its matrices.
    static VZ_SceneCamera LookAt(const VZ_Vector3& eye, const VZ_Vector3& target, float fieldOfView, float aspectRatio,
                                 float nearPlane, float farPlane);
};

const VZ_SceneCamera& GetSceneCamera();
void SetSceneCamera(const VZ_SceneCamera& camera);

// What world draws need of the camera, in the foundation's matrix type: the view-projection
// (view x projection) and the eye. SetSceneView changes only these two of the camera.
void SetSceneView(const VZ_Matrix& viewProjection, const VZ_Vector3& eyePosition);
const VZ_Matrix& GetSceneViewProjection();
const VZ_Vector3& GetSceneEyePosition();

// The cloud cover at the sun, 0 clear to 1 covered.
float GetSceneCloudCover();
void SetSceneCloudCover(float cover);
// The distance beyond which small objects are not drawn (metres; from the options).
float GetDetailViewDistance();
void SetDetailViewDistance(float metres);

}  // namespace VZR
