// The program-wide hook records: the places where code of a lower layer calls up into a layer
// it may not link (the link order is the README's layout table). Each record lives beside the
// code that calls it; this is their one index. For each: where it is, who installs it and when,
// and what its callers do while none is installed. All are main-thread only unless said.
//
// platform
//   Platform::SetFrameworkEventListener     the input layer while it runs    events go unheard
//   Platform::SetInputTimeSource            the app for a scripted round     the platform clock
// foundation
//   SetTextInputHook, SetKeyInputHook       the focused edit box or chat     typed keys go nowhere
//                                           box, while it has the focus
// render
//   VZ_Rendering::SetBeginFrameHook,        app start-up, step 1             no overlay, no grab
//     SetGrabFrameHook                      (StepIconAndHooks)
//   ModelDrawing::SetShadowHooks            VZ_ShadowMapManager while it     plain techniques, no
//                                           has maps                         shadow step
//   VZ_RenderBallTrail::SetStateHook        nobody in the game yet (tests)   no trail is drawn
// terrain
//   VZ_QTNode::SetVertexUnmarkHook          VZ_HeightLayer while one lives   freed vertices unlisted
// physics
//   VZ_Environment::SetTreeWindSink         app step 29 (StepTrees), cleared the wind moves no tree
//                                           at shutdown
// features
//   PlacedServices()                        app start-up (objects folder,    documented fallbacks:
//                                           placeholder), the options (draw  no terrain reads 0,
//                                           distance), the golf ball each    no placeholder, no
//                                           frame (view fade), the course    fade
//                                           while its water markers refresh
//                                           (terrain height); the terrain
//                                           normal and water level: nobody
//   LineServices()                          app start-up (default template  calls skipped
//                                           and the three calls upwards),
//                                           the camera each frame
//   ParticleHooks()                         VZ_ParticleSystemManager when it no system is made
//                                           starts
//   WaterSurfaceHooks()                     VZ_NormalMappedWater::           no surface made or
//                                           InstallHooks, app step 30        drawn
//   PopulateTreeHooks()                     InstallTreePopulationHooks, app  a tree fill places
//                                           step 30                          nothing
// course
//   VZ_Course2::SetTreeResourceHooks        InstallTreeResourceHooks, app    trees neither packed,
//                                           step 30 and vzcourse             read nor purged
//   VZ_Hole::SetPinFactory                  app step 26, the round's world,  pins get no object
//                                           the play layer; cleared at
//                                           shutdown
//   VZ_Course2::SetResetListener (one       the editor while it edits the    nobody hears a reset
//     course's)                             course
// golf physics
//   VZ_Clubs::SetShotMeterHost              the HUD while it lives           no meter answers
// scenery
//   VZ_NormalMappedWater::                  app step 30, cleared at shutdown the mirror shows no
//     SetReflectedWorldRender                                                world
// ui
//   SetUIHost                               the app's interface start-up,    a quiet default host
//                                           cleared at shutdown
//   SetUISkinHooks                          the app's interface (game skin)  the base draws nothing
//   SetUIPointedObjectName                  nobody yet                       no name in the row
//   SetUITemplateItemFactory                nobody yet                       template items plain
// course editor
//   VZ_GameStateCreate::SetHooks (the       app start-up                     commands unanswered
//     editor's own)                         (RegisterEditorHooks)
//
// A test that installs a hook does it through VZ_ScopedHook, which puts the program's value back
// when the scope ends, also when an assertion leaves the test early.
#pragma once

#include <functional>
#include <utility>

namespace VZR {

class VZ_ScopedHook {
public:
    // A record reached by reference (PlacedServices(), ParticleHooks(), ...): saved now, given
    // back at the end; the scope may change it freely.
    template <class Record>
    explicit VZ_ScopedHook(Record& xRecord) : m_fnRestore([&xRecord, xSaved = xRecord] { xRecord = xSaved; })
    {
    }
    // The same, with the record replaced by xValue for the scope.
    template <class Record, class Value>
    VZ_ScopedHook(Record& xRecord, Value&& xValue) : VZ_ScopedHook(xRecord)
    {
        xRecord = std::forward<Value>(xValue);
    }
    // A hook behind a getter and a setter: xValue is set for the scope, the getter's value put
    // back at the end.
    template <class Get, class Set, class Value>
    VZ_ScopedHook(Get get, Set set, Value xValue) : m_fnRestore([set, xSaved = get()] { set(xSaved); })
    {
        set(xValue);
    }
    // A hook behind a getter and a setter, saved now and put back at the end; the scope installs
    // what it needs itself.
    template <class Get, class Set>
    static VZ_ScopedHook Restoring(Get get, Set set)
    {
        return VZ_ScopedHook([set, xSaved = get()] { set(xSaved); }, 0);
    }
    // A hook with a setter only: xValue is set for the scope, xRestore set at the end.
    template <class Set, class Value, class Restore>
    static VZ_ScopedHook Setter(Set set, Value xValue, Restore xRestore)
    {
        set(xValue);
        return VZ_ScopedHook([set, xRestore] { set(xRestore); }, 0);
    }
    ~VZ_ScopedHook()
    {
        if (m_fnRestore) m_fnRestore();
    }
    VZ_ScopedHook(VZ_ScopedHook&& xOther) noexcept : m_fnRestore(std::exchange(xOther.m_fnRestore, nullptr)) {}
    VZ_ScopedHook(const VZ_ScopedHook&) = delete;
    VZ_ScopedHook& operator=(const VZ_ScopedHook&) = delete;
    VZ_ScopedHook& operator=(VZ_ScopedHook&&) = delete;

private:
    VZ_ScopedHook(std::function<void()> fnRestore, int) : m_fnRestore(std::move(fnRestore)) {}
    std::function<void()> m_fnRestore;
};

} // namespace VZR
