/*
 * Reads a clip from a file or memory block into flat per-frame arrays and samples them at any
 * time. LoadFile finds the bytes and hands them to Parse, which checks every count before it
 * changes a member. The sampling methods turn a time into two neighbouring frames and a blend
 * share through Locate, which relies on WrapTime and FrameIndex, and then interpolate. Events are
 * gathered separately, from the span between two times. A clip without frames is valid, so public
 * methods test for it before they index or divide.
 */
#include "render/VZ_Animation.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "foundation/VZ_FileStream.h"
#include "foundation/VZ_Log.h"
#include "foundation/VZ_Maths.h"

namespace VZR {

namespace {

constexpr float kPi = 3.14159265358979f;
// A time that lies this close below a frame's time has reached that frame.
constexpr float kFrameSlack = 1e-4f;

// Copies bytes, so p needs no alignment. The bytes are taken in the host's order, which must be
// little-endian as the block is; the caller makes sure four bytes are there.
DWORD ReadWord(const BYTE* p)
{
    DWORD v;
    std::memcpy(&v, p, 4);
    return v;
}

VZ_Vector3 Lerp(const VZ_Vector3& a, const VZ_Vector3& b, float h)
{
    return a + (b - a) * h;
}

}  // namespace

VZ_Animation::VZ_Animation() = default;

// The result of the load is not kept. After a failure the clip has no frames, which GetFrameCount
// shows.
VZ_Animation::VZ_Animation(const WCHAR* path, DWORD value) : m_dwValue(value)
{
    LoadFile(path);
}

VZ_Animation::~VZ_Animation() = default;

namespace {
// One source shared by all clips; while it is null, LoadFile looks on disk only.
VZ_Animation::EmbeddedFileSource s_pfnEmbeddedFiles = nullptr;
}  // namespace

void VZ_Animation::SetEmbeddedFileSource(EmbeddedFileSource source)
{
    s_pfnEmbeddedFiles = source;
}
VZ_Animation::EmbeddedFileSource VZ_Animation::GetEmbeddedFileSource()
{
    return s_pfnEmbeddedFiles;
}

// The packed source is asked only when the disk file cannot be opened; a disk file that opens but
// is empty does not fall back to it. A short read or a block that Parse refuses returns false
// without the log line.
bool VZ_Animation::LoadFile(const WCHAR* path)
{
    VZ_FileStream stream;
    if (path != nullptr && stream.OpenRead(path)) {
        const DWORD size = stream.GetFileSize();
        if (size != 0) {
            auto image = std::make_unique<BYTE[]>(size);
            const DWORD read = stream.Read(image.get(), size);
            stream.Close();
            return read == size && Parse(image.get(), size);
        }
    } else if (path != nullptr && s_pfnEmbeddedFiles != nullptr) {
        DWORD size = 0;
        if (std::FILE* file = s_pfnEmbeddedFiles(path, &size)) {
            // A failed allocation gives null instead of throwing, so the file is still closed
            // below before the failure is logged.
            std::unique_ptr<BYTE[]> image(size != 0 ? new (std::nothrow) BYTE[size] : nullptr);
            const size_t read = image ? std::fread(image.get(), 1, size, file) : 0;
            std::fclose(file);
            if (image) return read == size && Parse(image.get(), size);
        }
    }
    LogMissingFile(path);
    return false;
}

bool VZ_Animation::Parse(const BYTE* block, size_t size)
{
    // The size test stands before the reads, so a block shorter than the header is refused without
    // reading past its end.
    if (block == nullptr || size < kHeaderSize || ReadWord(block) != kTag || ReadWord(block + 4) == 0) return false;
    const DWORD flags = ReadWord(block + 8);
    const UINT64 bones = ReadWord(block + 12);
    const UINT64 frames = ReadWord(block + 16);
    const DWORD fps = ReadWord(block + 20);
    const UINT64 tracks = ReadWord(block + 24);
    if (frames == 0 || fps == 0) return false;
    const bool events = (flags & kEventWords) != 0;
    // Every count is checked against the block before anything is sized by it.
    const UINT64 available = size - kHeaderSize;
    const UINT64 frameBytes = (events ? 4 : 0) + 16 + 16 * bones;
    // Dividing the available bytes instead of multiplying the counts keeps huge counts from
    // overflowing. With events, 2 bones and 10 frames, a frame takes 4 + 16 + 32 = 52 bytes, all
    // frames 520 and each track 32 + 120 = 152. Bytes left over after the tracks are accepted.
    if (frameBytes > available / frames) return false;
    const UINT64 framesBytes = frameBytes * frames;
    const UINT64 trackBytes = 32 + 12 * frames;
    if (tracks > (available - framesBytes) / trackBytes) return false;

    // From here on nothing is refused, so members may change; the clip may already hold an earlier
    // block, and every array is sized anew.
    m_iBoneCount = static_cast<int>(bones);
    m_iFrameCount = static_cast<int>(frames);
    m_iFramesPerSecond = static_cast<int>(fps);
    m_fFrameDuration = 1.0f / static_cast<float>(fps);
    // The length runs from the first frame to the last, so 31 frames at 30 per second last 1
    // second and a single frame has length 0.
    m_fLength = static_cast<float>(frames - 1) * m_fFrameDuration;
    m_bEvents = events;
    m_avRootPositions.assign(frames, VZ_Vector3(0.0f, 0.0f, 0.0f));
    m_afRootYaws.assign(frames, 0.0f);
    m_adwEvents.assign(events ? frames : 0, 0);
    m_axRotations.resize(frames * bones);
    // The loop below writes a time only for bits that are set, so times from an earlier block
    // would otherwise remain.
    std::fill(std::begin(m_afEventTimes), std::end(m_afEventTimes), 0.0f);

    const BYTE* p = block + kHeaderSize;
    for (UINT64 i = 0; i < frames; ++i) {
        if (events) {
            const DWORD word = ReadWord(p);
            p += 4;
            m_adwEvents[i] = word;
            // Later frames overwrite earlier ones, which leaves the time of the last frame holding
            // each bit.
            for (int bit = 0; bit < 4; ++bit)
                if ((word & (1u << bit)) != 0) m_afEventTimes[bit] = static_cast<float>(i) * m_fFrameDuration;
        }
        std::memcpy(&m_avRootPositions[i], p, 12);
        std::memcpy(&m_afRootYaws[i], p + 12, 4);
        p += 16;
        // Without bones the array is empty and has no element whose address could be taken.
        if (bones > 0) std::memcpy(&m_axRotations[i * bones], p, 16 * bones);
        p += 16 * bones;
    }
    m_axTracks.clear();
    m_axTracks.resize(tracks);
    for (Track& track : m_axTracks) {
        std::memcpy(track.header.data(), p, 32);
        p += 32;
        track.positions.resize(frames);
        std::memcpy(track.positions.data(), p, 12 * frames);
        p += 12 * frames;
    }
    return true;
}

float VZ_Animation::WrapTime(float t, bool loop) const
{
    if (m_fLength <= 0.0f) return 0.0f;
    if (t < 0.0f) {
        if (!loop) return 0.0f;
        t = std::fmod(t, m_fLength);
        // fmod keeps the sign of its first argument: with length 1, -0.25 stays -0.25 and becomes
        // 0.75 here.
        if (t < 0.0f) t += m_fLength;
        return t;
    }
    if (t >= m_fLength) return loop ? std::fmod(t, m_fLength) : m_fLength;
    return t;
}

// Needs at least one frame, because looping divides by the frame count; callers check first. With
// 10 frames, 12 becomes 2 with loop and 9 without, and -1 becomes 9 with loop and 0 without.
int VZ_Animation::FrameIndex(int frame, bool loop) const
{
    if (frame >= 0 && frame < m_iFrameCount) return frame;
    if (!loop) return frame < 0 ? 0 : m_iFrameCount - 1;
    int i = frame % m_iFrameCount;
    return i < 0 ? i + m_iFrameCount : i;
}

VZ_Vector3 VZ_Animation::GetFrameRootPosition(int frame, bool loop) const
{
    return m_iFrameCount == 0 ? VZ_Vector3(0.0f, 0.0f, 0.0f) : m_avRootPositions[FrameIndex(frame, loop)];
}

float VZ_Animation::GetFrameRootYaw(int frame, bool loop) const
{
    return m_iFrameCount == 0 ? 0.0f : m_afRootYaws[FrameIndex(frame, loop)];
}

DWORD VZ_Animation::GetFrameEvents(int frame, bool loop) const
{
    // The array is empty both without frames and without event words, so one test covers both.
    return m_adwEvents.empty() ? 0 : m_adwEvents[FrameIndex(frame, loop)];
}

const VZ_Quaternion* VZ_Animation::GetFrameRotations(int frame, bool loop) const
{
    if (m_iFrameCount == 0 || m_iBoneCount == 0) return nullptr;
    // Points into the clip's own array, so a later successful Parse makes the pointer stale.
    return &m_axRotations[static_cast<size_t>(FrameIndex(frame, loop)) * m_iBoneCount];
}

VZ_Vector3 VZ_Animation::GetLastRootPosition() const
{
    return GetFrameRootPosition(m_iFrameCount - 1, false);
}

float VZ_Animation::GetLastRootYaw() const
{
    return GetFrameRootYaw(m_iFrameCount - 1, false);
}

void VZ_Animation::Locate(float t, bool loop, int& i0, int& i1, float& h) const
{
    const float wrapped = WrapTime(t, loop);
    // Division can land just under a whole number, such as 2.9999998 for frame 3; the slack lifts
    // it over. The share computed below then comes out slightly negative, and the clamp makes it
    // 0.
    i0 = static_cast<int>((wrapped + kFrameSlack * m_fFrameDuration) / m_fFrameDuration);
    i1 = i0 + 1;
    if (loop) {
        i0 = FrameIndex(i0, true);
        i1 = FrameIndex(i1, true);
    } else {
        // At the end of a clip that does not loop, both indexes become the last frame and the
        // share is 0, so the final pose holds.
        i0 = std::clamp(i0, 0, m_iFrameCount - 1);
        i1 = std::clamp(i1, 0, m_iFrameCount - 1);
    }
    h = std::clamp((wrapped - static_cast<float>(i0) * m_fFrameDuration) / m_fFrameDuration, 0.0f, 1.0f);
}

DWORD VZ_Animation::EventsBetween(float t0, float t1, bool loop) const
{
    if (m_adwEvents.empty() || t0 == t1) return 0;
    const float d = m_fFrameDuration;
    // Forward: the frames after t0 up to t1; the first frame counts when t0 is at or before the
    // start. Backward: the frames from t1 up to before t0.
    long long first, last;
    if (t0 < t1) {
        // With frames 0.1 apart, going from 0.25 to 0.5 covers frames 3 to 5, and the next step
        // from 0.5 starts at 6, so frame 5 is reported once.
        first = t0 <= 0.0f ? 0 : static_cast<long long>(std::floor(t0 / d + kFrameSlack)) + 1;
        last = static_cast<long long>(std::floor(t1 / d + kFrameSlack));
    } else {
        // Going back from 0.5 to 0.25 covers frames 3 and 4; frame 5, where the step began, is
        // left out.
        first = static_cast<long long>(std::ceil(t1 / d - kFrameSlack));
        last = static_cast<long long>(std::ceil(t0 / d - kFrameSlack)) - 1;
    }
    // One pass over the clip at most: later frames repeat what it already gave.
    last = std::min(last, first + m_iFrameCount - 1);
    DWORD events = 0;
    // In a looping clip of 10 frames with first at 3, the cap stops at 12, which reads indexes 3
    // to 9 and then 0 to 2, each once.
    for (long long i = first; i <= last; ++i) events |= GetFrameEvents(static_cast<int>(i), loop);
    return events;
}

void VZ_Animation::Sample(SampleRequest& request) const
{
    if (m_iFrameCount == 0) return;
    int i0, i1;
    float h;
    Locate(request.fTime, request.bLoop, i0, i1, h);
    // The smaller count bounds the writes, so a caller's array may be shorter than the skeleton;
    // entries beyond the bone count keep their values.
    const int n = std::min(m_iBoneCount, request.iRotationCount);
    if (request.pxRotations != nullptr && n > 0) {
        const VZ_Quaternion* a = GetFrameRotations(i0, false);
        const VZ_Quaternion* b = GetFrameRotations(i1, false);
        for (int k = 0; k < n; ++k) QuaternionSlerp(request.pxRotations[k], a[k], b[k], h);
    }
    request.vRootPosition = Lerp(m_avRootPositions[i0], m_avRootPositions[i1], h);
    const float y0 = m_afRootYaws[i0];
    float y1 = m_afRootYaws[i1];
    // Takes the short way round: from 3.0 to -3.0 the difference is -6, so the target becomes
    // about 3.28 and halfway is about 3.14 instead of 0. The result may therefore lie outside plus
    // or minus pi.
    if (std::fabs(y1 - y0) > kPi) y1 += y1 > y0 ? -2.0f * kPi : 2.0f * kPi;
    request.fRootYaw = y0 + h * (y1 - y0);
    request.dwEvents = EventsBetween(request.fPreviousTime, request.fTime, request.bLoop);
}

VZ_Vector3 VZ_Animation::SampleRootPosition(float t, bool loop) const
{
    if (m_iFrameCount == 0) return VZ_Vector3(0.0f, 0.0f, 0.0f);
    int i0, i1;
    float h;
    Locate(t, loop, i0, i1, h);
    return Lerp(m_avRootPositions[i0], m_avRootPositions[i1], h);
}

float VZ_Animation::SampleRootYaw(float t, bool loop) const
{
    if (m_iFrameCount == 0) return 0.0f;
    int i0, i1;
    float h;
    Locate(t, loop, i0, i1, h);
    return m_afRootYaws[i0] + h * (m_afRootYaws[i1] - m_afRootYaws[i0]);
}

// The pointer refers to the clip's own list and goes stale when another block is parsed.
const VZ_Animation::Track* VZ_Animation::GetTrack(int n) const
{
    return n >= 0 && static_cast<size_t>(n) < m_axTracks.size() ? &m_axTracks[static_cast<size_t>(n)] : nullptr;
}

// The frame indexes come from this clip's frame count, so the track must be one of its own, as
// GetTrack returns.
VZ_Vector3 VZ_Animation::SampleTrack(const Track& track, float t, bool loop) const
{
    if (m_iFrameCount == 0 || track.positions.empty()) return VZ_Vector3(0.0f, 0.0f, 0.0f);
    int i0, i1;
    float h;
    Locate(t, loop, i0, i1, h);
    return Lerp(track.positions[i0], track.positions[i1], h);
}

}  // namespace VZR
