/*
 * Turns a phase number into a call on the mode: the phase list expands into parallel tables of
 * begin, update and end handlers and of names, so one index picks the same phase in each, and
 * calling through the virtual member pointers reaches a mode's overrides.
 */
#include "gameplay/Zorvik2GameMode.h"

namespace VZR {
namespace {
using Handler = void (Zorvik2GameMode::*)();
#define VZ_PHASE_BEGIN(name) &Zorvik2GameMode::VBegin##name,
#define VZ_PHASE_UPDATE(name) &Zorvik2GameMode::VUpdate##name,
#define VZ_PHASE_END(name) &Zorvik2GameMode::VEnd##name,
#define VZ_PHASE_NAME(name) #name,
constexpr Handler kBegin[] = {VZ_ROUND_PHASES(VZ_PHASE_BEGIN)};
constexpr Handler kUpdate[] = {VZ_ROUND_PHASES(VZ_PHASE_UPDATE)};
constexpr Handler kEnd[] = {VZ_ROUND_PHASES(VZ_PHASE_END)};
constexpr const char* kNames[] = {VZ_ROUND_PHASES(VZ_PHASE_NAME)};
#undef VZ_PHASE_BEGIN
#undef VZ_PHASE_UPDATE
#undef VZ_PHASE_END
#undef VZ_PHASE_NAME
static_assert(sizeof(kNames) / sizeof(kNames[0]) == kRoundPhaseCount);
}  // namespace

const char* RoundPhaseName(RoundPhase ePhase)
{
    // Count and other values outside 0..31 give an empty string.
    const int p = static_cast<int>(ePhase);
    return p >= 0 && p < kRoundPhaseCount ? kNames[p] : "";
}

// The index is unchecked here, so ePhase must be a real phase, not Count.
void Zorvik2GameMode::Begin(RoundPhase ePhase)
{
    (this->*kBegin[static_cast<int>(ePhase)])();
}
void Zorvik2GameMode::Update(RoundPhase ePhase)
{
    (this->*kUpdate[static_cast<int>(ePhase)])();
}
void Zorvik2GameMode::End(RoundPhase ePhase)
{
    (this->*kEnd[static_cast<int>(ePhase)])();
}

}  // namespace VZR
