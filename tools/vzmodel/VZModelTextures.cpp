// The painted textures of the built-in models.
#include <cmath>
#include <filesystem>

#include "tools/vzmodel/VZModelContent.h"
#include "tools/vzmodel/VZModelGolfer.h"
#include "tools/vzmodel/VZModelImage.h"
#include "tools/vzmodel/VZModelTextures.h"
#include "foundation/VZ_Maths.h"

namespace VZR::VZModel {

namespace {

// What a look wears in one texture set.
struct Outfit {
    Colour skin, hair, shirt, stripe, trousers, cap, shoes, belt;
    bool stripes, female;
};

Outfit OutfitOf(const GolferLook& look, size_t set)
{
    const bool sunday = set % 2 == 1;
    Outfit o{};
    o.female = look.female;
    o.stripes = !sunday;
    if (look.female) {
        o.skin = {0.9f, 0.72f, 0.6f}, o.hair = {0.55f, 0.36f, 0.16f};
        o.shirt = sunday ? Colour{0.85f, 0.2f, 0.35f} : Colour{0.95f, 0.95f, 0.96f};
        o.stripe = {0.2f, 0.55f, 0.75f};
        o.trousers = sunday ? Colour{0.95f, 0.95f, 0.93f} : Colour{0.18f, 0.22f, 0.35f};
        o.cap = sunday ? Colour{0.95f, 0.95f, 0.95f} : Colour{0.2f, 0.55f, 0.75f};
    } else if (look.build > 0.7f) {
        o.skin = {0.55f, 0.38f, 0.27f}, o.hair = {0.08f, 0.07f, 0.06f};
        o.shirt = sunday ? Colour{0.75f, 0.1f, 0.12f} : Colour{0.95f, 0.75f, 0.2f};
        o.stripe = {0.15f, 0.15f, 0.18f};
        o.trousers = sunday ? Colour{0.12f, 0.12f, 0.14f} : Colour{0.35f, 0.38f, 0.42f};
        o.cap = sunday ? Colour{0.12f, 0.12f, 0.14f} : Colour{0.95f, 0.95f, 0.95f};
    } else {
        o.skin = {0.86f, 0.66f, 0.53f}, o.hair = {0.28f, 0.19f, 0.11f};
        o.shirt = sunday ? Colour{0.2f, 0.5f, 0.3f} : Colour{0.16f, 0.38f, 0.7f};
        o.stripe = {0.92f, 0.93f, 0.95f};
        o.trousers = sunday ? Colour{0.25f, 0.25f, 0.28f} : Colour{0.78f, 0.72f, 0.56f};
        o.cap = sunday ? Colour{0.9f, 0.9f, 0.88f} : Colour{0.1f, 0.14f, 0.3f};
    }
    o.shoes = sunday ? Colour{0.25f, 0.15f, 0.08f} : Colour{0.93f, 0.93f, 0.9f};
    o.belt = sunday ? Colour{0.08f, 0.08f, 0.08f} : Colour{0.22f, 0.14f, 0.08f};
    return o;
}

void PaintFace(Image& image, const Outfit& o)
{
    // The head lathe: u once round from +x (0.25 faces +z), v from the chin pole (0) to the crown.
    Paint(image, 0.0f, 0.5f, 0.5f, 1.0f, [&o](float u, float v, int x, int y) {
        Colour c = Shade(o.skin, 0.95f + 0.1f * (ValueNoise(x * 0.4f, y * 0.4f, 11) - 0.5f));
        const float du = std::fabs(u - 0.25f);
        // Cheeks warmer, the jaw a little darker for the men (stubble).
        const float cheek = Smooth(0.09f, 0.0f, std::fabs(du - 0.07f) + std::fabs(v - 0.46f));
        c = Mix(c, {o.skin.r * 1.02f, o.skin.g * 0.86f, o.skin.b * 0.82f}, 0.25f * cheek);
        if (!o.female) c = Shade(c, 1.0f - 0.06f * Smooth(0.44f, 0.38f, v) * Smooth(0.16f, 0.1f, du));  // a shaved jaw
        // Hair at the back and above the ears (longer for her).
        const float back = Smooth(0.2f, 0.32f, du);
        const float line = o.female ? 0.62f - 0.36f * back : 0.68f - 0.28f * back;
        if (v > line) c = Mix(c, Shade(o.hair, 0.85f + 0.3f * ValueNoise(x * 0.8f, y * 0.2f, 5)), 0.95f);
        // Eyes (white, iris, pupil, lid line), brows, nose shade and lips on the front.
        for (float eye : {-0.045f, 0.045f}) {
            const float dx = (u - 0.25f - eye) * 6.0f, dy = (v - 0.53f) * 9.0f;
            const float r = dx * dx + dy * dy;
            if (r < 0.04f) c = {0.95f, 0.95f, 0.93f};
            if (r < 0.014f) c = {0.25f, 0.38f, 0.5f};
            if (r < 0.004f) c = {0.05f, 0.05f, 0.06f};
            if (std::fabs(dy - 0.17f) < 0.05f && dx * dx < 0.05f)
                c = o.female ? Colour{0.1f, 0.08f, 0.07f} : Shade(o.skin, 0.7f);
            const float bx = (u - 0.25f - eye) * 5.0f, by = (v - 0.59f) * 18.0f;
            if (bx * bx + by * by < 0.05f) c = Shade(o.hair, 0.75f);
        }
        if (du < 0.012f && v > 0.44f && v < 0.52f) c = Shade(c, 0.88f);
        const float lips = (u - 0.25f) * 22.0f, lv = (v - 0.4f) * 60.0f;
        if (lips * lips + lv * lv < 1.0f) c = o.female ? Colour{0.72f, 0.28f, 0.32f} : Colour{0.62f, 0.36f, 0.32f};
        return c;
    });
}

void PaintGolferAtlas(Image& image, const Outfit& o)
{
    image.Fill(0.0f, 0.0f, 0.25f, 0.5f, o.skin, 0.12f, 1);
    PaintFace(image, o);
    // A polo shirt with a collar band at the neck and, for some, bands across.
    image.Fill(0.25f, 0.0f, 0.5f, 0.5f, o.shirt, 0.18f, 2);
    if (o.stripes) image.Stripes(0.25f, 0.05f, 0.5f, 0.42f, o.stripe, 0.12f, 0.018f);
    image.Fill(0.25f, 0.46f, 0.5f, 0.5f, Shade(o.shirt, 0.8f), 0.1f, 12);
    image.Fill(0.5f, 0.0f, 0.75f, 0.5f, o.trousers, 0.16f, 3);
    Paint(image, 0.5f, 0.0f, 0.75f, 0.5f, [&o](float u, float, int x, int y) {  // a crease down the front
        const float crease = Smooth(0.02f, 0.0f, std::fabs(u - 0.25f));
        return Shade(o.trousers, 0.94f + 0.08f * ValueNoise(x * 0.6f, y * 0.6f, 3) - 0.12f * crease);
    });
    Paint(image, 0.75f, 0.0f, 1.0f, 0.25f, [&o](float, float v, int x, int y) {  // shoes, dark soles
        return v < 0.2f ? Colour{0.16f, 0.14f, 0.12f}
                        : Shade(o.shoes, 0.92f + 0.1f * ValueNoise(x * 0.5f, y * 0.5f, 4));
    });
    image.Fill(0.75f, 0.25f, 1.0f, 0.5f, {0.96f, 0.96f, 0.94f}, 0.08f, 5);  // glove
    image.Fill(0.5f, 0.5f, 0.75f, 0.75f, o.cap, 0.15f, 6);
    image.Fill(0.75f, 0.5f, 1.0f, 0.75f, o.belt, 0.1f, 7);
    image.Fill(0.5f, 0.75f, 1.0f, 1.0f, o.hair, 0.2f, 8);
}

// Normal map: flat, with a fine weave in the cloth regions.
void PaintGolferNormals(Image& image)
{
    Paint(image, 0.0f, 0.0f, 1.0f, 1.0f, [](float u, float v, int x, int y) {
        const bool cloth = (u >= 0.25f && u < 0.75f && v < 0.5f) || (u >= 0.5f && v >= 0.5f && v < 0.75f);
        const float a = cloth ? 0.08f * std::sin(x * 1.6f) : 0.0f, b = cloth ? 0.08f * std::sin(y * 1.6f) : 0.0f;
        return Colour{0.5f + a, 0.5f + b, 1.0f};
    });
}

void PaintGolferSpecular(Image& image)
{
    Paint(image, 0.0f, 0.0f, 1.0f, 1.0f, [](float u, float v, int, int) {
        if (u >= 0.75f && v < 0.25f) return Colour{0.5f, 0.5f, 0.5f};   // shoes shine
        if (u < 0.5f && v >= 0.5f) return Colour{0.22f, 0.22f, 0.22f};  // face
        return Colour{0.08f, 0.08f, 0.08f};
    });
}

// Coverage 0..1 of a shape edge d (negative inside) over about one pixel of width w.
float Inside(float d, float w)
{
    return Smooth(w, -w, d);
}

// A logo: f(x, y) in pixels from the centre -> colour and coverage; transparent elsewhere.
template <class F> void PaintLogo(Image& image, F f)
{
    const float cx = image.Width() * 0.5f, cy = image.Height() * 0.5f;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            float alpha = 0.0f;
            const Colour c = f(x + 0.5f - cx, y + 0.5f - cy, &alpha);
            image.Set(x, y, c, alpha);
        }
}

// The three logos printed on a new ball: a navy swoosh with a red spot, a red diamond crossed
// by a white band, and a green "Z" in a dark outline.
void PaintBallLogos(Image& ostrel, Image& dravenlo, Image& zorvik)
{
    const Colour navy{0.08f, 0.12f, 0.38f}, red{0.8f, 0.1f, 0.1f}, white{0.98f, 0.98f, 0.98f};
    PaintLogo(ostrel, [&](float x, float y, float* a) {
        // A crescent: a disc less one shifted up and right, stretched wide.
        const float d1 = std::sqrt(x * x * 0.16f + y * y) - 46.0f;
        const float d2 = std::sqrt((x - 34.0f) * (x - 34.0f) * 0.16f + (y + 18.0f) * (y + 18.0f)) - 44.0f;
        const float swoosh = std::fmin(Inside(d1, 1.2f), 1.0f - Inside(d2, 1.2f));
        const float spot = Inside(std::sqrt((x - 62.0f) * (x - 62.0f) + (y + 24.0f) * (y + 24.0f)) - 12.0f, 1.2f);
        *a = std::fmax(swoosh, spot);
        return spot > swoosh ? red : navy;
    });
    PaintLogo(dravenlo, [&](float x, float y, float* a) {
        const float d = std::fabs(x) * 0.5f + std::fabs(y) - 56.0f;  // the diamond
        const float outline = Inside(d, 1.2f);
        const float inner = Inside(d + 6.0f, 1.2f);
        const float band = Inside(std::fabs(y + x * 0.18f) - 7.0f, 1.0f) * inner;
        *a = outline;
        return band > 0.5f ? white : (inner > 0.5f ? red : Colour{0.1f, 0.05f, 0.05f});
    });
    PaintLogo(zorvik, [&](float x, float y, float* a) {
        // Top and bottom bars and the diagonal between their ends; drawn again 5 px fatter in
        // the outline colour.
        auto zShape = [&](float grow) {
            const float bars = std::fmax(std::fabs(std::fabs(y) - 40.0f) - 9.0f, std::fabs(x) - 44.0f);
            const float diagonal = std::fmax(std::fabs(x * 0.67f + y * 0.74f) - 10.0f, std::fabs(y) - 40.0f);
            return std::fmin(bars, diagonal) - grow;
        };
        const float body = Inside(zShape(0.0f), 1.2f);
        *a = Inside(zShape(5.0f), 1.2f);
        return Mix(Colour{0.05f, 0.15f, 0.07f}, Colour{0.12f, 0.62f, 0.22f}, body);
    });
}

}  // namespace

bool WriteTextures(const std::string& objectTextures, const std::string& characterTextures)
{
    std::filesystem::create_directories(objectTextures);
    std::filesystem::create_directories(characterTextures);
    bool ok = true;
    auto save = [&ok](const Image& image, const std::string& path) { ok = image.SavePng(path) && ok; };

    Image normals(256, 256), specular(256, 256);
    PaintGolferNormals(normals);
    PaintGolferSpecular(specular);
    const std::vector<std::string>& sets = GolferTextureSets();
    for (size_t set = 0; set < sets.size(); ++set) {
        const std::string folder = characterTextures + "/" + sets[set];
        std::filesystem::create_directories(folder);
        for (const GolferLook& look : GolferLooks()) {
            Image atlas(512, 512);
            PaintGolferAtlas(atlas, OutfitOf(look, set));
            const std::string base = folder + "/" + look.model;
            save(atlas, base + ".PNG");
            save(normals, base + " Normal.PNG");
            save(specular, base + " Spec.PNG");
        }
    }

    // White with rows of dimples (28 round the ball, 14 pole to pole, alternate rows offset):
    // each a shallow cup, shaded at its floor and darkest at the rim where the land breaks, so
    // the dimples read from any side whatever light falls on the ball.
    Image ball(512, 256);
    Paint(ball, 0, 0, 1, 1, [](float u, float v, int, int) {
        const float row = v * 14.0f;
        const float du = std::fmod(u * 28.0f + (static_cast<int>(row) % 2) * 0.5f, 1.0f) - 0.5f;
        const float dv = std::fmod(row, 1.0f) - 0.5f;
        const float d = std::sqrt(du * du + dv * dv) / 0.42f;  // 1 at the dimple's rim
        const float cup = 1.0f - Smooth(0.9f, 1.0f, d);
        const float rim = Smooth(0.7f, 0.95f, d) * (1.0f - Smooth(0.95f, 1.08f, d));
        const float k = 0.98f - cup * (0.08f + 0.05f * d * d) - rim * 0.1f;
        return Colour{k, k, k * 0.99f};
    });
    save(ball, objectTextures + "/Ball.PNG");

    // The ball's logos are looked up by bare name in the textures folder itself.
    const std::string textures = std::filesystem::path(objectTextures).parent_path().string();
    Image ostrel(256, 128), dravenlo(256, 128), zorvik(128, 128);
    PaintBallLogos(ostrel, dravenlo, zorvik);
    save(ostrel, textures + "/Ostrel.PNG");
    save(dravenlo, textures + "/Dravenlo.PNG");
    save(zorvik, textures + "/Zorvik2.PNG");

    Image hut(512, 512);
    PaintHut(hut);
    save(hut, objectTextures + "/Hut.PNG");

    Image tee(32, 32);
    tee.Fill(0, 0, 1, 1, {0.95f, 0.55f, 0.2f}, 0.15f, 21);
    save(tee, objectTextures + "/TeePeg.PNG");

    Image cup(32, 64);  // dark soil below a white liner at the rim
    Paint(cup, 0, 0, 1, 1, [](float, float v, int x, int y) {
        const float n = ValueNoise(x * 0.5f, y * 0.5f, 22);
        return v > 0.7f ? Colour{0.92f, 0.92f, 0.9f} : Colour{0.22f + 0.08f * n, 0.16f + 0.05f * n, 0.1f + 0.03f * n};
    });
    save(cup, objectTextures + "/Cup.PNG");

    Image pin(256, 128);  // pole: white with yellow bands; flag: red, shaded by its folds
    Paint(pin, 0, 0, 0.25f, 1, [](float, float v, int, int) {
        return std::fmod(v * 8.0f, 1.0f) < 0.5f ? Colour{0.96f, 0.96f, 0.94f} : Colour{0.95f, 0.8f, 0.1f};
    });
    Paint(pin, 0.25f, 0, 1, 1, [](float u, float v, int, int) {
        const float fold = 0.85f + 0.15f * std::sin(u * 3.0f * VZ_PI);
        const bool border = v < 0.06f || v > 0.94f || u > 0.96f;
        return border ? Colour{0.95f, 0.95f, 0.95f} : Colour{0.85f * fold, 0.08f * fold, 0.06f * fold};
    });
    save(pin, objectTextures + "/Pin.PNG");

    // The aim marker: a pole banded white and black, a bright amber flag with a white rim and
    // a white base disc, so that it reads against grass and sky at any distance.
    Image marker(128, 64);
    Paint(marker, 0, 0, 0.25f, 1, [](float, float v, int, int) {
        return std::fmod(v * 6.0f, 1.0f) < 0.5f ? Colour{0.97f, 0.97f, 0.97f} : Colour{0.08f, 0.08f, 0.08f};
    });
    Paint(marker, 0.25f, 0, 0.75f, 1, [](float u, float v, int, int) {
        const bool rim = v < 0.08f || v > 0.92f || u > 0.71f;
        return rim ? Colour{0.98f, 0.98f, 0.98f} : Colour{1.0f, 0.62f + 0.1f * v, 0.05f};
    });
    Paint(marker, 0.75f, 0, 1, 1, [](float, float, int, int) { return Colour{0.96f, 0.96f, 0.96f}; });
    save(marker, objectTextures + "/ShotMarker.PNG");

    Image unit(16, 16);
    unit.Fill(0, 0, 1, 1, {0.82f, 0.82f, 0.8f}, 0.05f, 23);
    save(unit, objectTextures + "/Unit.PNG");
    Image mark(16, 16);
    mark.Fill(0, 0, 1, 1, {0.98f, 0.78f, 0.1f}, 0.05f, 24);
    save(mark, objectTextures + "/QMark.PNG");

    Image panorama(512, 128);  // far hills under a pale sky
    Paint(panorama, 0, 0, 1, 1, [](float u, float v, int, int) {
        const float hills =
            0.55f + 0.12f * std::sin(u * 2.0f * VZ_PI * 3.0f) + 0.06f * std::sin(u * 2.0f * VZ_PI * 11.0f);
        if (v > hills) return Mix(Colour{0.33f, 0.45f, 0.32f}, Colour{0.2f, 0.3f, 0.2f}, (v - hills) * 2.0f);
        return Mix(Colour{0.55f, 0.7f, 0.88f}, Colour{0.82f, 0.88f, 0.92f}, v);
    });
    save(panorama, objectTextures + "/Panorama.PNG");

    Image clubs(160, 32);  // grip, shaft, driver, iron, putter
    Paint(clubs, 0.0f, 0, 0.2f, 1, [](float, float v, int x, int y) {
        return Shade({0.08f, 0.08f, 0.09f},
                     0.8f + 0.4f * ValueNoise(x * 2.0f, y * 2.0f, 31) + 0.2f * (std::fmod(v * 12, 1.0f) < 0.2f));
    });
    Paint(clubs, 0.2f, 0, 0.4f, 1, [](float u, float, int, int) {
        return Shade({0.75f, 0.76f, 0.78f}, 0.8f + 0.3f * std::sin(u * VZ_PI));
    });
    Paint(clubs, 0.4f, 0, 0.6f, 1, [](float u, float v, int, int) {
        return Mix({0.06f, 0.06f, 0.08f}, {0.35f, 0.12f, 0.1f}, 0.3f + 0.3f * u * v);
    });
    Paint(clubs, 0.6f, 0, 0.8f, 1, [](float u, float, int, int) {
        return Shade({0.8f, 0.81f, 0.83f}, 0.85f + 0.2f * u);
    });
    Paint(clubs, 0.8f, 0, 1.0f, 1, [](float u, float, int, int) {
        return Shade({0.45f, 0.46f, 0.5f}, 0.85f + 0.2f * u);
    });
    save(clubs, objectTextures + "/Clubs.PNG");

    Image camera(64, 32);
    camera.Fill(0.0f, 0, 0.55f, 1, {0.2f, 0.2f, 0.22f}, 0.1f, 41);
    camera.Fill(0.55f, 0, 1.0f, 1, {0.2f, 0.35f, 0.6f}, 0.1f, 42);
    save(camera, objectTextures + "/Camera.PNG");
    return ok;
}

}  // namespace VZR::VZModel
