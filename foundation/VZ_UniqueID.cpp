/*
 * Makes, compares and converts 28-byte identifiers. Generation reads the clock once per call, then
 * fills identifiers in groups of up to sixteen, taking GUIDs from the calling thread's innermost
 * batch or, when there is none, straight from the platform. Each identifier also draws its own
 * value from the shared serial counter. Batches form a per-thread stack linked through their outer
 * pointers. The text and byte conversions are inverses of each other, and text parsing commits its
 * result only after every part has been accepted.
 */
#include "foundation/VZ_UniqueID.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "platform/VZPlatformGuid.h"
#include "platform/VZPlatformTime.h"

namespace VZR {

VZ_UniqueID VZ_UniqueID::s_xNull;

namespace {

void StoreInt(BYTE* out, INT value)
{
    const DWORD bits = static_cast<DWORD>(value);
    for (int i = 0; i < 4; ++i) out[i] = static_cast<BYTE>(bits >> (8 * i));
}

INT LoadInt(const BYTE* in)
{
    // Each byte is widened to unsigned before its shift; a plain BYTE promotes to int, where a top
    // byte of 0x80 or more would be shifted into the sign bit.
    return static_cast<INT>(DWORD(in[0]) | (DWORD(in[1]) << 8) | (DWORD(in[2]) << 16) | (DWORD(in[3]) << 24));
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// A decimal integer as scanf's "%d" reads it: leading white space, optional sign, digits.
// Values beyond 32 bits are refused.
bool ParseInt(const char*& text, INT& value)
{
    while (IsSpace(*text)) ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    if (*text < '0' || *text > '9') return false;
    long long magnitude = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        magnitude = magnitude * 10 + (*text - '0');
        // Checked after every digit, so the 64-bit magnitude cannot overflow however long the text
        // is. 2147483648 itself passes here because, negated, it is the smallest INT; the positive
        // case is refused below.
        if (magnitude > 2147483648LL) return false;
    }
    const long long signedValue = negative ? -magnitude : magnitude;
    if (signedValue > INT_MAX) return false;
    value = static_cast<INT>(signedValue);
    return true;
}

}  // namespace

void VZ_UniqueID::Generate()
{
    GenerateMany(this, 1);
}

void VZ_UniqueID::GenerateMany(VZ_UniqueID* pxIDs, size_t uCount)
{
    // An empty request returns before the clock is read and uses up no serial.
    if (uCount == 0) return;
    INT64 seconds = 0;
    INT milliseconds = 0;
    Platform::GetUnixTime(seconds, milliseconds);
    VZ_UniqueIDBatch* pxBatch = VZ_UniqueIDBatch::Current();
    GUID axGuids[16];
    for (size_t first = 0; first < uCount; first += 16) {
        // The last group may be short: 37 identifiers are made as 16, 16 and 5.
        const size_t n = uCount - first < 16 ? uCount - first : 16;
        if (pxBatch) {
            pxBatch->Take(axGuids, n);
        } else {
            // Zeroed first, so that an entry the platform call does not fill stays a null GUID
            // instead of stack contents.
            for (size_t i = 0; i < n; ++i) axGuids[i] = GUID{};
            Platform::CreateGuids(axGuids, n);
        }
        for (size_t i = 0; i < n; ++i) {
            VZ_UniqueID& xID = pxIDs[first + i];
            xID.m_iSeconds = static_cast<INT>(static_cast<DWORD>(static_cast<UINT64>(seconds)));
            xID.m_iMilliseconds = milliseconds;
            // fetch_add returns the value before the increment, so a counter at 1 gives serial 1
            // and moves to 2. Another thread may draw serials in between, so one call's serials
            // rise but need not be consecutive.
            xID.m_iSerial = s_iSerialCounter.fetch_add(1);
            xID.m_xGuid = axGuids[i];
        }
    }
}

namespace {
thread_local VZ_UniqueIDBatch* t_pxBatch = nullptr;
}  // namespace

VZ_UniqueIDBatch::VZ_UniqueIDBatch() : m_pxOuter(t_pxBatch)
{
    t_pxBatch = this;
}

VZ_UniqueIDBatch::~VZ_UniqueIDBatch()
{
    // Correct only when batches end in the reverse order of their creation and on the thread that
    // made them, as stack objects do.
    t_pxBatch = m_pxOuter;
}

VZ_UniqueIDBatch* VZ_UniqueIDBatch::Current()
{
    return t_pxBatch;
}

void VZ_UniqueIDBatch::Take(GUID* pxGuids, size_t uCount)
{
    for (size_t i = 0; i < uCount; ++i) {
        // The index starts at kGuids, so the random source is first read on the first Take, not at
        // construction. One call can span two reads: with 250 handed out, a request for 16 takes
        // the last 6 and then 10 new ones.
        if (m_uNext == kGuids) {
            for (GUID& xGuid : m_axGuids) xGuid = GUID{};
            Platform::CreateGuids(m_axGuids, kGuids);
            m_uNext = 0;
        }
        pxGuids[i] = m_axGuids[m_uNext++];
    }
}

void VZ_UniqueID::Clear()
{
    *this = VZ_UniqueID();
}

bool VZ_UniqueID::IsNull() const
{
    return Differs(VZ_UniqueID()) == 0;
}

void VZ_UniqueID::SetParts(INT seconds, INT milliseconds, INT serial, const GUID& guid)
{
    m_iSeconds = seconds;
    m_iMilliseconds = milliseconds;
    m_iSerial = serial;
    m_xGuid = guid;
}

void VZ_UniqueID::GetParts(INT* seconds, INT* milliseconds, INT* serial, GUID* guid) const
{
    if (seconds) *seconds = m_iSeconds;
    if (milliseconds) *milliseconds = m_iMilliseconds;
    if (serial) *serial = m_iSerial;
    if (guid) *guid = m_xGuid;
}

int VZ_UniqueID::Differs(const VZ_UniqueID& other) const
{
    const bool same = m_iSeconds == other.m_iSeconds && m_iMilliseconds == other.m_iMilliseconds &&
                      m_iSerial == other.m_iSerial && m_xGuid.Data1 == other.m_xGuid.Data1 &&
                      m_xGuid.Data2 == other.m_xGuid.Data2 && m_xGuid.Data3 == other.m_xGuid.Data3 &&
                      std::memcmp(m_xGuid.Data4, other.m_xGuid.Data4, sizeof m_xGuid.Data4) == 0;
    return same ? 0 : 1;
}

const char* VZ_UniqueID::ToString() const
{
    thread_local char s_szText[96];
    WCHAR wide[Platform::kGuidTextLength + 1];
    char guidText[Platform::kGuidTextLength + 1];
    Platform::GuidToString(m_xGuid, wide, Platform::kGuidTextLength + 1);
    // The bound is inclusive so that the terminator is copied too.
    for (int i = 0; i <= Platform::kGuidTextLength; ++i) guidText[i] = static_cast<char>(wide[i]);
    std::snprintf(s_szText, sizeof s_szText, "%d-%d-%d-%s", m_iSeconds, m_iMilliseconds, m_iSerial, guidText);
    return s_szText;
}

bool VZ_UniqueID::FromString(const char* text)
{
    if (!text) return false;
    INT parts[3];
    for (int i = 0; i < 3; ++i) {
        // The separator is consumed only after a number was read, so a hyphen following it is
        // taken as a sign: "999--7-" gives 999 and then -7.
        if (!ParseInt(text, parts[i]) || *text++ != '-') return false;
    }
    WCHAR guidText[Platform::kGuidTextLength + 1];
    int length = 0;
    for (; *text && !IsSpace(*text); ++text) {
        // Tested before the store, which keeps the last element free for the terminator.
        if (length == Platform::kGuidTextLength) return false;  // longer than any GUID text
        guidText[length++] = static_cast<unsigned char>(*text);
    }
    guidText[length] = 0;
    GUID guid;
    if (!Platform::GuidFromString(guidText, guid)) return false;
    // The only write to the identifier; every earlier return leaves it as it was.
    SetParts(parts[0], parts[1], parts[2], guid);
    return true;
}

void VZ_UniqueID::ToBytes(BYTE bytes[kStoredSize]) const
{
    StoreInt(bytes, m_iSeconds);
    StoreInt(bytes + 4, m_iMilliseconds);
    StoreInt(bytes + 8, m_iSerial);
    Platform::GuidToBytes(m_xGuid, bytes + 12);
}

void VZ_UniqueID::FromBytes(const BYTE bytes[kStoredSize])
{
    m_iSeconds = LoadInt(bytes);
    m_iMilliseconds = LoadInt(bytes + 4);
    m_iSerial = LoadInt(bytes + 8);
    Platform::GuidFromBytes(bytes + 12, m_xGuid);
}

}  // namespace VZR
