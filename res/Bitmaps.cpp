/*
 * Offers the embedded bitmap files as a table of name, first byte and size, or an empty table when
 * QUIB_EMBEDDED_BITMAPS is not defined.
 */
#include "res/Bitmaps.h"

#ifdef QUIB_EMBEDDED_BITMAPS

// The bytes of each file and the address just past them, laid down by Bitmaps.S.
extern "C" {
extern const BYTE quib_res_quib1_bmp[], quib_res_quib1_bmp_end[];
extern const BYTE quib_res_quib2_bmp[], quib_res_quib2_bmp_end[];
extern const BYTE quib_res_quib3_bmp[], quib_res_quib3_bmp_end[];
extern const BYTE quib_res_quib4_bmp[], quib_res_quib4_bmp_end[];
}

namespace {

// The arrays are declared without a bound, so sizeof cannot give their size; the distance between
// the two labels does.
std::size_t Span(const BYTE* begin, const BYTE* end)
{
    return static_cast<std::size_t>(end - begin);
}

const QuibBitmapResource kBitmaps[] = {
    {"Quib1.bmp", quib_res_quib1_bmp, Span(quib_res_quib1_bmp, quib_res_quib1_bmp_end)},
    {"Quib2.bmp", quib_res_quib2_bmp, Span(quib_res_quib2_bmp, quib_res_quib2_bmp_end)},
    {"Quib3.bmp", quib_res_quib3_bmp, Span(quib_res_quib3_bmp, quib_res_quib3_bmp_end)},
    {"Quib4.bmp", quib_res_quib4_bmp, Span(quib_res_quib4_bmp, quib_res_quib4_bmp_end)},
};

}  // namespace

const QuibBitmapResource* const g_bitmaps = kBitmaps;
// Must equal the number of rows in kBitmaps.
const int g_bitmapCount = 4;

#else

const QuibBitmapResource* const g_bitmaps = NULL;
const int g_bitmapCount = 0;

#endif
