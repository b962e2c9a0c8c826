// The model tool's Wavefront reader and mesh building.
#include "tools/vzmodel/VZModelObjFile.h"

#include <gtest/gtest.h>

#include "tools/vzmodel/VZModelContent.h"
#include "tools/vzmodel/VZModelGolfer.h"
#include "tools/vzmodel/VZModelMesh.h"

namespace VZR::VZModel {
namespace {

TEST(ObjFile, PolygonsMaterialsAndSharedCorners)
{
    // No vn lines are given, so the reader must supply normals itself. The second face counts back
    // from the latest vertex: with four read, -4, -2 and -1 are vertices 1, 3 and 4.
    const std::string text =
        "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvt 1 1\nusemtl a\nf 1/1 2/1 3/2 4/2\nusemtl b\nf -4 -2 -1\n";
    VZ_MeshSource mesh;
    std::string error;
    ASSERT_TRUE(ReadObj(text, mesh, error)) << error;
    // The quad splits into two triangles and the second face adds one. ASSERT stops here on a
    // mismatch, since faces[2] is indexed below.
    ASSERT_EQ(mesh.faces.size(), 3u);
    EXPECT_EQ(mesh.faces[0].wMaterial, 0);
    EXPECT_EQ(mesh.faces[2].wMaterial, 1);
    EXPECT_EQ(mesh.vertices.size(), 7u);   // four with texture corners, three more without
    EXPECT_EQ(mesh.vertices[2].fV, 0.0f);  // flipped to top-down
    // Derived from the winding: edges (1,0,0) and (1,1,0) cross to +Z.
    EXPECT_EQ(mesh.vertices[0].vNormal, VZ_Vector3(0, 0, 1));
}

TEST(ObjFile, BadInputNamesTheLine)
{
    // In turn: a face naming vertices 2 and 3 when one exists, a face with two corners, and a face
    // whose texture corner exists but whose position doesn't.
    const struct {
        const char* text;
        const char* line;
    } cases[] = {{"v 0 0 0\nf 1 2 3\n", "line 2"},
                 {"v 0 0 0\nv 1 0 0\nf 1 2\n", "line 3"},
                 {"vt 0 0\nf 1/1 1/1 1/1\n", "line 2"}};
    for (const auto& c : cases) {
        VZ_MeshSource mesh;
        std::string error;
        EXPECT_FALSE(ReadObj(c.text, mesh, error));
        EXPECT_NE(error.find(c.line), std::string::npos) << error;
    }
}

TEST(ModelContent, ClosedShapesFaceOutwards)
{
    // Every face's winding agrees with its vertex normals, so back-face culling keeps the
    // outside of each shape.
    for (const VZ_MeshSource& mesh :
         {Sphere(1.0f, 8, 12), Cylinder(1.0f, 2.0f, 12, true), Box(1, 2, 3), MakeTee(), MakeGolfer()}) {
        // An empty mesh would pass the loop below without checking anything.
        ASSERT_FALSE(mesh.faces.empty());
        for (const VZ_FaceRecord& f : mesh.faces) {
            const auto& a = mesh.vertices[f.awIndex[0]];
            const auto& b = mesh.vertices[f.awIndex[1]];
            const auto& c = mesh.vertices[f.awIndex[2]];
            VZ_Vector3 face;
            VZ_Vector3::Cross(face, b.vPosition - a.vPosition, c.vPosition - a.vPosition);
            // Left unnormalised, as only the sign of the dot product matters.
            const VZ_Vector3 n = a.vNormal + b.vNormal + c.vNormal;
            // Zero is allowed, so a triangle without area, whose cross product is zero, passes.
            EXPECT_GE(face.x * n.x + face.y * n.y + face.z * n.z, 0.0f);
        }
    }
    const VZ_MeshSource golfer = MakeGolfer();
    // Skin and tangents run parallel to the vertices, one entry for each.
    EXPECT_EQ(golfer.skin.size(), golfer.vertices.size());
    EXPECT_EQ(golfer.tangents.size(), golfer.vertices.size());
    EXPECT_EQ(MakeFlagstick().bones.size(), 4u);
}

}  // namespace
}  // namespace VZR::VZModel
