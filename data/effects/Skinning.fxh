// The bone palette of skinned hierarchies, blended as the fixed pipeline blends: the first
// g_iCurMaxBlendsMinusOne weights go to their bones, the last bone takes what is left.
// Bone indices are the vertex's four bytes (0..255).
#ifndef SKINNING_FXH
#define SKINNING_FXH

uniform int g_iCurMaxBlendsMinusOne = 0;
uniform mat4 mWorldMatrixArray[HIER_MAX_MATRICES];

mat4 Bone(float index)
{
    return mWorldMatrixArray[clamp(int(index + 0.5), 0, HIER_MAX_MATRICES - 1)];
}

// The position and normal moved by their bones.
void SkinVertex(vec4 weights, vec4 indices, vec3 position, vec3 normal, out vec3 skinnedPosition,
                out vec3 skinnedNormal)
{
    int blends = clamp(g_iCurMaxBlendsMinusOne, 0, 3);
    float last = 1.0;
    vec3 p = vec3(0.0);
    vec3 n = vec3(0.0);
    for (int i = 0; i < 3; ++i) {
        if (i >= blends) break;
        float w = weights[i];
        mat4 bone = Bone(indices[i]);
        p += (bone * vec4(position, 1.0)).xyz * w;
        n += (mat3(bone) * normal) * w;
        last -= w;
    }
    mat4 bone = Bone(indices[blends]);
    p += (bone * vec4(position, 1.0)).xyz * last;
    n += (mat3(bone) * normal) * last;
    skinnedPosition = p;
    skinnedNormal = n;
}

#endif
