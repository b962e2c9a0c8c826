// What placed objects need of the program around them, in one program-wide record: where
// object models are looked up, the object draw distance, whether the editor is the top state
// (objects without a model then show the placeholder), the view fading that the golf ball
// drives, and the calls down to the course for the terrain and the water.
//
// The layers above fill it in: start-up sets the folders and the placeholder, the options set
// the draw distance, the round sets the fade values each frame, the course installs the
// terrain and water hooks. Every hook may be null (tools, tests); callers then take the
// documented fallback. Main thread only.
#pragma once

#include <string>

#include "foundation/VZ_AABB.h"
#include "foundation/VZ_Vector3.h"
#include "foundation/VZ_ViewProbe.h"

namespace VZR {
class VZ_Model;

struct VZ_PlacedServices {
    // Folder of object models, relative to the working folder (the model manager's folder
    // argument); "Objects".
    std::u16string m_sObjectsFolder = u"Objects";
    // The editor's course state is the top state of the application.
    bool m_bEditorActive = false;
    // The editor is in its Surface mode: water outlines are traced at height 0.
    bool m_bEditorSurfaceMode = false;
    // The editor is in its Height mode (water marker handles shown), shows water markers, and
    // shows areas as outlines only.
    bool m_bEditorHeightMode = false;
    bool m_bShowWaterMarkers = true;
    bool m_bAreasAsOutlines = false;
    // The model drawn for objects whose model is missing, in the editor only; borrowed.
    VZ_Model* m_pxPlaceholderModel = nullptr;

    // View fading: objects between the camera and the ball are drawn see-through.
    bool m_bViewFadeEnabled = false;
    VZ_AABB m_xFadeBox;
    // The probe segment itself is the program-wide view probe (GetViewProbe).
    bool m_bFadeProbeSet = false;
    float m_fFadeProbeRadius = 0.0f;
    float m_fFadeAlpha = 1.0f;

    // The course's box (water marker handles, frame of the water search).
    VZ_AABB m_xCourseBox;

    // Terrain height at (x, z), metres; false (and 0) when there is no terrain there.
    bool (*m_pfnTerrainHeight)(float x, float z, float* pfHeight) = nullptr;
    // Terrain normal at (x, z); false when there is no terrain.
    bool (*m_pfnTerrainNormal)(float x, float z, VZ_Vector3* pvNormal) = nullptr;
    // Water level at a point when a water body of the course holds it.
    bool (*m_pfnWaterLevelAt)(const VZ_Vector3& vPoint, float* pfLevel) = nullptr;

    // Object draw distance in metres (default 1000); the squared value is kept with it.
    void SetObjectDrawDistance(float fMetres)
    {
        m_fObjectDrawDistance = fMetres;
        m_fObjectDrawDistanceSq = fMetres * fMetres;
    }
    float GetObjectDrawDistance() const { return m_fObjectDrawDistance; }
    float GetObjectDrawDistanceSq() const { return m_fObjectDrawDistanceSq; }

    void SetViewFadeProbe(const VZ_Vector3& vStart, const VZ_Vector3& vEnd, float fRadius)
    {
        SetViewProbe(vStart, vEnd);
        m_fFadeProbeRadius = fRadius;
        m_bFadeProbeSet = true;
    }

    // The terrain height, 0 without terrain.
    float TerrainHeight(float x, float z) const
    {
        float h = 0.0f;
        return m_pfnTerrainHeight && m_pfnTerrainHeight(x, z, &h) ? h : 0.0f;
    }

private:
    float m_fObjectDrawDistance = 1000.0f;
    float m_fObjectDrawDistanceSq = 1000000.0f;
};

VZ_PlacedServices& PlacedServices();
}  // namespace VZR
