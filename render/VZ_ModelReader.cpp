/*
 * Turns the bytes of a model file, already in memory, into the meshes, bounds, collision mesh,
 * textures, sounds and animations of a VZ_Model. Format 1 is one run of records read with a moving
 * offset; format 2 is a container whose object section holds nested sections, each handed to a
 * reader by its id. Counts and lengths are checked against the bytes left before their records are
 * read. The positions of the current mesh are kept aside for building collision triangles, so
 * vertices must be read before faces for that. A false result can leave the model partly filled,
 * and the caller must drop it.
 */
#include "render/VZ_ModelReader.h"

#include <algorithm>
#include <cstring>

#include "foundation/VZ_CollisionMesh.h"
#include "foundation/VZ_SoundManager.h"
#include "foundation/VZ_StringUtils.h"
#include "render/GeometryBuffer.h"
#include "render/VZ_Model.h"
#include "render/VZ_ModelFormat.h"
#include "render/VZ_ModelManager.h"
#include "render/VZ_TextureManager.h"

namespace VZR {

using namespace ModelFormat;

namespace {

// Appends one vertex to the mesh's arrays (and a skinned vertex when the mesh is skinned).
void AppendVertex(GeometryBuffer& mesh, const VZ_Vector3& position, const VZ_Vector3& normal, float u, float v)
{
    mesh.AddPosition(position);
    mesh.AddNormal(normal);
    // The callers have no colour to pass, so each vertex gets opaque white.
    mesh.AddColour(0xFFFFFFFF);
    const float uv[2] = {u, v};
    mesh.AddTexCoords(0, uv, 2);
    // In a skinned mesh the two lists grow together, so vertex v has the same number in both.
    // ReadTangents relies on this, and it is why the skinned flag must be set before the first
    // vertex.
    if (!mesh.IsSkinned()) return;
    // Zeroed first: the tangent and binormal stay zero unless ReadTangents fills them in later.
    VZ_SkinnedVertex skinned{};
    skinned.vPosition = position;
    skinned.vNormal = normal;
    skinned.fU = u;
    skinned.fV = v;
    mesh.AddSkinnedVertex(skinned);
}

}  // namespace

// Only the pointer to the image is kept, so the bytes must outlive the reader.
VZ_ModelReader::VZ_ModelReader(VZ_Model& model, const BYTE* image, size_t size, DWORD loadFlags)
    : m_xModel(model), m_pImage(image), m_uSize(size), m_dwLoadFlags(loadFlags)
{
}

// The caller must have checked that kNameSize bytes are there. A name may fill its field without a
// closing zero, so the last byte is overwritten with one, and a full field loses its last
// character.
void VZ_ModelReader::ReadName(char* out, const BYTE* in)
{
    std::memcpy(out, in, kNameSize);
    out[kNameSize - 1] = 0;
}

// Gives null when there is no texture manager or the name is empty. Callers pass that null on to
// the mesh and do not treat it as a bad file.
VZ_Texture* VZ_ModelReader::LoadTexture(const char* name, bool skinned) const
{
    VZ_TextureManager* textures = TGlobal<VZ_TextureManager>::Get();
    if (textures == nullptr || name[0] == 0) return nullptr;
    WCHAR wide[kNameSize];
    NarrowToWide(wide, name, static_cast<int>(kNameSize));
    // The flag depends on the mesh being skinned at the moment of the call, so bones that make a
    // mesh skinned only affect textures read after them.
    return textures->GetInFolder(wide, textures->GetTexturesFolder(),
                                 skinned ? DWORD{VZ_TextureManager::kDeviceLimit} : DWORD{0});
}

// As with textures, a missing manager or an empty name gives null and the model still loads.
VZ_SoundWrapper* VZ_ModelReader::LoadSound(const char* name)
{
    VZ_SoundManager* sounds = VZ_SoundManager::Get();
    if (sounds == nullptr || name[0] == 0) return nullptr;
    WCHAR wide[kNameSize];
    NarrowToWide(wide, name, static_cast<int>(kNameSize));
    return sounds->LoadFromFolder(wide, 0x20010, sounds->GetSoundsFolder(), 4);
}

// Drops triangles that have no area, as they have no normal to collide with. The drawn mesh keeps
// them, so its face count can be larger than the collision mesh's.
void VZ_ModelReader::AddCollisionTriangle(DWORD a, DWORD b, DWORD c, bool twoSided)
{
    if (!m_xModel.m_pxCollisionMesh || a == b || b == c || a == c) return;
    // CheckMesh only runs once all faces are read, so a bad index gets this far and must not be
    // used to read a position.
    if (a >= m_avPositions.size() || b >= m_avPositions.size() || c >= m_avPositions.size()) return;
    const VZ_Vector3& pa = m_avPositions[a];
    const VZ_Vector3& pb = m_avPositions[b];
    const VZ_Vector3& pc = m_avPositions[c];
    // Different indices can still name the same point, since vertices at one corner are stored
    // several times.
    if (pa == pb || pb == pc || pa == pc) return;
    VZ_Vector3 normal;
    VZ_Vector3::Cross(normal, pb - pa, pc - pa);
    normal.Normalise();
    // A usable normal has length 1 after normalising. Three points on one line have a zero cross
    // product and are dropped here.
    if (normal.LengthSquared() < 0.0001f) return;
    m_xModel.m_pxCollisionMesh->AddTri({{pa, pb, pc}});
    // Swapping b and c turns the winding round, so the copy faces the other way.
    if (twoSided) m_xModel.m_pxCollisionMesh->AddTri({{pa, pc, pb}});
}

bool VZ_ModelReader::CheckMesh(const GeometryBuffer& mesh, UINT vertexCount) const
{
    // Indices are still in the collected array here (checked before FinishIndices).
    GeometryBuffer& writable = const_cast<GeometryBuffer&>(mesh);
    // Valid indices run from 0 to vertexCount - 1; a mesh without vertices can have no indices at
    // all.
    for (DWORD index : writable.Indices())
        if (index >= vertexCount) return false;
    if (!mesh.IsSkinned()) return true;
    const size_t bones = mesh.GetBones().size();
    // Only the slots in use are checked, so the others may hold anything. AddSkinRecord has
    // already limited the count to 4, which bounds j.
    for (const VZ_SkinRecord& record : mesh.GetSkin())
        for (int j = 0; j < record.iInfluences; ++j)
            if (record.auBones[j] >= bones) return false;
    return true;
}

// --- Format 1 ------------------------------------------------------------------------------------

bool VZ_ModelReader::ReadObject1File()
{
    if (m_uSize < sizeof(VZ_Obj1FileHeader)) return false;
    const auto header = ReadAt<VZ_Obj1FileHeader>(m_pImage);
    m_xModel.m_dwFileFlags = header.dwFlags;
    if ((header.dwFlags & VZ_Model::kFileFlagSound) != 0) {
        char name[kNameSize];
        ReadName(name, m_pImage + offsetof(VZ_Obj1FileHeader, szSound));
        m_xModel.SetImpactSound(LoadSound(name));
    }
    // The size check at the top makes the subtraction below safe from wrapping below zero.
    size_t offset = sizeof(VZ_Obj1FileHeader);
    // Every mesh takes at least its header: the count cannot ask for more meshes than that.
    if (header.dwMeshCount > (m_uSize - offset) / sizeof(VZ_Obj1MeshHeader)) return false;
    for (size_t i = 0; i < header.dwMeshCount; ++i)
        m_xModel.m_apxMeshes.push_back(std::make_unique<GeometryBuffer>(256));
    // Meshes follow each other without an index, so each call moves the offset to where the next
    // one starts, and one bad mesh ends the file.
    for (size_t i = 0; i < header.dwMeshCount; ++i)
        if (!ReadObject1Mesh(offset, i, header.dwMeshCount)) return false;
    return true;
}

bool VZ_ModelReader::ReadObject1Mesh(size_t& offset, size_t meshIndex, size_t meshCount)
{
    GeometryBuffer& mesh = *m_xModel.m_apxMeshes[meshIndex];
    // The offset only moves past bytes that have been checked, so it never exceeds the size and
    // this subtraction cannot wrap.
    auto remaining = [&]() { return m_uSize - offset; };
    if (remaining() < sizeof(VZ_Obj1MeshHeader)) return false;
    const auto header = ReadAt<VZ_Obj1MeshHeader>(m_pImage + offset);
    offset += sizeof(VZ_Obj1MeshHeader);
    const UINT vertexCount = header.wVertexCount;
    mesh.SetFileVertexCount(vertexCount);
    mesh.SetSkinned(header.dwSkinned != 0);

    // Bones stand before textures and vertices, and only skinned meshes have them, along with the
    // skin records after the vertices.
    if (mesh.IsSkinned()) {
        if (remaining() < 4) return false;
        const DWORD bones = ReadAt<DWORD>(m_pImage + offset);
        offset += 4;
        // The count is compared by division, because multiplying a 32-bit count by the record size
        // could overflow where size_t has 32 bits.
        if (bones > remaining() / sizeof(VZ_BoneRecord)) return false;
        for (DWORD b = 0; b < bones; ++b, offset += sizeof(VZ_BoneRecord))
            mesh.AddBone(ReadAt<VZ_BoneRecord>(m_pImage + offset));
    }
    if (static_cast<size_t>(header.wTextureCount) * kNameSize > remaining()) return false;
    for (UINT t = 0; t < header.wTextureCount; ++t, offset += kNameSize) {
        char name[kNameSize];
        ReadName(name, m_pImage + offset);
        mesh.AddDiffuseTexture(LoadTexture(name, mesh.IsSkinned()));
    }

    if (static_cast<size_t>(vertexCount) * sizeof(VZ_Obj1Vertex) > remaining()) return false;
    // The model's bounds come from the first mesh alone; later meshes do not widen them.
    if (meshIndex == 0) m_xModel.m_xBounds.Reset();
    // Face indices count from the start of their own mesh, so the positions of the mesh before
    // must go.
    m_avPositions.clear();
    for (UINT v = 0; v < vertexCount; ++v, offset += sizeof(VZ_Obj1Vertex)) {
        const auto vertex = ReadAt<VZ_Obj1Vertex>(m_pImage + offset);
        if (meshIndex == 0) m_xModel.m_xBounds.AddPoint(vertex.vPosition);
        m_avPositions.push_back(vertex.vPosition);
        AppendVertex(mesh, vertex.vPosition, vertex.vNormal, vertex.fU, vertex.fV);
    }
    if (mesh.IsSkinned()) {
        if (static_cast<size_t>(vertexCount) * sizeof(VZ_SkinRecord) > remaining()) return false;
        for (UINT v = 0; v < vertexCount; ++v, offset += sizeof(VZ_SkinRecord)) {
            // An influence count outside 1..4 is read as the nearest of them (AddSkinRecord).
            mesh.AddSkinRecord(ReadAt<VZ_SkinRecord>(m_pImage + offset));
        }
    }

    if (remaining() / 4 < header.dwGroupCount) return false;
    const BYTE* groups = m_pImage + offset;
    offset += static_cast<size_t>(header.dwGroupCount) * 4;
    // Summed in 64 bits: sizes of 0xFFFFFFFF, 4 and 4 give 4294967303 and are refused below, while
    // 32 bits would wrap to 7.
    UINT64 triangles = 0;
    for (DWORD g = 0; g < header.dwGroupCount; ++g) triangles += ReadAt<DWORD>(groups + 4 * g);
    if (triangles > remaining() / sizeof(VZ_FaceRecord)) return false;

    // Collision is taken from the last mesh only. In a file with one mesh, the drawn mesh is also
    // the collision mesh.
    const bool last = meshIndex + 1 == meshCount;
    const bool collision = last && (m_dwLoadFlags & VZ_ModelManager::kNoCollision) == 0;
    if (collision) m_xModel.m_pxCollisionMesh = std::make_unique<VZ_CollisionMesh>(static_cast<int>(triangles), 1.0f);
    UINT64 before = 0;
    for (DWORD g = 0; g < header.dwGroupCount; ++g) {
        const DWORD count = ReadAt<DWORD>(groups + 4 * g);
        // A group becomes one batch, with starts and counts in indices: groups of 4, 4 and 4 faces
        // start at 0, 12 and 24 with 12 each. The material of 0 holds only until the faces are
        // read.
        mesh.AddBatch(static_cast<UINT>(3 * before), 3 * count, 0);
        for (DWORD f = 0; f < count; ++f, offset += sizeof(VZ_FaceRecord)) {
            const auto face = ReadAt<VZ_FaceRecord>(m_pImage + offset);
            // Each face overwrites the batch's material, so the last face of the group decides it.
            // The cast makes it signed: 0xFFFF becomes -1.
            mesh.Batches().back().iMaterial = static_cast<SHORT>(face.wMaterial);
            for (WORD index : face.awIndex) mesh.AddIndex(index);
            if (collision)
                AddCollisionTriangle(face.awIndex[0], face.awIndex[1], face.awIndex[2],
                                     (m_dwLoadFlags & VZ_ModelManager::kTwoSidedCollision) != 0);
        }
        before += count;
    }
    // The indices are checked before the mesh is finished, while CheckMesh can still find them in
    // the collected list.
    if (!CheckMesh(mesh, vertexCount)) return false;
    mesh.FinishVertices();
    mesh.FinishIndices(GeometryBuffer::kIndex32);
    return true;
}

// --- Format 2 ------------------------------------------------------------------------------------

bool VZ_ModelReader::ReadContainerFile()
{
    if (m_uSize < sizeof(FileContainerHeader)) return false;
    const auto header = ReadAt<FileContainerHeader>(m_pImage);
    // This offset comes straight from the file and may be any value, so the loop tests it against
    // the size before subtracting.
    size_t offset = header.dwFirstSection;
    for (DWORD s = 0; s < header.dwSectionCount; ++s) {
        if (offset > m_uSize || m_uSize - offset < sizeof(FileSectionHeader)) return false;
        const auto section = ReadAt<FileSectionHeader>(m_pImage + offset);
        // A section shorter than its header would read the same bytes again and again.
        if (section.dwMagic != kFileSectionMagic || section.dwLength < sizeof(FileSectionHeader) ||
            section.dwLength > m_uSize - offset)
            return false;
        // Sections with other ids are stepped over by their length.
        if (section.dwID == kObjectSection && !ReadObjectSection(offset, section.dwLength)) return false;
        offset += section.dwLength;
    }
    // A container without an object section has given no mesh and counts as a failure.
    return !m_xModel.m_apxMeshes.empty();
}

bool VZ_ModelReader::ReadObjectSection(size_t start, size_t length)
{
    constexpr size_t kNestedStart = sizeof(FileSectionHeader) + sizeof(VZ_Obj3SectionHead);
    constexpr size_t kFirstNested = kNestedStart + sizeof(FileContainerHeader);
    // The fixed parts take 12 + 24 + 16 = 52 bytes; a shorter section cannot hold them.
    if (length < kFirstNested) return false;
    const auto head = ReadAt<VZ_Obj3SectionHead>(m_pImage + start + sizeof(FileSectionHeader));
    const auto nested = ReadAt<FileContainerHeader>(m_pImage + start + kNestedStart);
    if (head.dwTag != kTagObj3 || nested.dwMagic != kFileContainerMagic) return false;

    // Each object section starts the mesh and collision afresh, so with several in a file the last
    // one's stay.
    m_xModel.m_apxMeshes.clear();
    m_xModel.m_pxCollisionMesh.reset();
    m_xModel.m_apxMeshes.push_back(std::make_unique<GeometryBuffer>(256));
    GeometryBuffer& mesh = *m_xModel.m_apxMeshes.back();
    // Set from the head before any nested section is read, because AppendVertex and LoadTexture
    // both ask for it.
    mesh.SetSkinned((head.dwFlags & kObjectSkinned) != 0);
    mesh.SetNeverFaded((head.dwFlags & kObjectNeverFaded) != 0);
    mesh.SetNoShadow((head.dwFlags & kObjectNoShadow) != 0);
    m_avPositions.clear();
    m_bVerticesRead = false;

    size_t offset = start + kFirstNested;
    const size_t end = start + length;
    for (DWORD s = 0; s < nested.dwSectionCount; ++s) {
        // The offset never passes end, since each length was checked against what was left, so the
        // difference cannot wrap.
        if (end - offset < sizeof(FileSectionHeader)) return false;
        const auto section = ReadAt<FileSectionHeader>(m_pImage + offset);
        if (section.dwMagic != kFileSectionMagic || section.dwLength < sizeof(FileSectionHeader) ||
            section.dwLength > end - offset)
            return false;
        if (!ReadNestedSection(mesh, section.dwID, offset, section.dwLength)) return false;
        offset += section.dwLength;
    }
    // This waits until all nested sections are read, as faces may stand before the vertices they
    // name.
    if (!CheckMesh(mesh, mesh.GetFileVertexCount())) return false;
    mesh.FinishVertices();
    mesh.FinishIndices(GeometryBuffer::kIndex32);
    return true;
}

bool VZ_ModelReader::ReadNestedSection(GeometryBuffer& mesh, DWORD id, size_t start, size_t length)
{
    const BYTE* section = m_pImage + start;
    // The count of a counted section, bounded by the records that fit in the section.
    auto counted = [&](size_t recordSize, size_t& count) {
        if (length < kNestedRecordsOffset) return false;
        count = ReadAt<DWORD>(section + kNestedCountOffset);
        return count <= (length - kNestedRecordsOffset) / recordSize;
    };
    // For a very short section this may point past its end, so each case checks the length before
    // reading through it.
    const BYTE* records = section + kNestedRecordsOffset;
    size_t count = 0;
    switch (id) {
    case kVertices:
        return counted(sizeof(VZ_Obj3Vertex), count) && ReadVertices(mesh, records, count);
    case kFaces:
        return counted(sizeof(VZ_FaceRecord), count) && ReadFaces(mesh, records, count);
    case kBones:
        if (!counted(sizeof(VZ_BoneRecord), count)) return false;
        // Vertices read before the mesh was skinned have no skinned vertices to deform.
        if (m_bVerticesRead && !mesh.IsSkinned()) return false;
        // A bones section makes the mesh skinned even when the object flags did not say so,
        // provided no vertices have been read yet.
        mesh.SetSkinned(true);
        for (size_t b = 0; b < count; ++b) mesh.AddBone(ReadAt<VZ_BoneRecord>(records + b * sizeof(VZ_BoneRecord)));
        return true;
    case kSkin:
        return counted(sizeof(VZ_SkinRecord), count) && ReadSkin(mesh, records, count);
    case kTangentFrames:
        return counted(sizeof(VZ_TangentFrame), count) && ReadTangents(mesh, records, count);
    case kDiffuseTexture:
    case kBumpTexture:
    case kSpecularTexture: {
        // In this kind of section the name stands where others have their count.
        if (length < kNestedCountOffset + kNameSize) return false;
        char name[kNameSize];
        ReadName(name, section + kNestedCountOffset);
        VZ_Texture* texture = LoadTexture(name, mesh.IsSkinned());
        if (id == kDiffuseTexture) mesh.AddDiffuseTexture(texture);
        else if (id == kBumpTexture) mesh.AddBumpTexture(texture);
        else {
            mesh.AddSpecularTexture(texture);
            mesh.SetSpecularMap(true);
        }
        return true;
    }
    case kNamedPoints:
        if (!counted(sizeof(VZ_NamedPoint), count)) return false;
        for (size_t p = 0; p < count; ++p)
            m_xModel.m_axNamedPoints.push_back(ReadAt<VZ_NamedPoint>(records + p * sizeof(VZ_NamedPoint)));
        return true;
    case kImpactSound: {
        if (length < kNestedCountOffset + kNameSize) return false;
        char name[kNameSize];
        ReadName(name, section + kNestedCountOffset);
        m_xModel.SetImpactSound(LoadSound(name));
        return true;
    }
    case kAnimation: {
        if (length < kAnimationBlockOffset) return false;
        WCHAR name[kNameSize];
        // The name is kNameSize wide characters, closed by force like the narrow ones. What
        // follows it up to the section's end is the animation block, whose reading decides the
        // result.
        std::memcpy(name, section + kNestedCountOffset, sizeof(name));
        name[kNameSize - 1] = 0;
        return m_xModel.AddAnimation(section + kAnimationBlockOffset, length - kAnimationBlockOffset, name, 0);
    }
    case kPhysicsValues: {
        if (length < kNestedRecordsOffset) return false;
        // The stored number is in bytes. The smallest of it, the model's block and the bytes
        // present is copied: 60 stored bytes fill the block of 40, while 8 set two values and
        // leave the others as they were.
        const size_t bytes = std::min<size_t>(
            {ReadAt<DWORD>(section + kNestedCountOffset), sizeof(m_xModel.m_afPhysics), length - kNestedRecordsOffset});
        std::memcpy(m_xModel.m_afPhysics, records, bytes);
        return true;
    }
    case kAlphaReference:
        if (length < kNestedRecordsOffset) return false;
        m_xModel.m_dwAlphaRef = ReadAt<DWORD>(section + kNestedCountOffset);
        return true;
    // An unknown id is no error; the caller steps over the section by its length.
    default:
        return true;
    }
}

bool VZ_ModelReader::ReadVertices(GeometryBuffer& mesh, const BYTE* records, size_t count)
{
    if (m_bVerticesRead) return false;  // a second list would not match the count
    m_bVerticesRead = true;
    m_xModel.m_xBounds.Reset();
    // The count is kept for CheckMesh and ReadTangents, which measure indices and frames against
    // it.
    mesh.SetFileVertexCount(static_cast<UINT>(count));
    mesh.Reserve(static_cast<UINT>(count));
    for (size_t v = 0; v < count; ++v) {
        const auto vertex = ReadAt<VZ_Obj3Vertex>(records + v * sizeof(VZ_Obj3Vertex));
        m_xModel.m_xBounds.AddPoint(vertex.vPosition);
        m_avPositions.push_back(vertex.vPosition);
        AppendVertex(mesh, vertex.vPosition, vertex.vNormal, vertex.fU, vertex.fV);
    }
    return true;
}

bool VZ_ModelReader::ReadFaces(GeometryBuffer& mesh, const BYTE* records, size_t count)
{
    // One-sided collision is built here whatever the load flags say; the count is the number of
    // faces before empty ones are dropped.
    m_xModel.m_pxCollisionMesh = std::make_unique<VZ_CollisionMesh>(static_cast<int>(count), 1.0f);
    const UINT base = static_cast<UINT>(mesh.Indices().size());
    UINT runStart = base;
    INT material = 0;
    for (size_t f = 0; f < count; ++f) {
        const auto face = ReadAt<VZ_FaceRecord>(records + f * sizeof(VZ_FaceRecord));
        const INT faceMaterial = static_cast<SHORT>(face.wMaterial);
        const UINT here = static_cast<UINT>(mesh.Indices().size());
        // A change of material closes the current run. For materials 0, 0, 1, 1, 0 the batches are
        // 0 to 5 at the third face and 6 to 11 at the fifth. The f > 0 test keeps a first face
        // with a material other than 0 from closing an empty run.
        if (f > 0 && faceMaterial != material) {
            mesh.AddBatch(runStart, here - runStart, material);
            runStart = here;
        }
        material = faceMaterial;
        for (WORD index : face.awIndex) mesh.AddIndex(index);
        AddCollisionTriangle(face.awIndex[0], face.awIndex[1], face.awIndex[2], false);
    }
    // The last run has no change after it to close it: in the example, the 3 indices from 12 on.
    // An empty list adds no batch.
    if (count > 0) mesh.AddBatch(runStart, static_cast<UINT>(mesh.Indices().size()) - runStart, material);
    return true;
}

bool VZ_ModelReader::ReadSkin(GeometryBuffer& mesh, const BYTE* records, size_t count)
{
    // Skin records describe vertices: without them there is nothing to bind.
    if (!m_bVerticesRead || !mesh.IsSkinned()) return false;
    for (size_t s = 0; s < count; ++s) {
        mesh.AddSkinRecord(ReadAt<VZ_SkinRecord>(records + s * sizeof(VZ_SkinRecord)));
    }
    return true;
}

bool VZ_ModelReader::ReadTangents(GeometryBuffer& mesh, const BYTE* records, size_t count)
{
    // Needs the vertices first, exactly one frame for each, and no earlier tangent section, since
    // a second one would append its coordinates again.
    if (!m_bVerticesRead || mesh.HasTangentFrame() || count != mesh.GetFileVertexCount()) return false;
    std::vector<VZ_SkinnedVertex>& skinned = mesh.SkinnedVertices();
    for (size_t v = 0; v < count; ++v) {
        const auto frame = ReadAt<VZ_TangentFrame>(records + v * sizeof(VZ_TangentFrame));
        // The tangent and binormal go in as texture coordinate sets 1 and 2 with three floats
        // each, which adds 24 bytes to a vertex.
        mesh.AddTexCoords(1, &frame.vTangent.x, 3);
        mesh.AddTexCoords(2, &frame.vBinormal.x, 3);
        // The skinned copy gets the same frame, found by the shared vertex number.
        if (mesh.IsSkinned() && v < skinned.size()) {
            skinned[v].vTangent = frame.vTangent;
            skinned[v].vBinormal = frame.vBinormal;
        }
    }
    mesh.SetTangentFrame(true);
    return true;
}

}  // namespace VZR
