// The program-wide hook records: the places where code of a lower layer calls up into a layer
// it may not link (the link order is the README's layout table). Each record lives beside the
// code that calls it; this is their one index. For each: where it is, who installs it and when,
// and what its callers do while none is installed. All are main-thread only unless said.
//
// The application installs every hook that lives as long as the program in one place
// (app/Zorvik2GameApplication_Hooks.cpp: the renderer's frame hooks at step 1, the interface's as
// the interface starts, the rest at the start-up step after the course, the editor's own among
// them) and removes them at shutdown;
// at the end of start-up and on entering the editor it logs each one the running game needs
// that is still empty ("Hook not installed: NAME"). The others live with their owner.
//
// platform
//   Platform::SetFrameworkEventListener     the input layer while it runs    events go unheard
//   Platform::SetInputTimeSource            the app for a scripted round     the platform clock
// foundation
//   SetTextInputHook, SetKeyInputHook       the focused edit box or chat     typed keys go nowhere
//                                           box, while it has the focus
// render
//   VZ_Rendering::SetGrabFrameHook          app start-up, step 1 (frame      no overlay, no grab
//                                           hooks)
//   VZ_Rendering::SetBeginFrameHook         nobody: the game sets none       nothing before a frame
//   ModelDrawing::SetShadowHooks            VZ_ShadowMapManager while it     plain techniques, no
//                                           has maps                         shadow step
//   VZ_RenderBallTrail::SetStateHook        app start-up (program hooks)     no trail is drawn
//   VZ_Animation::SetEmbeddedFileSource     app start-up (program hooks):    a clip not on disk is
//                                           the loaded course's packed files not found
// terrain
//   VZ_QTNode::SetVertexUnmarkHook          VZ_HeightLayer while one lives   freed vertices unlisted
// physics
//   VZ_Environment::SetTreeWindSink         app start-up (program hooks),    the wind moves no tree
//                                           cleared at shutdown
//   VZ_Tee::SetCurrentBallTest              app start-up (program hooks):    no tee peg is drawn
//                                           the round's current ball
// features
//   PlacedServices()                        app start-up: objects folder,    documented fallbacks:
//                                           placeholder, and the course's    no terrain reads 0,
//                                           terrain height and normal and    no normal keeps the
//                                           water level (program hooks); the yaw, no water keeps
//                                           options (draw distance), the     the ground, no
//                                           golf ball each frame (view       placeholder, no fade
//                                           fade), the course while its
//                                           water markers refresh (its own
//                                           terrain height, for that time)
//   LineServices()                          app start-up: default template,  calls skipped
//                                           the course's bounds and boundary
//                                           and the editor's changed flag
//                                           (program hooks); the camera each
//                                           frame
//   ParticleHooks()                         VZ_ParticleSystemManager when it no system is made
//                                           starts (a round's world)
//   WaterSurfaceHooks()                     VZ_NormalMappedWater::           no surface made or
//                                           InstallHooks (program hooks)     drawn
//   PopulateTreeHooks()                     InstallTreePopulationHooks       a tree fill places
//                                           (program hooks)                  nothing
// course
//   VZ_Course2::SetTreeResourceHooks        InstallTreeResourceHooks         trees neither packed,
//                                           (program hooks) and vzcourse     read nor purged, nor
//                                                                            drawn in the preview
//   VZ_Hole::SetPinFactory                  app start-up (program hooks),    pins get no object
//                                           the round's world, the play
//                                           layer; cleared at shutdown
//   VZ_Course2::SetResetListener (one       the editor while it edits the    nobody hears a reset
//     course's)                             course
// golf physics
//   VZ_Clubs::SetShotMeterHost              the HUD while it lives           no meter answers
//   VZ_GolfBall::SetRound                   the round's world                the quiet round: no
//                                           (VZ_CourseRoundWorld) while it   golfer, club 19,
//                                           lives; VZ_ShotRange              every ball current
//   VZ_GolfBall::SetContext                 the play layer while a course    no course: ground 0,
//                                           is in play; VZ_ShotRange         no surfaces
// scenery
//   VZ_NormalMappedWater::                  app start-up (program hooks),    the mirror shows no
//     SetReflectedWorldRender               cleared at shutdown              world
// ui
//   SetUIHost                               the app's interface start-up,    a quiet default host
//                                           cleared at shutdown
//   SetUISkinHooks                          the app's interface (game skin)  the base draws nothing
//   SetUIPointedObjectName                  app start-up (program hooks):    no name in the row
//                                           the editor's picked object
// net
//   VZ_Zorvik2Client::SetCourseIDReader     app start-up (program hooks)     no course identifier
//                                                                            is read: a joining
//                                                                            peer's course is
//                                                                            never found
// course editor
//   VZ_GameStateCreate::SetHooks (the       app start-up (program hooks,     commands unanswered
//     editor's own)                         RegisterEditorHooks)
//   VZ_EditorCourseServices::fnPrepareWrite app start-up (RegisterEditorHooks) writes store only
//                                                                            the shot markers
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
    template <class Record, class Value> VZ_ScopedHook(Record& xRecord, Value&& xValue) : VZ_ScopedHook(xRecord)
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
    template <class Get, class Set> static VZ_ScopedHook Restoring(Get get, Set set)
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

}  // namespace VZR
