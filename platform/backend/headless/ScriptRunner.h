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
    // name: how errors call the script ("script.txt", "<default>"); program: the program's name
    // that starts each message.
    ScriptRunner(platform::backend::headless::HeadlessBackend& backend, std::vector<Step> steps,
                 std::string name, std::string program);

    // Installs itself as the backend's driver and idle observer.
    void Attach();

    // The backend's calls.
    void OnPump(DWORD timeoutMs);
    void OnIdlePass();

    // A failure while running: "PROGRAM: NAME:LINE: message" on standard error, then exit
    // code 2.
    [[noreturn]] void Fail(const Step& step, const std::string& message) const;

    // After the program's message loop has ended: a step it did not get to (one after the step
    // that closed the main window) is a failure of that step.
    void ProgramEnded() const;

private:
    bool RunStep(const Step& step, DWORD timeoutMs, bool& consumed);
    void Execute(const Step& step);
    void EndOfScript(DWORD timeoutMs);
    HWND MainWindow(const Step* step) const;
    enum class CaptureWhat { Screen, MainClient, ActiveClient, TopmostClient };
    void Capture(const Step& step, CaptureWhat what);

    HeadlessBackend& backend_;
    std::vector<Step> steps_;
    std::string name_;
    std::string program_;
    std::size_t index_ = 0;
    bool started_ = false;
    long framesLeft_ = 0;
    ULONGLONG waitEnd_ = 0;
    std::uint64_t sleepsAtLastPoll_ = 0;
    std::uint64_t idlePasses_ = 0;
    std::uint64_t idlePassesAtLastPoll_ = 0;
    // End of the script.
    std::vector<HWND> answered_;
    bool closeSent_ = false;
    long pumpsAfterEnd_ = 0;
};

}  // namespace platform::backend::headless
