// Reads the groups of one DXF drawing for the section and entity readers: one group at a time,
// with the position of the last group kept so that a reader can give it back (the next Read
// returns it again), and with the bound by which every count a drawing announces is capped.
//
// A count is never trusted: an array announced by a group is sized by what the rest of the file
// could still hold (each item needs at least minimum bytes), so a lying count costs nothing.
//
// Borrows the stream for the length of an import. Thread: main.
#pragma once

#include <cstddef>

#include "VZTypes.h"
#include "editor/dxf/VZ_DXF_Group.h"

namespace VZR {

class VZ_FileStream;

class VZ_DXF_GroupReader {
public:
    // The stream is open for reading; its size is taken now.
    explicit VZ_DXF_GroupReader(VZ_FileStream& stream);

    // The next group; false at the end of the file (see ReadDXFGroup).
    bool Read(VZ_DXF_Group& group);
    // The next group of a nested reading (values taken in order whatever their codes); false at
    // the end of the file, or at a group 0, which is given back: a record never reaches into
    // the next one.
    bool ReadValue(VZ_DXF_Group& group);
    // Goes back to the start of the last group read.
    void GiveBack();
    bool AtEnd() const;

    // 0 for a count below 1; else the count, at most the number of items of minimumBytes each
    // that the bytes left in the file could hold.
    size_t CapCount(int count, size_t minimumBytes) const;

    VZ_FileStream& GetStream() { return m_xStream; }

private:
    VZ_FileStream& m_xStream;
    DWORD m_dwFileSize = 0;
    DWORD m_dwLastGroup = 0;
};

}  // namespace VZR
