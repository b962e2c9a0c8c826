// The statistics as the lines of the statistics screen.
#include "foundation/VZ_Language.h"
#include "platform/VZPlatformText.h"
#include "round/golfers/VZ_PlayerDataStats.h"

namespace VZR {

namespace {

constexpr int kDistanceFlags = 7;       // longest and average drive and putt
constexpr int kShortDistanceFlags = 3;  // chip-in and total distance

float Ratio(float value, int count)
{
    // A zero count gives 0 instead of a division by zero, so callers can pass empty statistics.
    return count > 0 ? value / static_cast<float>(count) : 0.0f;
}

// "Par", "%d Over Par" or "%d Under Par" of a score against par.
std::u16string ParText(int v)
{
    if (v == 0) {
        return GetUIString(1000499);
    }
    // The chosen text carries the sign, so the number is passed positive: -3 becomes 3 with the
    // under-par text.
    return Platform::FormatWide(GetUIString(v > 0 ? 1000487 : 1000488), v > 0 ? v : -v);
}

// Appends formatted lines to the caller's vector, which it holds by reference and which must
// outlive it. A tab separates label and value, so the two can be split into columns.
class Lines {
public:
    explicit Lines(std::vector<std::u16string>& out) : m_lines(out) {}
    void Count(int label, int value) { m_lines.push_back(Platform::FormatWide(u"%s:\t%d", GetUIString(label), value)); }
    void Text(int label, const std::u16string& value)
    {
        m_lines.push_back(Platform::FormatWide(u"%s:\t%s", GetUIString(label), value.c_str()));
    }
    void Average(int label, float value)
    {
        m_lines.push_back(Platform::FormatWide(u"%s:\t%.1f", GetUIString(label), static_cast<double>(value)));
    }
    void Percent(int label, float value)
    {
        // The doubled percent sign prints as one; the value must already be scaled to 0..100.
        m_lines.push_back(Platform::FormatWide(u"%s:\t%.1f %%", GetUIString(label), static_cast<double>(value)));
    }
    void Where(const WCHAR* course, int hole)
    {
        // Starts with a tab and no label, so the place stands in the value column under the line
        // before it.
        m_lines.push_back(Platform::FormatWide(u"\t(%s %s %d)", course, GetUIString(1000378), hole));
    }
    void Raw(std::u16string line) { m_lines.push_back(std::move(line)); }

private:
    std::vector<std::u16string>& m_lines;
};

}  // namespace

// Appends without clearing, so the caller passes an empty vector for a fresh list. formatDistance
// must not be null: the total distance at the end calls it even for an empty record.
void VZ_PlayerDataStats::FillTextList(std::vector<std::u16string>& lines, VZ_DistanceFormatter formatDistance) const
{
    Lines out(lines);
    const int holes = HolesPlayed();
    out.Count(1001246, holes);
    out.Count(1001247, Rounds);
    // Without a round, BestRound still holds kNoBestRound and the average would divide by zero.
    if (Rounds > 0) {
        out.Text(1001248, ParText(BestRound));
        // Integer division drops the fraction toward zero: a total of -3 over 2 rounds shows as 1
        // under par.
        out.Text(1001249, ParText(RoundTotal / Rounds));
    }
    out.Count(1000629, HolesInOne);
    out.Count(1000630, Albatrosses);
    out.Count(1000631, Eagles);
    out.Count(1000632, Birdies);
    out.Count(1000633, Pars);
    out.Count(1000634, Bogeys);
    out.Count(1000636, DoubleBogeys);
    // Seven strokes over two par 3 holes show as 3.5; a par not played yet shows 0.0.
    out.Average(1000643, Ratio(static_cast<float>(Par3Strokes), Par3Holes));
    out.Average(1000644, Ratio(static_cast<float>(Par4Strokes), Par4Holes));
    out.Average(1000645, Ratio(static_cast<float>(Par5Strokes), Par5Holes));
    // Zero means no drive has set a record, so the record, its place and the average are left out
    // together.
    if (LongestDrive != 0.0f) {
        out.Text(1000625, formatDistance(LongestDrive, kDistanceFlags));
        out.Where(LongestDriveCourse, LongestDriveHole);
        out.Text(1000642, formatDistance(Ratio(DriveTotal, Drives), kDistanceFlags));
    }
    if (LongestPutt != 0.0f) {
        out.Text(1000627, formatDistance(LongestPutt, kDistanceFlags));
        out.Where(LongestPuttCourse, LongestPuttHole);
        // Putts per hole played, not an average length.
        out.Average(1001253, Ratio(static_cast<float>(Putts), holes));
    }
    if (LongestChipIn != 0.0f) {
        // Unlike the drive and the putt, distance and place share one line here.
        out.Raw(Platform::FormatWide(u"%s:\t%s (%s %s %d)", GetUIString(1000628),
                                     formatDistance(LongestChipIn, kShortDistanceFlags).c_str(), LongestChipInCourse,
                                     GetUIString(1000378), LongestChipInHole));
    }
    // Ratio gives a fraction, so one win in 4 online rounds is 0.25 and shows as 25.0 %.
    out.Percent(1001250, Ratio(static_cast<float>(OnlineWins), OnlineRounds) * 100.0f);
    out.Percent(1001251, Ratio(static_cast<float>(Scrambles), holes) * 100.0f);
    out.Percent(1001252, Ratio(static_cast<float>(GreensInReg), holes) * 100.0f);
    out.Text(1000640, formatDistance(TotalDistance, kShortDistanceFlags));
}

}  // namespace VZR
