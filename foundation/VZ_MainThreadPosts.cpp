#include "foundation/VZ_MainThreadPosts.h"

#include <deque>
#include <mutex>
#include <utility>

namespace VZR {

namespace {

std::mutex g_xLock;
std::deque<std::function<void()>> g_Posts;

}  // namespace

void PostToMainThread(std::function<void()> fnWork)
{
    if (!fnWork) return;
    std::lock_guard<std::mutex> lock(g_xLock);
    g_Posts.push_back(std::move(fnWork));
}

size_t RunMainThreadPosts()
{
    std::deque<std::function<void()>> waiting;
    {
        std::lock_guard<std::mutex> lock(g_xLock);
        waiting.swap(g_Posts);
    }
    // Run outside the lock: a post may block (a message box) or post again.
    for (auto& work : waiting) work();
    return waiting.size();
}

size_t CountMainThreadPosts()
{
    std::lock_guard<std::mutex> lock(g_xLock);
    return g_Posts.size();
}

}  // namespace VZR
