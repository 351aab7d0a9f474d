#include "gdi/GdiHandles.h"

#include <cstdint>
#include <vector>

namespace platform::gdi {
namespace {

// Handle value: tag in the top 16 bits (never a user-space address, so a handle is never mistaken
// for a pointer and vice versa), the slot's generation in the next 24, slot number + 1 in the
// low 24.
constexpr std::uint64_t kTag = 0x6D1ULL << 48;
constexpr std::uint64_t kTagMask = 0xFFFFULL << 48;
constexpr std::uint64_t kFieldMask = 0xFFFFFF;
constexpr int kGenerationShift = 24;

struct Slot {
    std::unique_ptr<GdiObject> object;
    std::uint32_t generation = 1;
};

struct Table {
    std::vector<Slot> slots;
    std::vector<std::uint32_t> freeSlots;
    int live = 0;
};

Table& TheTable() {
    static Table table;
    return table;
}

Slot* SlotOf(HGDIOBJ handle) {
    auto value = reinterpret_cast<std::uintptr_t>(handle);
    if ((value & kTagMask) != kTag) return nullptr;
    std::uint64_t index = value & kFieldMask;
    std::uint64_t generation = (value >> kGenerationShift) & kFieldMask;
    Table& table = TheTable();
    if (index == 0 || index > table.slots.size()) return nullptr;
    Slot& slot = table.slots[index - 1];
    if (!slot.object || slot.generation != generation) return nullptr;
    return &slot;
}

}  // namespace

HGDIOBJ AddObject(std::unique_ptr<GdiObject> object) {
    Table& table = TheTable();
    std::uint32_t index;
    if (!table.freeSlots.empty()) {
        index = table.freeSlots.back();
        table.freeSlots.pop_back();
    } else {
        table.slots.emplace_back();
        index = static_cast<std::uint32_t>(table.slots.size() - 1);
    }
    Slot& slot = table.slots[index];
    slot.object = std::move(object);
    ++table.live;
    std::uint64_t value = kTag | (std::uint64_t{slot.generation} << kGenerationShift) | (index + 1);
    return reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(value));
}

GdiObject* FindObject(HGDIOBJ handle) {
    Slot* slot = SlotOf(handle);
    return slot ? slot->object.get() : nullptr;
}

bool RemoveObject(HGDIOBJ handle) {
    Slot* slot = SlotOf(handle);
    if (!slot) return false;
    Table& table = TheTable();
    // Take the object out first: its destructor may look other handles up.
    std::unique_ptr<GdiObject> dying = std::move(slot->object);
    slot->generation = (slot->generation % kFieldMask) + 1;
    table.freeSlots.push_back(static_cast<std::uint32_t>(slot - table.slots.data()));
    --table.live;
    dying.reset();
    return true;
}

int LiveObjectCount() { return TheTable().live; }

}  // namespace platform::gdi
