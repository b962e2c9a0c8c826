#include "terrain/VZ_QTNormalsJob.h"

#include <system_error>

#include "VZTypes.h"
#include "foundation/VZ_GameClock.h"
#include "terrain/VZ_QTNode.h"

namespace VZR {
void VZ_QTNormalsJob::Start(VZ_QTNode* pxRoot)
{
    Wait();
    if (!pxRoot) return;
    // The clock is read here: the loading screen may tick it while the pass runs.
    const INT iFrame = static_cast<INT>(VZ_GameClock::GetFrameCount());
    try {
        m_xThread = std::thread([pxRoot, iFrame] { pxRoot->RefreshAllNormals(iFrame); });
    } catch (const std::system_error&) {
        pxRoot->RefreshAllNormals(iFrame);
    }
}
}  // namespace VZR
