/*
 * Checks the CRC functions against fixed values and a slow bitwise implementation, and the
 * password digest against fixed bytes. Chained CRC calls pass the raw state along, so the tests
 * invert it once, after the last block. The file case writes its inputs to a scratch directory,
 * reads them back through ComputeFileCRC32 and removes the directory at the end.
 */
#include "foundation/VZ_Checksum.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/VZ_FileTestSupport.h"
#include "platform/VZPlatformText.h"

using namespace VZR;
namespace fs = std::filesystem;

namespace {

// Bit-at-a-time reference CRC-32, independent of the tables.
DWORD ReferenceCrc(const std::vector<BYTE>& bytes)
{
    // Starting from all ones and inverting on return makes the CRC of no bytes 0.
    DWORD crc = 0xFFFFFFFFu;
    for (BYTE b : bytes) {
        // The polynomial is reflected, so bytes enter at the low end and bits leave to the right;
        // a 1 leaving triggers the XOR.
        crc ^= b;
        for (int i = 0; i < 8; ++i) crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

// Flattens the words low byte first, the order in which digests are stored: 0x01020304 becomes 04
// 03 02 01.
std::vector<BYTE> DigestBytes(const WCHAR* text)
{
    DWORD words[5];
    ComputeSHA1(text, words);
    std::vector<BYTE> out;
    for (DWORD w : words) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<BYTE>(w >> (8 * i)));
    }
    return out;
}

}  // namespace

TEST(Checksum, Crc32CheckValueInBothForms)
{
    const char* check = "123456789";
    EXPECT_EQ(ComputeCRC32(check, 9), 0xCBF43926u);
    // Has no effect on the results; the checks around it hold with or without the call.
    ComputeCRC32Table();
    EXPECT_EQ(Crc32(check, 9), 0xCBF43926u);
    EXPECT_EQ(HashNarrowString(check), 0xCBF43926u);
    EXPECT_EQ(ComputeCRC32(check, 0), 0u);

    std::vector<BYTE> all(1000);
    // 7 is odd, so the values run through all 256 byte values before repeating.
    for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<BYTE>(i * 7 + 3);
    EXPECT_EQ(ComputeCRC32(all.data(), all.size()), ReferenceCrc(all));
    EXPECT_EQ(Crc32(all.data(), all.size()), ReferenceCrc(all));
    // The inner result goes in as it is; inverting between the 333 and 667 byte parts would break
    // the chain.
    const DWORD split = Crc32Update(Crc32Update(0xFFFFFFFFu, all.data(), 333), all.data() + 333, 667);
    EXPECT_EQ(~split, ReferenceCrc(all));
}

// The word-at-a-time path has head, body and tail pieces: every length up to a few words, at
// every start alignment, and chains split at every point, against the bit-at-a-time reference.
TEST(Checksum, Crc32MatchesReferenceAtEveryLengthAndAlignment)
{
    // The extra 64 bytes leave room for the longest piece at the highest offset, 7 + 4096.
    std::vector<BYTE> bytes(4096 + 64);
    DWORD seed = 0x12345678u;
    for (BYTE& b : bytes) {
        seed = seed * 1664525u + 1013904223u;
        // Takes the top byte because the low bits of such a generator repeat after a few steps.
        // The fixed seed keeps failures repeatable.
        b = static_cast<BYTE>(seed >> 24);
    }
    for (size_t offset = 0; offset < 8; ++offset) {
        for (size_t length :
             {size_t(0), size_t(1), size_t(3), size_t(7), size_t(8), size_t(9), size_t(31), size_t(32), size_t(33),
              size_t(63), size_t(64), size_t(65), size_t(255), size_t(1000), size_t(4096)}) {
            const std::vector<BYTE> piece(bytes.begin() + offset, bytes.begin() + offset + length);
            const DWORD expected = ReferenceCrc(piece);
            EXPECT_EQ(ComputeCRC32(bytes.data() + offset, length), expected) << offset << " " << length;
            EXPECT_EQ(Crc32(bytes.data() + offset, length), expected) << offset << " " << length;
        }
    }
    const std::vector<BYTE> whole(bytes.begin(), bytes.begin() + 200);
    // Both ends are included, so an empty first or last block must leave the state unchanged.
    for (size_t split = 0; split <= whole.size(); ++split) {
        const DWORD first = Crc32Update(0xFFFFFFFFu, whole.data(), split);
        EXPECT_EQ(~Crc32Update(first, whole.data() + split, whole.size() - split), ReferenceCrc(whole)) << split;
    }
    // With null data the length is ignored: the chained form returns its state, the one-shot form
    // 0.
    EXPECT_EQ(Crc32Update(0x1234u, nullptr, 5), 0x1234u);
    EXPECT_EQ(Crc32(nullptr, 5), 0u);
}

TEST(Checksum, NameHashesAreCrcOfUtf16Bytes)
{
    // Language sections are keyed by the hash of the upper-case name.
    EXPECT_EQ(HashWideString(u"ENGLISH"), 0x06E8712Bu);
    // Case is not folded, so callers must pass the name in the case the key was made with.
    EXPECT_EQ(HashWideString(u"English"), 0x9AE845FFu);
    EXPECT_EQ(HashWideString(u""), 0u);
    // Five characters give ten bytes, low byte first, with no terminator.
    const std::vector<BYTE> bytes = {'A', 0, '.', 0, 'P', 0, 'L', 0, 'R', 0};
    EXPECT_EQ(HashWideString(u"A.PLR"), ReferenceCrc(bytes));
    EXPECT_EQ(HashNarrowString("ENGLISH"), 0x13C6FC1Au);
}

TEST(Checksum, PasswordDigestVectors)
{
    // These vectors pin the game's own variant; a library SHA-1 would not produce them.
    EXPECT_EQ(DigestBytes(u"abc"), (std::vector<BYTE>{0x7a, 0xf9, 0x26, 0xa7, 0x62, 0xbd, 0xe2, 0x30, 0x27, 0xe7,
                                                      0x1f, 0x23, 0xbb, 0x71, 0xb5, 0xb8, 0x68, 0x08, 0x74, 0x9a}));
    EXPECT_EQ(DigestBytes(u"a"), (std::vector<BYTE>{0x57, 0x89, 0x74, 0xe5, 0x4d, 0x82, 0x95, 0xbe, 0x7b, 0xca,
                                                    0xe2, 0xda, 0x84, 0x9a, 0x02, 0x9e, 0x26, 0x51, 0x6e, 0x00}));
    // Longer texts run over several blocks; equal texts give equal digests, others differ.
    const std::u16string longText(100, u'x');
    // 100 characters are 200 bytes, which the marker, padding and length bring to 256, or four
    // blocks.
    EXPECT_EQ(DigestBytes(longText.c_str()), DigestBytes(longText.c_str()));
    EXPECT_NE(DigestBytes(longText.c_str()), DigestBytes((longText + u"y").c_str()));
}

TEST(Checksum, FileCrcSmallAndLarge)
{
    const fs::path root = FileTest::ScratchPath("vzcrc");
    fs::create_directories(root);
    auto writeFile = [&](const char* name, const std::vector<BYTE>& bytes) {
        FileTest::WriteBytes(root / name, bytes);
    };
    auto gamePath = [&](const char* name) { return Platform::ToUtf16(root.string() + "\\" + name); };

    // 5000 bytes take the single-read path; the large size exceeds 0x1FFFFF and the 2 MB block, so
    // its CRC is chained over at least two reads.
    std::vector<BYTE> small(5000), large(0x200000 + 12345);
    for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<BYTE>((i * 2654435761u) >> 13);
    for (size_t i = 0; i < small.size(); ++i) small[i] = large[i];
    writeFile("small.bin", small);
    writeFile("large.bin", large);
    writeFile("empty.bin", {});

    // The file was written as small.bin, so this also requires a lookup that ignores case.
    EXPECT_EQ(ComputeFileCRC32(gamePath("SMALL.BIN").c_str()), ReferenceCrc(small));
    EXPECT_EQ(ComputeFileCRC32(gamePath("large.bin").c_str()), ReferenceCrc(large));
    EXPECT_EQ(ComputeFileCRC32(gamePath("empty.bin").c_str()), 0u);
    EXPECT_EQ(ComputeFileCRC32(gamePath("missing.bin").c_str()), 0u);
    // Reached even after a failed check, because EXPECT macros do not end the test.
    fs::remove_all(root);
}
