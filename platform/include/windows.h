// The platform API the viewer is written against.
#pragma once

#include <wintypes.h>
#include <winbase.h>
#include <wingdi.h>
#include <winuser.h>
#include <wingdi_text.h>
