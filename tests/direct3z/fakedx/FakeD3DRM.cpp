// A stand-in d3drm.dll for the loader's tests: the five entry points by name, each left out when
// its macro is defined. None of them is called.
#include <d3drm.h>

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

#ifndef OMIT_Direct3DRMCreate
FAKE_EXPORT HRESULT Direct3DRMCreate(LPDIRECT3DRM*) { return E_FAIL; }
#endif
#ifndef OMIT_D3DRMColorGetGreen
FAKE_EXPORT D3DVALUE D3DRMColorGetGreen(D3DCOLOR) { return 0.0f; }
#endif
#ifndef OMIT_D3DRMColorGetRed
FAKE_EXPORT D3DVALUE D3DRMColorGetRed(D3DCOLOR) { return 0.0f; }
#endif
#ifndef OMIT_D3DRMColorGetBlue
FAKE_EXPORT D3DVALUE D3DRMColorGetBlue(D3DCOLOR) { return 0.0f; }
#endif
#ifndef OMIT_D3DRMCreateColorRGB
FAKE_EXPORT D3DCOLOR D3DRMCreateColorRGB(D3DVALUE, D3DVALUE, D3DVALUE) { return 0; }
#endif
