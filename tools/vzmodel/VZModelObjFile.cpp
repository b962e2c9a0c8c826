/*
 * Turns OBJ text into one indexed triangle mesh in a single pass over the lines, then fills in
 * missing normals from the finished faces. Positions, normals and texture coordinates gather in
 * separate lists, and each face corner picks a combination of them that becomes one mesh vertex. A
 * face can only use entries listed above it, since indices are resolved as its line is read. The
 * file reader loads the whole text and hands it to the text reader, so both report errors the same
 * way.
 */
#include "tools/vzmodel/VZModelObjFile.h"

#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace VZR::VZModel {

namespace {

// A 1-based (or negative, from the end) OBJ index into a list of size n; -1 when outside.
long Resolve(long index, size_t n)
{
    // With n = 8, index 8 and index -1 both give 7, while 9 and 0 fall outside and give -1.
    const long resolved = index < 0 ? static_cast<long>(n) + index : index - 1;
    return resolved >= 0 && resolved < static_cast<long>(n) ? resolved : -1;
}

}  // namespace

// Adds to the mesh as it reads, so after a failure the mesh keeps the vertices and faces read up
// to then.
bool ReadObj(const std::string& text, VZ_MeshSource& mesh, std::string& error)
{
    std::vector<VZ_Vector3> positions, normals;
    std::vector<std::pair<float, float>> uvs;
    std::map<std::string, WORD> materials;
    // Corners with the same position, texture and normal indices share one vertex; a difference in
    // any of the three makes a new one.
    std::map<std::tuple<long, long, long>, WORD> corners;
    WORD material = 0;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    auto fail = [&](const char* what) {
        error = "line " + std::to_string(number) + ": " + what;
        return false;
    };
    while (std::getline(lines, line)) {
        ++number;
        std::istringstream in(line);
        std::string kind;
        in >> kind;
        if (kind == "v") {
            VZ_Vector3 p{0, 0, 0};
            in >> p.x >> p.y >> p.z;
            positions.push_back(p);
        } else if (kind == "vn") {
            VZ_Vector3 n{0, 0, 0};
            in >> n.x >> n.y >> n.z;
            normals.push_back(n);
        } else if (kind == "vt") {
            float u = 0, v = 0;
            in >> u >> v;
            uvs.emplace_back(u, 1.0f - v);
        } else if (kind == "usemtl") {
            std::string name;
            in >> name;
            // The size is taken before the insertion, so the first name gets 0, the next 1, and a
            // repeated name keeps its number. Faces ahead of any usemtl also get 0.
            material = materials.emplace(name, static_cast<WORD>(materials.size())).first->second;
        } else if (kind == "f") {
            std::vector<WORD> polygon;
            std::string corner;
            while (in >> corner) {
                long p = 0, t = 0, n = 0;
                char slash;
                std::istringstream parts(corner);
                parts >> p;
                // Accepts 3, 3/2, 3//7 and 3/2/7; a part left out stays 0, which no valid OBJ
                // index uses.
                if (parts.peek() == '/') {
                    parts >> slash;
                    if (parts.peek() != '/') parts >> t;
                    if (parts.peek() == '/') parts >> slash >> n;
                }
                const long pi = Resolve(p, positions.size());
                // -2 marks an absent index and -1 a bad one, so only the latter fails.
                const long ti = t != 0 ? Resolve(t, uvs.size()) : -2;
                const long ni = n != 0 ? Resolve(n, normals.size()) : -2;
                if (pi < 0 || ti == -1 || ni == -1) return fail("index outside the lists");
                auto found = corners.find({pi, ti, ni});
                if (found == corners.end()) {
                    if (mesh.vertices.size() >= 65535) return fail("more than 65535 vertices");
                    // A zero normal marks the vertex for the pass after the loop.
                    ModelFormat::VZ_Obj3Vertex v{positions[pi], ni >= 0 ? normals[ni] : VZ_Vector3(0, 0, 0),
                                                 ti >= 0 ? uvs[ti].first : 0.0f, ti >= 0 ? uvs[ti].second : 0.0f};
                    mesh.vertices.push_back(v);
                    found =
                        corners.emplace(std::make_tuple(pi, ti, ni), static_cast<WORD>(mesh.vertices.size() - 1)).first;
                }
                polygon.push_back(found->second);
            }
            if (polygon.size() < 3) return fail("a face needs three corners");
            // Corners 0 1 2 3 give triangles 0 1 2 and 0 2 3, keeping the polygon's winding.
            for (size_t k = 1; k + 1 < polygon.size(); ++k)
                mesh.faces.push_back({{polygon[0], polygon[k], polygon[k + 1]}, material});
        }
    }
    // Corners without a normal take the normals of the faces they belong to.
    for (const VZ_FaceRecord& f : mesh.faces) {
        auto& a = mesh.vertices[f.awIndex[0]];
        auto& b = mesh.vertices[f.awIndex[1]];
        auto& c = mesh.vertices[f.awIndex[2]];
        VZ_Vector3 n;
        VZ_Vector3::Cross(n, b.vPosition - a.vPosition, c.vPosition - a.vPosition);
        n.Normalise();
        for (auto* v : {&a, &b, &c})
            if (v->vNormal.LengthSquared() == 0.0f || v->vNormal == n) v->vNormal = n;
    }
    return true;
}

bool ReadObjFile(const std::string& path, VZ_MeshSource& mesh, std::string& error)
{
    std::ifstream file(path);
    if (!file) {
        error = "cannot open " + path;
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    return ReadObj(text.str(), mesh, error);
}

}  // namespace VZR::VZModel
