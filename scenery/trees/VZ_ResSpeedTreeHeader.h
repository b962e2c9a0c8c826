// VZ_ResSpeedTreeHeader: the course resource record "RSPT", version 1, 552 bytes, followed in
// its sub-section by the packed tree file it describes.
//
//   offset  size  field
//   0       16    SaveChunkHeader (552, "RSPT", 1, copy of the word at 16)
//   16      520   tree file name, 260 wide characters, zero-filled
//   536     4     uint32 flags of the resource entry
//   540     4     uint32 second value of the resource entry
//   544     4     uint32 data offset from the record's first byte (always 552)
//   548     4     uint32 data size
//
// ReadWithData reads the record and its data, bounded by the bytes its sub-section holds: a
// course carries its trees from outside. Owner: the course loader. Thread: main.
#pragma once

#include <vector>

#include "VZTypes.h"
#include "course/VZ_ResourceRecords.h"
#include "foundation/VZ_SaveData.h"

namespace VZR {

class VZ_ResSpeedTreeHeader : public VZ_SaveData {
public:
    static constexpr INT kSize = 552;
    static constexpr INT kVersion = 1;
    // A packed tree with its textures; anything larger is not a tree.
    static constexpr DWORD kMaxDataSize = 64u * 1024u * 1024u;

    // The layout the course also reads when it takes a tree from another course file.
    using Payload = ResTreePayload;
    static_assert(sizeof(Payload) == kSize - 16, "tree resource payload is 536 bytes");

    VZ_ResSpeedTreeHeader();

    // Reads the record and then its data into m_vData. dwAvailable is the number of bytes of
    // the sub-section from the record's first byte. False, with nothing kept, when the record
    // is refused, its data offset is not 552, its name is empty or unsafe, or its size runs
    // past dwAvailable or kMaxDataSize. A name in the data root's objects folder
    // (":SYSTEM:\Objects\...", as publishing writes it) becomes the name below that folder.
    bool ReadWithData(VZ_FileStream* stream, DWORD dwAvailable);
    // Writes the record (offset 552 and the data's size) and the data.
    bool WriteWithData(VZ_FileStream* stream);

    Payload m_xData;
    std::vector<BYTE> m_vData;

protected:
    BYTE* GetPayload() override { return reinterpret_cast<BYTE*>(&m_xData); }
};

}  // namespace VZR
