/*
 * Checks that work posted by a worker thread runs on the thread that drains, in posting order, and
 * that a post made by a running post is left for the next drain.
 */
#include "foundation/VZ_MainThreadPosts.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace VZR {
namespace {

TEST(MainThreadPosts, WorkPostedElsewhereRunsOnTheDrainingThreadInOrder)
{
    // The queue is shared by the whole process, so leftovers from elsewhere would upset the counts
    // below.
    RunMainThreadPosts();
    std::vector<int> order;
    std::thread::id ranOn;
    std::thread worker([&] {
        PostToMainThread([&] {
            order.push_back(1);
            ranOn = std::this_thread::get_id();
        });
        PostToMainThread([&] {
            order.push_back(2);
            PostToMainThread([&] { order.push_back(3); });
        });
    });
    worker.join();
    EXPECT_TRUE(order.empty()) << "nothing runs until the main thread drains";
    EXPECT_EQ(RunMainThreadPosts(), 2u);
    EXPECT_EQ(order, (std::vector<int>{1, 2})) << "a post made while draining waits for the next drain";
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(RunMainThreadPosts(), 1u);
    EXPECT_EQ(order.back(), 3);
}

}  // namespace
}  // namespace VZR
