// Start-up: the steps of VInitialise in their fixed order. A step returns false to end start-up;
// it then leaves the text the user is shown (FailStartup).
#include <iterator>

#include "scenery/trees/VZ_TreePopulation.h"
#include "scenery/trees/VZ_TreeResources.h"
#include "app/Zorvik2GameApplication.h"
#include "golfphysics/VZ_GolfBall.h"
#include "scenery/water/VZ_NormalMappedWater.h"
#include "play/camera/VZ_GolfCam.h"
#include "render/VZ_RenderBallTrail.h"
#include "render/VZ_MovieRecorder.h"
#include "render/VZ_Render2DObjects.h"

#include "features/VZ_InteractiveLine.h"
#include "features/VZ_LineServices.h"
#include "features/VZ_SimpleLineNode.h"
#include "features/VZ_TriangleList.h"
#include "foundation/VZ_BuildFlags.h"
#include "foundation/VZ_EntityDestroyCallbacks.h"
#include "foundation/VZ_EntityQuadTree.h"
#include "foundation/VZ_FileUtils.h"
#include "foundation/VZ_GameClock.h"
#include "foundation/VZ_GameOptions.h"
#include "foundation/VZ_Input.h"
#include "foundation/VZ_Language.h"
#include "foundation/VZ_Log.h"
#include "foundation/VZ_PathUtils.h"
#include "foundation/VZ_Random.h"
#include "foundation/VZ_UniqueID.h"
#include "net/transport/VZ_SocketWrapper.h"
#include "physics/VZ_Environment.h"
#include "golfphysics/VZ_Clubs.h"
#include "golfphysics/VZ_Pin.h"
#include "course/VZ_Cup.h"
#include "course/VZ_Hole.h"
#include "frontend/Zorvik2GameStateDeveloperSplashScreen.h"
#include "menus/VZ_UI_GameOptionsDlg.h"
#include "play/golfer/VZ_GolferAnimations.h"
#include "ui/core/VZ_UI_Manager.h"
#include "platform/VZPlatformRegistry.h"
#include "platform/VZPlatformResources.h"
#include "platform/framework/VZFramework.h"
#include "render/VZ_Rendering.h"
#include "render/VZ_RenderingText.h"
#include "render/VZ_StandardEffectFiles.h"
#include "scenery/sky/VZ_PointSpriteManager.h"
#include "terrain/VZ_QTNode.h"
#include "terrain/VZ_QTVertex.h"

namespace VZR {

namespace {

constexpr int kWindowWidth = 800;
constexpr int kWindowHeight = 600;
constexpr int kSocketBufferBytes = 65536;
constexpr float kMaxWindSpeed = 10.728f;  // metres per second that count as full wind
constexpr DWORD kNoLanguageChosen = 8;
constexpr DWORD kInputCooperativeFlags = 0;  // the keyboard adds non-exclusive and foreground

// The font table: face, size (fraction of the back-buffer height), italic, weight, gap.
// Font 0 is the default interface font, font 1 the second default.
const VZ_FontDescriptor kFontDescriptors[] = {
    {u"Arial", 0.019f, 0, 400, 0.0f},        {u"Arial Narrow", 0.014f, 0, 400, 0.0f}, {u"Arial", 0.025f, 0, 550, 0.0f},
    {u"Arial Narrow", 0.035f, 0, 800, 0.0f}, {u"Arial", 0.05f, 0, 500, 0.0f},
};
constexpr int kDefaultFont = 0;
constexpr int kSecondDefaultFont = 1;
constexpr DWORD kIconResource = 104;

// The first block of a pool, made once; true when it was made now.
template <class Pool> bool SetUpPool(Pool& pool)
{
    return pool.BlockCount() == 0 && pool.AddBlock();
}

// The pools the first splash's fade makes, one a frame: their elements are plain records and
// nodes that take nothing from the rest of start-up (the control points' pool is left to its
// step: each of its elements takes an identifier's serial).
bool (*const kPoolsDuringFade[])() = {
    [] { return SetUpPool(SpatialNodePool()); },    [] { return SetUpPool(QTNodePool()); },
    [] { return SetUpPool(QTVertexPool()); },       [] { return SetUpPool(TriangleRecordPool()); },
    [] { return SetUpPool(SimpleLineNodePool()); }, [] { return SetUpPool(LinePointPool()); },
};

}  // namespace

bool Zorvik2GameApplication::SetUpDuringFade()
{
    if (m_iEffectsLoaded < VZ_StandardEffectFiles::kCount) {
        VZ_Rendering::LoadStandardEffect(m_iEffectsLoaded++, nullptr);
        return true;
    }
    for (bool (*setUp)() : kPoolsDuringFade)
        if (setUp()) return true;
    return false;
}

void Zorvik2GameApplication::LoadRemainingEffects()
{
    while (m_iEffectsLoaded < VZ_StandardEffectFiles::kCount)
        VZ_Rendering::LoadStandardEffect(m_iEffectsLoaded++, nullptr);
}

bool Zorvik2GameApplication::FailStartup(const WCHAR* text)
{
    m_sStartupError = text;
    LogMessage(u"***Start-up failed: %s***\n", *text != 0 ? text : u"see above");
    return false;
}

bool Zorvik2GameApplication::VInitialise()
{
    static constexpr Step kSteps[] = {
        &Zorvik2GameApplication::StepIconAndHooks,
        &Zorvik2GameApplication::StepFolders,
        &Zorvik2GameApplication::StepMigrateSystemFolder,
        &Zorvik2GameApplication::StepLogStart,
        &Zorvik2GameApplication::StepNetwork,
        &Zorvik2GameApplication::StepLanguage,
        &Zorvik2GameApplication::StepFontGlyphs,
        &Zorvik2GameApplication::StepMainWindow,
        &Zorvik2GameApplication::StepDevice,
        &Zorvik2GameApplication::StepRendererAndTimer,
        &Zorvik2GameApplication::StepInput,
        &Zorvik2GameApplication::StepTextures,
        &Zorvik2GameApplication::StepFirstSplash,
        &Zorvik2GameApplication::StepSoundAndOptions,
        &Zorvik2GameApplication::StepFontTable,
        &Zorvik2GameApplication::StepDeveloperSplash,
        &Zorvik2GameApplication::StepMovieRecorder,
        &Zorvik2GameApplication::StepFirstPool,
        &Zorvik2GameApplication::StepPointSprites,
        &Zorvik2GameApplication::StepEntityCallbacks,
        &Zorvik2GameApplication::StepModels,
        &Zorvik2GameApplication::StepTemplates,
        &Zorvik2GameApplication::StepCamera,
        &Zorvik2GameApplication::StepMorePools,
        &Zorvik2GameApplication::StepSky,
        &Zorvik2GameApplication::StepAnimationsAndAssets,
        &Zorvik2GameApplication::StepLinesAndPools,
        &Zorvik2GameApplication::StepRainNetworkWind,
        &Zorvik2GameApplication::StepTrees,
        &Zorvik2GameApplication::StepCourse,
        &Zorvik2GameApplication::StepProgramHooks,
        &Zorvik2GameApplication::StepFinishSetUp,
        &Zorvik2GameApplication::StepCoursesFolderAndOptions,
        &Zorvik2GameApplication::StepLanguageChoice,
        &Zorvik2GameApplication::StepSelectFirstState,
        &Zorvik2GameApplication::StepPresence,
        &Zorvik2GameApplication::StepLogEnd,
    };
    m_sStartupError.clear();
    for (Step step : kSteps)
        if (!(this->*step)()) return false;
    return true;
}

// The icon and the renderer's frame hooks.
bool Zorvik2GameApplication::StepIconAndHooks()
{
    if (!Platform::FindResourceBytes(nullptr, u"ICON", kIconResource, m_xIcon))
        LogMessage(u"   Application icon missing\n");
    InstallFrameHooks();
    m_bPublisher = IsPublisherBuild();
    m_bReviewVersion = IsReviewVersion();
    return true;
}

// 2.
bool Zorvik2GameApplication::StepFolders()
{
    SetUpFolders();
    return true;
}

// 3.
bool Zorvik2GameApplication::StepMigrateSystemFolder()
{
    MigrateSystemFolder();
    return true;
}

// 4.
bool Zorvik2GameApplication::StepLogStart()
{
    LogMessage(u"->Zorvik2GameApplication::VInitialise\n");
    LogMessage(u"   Set working folder to %s\n", NativePathText(m_szWorkingFolder).c_str());
    return true;
}

// WinSock 2.2, then the update check.
bool Zorvik2GameApplication::StepNetwork()
{
    VZ_SocketWrapper::Startup();
    StartUpdateCheck();
    return true;
}

// The language tables; their loader has already told the user what went wrong.
bool Zorvik2GameApplication::StepLanguage()
{
    if (!LoadLanguageSettings(m_aiAllowedLanguages)) return FailStartup(u"");
    m_bLanguageLoaded = true;
    return true;
}

// The glyphs of the selected language's characters. The glyph textures are made on the
// device, so with the font table (StepFontTable) the fonts are rasterised; this rebuild covers a table
// that already exists.
bool Zorvik2GameApplication::StepFontGlyphs()
{
    RebuildFonts();
    return true;
}

// 8.
bool Zorvik2GameApplication::StepMainWindow()
{
    if (!CreateFrameworkWindow(VGetTitle(), kWindowWidth, kWindowHeight))
        return FailStartup(u"The game's window could not be created.");
    if (m_xIcon.data != nullptr && !GetFramework()->SetWindowIcon(m_xIcon.data, m_xIcon.size))
        LogMessage(u"   Application icon could not be read\n");
    LogMessage(u"   Created Render Window OK\n");
    return true;
}

// 9.
bool Zorvik2GameApplication::StepDevice()
{
    Platform::VZDeviceSettings settings;
    ReadDeviceSettings(settings);
    if (FAILED(CreateDevice(settings))) return FailStartup(u"The graphics device could not be created.");
    LogMessage(u"   DirectXGameApplication initialised OK\n");
    return true;
}

// The renderer, the null identifier, the random generator and the game clock. The standard
// effects wait for the first splash's fade: the splash needs none of them.
bool Zorvik2GameApplication::StepRendererAndTimer()
{
    VZ_Rendering::SetClient(this);
    VZ_StandardEffectFiles none;
    for (VZ_StandardEffectFiles::Entry& entry : none.axEntries) entry.bEnabled = FALSE;
    if (VZ_Rendering::Initialise(&none) == 0)
        return FailStartup(u"The graphics device's capabilities could not be read.");
    m_bRendererReady = true;
    g_xRender2DObjects.RestoreDeviceObjects();
    VZ_Rendering::SetClearColour(kClearColour);
    VZ_UniqueID::ClearNull();
    if (IsScriptedRun()) InitialiseRandom(m_uScriptSeed);
    else InitialiseRandom();
    if (!VZ_GameClock::Initialise()) return FailStartup(u"This machine has no performance counter.");
    StartScriptedClock();
    LogMessage(u"   Timer initialised OK\n");
    return true;
}

// 11.
bool Zorvik2GameApplication::StepInput()
{
    if (!InitialiseInput(GetWindow(), kInputCooperativeFlags))
        return FailStartup(u"The keyboard and mouse could not be initialised.");
    m_bInputReady = true;
    LogMessage(u"   Input initialised OK\n");
    return true;
}

// The texture manager with the characters' textures; then the user interface.
bool Zorvik2GameApplication::StepTextures()
{
    m_xTextureManager.Initialise(m_xFolders.m_szTextures);
    WCHAR folder[MAX_PATH];
    if (JoinFolder(folder, m_szWorkingFolder, u"Characters\\Textures")) m_xTextureManager.AddSearchFolder(folder, 1);
    if (JoinFolder(folder, m_xFolders.m_szDataRoot, u"Characters\\Textures"))
        m_xTextureManager.AddSearchFolder(folder, 1);
    // The ball logos a player picks are painted by bare name.
    if (JoinFolder(folder, m_xFolders.m_szDataRoot, u"BallLogos")) m_xTextureManager.AddSearchFolder(folder, 1);
    InitialiseUserInterface();
    return true;
}

// The start-up splash, over the interface pictures folder; the standard effects load during its
// fade, any it had no time for after it.
bool Zorvik2GameApplication::StepFirstSplash()
{
    Zorvik2GameStateSplashScreen::SetPictureFolder(m_szInterfaceFolder);
    ShowFirstSplash();
    LoadRemainingEffects();
    return true;
}

// Sound, music, the options record and the main menu's music.
bool Zorvik2GameApplication::StepSoundAndOptions()
{
    m_xSoundManager.Initialise(GetWindow(), m_xFolders.m_szSounds);
    if (DirectSoundFellBackToNullOutput())
        LogMessage(u"   No sound device could be opened: sound plays to the null output\n");
    m_xSoundManager.AddFolder(m_xFolders.m_szDataRoot, 1);
    m_xMusicPlayer.Initialise();
    m_bSoundReady = true;
    LoadGameOptions(&VZ_Rendering::GetCaps(), this);
    m_bOptionsLoaded = true;
    WCHAR music[MAX_PATH];
    if (JoinFolder(music, m_xFolders.m_szDataRoot, u"MainMenu.mp3")) m_xMusicPlayer.PlayTrack(music, 1, 0.0f, 0.0f);
    return true;
}

// The five fonts, rasterised for the selected language.
bool Zorvik2GameApplication::StepFontTable()
{
    if (VZ_Rendering::InitialiseFonts(kFontDescriptors, static_cast<int>(std::size(kFontDescriptors)), kDefaultFont,
                                      kSecondDefaultFont) == 0)
        return FailStartup(u"The game's fonts could not be made.");
    m_bFontsReady = true;
    return true;
}

// The developer splash, one frame, and the texts.
bool Zorvik2GameApplication::StepDeveloperSplash()
{
    if (m_bPublisher) ShowDeveloperSplash();
    g_xDeveloperSplashState.Update(0.0f);
    RunOneFrame();
    LogMessage(u"   Text initialised OK\n");
    return true;
}

// 17.
bool Zorvik2GameApplication::StepMovieRecorder()
{
    if (!g_xMovieRecorder.Initialise()) LogMessage(u"   Movie recorder failed to initialise\n");
    return true;
}

// The entity quadtree's node pool.
bool Zorvik2GameApplication::StepFirstPool()
{
    SetUpPool(SpatialNodePool());
    return true;
}

// 19.
bool Zorvik2GameApplication::StepPointSprites()
{
    if (!VZ_PointSpriteManager::Initialise()) return FailStartup(u"The point sprites could not be set up.");
    m_bPointSpritesReady = true;
    LogMessage(u"   Point Sprite Manager initialised OK\n");
    return true;
}

// 20.
bool Zorvik2GameApplication::StepEntityCallbacks()
{
    if (!EntityDestroyCallbacksExist()) {
        CreateEntityDestroyCallbacks();
        m_bEntityCallbacksMade = true;
    }
    return true;
}

// 21.
bool Zorvik2GameApplication::StepModels()
{
    WCHAR archive[MAX_PATH];
    if (JoinFolder(archive, m_xFolders.m_szDataRoot, u"Objs.QXV"))
        m_xModelManager.Initialise(m_xFolders.m_szSecondResourceBase, archive, u"QMark.VQ2");
    m_xModelManager.AddSearchFolder(m_xFolders.m_szDataRoot, 0);
    LogMessage(u"   Texture, Objects and Sound Managers initialised OK\n");
    return true;
}

// Particle-system templates, then surface templates from "Templates\Golf".
bool Zorvik2GameApplication::StepTemplates()
{
    const int iParticleTemplates = m_xParticleTemplates.Initialise(MakeDataPath(u"Templates\\Particle Systems"));
    LogMessage(u"   Particle-system templates: %d\n", iParticleTemplates);
    m_xGolfTemplates.Initialise(&m_xDefaultGolfTemplate, MakeDataPath(u"Templates\\Golf"));
    SetDefaultLineTemplate(&m_xDefaultGolfTemplate);
    m_bTemplatesReady = true;
    LogMessage(u"   Template Managers initialised OK\n");
    return true;
}

// 23.
bool Zorvik2GameApplication::StepCamera()
{
    m_pxCamera = std::make_unique<VZ_GolfCam>(&m_xEntityRegistry, VZ_Vector3(0.0f, 600.0f, 0.0f));
    VZ_Camera::SetCurrent(m_pxCamera.get());
    VZCameraStateFlyBy::Instance().SetRecorder(&m_xFlyByRecorder);
    LogMessage(u"   Play camera created\n");
    return true;
}

// The terrain's pools and the outline polygons' pool.
bool Zorvik2GameApplication::StepMorePools()
{
    SetUpPool(QTNodePool());
    SetUpPool(QTVertexPool());
    SetUpPool(TriangleRecordPool());
    return true;
}

// 25.
bool Zorvik2GameApplication::StepSky()
{
    VZ_Sky::ResetSunGlobals();
    m_xSkySettings = VZ_SkySettings{};
    VZ_SkyDesc desc;
    desc.SetDefaults();
    if (!JoinFolder(desc.szArchivePath, m_xFolders.m_szDataRoot, u"Sky.QXV"))
        return FailStartup(u"The sky could not be found.");
    m_xSky.SetSettings(&m_xSkySettings);
    // A working folder without the game's content (the program's own tests run in bare
    // folders) runs without a sky; a sky archive that is there but cannot be read ends start-up.
    if (!FileExists(desc.szArchivePath)) {
        LogMessage(u"   Sky archive missing, no sky: %s\n", desc.szArchivePath);
    } else if (!m_xSky.Initialise(desc)) {
        return FailStartup(u"The sky could not be loaded.");
    }
    WCHAR objects[MAX_PATH];
    if (JoinFolder(objects, m_xFolders.m_szDataRoot, u"Objs.QXV"))
        m_xPanorama.SetModel(m_xModelManager.GetFromArchive(objects, u"panorama.vq2", VZ_ModelManager::kNoCollision));
    m_xPanorama.SetSettings(&m_xPanoramaSettings);
    return true;
}

// 26.
bool Zorvik2GameApplication::StepAnimationsAndAssets()
{
    LoadGolferAnimations();
    m_xSystemAssets.LoadSystemAssets(m_xFolders.m_szDataRoot);
    // The holes' cups and flagsticks for rounds.
    VZ_Cup::SetSharedModel(m_xSystemAssets.GetModel(VZ_SystemAssets::kCupModel));
    VZ_Pin::SetSharedModel(m_xSystemAssets.GetModel(VZ_SystemAssets::kPinModel));
    VZ_Pin::SetMarkerModel(m_xSystemAssets.GetModel(VZ_SystemAssets::kMiniPinModel));
    // The golfers' balls and the marker that shades the ground round a ball.
    VZ_GolfBall::SetSharedModels(m_xSystemAssets.GetModel(VZ_SystemAssets::kBallModel),
                                 m_xSystemAssets.GetModel(VZ_SystemAssets::kCylinderModel));
    WCHAR interfaceArchive[MAX_PATH];
    if (JoinFolder(interfaceArchive, m_xFolders.m_szDataRoot, u"UI.QXV")) VZ_Pin::SetInterfaceArchive(interfaceArchive);
    m_xGolfTemplates.SetCurrent(m_xGolfTemplates.GetDefault());
    return true;
}

// The interactive lines' device objects and the lines' pools.
bool Zorvik2GameApplication::StepLinesAndPools()
{
    WCHAR archive[MAX_PATH];
    VZ_Texture* sprite = nullptr;
    if (JoinFolder(archive, m_xFolders.m_szDataRoot, u"UI.QXV"))
        sprite = m_xTextureManager.GetFromArchive(archive, u"HEIGHTVERTEX.PNG", 0);
    VZ_InteractiveLine::Initialise(sprite);
    SetUpPool(SimpleLineNodePool());
    SetUpPool(LinePointPool());
    SetUpPool(LineControlPointPool());
    return true;
}

// Rain, the sockets' buffer sizes and the wind that counts as full.
bool Zorvik2GameApplication::StepRainNetworkWind()
{
    WCHAR rain[MAX_PATH];
    if (!JoinFolder(rain, m_xFolders.m_szDataRoot, u"Rain.QXV")) return FailStartup(u"The rain could not be found.");
    // As the sky: bare working folders run without rain; an archive that cannot be read ends
    // start-up.
    if (!FileExists(rain)) LogMessage(u"   Rain archive missing, no rain: %s\n", rain);
    else if (!m_xRain.Initialise(rain)) return FailStartup(u"The rain could not be loaded.");
    VZ_SocketWrapper::SetBufferSizes(kSocketBufferBytes, kSocketBufferBytes);
    VZ_Environment::Get().m_fMaxWindSpeed = kMaxWindSpeed;
    return true;
}

// 29.
bool Zorvik2GameApplication::StepTrees()
{
    m_pxTreeEngine = std::make_unique<Zorvik2SpeedTreeEngine>();
    m_pxTreeEngine->m_strObjectsFolder = std::u16string(GetDataRootFolder()) + u"\\Objects";
    SpeedTreeEngineParams params;
    params.pxVertexStream = &m_xTreeVertexStream;
    if (!m_pxTreeEngine->Initialise(params)) {
        m_pxTreeEngine.reset();
        return false;
    }
    return true;
}

// 30.
bool Zorvik2GameApplication::StepCourse()
{
    m_pxCourse = std::make_unique<VZ_Course2>();
    m_pxCourse->CreateEmpty();
    CourseSettingsPayload& settings = m_pxCourse->m_xSettings.m_xData;
    m_xAmbiencePlayer.SetSoundList(&settings.iAmbientCount, settings.axAmbient);
    m_xSky.SetAmbienceStep([] {
        if (Zorvik2GameApplication* app = Zorvik2GameApplication::Get())
            app->GetAmbiencePlayer().Update(VZ_GameClock::GetFrameTime());
    });
    return true;
}

// Every program-wide hook, now that the course and the tree engine exist.
bool Zorvik2GameApplication::StepProgramHooks()
{
    InstallProgramHooks();
    LogMessage(u"   Program hooks installed\n");
    return true;
}

bool Zorvik2GameApplication::IsPracticePlayOnTop()
{
    return m_pxPracticePlay && m_xStateMachine.GetTopState() == m_pxPracticePlay.get();
}

// 31.
bool Zorvik2GameApplication::StepFinishSetUp()
{
    m_pxCamera->RefreshEditorCameraState();
    VZ_Clubs::InitCarryTables();
    return true;
}

// 32.
bool Zorvik2GameApplication::StepCoursesFolderAndOptions()
{
    if (!FolderExists(m_szCoursesFolder)) CreateFolder(m_szCoursesFolder);
    VZ_Course2::SetCoursesFolder(m_szCoursesFolder);
    ApplyGameOptions(this);
    return true;
}

// 33.
bool Zorvik2GameApplication::StepLanguageChoice()
{
    if (ReadLanguageIndex() != kNoLanguageChosen) return true;
    LogMessage(u"   No language chosen yet: asking\n");
    VZ_UI_GameOptionsDlg dialog(1, m_aiAllowedLanguages, m_szInterfaceFolder, this);
    VZ_UI_Manager& ui = GetUIManager();
    if (m_iStartupQuestionFrames > 0) LimitFrames(m_iStartupQuestionFrames);
    ui.Push(&dialog);
    ui.RunModal(&dialog);
    ui.Remove(&dialog);
    // Unanswered at the end of a limited run: start-up goes on in English, nothing stored.
    if (m_bFramesEnded) LogMessage(u"   The language was not chosen\n");
    m_bFramesEnded = false;
    if (m_iStartupQuestionFrames > 0) LimitFrames(0);
    return true;
}

// 34.
bool Zorvik2GameApplication::StepSelectFirstState()
{
    m_bTournamentStart = CommandLineAsksForTour(m_szCommandLine);
    RegisterFrontEndStates();
    if (StartPendingCustomPlay()) return true;
    if (StartPendingResume()) return true;
    BaseGameState* first = m_xStateMachine.GetState(VZ_FrontEndState::MainMenu);
    if (m_bTournamentStart) first = m_xStateMachine.GetState(VZ_FrontEndState::TournamentPlay);
    m_xStateMachine.SetPendingState(first);
    return true;
}

// 35.
bool Zorvik2GameApplication::StepPresence()
{
    StartPresenceThread();
    return true;
}

// 36.
bool Zorvik2GameApplication::StepLogEnd()
{
    LogEmptyProgramHooks(false);
    LogMessage(u"<-Zorvik2GameApplication::VInitialise\n");
    return true;
}

}  // namespace VZR
