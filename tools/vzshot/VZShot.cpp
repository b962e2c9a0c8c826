#include "tools/vzshot/VZShot.h"

#include "foundation/VZ_Random.h"

#include <cstdio>

#include "course/VZ_Course2.h"
#include "course/VZ_CourseRecords.h"
#include "course/VZ_Cup.h"
#include "course/VZ_GolfTemplate.h"
#include "course/VZ_GolfTemplateLibrary.h"
#include "course/VZ_Hole.h"
#include "course/VZ_WaterManager.h"
#include "features/VZ_Line.h"
#include "foundation/VZ_FileStream.h"
#include "foundation/VZ_FileUtils.h"
#include "foundation/VZ_Random.h"
#include "golfphysics/VZ_Clubs.h"
#include "golfphysics/VZ_Pin.h"
#include "golfphysics/VZ_PlayLayer.h"
#include "golfphysics/VZ_PlayTestSupport.h"
#include "golfphysics/VZ_ShotRange.h"
#include "platform/VZPlatformText.h"
#include "render/VZ_ModelManager.h"
#include "round/golfers/VZ_Golfer.h"
#include "round/golfers/VZ_PlayerProfile.h"

namespace VZR {

namespace {

// The fairway of the shipped surface templates; the template defaults when it cannot be read.
SurfaceProperties FairwayGround()
{
    SurfaceProperties ground;
    const std::string path = std::string(VZSHOT_TEMPLATES_DIR) + "/Fairway.XML";
    if (!VZ_ShotRange::ReadGround(path, &ground))
        std::fprintf(stderr, "vzshot: %s could not be read; default ground values used\n", path.c_str());
    return ground;
}

// The golfer whose swing the shots are: the player file's, else the default player profile.
struct ShotGolfer {
    VZ_LaunchGolfer Launch;
    std::string Name;
};

bool ReadGolfer(const std::string& playerFile, int swingType, ShotGolfer* golfer)
{
    VZ_PlayerProfile profile;
    golfer->Name = "default";
    if (!playerFile.empty()) {
        if (!profile.Load(Platform::ToUtf16(playerFile).c_str(), false)) {
            std::fprintf(stderr, "vzshot: the player file %s could not be read\n", playerFile.c_str());
            return false;
        }
        golfer->Name = Platform::ToUtf8(profile.Personal.Name);
    }
    golfer->Launch.Club = VZ_Golfer::ClubInputsOf(profile);
    if (swingType >= 0) golfer->Launch.Club.SwingType = swingType;
    return true;
}

void PrintGolfer(const ShotGolfer& golfer)
{
    std::printf("golfer=%s pwracc=%.2f swing=%d\n", golfer.Name.c_str(), golfer.Launch.Club.Strength,
                golfer.Launch.Club.SwingType);
}

// The options' swing, as the game strikes a player's; the sequence started at the seed when given.
VZ_RangeSwing SwingOf(const VZShotOptions& options)
{
    if (options.Seeded) SeedRandom(options.Seed);
    VZ_RangeSwing swing;
    swing.Club = options.Club;
    swing.Power = options.Power;
    swing.Spin = options.Spin;
    swing.Path = options.PathDegrees * 0.017453292f;
    swing.AsPlayed = true;
    return swing;
}

// The file's kind from its header: published, else the editor form.
DWORD CourseKind(const std::u16string& path)
{
    VZ_FileStream stream;
    VZ_Course2FileHeader header;
    if (!stream.OpenRead(path.c_str()) || !header.Read(&stream)) return COURSE_KIND_EDITOR;
    return header.m_xData.dwKind == COURSE_KIND_PUBLISHED ? COURSE_KIND_PUBLISHED : COURSE_KIND_EDITOR;
}

// The aim from a point towards another, radians about the vertical from +z towards +x.
float AimTowards(const VZ_Vector3& from, const VZ_Vector3& to)
{
    const float dx = to.x - from.x, dz = to.z - from.z;
    const float length = SquareRoot(dx * dx + dz * dz);
    if (length == 0.0f) return 0.0f;
    const float angle = SafeAcos(dz / length);
    return dx < 0.0f ? -angle : angle;
}

// The game's object archive, which holds the cup and the flagstick: in the game folder above
// the course's own folder ("GAME/Courses/NAME.VJ2"), else in the build's game folder; empty when
// neither has it.
std::u16string ObjectArchiveFor(const std::u16string& coursePath)
{
    std::u16string folder = coursePath;
    for (int up = 0; up < 2; ++up) {
        const size_t cut = folder.find_last_of(u"/\\");
        folder = cut == std::u16string::npos ? std::u16string(u".") : folder.substr(0, cut);
    }
    for (const std::u16string& game : {folder, Platform::ToUtf16(VZSHOT_GAME_DIR)}) {
        const std::u16string archive = game + u"/Sys/Objs.QXV";
        if (FileExists(archive.c_str())) return archive;
    }
    return std::u16string();
}

// The play-time objects' shared models, released when the shot is done.
class PlayModels {
public:
    bool Load(const std::u16string& archive)
    {
        VZ_Model* cup = m_xModels.GetFromArchive(archive.c_str(), u"UnitCup.VQ2", 0);
        VZ_Model* pin = m_xModels.GetFromArchive(archive.c_str(), u"PIN.VQ2", 0);
        VZ_Cup::SetSharedModel(cup);
        VZ_Pin::SetSharedModel(pin);
        return cup != nullptr && pin != nullptr;
    }
    ~PlayModels()
    {
        VZ_Cup::SetSharedModel(nullptr);
        VZ_Pin::SetSharedModel(nullptr);
    }

private:
    VZ_ModelManager m_xModels;
};

// A shot from the centre of the hole's first tee, off a tee peg, towards its pin, in the course's
// own world prepared for play as a round prepares it (cups cut, with their bodies, and pins).
int StrikeOnCourse(const VZShotOptions& options, const ShotGolfer& golfer)
{
    const std::u16string path = Platform::ToUtf16(options.CourseFile);
    // The course's surface templates resolve through a library over the shipped templates.
    VZ_WaterManager water;
    VZ_GolfTemplate defaultTemplate;
    VZ_GolfTemplateLibrary library;
    library.Initialise(&defaultTemplate, Platform::ToUtf16(VZSHOT_TEMPLATES_DIR).c_str());
    VZ_Course2 course;
    const CourseLoadResult loaded = course.LoadFile(path.c_str(), CourseKind(path), false);
    if (loaded != CourseLoadResult::Ok) {
        std::fprintf(stderr, "vzshot: %s does not load: %s\n", options.CourseFile.c_str(),
                     VZ_Course2::FailureText(loaded));
        return 1;
    }
    if (course.GetTerrain() == nullptr) {
        std::fprintf(stderr, "vzshot: %s has no terrain\n", options.CourseFile.c_str());
        return 1;
    }
    VZ_Hole* hole = course.FindHole(options.Hole);
    if (hole == nullptr) {
        std::fprintf(stderr, "vzshot: %s has no hole %d (it has %zu holes)\n", options.CourseFile.c_str(), options.Hole,
                     course.GetHoles().size());
        return 1;
    }
    if (hole->m_xTees.empty() || hole->m_xTees[0].pxTeeBox == nullptr) {
        std::fprintf(stderr, "vzshot: hole %d has no tee\n", options.Hole);
        return 1;
    }
    const std::u16string archive = ObjectArchiveFor(path);
    PlayModels models;
    if (archive.empty() || !models.Load(archive)) {
        std::fprintf(stderr, "vzshot: the game's Sys/Objs.QXV with the cup and the flagstick was not found\n");
        return 1;
    }
    PlayTest::BeginPlay(course, options.Hole);
    const VZ_Vector3 tee = hole->m_xTees[0].pxTeeBox->GetCentroid();
    VZ_ShotResult shot;
    {
        VZ_ShotRange range(VZ_PlayLayer::GetWorld());
        range.SetStart(tee, AimTowards(tee, hole->GetPinPosition()), true);
        range.SetGolfer(golfer.Launch);
        shot = range.Strike(SwingOf(options), options.WindSpeed, options.WindAngle);
    }
    PlayTest::EndPlay(course);
    PrintGolfer(golfer);
    PrintShot(shot);
    return 0;
}

}  // namespace

void PrintShot(const VZ_ShotResult& shot)
{
    constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979;
    std::printf("club=%s power=%.3f speed=%.2f angle=%.2f dir=%.2f spin=%.1f carry=%.2f roll=%.2f total=%.2f "
                "apex=%.2f flight=%.2f lie=%s%s\n",
                VZ_Clubs::ShortNameText(shot.Club), shot.Power, shot.LaunchSpeed, shot.LaunchAngle * kDegreesPerRadian,
                shot.Direction * kDegreesPerRadian, shot.Spin, shot.Carry, shot.Roll, shot.Total, shot.Apex,
                shot.FlightTime, shot.Lie.c_str(), shot.Rested ? "" : " (still moving)");
}

int StrikeShot(const VZShotOptions& options)
{
    ShotGolfer golfer;
    if (!ReadGolfer(options.PlayerFile, options.SwingType, &golfer)) return 1;
    if (!options.CourseFile.empty()) return StrikeOnCourse(options, golfer);
    VZ_ShotRange range(FairwayGround(), "Fairway");
    range.SetGolfer(golfer.Launch);
    const VZ_ShotResult shot = range.Strike(SwingOf(options), options.WindSpeed, options.WindAngle);
    PrintGolfer(golfer);
    PrintShot(shot);
    return 0;
}

}  // namespace VZR
