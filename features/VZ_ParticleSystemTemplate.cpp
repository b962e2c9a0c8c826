/*
 * Fills, stores and copies the 42 parameter words of a particle template together with its name,
 * texture path and identifier. The values come from built-in defaults, from an XML file or from a
 * binary record. A record is first read into a local copy already holding the defaults, and the
 * members are assigned only once the read has succeeded. XML goes straight into the current values
 * key by key, so a missing or unparsable number keeps what the template held before the load. Raw
 * word access copies bytes and relies on the parameter struct being exactly 42 words of 4 bytes.
 */
#include "features/VZ_ParticleSystemTemplate.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "features/VZ_ParticleSystemTemplate_SaveData.h"
#include "foundation/VZ_Log.h"
#include "foundation/VZ_XmlValues.h"
#include "platform/VZPlatformText.h"

namespace VZR {

namespace {

// The i-th range of the words, in word order; matches kRangeKeys.
float* RangeOf(ParticleSystemParams& p, int index)
{
    // The order here must follow kRangeKeys, because LoadXML pairs the two by index; swapping two
    // entries in one list alone would load a value into the wrong range. The index is not checked
    // and must be 0 to 14.
    float* const ranges[] = {p.BirthSize,           p.DeathSize,          p.ParticleColourRed,
                             p.ParticleColourGreen, p.ParticleColourBlue, p.ParticleColourScalar,
                             p.BirthAlpha,          p.DeathAlpha,         p.FadeAlpha,
                             p.ParticleMass,        p.InitSpeed,          p.InitDirectionX,
                             p.InitDirectionY,      p.InitDirectionZ,     p.LifeExpectancy};
    return ranges[index];
}

// Range keys of the XML file, in word order (each sets two words).
const char* const kRangeKeys[] = {"BirthSize",           "DeathSize",          "ParticleColourRed",
                                  "ParticleColourGreen", "ParticleColourBlue", "ParticleColourScalar",
                                  "BirthAlpha",          "DeathAlpha",         "FadeAlpha",
                                  "ParticleMass",        "InitSpeed",          "InitDirectionX",
                                  "InitDirectionY",      "InitDirectionZ",     "LifeExpectancy"};

const char* ChildText(const TiXmlElement* root, const char* key)
{
    // A missing child arrives here as a null element; the readers below take a null text as "keep
    // the current value".
    return XmlGetText(root->FirstChildElement(key));
}

// "%f,%f" gives both ends; else "%f" gives one value for both; else the range stays.
void ReadRange(const TiXmlElement* root, const char* key, float* range)
{
    const char* text = ChildText(root, key);
    if (!text) return;
    float a = 0.0f, b = 0.0f;
    // The comma must directly follow the first number: "2.5,4" fills both ends, while "1.5 ,2"
    // stops at the blank with n = 1 and falls through to the single-value branch, giving 1.5
    // twice.
    const int n = std::sscanf(text, "%f,%f", &a, &b);
    if (n == 2) {
        range[0] = a;
        range[1] = b;
    } else if (std::sscanf(text, "%f", &a) == 1) {
        range[0] = range[1] = a;
    }
}

void ReadFloat(const TiXmlElement* root, const char* key, float& word)
{
    const char* text = ChildText(root, key);
    float v = 0.0f;
    // Parsing into a local keeps the word intact when the text holds no number.
    if (text && std::sscanf(text, "%f", &v) == 1) word = v;
}

void ReadInt(const TiXmlElement* root, const char* key, INT& word)
{
    const char* text = ChildText(root, key);
    if (!text) return;
    char* end = nullptr;
    // Parsing stops at the first character that is not a digit, so "12.7" gives 12. Text without
    // any number leaves end at the start and the word unchanged. Parsing in 64 bits lets too large
    // values be clamped: 3000000000 becomes 2147483647.
    const long long v = std::strtoll(text, &end, 10);
    if (end == text) return;
    word = v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : static_cast<INT>(v));
}

// "1", "yes", "true" set 1; "0", "no", "false" set 0 (case ignored); anything else stays.
void ReadSwitch(const TiXmlElement* root, const char* key, INT& word)
{
    const char* text = ChildText(root, key);
    if (!text) return;
    using Platform::NarrowCompareNoCase;
    // The comparison returns 0 for equal texts, hence the negations.
    if (!NarrowCompareNoCase(text, "1") || !NarrowCompareNoCase(text, "yes") || !NarrowCompareNoCase(text, "true"))
        word = 1;
    else if (!NarrowCompareNoCase(text, "0") || !NarrowCompareNoCase(text, "no") || !NarrowCompareNoCase(text, "false"))
        word = 0;
}

// 1 when the text of "OriginType" (at most 256 characters) contains ORIGIN in any case.
INT ReadOriginType(const TiXmlElement* root)
{
    const char* text = ChildText(root, "OriginType");
    // One byte more than the 256 characters copied, and zeroed, so strstr finds a terminator even
    // for longer text. A null text leaves the buffer empty and the result 0.
    char upper[257] = {};
    for (int i = 0; text && text[i] && i < 256; ++i)
        upper[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
    return std::strstr(upper, "ORIGIN") ? 1 : 0;
}

}  // namespace

VZ_ParticleSystemTemplate::VZ_ParticleSystemTemplate()
{
    // The qualified name makes plain that this class's version runs: virtual calls do not reach
    // derived overrides during construction.
    VZ_ParticleSystemTemplate::SetDefaults();
}

VZ_ParticleSystemTemplate::~VZ_ParticleSystemTemplate() = default;

ParticleSystemParams VZ_ParticleSystemTemplate::DefaultParams()
{
    ParticleSystemParams p{};
    auto range = [](float* r, float lo, float hi) {
        r[0] = lo;
        r[1] = hi;
    };
    range(p.BirthSize, 0.0f, 0.0f);
    range(p.DeathSize, 10.0f, 10.0f);
    range(p.ParticleColourRed, 1.0f, 1.0f);
    range(p.ParticleColourGreen, 1.0f, 1.0f);
    range(p.ParticleColourBlue, 1.0f, 1.0f);
    range(p.ParticleColourScalar, 1.0f, 1.0f);
    range(p.BirthAlpha, 1.0f, 1.0f);
    range(p.DeathAlpha, 0.0f, 0.0f);
    range(p.FadeAlpha, 0.0f, 0.0f);
    range(p.ParticleMass, 0.0f, 0.0f);
    range(p.InitSpeed, 1.0f, 1.0f);
    range(p.InitDirectionX, 0.0f, 0.0f);
    range(p.InitDirectionY, 0.0f, 0.0f);
    range(p.InitDirectionZ, 0.0f, 0.0f);
    range(p.LifeExpectancy, 1.0f, 1.0f);
    p.WindScalar = 0.0f;
    p.CreateAllAtInit = 0;
    p.MaxParticles = 1000;
    p.CreationRate = 0.1f;
    p.OriginType = 0;
    p.Regenerate = 1;
    p.OriginKind = 0;
    p.MinHeight = -1e30f;
    p.MaxHeight = 1e30f;
    // With no bit set, neither height bound is asked for; the two bounds above are wide open as
    // well.
    p.HeightLimits = 0;
    p.NearOffset = 0.0f;
    p.GravityScalar = 1.0f;
    return p;
}

void VZ_ParticleSystemTemplate::SetDefaults()
{
    SetName(u"Default");
    SetTexturePath(u"");
    m_xParams = DefaultParams();
}

DWORD VZ_ParticleSystemTemplate::GetWord(int i) const
{
    // Copying to an array gives the bit pattern whether the word is a float or an integer: by
    // default word 32 reads 1000 and word 41 the bits of 1.0f. An index outside 0 to 41 gives 0.
    DWORD words[kWordCount];
    std::memcpy(words, &m_xParams, sizeof words);
    return (i >= 0 && i < kWordCount) ? words[i] : 0;
}

bool VZ_ParticleSystemTemplate::ReadChunk(VZ_FileStream* stream)
{
    // The defaults fill the record first, so that a shorter, older record keeps them in its tail.
    VZ_ParticleSystemTemplate_SaveData record;
    const ParticleSystemParams defaults = DefaultParams();
    DWORD words[kWordCount];
    std::memcpy(words, &defaults, sizeof words);
    record.SetWords(words);
    // The name gets its default too; the texture path stays zeroed from the record's constructor,
    // which matches the empty default path.
    CopyField(record.m_xData.szName, kNameLength, u"Default");

    if (!record.Read(stream)) {
        LogMessage(u"Particle-system template record refused (bad PSTM header or record cut short)\n");
        return false;
    }
    // From here on the record is known to be good; nothing before this point changes a member,
    // which is what keeps a refused read free of side effects.
    m_xID = record.m_xData.xID;
    CopyStoredField(m_szName, kNameLength, record.m_xData.szName, kNameLength);
    CopyStoredField(m_szTexturePath, kPathLength, record.m_xData.szTexturePath, kPathLength);
    record.GetWords(words);
    std::memcpy(&m_xParams, words, sizeof words);
    return true;
}

bool VZ_ParticleSystemTemplate::WriteChunk(VZ_FileStream* stream)
{
    // Only the identifier, name, texture path and parameter words go into the record; other base
    // fields, such as Colour and Translucency, have no place in it.
    VZ_ParticleSystemTemplate_SaveData record;
    record.m_xData.xID = m_xID;
    CopyField(record.m_xData.szName, kNameLength, m_szName);
    CopyField(record.m_xData.szTexturePath, kPathLength, m_szTexturePath);
    DWORD words[kWordCount];
    std::memcpy(words, &m_xParams, sizeof words);
    record.SetWords(words);
    return record.Write(stream);
}

bool VZ_ParticleSystemTemplate::LoadXML(const WCHAR* path)
{
    TiXmlDocument doc;
    if (!XmlLoadFile(doc, path)) return false;
    const TiXmlElement* root = doc.RootElement();
    if (!root) {
        LogMessage(u"Particle-system template %s holds no element\n", path);
        return false;
    }
    int version = 0;
    XmlGetIntAttribute(root, "Version", &version);  // read, not used
    XmlGetAttributeWide(root, "Name", m_szName, kNameLength);
    // A file without a UID leaves the identifier as it is.
    if (const char* uid = root->Attribute("UID")) m_xID.FromString(uid);
    XmlGetString(root, "Texture", m_szTexturePath, kPathLength);

    for (int i = 0; i < static_cast<int>(sizeof kRangeKeys / sizeof kRangeKeys[0]); ++i) {
        ReadRange(root, kRangeKeys[i], RangeOf(m_xParams, i));
    }
    // Words 36 to 40 (origin kind, height bounds and limits, near offset) have no XML key here and
    // keep their values.
    ReadFloat(root, "WindScalar", m_xParams.WindScalar);
    ReadFloat(root, "CreationRate", m_xParams.CreationRate);
    ReadFloat(root, "GravityScalar", m_xParams.GravityScalar);
    ReadInt(root, "MaxParticles", m_xParams.MaxParticles);
    ReadSwitch(root, "CreateAllAtInit", m_xParams.CreateAllAtInit);
    ReadSwitch(root, "Regenerate", m_xParams.Regenerate);
    // Unlike the other keys this one is assigned every time, so a file without it resets the word
    // to 0.
    m_xParams.OriginType = ReadOriginType(root);
    m_iLoaded = 1;
    return true;
}

bool VZ_ParticleSystemTemplate::SaveXML(const WCHAR*)
{
    return false;
}

void VZ_ParticleSystemTemplate::Release()
{
    // A new template starts at count 0, so a Release without a matching AddRef must not push the
    // count negative. Resources go only on the step from 1 to 0.
    if (m_iRefCount <= 0) return;
    if (--m_iRefCount == 0) ReleaseResources();
}

void VZ_ParticleSystemTemplate::CopyFrom(const VZ_ParticleSystemTemplate& other)
{
    CopyBase(other);
    m_xParams = other.m_xParams;
}

}  // namespace VZR
