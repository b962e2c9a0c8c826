/*
 * Tests the table reader and writer against bytes laid out by hand, so that a mistake shared by
 * both would still show. The first test compares Build with HandMadeTable and looks up texts at
 * and beyond the edges of the identifier range. The second damages copies of one good table, each
 * in one place, and expects the matching refusal.
 */
#include "foundation/VZ_LanguageTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace VZR;

namespace {

constexpr DWORD kCheck1 = 0x11223344;
constexpr DWORD kCheck2 = 0x55667788;

void PutWord(std::vector<BYTE>& out, size_t at, DWORD value)
{
    if (at + 4 > out.size()) return;  // (also keeps the compiler's overflow analysis quiet)
    for (size_t i = 0; i < 4; ++i) out[at + i] = static_cast<BYTE>(value >> (8 * i));
}

// A table laid out by hand: each text stored in order, no sharing.
std::vector<BYTE> HandMadeTable(DWORD firstId, const std::vector<std::u16string>& texts)
{
    const DWORD count = static_cast<DWORD>(texts.size());
    std::vector<BYTE> out(24 + 4 * count);
    // The magic and the header size are written as numbers, not taken from the constants, so a
    // changed constant makes the comparison with Build fail.
    PutWord(out, 0, 0x565A4C34);
    PutWord(out, 4, kCheck1);
    PutWord(out, 8, kCheck2);
    PutWord(out, 12, firstId);
    PutWord(out, 16, count);
    PutWord(out, 20, 24 + 4 * count);
    DWORD offset = 0;
    for (DWORD i = 0; i < count; ++i) {
        PutWord(out, 24 + 4 * i, offset);
        for (WCHAR c : texts[i]) {
            out.push_back(static_cast<BYTE>(c));
            out.push_back(static_cast<BYTE>(c >> 8));
        }
        out.push_back(0);
        out.push_back(0);
        offset += static_cast<DWORD>(texts[i].size()) + 1;
    }
    return out;
}

VZ_LanguageTable::LoadResult Load(VZ_LanguageTable& table, const std::vector<BYTE>& bytes, DWORD check1 = kCheck1,
                                  DWORD check2 = kCheck2)
{
    // The table takes ownership of what it loads, so each call gets its own copy and the caller's
    // bytes can be used again. The extra byte is not part of the size passed on.
    std::unique_ptr<BYTE[]> copy(new BYTE[bytes.size() + 1]);
    if (!bytes.empty()) std::memcpy(copy.get(), bytes.data(), bytes.size());
    return table.Load(std::move(copy), static_cast<DWORD>(bytes.size()), check1, check2);
}

TEST(LanguageTable, ReadsTheLayoutAndWritesIt)
{
    // No text appears twice: Build would store a repeated one once and its bytes would differ from
    // the hand-made ones. The last text needs both bytes of each unit.
    const std::vector<std::u16string> texts = {u"Play", u"", u"\u0418\u0433\u0440\u0430"};
    const std::vector<BYTE> bytes = HandMadeTable(1000000, texts);
    EXPECT_EQ(VZ_LanguageTable::Build(1000000, texts, kCheck1, kCheck2), bytes);

    VZ_LanguageTable table;
    ASSERT_EQ(Load(table, bytes), VZ_LanguageTable::LoadResult::Ok);
    EXPECT_EQ(table.GetFirstId(), 1000000u);
    EXPECT_EQ(table.GetCount(), 3u);
    EXPECT_EQ(std::u16string(table.Find(1000000)), u"Play");
    EXPECT_EQ(std::u16string(table.Find(1000001)), u"");
    EXPECT_EQ(std::u16string(table.Find(1000002)), u"\u0418\u0433\u0440\u0430");
    EXPECT_EQ(table.Find(999999), nullptr);
    EXPECT_EQ(table.Find(1000003), nullptr);
    EXPECT_EQ(table.Find(0), nullptr);

    // The writer stores equal texts once.
    const std::vector<BYTE> shared = VZ_LanguageTable::Build(0, {u"", u"A", u"", u"A"}, 1, 2);
    // 24 for the header, 16 for four offsets, 2 for the empty text's terminator and 4 for "A" with
    // its own.
    EXPECT_EQ(shared.size(), 24u + 16u + 2u + 4u);
    ASSERT_EQ(Load(table, shared, 1, 2), VZ_LanguageTable::LoadResult::Ok);
    EXPECT_EQ(std::u16string(table.Find(3)), u"A");
}

TEST(LanguageTable, StampAndDamageAreRefused)
{
    // Layout: offsets 0 and 4 at bytes 24 and 28, the text area from byte 32, 48 bytes in all.
    const std::vector<BYTE> good = HandMadeTable(0, {u"One", u"Two"});
    VZ_LanguageTable table;
    EXPECT_EQ(Load(table, good, kCheck1, kCheck2 + 1), VZ_LanguageTable::LoadResult::StampMismatch);
    EXPECT_EQ(Load(table, good, kCheck1 + 1, kCheck2), VZ_LanguageTable::LoadResult::StampMismatch);
    std::vector<BYTE> wrongMagic = good;
    wrongMagic[0] ^= 1;
    EXPECT_EQ(Load(table, wrongMagic), VZ_LanguageTable::LoadResult::StampMismatch);

    std::vector<BYTE> entryPastEnd = good;
    // Byte 28 holds the offset of entry 1, and 50 lies beyond the last terminator, unit 7.
    PutWord(entryPastEnd, 28, 50);
    std::vector<BYTE> textOffsetInsideOffsets = good;
    PutWord(textOffsetInsideOffsets, 20, 28);
    std::vector<BYTE> oddTextOffset = good;
    // 33 lies between the end of the offsets and the end of the section, so only the evenness
    // check can refuse it.
    PutWord(oddTextOffset, 20, 33);
    std::vector<BYTE> hugeCount = good;
    PutWord(hugeCount, 16, 0x40000000);
    std::vector<BYTE> unterminated = good;
    // The last terminator is then unit 3, after "One", and entry 1 starts at 4.
    unterminated.resize(unterminated.size() - 2);  // "Two" loses its terminator
    std::vector<BYTE> shortHeader(good.begin(), good.begin() + 23);

    for (const std::vector<BYTE>* bytes :
         {&entryPastEnd, &textOffsetInsideOffsets, &oddTextOffset, &hugeCount, &unterminated, &shortHeader}) {
        // The stamp is still right in the five cases with a full header, so the refusal comes from
        // the structure check.
        EXPECT_EQ(Load(table, *bytes), VZ_LanguageTable::LoadResult::Damaged);
        EXPECT_FALSE(table.IsLoaded());
        EXPECT_EQ(table.Find(0), nullptr);
    }
}

}  // namespace
