// Shutdown: what start-up made is released in the game's fixed order; the parts whose
// subsystem does not exist yet keep their place as comments and join with it.
#include "app/Zorvik2GameApplication.h"
#include "render/VZ_Texture.h"
#include "golfphysics/VZ_GolfBall.h"
#include "scenery/water/VZ_NormalMappedWater.h"
#include "play/camera/VZCameraStatesEditor.h"
#include "foundation/VZ_GameClock.h"
#include "platform/VZPlatformFiles.h"
#include "platform/VZPlatformUserFolders.h"
#include "platform/input/VZPlatformInput.h"
#include "app/VZ_CustomPlaySetting.h"
#include "gameplay/VZ_PlayRoundView.h"
#include "gameplay/Zorvik2GameModeController.h"
#include "play/camera/VZ_GolfCam.h"
#include "render/VZ_RenderBallTrail.h"
#include "render/VZ_MovieRecorder.h"
#include "render/VZ_Render2DObjects.h"
#include "features/VZ_InteractiveLine.h"
#include "features/VZ_LineServices.h"
#include "features/VZ_SimpleLineNode.h"
#include "features/VZ_TriangleList.h"
#include "foundation/VZ_EntityDestroyCallbacks.h"
#include "foundation/VZ_EntityQuadTree.h"
#include "course/VZ_Cup.h"
#include "course/VZ_Hole.h"
#include "editor/dxf/VZ_DXF_Document.h"
#include "physics/VZ_Environment.h"
#include "golfphysics/VZ_Pin.h"
#include "play/golfer/VZ_GolferAnimations.h"
#include "foundation/VZ_GameOptions.h"
#include "foundation/VZ_Input.h"
#include "foundation/VZ_Language.h"
#include "foundation/VZ_Log.h"
#include "foundation/VZ_Random.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_RenderingText.h"
#include "scenery/grass/VZ_Grass.h"
#include "scenery/sky/VZ_PointSpriteManager.h"
#include "terrain/VZ_QTNode.h"
#include "terrain/VZ_QTVertex.h"

namespace VZR {

void Zorvik2GameApplication::VShutdown()
{
    LogMessage(u"->Zorvik2GameApplication::VShutdown\n");
    // The presence thread first, then the update check (each ends within a second).
    StopOnlineThreads();
    if (m_bRendererReady) VZ_Rendering::InvalidateDeviceObjects();
    g_xMovieRecorder.Shutdown();
    // A scripted run's clocks go with it (a test may start another application).
    if (m_bScripted) {
        Platform::SetInputTimeSource(nullptr);
        VZ_GameClock::SetFixedStep(0.0f);
    }
    if (m_xStateMachine.GetTopState() != nullptr) {
        // Every state leaves, so that none keeps an item the UI manager is about to delete.
        m_xStateMachine.Shutdown();
        LogMessage(u"   Front end closed\n");
    }
    // The editor's rounds keep their golfer and its figure between visits: they go before the
    // models and pools the figure holds.
    m_pxCreatePlay.reset();
    m_pxCreateTest.reset();
    // The round's presentation goes before the interface and the camera it uses.
    if (m_pxPlayView) {
        SetRound(nullptr);
        m_pxPlayView.reset();
    }
    g_xRender2DObjects.InvalidateDeviceObjects();
    // The grass frees its grid and device objects while the device lives; the weather stops its
    // loops while the sound lives.
    if (VZ_Grass* pxGrass = TGlobal<VZ_Grass>::Get()) pxGrass->Release();
    EndRoundWeather();
    // The imported drawing outlives the editor's window; it goes with the program. WinSock has
    // nothing to clean up on this platform.
    FreeDXFDocument();
    // The course gives its lines, nodes and vertices back before the pools go; the editor's
    // camera (one for the program) forgets it first.
    VZCameraStateCreateSurface::Instance().SetFrameEntity(nullptr);
    VZCameraStateCreateHeight::Instance().SetFrameEntity(nullptr);
    RemoveProgramHooks();
    m_pxCourse.reset();
    m_xWaterManager.Clear();
    if (m_pxTreeEngine) {
        VZ_Environment::Get().SetTreeWindSink(nullptr);
        m_pxTreeEngine->Shutdown();
        m_pxTreeEngine.reset();
    }
    FreeObjectPools();
    DestroyInteractiveLineStatics();
    VZ_Hole::SetPinFactory(nullptr);
    VZ_Cup::SetSharedModel(nullptr);
    VZ_Pin::SetSharedModel(nullptr);
    VZ_GolfBall::SetSharedModels(nullptr, nullptr);
    VZ_NormalMappedWater::SetReflectedWorldRender(nullptr);
    g_xRenderBallTrail.SetStateHook(nullptr);
    VZ_Pin::SetMarkerModel(nullptr);
    m_xSystemAssets.FreeSystemAssets();
    ReleaseGolferAnimations();
    m_pxCamera.reset();  // leaves its state and the current-camera pointer
    VZCameraStateFlyBy::Instance().SetRecorder(nullptr);
    m_xEntityRegistry.Clear();
    LogMessage(u"   Object pools and entities released\n");
    // Only a record that start-up read is written back: defaults never replace the user's.
    if (m_bOptionsLoaded) {
        if (SaveGameOptions() == Platform::RegistryResult::Ok) LogMessage(u"   Game options saved\n");
        else LogMessage(u"The options could not be saved to the settings store\n");
    }
    m_bOptionsLoaded = false;
    ShutdownUserInterface();
    if (m_bTemplatesReady) {
        for (size_t i = 0; i < m_xParticleTemplates.GetCount(); ++i)
            m_xParticleTemplates.GetTemplate(i)->ReleaseResources();
        m_xParticleTemplates.GetDefault()->ReleaseResources();
        m_xParticleTemplates.PurgeUnreferencedParticleTemplates();
        // Templates give their textures and sounds back while those managers still run.
        for (size_t i = 0; i < m_xGolfTemplates.GetCount(); ++i) m_xGolfTemplates.GetTemplate(i)->ReleaseResources();
        if (VZ_GolfTemplate* defaultTemplate = m_xGolfTemplates.GetDefault()) defaultTemplate->ReleaseResources();
        PurgeUnreferencedGolfTemplates(m_xGolfTemplates);
    }
    SetDefaultLineTemplate(nullptr);
    m_bTemplatesReady = false;
    // The sky and the panorama give their models and textures back before the managers go.
    m_xSky.Release();
    m_xAmbiencePlayer.Stop();
    m_xRain.Release();
    m_xPanorama.ReleaseModel();
    ReleaseTextureRef(m_xPanoramaSettings.pxTexture);
    ReleaseTextureRef(m_xPanoramaSettings.pxSecondTexture);
    if (m_bPointSpritesReady) VZ_PointSpriteManager::Shutdown();
    m_bPointSpritesReady = false;
    ReleaseManagers();
    LogMessage(u"   Templates, fonts, sound and textures released\n");
    if (m_bInputReady) ShutdownInput();
    m_bInputReady = false;
    ShutdownRandom();
    if (m_bRendererReady) VZ_Rendering::ReleaseAll();
    VZ_Rendering::SetClient(nullptr);
    m_bRendererReady = false;
    ShutdownFramework();
    LogMessage(u"   Input, renderer and window released\n");
    if (m_bLanguageLoaded) GetLanguage().FreeTables();
    m_bLanguageLoaded = false;
    Platform::ClearUserFolders();
    LogMessage(u"<-Zorvik2GameApplication::VShutdown\n");
    // The last line of every run that ended in order; a log without it ended otherwise.
    LogMessage(u"\nApp Closed\n");
    CloseLogFile();
    if (m_bEntityCallbacksMade) FreeEntityDestroyCallbacks();
    m_bEntityCallbacksMade = false;
}

void Zorvik2GameApplication::ReleaseManagers()
{
    // Models give their textures back before the texture manager lets them go.
    m_xModelManager.ReleaseAll();
    if (m_bFontsReady) VZ_Rendering::ReleaseFonts();
    m_bFontsReady = false;
    if (m_bSoundReady) {
        m_xMusicPlayer.Shutdown();
        m_xSoundManager.Shutdown();
    }
    m_bSoundReady = false;
    m_xTextureManager.ReleaseAll();
}

// The polygon node pool is freed here with its polygons.
void Zorvik2GameApplication::FreeObjectPools()
{
    SpatialNodePool().FreeAll();
    QTNodePool().FreeAll();
    QTVertexPool().FreeAll();
    SimpleLineNodePool().FreeAll();
    LinePointPool().FreeAll();
    LineControlPointPool().FreeAll();
    TriangleRecordPool().FreeAll();
}

}  // namespace VZR
