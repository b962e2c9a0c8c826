// VZ_BluePrint: the editor's blueprint, a picture (typically a scanned course plan) laid flat
// over the course so that the user can trace areas over it. One program-wide instance, saved
// with the course; the height mode shows it through the height layer's terrain view.
//
// The settings form one block that the blueprint dialog and the course reader copy whole; a
// change that needs the picture reloaded sets the dirty flag. The texture is one counted use of
// the texture manager's entry. Main thread only.
#pragma once

#include "VZTypes.h"
#include "terrain/VZ_MegaTexture.h"

class IDirect3DVertexBuffer9;
class IDirect3DBaseTexture9;

namespace VZR {

class VZ_Texture;
struct VZ_Vector3;

// A picture laid flat on the plan as four vertices of position, colour and texture pair, in
// strip order with the texture's corners (0, 0), (1, 0), (0, 1), (1, 1); all of one alpha.
void FillPlanQuad(IDirect3DVertexBuffer9* pxVertices, const VZ_Vector3 (&avCorners)[4], BYTE uAlpha);
// Draws it blended over everything under the world transform set, clamped, no culling; the
// states it changes are given back.
void DrawPlanQuad(IDirect3DVertexBuffer9* pxVertices, IDirect3DBaseTexture9* pxTexture);

struct VZ_BluePrintSettings {
    INT iEnabled = 0;       // drawn only when set
    float fCentreX = 0.0f;  // world position of the picture's centre
    float fCentreZ = 0.0f;
    float fWidth = 1000.0f;      // along x before the turn, metres
    float fDepth = 1000.0f;      // along z before the turn
    float fRotation = 0.0f;      // about the vertical axis, radians
    float fTransparency = 0.5f;  // 0 opaque .. 1 invisible
    WCHAR szTexture[260] = {};   // picture file, in the textures folder
    INT iLockAspect = 1;         // the dialog keeps width : depth to the picture's shape
    INT iDirty = 0;              // the picture must be reloaded before the next draw
};

class VZ_BluePrint {
public:
    static VZ_BluePrint& Global();

    VZ_BluePrint() = default;
    ~VZ_BluePrint() { Release(); }
    VZ_BluePrint(const VZ_BluePrint&) = delete;
    VZ_BluePrint& operator=(const VZ_BluePrint&) = delete;

    // Four vertices of position, colour and one texture pair.
    static constexpr DWORD kFVF = 0x142;
    static constexpr UINT kStride = 24;

    // The vertices' alpha for a transparency of 0 (opaque) to 1 (invisible).
    static BYTE VertexAlpha(float fTransparency);

    // Makes the rectangle's vertex buffer and loads the picture (entering the Surface or Height
    // mode).
    void Initialise();
    // The rectangle of the settings' size, centred on the origin, in strip order.
    void FillVertices();
    // The Surface mode's drawing: the picture flat on the plan over everything else, when
    // enabled and loaded.
    void Draw();

    // Drops the old picture and loads the named one from the textures folder (none when the
    // name is empty or the file cannot be loaded).
    void LoadTexture();
    // Gives the picture and the vertex buffer back (entering and leaving the editor's modes, and at the end).
    void Release();
    // Refills the rectangle and reloads the picture when the settings were marked dirty; once a
    // frame in the Surface and Height modes.
    void RefreshIfDirty();

    // The picture as the height layer lays it over the ground: none unless enabled and loaded.
    const VZ_TerrainOverlay* GetTerrainOverlay();

    VZ_Texture* GetTexture() const { return m_pxTexture; }
    IDirect3DVertexBuffer9* GetVertexBuffer() const { return m_pxVertices; }

    VZ_BluePrintSettings m_xSettings;

private:
    VZ_Texture* m_pxTexture = nullptr;
    IDirect3DVertexBuffer9* m_pxVertices = nullptr;  // owned
    VZ_TerrainOverlay m_xOverlay;
};

}  // namespace VZR
