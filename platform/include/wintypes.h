// Basic types of the platform API the viewer and the DirectX runtime are written against.
// Sizes follow the 32-bit Windows ABI where records are stored or sized by dwSize (DWORD and
// LONG are 32 bits); handles and pointer-sized integers are 64 bits on this platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#pragma GCC visibility push(default)  // the library exports what this header declares

#define WINAPI
#define CALLBACK
#define APIENTRY
#define PASCAL
#define FAR
#define NEAR
#define CONST const
// The single-declaration form of extern "C" also acts as extern, so a variable declared with it is
// not defined here. Default visibility keeps the unmangled name findable with GetProcAddress in a
// library built with hidden symbols.
#define QUIB_EXPORT extern "C" __attribute__((visibility("default")))

typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned short WORD;
// Fixed-width on purpose: unsigned long is 64 bits on an LP64 platform and would change the size
// of every stored record.
typedef std::uint32_t DWORD;
typedef std::int32_t LONG;
typedef std::uint32_t ULONG;
typedef int INT;
typedef unsigned int UINT;
typedef short SHORT;
typedef unsigned short USHORT;
typedef char CHAR;
typedef float FLOAT;
typedef double DOUBLE;
typedef void VOID;
typedef std::intptr_t INT_PTR;
typedef std::uintptr_t UINT_PTR;
typedef std::intptr_t LONG_PTR;
typedef std::uintptr_t ULONG_PTR;
typedef ULONG_PTR DWORD_PTR;
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;
typedef LONG HRESULT;
typedef std::int64_t LONGLONG;
typedef std::uint64_t ULONGLONG;

typedef void* LPVOID;
typedef const void* LPCVOID;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef LPSTR LPTSTR;
typedef LPCSTR LPCTSTR;
typedef char TCHAR;
typedef BYTE* LPBYTE;
typedef DWORD* LPDWORD;
typedef LONG* LPLONG;
typedef BOOL* LPBOOL;
typedef WORD* LPWORD;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
#ifndef NULL
#define NULL nullptr
#endif

#define _T(x) x
#define TEXT(x) x

// Handles are opaque pointers to distinct incomplete types, so one cannot be passed for another.
#define QUIB_DECLARE_HANDLE(name) \
    struct name##__;              \
    typedef struct name##__* name
QUIB_DECLARE_HANDLE(HWND);
QUIB_DECLARE_HANDLE(HDC);
QUIB_DECLARE_HANDLE(HICON);
QUIB_DECLARE_HANDLE(HMENU);
QUIB_DECLARE_HANDLE(HINSTANCE);
QUIB_DECLARE_HANDLE(HBITMAP);
QUIB_DECLARE_HANDLE(HPALETTE);
QUIB_DECLARE_HANDLE(HBRUSH);
QUIB_DECLARE_HANDLE(HPEN);
QUIB_DECLARE_HANDLE(HFONT);
QUIB_DECLARE_HANDLE(HRGN);
QUIB_DECLARE_HANDLE(HRSRC);
QUIB_DECLARE_HANDLE(HGLOBAL__);
typedef HINSTANCE HMODULE;
typedef HICON HCURSOR;
typedef void* HANDLE;
// An untyped pointer, so SelectObject and DeleteObject accept any pen, brush, font or bitmap
// handle. The handle SelectObject returns must be cast back to its own type.
typedef void* HGDIOBJ;
typedef void* HGLOBAL;
typedef WORD ATOM;
typedef DWORD COLORREF;

// void (*)() converts to any function type without a cast warning, as entry points must.
typedef void (*FARPROC)();
typedef LRESULT (*WNDPROC)(HWND, UINT, WPARAM, LPARAM);
// LRESULT and INT_PTR are both intptr_t, so this is the same type as WNDPROC and the compiler
// cannot catch one passed for the other.
typedef INT_PTR (*DLGPROC)(HWND, UINT, WPARAM, LPARAM);

#define LOWORD(l) ((WORD)(((DWORD_PTR)(l)) & 0xffff))
// Takes bits 16 to 31, not the top half of a 64-bit value.
#define HIWORD(l) ((WORD)((((DWORD_PTR)(l)) >> 16) & 0xffff))
#define LOBYTE(w) ((BYTE)(((DWORD_PTR)(w)) & 0xff))
#define MAKELONG(a, b)                                                                         \
    ((LONG)(((WORD)(((DWORD_PTR)(a)) & 0xffff)) | ((DWORD)((WORD)(((DWORD_PTR)(b)) & 0xffff))) \
                                                      << 16))
// The step through DWORD stops sign extension: a high word of 0x8000 gives 0x80000000, where
// widening the LONG directly would give 0xFFFFFFFF80000000.
#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)MAKELONG(l, h))
#define MAKELPARAM(l, h) ((LPARAM)(DWORD)MAKELONG(l, h))
#define MAKEINTRESOURCEA(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))
#define MAKEINTRESOURCE MAKEINTRESOURCEA
// Also true for null. Test with it before reading a name as text, since an id packed by
// MAKEINTRESOURCE is not an address.
#define IS_INTRESOURCE(p) ((((ULONG_PTR)(p)) >> 16) == 0)
// The cast to short restores the sign: a coordinate of -5 is stored as 65531 and comes back as -5.
// LOWORD alone would leave it at 65531.
#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))
// Red is the lowest byte: RGB(255, 128, 0) is 0x000080FF. RGBQUAD starts with blue instead, so the
// two cannot be copied onto each other.
#define RGB(r, g, b) \
    ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(c) (LOBYTE(c))
#define GetGValue(c) (LOBYTE(((WORD)(c)) >> 8))
#define GetBValue(c) (LOBYTE((c) >> 16))

struct RECT {
    LONG left, top, right, bottom;
};
typedef RECT* LPRECT;
typedef const RECT* LPCRECT;

struct POINT {
    LONG x, y;
};
typedef POINT* LPPOINT;

struct SIZE {
    LONG cx, cy;
};

struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
};
typedef GUID IID;
typedef GUID CLSID;
typedef GUID* LPGUID;
typedef const GUID& REFGUID;
typedef const IID& REFIID;
typedef const CLSID& REFCLSID;
// Comparing raw bytes works because the fields fill all 16 bytes (4 + 2 + 2 + 8) with no padding
// between them.
inline bool operator==(const GUID& a, const GUID& b) {
    return std::memcmp(&a, &b, sizeof(GUID)) == 0;
}
inline bool operator!=(const GUID& a, const GUID& b) { return !(a == b); }
#define IsEqualGUID(a, b) ((a) == (b))
#define IsEqualIID(a, b) ((a) == (b))

static_assert(sizeof(GUID) == 16);
static_assert(sizeof(RECT) == 16);

// Result codes.
#define S_OK ((HRESULT)0)
// Not negative, so SUCCEEDED accepts it; compare with S_OK where the difference matters.
#define S_FALSE ((HRESULT)1)
#define E_NOTIMPL ((HRESULT)0x80004001L)
#define E_NOINTERFACE ((HRESULT)0x80004002L)
#define E_POINTER ((HRESULT)0x80004003L)
#define E_FAIL ((HRESULT)0x80004005L)
#define E_OUTOFMEMORY ((HRESULT)0x8007000EL)
#define E_INVALIDARG ((HRESULT)0x80070057L)
#define CO_E_NOTINITIALIZED ((HRESULT)0x800401F0L)
#define CLASS_E_NOAGGREGATION ((HRESULT)0x80040110L)
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)
// The parts are joined without masking, so code must fit in 16 bits. MAKE_HRESULT(1, 7, 0x57)
// gives 0x80070057, which is E_INVALIDARG.
#define MAKE_HRESULT(sev, fac, code)                                         \
    ((HRESULT)(((unsigned long)(sev) << 31) | ((unsigned long)(fac) << 16) | \
               ((unsigned long)(code))))

// The root of every interface: reference counting and interface queries.
struct IUnknown {
    // The order of these three methods fixes the first vtable slots, which separately built
    // modules rely on. A successful query hands the caller a reference to release.
    virtual HRESULT QueryInterface(REFIID riid, void** ppvObj) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    // Protected, so delete through an interface pointer does not compile and lifetime stays with
    // Release. Not virtual, so it adds no vtable slots.
    ~IUnknown() = default;
};
typedef IUnknown* LPUNKNOWN;
QUIB_EXPORT const IID IID_IUnknown;

struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};
typedef PALETTEENTRY* LPPALETTEENTRY;
#define PC_RESERVED 0x01
#define PC_EXPLICIT 0x02
#define PC_NOCOLLAPSE 0x04

struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

struct RGBTRIPLE {
    BYTE rgbtBlue;
    BYTE rgbtGreen;
    BYTE rgbtRed;
};

#pragma pack(push, 2)
// Packing puts bfSize at offset 2, as in the file. Natural alignment would move it to offset 4 and
// make the record 16 bytes.
struct BITMAPFILEHEADER {
    WORD bfType;
    DWORD bfSize;
    WORD bfReserved1;
    WORD bfReserved2;
    DWORD bfOffBits;
};
#pragma pack(pop)
static_assert(sizeof(BITMAPFILEHEADER) == 14);

struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    // Positive for rows stored bottom-up, negative for top-down; take the absolute value for the
    // row count.
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    // Only the first entry is declared; the table runs on past the struct. A full 8-bit table
    // needs 40 + 256 * 4 = 1064 bytes, so sizeof(BITMAPINFO) is too small for it.
    RGBQUAD bmiColors[1];
};

#define BI_RGB 0L
#define BI_RLE8 1L
#define BI_RLE4 2L
#define BI_BITFIELDS 3L

struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
};

struct DIBSECTION {
    BITMAP dsBm;
    BITMAPINFOHEADER dsBmih;
    DWORD dsBitfields[3];
    HANDLE dshSection;
    DWORD dsOffset;
};

#pragma GCC visibility pop
