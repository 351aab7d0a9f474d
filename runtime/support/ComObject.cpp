/*
 * Keeps an atomic tally that the base constructor raises and the destructor lowers.
 */
#include "support/ComObject.h"

namespace runtime::support {

namespace {
std::atomic<long> g_live{0};
}

long LiveObjects() { return g_live.load(); }

ComObject::ComObject() { ++g_live; }
ComObject::~ComObject() { --g_live; }

}  // namespace runtime::support
