// VZ_ModelReader: fills a VZ_Model from a model file image, in either format (the layouts are
// in VZ_ModelFormat.h). Used by the model manager only; one reader per image. Every record it
// takes lies inside the image, and a model that names a vertex or bone it lacks, or whose
// sections come in an order that cannot be used, is refused (Read returns false and the
// manager destroys the model). Main thread.
#pragma once

#include <cstddef>
#include <vector>

#include "VZTypes.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {

class GeometryBuffer;
class VZ_Model;
class VZ_SoundWrapper;
class VZ_Texture;

class VZ_ModelReader {
public:
    VZ_ModelReader(VZ_Model& model, const BYTE* image, size_t size, DWORD loadFlags);

    bool ReadObject1File();
    bool ReadContainerFile();

private:
    bool ReadObject1Mesh(size_t& offset, size_t meshIndex, size_t meshCount);
    bool ReadObjectSection(size_t start, size_t length);
    bool ReadNestedSection(GeometryBuffer& mesh, DWORD id, size_t start, size_t length);
    bool ReadVertices(GeometryBuffer& mesh, const BYTE* records, size_t count);
    bool ReadFaces(GeometryBuffer& mesh, const BYTE* records, size_t count);
    bool ReadSkin(GeometryBuffer& mesh, const BYTE* records, size_t count);
    bool ReadTangents(GeometryBuffer& mesh, const BYTE* records, size_t count);
    // The mesh's faces name existing vertices; its skin names existing bones.
    bool CheckMesh(const GeometryBuffer& mesh, UINT vertexCount) const;
    void AddCollisionTriangle(DWORD a, DWORD b, DWORD c, bool twoSided);
    // A narrow name of at most 260 bytes, terminated.
    static void ReadName(char* out, const BYTE* in);
    VZ_Texture* LoadTexture(const char* name, bool skinned) const;
    static VZ_SoundWrapper* LoadSound(const char* name);

    VZ_Model& m_xModel;
    const BYTE* m_pImage;
    size_t m_uSize;
    DWORD m_dwLoadFlags;
    std::vector<VZ_Vector3> m_avPositions;  // of the mesh being read, for the collision test
    bool m_bVerticesRead = false;
};

}  // namespace VZR
