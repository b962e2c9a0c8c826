// The player list filled from 500 player files with their 160 x 200 pictures on the headless
// device (each file's personal record read, its picture decoded into a texture, then the
// sort), beside a plain read of the same files' bytes: what the list adds over the disk.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/VZBenchSupport.h"
#include "foundation/VZ_PathUtils.h"
#include "menus/players/VZ_PlayerPicture.h"
#include "menus/players/VZ_UI_PlayerListBox.h"
#include "platform/VZPlatformFiles.h"
#include "platform/VZPlatformText.h"
#include "platform/VZTestFolders.h"
#include "platform/d3dx/VZD3DXTexture.h"
#include "render/VZ_TextureManager.h"
#include "round/golfers/VZ_PlayerProfile.h"

namespace {

using namespace VZR;

// Both benchmarks build the same fixture, which makes a temporary folder the working folder, saves
// the player files there and keeps their paths. One then times the list filling itself from that
// folder, the other a read of the kept paths. Setup runs outside the timed loops, and a fixture
// that is not ready makes the benchmark skip with an error.
constexpr int kPlayers = 500;

// A working folder of 500 player files, each with a picture, on the headless device.
class Players {
public:
    Players()
    {
        // Each early return leaves m_ready false, but the object still counts as constructed, so
        // the destructor runs and has to cope with a partial setup.
        if (!Bench::StartInterfaceScreen(m_source) || !m_folder.IsMade()) return;
        // Kept before the change so the destructor can restore it; while it is empty, the
        // destructor leaves the working folder alone.
        m_oldWorking = GetWorkingFolderPath();
        SetWorkingFolderPath(m_folder.WidePath().c_str());
        Platform::CreateFolder(VZ_PlayerProfile::PlayersFolder().c_str());
        const std::u16string picture = Platform::ToUtf16(m_folder.Join("Picture.png"));
        WritePicture(picture);
        VZ_PlayerProfile profile;
        for (int i = 0; i < kPlayers; ++i) {
            profile.Reset();
            const std::u16string name = u"Player " + Platform::ToUtf16(std::to_string(i));
            // The longest name, "Player 499", has 10 characters and fits the limit of 16 with its
            // terminator.
            Platform::WideCopy(profile.Personal.Name, 16, name.c_str());
            IDirect3DTexture9* texture = PlayerPicture::SetPictureFromFile(profile, picture.c_str());
            // The texture is let go at once, so 500 of them don't pile up during setup.
            PlayerPicture::ReleasePicture(texture);
            if (!profile.Save()) return;
            m_paths.push_back(Platform::ToNativePath(profile.FilePath));
        }
        m_ready = true;
    }
    ~Players()
    {
        // The destructor body runs before the members are destroyed, so the process has left the
        // temporary folder before m_folder goes, and the textures are released while the device is
        // still up.
        if (!m_oldWorking.empty()) SetWorkingFolderPath(m_oldWorking.c_str());
        m_textures.ReleaseAll();
        Bench::StopInterfaceScreen(m_source);
    }
    bool Ready() const { return m_ready; }
    const std::vector<std::string>& Paths() const { return m_paths; }

private:
    // A 320 x 400 picture of bands, as a player's photograph might be before it is scaled.
    void WritePicture(const std::u16string& path)
    {
        IDirect3DTexture9* texture = nullptr;
        m_source.device->CreateTexture(320, 400, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr);
        D3DLOCKED_RECT locked;
        if (texture == nullptr || FAILED(texture->LockRect(0, &locked, nullptr, 0))) return;
        // Pitch is in bytes and may exceed 320 * 4, so the row offset is added to a byte pointer
        // before the cast. The masks wrap the ramps into bands: x = 100, y = 50 gives red 300 &
        // 0xFF = 0x2C and green 0x64, so the pixel is 0xFF2C6460.
        for (UINT y = 0; y < 400; ++y)
            for (UINT x = 0; x < 320; ++x)
                reinterpret_cast<DWORD*>(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch)[x] =
                    0xFF000000u | ((x * 3) & 0xFF) << 16 | ((y * 2) & 0xFF) << 8 | 0x60;
        texture->UnlockRect(0);
        D3DXSaveTextureToFileW(path.c_str(), D3DXIFF_PNG, texture, nullptr);
        texture->Release();
    }

    Bench::HeadlessSource m_source{1024, 768};
    VZ_TextureManager m_textures;
    TestSupport::ScopedTempFolder m_folder{"vz-bench-players"};
    std::u16string m_oldWorking;
    std::vector<std::string> m_paths;
    bool m_ready = false;
};

void FillFromPlayerFiles(benchmark::State& state)
{
    Players players;
    if (!players.Ready()) {
        state.SkipWithError("no headless device or players folder");
        return;
    }
    // Declared after the fixture, so it is destroyed first, while the device and textures still
    // exist.
    VZ_UI_PlayerListBox list(10.0f, 10.0f, 400.0f, 370.0f, nullptr, 0, nullptr);
    for (auto _ : state) {
        list.FillFromPlayerFiles();
        benchmark::DoNotOptimize(list.GetRowCount());
    }
    state.counters["rows"] = static_cast<double>(list.GetRowCount());
}
BENCHMARK(FillFromPlayerFiles)->Unit(benchmark::kMillisecond);

void ReadPlayerFilesPlain(benchmark::State& state)
{
    Players players;
    if (!players.Ready()) {
        state.SkipWithError("no headless device or players folder");
        return;
    }
    size_t bytes = 0;
    for (auto _ : state) {
        // Reset on each pass, so the counter reports the size of one pass over the files, not a
        // sum over iterations.
        bytes = 0;
        for (const std::string& path : players.Paths()) {
            std::ifstream file(path, std::ios::binary);
            // Stream buffer iterators take the raw bytes, whitespace included; a file that fails
            // to open gives an empty vector and adds nothing.
            const std::vector<char> all{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
            bytes += all.size();
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(ReadPlayerFilesPlain)->Unit(benchmark::kMillisecond);

}  // namespace
