// The software rasterizer under the DirectX runtime: draws pre-transformed, pre-lit triangles
// into a plain memory target. It knows nothing of COM objects or surfaces; the device hands it
// pointers, pitches and decoded render states.
//
// Conventions are those of Direct3D for transformed vertices: pixel centres at whole coordinates,
// top-left fill rule, 1/16 pixel vertex precision, perspective-correct texture coordinates
// through rhw, 16-bit Z. Enumerations carry the Direct3D numbering so that the device can cast
// its render-state values directly.
#pragma once

#include <cstdint>

namespace runtime::raster {

// A pixel layout. Channels are given by masks; 8-bit formats are palettized.
struct PixelFormat {
    int bitsPerPixel = 32;  // 4 (textures only), 8, 16, 24 or 32
    uint32_t rMask = 0x00FF0000, gMask = 0x0000FF00, bMask = 0x000000FF, aMask = 0;
    const uint32_t* palette = nullptr;  // 4- or 8-bit: 16 or 256 entries 0x00RRGGBB
    const uint8_t* inverse = nullptr;   // 8-bit targets: RGB555 -> index, see BuildInverse

    bool operator==(const PixelFormat&) const = default;
};

// The memory a triangle is drawn into. The clip rectangle (right and bottom exclusive) is the
// viewport; it is cut to the target's size, so no coordinate can write outside either.
struct Target {
    uint8_t* color = nullptr;
    int pitch = 0;  // bytes from one row to the next
    int width = 0, height = 0;
    PixelFormat format;
    uint16_t* z = nullptr;  // may be null: no depth test then
    int zPitch = 0;         // bytes
    int clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;

    bool operator==(const Target&) const = default;
};

// A texture in A8R8G8B8 (see ConvertTexels). Without hasAlpha every texel counts as opaque
// whatever its top byte holds. opaque tells that every texel's alpha is 255 (see
// DescribeTexture); it lets an alpha blend that cannot show the target skip reading it.
struct Texture {
    const uint32_t* argb = nullptr;
    int width = 0, height = 0;
    int pitchPixels = 0;
    bool hasAlpha = false;
    bool opaque = true;

    bool operator==(const Texture&) const = default;
};

enum class Cull : uint8_t { None = 1, Clockwise = 2, CounterClockwise = 3 };
enum class Compare : uint8_t {
    Never = 1,
    Less,
    Equal,
    LessEqual,
    Greater,
    NotEqual,
    GreaterEqual,
    Always
};
enum class Blend : uint8_t {
    Zero = 1,
    One,
    SrcColor,
    InvSrcColor,
    SrcAlpha,
    InvSrcAlpha,
    DestAlpha,
    InvDestAlpha,
    DestColor,
    InvDestColor,
    SrcAlphaSat,
    BothSrcAlpha,
    BothInvSrcAlpha
};
enum class Shade : uint8_t { Flat = 1, Gouraud = 2, Phong = 3 /* drawn as Gouraud */ };
enum class TextureBlend : uint8_t {
    Decal = 1,
    Modulate,
    DecalAlpha,
    ModulateAlpha,
    DecalMask,
    ModulateMask,
    Copy,
    Add
};
// The texel filter. The device maps the mip-map filters to the one they sample a level with.
enum class Filter : uint8_t { Nearest = 1, Linear = 2 };
enum class Address : uint8_t { Wrap = 1, Mirror = 2, Clamp = 3 };

// The states before the texture are one byte each and come first: SameDraw compares them as
// bytes, so a new state goes among them, and the texture stays last.
struct RenderState {
    Cull cull = Cull::CounterClockwise;
    bool zEnable = true;
    bool zWrite = true;
    Compare zFunc = Compare::LessEqual;
    bool alphaBlend = false;
    Blend srcBlend = Blend::One;
    Blend destBlend = Blend::Zero;
    Shade shade = Shade::Gouraud;
    TextureBlend textureBlend = TextureBlend::Modulate;
    Filter filter = Filter::Nearest;
    bool perspective = true;
    Address addressU = Address::Wrap;
    Address addressV = Address::Wrap;
    bool specular = false;
    const Texture* texture = nullptr;  // null: untextured, the vertex colour alone

    bool operator==(const RenderState&) const = default;  // the texture by its address
};

// Same layout as D3DTLVERTEX, so the device can pass the caller's array as it is.
struct TLVertex {
    float sx, sy, sz, rhw;
    uint32_t color, specular;  // 0xAARRGGBB
    float tu, tv;
};
static_assert(sizeof(TLVertex) == 32);

// Scalar is the reference; Simd picks the best vector path the processor has (AVX2, else SSE2).
// Sse2 and Avx2 force one (Avx2 falls back to Sse2 where the processor lacks it). All paths draw
// the same pixels, bit for bit.
enum class Path : uint8_t { Scalar, Simd, Sse2, Avx2 };
enum class Primitive : uint8_t { TriangleList, TriangleStrip, TriangleFan };

// Draws count vertices as triangles. Triangles with a vertex whose sx, sy or rhw is not finite,
// or whose rhw is not above 0, are dropped. A flat-shaded triangle takes its colours from its
// first vertex (list: 3i, strip: i, fan: i + 1).
void Draw(const Target& target, const RenderState& state, Primitive primitive,
          const TLVertex* vertices, int count, Path path);

struct Rect {
    int left, top, right, bottom;  // right and bottom exclusive
};

// Fills rect (cut to the target) with the colour and/or the depth (0 near, 1 far: 0xFFFF).
void Clear(const Target& target, const Rect& rect, uint32_t argb, bool clearColor, float z,
           bool clearZ);

// Whether Path::Simd runs the AVX2 loops on this processor.
bool HasAvx2();

}  // namespace runtime::raster
