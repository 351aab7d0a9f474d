// The drawing threads lent to GDI's large copies of a finished picture: a present's BitBlt into
// the window, and the window's copy onto the screen that follows a present.
#pragma once

#include <quibddi.h>

namespace runtime::ddraw {

// GDI's band runner (QuibBandRunner): the bands on the drawing threads when there are enough of
// them to pay for waking the threads, else on the calling thread.
void CopyBands(void* context, int bands, QuibCopyBand band, void* job);

// While it lives, the calling thread's large copies run in bands on the drawing threads.
class LentThreads {
public:
    LentThreads() { QuibSetBandRunner(&CopyBands, nullptr); }
    ~LentThreads() { QuibSetBandRunner(nullptr, nullptr); }
    LentThreads(const LentThreads&) = delete;
    LentThreads& operator=(const LentThreads&) = delete;
};

}  // namespace runtime::ddraw
