#include "ComObject.h"

namespace quib::dx {

namespace {
std::atomic<long> g_live{0};
}

long LiveObjects() { return g_live.load(); }

ComObject::ComObject() { ++g_live; }
ComObject::~ComObject() { --g_live; }

}  // namespace quib::dx
