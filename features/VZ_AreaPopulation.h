// The area population law: fills a closed outline with randomly scattered objects (3D objects,
// grass objects, 2D objects or trees through a hook), and places objects at random intervals
// along a stroke. The editor's forest fills, the grass-object dialog and a line's grass objects
// at play start all use it, so one outline, seed and settings give one set of objects wherever
// they are made.
//
// Draw order is fixed: four draws per grid cell (x sign and offset, z sign and offset), then one
// for a 2D object's size or two (scale, yaw) for a model or tree, only when the object was made.
//
// Bounds the law keeps (course files carry spacings; play start scatters from them): a cell
// whose mean is not positive places nothing; a smaller cell is floored at kMinCell; at most
// kMaxCells cells are visited and kMaxObjects objects made, the fill stopping at a defined cell
// so a seed still gives one result. Main thread only (the program-wide generator).
#pragma once

#include <cstdint>
#include <functional>

#include "VZTypes.h"
#include "foundation/VZ_AABB.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {
class VZ_EntityRegistry;
class VZ_Entity;
class VZ_Line;
class VZ_Model;
class VZ_Obj2D;
class VZ_SimpleLine;

// How the law reaches the tree engine, which lives in the scenery above this layer. The scenery
// fills the record (InstallTreePopulationHooks) when the program starts; tools and tests without
// trees leave it empty, and a fill of a tree then places nothing. Tree models are opaque here.
struct VZ_PopulateTreeHooks {
    // The tree model of a bare name under the objects folder, loaded when needed; null for a name
    // that is not a tree's or does not load.
    void* (*pfnFind)(const WCHAR* szName) = nullptr;
    // A course tree (or grass tree) of the model at a point, filed in the registry; null when
    // none was made. Leaves the program-wide generator as it found it (the law's draws count).
    VZ_Entity* (*pfnPlace)(void* pxTreeModel, VZ_EntityRegistry* pxRegistry, const VZ_Vector3& vPosition,
                           bool bGrass) = nullptr;
    // The model's box; false when it has none.
    bool (*pfnBounds)(void* pxTreeModel, VZ_AABB* pxBox) = nullptr;
};

VZ_PopulateTreeHooks& PopulateTreeHooks();

struct VZ_PopulateParams {
    static constexpr float kMinCell = 0.1f;        // metres
    static constexpr int64_t kMaxCells = 4000000;  // a 2 km square at 1 m
    static constexpr int kMaxObjects = 200000;

    const VZ_SimpleLine* pxOutline = nullptr;  // closed ring, millimetres
    VZ_EntityRegistry* pxRegistry = nullptr;   // where the objects are filed (the course's)
    VZ_Model* pxModel = nullptr;               // placed as VZ_Obj3D or VZ_GrassObj3D
    const WCHAR* pszModelName = nullptr;       // the objects' stored model name
    void* pxTree = nullptr;                    // tree model, placed through PopulateTreeHooks()
    VZ_Obj2D* pxObject2D = nullptr;            // template of 2D objects
    float fSpacingMin = 1.0f, fSpacingMax = 2.0f;
    float fScaleMin = 1.0f, fScaleMax = 1.0f;
    INT iSizeRelative = 0;  // spacings are multiples of the object's footprint
    INT iGrass = 0;         // grass objects owned by the line
    VZ_Line* pxOwnerLine = nullptr;
    INT iUseRunningGenerator = 1;  // 0: run on iSeed and put the program-wide generator back
    int32_t iSeed = 0;
};

// The grid of a fill: cell size, jitter and counts (0 when nothing is placed).
struct VZ_PopulateGrid {
    float fCell = 0.0f, fJitter = 0.0f;
    int64_t iColumns = 0, iRows = 0;
};

// The grid PopulateArea walks for the parameters (the footprint read as the law does).
VZ_PopulateGrid PopulateGridFor(const VZ_PopulateParams& xParams);

// Fills the outline; calls pfnMade (when set) with every object made, in order. Returns the
// number of objects made.
int PopulateArea(const VZ_PopulateParams& xParams, const std::function<void(VZ_Entity*)>& pfnMade = {});

// Along a path of length fLength (pointAt gives the point at a distance): an object at the start
// and then after each random step in [spacing min, spacing max], never less than the minimum
// spacing (floored at kMinCell); nothing for a length of 0. Uses the running generator. Returns
// the number of objects made.
int PlaceObjectsAlong(const VZ_PopulateParams& xParams, float fLength, const std::function<VZ_Vector3(float)>& pointAt,
                      const std::function<void(VZ_Entity*)>& pfnMade = {});
}  // namespace VZR
