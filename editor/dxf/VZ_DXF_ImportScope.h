// An import in progress: whatever way the import leaves, the end of the scope closes the
// stream, clears the drawing's importing flag and takes the progress display away.
// Lives on the import's stack. Thread: main.
#pragma once

namespace VZR {

class VZ_FileStream;
class VZ_DXF_ImportProgress;

class VZ_DXF_ImportScope {
public:
    VZ_DXF_ImportScope(VZ_FileStream& stream, bool& importing, VZ_DXF_ImportProgress* progress);
    ~VZ_DXF_ImportScope();
    VZ_DXF_ImportScope(const VZ_DXF_ImportScope&) = delete;
    VZ_DXF_ImportScope& operator=(const VZ_DXF_ImportScope&) = delete;

private:
    VZ_FileStream& m_xStream;
    bool& m_bImporting;
    VZ_DXF_ImportProgress* m_pProgress;
};

}  // namespace VZR
