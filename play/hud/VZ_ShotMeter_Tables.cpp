// The shot meter's pure lookups: power and spin of a position, the sweet spot, the swing
// tables, the band's colours and the mouse swing's result.
#include <algorithm>
#include "foundation/VZ_Maths.h"
#include "play/hud/VZ_ShotMeter.h"

namespace VZR {
namespace {

BYTE Channel(float c)
{
    // The ends are tested before the cast because a float beyond a BYTE's range must not reach it;
    // in between, the added half rounds to nearest, so 0.5 becomes 128.
    if (c >= 1.0f) return 255;
    if (c <= 0.0f) return 0;
    return static_cast<BYTE>(static_cast<int>(c * 255.0f + 0.5f));
}

DWORD Argb(float a, float r, float g, float b)
{
    return (static_cast<DWORD>(Channel(a)) << 24) | (static_cast<DWORD>(Channel(r)) << 16) |
           (static_cast<DWORD>(Channel(g)) << 8) | Channel(b);
}

constexpr float kMeterDegree = 0.017453292f;
constexpr float kPathLimit = 0.6108653f;  // 35 degrees

}  // namespace

int VZ_ShotMeter::SweetSpotWidth(float strength, float powerScale)
{
    // Both parts truncate: strength 0.5 gives 2 and a scale of 0.25 gives 8, so the spot is 10
    // positions wide. A weaker golfer or a smaller scale widens it; powerScale is a divisor and
    // must not be zero.
    const int fromSkill = static_cast<int>((1.0f - strength) * 5.0f);
    const int fromScale = powerScale == 1.0f ? 2 : static_cast<int>(2.0f / powerScale);
    return fromSkill + fromScale;
}

float VZ_ShotMeter::PowerAtPosition(int pos)
{
    // Power falls evenly from 1 at position 25 to the 0.01 floor near 230, which keeps a late
    // click from giving zero power.
    if (pos >= kPowerTop) return std::clamp(static_cast<float>(kPowerBottom - pos) / 205.0f, 0.01f, 1.0f);
    // Past full power the overswing loses up to a fifth: position 10 gives 0.4 * 0.2 + 0.8 = 0.88.
    return std::clamp(static_cast<float>(pos) / 25.0f, 0.0f, 1.0f) * 0.2f + 0.8f;
}

float VZ_ShotMeter::SpinAtPosition(int pos, int w)
{
    // The sweet spot ends at kPowerBottom and reaches w positions back. Spin grows over 25
    // positions on either side: with w = 4 it starts at 226, so 214 gives -0.48 and 240 gives 0.4.
    const int s = kPowerBottom - w;
    if (pos >= s && pos <= kPowerBottom) return 0.0f;
    if (pos < s - 25) return -1.0f;
    if (pos > 255) return 1.0f;
    if (pos < s) return -static_cast<float>(s - pos) / 25.0f;
    return static_cast<float>(pos - kPowerBottom) / 25.0f;
}

int VZ_ShotMeter::PositionAtTime(const Table& table, float t)
{
    if (table.empty()) return kStartPosition;
    const size_t last = table.size() - 1;
    if (t >= table[last].time) return table[last].position;
    if (t < table[0].time) return table[0].position;
    // Rows must be in ascending time. The first row whose successor lies beyond t starts the
    // interval; positions may rise or fall, and the result is truncated, so half-way from 170 to
    // 169 gives 169.
    for (size_t i = 0; i < last; ++i) {
        if (!(table[i + 1].time > t)) continue;
        const TableRow& a = table[i];
        const TableRow& b = table[i + 1];
        if (a.position == b.position) return a.position;
        const float span = b.time - a.time;
        const float f = span > 0.0f ? std::clamp((t - a.time) / span, 0.0f, 1.0f) : 0.0f;
        return static_cast<int>(static_cast<float>(a.position) + static_cast<float>(b.position - a.position) * f);
    }
    return table[last].position;
}

float VZ_ShotMeter::TimeAtPosition(const Table& table, int pos)
{
    // Meant for positions that rise with time, since the first row at or past pos wins without
    // interpolation. A pos no row reaches gives the last time.
    for (const TableRow& row : table)
        if (row.position >= pos) return row.time;
    return table.empty() ? 0.0f : table.back().time;
}

int VZ_ShotMeter::NearestArcPoint(const VZ_Vector3* outer, const VZ_Vector3& q)
{
    int best = 0;
    float bestDistance = 1e30f;
    // outer must hold kPositions points. Squared lengths suffice for comparing, and a tie keeps
    // the lower index.
    for (int i = 0; i < kPositions; ++i) {
        const float d = (outer[i] - q).LengthSquared();
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

DWORD VZ_ShotMeter::FillColour(int pos, int side)
{
    const float a = side == kOuter ? 0.5f : 1.0f;
    if (pos < kPowerTop || pos > kPowerBottom) return Argb(a, 1.0f, 0.0f, 0.0f);
    const float e = std::clamp(static_cast<float>(pos - kPowerTop) / 205.0f, 0.0f, 1.0f);
    return Argb(a, 1.0f - 0.7490196f * e, 1.0f, 0.2509804f * e);
}

DWORD VZ_ShotMeter::BandColour(int pos, int side, int w, float powerScale)
{
    // The alphas are the reverse of FillColour's: here the outer edge is opaque and the inner one
    // half transparent.
    const float a = side == kOuter ? 1.0f : 0.5f;
    if (pos < kPowerTop || pos > kPowerBottom) return Argb(a, 0.0f, 0.0f, 0.0f);
    // Ticks sit 51 positions apart, at about full, three quarters, half and a quarter power. They
    // are tested before the sweet spot, so a wide spot does not hide them.
    if (pos == 25 || pos == 76 || pos == 127 || pos == 178) return Argb(a, 1.0f, 1.0f, 1.0f);
    if (pos >= kPowerBottom - w) return Argb(a, 1.0f, 1.0f, 0.0f);
    // Runs from 0 at the top to 1 where the sweet spot begins. The divisor cannot be zero here: a
    // w of 205 or more has already returned yellow for every position left.
    const float h =
        std::clamp(static_cast<float>(pos - kPowerTop) / static_cast<float>(kPowerBottom - w - kPowerTop), 0.0f, 1.0f);
    float r = 1.0f, g = 0.1254902f, b = 0.0f;
    if (powerScale != 1.0f) {
        const float d = 1.0f - powerScale;
        r = 1.0f - d;
        g = 0.1254902f * (1.0f + d);
        b = d;
    }
    r += (0.0f - r) * h;
    g += (0.2509804f - g) * h;
    b += (1.0f - b) * h;
    // After the blend along the band, each channel moves a fifth of the way to a pale green.
    r += (0.5019608f - r) * 0.2f;
    g += (1.0f - g) * 0.2f;
    b += (0.5019608f - b) * 0.2f;
    return Argb(a, r, g, b);
}

int VZ_ShotMeter::QuantiseSwingPercent(float x)
{
    // The sign is dropped and the percentage truncated before it is put in a bucket: -0.95 gives
    // 91, 0.15 gives 20.
    const int v = static_cast<int>(std::clamp((x < 0.0f ? -x : x) * 100.0f, -100.0f, 100.0f));
    if (v < 10) return 10;
    if (v < 20) return 20;
    if (v < 50) return 50;
    if (v < 90) return 90;
    return 91;
}

bool VZ_ShotMeter::ComputeMouseSwingResult(const std::vector<TracePoint>& back, const std::vector<TracePoint>& down,
                                           float backswingLength, float downswingTime, float p, bool chip,
                                           bool vertical, MouseResult* out)
{
    // A line needs two points to have a direction; on false the result is left untouched and the
    // caller cancels the swing.
    if (back.size() < 2 || down.size() < 2) return false;
    const float b = backswingLength / 200.0f;
    // One recorder step at least: the start and the strike can share a batch's stamp.
    const float dt = downswingTime > kStep ? downswingTime : kStep;
    // Below 0.01 the clamp's bounds would cross: the backswing's own fraction.
    out->power = b < 0.01f ? b : std::clamp(0.16f * b / dt, 0.01f, b);

    // The backswing is taken from its last point to its first, so both vectors point towards the
    // ball and a straight swing has the same direction twice. A zero-length line stays a zero
    // vector instead of being divided by zero.
    float dx = down.back().x - down.front().x, dy = down.back().y - down.front().y;
    float bx = back.front().x - back.back().x, by = back.front().y - back.back().y;
    const float dl = SquareRoot(dx * dx + dy * dy), bl = SquareRoot(bx * bx + by * by);
    if (dl > 0.0f) dx /= dl, dy /= dl;
    if (bl > 0.0f) bx /= bl, by /= bl;

    // ap is the downswing's signed angle from the straight line (-1, 0), r the angle between the
    // two lines, and the sign of q tells to which side the downswing turned.
    const float ap = -Sign(dy) * SafeAcos(-dx);
    const float r = SafeAcos(bx * dx + by * dy);
    const float q = dy * bx - by * dx;
    // The tolerance t lies between 10 degrees and t0, which is 30 degrees less 10 times p. A
    // quick, full swing is judged most strictly: p = 0.5, dt = 0.16 and b = 0.5 give k of about
    // 0.517 and t of about 17.75 degrees.
    const float t0 = 0.5235988f - 0.1745329f * p;
    const float k = (std::clamp(dt / 0.3f, 0.0f, 1.0f) + (1.0f - std::clamp(b, 0.0f, 1.0f))) / 2.0f;
    const float t = (t0 - 10.0f * kMeterDegree) * k + 10.0f * kMeterDegree;
    // A chip swaps the roles of the two angles: the downswing's own direction sets the path and
    // the turn between the lines sets the spin; other shots do the opposite.
    if (chip) {
        out->swingPath = std::clamp(ap, -kPathLimit, kPathLimit);
        out->spin = -Sign(q) * (r < t ? r : t) / t;
    } else {
        out->spin = std::clamp(ap / t, -1.0f, 1.0f);
        out->swingPath = std::clamp(-(Sign(q) * r), -kPathLimit, kPathLimit);
    }
    if (vertical) out->spin = -out->spin;
    return true;
}

}  // namespace VZR
