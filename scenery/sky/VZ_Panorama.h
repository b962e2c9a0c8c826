// VZ_Panorama: the course's distant scenery, a band model ("panorama.vq2") round the camera
// wrapped with the course's scenery picture, turned by the course's angle, as tall as the
// picture's proportions ask, lit from the sun and drawn behind everything at the far plane.
// Holds one reference to the model (given by the loader). The picture and its placement come
// from the course through VZ_PanoramaSettings. Main thread.
#pragma once

namespace VZR {

class VZ_Model;
struct VZ_PanoramaSettings;

class VZ_Panorama {
public:
    VZ_Panorama() = default;
    ~VZ_Panorama() { ReleaseModel(); }
    VZ_Panorama(const VZ_Panorama&) = delete;
    VZ_Panorama& operator=(const VZ_Panorama&) = delete;

    void SetModel(VZ_Model* model);
    void ReleaseModel();
    VZ_Model* GetModel() const { return m_pxModel; }
    void SetSettings(const VZ_PanoramaSettings* settings) { m_pxSettings = settings; }

    // Outside the reflection pass: at depth 1.0, without depth writes, then the states back.
    void RenderAtFarPlane(bool reflection);
    void Render(bool reflection);

    // The band's height for a picture: its aspect round a circumference of 2 pi x 1000.
    static float HeightScale(unsigned width, unsigned height, float heightFactor);

private:
    VZ_Model* m_pxModel = nullptr;
    const VZ_PanoramaSettings* m_pxSettings = nullptr;
};

}  // namespace VZR
