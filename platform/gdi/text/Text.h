// The text engine of GDI: fonts from fontconfig and FreeType, measuring, drawing, mnemonic
// prefixes and word wrapping. Its core needs no device context; the GDI calls are built on it.
#pragma once

#include "gdi/text/DialogUnits.h"
#include "gdi/text/Font.h"
#include "gdi/text/FontKey.h"
#include "gdi/text/Mnemonic.h"
#include "gdi/text/TextDraw.h"
#include "gdi/text/Utf8.h"
#include "gdi/text/WordWrap.h"
