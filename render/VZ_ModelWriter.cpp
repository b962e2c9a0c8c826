/*
 * Turns mesh and clip sources into the bytes of a model file. Each writer appends to one growing
 * byte vector through the Put helpers, in the order the format lays its fields out, and returns
 * it; the disk is touched by SaveFile alone. Format 1 is a flat run of records without section
 * lengths, so order and counts are what tell them apart. Format 2 nests tagged sections, whose
 * lengths and nested count are known only afterwards: those words go out as 0 and are patched by
 * offset. An animation block is built on its own and embedded whole.
 */
#include "render/VZ_ModelWriter.h"

#include <cstring>

#include "foundation/VZ_FileContainer.h"
#include "foundation/VZ_FileStream.h"
#include "render/VZ_Animation.h"

namespace VZR::VZ_ModelWriter {

using namespace ModelFormat;

namespace {

// Copies the value's bytes as they lie in memory, so T has to be trivially copyable, and its
// layout, padding included, becomes the layout in the file.
template <class T> void Put(std::vector<BYTE>& out, const T& value)
{
    const BYTE* p = reinterpret_cast<const BYTE*>(&value);
    out.insert(out.end(), p, p + sizeof(T));
}

// Writes no count: the caller puts one first or relies on one the file already holds.
template <class T> void PutAll(std::vector<BYTE>& out, const std::vector<T>& values)
{
    for (const T& value : values) Put(out, value);
}

// The field is zero-filled and at most kNameSize - 1 characters are copied, so a long name is cut
// and the last byte stays 0.
void PutName(std::vector<BYTE>& out, const std::string& name)
{
    char field[kNameSize] = {};
    std::strncpy(field, name.c_str(), kNameSize - 1);
    out.insert(out.end(), field, field + kNameSize);
}

// The parameter converts the argument to a DWORD, so a size or an enumerator takes exactly four
// bytes; Put alone would write as many as the argument's own type has.
void PutWord(std::vector<BYTE>& out, DWORD value)
{
    Put(out, value);
}

// Overwrites a word written earlier, so at + 4 must not pass the end. The offset need not be a
// multiple of four, hence memcpy.
void PatchWord(std::vector<BYTE>& out, size_t at, DWORD value)
{
    std::memcpy(out.data() + at, &value, 4);
}

// A nested section: header, then what body writes; the length is patched in afterwards.
template <class Body> void Section(std::vector<BYTE>& out, DWORD id, DWORD& count, Body body)
{
    // An offset, not a pointer: body appends to the same vector, which may reallocate.
    const size_t start = out.size();
    PutWord(out, kFileSectionMagic);
    PutWord(out, id);
    PutWord(out, 0);
    body();
    // The length includes the 12 header bytes: two 76-byte bones behind their count word give 12 +
    // 4 + 152 = 168.
    PatchWord(out, start + 8, static_cast<DWORD>(out.size() - start));
    ++count;
}

template <class T> void CountedSection(std::vector<BYTE>& out, DWORD id, DWORD& count, const std::vector<T>& records)
{
    // An empty list leaves no section at all and does not raise count.
    if (records.empty()) return;
    Section(out, id, count, [&] {
        PutWord(out, static_cast<DWORD>(records.size()));
        PutAll(out, records);
    });
}

}  // namespace

std::vector<BYTE> WriteAnimationBlock(const VZ_AnimationSource& clip)
{
    std::vector<BYTE> out;
    PutWord(out, VZ_Animation::kTag);
    PutWord(out, 1);
    PutWord(out, clip.bEvents ? VZ_Animation::kEventWords : 0);
    PutWord(out, static_cast<DWORD>(clip.iBoneCount));
    PutWord(out, static_cast<DWORD>(clip.frames.size()));
    PutWord(out, clip.dwFramesPerSecond);
    PutWord(out, static_cast<DWORD>(clip.tracks.size()));
    for (const VZ_AnimationSource::Frame& frame : clip.frames) {
        if (clip.bEvents) PutWord(out, frame.dwEvents);
        Put(out, frame.vRootPosition);
        Put(out, frame.fRootYaw);
        // Exactly iBoneCount rotations go out, identity for missing ones and extras dropped, so
        // frames of a clip are equal in size: with events and two bones, 4 + 12 + 4 + 2 * 16 = 52
        // bytes.
        for (int b = 0; b < clip.iBoneCount; ++b)
            Put(out, static_cast<size_t>(b) < frame.rotations.size() ? frame.rotations[b] : VZ_Quaternion::Identity());
    }
    for (const VZ_AnimationSource::Track& track : clip.tracks) {
        out.insert(out.end(), track.header, track.header + 32);
        // Likewise one position per frame of the clip, zero where the track is short.
        for (size_t f = 0; f < clip.frames.size(); ++f)
            Put(out, f < track.positions.size() ? track.positions[f] : VZ_Vector3(0.0f, 0.0f, 0.0f));
    }
    return out;
}

std::vector<BYTE> WriteObject1(const std::vector<const VZ_MeshSource*>& meshes, DWORD fileFlags)
{
    std::vector<BYTE> out;
    VZ_Obj1FileHeader header{};
    header.dwMagic = kMagicObj1;
    header.dwFlags = fileFlags;
    header.dwMeshCount = static_cast<DWORD>(meshes.size());
    if (!meshes.empty()) std::strncpy(header.szSound, meshes[0]->sound.c_str(), kNameSize - 1);
    Put(out, header);
    for (const VZ_MeshSource* mesh : meshes) {
        // Runs of faces of one material become the groups.
        std::vector<DWORD> groups;
        for (size_t f = 0; f < mesh->faces.size(); ++f) {
            // A material that comes back later opens a new group: 0, 0, 1, 1, 0 gives lengths 2,
            // 2, 1. The f == 0 test comes first because faces[f - 1] does not exist there.
            if (f == 0 || mesh->faces[f].wMaterial != mesh->faces[f - 1].wMaterial) groups.push_back(0);
            ++groups.back();
        }
        VZ_Obj1MeshHeader meshHeader{};
        meshHeader.dwSkinned = mesh->IsSkinned() ? 1 : 0;
        // Vertex and texture counts are stored in 16 bits, so a mesh must stay within 65535 of
        // each.
        meshHeader.wVertexCount = static_cast<WORD>(mesh->vertices.size());
        meshHeader.wTextureCount = static_cast<WORD>(mesh->diffuse.size());
        meshHeader.dwGroupCount = static_cast<DWORD>(groups.size());
        Put(out, meshHeader);
        if (mesh->IsSkinned()) {
            PutWord(out, static_cast<DWORD>(mesh->bones.size()));
            PutAll(out, mesh->bones);
        }
        for (const std::string& name : mesh->diffuse) PutName(out, name);
        for (const VZ_Obj3Vertex& v : mesh->vertices) Put(out, VZ_Obj1Vertex{v.vPosition, v.vNormal, v.fU, v.fV, 0});
        // No count precedes the skin, so it needs exactly one record per vertex.
        if (mesh->IsSkinned()) PutAll(out, mesh->skin);
        PutAll(out, groups);
        PutAll(out, mesh->faces);
    }
    return out;
}

std::vector<BYTE> WriteContainer(const VZ_MeshSource& mesh)
{
    std::vector<BYTE> out;
    PutWord(out, kFileContainerMagic);
    PutWord(out, 1);
    PutWord(out, 0);
    PutWord(out, 16);
    // Section requires a counter; this one is not written, since the header above already holds 1.
    DWORD topCount = 0;
    Section(out, kObjectSection, topCount, [&] {
        VZ_Obj3SectionHead head{};
        head.dwTag = kTagObj3;
        head.dwFlags = mesh.dwObjectFlags | (mesh.IsSkinned() ? DWORD{kObjectSkinned} : DWORD{0});
        Put(out, head);
        const size_t nestedHeader = out.size();
        PutWord(out, kFileContainerMagic);
        PutWord(out, 0);
        PutWord(out, 0);
        PutWord(out, 0);
        DWORD n = 0;
        // Bones first, so the vertices are read as skinned vertices.
        CountedSection(out, kBones, n, mesh.bones);
        CountedSection(out, kVertices, n, mesh.vertices);
        CountedSection(out, kFaces, n, mesh.faces);
        CountedSection(out, kSkin, n, mesh.skin);
        CountedSection(out, kTangentFrames, n, mesh.tangents);
        for (const auto& [id, names] : {std::pair{kDiffuseTexture, &mesh.diffuse}, std::pair{kBumpTexture, &mesh.bump},
                                        std::pair{kSpecularTexture, &mesh.specular}})
            for (const std::string& name : *names) Section(out, id, n, [&] { PutName(out, name); });
        CountedSection(out, kNamedPoints, n, mesh.namedPoints);
        if (!mesh.sound.empty()) Section(out, kImpactSound, n, [&] { PutName(out, mesh.sound); });
        for (const VZ_MeshSource::Animation& animation : mesh.animations)
            Section(out, kAnimation, n, [&] {
                WCHAR name[kNameSize] = {};
                // Stops one short of the field, so a long name is cut and still ends in a zero.
                for (size_t i = 0; i < animation.name.size() && i + 1 < kNameSize; ++i) name[i] = animation.name[i];
                out.insert(out.end(), reinterpret_cast<const BYTE*>(name),
                           reinterpret_cast<const BYTE*>(name + kNameSize));
                const std::vector<BYTE> block = WriteAnimationBlock(animation.clip);
                out.insert(out.end(), block.begin(), block.end());
            });
        if (!mesh.physics.empty())
            Section(out, kPhysicsValues, n, [&] {
                // This count is in bytes, not values: three floats give 12.
                PutWord(out, static_cast<DWORD>(mesh.physics.size() * 4));
                PutAll(out, mesh.physics);
            });
        // A flag decides, not the value, so a reference of 0 can be written too.
        if (mesh.bAlphaReference) Section(out, kAlphaReference, n, [&] { PutWord(out, mesh.dwAlphaReference); });
        // Has to follow the last nested section, when n is final.
        PatchWord(out, nestedHeader + 4, n);
    });
    return out;
}

bool SaveFile(const WCHAR* path, const std::vector<BYTE>& bytes)
{
    VZ_FileStream stream;
    if (!stream.OpenWrite(path)) return false;
    // After a short write the stream is discarded instead of closed, so the incomplete file does
    // not replace the one at path.
    if (stream.Write(bytes.data(), static_cast<DWORD>(bytes.size())) != bytes.size()) {
        stream.Discard();
        return false;
    }
    return stream.Close();
}

}  // namespace VZR::VZ_ModelWriter
