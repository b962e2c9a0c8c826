// The mini map: its view from above the hole, the picture rendered into a texture, the panel
// with its markers and distance lines, and the mouse over it.
#include "play/hud/VZ_UI_HudMiniMap.h"

#include <algorithm>
#include <cmath>

#include "course/VZ_Course2.h"
#include "course/VZ_Hole.h"
#include "features/VZ_Line.h"
#include "features/VZ_LinePoint.h"
#include "features/VZ_WaterMarker.h"
#include "foundation/BaseGameStateMachine.h"
#include "foundation/VZ_EntityQuadTree.h"
#include "foundation/VZ_Input.h"
#include "foundation/VZ_Log.h"
#include "foundation/VZ_Mouse.h"
#include "golfphysics/VZ_GolfBall.h"
#include "golfphysics/VZ_PlayLayer.h"
#include "platform/d3dx/VZD3DXMath.h"
#include "platform/treekit/CSpeedTreeRT.h"
#include "play/camera/VZCameraStatesGolfer.h"
#include "play/camera/VZ_Camera.h"
#include "play/hud/VZ_HUD.h"
#include "play/hud/VZ_SwingFigure.h"
#include "render/VZ_DeviceRef.h"
#include "render/VZ_Quad2D.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_RenderingText.h"
#include "render/VZ_SceneView.h"
#include "render/VZ_ShadowMapManager.h"
#include "round/golfers/VZ_Golfer.h"
#include "scenery/trees/Zorvik2SpeedTreeEngine.h"
#include "terrain/VZ_MegaTexture.h"
#include "terrain/VZ_QTNode.h"
#include "ui/core/VZ_UI_Cursor.h"
#include "ui/core/VZ_UI_Screen.h"
#include "ui/core/VZ_UI_Skin.h"
#include "ui/core/VZ_UI_SkinDrawing.h"
#include "foundation/VZ_Maths.h"

namespace VZR {
namespace {

constexpr float kEdge = 0.009765625f;  // the gap to the screen's side, of its width
// The eye's height for the map's camera. The view is orthographic, so this does not change the
// picture's scale; it has to stay above the scenery and inside the far plane of 3000 that
// BuildMapView sets.
constexpr float kEyeHeight = 1000.0f;
constexpr int kMapTreeList = 3;  // the round's near list, refilled every frame
constexpr int kTerrainTypeNoBall = 28;
constexpr DWORD kOrange = 0xFFFF8000u;
constexpr DWORD kWhite = 0xFFFFFFFFu;
constexpr DWORD kBlack = 0xFF000000u;
constexpr DWORD kWaterColour = 0xFF2F6A94u;

// A plain rotation by a radians: a quarter turn takes (1, 0) to (0, 1). Turning by -a undoes it,
// which is how the code moves between the world's ground plane and the map's own frame.
VZ_Vector2 Turn(float a, const VZ_Vector2& v)
{
    const float c = std::cos(a), s = std::sin(a);
    return VZ_Vector2(v.x * c - v.y * s, v.x * s + v.y * c);
}

// The picture's own colour target and depth-stencil surface, of the back buffer's size and
// formats (the picture is the same as drawn into the back buffer), while it is rendered ahead
// in bands. Without them (not rendering ahead, or not made) the back buffer is drawn into.
class AheadTarget {
public:
    void Create(IDirect3DDevice9* device, IDirect3DSurface9* backBuffer)
    {
        D3DSURFACE_DESC colour{};
        // With no back buffer description to copy, both surfaces stay empty, and Enter, Leave and
        // Picture then fall back to the back buffer.
        if (backBuffer == nullptr || FAILED(backBuffer->GetDesc(&colour))) return;
        const D3DSURFACE_DESC& depth = VZ_Rendering::GetDepthStencilDesc();
        if (FAILED(device->GetDepthStencilSurface(m_xDeviceDepth.Out())) ||
            FAILED(device->CreateRenderTarget(colour.Width, colour.Height, colour.Format, D3DMULTISAMPLE_NONE, 0, FALSE,
                                              m_xColour.Out(), nullptr)) ||
            FAILED(device->CreateDepthStencilSurface(colour.Width, colour.Height, depth.Format, D3DMULTISAMPLE_NONE, 0,
                                                     FALSE, m_xDepth.Out(), nullptr))) {
            // Colour and depth are kept as a pair: if either is missing, both are dropped, so the
            // test of m_xColour alone tells whether the target can be used.
            m_xColour.Reset();
            m_xDepth.Reset();
        }
    }
    void Enter(IDirect3DDevice9* device) const
    {
        if (m_xColour.Get() == nullptr) return;
        // Both surfaces are swapped together, so the picture's depth values stay in a surface that
        // a frame drawn between two bands does not write to.
        device->SetRenderTarget(0, m_xColour.Get());
        device->SetDepthStencilSurface(m_xDepth.Get());
    }
    // Back to the back buffer and the device's depth-stencil surface.
    void Leave(IDirect3DDevice9* device, IDirect3DSurface9* backBuffer) const
    {
        // The colour target is set back even when no own target was made. The depth-stencil
        // surface was exchanged only in Enter's success case, so it is put back only then.
        device->SetRenderTarget(0, backBuffer);
        if (m_xColour.Get() != nullptr) device->SetDepthStencilSurface(m_xDeviceDepth.Get());
    }
    bool IsMade() const { return m_xColour.Get() != nullptr; }
    IDirect3DSurface9* Picture(IDirect3DSurface9* backBuffer) const
    {
        return m_xColour.Get() != nullptr ? m_xColour.Get() : backBuffer;
    }

private:
    SurfaceRef m_xColour, m_xDepth, m_xDeviceDepth;
};

// Takes its vector by value, so the caller's own vector is left as it was.
VZ_Vector3 MapUnit(VZ_Vector3 v)
{
    v.Normalise();
    return v;
}

VZ_Course2* MapCourse()
{
    return VZ_GolfBall::GetContext().m_pxCourse;
}
VZ_Hole* MapCurrentHole()
{
    VZ_Course2* course = MapCourse();
    return course != nullptr ? course->GetCurrentHole() : nullptr;
}

// With no terrain loaded the ground counts as height 0, so callers need no test of their own.
float GroundHeight(float x, float z)
{
    const VZ_QTNode* terrain = VZ_GolfBall::GetContext().m_pxTerrain;
    return terrain != nullptr ? terrain->GetHeight(x, z) : 0.0f;
}

void QueueMapSquare(float x, float y, float size, DWORD colour, int layer)
{
    VZ_Quad2D quad;
    quad.Initialise();
    quad.SetRect(x, y, size, size);
    quad.SetColour(colour);
    quad.iLayer = layer;
    VZ_Rendering::AddQuad(quad, 0);
}

// A one-pixel line as a thin quad, its colour running from a to b.
void QueueLine(const VZ_Vector2& a, const VZ_Vector2& b, DWORD colourA, DWORD colourB, int layer)
{
    const VZ_Vector2 d = b - a;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // A line of no length has no direction, and the division below would be by zero. The normal is
    // half a pixel long on either side: from (10, 10) to (10, 30) the corners lie at x 9.5 and
    // 10.5.
    if (length <= 0.0f) return;
    const VZ_Vector2 n(-d.y / length * 0.5f, d.x / length * 0.5f);
    VZ_Quad2D quad;
    quad.Initialise();
    quad.SetPositions(a + n, b + n, b - n, a - n);
    quad.SetCornerColours(colourA, colourB, colourB, colourA);
    quad.iLayer = layer;
    VZ_Rendering::AddQuad(quad, 1);
}

// The colour a fraction t of the way from a to b, channel by channel.
DWORD LerpColour(DWORD a, DWORD b, float t)
{
    // The fraction must lie in 0 to 1, or a channel would leave its eight bits and spill into its
    // neighbour. From white to opaque black at 0.25 each colour channel becomes 255 - 63.75 =
    // 191.25, rounded to 191, while alpha stays 255.
    DWORD out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float ca = static_cast<float>((a >> shift) & 0xFFu), cb = static_cast<float>((b >> shift) & 0xFFu);
        out |= static_cast<DWORD>(std::lround(ca + (cb - ca) * t)) << shift;
    }
    return out;
}

// The scene camera and the device's transforms from a camera record.
void UseCamera(const VZ_SceneCamera& camera)
{
    // Three places hold the view and have to agree: the scene camera, the device's transforms and
    // the tree library's own camera. With no device the other two are still set.
    SetSceneCamera(camera);
    if (VZ_Rendering::GetDevice() != nullptr) {
        VZ_Rendering::SetTransform(D3DTS_VIEW, &camera.xView);
        VZ_Rendering::SetTransform(D3DTS_PROJECTION, &camera.xProjection);
    }
    const float position[3] = {camera.vPosition.x, camera.vPosition.y, camera.vPosition.z};
    const float forward[3] = {camera.vForward.x, camera.vForward.y, camera.vForward.z};
    CSpeedTreeRT::SetCamera(position, forward);
}

// A square over the whole target in the texture factor's colour.
void DrawFullScreenShade(DWORD colour)
{
    IDirect3DDevice9* device = VZ_Rendering::GetDevice();
    const D3DSURFACE_DESC& desc = VZ_Rendering::GetBackBufferDesc();
    const float w = static_cast<float>(desc.Width), h = static_cast<float>(desc.Height);
    struct Vertex {
        float x, y, z, rhw;
        DWORD colour;
    };
    // Vertices already in screen space, so no camera or world transform applies to them. Direct3D
    // 9 puts pixel centres at whole coordinates, and the shift of half a pixel makes the square
    // cover the target's pixels exactly.
    const Vertex square[4] = {{-0.5f, -0.5f, 0.0f, 1.0f, colour},
                              {w - 0.5f, -0.5f, 0.0f, 1.0f, colour},
                              {-0.5f, h - 0.5f, 0.0f, 1.0f, colour},
                              {w - 0.5f, h - 0.5f, 0.0f, 1.0f, colour}};
    VZ_Rendering::SetTexture(0, nullptr);
    VZ_Rendering::SetTextureFactor(colour);
    // Both colour and alpha come from the texture factor, and stage 1 is switched off so that
    // nothing set up by earlier drawing is mixed in.
    VZ_Rendering::SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    VZ_Rendering::SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
    VZ_Rendering::SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    VZ_Rendering::SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TFACTOR);
    VZ_Rendering::SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    VZ_Rendering::SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    VZ_Rendering::SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
    VZ_Rendering::ForgetStreamAndIndices();
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, square, sizeof(Vertex));
    // DrawPrimitiveUP leaves the device's stream 0 unset, so a stream remembered from before the
    // call would no longer match the device.
    VZ_Rendering::ForgetStreamAndIndices();
}

// The water markers' areas seen from above, at their levels in a flat pond blue, so that the
// ground above a level hides them (the round's mirroring surfaces need a view from the side);
// then the water lines' areas in the same blue.
// Drawn over the ground, under the trees.
void DrawWaterAreas()
{
    VZ_Course2* course = MapCourse();
    if (course == nullptr) return;
    // Without culling, an outline is filled whichever way round its points run. The identity world
    // transform has the points taken as world positions.
    VZ_Rendering::SetCullMode(D3DCULL_NONE);
    VZ_Rendering::SetWorldIdentity();
    for (VZ_WaterMarker* water : course->GetWaterMarkers())
        for (VZ_Line* outline : water->GetOutlines())
            if (outline != nullptr) outline->RenderArea(LINE_DRAW_FILL_COLOUR | LINE_DRAW_FILL, kWaterColour);
    // A water line's ground is the bed under the water, left out of the terrain's meshes for
    // the water's own: its whole area is water, in the same blue (not its own dark bed colour),
    // over whatever the terrain drew there.
    VZ_Rendering::SetZEnable(FALSE);
    // The qualified call goes to VZ_Line's own RenderArea even where the line's class overrides
    // it, which is what lets the map's colour replace the bed's. Depth testing is off here, so the
    // order of drawing alone decides what is on top.
    for (VZ_Line* line : course->GetLines())
        if (static_cast<VZ_Entity*>(line)->GetType() == VZ_ENTITY_TYPE_WATER_LINE)
            line->VZ_Line::RenderArea(LINE_DRAW_FILL_COLOUR | LINE_DRAW_FILL, kWaterColour);
    VZ_Rendering::SetZEnable(TRUE);
    VZ_Rendering::SetBlendMode(0);
    VZ_Rendering::SetCullMode(D3DCULL_CCW);
}

// The hole's trees under the map into the near list at full detail, its other placed objects
// (buildings, fences, ...) into the list given.
void GatherMapView(const VZ_Vector3& centre, float radius, VZ_EntityList& objects)
{
    // Emptied before the early return, so that a caller without trees or a drawing tree gets an
    // empty list rather than old entries.
    objects.Reset();
    Zorvik2SpeedTreeEngine* trees = Zorvik2SpeedTreeEngine::Get();
    VZ_EntityQuadTree* tree = VZ_PlayLayer::GetDrawingTree();
    if (trees == nullptr || tree == nullptr) return;
    trees->ClearInstanceList(kMapTreeList);
    VZ_EntityQuadTree::RadiusQuery query;
    query.m_vCentre = centre;
    query.m_fRadius = radius;
    query.m_uMark = 0;  // the round's frames stamp 1..255: this query starts its own generation
    // Output and fading objects go to the same list, so an object that the query counts as fading
    // is still drawn on the map.
    query.m_pxOutput = &objects;
    query.m_pxFading = &objects;
    tree->QueryRadius(query, kMapTreeList);
    const float eye[3] = {centre.x, centre.y + kEyeHeight, centre.z};
    trees->Update(0.0f, eye);
    // Set after Update, so that this full detail is the value that stands when the trees are
    // drawn, although the eye is a kilometre away.
    trees->SetAllInstancesLod(1.0f);
}

// The placed objects in their pass for a view from afar: at any distance from the eye, which
// stands a kilometre above the ground; each still keeps to the map's view.
void DrawMapObjects(const VZ_EntityList& objects)
{
    constexpr DWORD kAnyDistancePass = 3;
    for (VZ_Entity* object : objects)
        if (!object->IsHidden()) object->Render(kAnyDistancePass);
    // The objects' own drawing may leave another cull mode behind, so the usual one is set again
    // for what follows.
    VZ_Rendering::SetCullMode(D3DCULL_CCW);
}

}  // namespace

// The size given here is the largest the map may take, the same shares of the screen that
// FitExtent uses as limits. BuildMapView later shrinks it to the hole's proportions.
VZ_UI_HudMiniMap::VZ_UI_HudMiniMap(VZ_HUD& hud)
    : VZ_UI_DlgOkCancel(0.0f, 0.0f, UI::ScreenWidth() * 0.15f, UI::ScreenHeight() * 0.45f, u"", 3), m_xHUD(hud)
{
}

VZ_UI_HudMiniMap::~VZ_UI_HudMiniMap()
{
    if (m_pxTexture != nullptr) m_pxTexture->Release();
}

// --- Projection -------------------------------------------------------------------------------------

float VZ_UI_HudMiniMap::SignedAngle(const VZ_Vector2& a, const VZ_Vector2& b)
{
    // The angle that turns a onto b, from -pi to pi, its sign taken from the cross product. Only a
    // is normalised, so b must be of unit length. From (1, 0) to (0, 1) the result is +pi/2; for
    // an a of no length it is 0. The clamp keeps rounding from pushing the cosine outside the
    // range acos accepts.
    const float length = std::sqrt(a.x * a.x + a.y * a.y);
    if (!(length > 0.0f)) return 0.0f;
    const VZ_Vector2 n(a.x / length, a.y / length);
    const float angle = std::acos(std::clamp(n.x * b.x + n.y * b.y, -1.0f, 1.0f));
    return n.x * b.y - b.x * n.y < 0.0f ? -angle : angle;
}

// Scales first, then turns. This works because the two scales have equal size, FitExtent having
// kept the proportions, and the vertical one is negative because screen y runs down. With the pin
// 100 metres along +x and one metre per pixel, the angle is -pi/2 and (100, 0) becomes (0, -100):
// straight up the map.
VZ_Vector2 VZ_UI_HudMiniMap::WorldToMap(const VZ_Vector3& p) const
{
    const VZ_Vector2 q = Turn(m_fAngle, VZ_Vector2((p.x - m_vViewCentre.x) / m_fMetresPerPixelX,
                                                   (p.z - m_vViewCentre.z) / m_fMetresPerPixelY));
    return m_vMapCentre + q;
}

// The result carries the view centre's height, not the ground's, so a caller that needs a true
// height has to look it up, as VUpdate and PlaceBallAtPoint do.
VZ_Vector3 VZ_UI_HudMiniMap::MapToWorld(const VZ_Vector2& s) const
{
    // The inverse turn of WorldToMap's.
    const VZ_Vector2 q = Turn(-m_fAngle, s - m_vMapCentre);
    return VZ_Vector3(m_vViewCentre.x + q.x * m_fMetresPerPixelX, m_vViewCentre.y,
                      m_vViewCentre.z + q.y * m_fMetresPerPixelY);
}

bool VZ_UI_HudMiniMap::ContainsPoint(const VZ_Vector2& p) const
{
    return x <= p.x && p.x <= x + w && y <= p.y && p.y <= y + h;
}

// Sets the same values that BuildMapView and Place work out, without a hole or a camera. The
// scales must not be zero, since WorldToMap divides by them.
void VZ_UI_HudMiniMap::SetProjection(float angle, const VZ_Vector3& viewCentre, const VZ_Vector2& mapCentre,
                                     float metresPerPixelX, float metresPerPixelY)
{
    m_fAngle = angle;
    m_vViewCentre = viewCentre;
    m_vMapCentre = mapCentre;
    m_fMetresPerPixelX = metresPerPixelX;
    m_fMetresPerPixelY = metresPerPixelY;
}

// Fits the longer side to its limit first, then shrinks both if the other side runs over. On a
// 1600 by 1200 screen the limits are 240 and 540: an extent of 300 by 400 starts as 405 by 540 and
// ends as 240 by 320, still 3 to 4. Both extents must be above zero, which BuildMapView checks
// beforehand.
void VZ_UI_HudMiniMap::FitExtent(float ex, float ez, float screenWidth, float screenHeight, float* width, float* height)
{
    const float limitW = screenWidth * 0.15f, limitH = screenHeight * 0.45f;
    float wide, high;
    if (ez < ex) {
        wide = limitW;
        high = ez * wide / ex;
        // The width is scaled before the height is overwritten, since the factor needs the old
        // height. This case arises only when the screen is more than three times as wide as it is
        // high.
        if (high > limitH) wide *= limitH / high, high = limitH;
    } else {
        high = limitH;
        wide = ex * high / ez;
        if (wide > limitW) high *= limitW / wide, wide = limitW;
    }
    *width = wide;
    *height = high;
}

void VZ_UI_HudMiniMap::FitSize(float ex, float ez)
{
    FitExtent(ex, ez, UI::ScreenWidth(), UI::ScreenHeight(), &w, &h);
}

// Works out the projection and the panel's size, and also installs the map's camera through
// UseCamera. RenderMap therefore calls it again whenever other drawing may have changed the
// camera. On false the built flag is not set, though the angle or size may already have changed.
// The panel's place on screen comes later, from Place.
bool VZ_UI_HudMiniMap::BuildMapView()
{
    const VZ_Hole* hole = MapCurrentHole();
    if (hole == nullptr) return false;
    const VZ_Vector3 tee = hole->AverageTeePosition(), pin = hole->AveragePinPosition();
    // Chosen so that the line from average tee to average pin points up the map. For a hole
    // running along +x the signed angle is +pi/2 and m_fAngle is -pi/2; turning (1, 0) by
    // -m_fAngle then gives (0, 1). If tee and pin coincide, the angle is 0 and +z is up.
    m_fAngle = -SignedAngle(VZ_Vector2(pin.x - tee.x, pin.z - tee.z), VZ_Vector2(0.0f, 1.0f));

    const std::unique_ptr<VZ_Line> area = hole->BuildFocusArea(m_iFocusKind);
    if (!area) return false;
    // The area's box in the map's frame: its points turned by -angle about the origin.
    float minX = 1e30f, minZ = 1e30f, maxX = -1e30f, maxZ = -1e30f;
    const VZ_LinePoint* p = area->GetFirstPoint();
    for (UINT i = 0; i < area->GetPointCount() && p != nullptr; ++i, p = p->next) {
        const VZ_Vector2 q = Turn(-m_fAngle, VZ_Vector2(p->x, p->z));
        minX = std::min(minX, q.x), maxX = std::max(maxX, q.x);
        minZ = std::min(minZ, q.y), maxZ = std::max(maxZ, q.y);
    }
    const float ex = std::fabs(maxX - minX), ez = std::fabs(maxZ - minZ);
    // A band with no width or depth frames nothing: the map stays unbuilt.
    if (!(ex > 0.0f) || !(ez > 0.0f) || !std::isfinite(ex) || !std::isfinite(ez)) return false;
    FitSize(ex, ez);
    if (!(w > 0.0f) || !(h > 0.0f)) return false;  // no screen to fit
    m_fExtentX = ex;
    m_fExtentZ = ez;
    // The box was measured in the turned frame, so its middle has to be turned back before it can
    // serve as a world position.
    const VZ_Vector2 c = Turn(m_fAngle, VZ_Vector2((minX + maxX) * 0.5f, (minZ + maxZ) * 0.5f));
    m_vViewCentre = VZ_Vector3(c.x, 0.0f, c.y);

    // The camera looks straight down, so its up vector has to be horizontal; the world's own up
    // would be parallel to the view and give no valid matrix. The turned (0, 1) is the direction
    // from tee to pin.
    const VZ_Vector2 u = Turn(m_fAngle, VZ_Vector2(0.0f, 1.0f));
    VZ_SceneCamera camera;
    const D3DXVECTOR3 eye(c.x, kEyeHeight, c.y), at(c.x, 0.0f, c.y), up(u.x, 0.0f, u.y);
    D3DXMatrixLookAtLH(&camera.xView, &eye, &at, &up);
    // The extents are rounded to whole metres and one is added, so the view is never narrower than
    // the area: 100.4 gives 101.
    D3DXMatrixOrthoLH(&camera.xProjection, std::trunc(ex + 0.5f) + 1.0f, std::trunc(ez + 0.5f) + 1.0f, 0.1f, 3000.0f);
    D3DXMatrixMultiply(&camera.xViewProjection, &camera.xView, &camera.xProjection);
    camera.vPosition = VZ_Vector3(eye.x, eye.y, eye.z);
    camera.vForward = VZ_Vector3(0.0f, -1.0f, 0.0f);
    camera.fNearPlane = 0.1f;
    camera.fFarPlane = 3000.0f;
    camera.bOrthographic = true;
    UseCamera(camera);

    // An extent of 100 by 400 shown at 135 by 540 gives about 0.74 metres per pixel both ways. The
    // second scale is negative because the map's frame counts upwards and the screen downwards.
    m_fMetresPerPixelX = (ex / 2.0f) / (w / 2.0f);
    m_fMetresPerPixelY = -(ez / 2.0f) / (h / 2.0f);
    m_uFlags |= kBuilt;
    return true;
}

// --- The picture --------------------------------------------------------------------------------------

void VZ_UI_HudMiniMap::CreateMapTexture()
{
    // Sized and formatted as the device allows; a failure is logged under its own name.
    m_pxTexture =
        CreateTextureChecked(kTextureSize, kTextureSize, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT);
}

// Puts 1 into the stencil where the hole's band lies. It draws with the camera then in force, so
// BuildMapView has to come first, and the area must be of the same focus kind that the view was
// fitted to.
void VZ_UI_HudMiniMap::MarkFocusArea()
{
    const VZ_Hole* hole = MapCurrentHole();
    if (hole == nullptr) return;
    if (const std::unique_ptr<VZ_Line> area = hole->BuildFocusArea(m_iFocusKind)) {
        VZ_Rendering::SetWorldIdentity();
        area->RenderAreaToStencil(1);
    }
}

// The things that decide whether a picture drawn earlier still fits: the hole, which pin is in use
// and where it stands, and the screen's size, on which the panel's size depends. With no hole the
// pin is -1.
VZ_UI_HudMiniMap::Subject VZ_UI_HudMiniMap::CurrentSubject()
{
    Subject subject;
    const VZ_Hole* hole = MapCurrentHole();
    subject.hole = hole;
    subject.pin = hole != nullptr ? hole->m_iCurrentPin : -1;
    if (hole != nullptr) subject.pinAt = hole->GetPinPosition();
    subject.screenWidth = UI::ScreenWidth();
    subject.screenHeight = UI::ScreenHeight();
    return subject;
}

void VZ_UI_HudMiniMap::RenderMapAhead(const std::function<void()>& pause)
{
    // Holds the address of the caller's function for the length of this one call, and is cleared
    // straight after so that it cannot outlive it. An empty function counts as no pause, and the
    // picture is then drawn in one go.
    m_pxPause = pause ? &pause : nullptr;
    RenderMap();
    m_pxPause = nullptr;
    // Set after RenderMap, which clears the flag at its start. A picture that could not be built
    // is not offered to RenderMapForHole.
    m_bAhead = (m_uFlags & kBuilt) != 0;
    m_xAheadSubject = CurrentSubject();
}

// One quad with the map's texture and one with none, the two kinds that DrawPicture and the marker
// squares use.
void VZ_UI_HudMiniMap::QueueWarmUpQuads() const
{
    if (m_pxTexture != nullptr) VZ_Rendering::AddWarmUpQuad(m_pxTexture, 0);
    VZ_Rendering::AddWarmUpQuad(nullptr, 0);
}

void VZ_UI_HudMiniMap::RenderMapForHole()
{
    const bool taken =
        m_bAhead && m_pxTexture != nullptr && (m_uFlags & kBuilt) != 0 && m_xAheadSubject == CurrentSubject();
    // Cleared whether or not the picture is taken, so an ahead picture serves one call and the
    // next one draws afresh.
    m_bAhead = false;
    if (taken) return;
    RenderMap();
}

void VZ_UI_HudMiniMap::RenderMap()
{
    m_bAhead = false;
    // The flag goes down before any early return, so a failed attempt leaves the panel undrawn
    // rather than showing an old picture.
    m_uFlags &= ~kBuilt;
    if (m_pxTexture == nullptr) CreateMapTexture();
    if (m_pxTexture == nullptr) return;
    // The ground's texture painted afresh for the whole view (it follows the main camera).
    if (VZ_PlayLayer::GetMeshRenderer() == nullptr)
        if (VZ_MegaTexture* ground = VZ_PlayLayer::GetTerrainTexture()) ground->ResetLevels();
    VZ_ShadowMapManager* shadows = VZ_PlayLayer::GetShadowMaps();
    if (shadows == nullptr || MapCurrentHole() == nullptr) return;
    IDirect3DDevice9* device = VZ_Rendering::GetDevice();

    // The map has its own light, falling steeply from above, so its shading does not depend on the
    // round's light. The round's direction is put back at the end.
    const VZ_Vector3 light = GetSceneLightDirection();
    SetSceneLightDirection(MapUnit(VZ_Vector3(-0.25f, -1.0f, -0.25f)));
    IDirect3DSurface9* surface = nullptr;
    IDirect3DSurface9* target = nullptr;
    // Both calls hand out a counted reference, released at the end of this function; a return
    // placed in between would leak them.
    m_pxTexture->GetSurfaceLevel(0, &surface);
    device->GetRenderTarget(0, &target);

    const VZ_SceneCamera saved = GetSceneCamera();
    if (BuildMapView()) {
        ++s_iRenders;
        const bool whole = true;
        VZ_PlayLayer::RenderScene(&whole);
        // Half the diagonal of the area, so the circle reaches its corners however the map is
        // turned, with 20 metres more for things whose centre lies just outside. For 100 by 400
        // that is 206.2 + 20 = 226.2.
        const float radius = 0.5f * std::sqrt(m_fExtentX * m_fExtentX + m_fExtentZ * m_fExtentZ) + 20.0f;
        VZ_EntityList objects;
        GatherMapView(m_vViewCentre, radius, objects);
        if (m_pxPause) (*m_pxPause)();
        // Rendered ahead, the picture is drawn in bands into a target of its own, which the
        // loading screen's frames between them leave alone.
        AheadTarget ahead;
        if (m_pxPause) ahead.Create(device, target);
        // A pause inside the picture's drawing needs the target of its own.
        const auto band = [&](bool inside) {
            // While the picture is half drawn, a pause is allowed only with a target of its own,
            // because the loading frame would otherwise paint over what is already in the back
            // buffer. Before the clear nothing is lost, so that pause passes false.
            if (!m_pxPause || (inside && !ahead.IsMade())) return;
            // The pause draws a frame of its own, so the open scene is ended first and a new one
            // begun afterwards. BeginScene and EndScene must stay paired, and the target is
            // exchanged between them.
            device->EndScene();
            ahead.Leave(device, target);
            (*m_pxPause)();
            ahead.Enter(device);
            device->BeginScene();
        };
        if (SUCCEEDED(device->BeginScene())) {
            ShadowRenderRequest request;
            request.pxQuadTree = VZ_PlayLayer::GetDrawingTree();
            request.pxTrees = Zorvik2SpeedTreeEngine::Get();
            shadows->Render(request);
            // The shadow maps keep their pictures; the map's own is drawn after the pause.
            band(false);
            // The shadow pass and the pause may have left another camera, so the map's is
            // installed again before the clear and the ground.
            BuildMapView();
            // Clear fails altogether if asked for a stencil that the surface does not have, so the
            // flag is added only for the format with one. Without it the picture is still made,
            // but the darkening outside the band is skipped.
            const bool stencil = VZ_Rendering::GetDepthStencilDesc().Format == D3DFMT_D24S8;
            device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | (stencil ? D3DCLEAR_STENCIL : 0), 0x00000000,
                          1.0f, 0);
            shadows->SetEffectTextures();
            // Depth-tested, whatever the frame before (a loading frame at the pause) left.
            VZ_Rendering::SetZEnable(TRUE);
            VZ_Rendering::SetCullMode(D3DCULL_CCW);
            VZ_PlayLayer::RenderTerrain(0, 1, 0.0f);
            BuildMapView();
            DrawWaterAreas();
            shadows->SetEffectTextures();
            DrawMapObjects(objects);
            if (Zorvik2SpeedTreeEngine* trees = Zorvik2SpeedTreeEngine::Get()) {
                band(true);
                VZ_Rendering::SetZEnable(TRUE);
                trees->GetEffect().SelectTechniqueSet(1);
                // The trees get a pointer into the scene camera, not a copy of the matrix, so it
                // has to be the map's camera that is in force while they are drawn.
                trees->m_pxViewProjection = &GetSceneCamera().xViewProjection;
                VZ_Rendering::SetCullMode(D3DCULL_NONE);
                trees->RenderInstanceListPlain(kMapTreeList);
                // This is the round's own near list, so the map's trees are taken out again and do
                // not linger there at full detail.
                trees->ClearInstanceList(kMapTreeList);
                VZ_Rendering::SetCullMode(D3DCULL_CCW);
            }
            // Outside the hole's band the world is darkened by half.
            if (stencil) {
                band(true);
                // Started from 0 again so that only MarkFocusArea's marks count. The test then
                // passes where the value is not 1: inside the band it fails and the picture stays
                // bright, outside it the shade is drawn.
                device->Clear(0, nullptr, D3DCLEAR_STENCIL, 0, 1.0f, 0);
                BuildMapView();
                MarkFocusArea();
                // Off after the band is marked, so that the shade covers the picture whatever
                // depth the ground, objects and trees have left.
                VZ_Rendering::SetZEnable(FALSE);
                VZ_Rendering::SetBlendMode(1);
                VZ_Rendering::SetStencilEnable(TRUE);
                VZ_Rendering::SetStencilRef(1);
                VZ_Rendering::SetStencilFunc(D3DCMP_NOTEQUAL);
                VZ_Rendering::SetStencilPass(D3DSTENCILOP_KEEP);
                DrawFullScreenShade(0x80000000u);
                VZ_Rendering::SetZEnable(TRUE);
                VZ_Rendering::SetStencilEnable(FALSE);
                VZ_Rendering::SetBlendMode(0);
            }
            device->EndScene();
            // The copy waits for the whole picture's drawing.
            if (m_pxPause && ahead.IsMade()) {
                ahead.Leave(device, target);
                (*m_pxPause)();
            }
            // The whole target is squeezed into the whole texture, whose proportions differ from
            // the map's. DrawPicture stretches it out over the panel, which has the area's
            // proportions, and that undoes the distortion.
            device->StretchRect(ahead.Picture(target), nullptr, surface, nullptr, D3DTEXF_LINEAR);
        }
        ahead.Leave(device, target);
    }
    // The round's camera and light come back even if the view could not be built, and before the
    // vegetation's focus is updated.
    UseCamera(saved);
    SetSceneLightDirection(MapUnit(light));
    if (surface != nullptr) surface->Release();
    if (target != nullptr) target->Release();
    VZ_PlayLayer::UpdateVegetationFocus();
}

void VZ_UI_HudMiniMap::InvalidateDeviceObjects()
{
    // The texture lives in the default pool, which must be released before the device can be
    // reset. The lost flag is set only if there was a picture, so that RestoreDeviceObjects does
    // not ask for one that nobody had made.
    if (m_pxTexture == nullptr) return;
    m_pxTexture->Release();
    m_pxTexture = nullptr;
    m_uFlags |= kLost;
    m_bAhead = false;
}

// The picture is made again once every device owner is back (the ground's areas are restored
// after the HUD): at the HUD's next pre-update.
void VZ_UI_HudMiniMap::RestoreDeviceObjects()
{
    if (m_pxTexture != nullptr || (m_uFlags & kLost) == 0) return;
    m_bRenderPending = true;
    m_uFlags &= ~kLost;
}

void VZ_UI_HudMiniMap::RenderIfPending()
{
    if (!m_bRenderPending) return;
    // Cleared before drawing, so a failed attempt is not repeated each frame.
    m_bRenderPending = false;
    RenderMap();
}

// --- The panel ----------------------------------------------------------------------------------------

void VZ_UI_HudMiniMap::Place(float screenWidth, float screenHeight, bool leftHanded)
{
    // The map stands on the right for a right-handed figure and on the left for a left-handed one.
    // On a 1600 by 1200 screen a map of 135 by 540 goes to x 1449.375 and y 330. The centre must
    // follow each move, because WorldToMap and MapToWorld measure from it.
    x = leftHanded ? kEdge * screenWidth : screenWidth - w - kEdge * screenWidth;
    y = screenHeight / 2.0f - h / 2.0f;
    m_vMapCentre = VZ_Vector2(x + w / 2.0f, y + h / 2.0f);
}

void VZ_UI_HudMiniMap::VDraw(int active, int layer)
{
    if (m_pxTexture == nullptr || (m_uFlags & kBuilt) == 0) return;
    VZ_Golfer* golfer = m_xHUD.GetRound().GetCurrentGolfer();
    const VZ_SwingFigure* figure = golfer != nullptr ? m_xHUD.GetRound().GetFigure(golfer) : nullptr;
    Place(UI::ScreenWidth(), UI::ScreenHeight(), figure != nullptr && figure->VIsLeftHanded());
    const float r = 0.0078125f * UI::ScreenWidth();
    // The frame takes the highest layer number of the panel and the markers the lowest, with the
    // picture between them, so that the markers show over the picture and the picture over the
    // frame.
    DrawSkinRoundedPanelBordered(false, layer + 7, x, y, w, h, r, 0xFFC0C0C0u, kBlack, kWhite);
    DrawPicture(layer + 1);
    DrawMarkers(layer);
    // The flag dates from the last VUpdate, and Place may have moved the panel since, so the mouse
    // is tested against the present position as well.
    if ((m_uFlags & kMouseOver) != 0 && VHitTest()) DrawDistanceLines(layer);
}

void VZ_UI_HudMiniMap::DrawPicture(int layer)
{
    const float i = SkinInset(), k = 0.4f * 0.0078125f * UI::ScreenWidth();
    const float L = x + 2.0f * i, T = y + 2.0f * i, R = x + w - 2.0f * i, B = y + h - 2.0f * i;
    float u0 = 0.0f, u1 = 1.0f, v0 = 0.0f, v1 = 1.0f;
    D3DSURFACE_DESC desc{};
    if (SUCCEEDED(m_pxTexture->GetLevelDesc(0, &desc)) && desc.Width > 0 && desc.Height > 0) {
        // The picture is sampled from one texel inside its border, so that filtering does not draw
        // on what lies at or beyond the edge. If the texture's size cannot be read, the full range
        // from 0 to 1 stays in use.
        u0 = 1.0f / desc.Width, u1 = 1.0f - u0;
        v0 = 1.0f / desc.Height, v1 = 1.0f - v0;
    }
    // Texture coordinates follow from the position alone, so the three bands meet without a seam
    // and the cut corners trim the picture instead of bending it.
    auto uv = [&](float px, float py) {
        return VZ_Vector2(u0 + (u1 - u0) * (px - L) / (R - L), v0 + (v1 - v0) * (py - T) / (B - T));
    };
    // An octagon: the corners cut by k.
    const VZ_Vector2 bands[3][4] = {
        {{L + k, T}, {R - k, T}, {R, T + k}, {L, T + k}},
        {{L, T + k}, {R, T + k}, {R, B - k}, {L, B - k}},
        {{L, B - k}, {R, B - k}, {R - k, B}, {L + k, B}},
    };
    for (const auto& band : bands) {
        VZ_Quad2D quad;
        quad.Initialise();
        quad.SetPositions(band[0], band[1], band[2], band[3]);
        quad.SetUVs(uv(band[0].x, band[0].y), uv(band[1].x, band[1].y), uv(band[2].x, band[2].y),
                    uv(band[3].x, band[3].y));
        quad.pxTexture = m_pxTexture;
        quad.SetColour(kWhite);
        quad.iLayer = layer;
        VZ_Rendering::AddQuad(quad, 0);
    }
}

void VZ_UI_HudMiniMap::DrawMarkers(int layer)
{
    auto marker = [&](const VZ_Vector3& world, auto draw) {
        // A marker whose point falls outside the panel is left out altogether rather than moved to
        // the edge.
        const VZ_Vector2 p = WorldToMap(world);
        if (ContainsPoint(p)) draw(p);
    };
    VZ_Golfer* golfer = m_xHUD.GetRound().GetCurrentGolfer();
    if (golfer != nullptr && golfer->GetBall() != nullptr)
        marker(golfer->GetBall()->GetPos(),
               [&](const VZ_Vector2& p) { QueueMapSquare(p.x - 1.5f, p.y - 1.5f, 2.0f, kWhite, layer); });
    if (m_xHUD.GetAimMarkerFade() == 1.0f) {
        VZ_Vector3 aim;
        m_xHUD.GetAimPoint(&aim);
        marker(aim, [&](const VZ_Vector2& p) {
            QueueMapSquare(p.x - 1.5f, p.y - 1.5f, 2.0f, kWhite, layer);
            // A small striped pole above it.
            const DWORD stripes[4] = {kBlack, kWhite, kBlack, kWhite};
            // The squares are stacked upwards from the marker: the first starts 3.5 pixels above
            // the point and the last 9.5, black at the foot and white at the top.
            for (int n = 0; n < 4; ++n)
                QueueMapSquare(p.x - 1.5f, p.y - 1.5f - 2.0f * (n + 1), 2.0f, stripes[n], layer);
        });
    }
    const VZ_Hole* hole = MapCurrentHole();
    marker(hole != nullptr ? hole->GetPinPosition() : VZ_Vector3(0.0f, 0.0f, 0.0f), [&](const VZ_Vector2& p) {
        // The orange square runs from -2.5 to 1.5 around the point and the white one from -1.5 to
        // 0.5, which leaves an orange rim one pixel wide.
        QueueMapSquare(p.x - 1.5f, p.y - 1.5f, 2.0f, kWhite, layer);
        QueueMapSquare(p.x - 2.5f, p.y - 2.5f, 4.0f, kOrange, layer + 1);
    });
}

VZ_Vector2 VZ_UI_HudMiniMap::DistanceLabelPosition(const VZ_Vector2& a, const VZ_Vector2& b, float hf)
{
    // Returns the label's top left corner, set off from the line's middle along its normal and
    // raised by up to the text height hf, so that the text does not lie across the line. For a
    // direction (0.6, 0.8), middle (100, 100) and hf 12, psi is about 2.5 and the result is
    // (102.4, 86.2). Points that coincide give the middle itself.
    const VZ_Vector2 m((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
    VZ_Vector2 d = a - b;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    if (length > 0.0f) d = VZ_Vector2(d.x / length, d.y / length);
    const VZ_Vector2 n(-d.y, d.x);
    const float psi = -SignedAngle(d, VZ_Vector2(0.0f, -1.0f));
    if (psi >= 0.0f && psi < VZ_PI / 2.0f) return VZ_Vector2(m.x + 3.0f * n.x, m.y + 3.0f * n.y);
    if (psi >= VZ_PI / 2.0f) return VZ_Vector2(m.x - 3.0f * n.x, m.y - hf - 3.0f * n.y);
    // Between 0 and -45 degrees the lift grows smoothly from nothing to the full text height, and
    // the next range carries on with the full height while its offset shrinks from 3 to 0. The
    // label thus avoids a jump of a whole line as the mouse moves.
    if (psi > -VZ_PI / 4.0f)
        return VZ_Vector2(m.x + 4.0f * n.x, m.y - std::sin(2.0f * std::fabs(psi)) * hf + 4.0f * n.y);
    if (psi > -VZ_PI / 2.0f) {
        const float k = 3.0f * std::cos(2.0f * (std::fabs(psi) - VZ_PI / 4.0f));
        return VZ_Vector2(m.x + k * n.x, m.y - hf + k * n.y);
    }
    return VZ_Vector2(m.x - 3.0f * n.x, m.y - 3.0f * n.y);
}

VZ_Vector2 VZ_UI_HudMiniMap::KeepLabelInside(const VZ_Vector2& at, float width, float height, float left, float top,
                                             float right, float bottom)
{
    // Left and top are applied last, so a label too big for the space starts at the left or top
    // and runs over the far side. With left 100, right 160 and width 80, x becomes 100.
    return VZ_Vector2(std::max(left, std::min(at.x, right - width)), std::max(top, std::min(at.y, bottom - height)));
}

bool VZ_UI_HudMiniMap::ClipToRect(const VZ_Vector2& a, const VZ_Vector2& b, float left, float top, float right,
                                  float bottom, float* enter, float* leave)
{
    // Liang-Barsky clipping: the part of the line inside runs from t0 to t1. From (0, 50) to (100,
    // 50) against x 20 to 80, the left edge gives t0 = 0.2 and the right one t1 = 0.8. The outputs
    // are written only on true.
    float t0 = 0.0f, t1 = 1.0f;
    const VZ_Vector2 d = b - a;
    // Each edge as p t <= q: a move of p across it, q the room a has on its inner side.
    const float edges[4][2] = {{-d.x, a.x - left}, {d.x, right - a.x}, {-d.y, a.y - top}, {d.y, bottom - a.y}};
    for (const auto& [p, q] : edges) {
        // A line parallel to this edge never crosses it: it lies wholly outside if q is negative,
        // otherwise the edge sets no limit. This also keeps the division below from being by zero.
        if (p == 0.0f) {
            if (q < 0.0f) return false;
            continue;
        }
        const float t = q / p;
        if (p < 0.0f) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    *enter = t0;
    *leave = t1;
    return true;
}

void VZ_UI_HudMiniMap::DrawDistanceLines(int layer)
{
    const VZ_Vector2 s = Mouse();
    const VZ_Vector3 P = MapToWorld(s);
    const DWORD uc = UIColour(0, 0xFF);
    const float least = GetFontLineHeight(1);
    const float hf = GetFontLineHeight(VZ_Rendering::GetDefaultFont());
    auto label = [&](const VZ_Vector2& at, const VZ_Vector3& to, DWORD colour) {
        // Measured over the ground only, because the point under the mouse has no true height. It
        // is the distance to the ball or pin itself, even when the line drawn is cut short.
        const float distance = std::hypot(P.x - to.x, P.z - to.z);
        const WCHAR* text = m_xHUD.FormatDistance(distance, 19);
        const int font = VZ_Rendering::GetDefaultFont();
        // Beside a line near the panel's edge the label would run off the map: it stays inside,
        // clear of the panel's frame.
        const float frame = 4.0f;
        const VZ_Vector2 p =
            KeepLabelInside(at, VZ_Rendering::GetTextWidth(text, font, VZ_Rendering::GetTextScaleX(), 0.0f), hf,
                            x + frame, y + frame, x + w - frame, y + h - frame);
        VZ_Rendering::DrawText(nullptr, p.x, p.y, colour, 0, text, layer + 1, colour, font,
                               VZ_Rendering::GetTextScaleX(), VZ_Rendering::GetTextScaleY());
    };
    auto far = [&](const VZ_Vector2& a, const VZ_Vector2& b) {
        // Compared as squares to spare the root. A line no longer than one text line is left out
        // with its label, so that nothing crowds the mouse near the ball or pin.
        const VZ_Vector2 d = a - b;
        return d.x * d.x + d.y * d.y > least * least;
    };
    // A ball or pin off the map draws only the part of its line over the picture.
    const float inset = 2.0f * SkinInset();
    auto line = [&](const VZ_Vector2& a, const VZ_Vector2& b, DWORD colourA, DWORD colourB, const VZ_Vector3& to,
                    DWORD labelColour) {
        float t0 = 0.0f, t1 = 1.0f;
        if (!ClipToRect(a, b, x + inset, y + inset, x + w - inset, y + h - inset, &t0, &t1)) return;
        const VZ_Vector2 d = b - a;
        const VZ_Vector2 a1(a.x + d.x * t0, a.y + d.y * t0), b1(a.x + d.x * t1, a.y + d.y * t1);
        // The cut ends take the colour that the whole line has at those points, so clipping does
        // not shift the run of colour. The label is set by the middle of the visible part.
        QueueLine(a1, b1, LerpColour(colourA, colourB, t0), LerpColour(colourA, colourB, t1), layer);
        label(DistanceLabelPosition(b1, a1, hf), to, labelColour);
    };
    VZ_Golfer* golfer = m_xHUD.GetRound().GetCurrentGolfer();
    if (golfer != nullptr && golfer->GetBall() != nullptr) {
        const VZ_Vector3 ball = golfer->GetBall()->GetPos();
        const VZ_Vector2 b = WorldToMap(ball);
        if (far(s, b)) line(b, s, kWhite, uc, ball, uc);
    }
    const VZ_Hole* hole = MapCurrentHole();
    if (hole != nullptr) {
        const VZ_Vector3 pin = hole->GetPinPosition();
        const VZ_Vector2 q = WorldToMap(pin);
        if (far(q, s)) line(s, q, uc, kWhite, pin, kWhite);
    }
}

// --- The mouse ---------------------------------------------------------------------------------------

VZ_Vector2 VZ_UI_HudMiniMap::Mouse() const
{
    const VZ_UI_CursorState& cursor = GetUICursor();
    return VZ_Vector2(cursor.uiX, cursor.uiY);
}

// Returns 1 while the map is using the left button, otherwise 0. A press over the map sets the
// looking flag; from the next update on, holding the button moves the camera, and letting go gives
// back the earlier camera state.
int VZ_UI_HudMiniMap::VUpdate()
{
    if ((m_uFlags & kBuilt) == 0 || MapCurrentHole() == nullptr) return 0;
    const bool over = VHitTest() != 0;
    m_uFlags = over ? m_uFlags | kMouseOver : m_uFlags & ~kMouseOver;
    VZ_Mouse& mouse = GetMouse();
    VZ_Camera* camera = VZ_Camera::GetCurrent();
    BaseGameState* mapState = &VZCameraStateMiniMap::Instance();
    if ((m_uFlags & kLooking) != 0) {
        if (!mouse.DoesInterfaceHoldMouse() && mouse.IsLeftButtonDown()) {
            if (over && camera != nullptr) {
                const VZ_Vector3 P = MapToWorld(Mouse());
                if (camera->GetStateMachine().GetTopState() != mapState) {
                    // Remembered only on entering the map's state. Later updates find that state
                    // on top already, and saving it then would lose the one to return to.
                    m_pxSavedCameraState = camera->GetStateMachine().GetTopState();
                    camera->SetState(mapState);
                }
                float ground = GroundHeight(P.x, P.z);
                VZ_WaterMarker* water = nullptr;
                if (VZ_GolfBall::IsInWater(P, &water) && water != nullptr) ground = water->m_fLevel;
                const VZ_Vector3 from = camera->GetPosition();
                const VZ_Vector3 to(P.x, ground + 2.0f, P.z);
                // Each update goes half the remaining way, so the camera glides in: 80 metres off,
                // then 40, then 20. The goal is 2 metres above the ground, or above the water's
                // level where the point lies in water.
                camera->SetPosition((from + to) * 0.5f);
            }
            if (mouse.WasRightButtonReleased()) PlaceBallAtMouse();
            return 1;
        }
        if (camera != nullptr && camera->GetStateMachine().GetTopState() == mapState &&
            m_pxSavedCameraState != nullptr) {
            camera->SetState(m_pxSavedCameraState);
            m_pxSavedCameraState = nullptr;
            m_uFlags &= ~kLooking;
        }
        return 0;
    }
    if (over) {
        // This tests for a button that is down, not newly pressed, so dragging onto the map with
        // it held starts the look as well, unless the interface holds the mouse.
        if (!mouse.DoesInterfaceHoldMouse() && mouse.IsLeftButtonDown()) {
            m_uFlags |= kLooking;
            return 1;
        }
        if (mouse.WasRightButtonReleased()) PlaceBallAtMouse();
    }
    return 0;
}

void VZ_UI_HudMiniMap::PlaceBallAtMouse()
{
    // In other kinds of play a right click on the map does nothing.
    if (m_xHUD.GetRound().GetPlayKind() == VZ_HUDRound::kPlayPractice) PlaceBallAtPoint(MapToWorld(Mouse()));
}

bool VZ_UI_HudMiniMap::IsValidBallPoint(const VZ_Vector3& point) const
{
    VZ_Course2* course = MapCourse();
    if (course == nullptr) return false;
    // Only x and z are compared, since a point from MapToWorld has no true height. Points exactly
    // on the boundary are accepted.
    const VZ_AABB& box = course->GetOwnBounds();
    if (box.IsEmptyX() || point.x < box.m_vMin.x || point.x > box.m_vMax.x || point.z < box.m_vMin.z ||
        point.z > box.m_vMax.z)
        return false;
    if (VZ_GolfBall::SplineTypeAt(point) == kTerrainTypeNoBall) return false;
    return !VZ_GolfBall::IsInWater(point, nullptr);
}

bool VZ_UI_HudMiniMap::PlaceBallAtPoint(const VZ_Vector3& point)
{
    VZ_Golfer* golfer = m_xHUD.GetRound().GetCurrentGolfer();
    // Everything is checked before anything is changed, so false means that aim, ball and
    // character are as they were.
    if (golfer == nullptr || !IsValidBallPoint(point) || golfer->GetBall() == nullptr) return false;
    VZ_Hole* hole = MapCurrentHole();
    const VZ_Vector3 pin = hole != nullptr ? hole->GetPinPosition() : VZ_Vector3(0.0f, 0.0f, 0.0f);
    m_xHUD.SetAimFromDirection(MapUnit(VZ_Vector3(pin.x - point.x, 0.0f, pin.z - point.z)));
    VZ_Matrix identity;
    VZ_Matrix::Identity(identity);
    VZ_GolfBall* ball = golfer->GetBall();
    // The height comes from the terrain and not from the point given. The ball must be in its new
    // place before the character is set beside it, the shot type is looked at again and IsOnGreen
    // is asked.
    ball->Place(1, VZ_Vector3(point.x, GroundHeight(point.x, point.z), point.z), identity, false);
    m_xHUD.PlaceCharacterAtBall(true, true);
    m_xHUD.RevalidateShotType();
    m_xHUD.SetCameraOffset(0.0f);
    // The pin's body is switched off while the ball lies on the green and on again elsewhere, so
    // moving the ball either way leaves it in the right state.
    if (hole != nullptr) {
        if (ball->IsOnGreen()) hole->DisablePinBody();
        else hole->EnablePinBody();
    }
    return true;
}

}  // namespace VZR
