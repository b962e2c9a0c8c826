// Writes course files of the older format for tests and benchmarks, from the format's own
// description: a "VZC" header record, then the parts in the fixed order or as keyed sections.
// It shares nothing with the game's importer (no records, no offsets), so a test reading what
// it wrote checks the importer against the format, not against itself. Not used by the game.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace VZR::OldFixture {

using Bytes = std::vector<uint8_t>;
using Point = std::array<float, 3>;

// One saved record: 16-byte header {size, tag, version, first payload word}, then the payload.
class Image {
public:
    Image(const char* tag, int size, int version) : b(size_t(size), 0)
    {
        I(0, size);
        std::memcpy(&b[4], tag, std::strlen(tag));
        I(8, version);
    }
    Image& I(size_t at, int32_t v)
    {
        std::memcpy(&b[at], &v, 4);
        return *this;
    }
    Image& F(size_t at, float v)
    {
        std::memcpy(&b[at], &v, 4);
        return *this;
    }
    Image& Text(size_t at, const std::u16string& s)
    {
        for (size_t i = 0; i < s.size(); ++i) b[at + 2 * i] = uint8_t(s[i]), b[at + 2 * i + 1] = uint8_t(s[i] >> 8);
        return *this;
    }
    // A 28-byte identifier made from a small number (0: the null identifier).
    Image& Id(size_t at, int n)
    {
        for (int k = 0; k < 7; ++k) I(at + 4 * size_t(k), n ? n * 7919 + k : 0);
        return *this;
    }
    Bytes Done()
    {
        std::memcpy(&b[12], &b[16], b.size() > 16 ? 4 : 0);
        return b;
    }
    Bytes b;
};

inline void Append(Bytes& out, const Bytes& in)
{
    out.insert(out.end(), in.begin(), in.end());
}
inline void Append32(Bytes& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

enum RecordKind { kBordered = 1011, kBank = 1014, kCurve = 1015 };

struct Spline {
    int record = kCurve;
    int kind = 21;
    std::vector<Point> points;
    int curveVersion = 3;
    int own = 0;
    int link = 0;
    int headVersion = 1;
    std::u16string texture = u"Fairway.png";
    float friction = 0.4f, restitution = 0.3f, minPower = 0.9f, maxPower = 1.0f, spin = 1.0f;
    float angle = 0.0f, scale = 2.0f;
    float waterLevel = 0.0f, depthStep = 1.0f;  // water and bank values of a spline area
    uint32_t colour = 0;
    bool hazard = false;
    bool closed = true;
    std::u16string bedTexture = u"Water.png";  // a lake's bed
};

// The spline's head record and its own record (with the control points of a spline area).
inline Bytes WriteSpline(const Spline& s)
{
    Bytes out = Image("HLSP", 20, s.headVersion).I(16, s.record).Done();
    if (s.record == kCurve) {
        Image r("CURV", 4524, s.curveVersion);
        r.I(16, s.kind).I(20, int(s.points.size())).Text(24, s.texture).Text(544, u"Thud.wav").Text(1656, u"Step.wav");
        r.F(1080, s.friction).F(1084, s.restitution).F(1088, s.minPower).F(1092, s.maxPower).F(4452, s.spin);
        r.I(2180, 1).F(2184, 0.3f).F(2188, 0.6f).Text(2192, u"Mask.png").Text(4456, u"Lie");
        r.Id(3780, s.own);
        if (s.link) r.I(2176, 1).Id(3808, s.link);
        r.F(3892, s.angle).F(3896, s.scale).I(1064, s.closed ? 1 : 0).I(1104, 1).I(1068, 1).I(1072, 1).I(1076, 8);
        r.F(1116, s.waterLevel).F(4520, s.depthStep).I(3912, int32_t(s.colour)).Text(1132, s.bedTexture);
        if (s.hazard) r.I(2712, 1).F(2716, 0.5f).F(2720, 0.1f).F(2724, 6.0f).Text(2728, u"Stake.png");
        Append(out, r.Done());
        for (const Point& p : s.points) {
            for (float v : p) {
                uint32_t w;
                std::memcpy(&w, &v, 4);
                Append32(out, w);
            }
            if (s.curveVersion < 3) Append32(out, 1);
            else out.push_back(1);
        }
        return out;
    }
    const bool bordered = s.record == kBordered;
    Image r(bordered ? "BRDR" : "BANK", bordered ? 3336 : 2292, 1);
    r.I(16, s.kind).Text(20, s.texture).Text(540, u"Thud.wav").Text(bordered ? 1620 : 1104, u"Step.wav");
    const size_t at = bordered ? 1064 : 1072;
    r.F(at, s.friction).F(at + 4, s.restitution).F(at + 8, s.minPower).F(at + 12, s.maxPower);
    r.F(bordered ? 3268 : 2224, s.spin).Text(bordered ? 3272 : 2228, u"Lie");
    r.Id(bordered ? 2672 : 2156, s.own).Id(bordered ? 2700 : 2184, s.link);
    r.F(bordered ? 2728 : 2212, s.angle).F(bordered ? 2732 : 2216, s.scale);
    if (bordered) r.F(1060, 3.0f);
    Append(out, r.Done());
    return out;
}

// A placed object or a tree: model name, eleven placement words, identifier.
inline Bytes WritePlaced(const char* tag, const std::u16string& model, const Point& at, int id)
{
    Image r(tag, 612, 0);
    r.Text(16, model).F(536, 1.0f).F(540, 1.0f).F(544, 1.0f).F(548, at[0]).F(552, at[1]).F(556, at[2]);
    return r.Id(584, id).Done();
}

struct Hole {
    int number = 1;
    Point origin{0.0f, 0.0f, 0.0f};
    float angle = 0.0f;  // radians
    std::vector<Point> pins;
    std::vector<Spline> splines;
    int objects = 0, trees = 0, particles = 0;
    std::u16string name = u"First";
};

inline Bytes WriteHole(const Hole& h)
{
    Image r("VZH", 14056, 10);
    r.Text(272, h.name).Text(528, u"Imported hole").I(1040, int(h.splines.size())).I(1044, h.objects);
    r.I(1048, h.trees).I(1052, h.particles).I(1060, h.number).F(1064, h.origin[0]).F(1068, h.origin[1]);
    r.F(1072, h.origin[2]).F(1076, h.angle).I(1300, int(h.pins.size()));
    for (size_t i = 0; i < h.pins.size(); ++i)
        r.F(1108 + 12 * i, h.pins[i][0]).F(1112 + 12 * i, h.pins[i][1]).F(1116 + 12 * i, h.pins[i][2]);
    Bytes out = r.Done();
    for (const Spline& s : h.splines) Append(out, WriteSpline(s));
    for (int i = 0; i < h.objects; ++i) Append(out, WritePlaced("POBJ", u"Objects\\Bench.vzo", {0, 0, 0}, 900 + i));
    for (int i = 0; i < h.trees; ++i) Append(out, WritePlaced("PSPT", u"Trees\\OAK.VZM", {0, 0, 0}, 950 + i));
    for (int i = 0; i < h.particles; ++i) Append(out, Image("POBJ", 32, 0).Done());
    return out;
}

struct Grid {
    float lowest = -10.0f, highest = 30.0f, spacing = 50.0f;
    std::vector<uint16_t> samples;
};

struct Course {
    int layout = 1;
    std::u16string name = u"Old Links", author = u"Greenkeeper";
    std::array<uint8_t, 20> digest{};
    float defaultWaterLevel = 0.0f;
    std::vector<Spline> splines;
    std::vector<std::pair<std::u16string, Point>> objects, trees;
    int particles = 0;
    Grid grid;
    std::vector<Hole> holes;
    // Keyed layout: the sections in this order (identifiers), an unknown one where named.
    std::vector<uint32_t> order;
};

constexpr uint32_t kMagic = 0x8A3DDA02;
constexpr uint32_t kSplinesID = 0x1F2CFA16, kObjectsID = 0x280445BF, kTreesID = 0x54E1871B, kParticlesID = 0x3B136E02,
                   kGridID = 0xECDBD9D9, kHolesID = 0xD231BBDB;

inline Bytes WritePart(const Course& c, uint32_t id)
{
    Bytes out;
    if (id == kSplinesID)
        for (const Spline& s : c.splines) Append(out, WriteSpline(s));
    if (id == kObjectsID)
        for (size_t i = 0; i < c.objects.size(); ++i)
            Append(out, WritePlaced("POBJ", c.objects[i].first, c.objects[i].second, 500 + int(i)));
    if (id == kTreesID)
        for (size_t i = 0; i < c.trees.size(); ++i)
            Append(out, WritePlaced("PSPT", c.trees[i].first, c.trees[i].second, 700 + int(i)));
    if (id == kParticlesID)
        for (int i = 0; i < c.particles; ++i) Append(out, Image("POBJ", 32, 0).Done());
    if (id == kGridID) {
        Image r("GHG", 72, 2);
        Append(out, r.F(52, c.grid.lowest).F(56, c.grid.highest).F(60, c.grid.spacing).Done());
        for (uint16_t v : c.grid.samples) out.push_back(uint8_t(v)), out.push_back(uint8_t(v >> 8));
    }
    if (id == kHolesID)
        for (const Hole& h : c.holes) Append(out, WriteHole(h));
    if (id == 0xDEADBEEF) out.assign(21, 0x5A);  // a section this reader does not know
    return out;
}

inline Bytes Write(const Course& c)
{
    Image h("VZC", 9248, 1);
    h.Text(16, c.author).Text(272, c.name).Text(528, u"An older course");
    h.I(1040, int(c.holes.size())).I(1044, int(c.splines.size())).I(1048, int(c.objects.size()));
    h.I(1052, int(c.trees.size())).I(1056, c.particles).F(1124, c.defaultWaterLevel).I(9244, c.layout);
    std::memcpy(&h.b[4908], c.digest.data(), 20);
    Bytes out = h.Done();
    if (c.layout < 2) {
        for (uint32_t id : {kSplinesID, kObjectsID, kTreesID, kParticlesID, kGridID, kHolesID})
            Append(out, WritePart(c, id));
        return out;
    }
    for (uint32_t id : c.order) {
        const Bytes part = WritePart(c, id);
        Append32(out, kMagic);
        Append32(out, id);
        Append32(out, uint32_t(part.size() + 12));
        Append(out, part);
    }
    return out;
}

// A closed rectangle of spline points.
inline std::vector<Point> Box(float x0, float z0, float x1, float z1)
{
    return {{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}};
}
// An open straight line of the length along +x from the origin, in five points.
inline std::vector<Point> Straight(float length)
{
    std::vector<Point> p;
    for (int i = 0; i < 5; ++i) p.push_back({length * float(i) / 4.0f, 0.0f, 0.0f});
    return p;
}

inline Spline Area(int kind, int own, int link, std::vector<Point> points)
{
    Spline s;
    s.kind = kind;
    s.own = own;
    s.link = link;
    s.points = std::move(points);
    s.texture = kind == 3                  ? u"Rough.png"
                : kind == 28               ? u"Water.png"
                : kind == 29 || kind == 24 ? u"Fringe.png"
                : kind == 30               ? u"Semi Rough.png"
                : kind == 31               ? u"Green.png"
                : kind == 23               ? u"Bunker.png"
                                           : s.texture;
    return s;
}

// A crescent lake with its banks and two water banks, a square lake with an island in its
// middle, and a bunker with its banks, on flat ground.
inline Course WaterCourse()
{
    Course c;
    c.splines.push_back(Area(3, 1, 0, Box(0, 0, 500, 300)));
    Spline lake = Area(28, 50, 0,
                       {{40, 0, 40},
                        {80, 0, 40},
                        {80, 0, 130},
                        {120, 0, 130},
                        {120, 0, 40},
                        {160, 0, 40},
                        {160, 0, 160},
                        {40, 0, 160}});
    lake.colour = 0xFF112233;
    c.splines.push_back(lake);
    Spline lakeBanks = Area(29, 51, 50,
                            {{35, 0, 35},
                             {85, 0, 35},
                             {85, 0, 125},
                             {115, 0, 125},
                             {115, 0, 35},
                             {165, 0, 35},
                             {165, 0, 165},
                             {35, 0, 165}});
    lakeBanks.depthStep = 0.5f;
    c.splines.push_back(lakeBanks);
    c.splines.push_back(Area(30, 52, 51, Box(25, 25, 175, 175)));
    c.splines.push_back(Area(30, 53, 50, Box(20, 20, 180, 180)));  // the same lake again
    c.splines.push_back(Area(28, 54, 0, Box(300, 100, 400, 200)));
    c.splines.push_back(Area(30, 55, 54, Box(290, 90, 410, 210)));
    c.splines.push_back(Area(31, 56, 0, Box(330, 130, 370, 170)));
    c.splines.push_back(Area(23, 60, 0, Box(220, 220, 260, 260)));
    Spline banks = Area(24, 61, 60, Box(210, 210, 270, 270));
    banks.depthStep = 0.8f;
    c.splines.push_back(banks);
    c.grid.lowest = 0.0f;
    c.grid.highest = 10.0f;
    c.grid.samples.assign(11 * 7, 0);  // flat at 0 m, 50 m apart
    return c;
}

}  // namespace VZR::OldFixture
