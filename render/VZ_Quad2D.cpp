/*
 * Fills and transforms one screen quad in memory; nothing here draws or touches the device. Index
 * k names the same corner in the positions, colours and uvs, so the functions can change one array
 * and leave the others matched to it. The setters overwrite, while the rotating, scaling, growing
 * and edge functions work on the present values and so must come after them. The turns by an angle
 * share one helper, which takes the sine and cosine ready-made so that they are worked out once
 * per quad.
 */
#include "render/VZ_Quad2D.h"

#include <cmath>

#include "foundation/VZ_Maths.h"
#include "render/VZ_Texture.h"

namespace VZR {

namespace {

// With y pointing down, a positive angle turns clockwise on the screen: (10, 0) about (0, 0) with
// cs 0 and sn 1 becomes (0, 10), below the centre.
VZ_Vector2 Rotate(const VZ_Vector2& p, const VZ_Vector2& c, float cs, float sn)
{
    const float dx = p.x - c.x, dy = p.y - c.y;
    return {c.x + cs * dx - sn * dy, c.y + cs * dy + sn * dx};
}

VZ_Vector2 Average(const VZ_Vector2 (&points)[4])
{
    return {(points[0].x + points[1].x + points[2].x + points[3].x) * 0.25f,
            (points[0].y + points[1].y + points[2].y + points[3].y) * 0.25f};
}

// alpha must be 0 to 255: higher bits are shifted out, so 256 would give 0. Both callers clamp
// first.
DWORD WithAlpha(DWORD colour, DWORD alpha)
{
    return (colour & 0x00FFFFFFu) | (alpha << 24);
}

}  // namespace

// Corners, colours and uvs are not set here, so the caller must fill them before queueing the
// quad.
void VZ_Quad2D::Initialise()
{
    iBlendPreset = 0;
    iLayer = 0;
    dwFlags = 0;
    pxTexture = nullptr;
    fDepth = 0.0f;
    pxNext = nullptr;
}

void VZ_Quad2D::SetRect(float x, float y, float width, float height)
{
    SetCorners(x, y, x + width, y + height);
}

void VZ_Quad2D::SetCorners(float left, float top, float right, float bottom)
{
    axCorners[0] = {left, top};
    axCorners[1] = {right, top};
    axCorners[2] = {right, bottom};
    axCorners[3] = {left, bottom};
}

// The points must go round the outline, because the queue draws the triangles 0, 1, 2 and 0, 2, 3.
void VZ_Quad2D::SetPositions(const VZ_Vector2& p0, const VZ_Vector2& p1, const VZ_Vector2& p2, const VZ_Vector2& p3)
{
    axCorners[0] = p0;
    axCorners[1] = p1;
    axCorners[2] = p2;
    axCorners[3] = p3;
}

void VZ_Quad2D::SetUVs(const VZ_Vector2& t0, const VZ_Vector2& t1, const VZ_Vector2& t2, const VZ_Vector2& t3)
{
    axUVs[0] = t0;
    axUVs[1] = t1;
    axUVs[2] = t2;
    axUVs[3] = t3;
}

void VZ_Quad2D::SetUVRect(float u, float v, float width, float height)
{
    SetUVCorners(u, v, u + width, v + height);
}

void VZ_Quad2D::SetUVCorners(float left, float top, float right, float bottom)
{
    axUVs[0] = {left, top};
    axUVs[1] = {right, top};
    axUVs[2] = {right, bottom};
    axUVs[3] = {left, bottom};
}

void VZ_Quad2D::SetUVValues(float u0, float v0, float u1, float v1, float u2, float v2, float u3, float v3)
{
    axUVs[0] = {u0, v0};
    axUVs[1] = {u1, v1};
    axUVs[2] = {u2, v2};
    axUVs[3] = {u3, v3};
}

void VZ_Quad2D::SetColour(DWORD argb)
{
    SetCornerColours(argb, argb, argb, argb);
}

void VZ_Quad2D::SetCornerColours(DWORD c0, DWORD c1, DWORD c2, DWORD c3)
{
    adwColours[0] = c0;
    adwColours[1] = c1;
    adwColours[2] = c2;
    adwColours[3] = c3;
}

// Replaces the old alpha, so differences between the corners are lost; ScaleColours keeps their
// proportions until it clamps. 0.5 gives 127, from 127.5.
void VZ_Quad2D::SetAlpha(float a)
{
    const float clamped = a < 0.0f ? 0.0f : (a > 1.0f ? 1.0f : a);
    const DWORD alpha = static_cast<DWORD>(clamped * 255.0f);
    for (DWORD& colour : adwColours) colour = WithAlpha(colour, alpha);
}

// Only alpha is scaled; red, green and blue stay. An alpha of 128 with f = 0.5 becomes 64, and 200
// with f = 2 stops at 255, which a later 0.5 does not bring back to 200.
void VZ_Quad2D::ScaleColours(float f)
{
    for (DWORD& colour : adwColours) {
        const float scaled = static_cast<float>(colour >> 24) / 255.0f * f * 255.0f;
        float rounded = std::floor(scaled + 0.5f);
        rounded = rounded < 0.0f ? 0.0f : (rounded > 255.0f ? 255.0f : rounded);
        colour = WithAlpha(colour, static_cast<DWORD>(rounded));
    }
}

void VZ_Quad2D::SetTexture(const VZ_Texture* texture)
{
    // The quad keeps a plain pointer and never releases it, so the texture must live until the
    // queue has drawn the quad.
    pxTexture = texture != nullptr ? texture->GetTexture() : nullptr;
}

// Each corner takes the uv of the one before it, which turns the picture a quarter clockwise; four
// calls restore it.
void VZ_Quad2D::RotateUVs()
{
    const VZ_Vector2 last = axUVs[3];
    axUVs[3] = axUVs[2];
    axUVs[2] = axUVs[1];
    axUVs[1] = axUVs[0];
    axUVs[0] = last;
}

void VZ_Quad2D::RotateUVsBack()
{
    const VZ_Vector2 first = axUVs[0];
    axUVs[0] = axUVs[1];
    axUVs[1] = axUVs[2];
    axUVs[2] = axUVs[3];
    axUVs[3] = first;
}

void VZ_Quad2D::FlipUVsVertically()
{
    const VZ_Vector2 topLeft = axUVs[0], topRight = axUVs[1];
    axUVs[0] = axUVs[3];
    axUVs[3] = topLeft;
    axUVs[1] = axUVs[2];
    axUVs[2] = topRight;
}

void VZ_Quad2D::RotateUVsByAngle(float angle)
{
    // Taken before the loop changes the uvs. Turning the uvs clockwise makes the picture appear to
    // turn anticlockwise, and at 45 degrees the corners of a 0 to 1 square leave that range, so
    // the address mode shows.
    const VZ_Vector2 centre = Average(axUVs);
    const float cs = Cosine(angle), sn = Sine(angle);
    for (VZ_Vector2& uv : axUVs) uv = Rotate(uv, centre, cs, sn);
}

void VZ_Quad2D::RotateAboutPoint(float angle, const VZ_Vector2& point)
{
    const float cs = Cosine(angle), sn = Sine(angle);
    for (VZ_Vector2& corner : axCorners) corner = Rotate(corner, point, cs, sn);
}

void VZ_Quad2D::RotateAboutCentre(float angle)
{
    RotateAboutPoint(angle, Average(axCorners));
}

void VZ_Quad2D::ScaleAboutCentre(float f)
{
    ScaleAbout(Average(axCorners), f, f);
}

void VZ_Quad2D::ScaleAbout(const VZ_Vector2& origin, float scaleX, float scaleY)
{
    for (VZ_Vector2& corner : axCorners) {
        corner.x = origin.x + scaleX * (corner.x - origin.x);
        corner.y = origin.y + scaleY * (corner.y - origin.y);
    }
}

// Truncates towards zero instead of to the nearest pixel: 3.9 becomes 3 and -3.9 becomes -3.
// Corners move separately, so the size can change; edges at -0.5 and 0.5 both land on 0.
void VZ_Quad2D::RoundCorners()
{
    for (VZ_Vector2& corner : axCorners) {
        corner.x = std::trunc(corner.x);
        corner.y = std::trunc(corner.y);
    }
}

// The amounts apply to each side: Grow(5, 0) makes a 100 wide quad 110 wide. Directions go by
// corner index, not by the quad's rotation.
void VZ_Quad2D::Grow(float dx, float dy)
{
    axCorners[0] += VZ_Vector2(-dx, -dy);
    axCorners[1] += VZ_Vector2(dx, -dy);
    axCorners[2] += VZ_Vector2(dx, dy);
    axCorners[3] += VZ_Vector2(-dx, dy);
}

// Amounts are signed screen offsets, not outward distances: (-2, -2, 2, 2) does the same as
// Grow(2, 2).
void VZ_Quad2D::AdjustEdges(float left, float top, float right, float bottom)
{
    axCorners[0].x += left;
    axCorners[3].x += left;
    axCorners[1].x += right;
    axCorners[2].x += right;
    axCorners[0].y += top;
    axCorners[1].y += top;
    axCorners[2].y += bottom;
    axCorners[3].y += bottom;
}

void SetQuadCorners(VZ_BucketQuad& quad, float x, float y, float width, float height)
{
    const float right = x + width, bottom = y + height;
    quad.afX[0] = x;
    quad.afX[1] = right;
    quad.afX[2] = right;
    quad.afX[3] = x;
    quad.afY[0] = y;
    quad.afY[1] = y;
    quad.afY[2] = bottom;
    quad.afY[3] = bottom;
}

}  // namespace VZR
