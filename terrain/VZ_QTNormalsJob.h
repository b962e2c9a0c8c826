// The forced normal pass of a freshly read terrain tree on a thread of its own, so that a course
// load goes on reading while it runs (the pass is about a quarter of a load).
//
// Between Start and Wait the pass reads every node and vertex position of the tree and writes
// its vertices' normals, normal stamps and flags. Meanwhile the starting thread must neither read
// those three fields nor change the tree (split, merge, free, move a vertex). Reading positions,
// corners and heights is fine. Every normal keeps the bits of the pass run in place: the same
// walk, the same operations per vertex, the frame stamp taken when the pass starts.
//
// Thread: Start and Wait from one thread (the main thread).
#pragma once

#include <thread>

namespace VZR {
class VZ_QTNode;

class VZ_QTNormalsJob {
public:
    VZ_QTNormalsJob() = default;
    ~VZ_QTNormalsJob() { Wait(); }
    VZ_QTNormalsJob(const VZ_QTNormalsJob&) = delete;
    VZ_QTNormalsJob& operator=(const VZ_QTNormalsJob&) = delete;

    // Starts the pass over the whole tree after waiting for one under way; runs it before
    // returning when no thread can be made.
    void Start(VZ_QTNode* pxRoot);
    // Returns once no pass is under way.
    void Wait()
    {
        if (m_xThread.joinable()) m_xThread.join();
    }
    bool Running() const { return m_xThread.joinable(); }

private:
    std::thread m_xThread;
};
}  // namespace VZR
