// SpeedTreeBase: one tree-kit tree with what the program keeps beside it: materials, the
// billboard corners and image rectangles, bounds, and the size hook that turns the kit's units
// into the program's. Set-up computes the tree with the program's settings.
// Owned by its model cache entry; main thread only.
#pragma once

#include "platform/treekit/CSpeedTreeRT.h"

namespace VZR {

class SpeedTreeBase : public CSpeedTreeRT {
public:
    struct Material {
        float afColours[4][4];  // r, g, b, 1: diffuse, ambient (times the ambient factor), two more
        float fShininess;
    };

    SpeedTreeBase() = default;
    virtual ~SpeedTreeBase() = default;

    // Converts the kit's size and variance; nothing here.
    virtual void SizeHook(float& fSize, float& fVariance) {}

    // Lighting and wind methods, size through the hook, compute, materials, bounds, LOD limits.
    // False when the kit cannot compute the tree.
    bool SetUp();

    float m_afLeafAngleScalars[2] = {1.0f, 1.0f};
    Material m_axMaterials[5] = {};  // branches, fronds, leaves, two unused
    float m_afBillboardValues[8] = {1, 1, 1, 1, 0.5f, 1, 1, 0.5f};
    // Billboard: image count, rectangles (u, v, width, height per image) and four corners of
    // ten floats (position, corner number, width, height, 0, three texture values).
    int m_iNumImages = 0;
    std::vector<float> m_vImageRects;
    float m_aafCorners[4][10] = {};
    float m_afMin[3] = {1e30f, 1e30f, 1e30f};
    float m_afMax[3] = {-1e30f, -1e30f, -1e30f};
    int m_iNumLeafLevels = 0;
};

}  // namespace VZR
