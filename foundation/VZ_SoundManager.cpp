/*
 * Turns paths, archive members and wave data into shared sound wrappers, and carries volume and 3D
 * position changes to DirectSound buffers. The Acquire methods look among the loaded sounds first
 * and create a new one when nothing matches; the manager's list owns the wrappers while callers
 * hold counted references. Volumes are scaled by the stored master factor and set on the calling
 * thread. Listener and 3D buffer positions are instead copied into messages, posted to a ring and
 * applied by a thread that runs between Initialise and Shutdown.
 */
#include "foundation/VZ_SoundManager.h"

#include <algorithm>
#include <cmath>

#include "foundation/VZ_Checksum.h"
#include "foundation/VZ_GameClock.h"
#include "foundation/VZ_Log.h"
#include "foundation/VZ_PathUtils.h"
#include "foundation/VZ_PellweaveFile.h"
#include "foundation/VZ_StringUtils.h"
#include "platform/VZPlatformText.h"
#include "platform/sound/VZRiffWave.h"

namespace VZR {

namespace {

constexpr DWORD kMemoryBufferCount = 4;
// Ten waits of 10 ms give the thread about 100 ms to report its end before StopUpdateThread goes
// on to the join.
constexpr int kThreadStopWaits = 10;
constexpr DWORD kThreadStopWaitMs = 10;

// Folders of the sound-effect table's sounds; a path naming one is matched by file name.
constexpr const WCHAR* kEffectFolders[] = {u"FOOTSTEPS\\[VZR]", u"GOLFBALL\\[VZR]", u"BALL\\[VZR]",
                                           u"GOLFCLUB\\[VZR]",  u"MISC\\[VZR]",     u"UI\\[VZR]",
                                           u"WEATHER\\[VZR]"};

// The path upper-cased with doubled backslashes collapsed, as sounds are named.
void MakeSoundKey(WCHAR* key, const WCHAR* path)
{
    WCHAR upper[MAX_PATH];
    Platform::WideCopy(upper, MAX_PATH, path);
    Platform::WideUpperInPlace(upper);
    CollapseBackslashes(key, upper);
}

// Expects the upper-cased key, since the folder list is in capitals. Both the marker and one of
// the listed folders must occur in the path.
bool NamesEffectTableSound(const WCHAR* upperPath)
{
    if (!Platform::WideFind(upperPath, u"[VZR]")) return false;
    return std::any_of(std::begin(kEffectFolders), std::end(kEffectFolders),
                       [upperPath](const WCHAR* folder) { return Platform::WideFind(upperPath, folder) != nullptr; });
}

GUID AlgorithmFor(DWORD creationFlags)
{
    // DirectSound accepts a 3D algorithm other than the default just for buffers created with
    // DSBCAPS_CTRL3D.
    return (creationFlags & DSBCAPS_CTRL3D) ? DS3DALG_HRTF_FULL : DS3DALG_DEFAULT;
}

// The level comes from the stored options: anything outside 0..1 (or not a number) is taken
// as its nearest end, so the factor never turns a volume into a value no integer can hold.
float EighthRoot(float level)
{
    // The test is written as "greater than zero" so that a NaN, which fails every comparison,
    // falls to 0 as well.
    level = level > 0.0f ? std::min(level, 1.0f) : 0.0f;
    // Three square roots make the eighth root: 0.5 becomes 0.707, then 0.841, then 0.917.
    return std::sqrt(std::sqrt(std::sqrt(level)));
}

}  // namespace

VZ_SoundManager::VZ_SoundManager()
{
    // DirectSound checks dwSize when the record is read or set, so it must be filled in before
    // either call. The other values serve until Initialise reads the device's own listener.
    m_xListener.dwSize = sizeof(DS3DLISTENER);
    m_xListener.vOrientFront = D3DVECTOR{0.0f, 0.0f, 1.0f};
    m_xListener.vOrientTop = D3DVECTOR{0.0f, 1.0f, 0.0f};
    m_xListener.flDistanceFactor = DS3D_DEFAULTDISTANCEFACTOR;
    m_xListener.flRolloffFactor = DS3D_DEFAULTROLLOFFFACTOR;
    m_xListener.flDopplerFactor = DS3D_DEFAULTDOPPLERFACTOR;
}

VZ_SoundManager::~VZ_SoundManager()
{
    Shutdown();
}

// --- Start and end --------------------------------------------------------------------------

void VZ_SoundManager::Initialise(HWND window, const WCHAR* soundsFolder)
{
    m_bNameOnly = false;
    Platform::WideCopy(m_szSoundsFolder, MAX_PATH, soundsFolder ? soundsFolder : u"");
    if (SUCCEEDED(VZ_DirectSound::Initialise(window, DSSCL_EXCLUSIVE))) {
        m_bReady = true;
        if (FAILED(Get3DListenerInterface(m_pListener.Out()))) {
            LogMessage(u"VZ_SoundManager::Initialise Failed to Get3DListenerInterface\n");
        } else {
            m_pListener->GetAllParameters(&m_xListener);
        }
        // Started after the listener is obtained, because Apply reads m_pListener on the new
        // thread without a lock.
        StartUpdateThread();
    }
    AddFolder(m_szSoundsFolder, 1);
}

void VZ_SoundManager::Shutdown()
{
    // The order matters: once the thread is joined, nothing can still apply a message to the
    // listener or to a buffer, and the sounds and listener go before the device that made them.
    // Clearing the list also deletes sounds that are still referenced, so wrapper pointers held by
    // callers are invalid afterwards.
    StopUpdateThread();
    ReleaseUnused();
    m_xSounds.clear();
    m_pListener.Reset();
    ReleaseDevice();
    m_bReady = false;
}

void VZ_SoundManager::AddFolder(const WCHAR* folder, DWORD flag)
{
    // An empty path names no folder; searching it would walk the whole working folder.
    if (!folder || !*folder) return;
    VZ_SearchFolder entry{};
    Platform::WideCopy(entry.szPath, MAX_PATH, folder);
    entry.dwValue = flag;
    m_xFolders.push_back(entry);
}

void VZ_SoundManager::AddWaveFileMask(std::vector<std::u16string>& masks) const
{
    masks.push_back(Platform::FormatWide(u"*.%s", u"WAV"));
}

// --- Finding and loading ----------------------------------------------------------------------

VZ_SoundWrapper* VZ_SoundManager::FindByName(const WCHAR* upperName) const
{
    // With duplicate names the sound loaded first wins.
    for (const auto& sound : m_xSounds) {
        if (Platform::WideCompare(sound->GetName(), upperName) == 0) return sound.get();
    }
    return nullptr;
}

VZ_SoundWrapper* VZ_SoundManager::FindByHash(DWORD hash) const
{
    for (const auto& sound : m_xSounds) {
        if (sound->GetNameHash() == hash) return sound.get();
    }
    return nullptr;
}

VZ_SoundWrapper* VZ_SoundManager::Acquire(const WCHAR* path, DWORD creationFlags, DWORD bufferCount)
{
    if (!path) return nullptr;
    WCHAR key[MAX_PATH];
    MakeSoundKey(key, path);

    VZ_SoundWrapper* sound = nullptr;
    if (NamesEffectTableSound(key)) {
        WCHAR fileName[MAX_PATH];
        GetFileNameFromPath(fileName, key);
        // Effect sounds match by file name alone, so the same file name under another folder finds
        // the sound already loaded. A miss falls through to the ordinary name lookup.
        sound = FindByHash(HashWideString(fileName));
    }
    if (!sound) {
        if (m_bNameOnly) {
            WCHAR fileName[MAX_PATH];
            GetFileNameFromPath(fileName, key);
            sound = FindByName(fileName);
        } else {
            sound = FindByName(key);
        }
    }
    // The file is opened with the caller's own spelling of the path; the upper-cased key serves
    // the lookups alone.
    if (!sound) sound = CreateFromFile(path, creationFlags, bufferCount);
    // Found and newly created sounds both get the caller's reference here, as CreateFromFile
    // counts none. Without it the next ReleaseUnused would delete a new sound.
    if (sound) sound->AddReference();
    return sound;
}

VZ_SoundWrapper* VZ_SoundManager::LoadFromFolder(const WCHAR* name, DWORD creationFlags, const WCHAR* folder,
                                                 DWORD bufferCount)
{
    if (!name) return nullptr;
    WCHAR joined[MAX_PATH];
    Platform::FormatWideBuffer(joined, MAX_PATH, u"%s\\%s", folder ? folder : m_szSoundsFolder, name);
    WCHAR path[MAX_PATH];
    // A folder that ends in a backslash gives a doubled one after the join; collapsing it keeps
    // one spelling for each sound.
    CollapseBackslashes(path, joined);
    return Acquire(path, creationFlags, bufferCount);
}

VZ_SoundWrapper* VZ_SoundManager::AcquireFromArchive(const WCHAR* archivePath, const WCHAR* memberName,
                                                     DWORD creationFlags)
{
    if (!archivePath || !memberName) return nullptr;
    VZ_PellweaveFile archive;
    // The directory is read only if the archive opened. A failure of either is passed on as a null
    // archive, so a member that is already loaded can still be shared.
    const bool opened = archive.Open(archivePath) && archive.LoadDirectory();
    return AcquireFromArchive(opened ? &archive : nullptr, memberName, creationFlags);
}

VZ_SoundWrapper* VZ_SoundManager::AcquireFromArchive(VZ_PellweaveFile* archive, const WCHAR* memberName,
                                                     DWORD creationFlags)
{
    if (!memberName) return nullptr;
    WCHAR key[MAX_PATH];
    MakeSoundKey(key, memberName);
    // Looked up before the archive is touched, so a loaded member costs no read.
    if (VZ_SoundWrapper* loaded = FindByName(key)) {
        loaded->AddReference();
        return loaded;
    }
    if (!archive) return nullptr;
    BYTE* image = nullptr;
    DWORD size = 0;
    archive->ReadEntryByName(WideToNarrowTemp(memberName), &image, &size);
    // Takes over the array from ReadEntryByName and frees it on every return below. That is fine
    // for the new sound, because CreateFromWaveMemory copies the sample bytes out of the image.
    const std::unique_ptr<BYTE[]> owned(image);
    if (!image) return nullptr;
    VZ_SoundWrapper* sound = CreateFromWaveMemory(memberName, image, size, creationFlags);
    if (sound) sound->AddReference();
    return sound;
}

VZ_SoundWrapper* VZ_SoundManager::CreateFromFile(const WCHAR* path, DWORD creationFlags, DWORD bufferCount)
{
    if (!m_bReady || !path) return nullptr;
    WCHAR found[MAX_PATH];
    Platform::WideCopy(found, MAX_PATH, path);
    if (!FileExists(found)) {
        // The search rewrites `found` with the place of the file, while `path` keeps the request
        // for the log.
        if (!FindFileInFolders(found, m_xFolders)) {
            LogMissingFile(path);
            return nullptr;
        }
        WCHAR key[MAX_PATH];
        MakeSoundKey(key, found);
        // The search may end at a file already loaded under its full path, which Acquire could not
        // know from the path it was given. Looking again keeps one file from becoming two sounds.
        if (VZ_SoundWrapper* loaded = FindByName(key)) return loaded;
    }
    // DirectSound refuses SetVolume on a buffer created without this flag, and every volume method
    // here relies on it.
    creationFlags |= DSBCAPS_CTRLVOLUME;
    std::unique_ptr<CSound> sound;
    const HRESULT hr = Create(&sound, found, creationFlags, AlgorithmFor(creationFlags), bufferCount);
    // DS_NO_VIRTUALIZATION still means a created buffer, with another 3D algorithm in place of the
    // requested one, so it counts as success.
    if ((hr != DS_OK && hr != DS_NO_VIRTUALIZATION) || !sound) return nullptr;

    // Format and size are reached through `sound`, so they are read before the move below leaves
    // it null.
    const VZ_WaveFile* wave = sound->GetWaveFile();
    const WAVEFORMATEX format = *wave->GetFormat();
    const DWORD dataBytes = wave->GetSize();
    WCHAR name[MAX_PATH];
    // The name takes the form that Acquire looks for in the same mode. Changing the mode later
    // does not rename sounds already loaded.
    if (m_bNameOnly) {
        GetFileNameFromPath(name, found);
    } else {
        CollapseBackslashes(name, found);
    }
    return AddSound(std::move(sound), name, format, dataBytes);
}

VZ_SoundWrapper* VZ_SoundManager::CreateFromWaveMemory(const WCHAR* name, const BYTE* image, DWORD size,
                                                       DWORD creationFlags)
{
    if (!m_bReady || !name || !image) return nullptr;
    Platform::RiffWaveInfo info;
    // The parse comes before the allocation and the copy, since both trust the offset and size it
    // reports.
    if (Platform::ParseRiffWave(image, size, info) != Platform::RiffWaveResult::kOk) return nullptr;
    WAVEFORMATEX format = info.format;
    format.cbSize = 0;                                      // only the 16 PCM bytes are taken
    std::unique_ptr<BYTE[]> data(new BYTE[info.dataSize]);  // copied over whole just below
    std::copy(image + info.dataOffset, image + info.dataOffset + info.dataSize, data.get());

    creationFlags |= DSBCAPS_CTRLVOLUME;
    std::unique_ptr<CSound> sound;
    const HRESULT hr = VZ_DirectSound::CreateFromMemory(&sound, data.get(), info.dataSize, &format, creationFlags,
                                                        AlgorithmFor(creationFlags), kMemoryBufferCount);
    if ((hr != DS_OK && hr != DS_NO_VIRTUALIZATION) || !sound) return nullptr;
    VZ_SoundWrapper* wrapper = AddSound(std::move(sound), name, format, info.dataSize);
    // The sample copy passes to the wrapper instead of being freed on return, so it lasts beyond
    // this call. AddSound has already moved the sound, so the wrapper is the way to reach it now.
    wrapper->KeepMemory(std::move(data), format);
    return wrapper;
}

// No lookup by name happens here or in CreateFromWaveMemory: a second call with the same name adds
// a second sound, and FindByName goes on returning the first.
VZ_SoundWrapper* VZ_SoundManager::CreateFromMemory(const WCHAR* name, const BYTE* data, DWORD size,
                                                   const WAVEFORMATEX* format, DWORD creationFlags)
{
    if (!m_bReady || !name || !data || !format) return nullptr;
    std::unique_ptr<BYTE[]> copy(new BYTE[size]);
    std::copy(data, data + size, copy.get());
    const WAVEFORMATEX formatCopy = *format;

    creationFlags |= DSBCAPS_CTRLVOLUME;
    std::unique_ptr<CSound> sound;
    const HRESULT hr = VZ_DirectSound::CreateFromMemory(&sound, copy.get(), size, &formatCopy, creationFlags,
                                                        AlgorithmFor(creationFlags), kMemoryBufferCount);
    if ((hr != DS_OK && hr != DS_NO_VIRTUALIZATION) || !sound) return nullptr;
    VZ_SoundWrapper* wrapper = AddSound(std::move(sound), name, formatCopy, size);
    wrapper->KeepMemory(std::move(copy), formatCopy);
    return wrapper;
}

VZ_SoundWrapper* VZ_SoundManager::AddSound(std::unique_ptr<CSound> sound, const WCHAR* name, const WAVEFORMATEX& format,
                                           DWORD dataBytes)
{
    auto wrapper = std::make_unique<VZ_SoundWrapper>(this, std::move(sound));
    wrapper->SetName(name);
    wrapper->SetWaveDetails(format, dataBytes);
    m_xSounds.push_back(std::move(wrapper));
    // The list holds pointers to the wrappers, so the returned address stays valid when the vector
    // grows. It ends when ReleaseUnused or Shutdown deletes the sound.
    return m_xSounds.back().get();
}

void VZ_SoundManager::ReleaseUnused()
{
    // Works in two passes: unused entries are deleted and left null, then the nulls are squeezed
    // out with the order of the rest kept. Sounds from the CreateFrom methods start without a
    // reference and go too unless someone adds one.
    for (auto& sound : m_xSounds) {
        if (sound->GetReferenceCount() == 0) {
            sound->Stop();
            sound.reset();
        }
    }
    m_xSounds.erase(std::remove(m_xSounds.begin(), m_xSounds.end(), nullptr), m_xSounds.end());
}

bool VZ_SoundManager::ReadWaveFormat(WAVEFORMATEX* format, const WCHAR* path) const
{
    if (!format) return false;
    // Does not look at the ready flag, so a format can be read without a device. On failure the
    // caller's record is left unchanged.
    VZ_WaveFile wave;
    if (FAILED(wave.Open(path))) return false;
    *format = *wave.GetFormat();
    return true;
}

// --- Volumes ----------------------------------------------------------------------------------

void VZ_SoundManager::SetMasterVolume(float level)
{
    // Only stores the factor. Buffers already playing keep their volume until it is next set.
    m_fMasterFactor = EighthRoot(level);
}

void VZ_SoundManager::SetBufferVolume(IDirectSoundBuffer8* buffer, LONG volume, bool force) const
{
    if (!buffer) return;
    // Adding 10000 moves silence to 0, so the factor scales towards silence: with a factor of
    // 0.917, a volume of -5000 becomes 5000 x 0.917 - 10000, about -5415. A factor of 0 gives
    // -10000 for any volume.
    const LONG scaled = static_cast<LONG>(static_cast<float>(volume + 10000) * m_fMasterFactor - 10000.0f);
    // A buffer may ignore a set to the volume it believes it has; a step away first makes it
    // take the value for certain.
    if (force) buffer->SetVolume(scaled + 1 < 0 ? scaled + 1 : -1);
    buffer->SetVolume(scaled);
}

void VZ_SoundManager::SetBufferLevel(IDirectSoundBuffer8* buffer, float level) const
{
    if (!buffer) return;
    level = std::clamp(level, 0.0f, 1.0f);
    const float quiet = 1.0f - level;
    // The result is already on the 0 to 10000 scale, so nothing is added before the factor is
    // applied. A level of 0.5 gives 10000 - 10000 x 0.0625 = 9375, which a factor of 1 turns into
    // -625.
    const LONG volume = 10000 - static_cast<LONG>(10000.0f * quiet * quiet * quiet * quiet);
    buffer->SetVolume(static_cast<LONG>(static_cast<float>(volume) * m_fMasterFactor - 10000.0f));
}

// --- 3D ---------------------------------------------------------------------------------------

void VZ_SoundManager::SetListener(const VZ_Vector3& position, const VZ_Vector3& front, const VZ_Vector3& top)
{
    const float frameTime = VZ_GameClock::GetFrameTime();
    D3DVECTOR velocity{0.0f, 0.0f, 0.0f};
    // No frame has passed yet: no movement to measure.
    if (frameTime > 0.0f) {
        // Must run before vPosition is overwritten below. The movement since the last call is
        // divided by one frame's time, so it suits one call per frame: 0.5 m in 0.02 s gives 25
        // m/s.
        velocity.x = (position.x - m_xListener.vPosition.x) / frameTime;
        velocity.y = (position.y - m_xListener.vPosition.y) / frameTime;
        velocity.z = (position.z - m_xListener.vPosition.z) / frameTime;
    }
    m_xListener.vPosition = D3DVECTOR{position.x, position.y, position.z};
    m_xListener.vVelocity = velocity;
    m_xListener.vOrientFront = D3DVECTOR{front.x, front.y, front.z};
    m_xListener.vOrientTop = D3DVECTOR{top.x, top.y, top.z};
    m_xListener.flDopplerFactor = 1.0f;

    VZ_SoundUpdateMessage message;
    message.iType = VZ_SoundUpdateMessage::kListener;
    // The whole record is copied, so the update thread never reads m_xListener while this thread
    // changes it.
    message.xListener = m_xListener;
    Post(message);
}

void VZ_SoundManager::ApplyDistanceVolume(IDirectSoundBuffer8* buffer, const VZ_Vector3& soundPosition,
                                          const VZ_Vector3& listenerPosition, float minDistance, float maxDistance)
{
    if (!buffer) return;
    if (m_i3DSound) {
        // This reference belongs to the message and keeps the buffer alive even if its sound is
        // deleted before the thread gets to it. It is given back by ReleaseMessage. The listener
        // position and distances are not used on this path.
        buffer->AddRef();
        VZ_SoundUpdateMessage message;
        message.iType = VZ_SoundUpdateMessage::kBufferPosition;
        message.pBuffer = buffer;
        message.fX = soundPosition.x;
        message.fY = soundPosition.y;
        message.fZ = soundPosition.z;
        Post(message);
        return;
    }
    const float nearVolume = 10000.0f * m_fMasterFactor - 10000.0f;
    const float dx = soundPosition.x - listenerPosition.x;
    const float dy = soundPosition.y - listenerPosition.y;
    const float dz = soundPosition.z - listenerPosition.z;
    const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (distance <= minDistance) {
        buffer->SetVolume(static_cast<LONG>(nearVolume));
        return;
    }
    if (distance >= maxDistance) {
        buffer->SetVolume(DSBVOLUME_MIN);
        return;
    }
    // Past both returns the distance lies strictly between the two limits, so the divisor is above
    // zero.
    const float t = (distance - minDistance) / (maxDistance - minDistance);
    // With limits 2 and 10 and a distance of 8, t is 0.75 and g is -3164. A near volume of -830
    // then drops by 0.3164 of the 9170 left to silence, to about -3731.
    const LONG g = static_cast<LONG>(-10000.0f * t * t * t * t);
    const float volume =
        g == DSBVOLUME_MIN ? -10000.0f : nearVolume + (static_cast<float>(g) / -10000.0f) * (-10000.0f - nearVolume);
    buffer->SetVolume(static_cast<LONG>(volume));
}

// --- The update thread ---------------------------------------------------------------------------

void VZ_SoundManager::Post(const VZ_SoundUpdateMessage& message)
{
    // The message goes in before the wake, so the woken thread finds it. With no thread running it
    // simply waits in the ring.
    m_xUpdateRing.Post(message);
    m_xWake.Set();
}

void VZ_SoundManager::StartUpdateThread()
{
    if (m_xUpdateThread.joinable()) return;
    // A previous stop leaves this flag set; unless it is cleared, the new thread would end at
    // once.
    m_bThreadStop = false;
    m_xWake.Reset();
    // Set here and not in the routine, so that a stop right after the start already sees the
    // thread as running.
    m_bThreadRunning = true;
    m_xUpdateThread = std::thread([this] { UpdateThreadRoutine(); });
}

void VZ_SoundManager::StopUpdateThread()
{
    if (m_xUpdateThread.joinable()) {
        // The flag must be set before the event: a thread woken first could find the flag clear
        // and go back to waiting.
        m_bThreadStop = true;
        m_xWake.Set();
        for (int i = 0; i < kThreadStopWaits && m_bThreadRunning; ++i) Platform::SleepMilliseconds(kThreadStopWaitMs);
        // A thread is never killed: it only ever waits on the event or applies one message, so
        // the join ends promptly.
        m_xUpdateThread.join();
    }
    // Runs after the join, and also when no thread was started, to give back the buffer references
    // of messages that were not applied.
    m_xUpdateRing.ReleaseAll();
}

void VZ_SoundManager::UpdateThreadRoutine()
{
    while (!m_bThreadStop) {
        m_xWake.Wait();
        // Reset before the ring is emptied, so a message posted meanwhile sets the event again and
        // the next wait returns at once. Resetting after the loop could lose that wake-up.
        m_xWake.Reset();
        VZ_SoundUpdateMessage message;
        // The stop flag is checked between messages, so a full ring does not delay the stop;
        // StopUpdateThread releases what is left.
        while (!m_bThreadStop && m_xUpdateRing.Take(&message)) {
            Apply(message);
            VZ_SoundUpdateRing::ReleaseMessage(message);
        }
    }
    m_bThreadRunning = false;
}

void VZ_SoundManager::Apply(const VZ_SoundUpdateMessage& message)
{
    if (message.iType == VZ_SoundUpdateMessage::kListener) {
        // DS3D_IMMEDIATE applies the change now instead of holding it for a commit. Without a
        // listener interface the message has no effect.
        if (m_pListener) m_pListener->SetAllParameters(&message.xListener, DS3D_IMMEDIATE);
        return;
    }
    if (!message.pBuffer) return;
    IDirectSound3DBuffer8* buffer3D = nullptr;
    // The query fails for a buffer created without DSBCAPS_CTRL3D, and the position is then
    // ignored. On success it adds a reference, which is released below.
    if (SUCCEEDED(message.pBuffer->QueryInterface(IID_IDirectSound3DBuffer8, reinterpret_cast<void**>(&buffer3D)))) {
        buffer3D->SetPosition(message.fX, message.fY, message.fZ, DS3D_IMMEDIATE);
        buffer3D->Release();
    }
}

}  // namespace VZR
