// Reads fuzzed bytes as a "TRIM" record and the mesh data behind it, as the course loader's
// node walk does, bounded by the bytes the section has left. A read that succeeds must give
// indices that name the mesh's vertices and batches that lie within its index data.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/VZ_FileStream.h"
#include "fuzz/VZFuzzScratch.h"
#include "terrain/VZ_TriMesh.h"
#include "terrain/VZ_TriMeshTestCourse.h"
#include "terrain/VZ_TriMesh_SaveData.h"

using namespace VZR;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::u16string scratch = FuzzSupport::ScratchPathFor("trimesh", ".bin");
    if (!FuzzSupport::WriteScratch(scratch, data, size)) return 0;
    static TriMeshTest::Course course;
    VZ_FileStream stream;
    if (!stream.OpenRead(scratch.c_str())) return 0;
    VZ_TriMesh_SaveData record;
    if (record.Read(&stream) && size >= static_cast<size_t>(VZ_TriMesh_SaveData::kSize)) {
        DWORD left = static_cast<DWORD>(size) - VZ_TriMesh_SaveData::kSize;
        VZ_TriMesh mesh(VZ_Vector3(-32, 0, -32), VZ_Vector3(32, 0, 32));
        if (mesh.Read(stream, record, course, left)) {
            const VZ_TriMeshGeometry& geometry = mesh.GetGeometry();
            for (DWORD index : geometry.m_xIndices) {
                if (index >= geometry.GetVertexCount()) std::abort();
            }
            for (const VZ_TriMeshBatch& batch : geometry.m_xSurfaces) {
                if (batch.uStartIndex + batch.uIndexCount > geometry.m_xIndices.size() || batch.uIndexCount % 3)
                    std::abort();
            }
        }
    }
    stream.Close();
    return 0;
}
