// The text Font behind the HFONT selected into a device context.
#pragma once

#include "gdi/DeviceContext.h"
#include "gdi/text/Font.h"

namespace platform::gdi::text {

// The DC's selected font; the default interface font when none or a deleted one is selected.
Font* FontForDc(const gdi::DeviceContext& dc);

}  // namespace platform::gdi::text
