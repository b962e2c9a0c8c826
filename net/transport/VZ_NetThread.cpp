#include "net/transport/VZ_NetThread.h"

#include <chrono>
#include <system_error>
#include <utility>

namespace VZR {

bool VZ_NetThread::Start(std::function<void()> body)
{
    Stop();
    m_bStop = false;  // the previous body has ended
    m_bRunning = true;
    try {
        m_Thread = std::thread([this, body = std::move(body)] {
            body();
            m_bRunning = false;
        });
    } catch (const std::system_error&) {
        m_bRunning = false;
        return false;
    }
    return true;
}

void VZ_NetThread::Stop()
{
    if (!m_Thread.joinable()) return;
    m_bStop = true;
    for (int i = 0; i < 10 && m_bRunning.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Every wait of the body watches the stop flag, so the join ends promptly.
    m_Thread.join();
}

}  // namespace VZR
