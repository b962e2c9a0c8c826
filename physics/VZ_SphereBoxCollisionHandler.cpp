/*
 * Finds the single contact between a sphere and a box by working in the box's own frame, where its
 * faces are axis-aligned. The sphere's centre is carried into that frame, a helper finds one point
 * on each surface and the separation, and both points are carried back to the world. The contact
 * is recorded with the sphere as first body, whatever order the pair came in.
 */
#include "physics/VZ_SphereBoxCollisionHandler.h"

#include "foundation/VZ_Maths.h"
#include "physics/VZ_BodyFrame.h"
#include "physics/VZ_BoxShape.h"
#include "physics/VZ_Contact.h"
#include "physics/VZ_PhysicsWorld.h"
#include "physics/VZ_RigidBody.h"
#include "physics/VZ_SphereShape.h"

namespace VZR {
namespace {
// The box frame measure. Returns the separation (negative when overlapping), or a value of
// VZ_FLOAT_EPSILON or more when there is no contact.
float MeasureInBoxFrame(const VZ_Vector3& c, float r, const VZ_Vector3& h, VZ_Vector3& vBoxPoint,
                        VZ_Vector3& vSpherePoint)
{
    // Clamping each axis gives the box point nearest to the centre. A centre exactly on a face is
    // not clamped and so counts as inside.
    VZ_Vector3 p = c;
    bool bClamped = false;
    for (int i = 0; i < 3; ++i) {
        if (p[i] < -h[i]) {
            p[i] = -h[i];
            bClamped = true;
        }
    }
    for (int i = 0; i < 3; ++i) {
        if (p[i] > h[i]) {
            p[i] = h[i];
            bClamped = true;
        }
    }

    if (!bClamped) {
        // The centre is inside: push out through the face with the largest g.
        float fBest = -10000000.0f;
        float fBestF = 0.0f;
        VZ_Vector3 vBestNormal(0.0f, 0.0f, 0.0f);
        for (int iFace = 0; iFace < 6; ++iFace) {
            VZ_Vector3 vNormal(0.0f, 0.0f, 0.0f);
            vNormal[iFace % 3] = iFace < 3 ? -1.0f : 1.0f;
            const VZ_Vector3 vCorner = iFace < 3 ? -h : h;
            // f is the distance from the face plane to the centre, negative inside, and g is the
            // separation through that face. With half extents 1, centre (0, 0.8, 0) and radius
            // 0.5, the top face gives f = -0.2 and g = -0.7; the side faces give -1.5, so the top
            // wins.
            const float f = DotVector3(vNormal, c - vCorner);
            const float g = f - r;
            if (g > fBest) {
                fBest = g;
                fBestF = f;
                vBestNormal = vNormal;
            }
        }
        vBoxPoint = c - fBestF * vBestNormal;
        vSpherePoint = vBoxPoint + fBest * vBestNormal;
        return fBest > 0.0f ? 1.0f : fBest;
    }

    VZ_Vector3 vNormal = c - p;
    vNormal.Normalise();
    vBoxPoint = p;
    vSpherePoint = c - r * vNormal;
    // A positive value means a gap, and the returned 1.0 tells the caller there is no contact.
    if (DotVector3(vNormal, vSpherePoint - vBoxPoint) > 0.0f) return 1.0f;
    float fResult = 10000000.0f;
    const float fDistSq = (vBoxPoint - vSpherePoint).LengthSquared();
    // Points closer than this give no contact; the caller takes the normal from their difference,
    // which would have no usable direction.
    if (fDistSq > VZ_FLOAT_EPSILON) fResult = -SquareRoot(fDistSq);
    return fResult;
}
}  // namespace

void VZ_SphereBoxCollisionHandler::Collide(VZ_RigidBody* pxA, VZ_RigidBody* pxB, VZ_PhysicsWorld* pxWorld)
{
    VZ_RigidBody* pxSphere = nullptr;
    VZ_RigidBody* pxBox = nullptr;
    OrderByShape(pxA, pxB, VZ_SHAPE_SPHERE, &pxSphere, &pxBox);
    const float r = static_cast<const VZ_SphereShape*>(pxSphere->GetShape())->GetRadius();
    const VZ_Vector3& h = static_cast<const VZ_BoxShape*>(pxBox->GetShape())->GetHalfExtents();
    const VZ_Vector3& vPosition = pxBox->GetPositionActual();
    const VZ_Matrix& R = pxBox->GetOrientation();
    const VZ_Vector3 c = PointToLocal(pxSphere->GetPositionActual(), vPosition, R);

    VZ_Vector3 vBoxPoint;
    VZ_Vector3 vSpherePoint;
    const float fResult = MeasureInBoxFrame(c, r, h, vBoxPoint, vSpherePoint);
    vBoxPoint = PointToWorld(vBoxPoint, vPosition, R);
    vSpherePoint = PointToWorld(vSpherePoint, vPosition, R);
    // Written as a negation so that a NaN result also leaves without a contact.
    if (!(fResult < VZ_FLOAT_EPSILON)) return;
    // In an overlap the sphere's point is the deeper one, so this difference points out of the
    // box, towards the sphere.
    VZ_Vector3 vNormal = vBoxPoint - vSpherePoint;
    vNormal.Normalise();
    pxWorld->GetContact(pxSphere, pxBox)->AddPoint(pxSphere, pxBox, vBoxPoint, vNormal, fResult, 0);
}
}  // namespace VZR
