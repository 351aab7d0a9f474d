// The platform API the viewer is written against.
#pragma once

#include <winbase.h>
#include <wingdi.h>
#include <wingdi_text.h>
#include <wintypes.h>
#include <winuser.h>
