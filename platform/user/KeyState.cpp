// Key state: the asynchronous state the backend's key events keep, the state as of the key
// messages taken from the queue, and the key messages themselves.
#include "user/KeyState.h"

#include <array>

#include "user/Queue.h"

namespace platform::user {

namespace {

struct AsyncKey {
    bool down = false;  // as the backend last said
    bool pressedSinceQuery = false;
    bool taken = false;  // held since a loop of the window layer took it
};

std::array<AsyncKey, 256>& AsyncKeys() {
    static std::array<AsyncKey, 256> keys{};
    return keys;
}

// Changes only as key messages are taken, so it can lag behind AsyncKey while messages wait in the
// queue.
struct SyncKey {
    bool down = false;
    bool toggled = false;
};

std::array<SyncKey, 256>& SyncKeys() {
    static std::array<SyncKey, 256> keys{};
    return keys;
}

bool AltDown() { return AsyncKeys()[VK_MENU].down; }

}  // namespace

void NoteKeyMessageTaken(const MSG& msg) {
    if (msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST) return;
    UINT vk = static_cast<UINT>(msg.wParam) & 0xFF;
    SyncKey& key = SyncKeys()[vk];
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
        // Only the change from up to down flips the toggle; the repeated messages of a held key
        // leave it alone.
        if (!key.down) key.toggled = !key.toggled;
        key.down = true;
    } else if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP) {
        key.down = false;
    }
}

void TakeKey(UINT vk) {
    if (vk > 255) return;
    AsyncKey& key = AsyncKeys()[vk];
    key.pressedSinceQuery = false;
    key.taken = key.down;
}

void TakeHeldKeys() {
    for (UINT vk = 0; vk <= 255; ++vk) TakeKey(vk);
}

void ResetKeyState() {
    AsyncKeys().fill({});
    SyncKeys().fill({});
}

}  // namespace platform::user

using namespace platform::user;

extern "C" SHORT GetAsyncKeyState(int vKey) {
    if (vKey < 0 || vKey > 255) return 0;
    AsyncKey& key = AsyncKeys()[vKey];
    int result = (key.down && !key.taken ? 0x8000 : 0) | (key.pressedSinceQuery ? 1 : 0);
    key.pressedSinceQuery = false;
    return static_cast<SHORT>(result);
}

extern "C" SHORT GetKeyState(int vKey) {
    if (vKey < 0 || vKey > 255) return 0;
    const SyncKey& key = SyncKeys()[vKey];
    return static_cast<SHORT>((key.down ? 0x8000 : 0) | (key.toggled ? 1 : 0));
}

namespace platform::backend::events {

void Key(UINT vk, bool down) {
    if (vk == 0 || vk > 255) return;
    AsyncKey& key = AsyncKeys()[vk];
    bool wasDown = key.down;
    key.down = down;
    // A repeat of a taken key stays taken; a release or a fresh press ends it.
    if (!down || !wasDown) key.taken = false;
    if (down && !key.taken) key.pressedSinceQuery = true;

    // Keys go to the focus window, or to the active window when nothing has the focus.
    UserState& s = State();
    HWND target = s.focus ? s.focus : s.active;
    if (!target || !s.hasKeyboard) return;
    bool system = vk == VK_MENU || vk == VK_F10 ||
                  (AltDown() && vk != VK_MENU && vk != VK_CONTROL) || (!down && vk == VK_MENU);
    UINT msg = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    LPARAM lParam = 1;
    if (AltDown() && vk != VK_MENU) lParam |= 1L << 29;
    if (wasDown) lParam |= 1L << 30;
    if (!down) lParam |= (1L << 30) | (1L << 31);
    PostInternal(target, msg, vk, lParam);
}

}  // namespace platform::backend::events
