// Writes ASCII DXF drawings for the tests, the benchmark and the fuzz corpus: groups with
// right-aligned codes as CAD programs write them, the common sections and entities, and a
// realistic course routing drawing (hole outlines, spot heights and a triangulated ground
// mesh). Header only; not used by the game.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace VZR::DXFTest {

class DrawingWriter {
public:
    // "%3d\n%s\n"; the line end is "\r\n" when crlf is set.
    explicit DrawingWriter(bool crlf = false) : m_sEnd(crlf ? "\r\n" : "\n") {}

    DrawingWriter& Group(int code, const std::string& value)
    {
        char text[16];
        std::snprintf(text, sizeof text, "%3d", code);
        m_sText += text + m_sEnd + value + m_sEnd;
        return *this;
    }
    DrawingWriter& Group(int code, double value)
    {
        char text[40];
        std::snprintf(text, sizeof text, "%.6f", value);
        return Group(code, std::string(text));
    }
    DrawingWriter& Group(int code, int value) { return Group(code, std::to_string(value)); }
    DrawingWriter& Point(int code, double x, double y, double z)
    {
        return Group(code, x).Group(code + 10, y).Group(code + 20, z);
    }

    DrawingWriter& BeginSection(const std::string& name) { return Group(0, "SECTION").Group(2, name); }
    DrawingWriter& EndSection() { return Group(0, "ENDSEC"); }
    DrawingWriter& EndOfFile() { return Group(0, "EOF"); }

    // A HEADER section with the drawing's extents and units (6 metres).
    DrawingWriter& Header(double minX, double minY, double minZ, double maxX, double maxY, double maxZ, int units = 6)
    {
        BeginSection("HEADER");
        Group(9, "$ACADVER").Group(1, "AC1015");
        Group(9, "$INSUNITS").Group(70, units);
        Group(9, "$EXTMIN").Point(10, minX, minY, minZ);
        Group(9, "$EXTMAX").Point(10, maxX, maxY, maxZ);
        return EndSection();
    }

    // A TABLES section with a LAYER table of these names.
    DrawingWriter& Layers(const std::vector<std::string>& names)
    {
        BeginSection("TABLES").Group(0, "TABLE").Group(2, "LAYER").Group(5, "2").Group(70, int(names.size()));
        int colour = 1;
        for (const std::string& name : names)
            Group(0, "LAYER").Group(2, name).Group(70, 0).Group(62, colour++).Group(6, "CONTINUOUS");
        return Group(0, "ENDTAB").EndSection();
    }

    DrawingWriter& Line(const std::string& layer, double x0, double y0, double z0, double x1, double y1, double z1)
    {
        return Group(0, "LINE").Group(8, layer).Point(10, x0, y0, z0).Point(11, x1, y1, z1);
    }
    DrawingWriter& SpotHeight(const std::string& layer, double x, double y, double z)
    {
        return Group(0, "POINT").Group(8, layer).Point(10, x, y, z);
    }
    DrawingWriter& Circle(const std::string& layer, double x, double y, double radius)
    {
        return Group(0, "CIRCLE").Group(8, layer).Point(10, x, y, 0.0).Group(40, radius);
    }
    DrawingWriter& Arc(const std::string& layer, double x, double y, double radius, double start, double end)
    {
        return Group(0, "ARC").Group(8, layer).Point(10, x, y, 0.0).Group(40, radius).Group(50, start).Group(51, end);
    }
    // Vertices as (x, y) pairs.
    DrawingWriter& Polyline(const std::string& layer, const std::vector<double>& xy, bool closed)
    {
        Group(0, "LWPOLYLINE").Group(8, layer).Group(90, int(xy.size() / 2)).Group(70, closed ? 1 : 0);
        for (size_t i = 0; i + 1 < xy.size(); i += 2) Group(10, xy[i]).Group(20, xy[i + 1]);
        return *this;
    }
    // A triangle is written with its fourth corner equal to its third.
    DrawingWriter& Face(const std::string& layer, const double a[3], const double b[3], const double c[3],
                        const double* d = nullptr)
    {
        Group(0, "3DFACE").Group(8, layer);
        Point(10, a[0], a[1], a[2]).Point(11, b[0], b[1], b[2]).Point(12, c[0], c[1], c[2]);
        const double* fourth = d ? d : c;
        return Point(13, fourth[0], fourth[1], fourth[2]);
    }

    const std::string& Text() const { return m_sText; }

private:
    std::string m_sText;
    std::string m_sEnd;
};

// The ground of the sample routing: gentle hills and a valley, metres.
inline double SampleGroundHeight(double x, double y)
{
    return 12.0 + 6.0 * std::sin(x * 0.011) * std::cos(y * 0.008) + 0.004 * x - 0.002 * y;
}

struct SampleRouting {
    int holes = 9;
    int groundCells = 71;  // per side; two triangles a cell (71 x 71 x 2 = 10082 faces)
    double size = 1400.0;  // metres per side of the ground
    int spotHeights = 400;
};

// A course routing as an architect would draw it: per hole a tee (closed rectangle), a fairway
// outline (closed polyline of 48 vertices swinging along the hole), a green (circle) and two
// bunkers (closed polylines); spot heights as points on their own layer; the ground as a mesh
// of three-cornered 3DFACEs on "GROUND". Units metres, extents given.
inline std::string WriteSampleRouting(const SampleRouting& r = {})
{
    DrawingWriter w;
    w.Header(0.0, 0.0, 0.0, r.size, r.size, 40.0);
    w.Layers({"TEES", "FAIRWAYS", "GREENS", "BUNKERS", "SPOT HEIGHTS", "GROUND"});
    w.BeginSection("ENTITIES");
    const double pi = 3.14159265358979;
    for (int h = 0; h < r.holes; ++h) {
        // Holes run back and forth across the site in rows.
        const double row = (h % 3) * (r.size / 3.0) + r.size / 6.0;
        const double startX = 150.0 + (h / 3) * 380.0, length = 330.0 + 40.0 * (h % 4);
        const double dir = (h % 2) ? 1.0 : -1.0;
        const double teeX = startX, teeY = row - dir * 0.35 * length;
        const double greenX = startX + 60.0 * std::sin(h * 1.3), greenY = row + dir * 0.45 * length;
        w.Polyline("TEES",
                   {teeX - 8, teeY - 5, teeX + 8, teeY - 5, teeX + 8, teeY + 5, teeX - 8, teeY + 5, teeX - 8, teeY - 5},
                   true);
        std::vector<double> fairway;
        for (int k = 0; k < 48; ++k) {
            const double t = 2.0 * pi * k / 48.0;
            const double along = 0.5 + 0.42 * std::cos(t), across = (22.0 + 6.0 * std::sin(3.0 * t)) * std::sin(t);
            const double bend = 25.0 * std::sin(pi * along + h);
            fairway.push_back(teeX + (greenX - teeX) * along + across + bend);
            fairway.push_back(teeY + (greenY - teeY) * along);
        }
        w.Polyline("FAIRWAYS", fairway, true);
        w.Circle("GREENS", greenX, greenY, 14.0 + (h % 3) * 2.0);
        for (int b = 0; b < 2; ++b) {
            const double bx = greenX + (b ? 18.0 : -17.0), by = greenY - dir * (6.0 + 4.0 * b);
            std::vector<double> bunker;
            for (int k = 0; k <= 12; ++k) {
                const double t = 2.0 * pi * k / 12.0;
                bunker.push_back(bx + 6.0 * std::cos(t));
                bunker.push_back(by + 3.5 * std::sin(t));
            }
            w.Polyline("BUNKERS", bunker, true);
        }
    }
    for (int i = 0; i < r.spotHeights; ++i) {
        const double x = std::fmod(i * 97.31, r.size), y = std::fmod(i * 53.77 + 11.0, r.size);
        w.SpotHeight("SPOT HEIGHTS", x, y, SampleGroundHeight(x, y));
    }
    const double cell = r.size / r.groundCells;
    for (int j = 0; j < r.groundCells; ++j)
        for (int i = 0; i < r.groundCells; ++i) {
            const double x0 = i * cell, y0 = j * cell, x1 = x0 + cell, y1 = y0 + cell;
            const double a[3] = {x0, y0, SampleGroundHeight(x0, y0)}, b[3] = {x1, y0, SampleGroundHeight(x1, y0)};
            const double c[3] = {x1, y1, SampleGroundHeight(x1, y1)}, d[3] = {x0, y1, SampleGroundHeight(x0, y1)};
            w.Face("GROUND", a, b, c);
            w.Face("GROUND", a, c, d);
        }
    w.EndSection();
    w.EndOfFile();
    return w.Text();
}

}  // namespace VZR::DXFTest
