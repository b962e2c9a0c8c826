// Work that another thread hands to the main thread: a worker that must show something (a
// system message box, which the window system opens only from the main thread) posts it here,
// and the application's frame update runs what is waiting, in the order it was posted.
//
// Thread: PostToMainThread from any thread; RunMainThreadPosts on the main thread only. A post
// must own what it uses (copies, not pointers into its poster), since the poster may be gone
// by the time it runs.
#pragma once

#include <cstddef>
#include <functional>

namespace VZR {

void PostToMainThread(std::function<void()> fnWork);
// Runs every post waiting now (not those they post in turn) and returns how many ran.
size_t RunMainThreadPosts();
size_t CountMainThreadPosts();

}  // namespace VZR
