#include "backend/headless/ScriptRunner.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>

#include <afxwin.h>

namespace platform::backend::headless {

namespace {

// How long the program may go on after the script and the close before the runner gives up.
constexpr long kPumpsAfterEndLimit = 200000;

}  // namespace

ScriptRunner::ScriptRunner(platform::backend::headless::HeadlessBackend& backend,
                           std::vector<Step> steps, std::string name, std::string program)
    : backend_(backend), steps_(std::move(steps)), name_(std::move(name)),
      program_(std::move(program)) {}

void ScriptRunner::Attach() {
    backend_.SetDriver([this](DWORD timeout) { OnPump(timeout); });
    backend_.SetIdleObserver([this] { OnIdlePass(); });
}

void ScriptRunner::Fail(const Step& step, const std::string& message) const {
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s:%d: %s\n", program_.c_str(), name_.c_str(), step.line,
                 message.c_str());
    std::fflush(stderr);
    std::exit(2);
}

void ScriptRunner::ProgramEnded() const {
    if (index_ >= steps_.size()) return;
    Fail(steps_[index_], started_ ? "the program ended before this step was done"
                                  : "the program ended before this step could run (no step "
                                    "runs after the one that closes the main window)");
}

HWND ScriptRunner::MainWindow(const Step* step) const {
    CWnd* main = AfxGetMainWnd();
    HWND hWnd = main ? main->GetSafeHwnd() : nullptr;
    if (IsWindow(hWnd)) return hWnd;
    if (step) Fail(*step, "there is no main window");
    return nullptr;
}

void ScriptRunner::OnIdlePass() {
    ++idlePasses_;
    // The tick about to run passes the focus test when the main window itself has the focus.
    if (index_ >= steps_.size() || !started_ || steps_[index_].kind != StepKind::Frames) return;
    HWND main = MainWindow(nullptr);
    if (main && GetFocus() == main && framesLeft_ > 0) --framesLeft_;
}

void ScriptRunner::OnPump(DWORD timeoutMs) {
    // Once a step has acted in this call the program has input, so its wait ends now: no
    // time passes for the rest of the call.
    bool acted = false;
    for (;;) {
        if (index_ >= steps_.size()) {
            EndOfScript(timeoutMs);
            return;
        }
        bool consumed = false;
        bool finished = RunStep(steps_[index_], acted ? 0 : timeoutMs, consumed);
        acted = acted || finished;
        if (finished) {
            ++index_;
            started_ = false;
        }
        // A step that left nothing for the program to do shares its moment with the next one.
        if (consumed && (!finished || platform::backend::MessagesWaiting())) return;
    }
}

// One step's share of an empty-queue moment. Returns whether the step is done; consumed tells
// whether this moment is used up (the program has something to do now).
bool ScriptRunner::RunStep(const Step& step, DWORD timeoutMs, bool& consumed) {
    bool starting = !started_;
    started_ = true;
    switch (step.kind) {
    case StepKind::Frames: {
        HWND main = MainWindow(&step);
        if (starting) {
            if (GetFocus() != main)
                Fail(step, "frames: the main window does not have the focus, so no frame can run");
            framesLeft_ = step.a;
        }
        if (framesLeft_ <= 0) return true;
        // The program itself took the focus away (a message box over the main window): no more
        // frames can come, so the script goes on.
        if (GetFocus() != main) return true;
        if (timeoutMs == INFINITE)
            Fail(step,
                 "frames: the program waits for messages instead of idling, so no frame can "
                 "run");
        if (timeoutMs > 0) backend_.Advance(timeoutMs);
        consumed = true;
        return false;
    }
    case StepKind::Wait: {
        if (starting) {
            waitEnd_ = backend_.NowMs() + static_cast<ULONGLONG>(step.a);
            sleepsAtLastPoll_ = backend_.SleepCount();
            idlePassesAtLastPoll_ = idlePasses_;
        }
        ULONGLONG now = backend_.NowMs();
        if (now >= waitEnd_) return true;
        ULONGLONG left = waitEnd_ - now;
        if (timeoutMs == INFINITE) {
            backend_.Advance(left);
            return true;
        }
        if (timeoutMs > 0) {
            backend_.Advance(std::min<ULONGLONG>(left, timeoutMs));
        } else if (!backend_.Realtime() && idlePasses_ != idlePassesAtLastPoll_ &&
                   backend_.SleepCount() == sleepsAtLastPoll_) {
            // A program whose idle passes never pause still spends time.
            backend_.Advance(1);
        }
        sleepsAtLastPoll_ = backend_.SleepCount();
        idlePassesAtLastPoll_ = idlePasses_;
        consumed = true;
        return backend_.NowMs() >= waitEnd_;
    }
    default:
        Execute(step);
        consumed = true;
        return true;
    }
}

void ScriptRunner::Execute(const Step& step) {
    using namespace platform;
    switch (step.kind) {
    case StepKind::Key:
        if (step.action != KeyAction::Up) events::Key(step.vk, true);
        if (step.action != KeyAction::Down) events::Key(step.vk, false);
        break;
    case StepKind::Focus:
        if (step.on) {
            events::Focus(MainWindow(&step), true);
        } else {
            HWND active = GetActiveWindow();
            events::Focus(active ? active : MainWindow(&step), false);
        }
        break;
    case StepKind::Resize:
        events::Resized(MainWindow(&step), static_cast<int>(step.a), static_cast<int>(step.b));
        break;
    case StepKind::Move:
        events::Moved(MainWindow(&step), static_cast<int>(step.a), static_cast<int>(step.b));
        break;
    case StepKind::Minimize: events::SysCommand(MainWindow(&step), SC_MINIMIZE); break;
    case StepKind::Maximize: events::SysCommand(MainWindow(&step), SC_MAXIMIZE); break;
    case StepKind::Restore: events::SysCommand(MainWindow(&step), SC_RESTORE); break;
    case StepKind::Close: events::SysCommand(MainWindow(&step), SC_CLOSE); break;
    case StepKind::SysCommand:
        events::SysCommand(MainWindow(&step), static_cast<UINT>(step.a));
        break;
    case StepKind::Capture: Capture(step, CaptureWhat::Screen); break;
    case StepKind::CaptureClient: Capture(step, CaptureWhat::MainClient); break;
    case StepKind::CaptureActive: Capture(step, CaptureWhat::ActiveClient); break;
    case StepKind::CaptureWindow: Capture(step, CaptureWhat::TopmostClient); break;
    default: break;
    }
}

void ScriptRunner::Capture(const Step& step, CaptureWhat what) {
    static constexpr const char* kNames[] = {"capture", "capture-client", "capture-active",
                                             "capture-window"};
    const char* name = kNames[static_cast<int>(what)];
    HWND window = nullptr;
    if (what == CaptureWhat::MainClient) {
        window = MainWindow(&step);
    } else if (what == CaptureWhat::ActiveClient) {
        window = GetActiveWindow();
        if (!window) Fail(step, std::string(name) + ": no window is active");
    } else if (what == CaptureWhat::TopmostClient) {
        for (HWND w : platform::backend::TopLevelWindowsBottomToTop())
            if (platform::backend::IsTopLevelShown(w)) window = w;
        if (!window) Fail(step, std::string(name) + ": no window is shown");
    }
    platform::backend::headless::RgbImage image;
    try {
        image = what == CaptureWhat::Screen ? backend_.ComposeScreen()
                                            : backend_.ComposeClient(window);
    } catch (const std::bad_alloc&) {
        Fail(step, std::string(name) + ": not enough memory for the picture");
    }
    std::string error;
    if (!platform::backend::headless::WritePng(image, step.file, error))
        Fail(step, std::string(name) + ": " + error);
}

void ScriptRunner::EndOfScript(DWORD timeoutMs) {
    if (++pumpsAfterEnd_ > kPumpsAfterEndLimit) {
        std::fprintf(stderr,
                     "%s: %s: the program is still running after its script ended and its main "
                     "window was closed\n",
                     program_.c_str(), name_.c_str());
        std::exit(2);
    }
    if (HWND modal = platform::backend::InnermostModalWindow()) {
        // Answer the box with OK, once; a box that stays open is waited out by the limit.
        if (std::find(answered_.begin(), answered_.end(), modal) == answered_.end()) {
            answered_.push_back(modal);
            PostMessageA(modal, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(modal, IDOK)));
            return;
        }
    } else if (!closeSent_) {
        if (HWND main = MainWindow(nullptr)) {
            closeSent_ = true;
            platform::backend::events::SysCommand(main, SC_CLOSE);
            return;
        }
    }
    if (timeoutMs != 0 && timeoutMs != INFINITE) backend_.Advance(timeoutMs);
}

}  // namespace platform::backend::headless
