// The program-wide hooks: every call that a lower layer makes up into a layer it may not link and
// that lives as long as the program is installed here, at start-up, and checked at the end of
// start-up and on entering the editor (the others come and go with their owners).
// foundation/VZ_HookRecords.h is their index (owner, installer, what callers do while none is
// installed); the table below names those the running game needs, and how to tell one is there.
#include "app/Zorvik2GameApplication.h"

#include "course/VZ_Course2.h"
#include "course/VZ_Hole.h"
#include "features/VZ_AreaPopulation.h"
#include "features/VZ_Line.h"
#include "features/VZ_LineServices.h"
#include "features/VZ_PlacedServices.h"
#include "features/VZ_WaterMarker.h"
#include "features/VZ_WaterSurfaceHooks.h"
#include "foundation/VZ_Log.h"
#include "gameplay/modes/VZ_NetworkSetup.h"
#include "golfphysics/VZ_GolfBall.h"
#include "golfphysics/VZ_Pin.h"
#include "net/game/VZ_Zorvik2Client.h"
#include "physics/VZ_Environment.h"
#include "physics/VZ_Tee.h"
#include "render/VZ_Animation.h"
#include "render/VZ_RenderBallTrail.h"
#include "render/VZ_Rendering.h"
#include "scenery/trees/VZ_TreePopulation.h"
#include "scenery/trees/VZ_TreeResources.h"
#include "scenery/water/VZ_NormalMappedWater.h"
#include "terrain/VZ_QTNode.h"
#include "ui/core/IVZ_UI_Host.h"
#include "ui/core/VZ_UI_Manager.h"
#include "ui/core/VZ_UI_SkinHooks.h"

namespace VZR {
namespace {

VZ_Course2* Course()
{
    Zorvik2GameApplication* app = Zorvik2GameApplication::Get();
    return app != nullptr ? app->GetCourse() : nullptr;
}

const VZ_QTNode* Terrain()
{
    const VZ_Course2* course = Course();
    return course != nullptr ? course->GetTerrain() : nullptr;
}

// --- What placed objects and lines ask of the course ---

bool CourseTerrainHeight(float x, float z, float* height)
{
    const VZ_QTNode* terrain = Terrain();
    *height = terrain != nullptr ? terrain->GetHeight(x, z) : 0.0f;
    return terrain != nullptr;
}

bool CourseTerrainNormal(float x, float z, VZ_Vector3* normal)
{
    const VZ_QTNode* terrain = Terrain();
    if (terrain == nullptr) return false;
    terrain->GetNormal(x, z, *normal);
    return true;
}

// The level of the first water body of the course that holds the point.
bool CourseWaterLevel(const VZ_Vector3& point, float* level)
{
    VZ_Course2* course = Course();
    if (course == nullptr) return false;
    for (const VZ_WaterMarker* marker : course->GetWaterMarkers()) {
        if (marker != nullptr && marker->ContainsPoint(point)) {
            *level = marker->m_fLevel;
            return true;
        }
    }
    return false;
}

void CourseBoundsChanged()
{
    if (VZ_Course2* course = Course()) course->UpdateWorldBounds();
}

VZ_Line* CourseBoundary()
{
    const VZ_Course2* course = Course();
    return course != nullptr ? course->GetBoundary() : nullptr;
}

void EditorCourseChanged()
{
    if (Zorvik2GameApplication* app = Zorvik2GameApplication::Get()) app->GetCreateState().m_iChanged = 1;
}

// The tee peg is drawn under the current golfer's ball only; the round in play answers.
bool IsCurrentGolfersBall(const VZ_GolfBall* ball)
{
    return VZ_GolfBall::GetRound().IsCurrentBall(ball);
}

// The name the menu bar's information row shows: the object the editor has picked, while the
// editor is the top state and no modal dialog covers it.
const WCHAR* PointedObjectName()
{
    Zorvik2GameApplication* app = Zorvik2GameApplication::Get();
    if (app == nullptr || app->GetStateMachine().GetTopState() != &app->GetCreateState()) return nullptr;
    const VZ_UI_Item* dialog = GetUIManager().GetTopDialog();
    if (dialog != nullptr && dialog->IsVisible()) return nullptr;
    VZ_GameStateCreate& editor = app->GetCreateState();
    VZ_Entity* picked =
        editor.m_iMode == EDITOR_MODE_HEIGHT ? editor.GetHeight().GetSelected() : editor.GetSurface().GetSelected();
    return picked != nullptr ? picked->GetDescription() : nullptr;
}

// An animation clip that is not on disk may travel packed in the loaded course's file.
std::FILE* CourseEmbeddedFile(const WCHAR* name, DWORD* size)
{
    const Zorvik2GameApplication* app = Zorvik2GameApplication::Get();
    const VZ_Course2* course = app ? app->GetCourse() : nullptr;
    return course ? course->OpenEmbeddedFile(name, size) : nullptr;
}

bool PracticePlayOnTop()
{
    Zorvik2GameApplication* app = Zorvik2GameApplication::Get();
    return app != nullptr && app->IsPracticePlayOnTop();
}

// --- The index's hooks that the running game needs ---

struct ProgramHook {
    const char16_t* name;
    bool editorOnly;  // needed once the editor is entered
    bool (*installed)(Zorvik2GameApplication& app);
};

const ProgramHook kProgramHooks[] = {
    {u"VZ_Rendering::SetGrabFrameHook", false,
     [](Zorvik2GameApplication&) { return VZ_Rendering::GetGrabFrameHook() != nullptr; }},
    {u"VZ_Animation::SetEmbeddedFileSource", false,
     [](Zorvik2GameApplication&) { return VZ_Animation::GetEmbeddedFileSource() != nullptr; }},
    {u"VZ_RenderBallTrail::SetStateHook", false,
     [](Zorvik2GameApplication&) { return g_xRenderBallTrail.GetStateHook() != nullptr; }},
    {u"VZ_Environment::SetTreeWindSink", false,
     [](Zorvik2GameApplication&) { return VZ_Environment::Get().GetTreeWindSink() != nullptr; }},
    {u"VZ_Tee::SetCurrentBallTest", false,
     [](Zorvik2GameApplication&) { return VZ_Tee::GetCurrentBallTest() != nullptr; }},
    {u"PlacedServices() terrain height", false,
     [](Zorvik2GameApplication&) { return PlacedServices().m_pfnTerrainHeight != nullptr; }},
    {u"PlacedServices() terrain normal", false,
     [](Zorvik2GameApplication&) { return PlacedServices().m_pfnTerrainNormal != nullptr; }},
    {u"PlacedServices() water level", false,
     [](Zorvik2GameApplication&) { return PlacedServices().m_pfnWaterLevelAt != nullptr; }},
    {u"LineServices() world bounds", false,
     [](Zorvik2GameApplication&) { return LineServices().m_pfnWorldBoundsChanged != nullptr; }},
    {u"LineServices() course boundary", false,
     [](Zorvik2GameApplication&) { return LineServices().m_pfnCourseBoundary != nullptr; }},
    {u"LineServices() editor changed", false,
     [](Zorvik2GameApplication&) { return LineServices().m_pfnEditorChanged != nullptr; }},
    {u"SetDefaultLineTemplate", false,
     [](Zorvik2GameApplication&) { return LineServices().m_pxDefaultTemplate != nullptr; }},
    {u"WaterSurfaceHooks()", false, [](Zorvik2GameApplication&) { return WaterSurfaceHooks().pfnCreate != nullptr; }},
    {u"PopulateTreeHooks()", false, [](Zorvik2GameApplication&) { return PopulateTreeHooks().pfnPlace != nullptr; }},
    {u"VZ_Course2::SetTreeResourceHooks", false,
     [](Zorvik2GameApplication&) { return VZ_Course2::GetTreeResourceHooks().read != nullptr; }},
    {u"VZ_Hole::SetPinFactory", false, [](Zorvik2GameApplication&) { return VZ_Hole::GetPinFactory() != nullptr; }},
    {u"VZ_NormalMappedWater::SetReflectedWorldRender", false,
     [](Zorvik2GameApplication&) { return VZ_NormalMappedWater::GetReflectedWorldRender() != nullptr; }},
    {u"VZ_Zorvik2Client::SetCourseIDReader", false,
     [](Zorvik2GameApplication&) { return VZ_Zorvik2Client::HasCourseIDReader(); }},
    {u"SetUIHost", false, [](Zorvik2GameApplication&) { return IsUIHostInstalled(); }},
    {u"SetUISkinHooks", false, [](Zorvik2GameApplication& app) { return app.HasGameSkinInstalled(); }},
    {u"SetUIPointedObjectName", false, [](Zorvik2GameApplication&) { return GetUIPointedObjectNameHook() != nullptr; }},
    {u"VZ_GameStateCreate::SetHooks", true,
     [](Zorvik2GameApplication& app) {
         const VZ_EditorHooks& hooks = app.GetCreateState().GetHooks();
         return hooks.pfnEditorSave != nullptr && hooks.pfnOnMenuBarCommand != nullptr &&
                hooks.pfnOnObjectCommand != nullptr;
     }},
    {u"VZ_EditorCourseServices write recipe", true,
     [](Zorvik2GameApplication& app) { return static_cast<bool>(app.GetEditorServices().fnPrepareWrite); }},
};

}  // namespace

void Zorvik2GameApplication::InstallFrameHooks()
{
    // No begin-frame hook; the debug overlay ends every frame.
    VZ_Rendering::SetBeginFrameHook(nullptr);
    VZ_Rendering::SetGrabFrameHook(&Zorvik2GameApplication::DebugOverlayHook);
}

void Zorvik2GameApplication::InstallInterfaceHooks()
{
    SetUIHost(this);
    SetUISkinHooks(&m_xGameSkin);
}

void Zorvik2GameApplication::InstallProgramHooks()
{
    // Flight trails are drawn only while practice play is the state on top.
    g_xRenderBallTrail.SetStateHook(&PracticePlayOnTop);
    if (m_pxTreeEngine) VZ_Environment::Get().SetTreeWindSink(m_pxTreeEngine.get());
    VZ_Tee::SetCurrentBallTest(&IsCurrentGolfersBall);
    VZ_Animation::SetEmbeddedFileSource(&CourseEmbeddedFile);

    VZ_PlacedServices& placed = PlacedServices();
    placed.m_pfnTerrainHeight = &CourseTerrainHeight;
    placed.m_pfnTerrainNormal = &CourseTerrainNormal;
    placed.m_pfnWaterLevelAt = &CourseWaterLevel;
    VZ_LineServices& lines = LineServices();
    lines.m_pfnWorldBoundsChanged = &CourseBoundsChanged;
    lines.m_pfnCourseBoundary = &CourseBoundary;
    lines.m_pfnEditorChanged = &EditorCourseChanged;

    // Courses pack, read and purge their trees, the editor's forest fills and a line's grass
    // trees plant, and a round builds its reflecting water, through these.
    InstallTreeResourceHooks();
    InstallTreePopulationHooks();
    VZ_NormalMappedWater::InstallHooks();
    VZ_NormalMappedWater::SetReflectedWorldRender(&Zorvik2GameApplication::ReflectedWorldHook);
    VZ_Hole::SetPinFactory(&VZ_Pin::Create);
    // Network play compares the host's course with ours by its identifier.
    InstallCourseIDReader();
    SetUIPointedObjectName(&PointedObjectName);
    RegisterEditorHooks();
}

void Zorvik2GameApplication::RemoveProgramHooks()
{
    SetUIPointedObjectName(nullptr);
    VZ_Zorvik2Client::SetCourseIDReader(nullptr);
    VZ_Tee::SetCurrentBallTest(nullptr);
    VZ_Animation::SetEmbeddedFileSource(nullptr);
    VZ_PlacedServices& placed = PlacedServices();
    placed.m_pfnTerrainHeight = nullptr;
    placed.m_pfnTerrainNormal = nullptr;
    placed.m_pfnWaterLevelAt = nullptr;
    VZ_LineServices& lines = LineServices();
    lines.m_pfnWorldBoundsChanged = nullptr;
    lines.m_pfnCourseBoundary = nullptr;
    lines.m_pfnEditorChanged = nullptr;
}

std::vector<std::u16string> Zorvik2GameApplication::EmptyProgramHooks(bool editor)
{
    std::vector<std::u16string> empty;
    for (const ProgramHook& hook : kProgramHooks)
        if ((editor || !hook.editorOnly) && !hook.installed(*this)) empty.emplace_back(hook.name);
    return empty;
}

int Zorvik2GameApplication::LogEmptyProgramHooks(bool editor)
{
    const std::vector<std::u16string> empty = EmptyProgramHooks(editor);
    for (const std::u16string& name : empty) LogMessage(u"   Hook not installed: %s\n", name.c_str());
    return static_cast<int>(empty.size());
}

}  // namespace VZR
