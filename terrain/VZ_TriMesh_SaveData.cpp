/*
 * Starts a mesh's record from its node: the south-west corner gives the origin, the width the
 * extent, and counts and heights stay zero.
 */
#include "terrain/VZ_TriMesh_SaveData.h"

#include "terrain/VZ_QTNode.h"
#include "terrain/VZ_QTNodeDetail.h"

namespace VZR {
VZ_TriMesh_SaveData::VZ_TriMesh_SaveData() : VZ_SaveData(kSize, "TRIM", kVersion) {}

VZ_TriMesh_SaveData::VZ_TriMesh_SaveData(const VZ_QTNode& xNode) : VZ_TriMesh_SaveData()
{
    m_xPayload.fOriginX = xNode.Corner(VZ_QT_SW).x;
    m_xPayload.fOriginZ = xNode.Corner(VZ_QT_SW).z;
    // A width of 63.6 becomes 64.1 and is stored as 64; truncation alone would give 63.
    m_xPayload.iExtent = QTDetail::TruncateToInt(xNode.GetWidth() + 0.5f);
}
}  // namespace VZR
