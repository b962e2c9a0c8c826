/*
 * Raises the caller's importing flag on construction and undoes the import's state on destruction,
 * so the stream, flag and display must outlive the object.
 */
#include "editor/dxf/VZ_DXF_ImportScope.h"

#include "editor/dxf/VZ_DXF_ImportProgress.h"
#include "foundation/VZ_FileStream.h"

namespace VZR {

VZ_DXF_ImportScope::VZ_DXF_ImportScope(VZ_FileStream& stream, bool& importing, VZ_DXF_ImportProgress* progress)
    : m_xStream(stream), m_bImporting(importing), m_pProgress(progress)
{
    m_bImporting = true;
}

VZ_DXF_ImportScope::~VZ_DXF_ImportScope()
{
    m_xStream.Close();
    m_bImporting = false;
    // Null when the import runs without a display.
    if (m_pProgress) m_pProgress->VEnd();
}

}  // namespace VZR
