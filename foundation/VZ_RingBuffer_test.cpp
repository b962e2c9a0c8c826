/*
 * Checks byte order and the Used/FreeSpace accounting of the ring, first at fixed boundaries and
 * then against a plain vector that stands for a queue. Sequence supplies runs of consecutive
 * values, so a lost, repeated or swapped byte shows up in a comparison. The fixed cases reach the
 * exactly full ring, a write that wraps, a refused write and a freed ring, while the random test
 * mixes all but the last.
 */
#include "foundation/VZ_RingBuffer.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <vector>

namespace VZR {
namespace {

// Values count up from start and wrap modulo 256, so Sequence(8, 100) gives 100 to 107.
std::vector<BYTE> Sequence(size_t n, BYTE start)
{
    std::vector<BYTE> v(n);
    std::iota(v.begin(), v.end(), start);
    return v;
}

TEST(VZ_RingBuffer, FillingToCapacityThenDrainingTellsFullFromEmpty)
{
    VZ_RingBuffer ring(16);
    EXPECT_EQ(ring.FreeSpace(), 16u);
    EXPECT_EQ(ring.Used(), 0u);
    const auto bytes = Sequence(16, 1);
    ASSERT_TRUE(ring.Write(bytes.data(), 16));
    EXPECT_EQ(ring.FreeSpace(), 0u);
    EXPECT_EQ(ring.Used(), 16u);
    // A full ring refuses even one byte instead of overwriting the oldest.
    const BYTE one = 7;
    EXPECT_FALSE(ring.Write(&one, 1));

    std::vector<BYTE> out(16);
    EXPECT_EQ(ring.Read(out.data(), 16), 16u);
    EXPECT_EQ(out, bytes);
    EXPECT_EQ(ring.Used(), 0u);  // positions are equal again, and the totals say empty
    EXPECT_EQ(ring.FreeSpace(), 16u);
    EXPECT_EQ(ring.Read(out.data(), 1), 0u);
}

TEST(VZ_RingBuffer, WriteAcrossTheEndWrapsAndReadsInOrder)
{
    VZ_RingBuffer ring(10);
    // Writing 7 and reading 5 leaves bytes 5 and 6 stored and 8 free, so the next write of 8 fills
    // the ring exactly.
    const auto first = Sequence(7, 0);
    ASSERT_TRUE(ring.Write(first.data(), 7));
    std::vector<BYTE> out(10);
    ASSERT_EQ(ring.Read(out.data(), 5), 5u);
    const auto second = Sequence(8, 100);  // 3 bytes to the end, 5 from the start
    ASSERT_TRUE(ring.Write(second.data(), 8));
    EXPECT_EQ(ring.Used(), 10u);
    EXPECT_EQ(ring.FreeSpace(), 0u);

    BYTE peeked[4];
    EXPECT_EQ(ring.Peek(peeked, 4), 4u);
    EXPECT_EQ(ring.Used(), 10u);
    ASSERT_EQ(ring.Read(out.data(), 100), 10u);  // more than Used gives Used
    const std::vector<BYTE> expected = {5, 6, 100, 101, 102, 103, 104, 105, 106, 107};
    EXPECT_EQ(out, expected);
    EXPECT_EQ(peeked[0], 5);
    EXPECT_EQ(peeked[3], 101);
}

TEST(VZ_RingBuffer, FailedWriteChangesNothingAndResetKeepsStorage)
{
    VZ_RingBuffer ring(8);
    const auto bytes = Sequence(6, 1);
    ASSERT_TRUE(ring.Write(bytes.data(), 6));
    // Only 2 of 8 bytes are free; the write is refused whole, with no partial copy of 2.
    EXPECT_FALSE(ring.Write(bytes.data(), 3));
    EXPECT_EQ(ring.Used(), 6u);
    ring.Reset();
    EXPECT_EQ(ring.Used(), 0u);
    EXPECT_EQ(ring.FreeSpace(), 8u);
    EXPECT_EQ(ring.GetCapacity(), 8u);
    ring.Free();
    EXPECT_EQ(ring.GetCapacity(), 0u);
    EXPECT_EQ(ring.FreeSpace(), 0u);
    EXPECT_FALSE(ring.Write(bytes.data(), 1));
}

// Against a simple queue: any mix of writes and reads keeps bytes and counts in step.
TEST(VZ_RingBuffer, RandomTrafficMatchesAQueue)
{
    // The fixed seed repeats the same traffic on every run, so a failure can be reproduced.
    std::mt19937 random(11);
    VZ_RingBuffer ring(97);
    std::vector<BYTE> model;
    BYTE next = 0;
    for (int step = 0; step < 5000; ++step) {
        // Lengths run from 0 to 59, so empty writes and reads occur too.
        const DWORD n = random() % 60;
        if (random() % 2) {
            std::vector<BYTE> bytes(n);
            for (auto& b : bytes) b = next++;
            // The model never holds more than 97 bytes, because only fitting writes are appended;
            // the unsigned subtraction therefore cannot wrap.
            const bool fits = n <= 97 - model.size();
            ASSERT_EQ(ring.Write(bytes.data(), n), fits);
            // A refused write takes its n values back, so the accepted bytes stay an unbroken
            // count modulo 256.
            if (fits) model.insert(model.end(), bytes.begin(), bytes.end());
            else next = BYTE(next - n);
        } else {
            std::vector<BYTE> out(n);
            const DWORD got = ring.Read(out.data(), n);
            ASSERT_EQ(got, std::min<DWORD>(n, DWORD(model.size())));
            ASSERT_TRUE(std::equal(out.begin(), out.begin() + got, model.begin()));
            model.erase(model.begin(), model.begin() + got);
        }
        ASSERT_EQ(ring.Used(), model.size());
        ASSERT_EQ(ring.FreeSpace(), 97 - model.size());
    }
}

}  // namespace
}  // namespace VZR
