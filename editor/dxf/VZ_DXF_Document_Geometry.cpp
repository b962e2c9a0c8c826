// What VZ_DXF_Document does with its entities after reading: linking the blocks, finding the
// height layers, the drawing centre and unit factor, and each layer's line mesh or face mesh.
#include <algorithm>

#include "editor/dxf/VZ_DXF_Document.h"
#include "editor/dxf/VZ_DXF_DrawEntity_3DFace.h"
#include "editor/dxf/VZ_DXF_DrawEntity_Insert.h"
#include "editor/dxf/VZ_DXF_PointBuffer.h"
#include "foundation/VZ_Log.h"

namespace VZR {

namespace {

// The type tag decides the cast, so m_iType must agree with the real class of the object. Null
// means that the entity is not an INSERT.
const VZ_DXF_DrawEntity_Insert* AsInsert(const VZ_DXF_BaseDrawingEntity& entity)
{
    return entity.m_iType == VZ_DXF_BaseDrawingEntity::kInsert ? static_cast<const VZ_DXF_DrawEntity_Insert*>(&entity)
                                                               : nullptr;
}

// A face for which IsTriangle is false gives null, just like another kind of entity, so it does
// not by itself turn its layer into a height layer.
const VZ_DXF_DrawEntity_3DFace* AsTriangleFace(const VZ_DXF_BaseDrawingEntity& entity)
{
    if (entity.m_iType != VZ_DXF_BaseDrawingEntity::k3DFace) return nullptr;
    const auto* face = static_cast<const VZ_DXF_DrawEntity_3DFace*>(&entity);
    return face->IsTriangle() ? face : nullptr;
}

// Does the entity, at the top level of the drawing, give anything to the layer: its own when it
// lies on it, or, for an INSERT, the part of its block that does.
bool ServesLayer(const VZ_DXF_BaseDrawingEntity& entity, const VZ_DXF_Layer* layer)
{
    // The layer of the INSERT itself plays no part: what counts is the layer of the entities
    // directly in its block. An INSERT inside that block is judged by its own m_pLayer and is not
    // opened further.
    const VZ_DXF_DrawEntity_Insert* insert = AsInsert(entity);
    if (!insert) return entity.m_pLayer == layer;
    if (!insert->m_pBlock) return false;
    for (const auto& inner : insert->m_pBlock->m_xEntities)
        if (inner->m_pLayer == layer) return true;
    return false;
}

}  // namespace

// Walks the blocks along their INSERTs and totals each one after the blocks it uses. m_iLinkState
// is 0 for not visited, 1 for on the stack and 2 for linked. Example: A inserts B and B inserts A.
// A goes on the stack, then B; B finds A in state 1, so that INSERT loses its block. B is linked
// with height 0, and A then with height 1.
void VZ_DXF_Document::LinkBlocks()
{
    for (const auto& block : m_xBlocks) {
        block->m_iLinkState = 0;
        block->m_iNestHeight = 0;
    }
    int refused = 0;
    // Depth-first without recursion: a chain of blocks as long as the file allows must not
    // exhaust the stack. An INSERT is looked at again once the block it names is linked.
    struct Frame {
        VZ_DXF_Block* block;
        // Index of the entity to look at next; it stays on an INSERT while the block named there
        // is being linked.
        size_t next;
    };
    std::vector<Frame> stack;
    for (const auto& root : m_xBlocks) {
        // Already linked, as part of an earlier block that inserts it.
        if (root->m_iLinkState != 0) continue;
        root->m_iLinkState = 1;
        stack.push_back({root.get(), 0});
        while (!stack.empty()) {
            // The frame is addressed by index, since a push_back below may move the stack's
            // storage.
            const size_t top = stack.size() - 1;
            VZ_DXF_Block* block = stack[top].block;
            if (stack[top].next == block->m_xEntities.size()) {
                // By now the blocks named by the remaining INSERTs are in state 2, so their
                // heights and counts are final and can be added up.
                LinkBlock(*block);
                stack.pop_back();
                continue;
            }
            auto* insert = const_cast<VZ_DXF_DrawEntity_Insert*>(AsInsert(*block->m_xEntities[stack[top].next]));
            VZ_DXF_Block* target = insert ? insert->m_pBlock : nullptr;
            if (target && target->m_iLinkState == 0) {
                // Marked before it is pushed, so that an INSERT further down the path leading back
                // to it is recognised as a cycle.
                target->m_iLinkState = 1;
                stack.push_back({target, 0});
                continue;
            }
            // A block still being linked is on the path to here: the INSERT would reach it again.
            if (target && (target->m_iLinkState == 1 || target->m_iNestHeight >= kMaxInsertNesting)) {
                // Without its block the INSERT is passed over by the layer sorting and height
                // marking below. Refusing targets already at the limit keeps the nest height of
                // any block at kMaxInsertNesting or less.
                insert->m_pBlock = nullptr;
                ++refused;
            }
            ++stack[top].next;
        }
    }
    if (refused > 0) LogMessage(u"DXF: %d INSERTs refused (their block contains itself or nests too deep)\n", refused);
}

// Totals one block. It must run after the blocks named by its INSERTs have been linked, because it
// reads their m_iNestHeight.
void VZ_DXF_Document::LinkBlock(VZ_DXF_Block& block)
{
    block.m_uSegmentCount = block.m_uPointCount = block.m_uTriangleCount = 0;
    block.m_iNestHeight = 0;
    for (const auto& entity : block.m_xEntities) {
        // The height is the longest chain of INSERTs below the block. Without INSERTs it is 0;
        // with one of a block of height 2 and one of height 0 it is 3.
        if (const VZ_DXF_DrawEntity_Insert* insert = AsInsert(*entity); insert && insert->m_pBlock)
            block.m_iNestHeight = std::max(block.m_iNestHeight, insert->m_pBlock->m_iNestHeight + 1);
        block.m_uSegmentCount = AddDXFCounts(block.m_uSegmentCount, entity->VGetVertexCount());
        block.m_uPointCount = AddDXFCounts(block.m_uPointCount, entity->VGetSecondVertexCount());
        block.m_uTriangleCount = AddDXFCounts(block.m_uTriangleCount, entity->VGetFaceTriangleCount());
    }
    block.m_iLinkState = 2;
}

// A triangular face makes its own layer a height layer, whether it lies in the drawing or directly
// in an inserted block; in the second case it is the layer of the face that is marked, not that of
// the INSERT. It has to follow LinkBlocks, which takes refused blocks away, and precede
// BuildLayerGeometry, which picks the kind of mesh by this flag.
void VZ_DXF_Document::MarkHeightLayers()
{
    for (const auto& entity : m_xEntities) {
        if (const VZ_DXF_DrawEntity_3DFace* face = AsTriangleFace(*entity)) {
            if (face->m_pLayer) face->m_pLayer->m_bHeightLayer = true;
            continue;
        }
        const VZ_DXF_DrawEntity_Insert* insert = AsInsert(*entity);
        if (!insert || !insert->m_pBlock) continue;
        for (const auto& inner : insert->m_pBlock->m_xEntities)
            if (const VZ_DXF_DrawEntity_3DFace* face = AsTriangleFace(*inner); face && face->m_pLayer)
                face->m_pLayer->m_bHeightLayer = true;
    }
}

void VZ_DXF_Document::ComputeCentreAndUnits()
{
    const VZ_Vector3 a = m_xHeader.GetPoint("$EXTMIN");
    const VZ_Vector3 b = m_xHeader.GetPoint("$EXTMAX");
    // The two corners may come in either order. The centre is the middle in x and y but the lower
    // value in z: corners (0, 0, 5) and (100, 40, 25) give (50, 20, 5).
    m_vCentre = {(std::min(a.x, b.x) + std::max(a.x, b.x)) * 0.5f, (std::min(a.y, b.y) + std::max(a.y, b.y)) * 0.5f,
                 std::min(a.z, b.z)};
    // The factor is metres per drawing unit, by the DXF numbering of units. With code 4,
    // millimetres, a length of 2500 stands for 2.5 metres. Metres themselves, code 6, and codes
    // without a case take the factor 1.
    switch (m_xHeader.GetInteger("$INSUNITS")) {
    case 1:
        m_fUnitFactor = 0.0254f;
        break;
    case 2:
        m_fUnitFactor = 0.3048f;
        break;
    case 3:
        m_fUnitFactor = 1609.344f;
        break;
    case 4:
        m_fUnitFactor = 0.001f;
        break;
    case 5:
        m_fUnitFactor = 0.01f;
        break;
    case 7:
        m_fUnitFactor = 1000.0f;
        break;
    case 10:
        m_fUnitFactor = 0.9144f;
        break;
    default:
        m_fUnitFactor = 1.0f;
        break;
    }
    m_iAngleUnit = m_xHeader.GetInteger("$DIMAUNIT");
}

// Gives each layer one kind of mesh: faces for a height layer, lines for the others. The block
// links and height flags must be settled first.
void VZ_DXF_Document::BuildLayerGeometry()
{
    ComputeCentreAndUnits();
    // One pass sorts the entities by the layers they serve, so that each layer looks only at
    // its own instead of at the whole drawing.
    std::unordered_map<const VZ_DXF_Layer*, std::vector<const VZ_DXF_BaseDrawingEntity*>> served;
    for (const auto& entity : m_xEntities) {
        const VZ_DXF_DrawEntity_Insert* insert = AsInsert(*entity);
        if (!insert) {
            // An entity whose layer was not found, not even the default one, is served to no layer
            // and so appears in no mesh.
            if (entity->m_pLayer) served[entity->m_pLayer].push_back(entity.get());
            continue;
        }
        if (!insert->m_pBlock) continue;
        for (const auto& inner : insert->m_pBlock->m_xEntities) {
            if (!inner->m_pLayer) continue;
            auto& list = served[inner->m_pLayer];
            // A list should hold an INSERT once, however many entities of its block lie on that
            // layer, or its geometry would be emitted repeatedly. Looking at the last element is
            // enough, as one INSERT is handled to the end before the next. With inner layers A, B,
            // A the third finds the INSERT at the back of A's list.
            if (list.empty() || list.back() != entity.get()) list.push_back(entity.get());
        }
    }
    static const std::vector<const VZ_DXF_BaseDrawingEntity*> kNone;
    // One allowance of points for the whole drawing, used up in the order of m_xLayers. Layers
    // that come after it has run out get no geometry.
    size_t budget = kMaxDrawingPoints;
    for (const auto& layer : m_xLayers) {
        const auto found = served.find(layer.get());
        const auto& entities = found == served.end() ? kNone : found->second;
        if (layer->m_bHeightLayer) layer->m_pFaceMesh = BuildFaceMesh(*layer, entities, budget);
        else BuildLineMesh(*layer, entities, budget);
    }
}

// Counts first, then emits into a buffer of that size. For an INSERT both steps take just the part
// of the block that lies on this layer.
void VZ_DXF_Document::BuildLineMesh(VZ_DXF_Layer& layer, const std::vector<const VZ_DXF_BaseDrawingEntity*>& entities,
                                    size_t& budget) const
{
    size_t segments = 0;
    for (const VZ_DXF_BaseDrawingEntity* entity : entities) {
        const VZ_DXF_DrawEntity_Insert* insert = AsInsert(*entity);
        segments = AddDXFCounts(segments, insert ? insert->CountLayerVertices(&layer) : entity->VGetVertexCount());
    }
    // Two points per segment, and the remaining budget is rounded down to an even number so that
    // it does not cut a segment in half. With 7 segments, a budget of 9 and a higher layer limit
    // this is min(14, 8) = 8 points, four segments.
    const size_t capacity = std::min({2 * segments, kMaxLayerPoints, budget / 2 * 2});
    if (capacity == 0) return;
    // The reserved capacity is charged, even if the entities emit fewer points than they counted.
    budget -= capacity;
    VZ_DXF_PointBuffer buffer(capacity);
    const VZ_DXF_Placement origin;
    for (const VZ_DXF_BaseDrawingEntity* entity : entities) {
        if (buffer.IsFull()) break;
        if (const VZ_DXF_DrawEntity_Insert* insert = AsInsert(*entity)) insert->EmitLayerLineVertices(buffer, &layer);
        else entity->VEmitLineVertices(buffer, origin);
    }
    layer.m_xLineMesh = buffer.TakePoints();
}

// Scans the whole drawing, for calls that concern a single layer. BuildLayerGeometry uses its
// sorted lists instead, to avoid one such scan per layer.
std::vector<const VZ_DXF_BaseDrawingEntity*> VZ_DXF_Document::CollectLayerEntities(const VZ_DXF_Layer& layer) const
{
    std::vector<const VZ_DXF_BaseDrawingEntity*> entities;
    for (const auto& entity : m_xEntities)
        if (ServesLayer(*entity, &layer)) entities.push_back(entity.get());
    return entities;
}

size_t VZ_DXF_Document::CountFaceVertices(const VZ_DXF_Layer& layer) const
{
    return CountFaceVertices(layer, CollectLayerEntities(layer));
}

size_t VZ_DXF_Document::CountFaceVertices(const VZ_DXF_Layer& layer,
                                          const std::vector<const VZ_DXF_BaseDrawingEntity*>& entities) const
{
    size_t triangles = 0;
    for (const VZ_DXF_BaseDrawingEntity* entity : entities) {
        const VZ_DXF_DrawEntity_Insert* insert = AsInsert(*entity);
        triangles =
            AddDXFCounts(triangles, insert ? insert->CountLayerFaceTriangles(&layer) : entity->VGetFaceTriangleCount());
    }
    // Both limits are multiples of three, so the result stands for whole triangles.
    return std::min(3 * triangles, kMaxLayerPoints / 3 * 3);
}

void VZ_DXF_Document::EmitFaceVertices(const VZ_DXF_Layer& layer, VZ_DXF_PointBuffer& buffer, float drawingScale) const
{
    EmitFaceVertices(layer, CollectLayerEntities(layer), buffer, drawingScale);
}

// The buffer may be smaller than the entities need; what no longer fits is left out, beginning
// with the entities late in the list.
void VZ_DXF_Document::EmitFaceVertices(const VZ_DXF_Layer& layer,
                                       const std::vector<const VZ_DXF_BaseDrawingEntity*>& entities,
                                       VZ_DXF_PointBuffer& buffer, float drawingScale) const
{
    const VZ_DXF_Placement origin;
    for (const VZ_DXF_BaseDrawingEntity* entity : entities) {
        if (buffer.IsFull()) return;
        if (const VZ_DXF_DrawEntity_Insert* insert = AsInsert(*entity))
            insert->EmitLayerFaceTriangles(buffer, drawingScale, &layer);
        else entity->VEmitFaceTriangles(buffer, origin, drawingScale);
    }
}

std::unique_ptr<VZ_DXF_FaceMesh> VZ_DXF_Document::BuildFaceMesh(const VZ_DXF_Layer& layer) const
{
    // A mesh built for one layer alone has the full layer limit and takes nothing from the budget
    // of the drawing.
    size_t budget = kMaxLayerPoints;
    return BuildFaceMesh(layer, CollectLayerEntities(layer), budget);
}

std::unique_ptr<VZ_DXF_FaceMesh>
VZ_DXF_Document::BuildFaceMesh(const VZ_DXF_Layer& layer, const std::vector<const VZ_DXF_BaseDrawingEntity*>& entities,
                               size_t& budget) const
{
    // Rounded down to whole triangles: a remaining budget of 100 allows 99 points, or 33
    // triangles.
    const size_t count = std::min(CountFaceVertices(layer, entities), budget / 3 * 3);
    // Null stands for no faces to show, or no budget left, so m_pFaceMesh can be null even on a
    // height layer.
    if (count == 0) return nullptr;
    budget -= count;
    VZ_DXF_PointBuffer buffer(count);
    EmitFaceVertices(layer, entities, buffer, m_fScale);
    auto mesh = std::make_unique<VZ_DXF_FaceMesh>();
    mesh->AddTriangles(buffer.GetPoints());
    return mesh;
}

}  // namespace VZR
