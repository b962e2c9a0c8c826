// Test support of the play frames (built into the test binary only): the tree engine over the
// shipped trees, planted from the course's placed-tree records (or by the test) and drawn from
// the frame's camera. Main thread, on the headless device.
#pragma once

#include <memory>
#include <vector>

namespace VZR {

struct VZ_SceneCamera;
class VZ_ShadowTreeHook;
struct PlacedTreePayload;

class DriveTreeStand {
public:
    enum Kind { kOak, kPine, kBirch, kBush };

    DriveTreeStand();
    ~DriveTreeStand();
    DriveTreeStand(const DriveTreeStand&) = delete;
    DriveTreeStand& operator=(const DriveTreeStand&) = delete;

    // The engine over the objects folder (UTF-8 path); false when it cannot start.
    bool Initialise(const char* pszObjectsFolder);
    // One tree at the ground point (metres), turned by yaw (radians) and scaled.
    void Plant(Kind eKind, float x, float y, float z, float fYaw, float fScale);
    // The tree of that name (under the objects folder) at the point, turned and scaled.
    void PlantNamed(const char16_t* pszName, float x, float y, float z, float fYaw, float fScale);
    // Every tree of the course's records, as the course places them.
    void PlantCourse(const std::vector<PlacedTreePayload>& xTrees);
    size_t Count() const;
    // Near trees in full, far ones as billboards; leaves culling off.
    void Draw(const VZ_SceneCamera& xCamera);
    // The planted trees as shadow casters for a shadow-map render (every tree, full detail).
    VZ_ShadowTreeHook* ShadowCasters();
    void Release();

private:
    struct Impl;
    std::unique_ptr<Impl> m_pxImpl;
};

}  // namespace VZR
