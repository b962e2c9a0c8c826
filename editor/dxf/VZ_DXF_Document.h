// VZ_DXF_Document: an imported DXF drawing (ASCII form) and its reading. It holds the HEADER
// variables, the CLASSES, the layers of the LAYER table (or seven default layers when the
// drawing has no TABLES section), the BLOCKS with their entities and the ENTITIES, and after
// reading builds each layer's geometry in course space: a line list for the overlay, or, for a
// height layer, a face mesh.
//
// A drawing comes from outside and is never trusted: every loop ends at the end of the file,
// every announced count is capped by what the file could still hold, INSERTs that would reach
// their own block again (directly or through others) or nest deeper than kMaxInsertNesting are
// refused, and no layer's geometry grows beyond kMaxLayerPoints points, nor all layers'
// together beyond kMaxDrawingPoints. A file that ends inside a
// section keeps what was read and is marked incomplete.
//
// Sections are each searched from the start of the file, so they may come in any order; one
// that is missing simply gives nothing. After the import nothing of the drawing changes but the
// settings the import dialog writes (scale, offsets, closing distance, point spacing).
//
// Units: drawing units in the file; course space is metres, y up, the drawing centre at the
// origin. At most one drawing is current (see GetCurrentDXFDocument). Thread: main.
#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "VZTypes.h"
#include "editor/dxf/VZ_DXF_BaseDrawingEntity.h"
#include "editor/dxf/VZ_DXF_Block.h"
#include "editor/dxf/VZ_DXF_Class.h"
#include "editor/dxf/VZ_DXF_FaceMesh.h"
#include "editor/dxf/VZ_DXF_Header.h"
#include "editor/dxf/VZ_DXF_Layer.h"
#include "editor/dxf/VZ_DXF_PointBuffer.h"
#include "foundation/VZ_Vector3.h"

namespace VZR {

class VZ_DXF_GroupReader;
class VZ_DXF_ImportProgress;
struct VZ_DXF_Group;

class VZ_DXF_Document {
public:
    static constexpr int kDefaultLayerCount = 7;
    static constexpr int kMaxLayers = 4096;                         // layer records read from one table
    static constexpr int kMaxInsertNesting = 8;                     // blocks within blocks through INSERTs
    static constexpr size_t kMaxLayerPoints = kMaxDXFPoints;        // points of one layer's geometry
    static constexpr size_t kMaxDrawingPoints = 4 * kMaxDXFPoints;  // of all layers together

    VZ_DXF_Document();
    ~VZ_DXF_Document();
    VZ_DXF_Document(const VZ_DXF_Document&) = delete;
    VZ_DXF_Document& operator=(const VZ_DXF_Document&) = delete;

    // Deletes everything the drawing owns: classes, blocks with their entities, entities and
    // layers with their meshes.
    void Free();

    // Reads the file into this newly made drawing and builds the layers' geometry. False only
    // when the file cannot be opened (the drawing stays empty); a file that is not a drawing
    // gives one without entities. The progress display, when given, shows each step.
    bool Import(const WCHAR* path, VZ_DXF_ImportProgress* progress = nullptr);

    // The section readers of Import; each searches its section from the start of the file.
    // False when the section is missing (CLASSES: always true).
    bool ReadHeader(VZ_DXF_GroupReader& reader);
    bool ReadClasses(VZ_DXF_GroupReader& reader);
    bool ReadTables(VZ_DXF_GroupReader& reader);
    void ReadLayer(VZ_DXF_GroupReader& reader);
    bool ReadBlocks(VZ_DXF_GroupReader& reader);
    bool ReadEntities(VZ_DXF_GroupReader& reader);
    // The entity that the group 0 names, its groups read, or null for a kind not read.
    std::unique_ptr<VZ_DXF_BaseDrawingEntity> ReadEntity(VZ_DXF_GroupReader& reader, const VZ_DXF_Group& group);
    // Handles a group shared by every entity kind; false for any other code.
    bool ReadCommonEntityGroup(const VZ_DXF_Group& group, VZ_DXF_BaseDrawingEntity& entity);
    void SetHeaderVariable(const char* name) { m_xHeader.SetVariable(name); }
    // The seven default layers, in their order, replacing any layers.
    void CreateDefaultLayers();

    void HashLayerNames();
    // The first layer (in array order) or block (in list order) with the key, or null.
    VZ_DXF_Layer* FindLayer(DWORD nameKey) const;
    VZ_DXF_Block* FindBlock(DWORD nameKey) const;

    // Refuses INSERTs that would reach their own block again or nest too deep, and gives every
    // block its geometry counts. Run once after the blocks and entities are read.
    void LinkBlocks();
    // Sets the height-layer flag of every layer holding a three-cornered 3DFACE (directly, or in
    // the block of an INSERT, one level deep).
    void MarkHeightLayers();
    // The centre and unit factor, then each layer's line mesh or face mesh.
    void BuildLayerGeometry();
    void ComputeCentreAndUnits();

    // A layer's face triangles: three points each, in entity order (INSERTs give those of their
    // block's entities that lie on the layer). A four-cornered face gives two triangles.
    size_t CountFaceVertices(const VZ_DXF_Layer& layer) const;
    void EmitFaceVertices(const VZ_DXF_Layer& layer, VZ_DXF_PointBuffer& buffer, float drawingScale) const;
    // A new face mesh of the layer's triangles at the drawing's present scale; null when the
    // layer has none. The caller owns it.
    std::unique_ptr<VZ_DXF_FaceMesh> BuildFaceMesh(const VZ_DXF_Layer& layer) const;

    // A drawing point in course space: ((p - centre) x unit factor) with y and z swapped.
    VZ_Vector3 ToCourse(const VZ_Vector3& p) const;
    // An ARC or INSERT angle in radians by $DIMAUNIT (taken by ComputeCentreAndUnits): 0
    // degrees, 1 seconds of arc, 2 grads, anything else radians already.
    float AngleToRadians(float angle) const;

    int GetLayerCount() const { return static_cast<int>(m_xLayers.size()); }
    VZ_DXF_Layer* GetLayer(int index) const { return m_xLayers[static_cast<size_t>(index)].get(); }
    // A section ended with the file instead of its ENDSEC: the drawing holds what came before.
    bool IsIncomplete() const { return m_bIncomplete; }

    DWORD m_dwLayerTableHandle = 0;                        // group 5 of the LAYER table's head
    char m_szLayerTableMarker[64] = {};                    // group 100 of the head
    int m_iLayerCapacity = 0;                              // group 70 of the head, capped by kMaxLayers
    std::vector<std::unique_ptr<VZ_DXF_Layer>> m_xLayers;  // the records filled, in table order
    VZ_DXF_Header m_xHeader;
    VZ_Vector3 m_vCentre{0, 0, 0};    // drawing units
    float m_fClosingDistance = 5.0f;  // import dialog settings for the line
    float m_fPointSpacing = 5.0f;     //   conversion, in metres
    std::vector<VZ_DXF_Class> m_xClasses;
    std::vector<std::unique_ptr<VZ_DXF_Block>> m_xBlocks;
    std::vector<std::unique_ptr<VZ_DXF_BaseDrawingEntity>> m_xEntities;
    bool m_bImporting = false;  // from the start of an import to its end
    float m_fScale = 1.0f;      // overlay and height import: set by the
    float m_fOffsetX = 0.0f;    //   import dialog every update
    float m_fOffsetZ = 0.0f;
    float m_fUnitFactor = 1.0f;  // metres per drawing unit, by $INSUNITS

private:
    void ReadEntityGroups(VZ_DXF_GroupReader& reader, VZ_DXF_BaseDrawingEntity& entity);
    using EntityList = std::vector<const VZ_DXF_BaseDrawingEntity*>;
    // The top-level entities that give the layer anything, in order (an INSERT when its block
    // holds entities on the layer).
    EntityList CollectLayerEntities(const VZ_DXF_Layer& layer) const;
    // Each takes its points from the budget of the whole drawing.
    void BuildLineMesh(VZ_DXF_Layer& layer, const EntityList& entities, size_t& budget) const;
    size_t CountFaceVertices(const VZ_DXF_Layer& layer, const EntityList& entities) const;
    void EmitFaceVertices(const VZ_DXF_Layer& layer, const EntityList& entities, VZ_DXF_PointBuffer& buffer,
                          float drawingScale) const;
    std::unique_ptr<VZ_DXF_FaceMesh> BuildFaceMesh(const VZ_DXF_Layer& layer, const EntityList& entities,
                                                   size_t& budget) const;
    void LinkBlock(VZ_DXF_Block& block);

    std::unordered_map<DWORD, VZ_DXF_Layer*> m_xLayersByKey;  // the first layer of each key
    std::unordered_map<DWORD, VZ_DXF_Block*> m_xBlocksByKey;  // the first block of each key, kept as read
    bool m_bIncomplete = false;
    int m_iAngleUnit = 0;  // $DIMAUNIT, taken with the centre
};

// The current drawing (null when none), its replacement (the old one freed and deleted), and
// FreeDXFDocument, which the application calls at shutdown.
VZ_DXF_Document* GetCurrentDXFDocument();
void SetCurrentDXFDocument(std::unique_ptr<VZ_DXF_Document> document);
void FreeDXFDocument();

}  // namespace VZR
