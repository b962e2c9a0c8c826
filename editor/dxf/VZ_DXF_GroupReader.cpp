/*
 * Adds one step of undo to group reading: Read notes where a group starts and GiveBack returns
 * there, so a second GiveBack without a Read between them goes no further back.
 */
#include "editor/dxf/VZ_DXF_GroupReader.h"

#include "foundation/VZ_FileStream.h"

namespace VZR {

VZ_DXF_GroupReader::VZ_DXF_GroupReader(VZ_FileStream& stream)
    : m_xStream(stream), m_dwFileSize(stream.GetFileSize()), m_dwLastGroup(stream.Tell())
{
}

bool VZ_DXF_GroupReader::Read(VZ_DXF_Group& group)
{
    m_dwLastGroup = m_xStream.Tell();
    return ReadDXFGroup(m_xStream, group);
}

bool VZ_DXF_GroupReader::ReadValue(VZ_DXF_Group& group)
{
    if (!Read(group)) return false;
    if (group.m_iCode != 0) return true;
    GiveBack();
    return false;
}

void VZ_DXF_GroupReader::GiveBack()
{
    m_xStream.Skip(m_dwLastGroup);
}

bool VZ_DXF_GroupReader::AtEnd() const
{
    return m_xStream.IsEOF();
}

size_t VZ_DXF_GroupReader::CapCount(int count, size_t minimumBytes) const
{
    if (count < 1) return 0;
    const DWORD position = m_xStream.Tell();
    const size_t left = position < m_dwFileSize ? m_dwFileSize - position : 0;
    // With 100 bytes left and 4 bytes an item, a count of 2000000000 becomes 25; a minimum of 0 is
    // taken as 1 to avoid dividing by zero.
    const size_t most = left / (minimumBytes ? minimumBytes : 1);
    return static_cast<size_t>(count) < most ? static_cast<size_t>(count) : most;
}

}  // namespace VZR
