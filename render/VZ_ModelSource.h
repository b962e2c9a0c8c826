// What the model writer (VZ_ModelWriter) writes: one mesh with everything a model file can
// carry, and one skeletal clip. Built by the model tool and by tests; plain values.
#pragma once

#include <string>
#include <vector>

#include "VZTypes.h"
#include "render/VZ_ModelFormat.h"
#include "render/VZ_ModelRecords.h"

namespace VZR {

struct VZ_AnimationSource {
    struct Frame {
        DWORD dwEvents = 0;
        VZ_Vector3 vRootPosition{0.0f, 0.0f, 0.0f};
        float fRootYaw = 0.0f;
        std::vector<VZ_Quaternion> rotations;  // one per bone
    };
    struct Track {
        BYTE header[32] = {};
        std::vector<VZ_Vector3> positions;  // one per frame
    };
    int iBoneCount = 0;
    DWORD dwFramesPerSecond = 30;
    bool bEvents = false;
    std::vector<Frame> frames;
    std::vector<Track> tracks;
};

struct VZ_MeshSource {
    std::vector<ModelFormat::VZ_Obj3Vertex> vertices;
    std::vector<VZ_FaceRecord> faces;
    std::vector<VZ_BoneRecord> bones;
    std::vector<VZ_SkinRecord> skin;                     // one per vertex when skinned
    std::vector<ModelFormat::VZ_TangentFrame> tangents;  // none, or one per vertex
    std::vector<std::string> diffuse, bump, specular;    // texture file names
    std::vector<VZ_NamedPoint> namedPoints;
    std::string sound;
    struct Animation {
        std::u16string name;
        VZ_AnimationSource clip;
    };
    std::vector<Animation> animations;
    std::vector<float> physics;  // leading values of the physics block; empty: none written
    bool bAlphaReference = false;
    DWORD dwAlphaReference = 0;
    DWORD dwObjectFlags = 0;  // ModelFormat::ObjectFlags

    bool IsSkinned() const { return !bones.empty(); }
};

}  // namespace VZR
