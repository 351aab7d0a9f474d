// The video memory budget: what surfaces placed in video memory may take between them. The
// screen itself is not counted.
#pragma once

#include <cstdint>

namespace runtime::ddraw {

void SetVideoMemoryBudget(std::uint64_t bytes);
std::uint64_t VideoMemoryBudget();
std::uint64_t VideoMemoryUsed();

// Bytes taken from the budget, given back when the reservation goes; it moves to the surface
// that holds the memory.
class VideoMemoryReservation {
public:
    VideoMemoryReservation() = default;
    VideoMemoryReservation(VideoMemoryReservation&& other) noexcept : bytes_(other.bytes_) {
        other.bytes_ = 0;
    }
    VideoMemoryReservation& operator=(VideoMemoryReservation&& other) noexcept;
    ~VideoMemoryReservation();

    // Takes bytes from the budget (after giving back what this held); false, holding nothing,
    // when they do not fit.
    bool Reserve(std::uint64_t bytes);
    std::uint64_t Bytes() const { return bytes_; }

private:
    std::uint64_t bytes_ = 0;
};

}  // namespace runtime::ddraw
