// The import and the section readers of VZ_DXF_Document.
#include <cstring>

#include "editor/dxf/VZ_DXF_Document.h"
#include "editor/dxf/VZ_DXF_Group.h"
#include "editor/dxf/VZ_DXF_GroupReader.h"
#include "editor/dxf/VZ_DXF_ImportProgress.h"
#include "editor/dxf/VZ_DXF_ImportScope.h"
#include "foundation/VZ_FileStream.h"
#include "foundation/VZ_Log.h"

namespace VZR {

namespace {

// The first blank-delimited word of a value.
void CopyFirstWord(char* field, int size, const char* value)
{
    while (*value == ' ' || *value == '\t') ++value;
    // Copies at most size - 1 characters, which leaves room for the terminator. Two leading blanks
    // and "ab cd" give "ab", and a value of blanks gives an empty field.
    int i = 0;
    for (; i < size - 1 && value[i] && value[i] != ' ' && value[i] != '\t'; ++i) field[i] = value[i];
    field[i] = 0;
}

}  // namespace

// Returns false when the file cannot be opened, and in no other case. Absent sections and a file
// that breaks off still give a drawing; the second sets m_bIncomplete.
bool VZ_DXF_Document::Import(const WCHAR* path, VZ_DXF_ImportProgress* progress)
{
    m_bImporting = true;
    if (progress) progress->VBegin();
    VZ_FileStream stream;
    if (!stream.OpenReadText(path)) {
        // This path returns before the scope object below exists, so it closes the stream, resets
        // the flag and ends the progress itself.
        stream.Close();
        m_bImporting = false;
        if (progress) progress->VEnd();
        return false;
    }
    VZ_DXF_ImportScope scope(stream, m_bImporting, progress);
    VZ_DXF_GroupReader reader(stream);

    ReadHeader(reader);
    if (progress) progress->VStep(VZ_DXF_ImportProgress::kReadingClasses);
    ReadClasses(reader);
    if (progress) progress->VStep(VZ_DXF_ImportProgress::kReadingTables);
    // The defaults are made when there is no TABLES section. A section without a LAYER table does
    // not bring them in.
    if (!ReadTables(reader)) CreateDefaultLayers();
    // The layers must be complete and hashed before blocks and entities are read, since each
    // entity looks its layer up by name key while it is being read.
    HashLayerNames();
    if (progress) progress->VStep(VZ_DXF_ImportProgress::kReadingBlocks);
    ReadBlocks(reader);
    if (progress) progress->VStep(VZ_DXF_ImportProgress::kReadingEntities);
    ReadEntities(reader);
    if (m_bIncomplete) LogMessage(u"DXF: %s ends inside a section; the drawing keeps what came before\n", path);

    // These three depend on each other in this order: linking removes refused blocks, marking
    // looks into the blocks that remain, and the geometry is chosen by the marks.
    LinkBlocks();
    MarkHeightLayers();
    BuildLayerGeometry();
    return true;
}

// A variable is a group 9 with its name, followed by one or more value groups. As a point takes
// three of them, 10, 20 and 30, a variable is stored only when the next name or ENDSEC shows that
// it is complete. False means that there is no HEADER section.
bool VZ_DXF_Document::ReadHeader(VZ_DXF_GroupReader& reader)
{
    if (!FindDXFSection(reader.GetStream(), "HEADER")) return false;
    char pending[VZ_DXF_Group::kValueSize] = {};
    // The groups below write straight into the header's accumulator. SetHeaderVariable is given
    // just the name, so the value reaches it this way.
    VZ_DXF_Header::Accumulator& value = m_xHeader.m_xValue;
    VZ_DXF_Group group;
    while (reader.Read(group)) {
        const char* v = group.m_szValue;
        switch (group.m_iCode) {
        case 0:
            if (group.Is("ENDSEC")) {
                // The last variable has no following name to trigger its storing.
                if (pending[0]) SetHeaderVariable(pending);
                return true;
            }
            break;
        case 9:
            // Stores the previous variable, if there is one. This must come before the name is
            // overwritten and the accumulator cleared, or its value would be lost.
            if (pending[0]) SetHeaderVariable(pending);
            CopyDXFText(pending, sizeof pending, v);
            m_xHeader.ClearValue();
            break;
        case 1:
        case 3:
        case 5:
        case 6:
        case 7:
        case 8:
            CopyFirstWord(value.text, VZ_DXF_Header::kTextSize, v);
            break;
        case 10:
            value.x = DXFToFloat(v);
            break;
        case 20:
            value.y = DXFToFloat(v);
            break;
        case 30:
            value.z = DXFToFloat(v);
            break;
        case 40:
        case 50:
            value.real = DXFToFloat(v);
            break;
        case 62:
        case 70:
        case 280:
        case 370:
            value.integer = DXFToInt(v);
            break;
        default:
            break;
        }
    }
    m_bIncomplete = true;  // the section ended with the file; its last variable is lost
    return true;
}

// The section is optional, so its absence counts as success, and so does a section that ends with
// the file.
bool VZ_DXF_Document::ReadClasses(VZ_DXF_GroupReader& reader)
{
    if (!FindDXFSection(reader.GetStream(), "CLASSES")) return true;
    VZ_DXF_Group group;
    while (reader.Read(group)) {
        if (group.m_iCode == 0) {
            if (group.Is("ENDSEC")) return true;
            if (group.Is("CLASS")) m_xClasses.emplace_back();
            continue;
        }
        // Groups ahead of the first CLASS record have no entry to go to.
        if (m_xClasses.empty()) continue;
        VZ_DXF_Class& c = m_xClasses.back();
        const char* v = group.m_szValue;
        switch (group.m_iCode) {
        case 1:
            CopyDXFText(c.m_szRecordName, VZ_DXF_Class::kTextSize, v);
            break;
        case 2:
            CopyDXFText(c.m_szClassName, VZ_DXF_Class::kTextSize, v);
            break;
        case 3:
            CopyDXFText(c.m_szAppName, VZ_DXF_Class::kTextSize, v);
            break;
        case 90:
            c.m_iProxyFlags = DXFToInt(v);
            break;
        case 91:
            c.m_iInstanceCount = DXFToInt(v);
            break;
        case 280:
            c.m_iWasProxy = DXFToInt(v);
            break;
        case 281:
            c.m_iIsEntity = DXFToInt(v);
            break;
        default:
            break;
        }
    }
    m_bIncomplete = true;
    return true;
}

// The result tells whether the section exists, not whether it was complete, because Import makes
// the default layers on false.
bool VZ_DXF_Document::ReadTables(VZ_DXF_GroupReader& reader)
{
    if (!FindDXFSection(reader.GetStream(), "TABLES")) return false;
    VZ_DXF_Group group;
    while (reader.Read(group)) {
        if (group.IsRecord("ENDSEC")) return true;
        if (!group.IsRecord("TABLE")) continue;
        // The name of a table is expected in the group directly after its TABLE record. Tables
        // other than LAYER are passed over by this loop until the next TABLE or ENDSEC.
        if (!reader.Read(group)) break;
        if (group.m_iCode == 2 && group.Is("LAYER")) ReadLayer(reader);
    }
    m_bIncomplete = true;
    return true;
}

// Reads the head of the table up to the first code 0, then the layer records. That first record
// stays in the local group and is the one the second loop starts with.
void VZ_DXF_Document::ReadLayer(VZ_DXF_GroupReader& reader)
{
    VZ_DXF_Group group;
    bool headEnded = false;
    int capacity = 0;
    while (reader.Read(group)) {
        if (group.m_iCode == 0) {
            headEnded = true;
            break;
        }
        if (group.m_iCode == 5) m_dwLayerTableHandle = DXFToHex(group.m_szValue);
        else if (group.m_iCode == 100) CopyDXFText(m_szLayerTableMarker, sizeof m_szLayerTableMarker, group.m_szValue);
        else if (group.m_iCode == 70) capacity = DXFToInt(group.m_szValue);
    }
    // A later LAYER table replaces an earlier one.
    m_xLayers.clear();
    // The announced count is held between 0 and kMaxLayers and then limits the records taken: -5
    // becomes 0, and with 3 a fourth LAYER record ends the reading.
    m_iLayerCapacity = capacity < 0 ? 0 : (capacity > kMaxLayers ? kMaxLayers : capacity);
    if (!headEnded || m_iLayerCapacity < 1) {
        // ReadTables has to see this record, which may be the next TABLE or ENDSEC. If the file
        // ended in the head, there is no record to give back.
        if (headEnded) reader.GiveBack();
        return;
    }

    VZ_DXF_Layer* current = nullptr;
    // Handles the group first and reads the next one at the bottom, because the first record has
    // already been read.
    for (;;) {
        if (group.m_iCode == 0) {
            // The record that ends the table (ENDTAB, or one beyond the announced capacity) is
            // given back to the tables reader.
            if (!group.Is("LAYER") || static_cast<int>(m_xLayers.size()) >= m_iLayerCapacity) {
                reader.GiveBack();
                return;
            }
            m_xLayers.push_back(std::make_unique<VZ_DXF_Layer>());
            // The layers are held by unique_ptr, so this pointer, like those the entities keep
            // later, stays valid when the vector grows.
            current = m_xLayers.back().get();
        } else if (current) {
            const char* v = group.m_szValue;
            switch (group.m_iCode) {
            case 2:
                CopyDXFText(current->m_szName, VZ_DXF_Layer::kNameSize, v);
                break;
            case 5:
                current->m_dwHandle = DXFToHex(v);
                break;
            case 6:
                CopyDXFText(current->m_szLineType, VZ_DXF_Layer::kNameSize, v);
                break;
            case 62:
                current->m_iColourNumber = DXFToInt(v);
                break;
            case 70:
                current->m_iFlags = DXFToInt(v);
                break;
            case 290:
                current->m_iPlotFlag = DXFToInt(v);
                break;
            case 370:
                current->m_iLineWeight = DXFToInt(v);
                break;
            default:
                break;
            }
        }
        // At the end of the file there is nothing to give back; m_bIncomplete is left to the loop
        // in ReadTables, which sets it when its own read fails.
        if (!reader.Read(group)) return;
    }
}

// The current block gets the entities and groups that follow its BLOCK record. After ENDBLK,
// afterEnd sends the shared codes to the block's end fields until the next BLOCK.
bool VZ_DXF_Document::ReadBlocks(VZ_DXF_GroupReader& reader)
{
    if (!FindDXFSection(reader.GetStream(), "BLOCKS")) return false;
    VZ_DXF_Block* block = nullptr;
    bool afterEnd = false;
    VZ_DXF_Group group;
    while (reader.Read(group)) {
        const char* v = group.m_szValue;
        if (group.m_iCode == 0) {
            if (group.Is("ENDSEC")) return true;
            if (group.Is("BLOCK")) {
                m_xBlocks.push_back(std::make_unique<VZ_DXF_Block>());
                block = m_xBlocks.back().get();
                // Entered under the key a new block starts with, so that a block without a name
                // group is in the map too; group 2 moves it to its real key.
                m_xBlocksByKey.emplace(block->m_dwNameKey, block);
                afterEnd = false;
            } else if (group.Is("ENDBLK")) {
                afterEnd = true;
            } else {
                std::unique_ptr<VZ_DXF_BaseDrawingEntity> entity = ReadEntity(reader, group);
                // An entity ahead of the first BLOCK is still read, which takes its groups out of
                // the way, and is then dropped.
                if (entity && block) block->m_xEntities.push_back(std::move(entity));
            }
            continue;
        }
        if (!block) continue;
        // BLOCK and ENDBLK both carry these three codes, and afterEnd tells whose they are.
        switch (group.m_iCode) {
        case 5:
            (afterEnd ? block->m_dwEndHandle : block->m_dwHandle) = DXFToHex(v);
            break;
        case 330:
            CopyDXFText(afterEnd ? block->m_szEndOwner : block->m_szOwner, VZ_DXF_Block::kOwnerSize, v);
            break;
        case 8:
            CopyDXFText(afterEnd ? block->m_szEndLayer : block->m_szLayer, VZ_DXF_Block::kNameSize, v);
            break;
        default:
            break;
        }
        // Groups after ENDBLK stop here, so they cannot overwrite the name, base point or flags of
        // the finished block.
        if (afterEnd) continue;
        switch (group.m_iCode) {
        case 1:
            CopyDXFText(block->m_szXrefPath, VZ_DXF_Block::kNameSize, v);
            break;
        case 2: {
            // The block being read is the last one: when it holds its old key's entry, no
            // earlier block has that key, so the entry goes; an earlier block keeps a new key.
            CopyDXFText(block->m_szName, VZ_DXF_Block::kNameSize, v);
            const auto old = m_xBlocksByKey.find(block->m_dwNameKey);
            // The entry is erased only if it is this block's own. When two blocks are called DOOR,
            // the first keeps that key: emplace does not replace an existing entry, so the second
            // stays in m_xBlocks but is not found by name.
            if (old != m_xBlocksByKey.end() && old->second == block) m_xBlocksByKey.erase(old);
            block->m_dwNameKey = DXFNameKey(block->m_szName);
            m_xBlocksByKey.emplace(block->m_dwNameKey, block);
            break;
        }
        case 3:
            CopyDXFText(block->m_szSecondName, VZ_DXF_Block::kNameSize, v);
            break;
        case 10:
            block->m_vBasePoint.x = DXFToFloat(v);
            break;
        case 20:
            block->m_vBasePoint.y = DXFToFloat(v);
            break;
        case 30:
            block->m_vBasePoint.z = DXFToFloat(v);
            break;
        case 70:
            block->m_iFlags = DXFToInt(v);
            break;
        case 71:
            block->m_iGroup71 = DXFToInt(v);
            break;
        default:
            break;
        }
    }
    m_bIncomplete = true;
    return true;
}

bool VZ_DXF_Document::ReadEntities(VZ_DXF_GroupReader& reader)
{
    if (!FindDXFSection(reader.GetStream(), "ENTITIES")) return false;
    VZ_DXF_Group group;
    while (reader.Read(group)) {
        // Passes over groups outside a known entity, such as those of a record for which
        // ReadEntity returned null.
        if (group.m_iCode != 0) continue;
        if (group.Is("ENDSEC")) return true;
        std::unique_ptr<VZ_DXF_BaseDrawingEntity> entity = ReadEntity(reader, group);
        if (entity) m_xEntities.push_back(std::move(entity));
    }
    // The entities read so far are kept, and the result is still true because the section was
    // found.
    m_bIncomplete = true;
    return true;
}

}  // namespace VZR
