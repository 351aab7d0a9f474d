// A stand-in ddraw.dll for the loader's tests: the two entry points by name, each left out when
// its macro is defined. Neither is called.
#include <ddraw.h>

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

#ifndef OMIT_DirectDrawCreate
FAKE_EXPORT HRESULT DirectDrawCreate(GUID*, LPDIRECTDRAW*, IUnknown*) { return E_FAIL; }
#endif
#ifndef OMIT_DirectDrawEnumerateA
FAKE_EXPORT HRESULT DirectDrawEnumerateA(LPDDENUMCALLBACKA, LPVOID) { return E_FAIL; }
#endif
