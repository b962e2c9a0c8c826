// The delay from a person's input to the first frame on screen that shows it, in a real window:
// the game at the first golfer's address on the sample course (bench/VZBenchRound.h), full
// screen at 1280 x 1024 under an X server of its own with a window manager
// (bench/VZBenchDisplay.h). Another client of the X server lets go of F6 (Toggle HUD) through
// the XTest extension at a random moment of a frame, as a person's key reaches the window; the
// game runs its frames as its loop does, and after each the X server's own picture of the
// screen is read until the HUD bar has come or gone. The delay runs from the key's release to
// the end of the frame whose picture shows it.
//
// A frame reads its input at its start and reaches the screen at its end, so the delay lies
// between one and two frame times; more means frames wait somewhere between the game and the
// screen. Printed last: the delay's min and median in milliseconds ("frame_ms" is the median
// frame, "frames_median" the median delay in frames, "input_taken_ms" the median delay to the
// end of the frame whose update took the key: when it equals the delay, no frame waits between
// the game and the screen).
#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <thread>
#include <vector>

#include "app/Zorvik2GameApplication.h"
#include "bench/VZBenchDisplay.h"
#include "bench/VZBenchPairing.h"
#include "bench/VZBenchRound.h"
#include "bench/VZBenchSmoke.h"
#include "platform/framework/VZFramework.h"
#include "ui/core/IVZ_HUDView.h"
#include "render/VZ_Rendering.h"

// Last: the X11 headers define words (None, Status, Bool) that nothing after them may use.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1280, kHeight = 1024;
constexpr int kToggles = 12;  // key releases timed per iteration

// The XTest extension's key call, from the system's library (its headers need not be there).
using FakeKeyEvent = int (*)(Display*, unsigned int, int, unsigned long);

FakeKeyEvent XTestKey()
{
    static void* library = ::dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
    return library != nullptr ? reinterpret_cast<FakeKeyEvent>(::dlsym(library, "XTestFakeKeyEvent")) : nullptr;
}

// The screen as the X server holds it: the root window's pixels in a box.
struct Box {
    int x0 = 0, y0 = 0, x1 = kWidth, y1 = kHeight;
    int Width() const { return x1 - x0; }
    int Height() const { return y1 - y0; }
};

std::vector<uint32_t> Grab(Display* display, const Box& box)
{
    std::vector<uint32_t> pixels;
    XImage* image = XGetImage(display, DefaultRootWindow(display), box.x0, box.y0, static_cast<unsigned>(box.Width()),
                              static_cast<unsigned>(box.Height()), AllPlanes, ZPixmap);
    if (image == nullptr) return pixels;
    pixels.resize(static_cast<size_t>(box.Width()) * static_cast<size_t>(box.Height()));
    for (int y = 0; y < box.Height(); ++y)
        for (int x = 0; x < box.Width(); ++x)
            pixels[static_cast<size_t>(y) * box.Width() + x] = static_cast<uint32_t>(XGetPixel(image, x, y));
    XDestroyImage(image);
    return pixels;
}

int Difference(uint32_t a, uint32_t b)
{
    int d = 0;
    for (int shift = 0; shift < 24; shift += 8)
        d += std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
    return d;
}

// Releases F6 (after pressing it) from a client of its own after a delay.
class KeyThread {
public:
    KeyThread(FakeKeyEvent fake, double delaySeconds) : m_fake(fake)
    {
        m_thread = std::thread([this, delaySeconds]() {
            Display* display = XOpenDisplay(nullptr);
            if (display == nullptr) {
                m_failed = true;
                return;
            }
            const unsigned code = XKeysymToKeycode(display, XK_F6);
            m_fake(display, code, True, 0);
            XSync(display, False);
            std::this_thread::sleep_for(std::chrono::duration<double>(delaySeconds));
            m_fake(display, code, False, 0);
            XSync(display, False);
            m_released = Clock::now();
            m_done = true;
            XCloseDisplay(display);
        });
    }
    ~KeyThread() { m_thread.join(); }
    bool Done() const { return m_done.load(); }
    bool Failed() const { return m_failed.load(); }
    Clock::time_point Released() const { return m_released; }

private:
    FakeKeyEvent m_fake;
    std::thread m_thread;
    std::atomic<bool> m_done{false}, m_failed{false};
    Clock::time_point m_released;
};

// The game at address, full screen in the window at kWidth x kHeight; null when it did not get
// there at that size.
std::unique_ptr<VZR::Zorvik2GameApplication> StartRound(const std::string& folder)
{
    auto app = VZR::Bench::StartRoundAtAddress(folder, [](VZR::Zorvik2GameApplication&) {
        ::unsetenv("VZ_HEADLESS");
        VZR::Bench::WriteFullScreenSettings(kWidth, kHeight);
    });
    const D3DSURFACE_DESC& screen = VZR::VZ_Rendering::GetBackBufferDesc();
    if (app && (app->GetFramework()->IsHeadless() || screen.Width != kWidth || screen.Height != kHeight))
        VZR::AppTest::StopApplication(app);
    return app;
}

// The pixels that the HUD's toggle changes and nothing else does over a few frames: their box,
// and for each the colour with the HUD shown and hidden.
struct Mask {
    Box box;
    std::vector<size_t> at;
    std::vector<uint32_t> shown, hidden;
};

bool Calibrate(VZR::Zorvik2GameApplication& app, Display* display, FakeKeyEvent fake, Mask* mask)
{
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) app.RunFrame();
    };
    auto toggle = [&]() {
        KeyThread key(fake, 0.02);
        while (!key.Done() && !key.Failed()) app.RunFrame();
        frames(6);
        return !key.Failed();
    };
    frames(4);
    const Box whole;
    const std::vector<uint32_t> a1 = Grab(display, whole);
    frames(3);
    const std::vector<uint32_t> a2 = Grab(display, whole);
    if (!toggle()) return false;
    const std::vector<uint32_t> b1 = Grab(display, whole);
    frames(3);
    const std::vector<uint32_t> b2 = Grab(display, whole);
    if (!toggle()) return false;  // the HUD shown again
    if (a1.empty() || a1.size() != b2.size()) return false;
    Box box{kWidth, kHeight, 0, 0};
    std::vector<size_t> at;
    for (size_t i = 0; i < a1.size(); ++i) {
        if (Difference(a1[i], a2[i]) > 6 || Difference(b1[i], b2[i]) > 6 || Difference(a1[i], b1[i]) < 90) continue;
        at.push_back(i);
        const int x = static_cast<int>(i % kWidth), y = static_cast<int>(i / kWidth);
        box = Box{std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x + 1), std::max(box.y1, y + 1)};
    }
    if (at.size() < 200) return false;
    mask->box = box;
    for (size_t i : at) {
        const int x = static_cast<int>(i % kWidth) - box.x0, y = static_cast<int>(i / kWidth) - box.y0;
        mask->at.push_back(static_cast<size_t>(y) * box.Width() + x);
        mask->shown.push_back(a1[i]);
        mask->hidden.push_back(b1[i]);
    }
    return true;
}

// The screen shows the HUD (or hides it): most of the mask's pixels are nearer that state.
bool Shows(const Mask& mask, const std::vector<uint32_t>& pixels, bool hudShown)
{
    if (pixels.empty()) return false;
    size_t near = 0;
    for (size_t k = 0; k < mask.at.size(); ++k) {
        const uint32_t p = pixels[mask.at[k]];
        const int toShown = Difference(p, mask.shown[k]), toHidden = Difference(p, mask.hidden[k]);
        if (hudShown ? toShown < toHidden : toHidden < toShown) ++near;
    }
    return near * 4 > mask.at.size() * 3;
}

void BM_KeyToScreen(benchmark::State& state)
{
    if (!VZR::Bench::OwnDisplay::Ensure(kWidth, kHeight)) {
        state.SkipWithError("no display and no Xvfb to make one");
        return;
    }
    const FakeKeyEvent fake = XTestKey();
    if (fake == nullptr) {
        state.SkipWithError("no XTest library (libXtst.so.6)");
        return;
    }
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::path(VZ_GAME_DIR) / "Sys" / "Effects.QXV", error)) {
        state.SkipWithError("build the game's content first (game/Sys/Effects.QXV)");
        return;
    }
    static VZR::TestSupport::ScopedTempFolder scratch("vz-bench-input-latency");
    static const bool linked = scratch.IsMade() && VZR::Bench::LinkGameFolder(VZ_GAME_DIR, scratch.Path());
    auto app = linked ? StartRound(scratch.Path()) : nullptr;
    Display* display = XOpenDisplay(nullptr);
    Mask mask;
    if (!app || display == nullptr || !Calibrate(*app, display, fake, &mask)) {
        if (display != nullptr) XCloseDisplay(display);
        VZR::AppTest::StopApplication(app);
        state.SkipWithError("the round did not reach the address full screen, or the HUD's toggle was not seen");
        return;
    }
    std::vector<double> delays, frameTimes, toUpdate;
    std::mt19937 random(7);
    bool hudShown = true;
    const int toggles = VZR::Bench::SmokeRun() ? 2 : kToggles;
    for (auto _ : state) {
        for (int t = 0; t < toggles; ++t) {
            // A few frames to time the frame, then the release at a random moment of one.
            Clock::time_point last = Clock::now();
            for (int i = 0; i < 3; ++i) {
                app->RunFrame();
                const Clock::time_point now = Clock::now();
                frameTimes.push_back(std::chrono::duration<double, std::milli>(now - last).count());
                last = now;
            }
            // Held over at least a frame: the release is the event timed, and a key let go in the
            // frame it went down in is seen released a frame later (its press needs a frame of
            // its own to be seen at all).
            const double frame = VZR::Bench::Pairing::Median(frameTimes) / 1000.0;
            KeyThread key(fake, 1.5 * frame + std::uniform_real_distribution<double>(0.0, frame)(random));
            bool seen = false;
            bool updated = false;
            for (int i = 0; i < 200 && !seen && !key.Failed(); ++i) {
                app->RunFrame();
                const Clock::time_point presented = Clock::now();
                const bool released = key.Done();
                if (!updated && app->GetHUD() != nullptr && app->GetHUD()->VIsShown() != hudShown && released) {
                    updated = true;
                    toUpdate.push_back(std::chrono::duration<double, std::milli>(presented - key.Released()).count());
                }
                seen = Shows(mask, Grab(display, mask.box), !hudShown);
                if (seen && released)
                    delays.push_back(std::chrono::duration<double, std::milli>(presented - key.Released()).count());
            }
            if (!seen) {
                state.SkipWithError("the HUD's toggle did not reach the screen");
                break;
            }
            hudShown = !hudShown;
        }
    }
    XCloseDisplay(display);
    VZR::AppTest::StopApplication(app);
    if (delays.empty()) return;
    const double frameMs = VZR::Bench::Pairing::Median(frameTimes);
    const double median = VZR::Bench::Pairing::Median(delays);
    state.counters["frame_ms"] = frameMs;
    if (!toUpdate.empty()) state.counters["input_taken_ms"] = VZR::Bench::Pairing::Median(toUpdate);
    state.counters["frames_median"] = frameMs > 0.0 ? median / frameMs : 0.0;
    state.counters["median_ms"] = median;
    state.counters["min_ms"] = *std::min_element(delays.begin(), delays.end());
}
BENCHMARK(BM_KeyToScreen)->Iterations(VZR::Bench::Iterations(2))->Unit(benchmark::kMillisecond);

}  // namespace
