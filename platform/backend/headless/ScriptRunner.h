// Runs a script against the program on the headless backend. Each step runs when the program
// next finds its queue empty (inside modal loops too). When the script ends, open modal boxes
// are answered with OK, and then the main window is closed as by its close box.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "backend/headless/HeadlessBackend.h"
#include "backend/headless/Script.h"

namespace platform::backend::headless {

class ScriptRunner {
public:
    // name: how errors call the script ("script.txt", "<default>").
    ScriptRunner(platform::backend::headless::HeadlessBackend& backend, std::vector<Step> steps, std::string name);

    // Installs itself as the backend's driver and idle observer.
    void Attach();

    // The backend's calls.
    void OnPump(DWORD timeoutMs);
    void OnIdlePass();

    // A failure while running: "NAME:LINE: message" on standard error, then exit code 2.
    [[noreturn]] void Fail(const Step& step, const std::string& message) const;

private:
    bool RunStep(const Step& step, DWORD timeoutMs, bool& consumed);
    void Execute(const Step& step);
    void EndOfScript(DWORD timeoutMs);
    HWND MainWindow(const Step* step) const;
    enum class CaptureWhat { Screen, MainClient, ActiveClient, TopmostClient };
    void Capture(const Step& step, CaptureWhat what);

    platform::backend::headless::HeadlessBackend& m_backend;
    std::vector<Step> m_steps;
    std::string m_name;
    std::size_t m_index = 0;
    bool m_started = false;
    long m_framesLeft = 0;
    ULONGLONG m_waitEnd = 0;
    std::uint64_t m_sleepsAtLastPoll = 0;
    std::uint64_t m_idlePasses = 0;
    std::uint64_t m_idlePassesAtLastPoll = 0;
    // End of the script.
    std::vector<HWND> m_answered;
    bool m_closeSent = false;
    long m_pumpsAfterEnd = 0;
};

}  // namespace platform::backend::headless
