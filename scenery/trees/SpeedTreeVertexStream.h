// SpeedTreeVertexStream: copies a computed tree model's geometry once into the device buffers
// and arrays the tree effect reads, with per-level index ranges. Each operation returns true
// when the model has that part. The application owns the one stream and hands it to the
// engine, which tells it the wind's leaf-angle and matrix counts. Main thread only.
#pragma once

namespace VZR {

class SpeedTreeObject;

class SpeedTreeVertexStream {
public:
    virtual ~SpeedTreeVertexStream() = default;
    virtual bool Branches(SpeedTreeObject& xModel) = 0;
    virtual bool Fronds(SpeedTreeObject& xModel) = 0;
    virtual bool LeafCards(SpeedTreeObject& xModel) = 0;
    virtual bool LeafMeshes(SpeedTreeObject& xModel) = 0;
    virtual bool Billboards(SpeedTreeObject& xModel) = 0;

    void SetCounts(int iLeafAngles, int iWindMatrices)
    {
        m_iLeafAngles = iLeafAngles > 0 ? iLeafAngles : 1;
        m_iWindMatrices = iWindMatrices > 0 ? iWindMatrices : 1;
    }
    int GetLeafAngleCount() const { return m_iLeafAngles; }
    float m_afLeafAngleScalars[2] = {1.0f, 1.0f};

protected:
    int m_iLeafAngles = 3;
    int m_iWindMatrices = 3;
};

}  // namespace VZR
