// The two name tables behind the fatal reporters: the names, the one row that gives advice
// instead, the general COM codes, and "Unknown Error" for everything else, including the other
// table's codes.
#include "RenderTestSupport.h"

namespace {

struct NameCase {
    HRESULT code;
    const char* text;
};

TEST(ErrorNames, DirectDrawTable) {
    const NameCase cases[] = {
        {(HRESULT)0x88760005, "DDERR_ALREADYINITIALIZED"},
        {(HRESULT)0x887601C2, "DDERR_SURFACELOST"},
        {(HRESULT)0x8876017C,
         "－ビデオメモリが足りません　スクリーンの解像度や色数を下げてみてください"},
        {(HRESULT)0x88760168, "DDERR_OUTOFCAPS"},
        {(HRESULT)0x8876017E, "DDERR_OVERLAYCANTCLIP"},
        {(HRESULT)0x8876013C, "DDERR_NOT4BITCOLOR"},
        {(HRESULT)0x8876013D, "DDERR_NOT4BITCOLORINDEX"},
        {(HRESULT)0x88760231, "DDERR_INVALIDDIRECTDRAWGUID"},
        {(HRESULT)0x88760250, "DDERR_INVALIDSURFACETYPE"},
        {(HRESULT)0x8876026C, "DDERR_DCALREADYCREATED"},
        {(HRESULT)0x887602A8, "DDERR_NOTPAGELOCKED"},
        {(HRESULT)0x80004005, "DDERR_GENERIC"},
        {(HRESULT)0x80004001, "DDERR_UNSUPPORTED"},
        {(HRESULT)0x8007000E, "DDERR_OUTOFMEMORY"},
        {(HRESULT)0x80070057, "DDERR_INVALIDPARAMS"},
        {(HRESULT)0x800401F0, "DDERR_NOTINITIALIZED"},
        // Not DirectDraw's: gaps in its numbers, success, and Retained Mode codes.
        {(HRESULT)0x88760006, "Unknown Error"},
        {(HRESULT)0x8876017D, "Unknown Error"},
        {(HRESULT)0, "Unknown Error"},
        {(HRESULT)0x12345678, "Unknown Error"},
        {(HRESULT)0x8876030D, "Unknown Error"},
        {(HRESULT)0x88760316, "Unknown Error"},
    };
    for (const NameCase& c : cases)
        EXPECT_STREQ(D3ZDDrawErrorName(c.code), c.text) << std::hex << c.code;
}

TEST(ErrorNames, RetainedModeTable) {
    const char* const names[] = {
        "D3DRMERR_BADOBJECT",       "D3DRMERR_BADTYPE",         "D3DRMERR_BADALLOC",
        "D3DRMERR_FACEUSED",        "D3DRMERR_NOTFOUND",        "D3DRMERR_NOTDONEYET",
        "D3DRMERR_FILENOTFOUND",    "D3DRMERR_BADFILE",         "D3DRMERR_BADDEVICE",
        "D3DRMERR_BADVALUE",        "D3DRMERR_BADMAJORVERSION", "D3DRMERR_BADMINORVERSION",
        "D3DRMERR_UNABLETOEXECUTE",
    };
    for (int i = 0; i < 13; i++)
        EXPECT_STREQ(D3ZRMErrorName((HRESULT)(0x8876030Du + i)), names[i]) << i;

    for (HRESULT code : {(HRESULT)0x8876030C, (HRESULT)0x8876031A, (HRESULT)0x887601C2,
                         (HRESULT)0x80004005, (HRESULT)0})
        EXPECT_STREQ(D3ZRMErrorName(code), "Unknown Error") << std::hex << code;
}

}  // namespace
