#include "textures/Texture.h"

#include "direct3z/Direct3z.h"

// The material description is left unset: loading fills it before anything reads it.
Texture::Texture()
    : pSrcSurface(NULL),
      pTexSurface(NULL),
      pPalette(NULL),
      hTexture(0),
      hMaterial(0),
      pMaterial(NULL)
{
}

Texture::~Texture()
{
    Release();
}

// With a software device both surface pointers name one object, held twice: each reference is
// dropped on its own.
void Texture::Release()
{
    D3ZRelease(pSrcSurface);
    D3ZRelease(pTexSurface);
    D3ZRelease(pPalette);
    D3ZRelease(pMaterial);
    hTexture = 0;
    hMaterial = 0;
}
