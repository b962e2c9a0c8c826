// VZ_EditorMarker: how the editor shows placed things that have no model of their own (placed
// particle systems, test start positions, water marker handles): a built-in shape in the
// objects effect, lit by the sun, in a marker colour, solid and then as a wireframe where
// asked. Only the editor calls it. Main thread.
#pragma once

#include "VZTypes.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {

class VZ_EditorMarker {
public:
    enum Shape { kBox, kSphere };

    struct Style {
        Shape eShape = kBox;
        int iTechnique = 0;                   // the objects effect's object technique
        float afAmbient[4] = {1, 1, 1, 1};    // the material's ambient colour
        float afDiffuse[4] = {1, 1, 1, 1};    // the material's diffuse colour
        float afNoTexture[4] = {1, 1, 1, 1};  // the colour of untextured techniques
        bool bWireframe = false;              // drawn again as a wireframe
    };

    // The shape scaled by vScale at vPosition; blending off, counter-clockwise faces culled,
    // the fill mode solid afterwards.
    static void Draw(const VZ_Vector3& vPosition, const VZ_Vector3& vScale, const Style& xStyle);
};

}  // namespace VZR
