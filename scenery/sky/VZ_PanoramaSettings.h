// VZ_PanoramaSettings: the loaded course's scenery picture and where it sits: the picture (a
// counted reference the course holds; null when the course has no panorama), the height of the
// band's foot, its turn about the vertical (degrees) and its height factor. Plain value; main
// thread.
#pragma once

namespace VZR {

class VZ_Texture;

struct VZ_PanoramaSettings {
    VZ_Texture* pxTexture = nullptr;
    // The course's second picture: loaded and held with the first (its resources name both),
    // not drawn.
    VZ_Texture* pxSecondTexture = nullptr;
    float fHeightOffset = 0.0f;
    float fRotation = 0.0f;
    float fHeightFactor = 1.0f;
};

}  // namespace VZR
