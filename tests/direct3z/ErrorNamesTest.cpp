// The two name tables behind the fatal reporters: the names, the one row that gives advice
// instead, the general COM codes, and "Unknown Error" for everything else, including the other
// table's codes.
#include <iterator>
#include <set>

#include "RenderTestSupport.h"

namespace {

// One expected row: a result code and the exact text the lookup must return for it.
struct NameCase {
    // HRESULT is signed, so codes with the top bit set are written as unsigned constants and cast,
    // both in Dd and in the rows given in full.
    HRESULT code;
    const char* text;
};

// DirectDraw's own codes: 0x8876 in the top half, the number below.
constexpr HRESULT Dd(unsigned number) { return (HRESULT)(0x88760000u | number); }

// The text returned for Dd(380) in place of a name. It tells the user in Japanese that video
// memory is short and suggests a lower resolution or fewer colours. EXPECT_STREQ compares bytes,
// so this file and the one holding the table must encode the string alike.
const char kVideoMemoryAdvice[] =
    "－ビデオメモリが足りません　スクリーンの解像度や色数を下げてみてください";

// Every row of the table, so that two names swapped anywhere show.
TEST(ErrorNames, DirectDrawTable) {
    // Numbers are decimal, so Dd(380) is 0x8876017C. The last five rows are general COM codes
    // outside that range and are written out in full. The codes tried after the table are chosen
    // against it: 6 falls between 5 and 10, 0x17D is 381 and falls between 380 and 382, while
    // 0x30D and 0x316 belong to the Retained Mode table.
    const NameCase rows[] = {
        {Dd(5), "DDERR_ALREADYINITIALIZED"},
        {Dd(10), "DDERR_CANNOTATTACHSURFACE"},
        {Dd(20), "DDERR_CANNOTDETACHSURFACE"},
        {Dd(40), "DDERR_CURRENTLYNOTAVAIL"},
        {Dd(55), "DDERR_EXCEPTION"},
        {Dd(90), "DDERR_HEIGHTALIGN"},
        {Dd(95), "DDERR_INCOMPATIBLEPRIMARY"},
        {Dd(100), "DDERR_INVALIDCAPS"},
        {Dd(110), "DDERR_INVALIDCLIPLIST"},
        {Dd(120), "DDERR_INVALIDMODE"},
        {Dd(130), "DDERR_INVALIDOBJECT"},
        {Dd(145), "DDERR_INVALIDPIXELFORMAT"},
        {Dd(150), "DDERR_INVALIDRECT"},
        {Dd(160), "DDERR_LOCKEDSURFACES"},
        {Dd(170), "DDERR_NO3D"},
        {Dd(180), "DDERR_NOALPHAHW"},
        {Dd(205), "DDERR_NOCLIPLIST"},
        {Dd(210), "DDERR_NOCOLORCONVHW"},
        {Dd(212), "DDERR_NOCOOPERATIVELEVELSET"},
        {Dd(215), "DDERR_NOCOLORKEY"},
        {Dd(220), "DDERR_NOCOLORKEYHW"},
        {Dd(222), "DDERR_NODIRECTDRAWSUPPORT"},
        {Dd(225), "DDERR_NOEXCLUSIVEMODE"},
        {Dd(230), "DDERR_NOFLIPHW"},
        {Dd(240), "DDERR_NOGDI"},
        {Dd(250), "DDERR_NOMIRRORHW"},
        {Dd(255), "DDERR_NOTFOUND"},
        {Dd(260), "DDERR_NOOVERLAYHW"},
        {Dd(280), "DDERR_NORASTEROPHW"},
        {Dd(290), "DDERR_NOROTATIONHW"},
        {Dd(310), "DDERR_NOSTRETCHHW"},
        {Dd(316), "DDERR_NOT4BITCOLOR"},
        {Dd(317), "DDERR_NOT4BITCOLORINDEX"},
        {Dd(320), "DDERR_NOT8BITCOLOR"},
        {Dd(330), "DDERR_NOTEXTUREHW"},
        {Dd(335), "DDERR_NOVSYNCHW"},
        {Dd(340), "DDERR_NOZBUFFERHW"},
        {Dd(350), "DDERR_NOZOVERLAYHW"},
        {Dd(360), "DDERR_OUTOFCAPS"},
        {Dd(380), kVideoMemoryAdvice},
        {Dd(382), "DDERR_OVERLAYCANTCLIP"},
        {Dd(384), "DDERR_OVERLAYCOLORKEYONLYONEACTIVE"},
        {Dd(387), "DDERR_PALETTEBUSY"},
        {Dd(400), "DDERR_COLORKEYNOTSET"},
        {Dd(410), "DDERR_SURFACEALREADYATTACHED"},
        {Dd(420), "DDERR_SURFACEALREADYDEPENDENT"},
        {Dd(430), "DDERR_SURFACEBUSY"},
        {Dd(435), "DDERR_CANTLOCKSURFACE"},
        {Dd(440), "DDERR_SURFACEISOBSCURED"},
        {Dd(450), "DDERR_SURFACELOST"},
        {Dd(460), "DDERR_SURFACENOTATTACHED"},
        {Dd(470), "DDERR_TOOBIGHEIGHT"},
        {Dd(480), "DDERR_TOOBIGSIZE"},
        {Dd(490), "DDERR_TOOBIGWIDTH"},
        {Dd(510), "DDERR_UNSUPPORTEDFORMAT"},
        {Dd(520), "DDERR_UNSUPPORTEDMASK"},
        {Dd(537), "DDERR_VERTICALBLANKINPROGRESS"},
        {Dd(540), "DDERR_WASSTILLDRAWING"},
        {Dd(560), "DDERR_XALIGN"},
        {Dd(561), "DDERR_INVALIDDIRECTDRAWGUID"},
        {Dd(562), "DDERR_DIRECTDRAWALREADYCREATED"},
        {Dd(563), "DDERR_NODIRECTDRAWHW"},
        {Dd(564), "DDERR_PRIMARYSURFACEALREADYEXISTS"},
        {Dd(565), "DDERR_NOEMULATION"},
        {Dd(566), "DDERR_REGIONTOOSMALL"},
        {Dd(567), "DDERR_CLIPPERISUSINGHWND"},
        {Dd(568), "DDERR_NOCLIPPERATTACHED"},
        {Dd(569), "DDERR_NOHWND"},
        {Dd(570), "DDERR_HWNDSUBCLASSED"},
        {Dd(571), "DDERR_HWNDALREADYSET"},
        {Dd(572), "DDERR_NOPALETTEATTACHED"},
        {Dd(573), "DDERR_NOPALETTEHW"},
        {Dd(574), "DDERR_BLTFASTCANTCLIP"},
        {Dd(575), "DDERR_NOBLTHW"},
        {Dd(576), "DDERR_NODDROPSHW"},
        {Dd(577), "DDERR_OVERLAYNOTVISIBLE"},
        {Dd(578), "DDERR_NOOVERLAYDEST"},
        {Dd(579), "DDERR_INVALIDPOSITION"},
        {Dd(580), "DDERR_NOTAOVERLAYSURFACE"},
        {Dd(581), "DDERR_EXCLUSIVEMODEALREADYSET"},
        {Dd(582), "DDERR_NOTFLIPPABLE"},
        {Dd(583), "DDERR_CANTDUPLICATE"},
        {Dd(584), "DDERR_NOTLOCKED"},
        {Dd(585), "DDERR_CANTCREATEDC"},
        {Dd(586), "DDERR_NODC"},
        {Dd(587), "DDERR_WRONGMODE"},
        {Dd(588), "DDERR_IMPLICITLYCREATED"},
        {Dd(589), "DDERR_NOTPALETTIZED"},
        {Dd(590), "DDERR_UNSUPPORTEDMODE"},
        {Dd(591), "DDERR_NOMIPMAPHW"},
        {Dd(592), "DDERR_INVALIDSURFACETYPE"},
        {Dd(620), "DDERR_DCALREADYCREATED"},
        {Dd(640), "DDERR_CANTPAGELOCK"},
        {Dd(660), "DDERR_CANTPAGEUNLOCK"},
        {Dd(680), "DDERR_NOTPAGELOCKED"},
        {(HRESULT)0x80004001, "DDERR_UNSUPPORTED"},
        {(HRESULT)0x80004005, "DDERR_GENERIC"},
        {(HRESULT)0x800401F0, "DDERR_NOTINITIALIZED"},
        {(HRESULT)0x8007000E, "DDERR_OUTOFMEMORY"},
        {(HRESULT)0x80070057, "DDERR_INVALIDPARAMS"},
    };
    // Pins the size of the list, so a row dropped by accident stops the test instead of quietly
    // going unchecked. Adding a row means raising this number.
    ASSERT_EQ(std::size(rows), 100u);
    // Collects the codes already seen. The insert reports false for a repeated code, which catches
    // a mistyped number that would otherwise check one row twice and leave another out.
    std::set<HRESULT> codes;
    for (const NameCase& c : rows) {
        // In hexadecimal a negative value prints as its bit pattern, so a failure on Dd(380) shows
        // 8876017c rather than a negative decimal.
        EXPECT_TRUE(codes.insert(c.code).second) << std::hex << c.code << " twice";
        // The text is compared, not the pointer, so the lookup is free to return any string with
        // the same characters.
        EXPECT_STREQ(D3ZDDrawErrorName(c.code), c.text) << std::hex << c.code;
    }
    // Not DirectDraw's: gaps in its numbers, success, and Retained Mode codes.
    for (HRESULT code : {Dd(6), Dd(0x17D), (HRESULT)0, (HRESULT)0x12345678, Dd(0x30D), Dd(0x316)})
        EXPECT_STREQ(D3ZDDrawErrorName(code), "Unknown Error") << std::hex << code;
}

// These codes run without a gap, so the test derives each one from its position instead of listing
// pairs. It then probes just outside both ends and with codes that the DirectDraw table knows.
TEST(ErrorNames, RetainedModeTable) {
    // The order is part of the test: the index of a name is its distance from the first code,
    // 0x8876030D. Moving a name changes the code it is expected for.
    const char* const names[] = {
        "D3DRMERR_BADOBJECT",       "D3DRMERR_BADTYPE",         "D3DRMERR_BADALLOC",
        "D3DRMERR_FACEUSED",        "D3DRMERR_NOTFOUND",        "D3DRMERR_NOTDONEYET",
        "D3DRMERR_FILENOTFOUND",    "D3DRMERR_BADFILE",         "D3DRMERR_BADDEVICE",
        "D3DRMERR_BADVALUE",        "D3DRMERR_BADMAJORVERSION", "D3DRMERR_BADMINORVERSION",
        "D3DRMERR_UNABLETOEXECUTE",
    };
    // For i = 3 the code is 0x88760310, which must give D3DRMERR_FACEUSED; the last, i = 12, is
    // 0x88760319. The bound has to match the number of names above. The sum is made in unsigned
    // arithmetic and cast afterwards.
    for (int i = 0; i < 13; i++)
        EXPECT_STREQ(D3ZRMErrorName((HRESULT)(0x8876030Du + i)), names[i]) << i;

    // 0x8876030C and 0x8876031A are the direct neighbours of the range, so an off-by-one bound in
    // the lookup would show. 0x887601C2 is Dd(450), a lost surface, and 0x80004005 is DirectDraw's
    // generic error; both have names in the other table but must not have one here.
    for (HRESULT code : {(HRESULT)0x8876030C, (HRESULT)0x8876031A, (HRESULT)0x887601C2,
                         (HRESULT)0x80004005, (HRESULT)0})
        EXPECT_STREQ(D3ZRMErrorName(code), "Unknown Error") << std::hex << code;
}

}  // namespace
