// Platform-internal: everything of the device state that changes the generated GLSL program of
// the fixed-function pipeline, packed into a small record that is hashed and compared to find
// the cached program. Values that only change uniforms (matrices, colours, fog distances,
// alpha reference) are not part of it. Plain value; main thread.
#pragma once

#include <cstddef>

#include "VZTypes.h"
#include "platform/d3d9/VZDeviceState.h"
#include "platform/d3d9/VZFVFLayout.h"

namespace VZR::Platform {

// Render-target textures are kept apart from other colour textures in the key (their programs
// are the same today; they differ in how they were filled).
enum class VZTextureKind : BYTE { None, Colour, Target, Depth };

// Where the fog factor comes from.
enum class VZFogKind : BYTE { None, Vertex, Table, SpecularAlpha };

struct VZFixedFunctionStage {
    BYTE colorOp;
    BYTE colorArg[3];  // D3DTSS_COLORARG0, 1, 2
    BYTE alphaOp;
    BYTE alphaArg[3];    // D3DTSS_ALPHAARG0, 1, 2
    BYTE resultTemp;     // result goes to the temporary register instead of current
    BYTE textureKind;    // VZTextureKind of the texture bound to the stage
    BYTE texCoordIndex;  // vertex texture set the stage reads
    BYTE pad;
};

struct VZFixedFunctionKey {
    BYTE position;      // VZPositionKind
    BYTE blendWeights;  // vertex weights blended over the world matrices (0: no blending)
    BYTE hasDiffuse;
    BYTE hasSpecular;
    BYTE hasPointSize;
    BYTE texCoordCount;
    BYTE texCoordSize[8];
    BYTE lighting;
    BYTE colorVertex;
    BYTE fog;         // VZFogKind
    BYTE fogFormula;  // D3DFOGMODE for the vertex and table kinds
    BYTE rangeFog;
    BYTE points;  // drawing point primitives
    BYTE pointScale;
    BYTE pointSprite;
    BYTE flatShade;
    BYTE alphaFunc;  // 0 without alpha test, else D3DCMPFUNC
    BYTE specularAdd;
    BYTE stageCount;  // stages before the first disabled one
    VZFixedFunctionStage stages[kMaxStages];

    bool operator==(const VZFixedFunctionKey& other) const;
    size_t Hash() const;
};

// The key for a draw: the state, the vertex layout, whether points are drawn and what kind of
// texture each stage holds. A stage whose operation reads a texture that is not bound passes
// the current colour through, as Direct3D 9 hardware does.
VZFixedFunctionKey BuildFixedFunctionKey(const VZDeviceState& state, const VZFVFLayout& layout, bool points,
                                         const VZTextureKind (&textureKinds)[kMaxStages]);

struct VZFixedFunctionKeyHash {
    size_t operator()(const VZFixedFunctionKey& key) const { return key.Hash(); }
};

}  // namespace VZR::Platform
