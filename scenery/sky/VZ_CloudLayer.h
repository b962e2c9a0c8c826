// VZ_CloudLayer: the clouds, a flattened dome round the camera carrying a scrolling cloud
// texture, and the answer to how dense the clouds are in any direction of the sky (the sun's
// cloud cover). The texture's alpha is the density; a 1024 x 1024 byte lookup built from it
// when it is loaded answers DensityAt. The texture spans 2000 units each way, centred on the
// origin, at height 100; it tiles, turns with the wind and scrolls along u. Static values, no
// object; main thread. Holds one reference to the texture while loaded.
#pragma once

#include <cstdint>
#include <functional>

#include "VZTypes.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {

class VZ_Model;
class VZ_Texture;

class VZ_CloudLayer {
public:
    static constexpr int kLookupSize = 1024;

    // Releases the current texture, loads the named archive member and, when it loaded,
    // rebuilds the lookup, calling between after the picture (outside any scene). A failed
    // load leaves no texture and the old lookup.
    static void LoadTexture(const WCHAR* archivePath, const WCHAR* name, const std::function<void()>& between = {});
    static void ReleaseTexture();
    // Turns the layer with the wind and scrolls it by the frame time (seconds).
    static void Scroll(float dt);
    // Draws the layer at the far plane round the position with the dome model.
    static void Render(VZ_Model* model, const VZ_Vector3& position);
    // The density 0..255 where the ray meets the cloud plane; 0 when it does not.
    static BYTE DensityAt(const VZ_Vector3& origin, const VZ_Vector3& direction);
    static void CreateLookupTexture();

    static VZ_Texture* GetTexture() { return s_pxTexture; }
    static float GetScrollOffset() { return s_fScrollOffset; }
    static float GetCloudAngle() { return s_fCloudAngle; }
    static void SetScroll(float offset, float angle)
    {
        s_fScrollOffset = offset;
        s_fCloudAngle = angle;
    }
    static const BYTE* GetLookup() { return s_abLookup; }

private:
    static inline VZ_Texture* s_pxTexture = nullptr;
    static inline float s_fScrollOffset = 0.0f;
    static inline float s_fCloudAngle = 0.0f;
    static BYTE s_abLookup[kLookupSize * kLookupSize];
};

}  // namespace VZR
