// vzfx water FOLDER: writes the water textures into FOLDER: "Normal.png", a tiling normal map
// of wind ripples, and "Drops1.png" .. "Drops8.png", eight frames of rain rings spreading on
// the surface (normal offsets in red and green around 0.5).
// vzfx particles TEXTURES TEMPLATES: writes the particle textures into TEXTURES (the game's
// "Textures\Particles") and the particle-system templates into TEMPLATES.
//
// Every texture tiles where it is repeated (the water's); particle sprites fade to nothing at
// their edges, so quads never show.
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {
constexpr float kPi = 3.14159265f;

// Mixes three numbers into 32 bits by unsigned arithmetic, which wraps on overflow by definition.
// The result depends on the arguments alone, so a run with the same code draws the same pictures
// again.
uint32_t Hash(uint32_t a, uint32_t b, uint32_t c)
{
    uint32_t h = a * 374761393u + b * 668265263u + c * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}
// Keeps 24 bits because a float holds every whole number of that size exactly. Both ends can
// occur: 0 gives 0.0 and 0xFFFFFF gives exactly 1.0, so a caller that scales by n can get n
// itself.
float Unit(uint32_t a, uint32_t b, uint32_t c)
{
    return static_cast<float>(Hash(a, b, c) & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

// Periodic value noise over a tile of iCells cells.
float Noise(float u, float v, int iCells, uint32_t seed)
{
    // Position in cells: the whole part picks the lattice cell and the fraction is the place
    // inside it. With 16 cells, u = 0.25 gives x = 4.0, the left edge of cell 4.
    const float x = u * iCells, y = v * iCells;
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    // This curve has zero slope at 0 and at 1, so neighbouring cells join without a crease. Plain
    // linear weights would show the lattice as lines once normals are taken from the heights.
    auto s = [](float t) { return t * t * (3.0f - 2.0f * t); };
    const float fx = s(x - x0), fy = s(y - y0);
    // Corner values are looked up modulo iCells, which is what makes the noise repeat. In cell 15
    // of 16 the right-hand corner is 16, which wraps to 0, the same value the tile starts with.
    // Adding iCells before the second remainder brings negative indices into range, since % keeps
    // the sign in C++.
    auto H = [&](int i, int j) {
        return Unit(static_cast<uint32_t>(((i % iCells) + iCells) % iCells),
                    static_cast<uint32_t>(((j % iCells) + iCells) % iCells), seed);
    };
    // Bilinear blend: a lies on the upper edge of the cell, b on the lower one, and fy mixes the
    // two. The result stays between the four corner values, thus within 0..1.
    const float a = H(x0, y0) + (H(x0 + 1, y0) - H(x0, y0)) * fx;
    const float b = H(x0, y0 + 1) + (H(x0 + 1, y0 + 1) - H(x0, y0 + 1)) * fx;
    return a + (b - a) * fy;
}

// Clamps before converting, because converting a float outside the range of uint8_t is undefined.
// Adding 0.5 rounds to the nearest step: 0.5 becomes 127.5 + 0.5 = 128, the byte that stands for a
// zero normal offset.
uint8_t Byte(float f)
{
    return static_cast<uint8_t>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f);
}

bool WritePng(const std::string& path, int w, int h, int channels, const std::vector<uint8_t>& px)
{
    // The last argument is the row stride in bytes, so rows must be packed without padding and px
    // must hold w * h * channels bytes. The size is not checked here. A return of 0 means the file
    // could not be written.
    if (!stbi_write_png(path.c_str(), w, h, channels, px.data(), w * channels)) {
        std::fprintf(stderr, "vzfx: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// A tangent-space normal map (x right, y down the picture, z up) from a tiling height field.
std::vector<uint8_t> NormalsFromHeights(const std::vector<float>& heights, int n, float strength)
{
    std::vector<uint8_t> px(static_cast<size_t>(n) * n * 3);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Neighbours wrap round the tile, so x = 0 takes its left neighbour from x = n - 1 and
            // the normals match across the seam. Adding n once is enough because the offsets are
            // at most one texel.
            auto H = [&](int i, int j) { return heights[static_cast<size_t>((j + n) % n) * n + (i + n) % n]; };
            // Central differences across two texels, not halved, so strength includes that factor:
            // raising it steepens the surface, while 0 would give a flat map.
            const float dx = (H(x + 1, y) - H(x - 1, y)) * strength, dy = (H(x, y + 1) - H(x, y - 1)) * strength;
            // The normal is (-dx, -dy, 1) divided by its length. The 1 under the root keeps l at 1
            // or more, so the divisions hold for flat ground too, where the texel comes out as
            // 128, 128, 255.
            const float l = std::sqrt(dx * dx + dy * dy + 1.0f);
            uint8_t* p = &px[(static_cast<size_t>(y) * n + x) * 3];
            p[0] = Byte(-dx / l * 0.5f + 0.5f);
            p[1] = Byte(-dy / l * 0.5f + 0.5f);
            p[2] = Byte(1.0f / l * 0.5f + 0.5f);
        }
    return px;
}

// Wind ripples: crossing wave trains whose wave vectors are whole numbers of waves a tile (so
// the tile repeats), with a little noise so no pattern reads.
bool WriteWaterNormal(const std::string& folder)
{
    constexpr int n = 256;
    // kx and ky count whole waves across and down the tile, and a minus sign turns the direction.
    // They must stay integers: {3, 1} adds three full turns from the left edge to the right, so
    // both edges meet in the same phase, whereas 3.5 would leave a visible seam.
    struct Wave {
        int kx, ky;
        float amplitude, phase;
    } const waves[] = {{3, 1, 1.0f, 0.3f},   {-2, 3, 0.8f, 1.7f}, {5, -2, 0.55f, 4.1f},  {1, 6, 0.45f, 2.2f},
                       {-7, -3, 0.3f, 0.9f}, {9, 4, 0.22f, 5.3f}, {-4, 11, 0.18f, 3.3f}, {13, -6, 0.12f, 1.1f}};
    std::vector<float> heights(static_cast<size_t>(n) * n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Samples at texel centres, so the first and last columns lie half a texel inside the
            // tile and no column is drawn twice when it repeats.
            const float u = (x + 0.5f) / n, v = (y + 0.5f) / n;
            float h = 0.0f;
            for (const Wave& w : waves) {
                const float a = 2.0f * kPi * (w.kx * u + w.ky * v) + w.phase;
                // Sharper crests than troughs, as wind ripples have.
                h += w.amplitude * (std::sin(a) + 0.25f * std::sin(2.0f * a + 0.5f));
            }
            // Subtracting 0.5 centres the noise on zero, so it adds at most 0.3 and 0.15 either
            // way. Cells are 16 and 8 texels wide. Both counts are whole, which keeps the tile
            // seamless, and the different seeds stop the two layers from sharing corner values.
            h += 0.6f * (Noise(u, v, 16, 3) - 0.5f) + 0.3f * (Noise(u, v, 32, 4) - 0.5f);
            heights[static_cast<size_t>(y) * n + x] = h;
        }
    return WritePng(folder + "/Normal.png", n, n, 3, NormalsFromHeights(heights, n, 0.9f));
}

// Rain rings: drops at fixed places of the tile, each with its own moment; in frame f a drop's
// ring has spread by its age. Eight frames make one loop of every ring.
bool WriteDrops(const std::string& folder)
{
    // Rings reach a radius of at most 2 + 7 + 5 = 14 texels, well below half the tile, so a ring
    // does not meet itself across the edges.
    constexpr int n = 128, drops = 36, frames = 8;
    for (int f = 0; f < frames; ++f) {
        // Each frame starts from flat water and the rings are added to it, so rings that cross
        // reinforce or cancel each other as waves do.
        std::vector<float> heights(static_cast<size_t>(n) * n, 0.0f);
        for (int d = 0; d < drops; ++d) {
            // The second argument of Unit picks a separate random number for each property of drop
            // d: 1 and 2 for the place, 3 for the starting moment, 4 for the size. None depends on
            // f, so a drop keeps its place and size through all the frames.
            const float cx = Unit(d, 1, 77) * n, cy = Unit(d, 2, 77) * n;
            // Age runs from 0 up to 1 and wraps, which closes the loop: a ninth frame would equal
            // the first. A drop starting at 0.9 has age 0.9 + 0.375 = 1.275, that is 0.275, in
            // frame 3.
            const float age = std::fmod(Unit(d, 3, 77) + static_cast<float>(f) / frames, 1.0f);
            const float radius = 2.0f + age * (7.0f + 5.0f * Unit(d, 4, 77));
            // Strength falls to zero as the age nears 1, so the ring has faded out before it jumps
            // back to its smallest radius.
            const float strength = (1.0f - age) * (1.0f - age);
            for (int y = 0; y < n; ++y)
                for (int x = 0; x < n; ++x) {
                    float dx = std::fabs(x + 0.5f - cx), dy = std::fabs(y + 0.5f - cy);
                    // Takes the shorter way round the tile, so a ring near one edge continues at
                    // the opposite one. With cx = 2 and a texel centre at 126.5 the distance is
                    // 124.5, which becomes 128 - 124.5 = 3.5.
                    dx = std::min(dx, n - dx);
                    dy = std::min(dy, n - dy);
                    const float r = std::sqrt(dx * dx + dy * dy);
                    // Distance from the crest in units of 1.6 texels. The cosine below turns
                    // negative once t passes about 0.87, roughly 1.4 texels from the crest, which
                    // is where the trough begins.
                    const float t = (r - radius) / 1.6f;
                    // Beyond 3 the bell curve is down to about exp(-9) = 0.0001, too little to
                    // see, so the costlier functions are skipped for most of the tile.
                    if (std::fabs(t) > 3.0f) continue;
                    // A crest with a trough inside it: a ring wave.
                    heights[static_cast<size_t>(y) * n + x] += strength * std::exp(-t * t) * std::cos(t * 1.8f);
                }
        }
        // Files are numbered from 1 while f counts from 0, so frame 0 goes to Drops1.png. A failed
        // write ends the loop and leaves the earlier frames in the folder.
        const std::string name = folder + "/Drops" + std::to_string(f + 1) + ".png";
        if (!WritePng(name, n, n, 3, NormalsFromHeights(heights, n, 1.4f))) return false;
    }
    return true;
}

// An RGBA sprite from a function giving colour and alpha at (u, v) in -1..1.
template <class Paint> bool WriteSprite(const std::string& path, int n, Paint paint)
{
    std::vector<uint8_t> px(static_cast<size_t>(n) * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Not initialised, so paint must set all four values for each pixel.
            float rgba[4];
            // Coordinates are taken at pixel centres: for n = 64, u runs from -0.984 to 0.984. v
            // grows down the picture. The whole-number x and y are passed as well, for painters
            // that work on a pixel lattice.
            paint((x + 0.5f) / n * 2.0f - 1.0f, (y + 0.5f) / n * 2.0f - 1.0f, x, y, rgba);
            uint8_t* p = &px[(static_cast<size_t>(y) * n + x) * 4];
            // Byte clamps, so a painter may go a little above 1 or below 0 without the colour
            // wrapping round.
            for (int i = 0; i < 4; ++i) p[i] = Byte(rgba[i]);
        }
    return WritePng(path, n, n, 4, px);
}

// Eases from 0 at a to 1 at b and is flat outside. a must be less than b, as equal values would
// divide by zero. Callers write 1 - Smoothstep(...) for something that is full inside and fades
// outwards.
float Smoothstep(float a, float b, float x)
{
    const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// The four results are kept and joined at the end, so a sprite that cannot be written does not
// stop the others from being tried.
bool WriteParticleTextures(const std::string& folder)
{
    // Water spray: a bright cluster of droplets in a soft mist.
    const bool splash = WriteSprite(folder + "/Splash.png", 64, [](float u, float v, int, int, float* o) {
        const float r = std::sqrt(u * u + v * v);
        float a = 0.45f * (1.0f - Smoothstep(0.2f, 1.0f, r));
        // The droplets come from the index d alone, so each pixel sees the same nine. Their
        // centres lie within 0.55 of the middle on each axis and their radii run from 0.08 to 0.2.
        for (int d = 0; d < 9; ++d) {
            const float cx = (Unit(d, 1, 5) - 0.5f) * 1.1f, cy = (Unit(d, 2, 5) - 0.5f) * 1.1f;
            const float s = 0.08f + 0.12f * Unit(d, 3, 5);
            // Distance in units of this droplet's radius, so one pair of limits fits every size:
            // solid up to 0.6, gone at 1.
            const float q = std::sqrt((u - cx) * (u - cx) + (v - cy) * (v - cy)) / s;
            // The larger alpha wins instead of a sum, so overlapping droplets stay at 0.95 at most
            // and keep their outlines.
            a = std::max(a, 0.95f * (1.0f - Smoothstep(0.6f, 1.0f, q)));
        }
        const float shade = 0.85f + 0.15f * (1.0f - std::clamp(r, 0.0f, 1.0f));
        o[0] = shade;
        o[1] = shade;
        o[2] = 1.0f;
        // The corners of the quad lie at r of about 1.4. This factor brings alpha to zero from r =
        // 1 outwards, cutting off any droplet that reaches that far.
        o[3] = a * (1.0f - Smoothstep(0.85f, 1.0f, r));
    });
    // Sand thrown up: a loose clump of distinct grains (small discs on an 8-pixel lattice, each
    // jittered, lighter and darker) over a thin veil of dust, denser towards the middle.
    const bool sand = WriteSprite(folder + "/Sand.png", 64, [](float u, float v, int x, int y, float* o) {
        const float r = std::sqrt(u * u + v * v);
        float grains = 0.0f, lum = 0.85f;
        const int cx = x / 8, cy = y / 8;
        // Grains from neighbouring cells must be tried too. A centre lies 1.6 to 6.4 pixels into
        // its 8-pixel cell and a grain reaches up to 4.2 pixels, so it can spill into the next
        // cell but not beyond it. Larger grains would need a wider search or they would be cut at
        // cell borders.
        for (int j = cy - 1; j <= cy + 1; ++j)
            for (int i = cx - 1; i <= cx + 1; ++i) {
                // The cells around the border include index -1, and the offset of 64 keeps the
                // numbers given to the hash positive.
                const uint32_t ui = static_cast<uint32_t>(i + 64), uj = static_cast<uint32_t>(j + 64);
                const float gx = (i + 0.2f + 0.6f * Unit(ui, uj, 31)) * 8.0f;
                const float gy = (j + 0.2f + 0.6f * Unit(ui, uj, 32)) * 8.0f;
                const float gr = (gx / 32.0f - 1.0f) * (gx / 32.0f - 1.0f) + (gy / 32.0f - 1.0f) * (gy / 32.0f - 1.0f);
                // Thins out the grains towards the rim. At the middle the limit is 1.1, above
                // anything Unit returns, so no grain is dropped there. At a distance of 1 or more
                // it is 0.2, and about four in five are.
                if (Unit(ui, uj, 33) > 1.1f - 0.9f * std::min(1.0f, std::sqrt(gr))) continue;
                const float size = 2.0f + 1.8f * Unit(ui, uj, 34);
                const float d = std::sqrt((x + 0.5f - gx) * (x + 0.5f - gx) + (y + 0.5f - gy) * (y + 0.5f - gy));
                const float a = 1.0f - Smoothstep(size - 0.6f, size + 0.4f, d);
                // The grain that covers the pixel most also sets its brightness, so overlapping
                // grains stay distinct instead of blending. Where no grain reaches, lum keeps its
                // starting 0.85 for the dust.
                if (a > grains) {
                    grains = a;
                    lum = 0.72f + 0.35f * Unit(ui, uj, 35);
                }
            }
        const float dust = 0.22f * (1.0f - Smoothstep(0.1f, 0.9f, r));
        const float fade = 1.0f - Smoothstep(0.8f, 1.0f, r);
        o[0] = lum;
        o[1] = lum;
        o[2] = lum;
        o[3] = std::max(dust, grains * fade);
    });
    // A leaf: a pointed oval with a midrib and side veins, autumn colours from green to rust.
    const bool leaf = WriteSprite(folder + "/Leaf.png", 64, [](float u, float v, int, int, float* o) {
        // The leaf lies along the diagonal, stalk at the bottom left.
        const float a = (u - v) * 0.7071f, b = (u + v) * 0.7071f;
        const float along = -b;  // -1 stalk .. 1 tip
        // An ellipse, made wider on the stalk side by the last factor: about 0.41 at along = -0.5
        // against 0.32 at 0.5. In the corners along goes beyond 1 in size, and the max keeps the
        // root from taking a negative number.
        const float halfWidth = 0.42f * std::sqrt(std::max(0.0f, 1.0f - along * along)) * (1.0f - 0.25f * along);
        // Positive inside the leaf, negative outside. The sine makes the margin slightly toothed.
        const float edge = halfWidth - std::fabs(a) + 0.03f * std::sin(along * 40.0f);
        // The limits on along are needed because past the ends halfWidth is zero while the sine
        // can still lift edge above zero near the axis, which would leave stray dots.
        float alpha = Smoothstep(-0.02f, 0.03f, edge) * (along > -0.95f && along < 0.97f ? 1.0f : 0.0f);
        // The stalk.
        if (along <= -0.8f && along > -1.05f && std::fabs(a) < 0.025f) alpha = 1.0f;
        // The midrib is where a is near zero. Side veins repeat every 0.28 along the leaf and
        // slant with |a|, so both halves mirror each other. Adding 2 keeps the argument of fmod
        // positive, as along does not fall below about -1.4. The factor 0.6 makes them fainter
        // than the midrib.
        const float vein = std::max(
            1.0f - Smoothstep(0.0f, 0.025f, std::fabs(a)),
            0.6f * (1.0f -
                    Smoothstep(0.0f, 0.02f, std::fabs(std::fmod(std::fabs(a) * 1.2f + along + 2.0f, 0.28f) - 0.14f))));
        const float t = Noise((u + 1.0f) * 0.5f, (v + 1.0f) * 0.5f, 4, 21);
        const float rr = 0.55f + 0.35f * t, gg = 0.42f - 0.12f * t, bb = 0.12f;
        // Brightest beside the midline and darker towards the margin and on the veins. The lower
        // bound of 0.05 prevents a division by zero where the leaf has no width.
        const float shade = 0.8f + 0.2f * edge / std::max(halfWidth, 0.05f) - 0.2f * vein;
        o[0] = rr * shade;
        o[1] = gg * shade;
        o[2] = bb * shade;
        o[3] = alpha;
    });
    // A drop of fountain water: bright core, soft rim.
    const bool drop = WriteSprite(folder + "/Droplet.png", 32, [](float u, float v, int, int, float* o) {
        const float r = std::sqrt(u * u + v * v);
        const float core = 1.0f - Smoothstep(0.0f, 0.55f, r);
        o[0] = 0.85f + 0.15f * core;
        o[1] = 0.92f + 0.08f * core;
        o[2] = 1.0f;
        // Rim and core are added here: 0.25 + 0.7 gives 0.95 in the middle, and from r = 1
        // outwards both parts are zero.
        o[3] = 0.25f * (1.0f - Smoothstep(0.4f, 1.0f, r)) + 0.7f * core;
    });
    return splash && sand && leaf && drop;
}

// Both pointers refer to string literals, which live as long as the program, so nothing is freed.
// The Texture entry in each text names a sprite that WriteParticleTextures writes, so a renamed
// sprite must be renamed in both places.
struct Template {
    const char* file;
    const char* text;
};

// Sizes grow by the death size over a life (birth + age / life x death).
const Template kTemplates[] = {
    {"Splash.xml",
     "<?xml version=\"1.0\" ?>\n"
     "<ParticleSystem Version=\"1\" Name=\"Splash\" UID=\"1288000000-0-1-{6B3E2F10-5A1C-4D2E-9F10-2C3D4E5F6A01}\">\n"
     "  <Texture>Particles\\Splash.png</Texture>\n"
     "  <MaxParticles>140</MaxParticles>\n  <CreationRate>0</CreationRate>\n  <Regenerate>0</Regenerate>\n"
     "  <BirthSize>0.10,0.22</BirthSize>\n  <DeathSize>0.25,0.55</DeathSize>\n"
     "  <ParticleColourRed>0.82,0.95</ParticleColourRed>\n  <ParticleColourGreen>0.9,1</ParticleColourGreen>\n"
     "  <ParticleColourBlue>1</ParticleColourBlue>\n  <ParticleColourScalar>0.95,1.05</ParticleColourScalar>\n"
     "  <BirthAlpha>0.85,1</BirthAlpha>\n  <DeathAlpha>0</DeathAlpha>\n  <FadeAlpha>0.35,0.6</FadeAlpha>\n"
     "  <ParticleMass>1</ParticleMass>\n  <InitSpeed>3,6.5</InitSpeed>\n"
     "  <InitDirectionX>-0.35,0.35</InitDirectionX>\n  <InitDirectionY>1</InitDirectionY>\n"
     "  <InitDirectionZ>-0.35,0.35</InitDirectionZ>\n  <LifeExpectancy>0.7,1.3</LifeExpectancy>\n"
     "  <WindScalar>0.3</WindScalar>\n  <GravityScalar>1</GravityScalar>\n</ParticleSystem>\n"},
    {"Sand Spray.xml",
     "<?xml version=\"1.0\" ?>\n"
     "<ParticleSystem Version=\"1\" Name=\"Sand Spray\" "
     "UID=\"1288000000-0-2-{6B3E2F10-5A1C-4D2E-9F10-2C3D4E5F6A02}\">\n"
     "  <Texture>Particles\\Sand.png</Texture>\n"
     "  <MaxParticles>240</MaxParticles>\n  <CreationRate>0</CreationRate>\n  <Regenerate>0</Regenerate>\n"
     "  <BirthSize>0.04,0.1</BirthSize>\n  <DeathSize>0.1,0.3</DeathSize>\n"
     "  <ParticleColourRed>0.86,0.92</ParticleColourRed>\n  <ParticleColourGreen>0.79,0.84</ParticleColourGreen>\n"
     "  <ParticleColourBlue>0.64,0.7</ParticleColourBlue>\n  <ParticleColourScalar>0.9,1.08</ParticleColourScalar>\n"
     "  <BirthAlpha>1</BirthAlpha>\n  <DeathAlpha>0</DeathAlpha>\n  <FadeAlpha>0.45,0.65</FadeAlpha>\n"
     "  <ParticleMass>1</ParticleMass>\n  <InitSpeed>2.2,5.5</InitSpeed>\n"
     "  <InitDirectionX>-0.75,0.75</InitDirectionX>\n  <InitDirectionY>0.6,1</InitDirectionY>\n"
     "  <InitDirectionZ>-0.75,0.75</InitDirectionZ>\n  <LifeExpectancy>0.6,1.1</LifeExpectancy>\n"
     "  <WindScalar>0.2</WindScalar>\n  <GravityScalar>1</GravityScalar>\n</ParticleSystem>\n"},
    {"Leaves.xml",
     "<?xml version=\"1.0\" ?>\n"
     "<ParticleSystem Version=\"1\" Name=\"Leaves\" UID=\"1288000000-0-3-{6B3E2F10-5A1C-4D2E-9F10-2C3D4E5F6A03}\">\n"
     "  <Texture>Particles\\Leaf.png</Texture>\n"
     "  <MaxParticles>40</MaxParticles>\n  <CreationRate>0.35</CreationRate>\n  <Regenerate>1</Regenerate>\n"
     "  <CreateAllAtInit>1</CreateAllAtInit>\n"
     "  <BirthSize>0.12,0.2</BirthSize>\n  <DeathSize>0</DeathSize>\n"
     "  <ParticleColourRed>0.85,1</ParticleColourRed>\n  <ParticleColourGreen>0.8,1</ParticleColourGreen>\n"
     "  <ParticleColourBlue>0.8,1</ParticleColourBlue>\n  <ParticleColourScalar>0.9,1</ParticleColourScalar>\n"
     "  <BirthAlpha>1</BirthAlpha>\n  <DeathAlpha>0</DeathAlpha>\n  <FadeAlpha>0.8,0.9</FadeAlpha>\n"
     "  <ParticleMass>0</ParticleMass>\n  <InitSpeed>0.4,0.9</InitSpeed>\n"
     "  <InitDirectionX>-1,1</InitDirectionX>\n  <InitDirectionY>-1,-0.5</InitDirectionY>\n"
     "  <InitDirectionZ>-1,1</InitDirectionZ>\n  <LifeExpectancy>8,12</LifeExpectancy>\n"
     "  <WindScalar>0.6</WindScalar>\n  <GravityScalar>0</GravityScalar>\n</ParticleSystem>\n"},
    {"Fountain.xml",
     "<?xml version=\"1.0\" ?>\n"
     "<ParticleSystem Version=\"1\" Name=\"Fountain\" UID=\"1288000000-0-4-{6B3E2F10-5A1C-4D2E-9F10-2C3D4E5F6A04}\">\n"
     "  <Texture>Particles\\Droplet.png</Texture>\n"
     "  <MaxParticles>450</MaxParticles>\n  <CreationRate>0.004</CreationRate>\n  <Regenerate>1</Regenerate>\n"
     "  <CreateAllAtInit>1</CreateAllAtInit>\n"
     "  <BirthSize>0.08,0.12</BirthSize>\n  <DeathSize>0.2,0.45</DeathSize>\n"
     "  <ParticleColourRed>0.78,0.9</ParticleColourRed>\n  <ParticleColourGreen>0.88,0.96</ParticleColourGreen>\n"
     "  <ParticleColourBlue>1</ParticleColourBlue>\n  <ParticleColourScalar>1</ParticleColourScalar>\n"
     "  <BirthAlpha>0.75,0.9</BirthAlpha>\n  <DeathAlpha>0</DeathAlpha>\n  <FadeAlpha>0.55,0.75</FadeAlpha>\n"
     "  <ParticleMass>1</ParticleMass>\n  <InitSpeed>6.2,7.2</InitSpeed>\n"
     "  <InitDirectionX>-0.07,0.07</InitDirectionX>\n  <InitDirectionY>1</InitDirectionY>\n"
     "  <InitDirectionZ>-0.07,0.07</InitDirectionZ>\n  <LifeExpectancy>1.3,1.6</LifeExpectancy>\n"
     "  <WindScalar>0.5</WindScalar>\n  <GravityScalar>1</GravityScalar>\n</ParticleSystem>\n"},
};

// Writes the templates in table order and stops at the first failure, leaving those already
// written in place. An existing file of the same name is replaced.
bool WriteTemplates(const std::string& folder)
{
    for (const Template& t : kTemplates) {
        const std::string path = folder + "/" + t.file;
        // Binary mode keeps each \n as a single byte on every platform.
        FILE* f = std::fopen(path.c_str(), "wb");
        const size_t n = std::strlen(t.text);
        const bool ok = f && std::fwrite(t.text, 1, n, f) == n;
        // The file is closed even after a short write. The result of closing counts as well, since
        // buffered bytes may reach the disk only then and a full disk can show up this late.
        if (f && std::fclose(f) != 0) {
            std::fprintf(stderr, "vzfx: cannot write %s\n", path.c_str());
            return false;
        }
        if (!ok) {
            std::fprintf(stderr, "vzfx: cannot write %s\n", path.c_str());
            return false;
        }
    }
    return true;
}
}  // namespace

// Exit code 0 means everything was written, 1 that a file could not be written, and 2 that the
// arguments were not understood.
int main(int argc, char** argv)
{
    // argc includes the program name, so "water FOLDER" makes 3. The && ends the work early: if
    // Normal.png fails, the drop frames are not tried.
    if (argc == 3 && std::strcmp(argv[1], "water") == 0)
        return WriteWaterNormal(argv[2]) && WriteDrops(argv[2]) ? 0 : 1;
    if (argc == 4 && std::strcmp(argv[1], "particles") == 0)
        return WriteParticleTextures(argv[2]) && WriteTemplates(argv[3]) ? 0 : 1;
    std::fprintf(stderr, "usage: vzfx water FOLDER\n       vzfx particles TEXTURES TEMPLATES\n");
    return 2;
}
