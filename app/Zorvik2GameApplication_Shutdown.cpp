// Shutdown: what start-up made is released in the game's fixed order; the parts whose
// subsystem does not exist yet keep their place as comments and join with it.
#include "app/Zorvik2GameApplication.h"
#include "course/features/VZ_SimpleLineNode.h"
#include "foundation/VZ_EntityDestroyCallbacks.h"
#include "foundation/VZ_EntityQuadTree.h"
#include "foundation/VZ_GameOptions.h"
#include "foundation/VZ_Input.h"
#include "foundation/VZ_Language.h"
#include "foundation/VZ_Log.h"
#include "foundation/VZ_Random.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_RenderingText.h"
#include "terrain/VZ_QTNode.h"
#include "terrain/VZ_QTVertex.h"

namespace VZR {

void Zorvik2GameApplication::VShutdown()
{
    // The presence thread stops here.
    if (m_bRendererReady) VZ_Rendering::InvalidateDeviceObjects();
    // The update-check thread and the movie recorder stop here.
    if (m_xStateMachine.GetTopState() != nullptr) m_xStateMachine.ExitTopState();
    // Here go the interface's sprite texture; the grass, the 2D render objects' buffers and the
    // DXF document; the course; the background and panorama models and the sky; the tree
    // engine's resources and the rain. WinSock has nothing to clean up on this platform.
    FreeObjectPools();
    // The shared device objects of interactive lines go here.
    m_xSystemAssets.Free();
    // The golfer animations and the camera go here.
    m_xEntityRegistry.Clear();
    // Only a record that start-up read is written back: defaults never replace the user's.
    if (m_bOptionsLoaded && SaveGameOptions() != Platform::RegistryResult::Ok)
        LogMessage(u"The options could not be saved to the settings store\n");
    m_bOptionsLoaded = false;
    // The user-interface manager is cleared and the particle-system templates dropped here.
    if (m_bTemplatesReady) {
        // Templates give their textures and sounds back while those managers still run.
        for (size_t i = 0; i < m_xGolfTemplates.GetCount(); ++i) m_xGolfTemplates.GetTemplate(i)->ReleaseResources();
        if (VZ_GolfTemplate* defaultTemplate = m_xGolfTemplates.GetDefault()) defaultTemplate->ReleaseResources();
        PurgeUnusedGolfTemplates(m_xGolfTemplates);
    }
    m_bTemplatesReady = false;
    ReleaseManagers();
    if (m_bInputReady) ShutdownInput();
    m_bInputReady = false;
    ShutdownRandom();
    if (m_bRendererReady) VZ_Rendering::ReleaseAll();
    VZ_Rendering::SetClient(nullptr);
    m_bRendererReady = false;
    ShutdownFramework();
    if (m_bLanguageLoaded) GetLanguage().FreeTables();
    m_bLanguageLoaded = false;
    CloseLogFile();
    if (m_bEntityCallbacksMade) FreeEntityDestroyCallbacks();
    m_bEntityCallbacksMade = false;
}

// The model manager is released here with its subsystem.
void Zorvik2GameApplication::ReleaseManagers()
{
    if (m_bFontsReady) VZ_Rendering::ReleaseFonts();
    m_bFontsReady = false;
    if (m_bSoundReady) {
        m_xMusicPlayer.Shutdown();
        m_xSoundManager.Shutdown();
    }
    m_bSoundReady = false;
    m_xTextureManager.ReleaseAll();
}

// The line point, control point and polygon node pools are freed here with their lines.
void Zorvik2GameApplication::FreeObjectPools()
{
    SpatialNodePool().FreeAll();
    QTNodePool().FreeAll();
    QTVertexPool().FreeAll();
    SimpleLineNodePool().FreeAll();
}

}  // namespace VZR
