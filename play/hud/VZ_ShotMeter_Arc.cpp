// The shot meter's band: sampled from the golfer's swing animation, rounded into concentric
// arcs in the swing plane, measured along two splines (outer edge and inner edge), and the
// swing tables' rows mapped to band positions. Also the band's placement beside the golfer.
#include "foundation/VZ_Maths.h"
#include "golfphysics/VZ_Clubs.h"
#include "play/hud/VZ_ShotMeter.h"

namespace VZR {
namespace {

constexpr int kSubdivisions = 10;

// Animation indices of the swing-edit animations the band is sampled from.
constexpr int kDriverSwing = 7;
constexpr int kIronSwing = 17;
constexpr int kBunkerIronSwing = 25;
constexpr int kChipSwing = 30;
constexpr int kPutterSwing = 42;

VZ_Vector3 CatmullRom(const VZ_Vector3& p0, const VZ_Vector3& p1, const VZ_Vector3& p2, const VZ_Vector3& p3, float t)
{
    const float t2 = t * t, t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}

// An open spline through the points, as a polyline of kSubdivisions pieces a segment, with the
// running length at each of its points.
struct Polyline {
    std::vector<VZ_Vector3> points;
    std::vector<float> length;

    explicit Polyline(const VZ_Vector3* p, int n)
    {
        for (int i = 0; i + 1 < n; ++i) {
            const VZ_Vector3& p0 = p[i > 0 ? i - 1 : 0];
            const VZ_Vector3& p3 = p[i + 2 < n ? i + 2 : n - 1];
            for (int s = 0; s < kSubdivisions; ++s)
                points.push_back(CatmullRom(p0, p[i], p[i + 1], p3, static_cast<float>(s) / kSubdivisions));
        }
        points.push_back(p[n - 1]);
        length.resize(points.size(), 0.0f);
        for (size_t i = 1; i < points.size(); ++i) length[i] = length[i - 1] + (points[i] - points[i - 1]).Length();
    }
    float Total() const { return length.back(); }
    VZ_Vector3 At(float d) const
    {
        for (size_t i = 1; i < points.size(); ++i) {
            if (length[i] < d) continue;
            const float span = length[i] - length[i - 1];
            const float f = span > 0.0f ? (d - length[i - 1]) / span : 0.0f;
            return points[i - 1] + (points[i] - points[i - 1]) * f;
        }
        return points.back();
    }
};

VZ_Vector3 Unit(VZ_Vector3 v)
{
    v.Normalise();
    return v;
}

}  // namespace

void VZ_ShotMeter::BuildArc()
{
    VZ_MeterGolfer golfer;
    if (!m_xContext.VGetGolfer(&golfer)) return;
    VZ_SwingFigure* figure = m_xContext.VGetFigure();
    if (figure == nullptr) return;

    const int club = golfer.Club >= 0 && golfer.Club < 19 ? golfer.Club : 19;
    const int kind = club < 19 ? static_cast<int>(VZ_Clubs::Category(club)) : VZ_SwingFigure::kIron;
    const int shotType = m_xContext.VGetShotType();
    int animation = kIronSwing;
    if (kind == VZ_SwingFigure::kWood) animation = kDriverSwing;
    else if (kind == VZ_SwingFigure::kPutter) animation = kPutterSwing;
    else if (golfer.BallInBunker) animation = kBunkerIronSwing;
    else if (shotType == 1 || shotType == 4) animation = kChipSwing;

    VZ_SwingSamples samples;
    if (!figure->VSampleSwing(animation, kind, &samples)) return;
    m_iSwingAnimation = animation;
    m_iSwingClub = club;
    m_xEvents = figure->VGetEvents(animation);
    m_fPowerScale = m_xContext.VGetPowerScale();
    UpdateSweetSpot();
    constexpr int n = VZ_SwingSamples::kArcSamples;
    m_vPivot = samples.Head[n - 1];

    // The swing plane through the first and last head samples and their mean.
    VZ_Vector3 c(0.0f, 0.0f, 0.0f);
    for (const VZ_Vector3& h : samples.Head) c = c + h;
    c = c * (1.0f / n);
    VZ_Vector3 normal = CrossVector3(samples.Head[0] - c, samples.Head[n - 1] - c);
    normal.Normalise();
    auto project = [&](const VZ_Vector3& q) { return q - normal * DotVector3(q - c, normal); };
    VZ_Vector3 head[n], inner[n];
    float mean = 0.0f;
    for (int i = 0; i < n; ++i) {
        head[i] = project(samples.Head[i]);
        inner[i] = project(samples.Inner[i]);
        mean += (samples.Head[i] - c).Length();
    }
    const float r = (mean / n + (samples.Head[n - 1] - c).Length()) / 2.0f;
    // Full swings are rounded into concentric arcs; the putter's stroke and the chip keep
    // their own path.
    const bool round = kind != VZ_SwingFigure::kPutter && animation != kChipSwing;
    auto rounded = [&](const VZ_Vector3& q, float radius) {
        return round ? (q + (c + Unit(q - c) * radius)) * 0.5f : q;
    };
    for (int i = 0; i < n; ++i) {
        head[i] = rounded(head[i], r);
        inner[i] = rounded(inner[i], 0.85f * r);
    }

    const Polyline outerLine(head, n), innerLine(inner, n);
    const float lo = outerLine.Total(), li = innerLine.Total();
    for (int i = 0; i < kPositions; ++i) {
        const VZ_Vector3 o = outerLine.At(static_cast<float>(i) * lo / kPositions);
        const VZ_Vector3 in = innerLine.At(static_cast<float>(i) * li / kPositions);
        const VZ_Vector3 m = (o + in) * 0.5f;
        m_avOuter[i] = o;
        m_avInner[i] = in;
        m_avMid[i] = m;
        m_avVertex[2 * i] = o;
        m_avVertex[2 * i + 1] = in;
        m_adwBandColour[2 * i] = BandColour(i, kOuter, m_iSweetSpotWidth, m_fPowerScale);
        m_adwBandColour[2 * i + 1] = BandColour(i, kInner, m_iSweetSpotWidth, m_fPowerScale);
        m_avVertex[510 + 2 * i] = (o + m) * 0.5f;
        m_avVertex[511 + 2 * i] = (in + m) * 0.5f;
        m_adwBandColour[510 + 2 * i] = FillColour(i, kOuter);
        m_adwBandColour[511 + 2 * i] = FillColour(i, kInner);
    }

    m_axBack.assign(VZ_SwingSamples::kTableRows, TableRow{});
    m_axDown.assign(VZ_SwingSamples::kTableRows, TableRow{});
    std::vector<int> downNearest(VZ_SwingSamples::kTableRows);
    for (int j = 0; j < VZ_SwingSamples::kTableRows; ++j) {
        const VZ_Vector3 down = rounded(project(samples.DownHead[j]), r);
        const VZ_Vector3 back = rounded(project(samples.BackHead[j]), r);
        m_axDown[j] = TableRow{samples.DownTime[j], samples.DownHead[j], NearestArcPoint(m_avOuter, down)};
        // The putter's backstroke reads as the mirror of its forward stroke.
        const int backPos =
            kind == VZ_SwingFigure::kPutter ? kStartPosition - m_axDown[j].position : NearestArcPoint(m_avOuter, back);
        m_axBack[j] = TableRow{samples.BackTime[j], samples.BackHead[j], backPos};
    }
    m_bBuilt = true;
    WriteVertices();
}

void VZ_ShotMeter::UpdatePlacement(const VZ_MeterGolfer& golfer)
{
    VZ_SwingFigure* figure = m_xContext.VGetFigure();
    if (figure == nullptr) return;
    const bool putter = m_iSwingClub == 16;
    if (!m_bActive) {
        const VZ_Vector3 root = figure->VGetRootPosition();
        VZ_Matrix::Translation(m_xTranslation, root.x, root.y, root.z);
        // The band turns a little further than the golfer (the mirror turns it the other way).
        const float twist = (putter ? 60.0f : 40.0f) * 0.017453292f;
        VZ_Matrix::RotationY(m_xRotation, figure->VGetYaw() + (golfer.LeftHanded ? -twist : twist));
        if (putter) {
            VZ_Matrix a, s, b, t;
            VZ_Matrix::Translation(a, -m_vPivot.x, -m_vPivot.y, -m_vPivot.z);
            VZ_Matrix::Scaling(s, 2.5f, 3.0f, 2.5f);
            VZ_Matrix::Translation(b, m_vPivot.x, m_vPivot.y, m_vPivot.z);
            VZ_Matrix::Multiply(t, a, s);
            VZ_Matrix::Multiply(m_xPutterScale, t, b);
        } else {
            VZ_Matrix::Identity(m_xPutterScale);
        }
        // A left-hander's band is the right-hander's mirrored: the figure reports the
        // left-hander's own place and facing (it stands across the ball, mirrored in its own
        // frame), so the band is mirrored in the golfer's frame too, which puts it across the
        // vertical plane through the ball from where a right-hander's would be.
        VZ_Matrix::Scaling(m_xMirror, golfer.LeftHanded ? -1.0f : 1.0f, 1.0f, 1.0f);
    }
    const VZ_Vector3 side = m_xContext.VGetAimSide();
    VZ_Matrix size, offset, t1, t2, t3, t4;
    VZ_Matrix::Scaling(size, golfer.MeterSize, golfer.MeterSize, golfer.MeterSize);
    VZ_Matrix::Translation(offset, 4.0f * golfer.MeterAcross * side.x, 2.0f * golfer.MeterUp,
                           4.0f * golfer.MeterAcross * side.z);
    VZ_Matrix::Multiply(t1, m_xPutterScale, m_xMirror);
    VZ_Matrix::Multiply(t2, t1, size);
    VZ_Matrix::Multiply(t3, t2, m_xRotation);
    VZ_Matrix::Multiply(t4, t3, m_xTranslation);
    VZ_Matrix::Multiply(m_xWorld, t4, offset);
}

}  // namespace VZR
