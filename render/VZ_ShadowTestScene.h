// Test support (the vz_render_test_support library, built with the tests only): a small sunny
// scene for shadow frames. A ground slab receives; the built-in sphere and cube, a post, a low
// wall, a slab on a leg and a 2D sign board (cut out by its alpha) cast through a two-slice
// shadow-map manager; everything is drawn through the objects effect (g_xObjectsEffect) from the
// scene camera. Entities added by the test (models, skinned hierarchies) cast too and draw
// themselves after the built-in objects, through the model draws' shadow hooks. Main thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/VZ_Vector3.h"
#include "platform/VZDirectX.h"

namespace VZR {
class VZ_Entity;
class VZ_Obj2D;
class VZ_ShadowMapManager;
class VZ_TextureManager;
}  // namespace VZR

namespace VZR::RenderTest {

class ShadowTestScene {
public:
    struct Probe {
        std::string name;
        VZ_Vector3 shaded;  // ground in the caster's shadow
        VZ_Vector3 open;    // ground in the sun nearby
    };

    ShadowTestScene();
    ~ShadowTestScene();

    // Loads the effects from a fresh archive, sets the camera and the sun, makes the manager.
    bool SetUp(IDirect3DDevice9* device, UINT width, UINT height);
    void TearDown();

    // The shadow pass and the lit frame into the back buffer.
    bool RenderFrame(IDirect3DDevice9* device);
    // Saves the back buffer as a PNG of that name in the frames folder.
    void SaveFrame(IDirect3DDevice9* device, const char* fileName);

    // An entity that casts and draws itself (Render) in the lit pass; the test keeps it.
    void AddEntity(VZ_Entity* entity) { m_apxExtra.push_back(entity); }
    void ClearEntities() { m_apxExtra.clear(); }

    VZ_ShadowMapManager& Manager() { return *m_pxManager; }
    std::vector<VZ_Entity*> Casters() const;
    const std::vector<Probe>& ShadowProbes() const { return m_axProbes; }
    // Mean of red, green and blue at the pixel where the world point appears.
    float BrightnessAt(const std::vector<DWORD>& pixels, const VZ_Vector3& point) const;

    struct Object;

private:
    std::vector<std::unique_ptr<Object>> m_axObjects;
    std::unique_ptr<VZ_ShadowMapManager> m_pxManager;
    std::unique_ptr<VZ_TextureManager> m_pxTextures;
    std::unique_ptr<VZ_Obj2D> m_pxSign;
    std::vector<VZ_Entity*> m_apxExtra;
    std::vector<Probe> m_axProbes;
    UINT m_uWidth = 0, m_uHeight = 0;
};

}  // namespace VZR::RenderTest
