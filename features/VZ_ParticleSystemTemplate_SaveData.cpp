/*
 * Rearranges the 42 parameter words between template order and stored order. SetWords and GetWords
 * must mirror each other, or a reload would put values into the wrong parameters.
 */
#include "features/VZ_ParticleSystemTemplate_SaveData.h"

#include <cstring>

namespace VZR {

VZ_ParticleSystemTemplate_SaveData::VZ_ParticleSystemTemplate_SaveData() : VZ_SaveData(kSize, "PSTM", kVersion)
{
    std::memset(static_cast<void*>(&m_xData), 0, sizeof m_xData);
}

void VZ_ParticleSystemTemplate_SaveData::SetWords(const DWORD words[kWordCount])
{
    std::memcpy(m_xData.adwWords0To15, words, sizeof m_xData.adwWords0To15);
    m_xData.dwWord16 = words[16];
    m_xData.dwWord17 = words[17];
    // Closes the gap left by words 16 and 17: word 18 lands at index 0, word 41 at index 23.
    std::memcpy(m_xData.adwWords18To41, words + 18, sizeof m_xData.adwWords18To41);
}

void VZ_ParticleSystemTemplate_SaveData::GetWords(DWORD words[kWordCount]) const
{
    std::memcpy(words, m_xData.adwWords0To15, sizeof m_xData.adwWords0To15);
    words[16] = m_xData.dwWord16;
    words[17] = m_xData.dwWord17;
    std::memcpy(words + 18, m_xData.adwWords18To41, sizeof m_xData.adwWords18To41);
}

}  // namespace VZR
