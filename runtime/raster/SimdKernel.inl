// The vector pixel loops ("MMX HEL Driver"), written once over a lane type V that RasterSse2.cpp
// (4 lanes) and RasterAvx2.cpp (8 lanes) define. Included inside an anonymous namespace after V,
// so every function here is compiled for that file's instruction set and stays private to it.
//
// Each step mirrors the scalar one in PixelMath.h operation for operation: attribute planes are
// evaluated directly per pixel as RowBase + ddx * float(k), never stepped, so a lane computes
// exactly what the reference computes for its pixel. The common states (the viewer's) get loops
// of their own, chosen once per triangle, so that the pixel loop carries no test of them.

#define RASTER_INLINE inline __attribute__((always_inline))

template <class V>
struct Lanes {
    using F = typename V::F;
    using I = typename V::I;
    static constexpr int N = V::N;

    enum ZMode { kNoZ, kZLessEqual, kZAny };
    enum TexMode { kNoTex, kTexFast, kTexAny };

    struct Row {
        F base[kAttrCount];
        F dx[kAttrCount];
    };

    // Per-triangle constants of the loops.
    struct Consts {
        I wMask, hMask, pitchShift;  // fast texture addressing: the pitch is 1 << shift
        I outAnd, outOr;             // direct output: what the target keeps of the texel
        I diffuse;                   // direct output without texture: the stored pixel
    };

    static RASTER_INLINE F Plane(const Row& r, int a, F fk) {
        return V::fadd(r.base[a], V::fmul(r.dx[a], fk));
    }

    static RASTER_INLINE I Channel(F c) {
        return V::cvtt(V::fadd(V::fmin(V::fmax(c, V::fset(0.0f)), V::fset(255.0f)), V::fset(0.5f)));
    }

    static I Gouraud(const Row& r, F fk, int first, bool alpha) {
        const I red = Channel(Plane(r, first, fk));
        const I green = Channel(Plane(r, first + 1, fk));
        const I blue = Channel(Plane(r, first + 2, fk));
        I out = V::ior(V::ior(V::template slli<16>(red), V::template slli<8>(green)), blue);
        if (alpha) out = V::ior(out, V::template slli<24>(Channel(Plane(r, first + 3, fk))));
        return out;
    }

    static RASTER_INLINE I Floor(F f) { return V::FloorToInt(f); }

    // The stored depth of the depth plane's value z.
    static RASTER_INLINE I DepthOf(F z) {
        return V::cvtt(
            V::fadd(V::fmul(V::fmin(V::fmax(z, V::fset(0.0f)), V::fset(1.0f)), V::fset(65535.0f)),
                    V::fset(0.5f)));
    }
    static RASTER_INLINE I Depth(const Row& r, F fk) { return DepthOf(Plane(r, kZ, fk)); }

    static I DepthTest(Compare f, I z, I stored) {
        switch (f) {
        case Compare::Never: return V::izero();
        case Compare::Less: return V::icmpgt(stored, z);
        case Compare::Equal: return V::icmpeq(z, stored);
        case Compare::LessEqual: return V::iandnot(V::icmpgt(z, stored), V::iones());
        case Compare::Greater: return V::icmpgt(z, stored);
        case Compare::NotEqual: return V::iandnot(V::icmpeq(z, stored), V::iones());
        case Compare::GreaterEqual: return V::iandnot(V::icmpgt(stored, z), V::iones());
        case Compare::Always: return V::iones();
        }
        return V::izero();
    }

    // round(a * b / 255) on 16-bit lanes.
    static RASTER_INLINE I Div255(I x) {
        const I t = V::add16(x, V::set16(128));
        return V::template srli16<8>(V::add16(t, V::template srli16<8>(t)));
    }
    static RASTER_INLINE I Mul8(I a, I b) { return Div255(V::mullo16(a, b)); }
    static I MulAll(I a, I b) {
        return V::packus16(Mul8(V::unpacklo8(a), V::unpacklo8(b)),
                           Mul8(V::unpackhi8(a), V::unpackhi8(b)));
    }

    static I Combine(TextureBlend mode, bool texHasAlpha, I tex, I diffuse) {
        const I rgb = V::iset(0x00FFFFFF), alpha = V::iset(static_cast<int32_t>(0xFF000000u));
        switch (mode) {
        case TextureBlend::Decal:
        case TextureBlend::DecalMask:
        case TextureBlend::Copy: return tex;
        case TextureBlend::Modulate:
        case TextureBlend::ModulateMask:
            return V::ior(V::iand(MulAll(tex, diffuse), rgb),
                          V::iand(texHasAlpha ? tex : diffuse, alpha));
        case TextureBlend::ModulateAlpha: return MulAll(tex, diffuse);
        case TextureBlend::DecalAlpha: {
            I halves[2];
            for (int h = 0; h < 2; ++h) {
                const I t16 = h ? V::unpackhi8(tex) : V::unpacklo8(tex);
                const I d16 = h ? V::unpackhi8(diffuse) : V::unpacklo8(diffuse);
                const I a = V::bcastA16(t16);
                halves[h] = Div255(
                    V::add16(V::mullo16(d16, V::sub16(V::set16(255), a)), V::mullo16(t16, a)));
            }
            return V::ior(V::iand(V::packus16(halves[0], halves[1]), rgb), V::iand(diffuse, alpha));
        }
        case TextureBlend::Add:
            return V::ior(V::adds8(V::iand(tex, rgb), V::iand(diffuse, rgb)),
                          V::iand(diffuse, alpha));
        }
        return tex;
    }

    static I Factor(Blend f, I s, I d) {
        const I full = V::set16(255);
        switch (f) {
        case Blend::Zero: return V::izero();
        case Blend::One: return full;
        case Blend::SrcColor: return s;
        case Blend::InvSrcColor: return V::sub16(full, s);
        case Blend::SrcAlpha: return V::bcastA16(s);
        case Blend::InvSrcAlpha: return V::sub16(full, V::bcastA16(s));
        case Blend::DestAlpha: return V::bcastA16(d);
        case Blend::InvDestAlpha: return V::sub16(full, V::bcastA16(d));
        case Blend::DestColor: return d;
        case Blend::InvDestColor: return V::sub16(full, d);
        case Blend::SrcAlphaSat:
            return V::max16(V::min16(V::bcastA16(s), V::sub16(full, V::bcastA16(d))),
                            V::alphaLanes255());
        default: return full;
        }
    }

    static I BlendColors(Blend sf, Blend df, I src, I dst) {
        I halves[2];
        for (int h = 0; h < 2; ++h) {
            const I s = h ? V::unpackhi8(src) : V::unpacklo8(src);
            const I d = h ? V::unpackhi8(dst) : V::unpacklo8(dst);
            halves[h] = V::add16(Mul8(s, Factor(sf, s, d)), Mul8(d, Factor(df, s, d)));
        }
        return V::packus16(halves[0], halves[1]);  // saturates at 255
    }

    static RASTER_INLINE I FetchFast(const DrawCtx& c, const Consts& k, const Row& r, F fk) {
        const F w = V::fdiv(V::fset(1.0f), Plane(r, kQ, fk));
        const I ix = V::iand(Floor(V::fmul(Plane(r, kU, fk), w)), k.wMask);
        const I iy = V::iand(Floor(V::fmul(Plane(r, kV, fk), w)), k.hMask);
        return V::Gather(c.tex.texels, V::iadd(V::shl(iy, k.pitchShift), ix));
    }

    // The texel of the one lane in bits, in every lane: a pixel alone in its group (a small
    // triangle's) loads one texel instead of N.
    static RASTER_INLINE I FetchOne(const DrawCtx& c, const Consts& k, const Row& r, F fk,
                                    int bits) {
        const F w = V::fdiv(V::fset(1.0f), Plane(r, kQ, fk));
        const I ix = V::iand(Floor(V::fmul(Plane(r, kU, fk), w)), k.wMask);
        const I iy = V::iand(Floor(V::fmul(Plane(r, kV, fk), w)), k.hMask);
        alignas(32) uint32_t index[N];
        V::storeI(reinterpret_cast<int32_t*>(index), V::iadd(V::shl(iy, k.pitchShift), ix));
        return V::iset(static_cast<int32_t>(
            c.tex.texels[index[std::countr_zero(static_cast<unsigned>(bits))]]));
    }

    static I FetchAny(const DrawCtx& c, const Row& r, F fk, int bits) {
        F tx, ty;
        if (c.perspective) {
            const F w = V::fdiv(V::fset(1.0f), Plane(r, kQ, fk));
            tx = V::fmul(Plane(r, kU, fk), w);
            ty = V::fmul(Plane(r, kV, fk), w);
        } else {
            tx = Plane(r, kU, fk);
            ty = Plane(r, kV, fk);
        }
        alignas(32) float ftx[N], fty[N];
        alignas(32) int32_t out[N];
        V::storeF(ftx, tx);
        V::storeF(fty, ty);
        for (int i = 0; i < N; ++i)
            out[i] = (bits >> i) & 1 ? static_cast<int32_t>(SampleTexture(c.tex, ftx[i], fty[i]))
                                     : 0;
        return V::loadI(out);
    }

    // Everything but the depth test and the direct store: the texture stage, specular, blending
    // and any target format.
    static void Finish(const DrawCtx& c, const TriSetup& t, const Row& r, uint8_t* crow, int x,
                       int n, F fk, I texel, I mask, int bits) {
        const I diffuse = t.constDiffuse ? V::iset(static_cast<int32_t>(t.diffuse))
                                         : Gouraud(r, fk, kR, true);
        I src = diffuse;
        if (c.textured) {
            if (!c.tex.hasAlpha) texel = V::ior(texel, V::iset(static_cast<int32_t>(0xFF000000u)));
            src = t.texelIsSource ? texel : Combine(c.texBlend, c.tex.hasAlpha, texel, diffuse);
        }
        if (c.specular) {
            const I specularColor = t.constSpecular ? V::iset(static_cast<int32_t>(t.specular))
                                                    : Gouraud(r, fk, kSR, false);
            src = V::adds8(src, V::iand(specularColor, V::iset(0x00FFFFFF)));
        }
        if (c.fmt.kind == FormatKind::Argb8888) {
            uint32_t* p = reinterpret_cast<uint32_t*>(crow) + x;
            if (t.blend) {
                I dst = V::LoadC(p, n);
                if (!c.fmt.hasAlpha) dst = V::ior(dst, V::iset(static_cast<int32_t>(0xFF000000u)));
                src = BlendColors(c.srcBlend, c.dstBlend, src, dst);
            }
            if (!c.fmt.hasAlpha) src = V::iand(src, V::iset(0x00FFFFFF));
            V::StoreC(p, src, mask, bits, n);
            return;
        }
        alignas(32) int32_t out[N];
        V::storeI(out, src);
        for (int i = 0; i < N; ++i) {
            if (!((bits >> i) & 1)) continue;
            uint32_t s = static_cast<uint32_t>(out[i]);
            if (t.blend) s = BlendPixel(c.srcBlend, c.dstBlend, s, ReadPixel(c.fmt, crow, x + i));
            WritePixel(c.fmt, crow, x + i, s);
        }
    }

    // Shades lanes kx .. kx + N - 1 (offsets from xo, fk as floats) of a row where mask is set.
    // Without Edge every lane lies within the target's row in memory.
    // Small: the group is a small triangle's, whose rows often hold one pixel.
    template <int Z, int T, bool Direct, bool Edge, bool Small = false>
    static RASTER_INLINE void Group(const DrawCtx& c, const TriSetup& t, const Row& r,
                                    const Consts& k, uint8_t* crow, uint16_t* zrow, int kx, F fk,
                                    I mask) {
        const int x = t.xo + kx;
        const int n = !Edge || c.width - x >= N ? N : c.width - x;  // lanes that exist in memory
        I depth = V::izero(), zraw = V::izero();
        if constexpr (Z != kNoZ) {
            depth = Depth(r, fk);
            const I stored = V::LoadZ(zrow + x, n, zraw);
            if constexpr (Z == kZLessEqual)
                mask = V::iandnot(V::icmpgt(depth, stored), mask);
            else
                mask = V::iand(mask, DepthTest(c.zFunc, depth, stored));
        }
        const int bits = V::movemask(mask);
        if (Z != kNoZ && bits == 0) return;

        I texel = V::izero();
        if constexpr (T == kTexFast && Small)
            texel = (bits & (bits - 1)) == 0 ? FetchOne(c, k, r, fk, bits) : FetchFast(c, k, r, fk);
        if constexpr (T == kTexFast && !Small) texel = FetchFast(c, k, r, fk);
        if constexpr (T == kTexAny) texel = FetchAny(c, r, fk, bits);
        if constexpr (Direct) {
            const I out = T == kNoTex ? k.diffuse : V::ior(V::iand(texel, k.outAnd), k.outOr);
            V::StoreC(reinterpret_cast<uint32_t*>(crow) + x, out, mask, bits, n);
        } else {
            Finish(c, t, r, crow, x, n, fk, texel, mask, bits);
        }
        if constexpr (Z == kZLessEqual) V::StoreZ(zrow + x, depth, mask, zraw, n);
        if constexpr (Z == kZAny)
            if (c.zWrite) V::StoreZ(zrow + x, depth, mask, zraw, n);
    }

    // A group of N pixels of one row that the triangle covers at least partly: bit i of lanes
    // is set where pixel xo + kx + i is inside.
    struct Item {
        int32_t y, kx, lanes;
    };
    // Fully covered blocks side by side: count groups from kx on in each of rows rows from y on,
    // all of whose pixels are inside.
    struct Block {
        int32_t y, kx, count, rows;
    };
    static constexpr int kAllLanes = (1 << N) - 1;
    // Groups are collected first and shaded afterwards in one loop whose iterations do not
    // depend on each other: small triangles have rows of one or two groups, and shading them
    // as the edges are walked stalls on every row's branches.
    static constexpr int kBatch = 512;
    static constexpr int kMaxGroups = (1024 + 8) / N + 1;  // a row of the widest 32-bit box
    static_assert(kMaxGroups <= kBatch, "a row of the widest 32-bit box fits one batch");

    // The direct textured loop in two passes over a batch of groups: depth and texel addresses
    // first, then the texels, fetched from addresses long since stored, so that the loads of
    // many groups are in flight at once rather than each waiting on the arithmetic before it.
    template <int Z, bool Edge>
    static void ShadeTexDirect(const DrawCtx& c, const TriSetup& t, const Consts& k,
                               const Item* items, int n) {
        const F a00[4] = {V::fset(t.a00[kZ]), V::fset(t.a00[kQ]), V::fset(t.a00[kU]),
                          V::fset(t.a00[kV])};
        const F ddy[4] = {V::fset(t.ddy[kZ]), V::fset(t.ddy[kQ]), V::fset(t.ddy[kU]),
                          V::fset(t.ddy[kV])};
        Row r;
        for (int a = kZ; a <= kV; ++a) r.dx[a] = V::fset(t.ddx[a]);
        constexpr int kPass = 64;
        // The groups that keep a pixel after the depth test: their texel addresses, lanes,
        // colour addresses and (near the target's end) how many of their pixels exist.
        alignas(32) uint32_t index[kPass][N];
        int bits[kPass], avail[kPass];
        uint32_t* out[kPass];
        int rowY = INT32_MIN;
        uint16_t* zrow = nullptr;
        uint32_t* crow = nullptr;
        for (int first = 0; first < n; first += kPass) {
            const int count = n - first < kPass ? n - first : kPass;
            int kept = 0;
            for (int i = 0; i < count; ++i) {
                const Item& it = items[first + i];
                // Groups come row by row: the row bases and addresses change only with the row.
                if (it.y != rowY) {
                    rowY = it.y;
                    const F fy = V::fset(static_cast<float>(it.y - t.yo));
#pragma GCC unroll 4
                    for (int a = 0; a < 4; ++a)
                        r.base[kZ + a] = V::fadd(a00[a], V::fmul(ddy[a], fy));
                    crow = reinterpret_cast<uint32_t*>(c.color + static_cast<std::ptrdiff_t>(it.y) *
                                                                     c.pitch) +
                           t.xo;
                    if constexpr (Z != kNoZ)
                        zrow = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(c.z) +
                                                           static_cast<std::ptrdiff_t>(it.y) *
                                                               c.zPitch) +
                               t.xo;
                }
                const F fk = V::fadd(V::fset(static_cast<float>(it.kx)), V::fiota());
                I mask = V::MaskFromBits(it.lanes);
                const int lanes = !Edge || c.width - (t.xo + it.kx) >= N ? N
                                                                         : c.width - (t.xo + it.kx);
                if constexpr (Z != kNoZ) {
                    I zraw;
                    const I depth = Depth(r, fk);
                    const I stored = V::LoadZ(zrow + it.kx, lanes, zraw);
                    if constexpr (Z == kZLessEqual)
                        mask = V::iandnot(V::icmpgt(depth, stored), mask);
                    else
                        mask = V::iand(mask, DepthTest(c.zFunc, depth, stored));
                    if (Z == kZLessEqual || c.zWrite)
                        V::StoreZ(zrow + it.kx, depth, mask, zraw, lanes);
                }
                const F w = V::fdiv(V::fset(1.0f), Plane(r, kQ, fk));
                const I ix = V::iand(Floor(V::fmul(Plane(r, kU, fk), w)), k.wMask);
                const I iy = V::iand(Floor(V::fmul(Plane(r, kV, fk), w)), k.hMask);
                V::storeI(reinterpret_cast<int32_t*>(index[kept]),
                          V::iadd(V::shl(iy, k.pitchShift), ix));
                const int b = V::movemask(mask);
                bits[kept] = b;
                avail[kept] = lanes;
                out[kept] = crow + it.kx;
                kept += b != 0;
            }
            for (int i = 0; i < kept; ++i) {
                const I texel = V::GatherStored(c.tex.texels, index[i]);
                V::StoreC(out[i], V::ior(V::iand(texel, k.outAnd), k.outOr),
                          V::MaskFromBits(bits[i]), bits[i], Edge ? avail[i] : N);
            }
        }
    }

    template <int Z, int T, bool Direct, bool Edge>
    static void Shade(const DrawCtx& c, const TriSetup& t, const Consts& k, const Item* items,
                      int n) {
        if constexpr (Direct && T == kTexFast) return ShadeTexDirect<Z, Edge>(c, t, k, items, n);
        const F a00[4] = {V::fset(t.a00[kZ]), V::fset(t.a00[kQ]), V::fset(t.a00[kU]),
                          V::fset(t.a00[kV])};
        const F ddy[4] = {V::fset(t.ddy[kZ]), V::fset(t.ddy[kQ]), V::fset(t.ddy[kU]),
                          V::fset(t.ddy[kV])};
        // The direct loops draw constant colours only.
        const bool diffusePlanes = !Direct && t.diffusePlanes,
                   specularPlanes = !Direct && t.specularPlanes;
        // Local to this loop, so that the row bases need not be kept in memory.
        Row r;
        for (int a = kZ; a <= kV; ++a) r.dx[a] = V::fset(t.ddx[a]);
        if (diffusePlanes)
            for (int a = kR; a <= kA; ++a) r.dx[a] = V::fset(t.ddx[a]);
        if (specularPlanes)
            for (int a = kSR; a <= kSB; ++a) r.dx[a] = V::fset(t.ddx[a]);
        for (int i = 0; i < n; ++i) {
            const Item& it = items[i];
            // Row bases exactly as RowBase computes them.
            const F fy = V::fset(static_cast<float>(it.y - t.yo));
#pragma GCC unroll 4
            for (int a = 0; a < 4; ++a) r.base[kZ + a] = V::fadd(a00[a], V::fmul(ddy[a], fy));
            if (diffusePlanes)
                for (int a = kR; a <= kA; ++a) r.base[a] = V::fset(RowBase(t, a, it.y));
            if (specularPlanes)
                for (int a = kSR; a <= kSB; ++a) r.base[a] = V::fset(RowBase(t, a, it.y));
            uint8_t* crow = c.color + static_cast<std::ptrdiff_t>(it.y) * c.pitch;
            uint16_t* zrow = Z != kNoZ ? reinterpret_cast<uint16_t*>(
                                             reinterpret_cast<uint8_t*>(c.z) +
                                             static_cast<std::ptrdiff_t>(it.y) * c.zPitch)
                                       : nullptr;
            const F fk = V::fadd(V::fset(static_cast<float>(it.kx)), V::fiota());
            Group<Z, T, Direct, Edge>(c, t, r, k, crow, zrow, it.kx, fk, V::MaskFromBits(it.lanes));
        }
    }

    // The fully covered blocks, without lane masks: each row's bases once per block, each
    // group's steps (ddx * float(k)) once for all its rows, so that each pixel's planes cost an
    // add. The direct textured loop in the same two passes as ShadeTexDirect.
    template <int Z, bool Edge>
    static void ShadeBlocksTexDirect(const DrawCtx& c, const TriSetup& t, const Consts& k,
                                     const Block* blocks, int n) {
        const F a00[4] = {V::fset(t.a00[kZ]), V::fset(t.a00[kQ]), V::fset(t.a00[kU]),
                          V::fset(t.a00[kV])};
        const F ddy[4] = {V::fset(t.ddy[kZ]), V::fset(t.ddy[kQ]), V::fset(t.ddy[kU]),
                          V::fset(t.ddy[kV])};
        const F dx[4] = {V::fset(t.ddx[kZ]), V::fset(t.ddx[kQ]), V::fset(t.ddx[kU]),
                         V::fset(t.ddx[kV])};
        constexpr int kPass = 64;
        alignas(32) uint32_t index[kPass][N];
        int bits[kPass], avail[kPass];
        uint32_t* out[kPass];
        int kept = 0;
        auto fetch = [&]() __attribute__((always_inline)) {
            for (int g = 0; g < kept; ++g) {
                const I texel = V::GatherStored(c.tex.texels, index[g]);
                V::StoreC(out[g], V::ior(V::iand(texel, k.outAnd), k.outOr),
                          V::MaskFromBits(bits[g]), bits[g], Edge ? avail[g] : N);
            }
            kept = 0;
        };
        F rowBase[N][4];
        uint16_t* zrows[N];
        uint32_t* crows[N];
        for (int i = 0; i < n; ++i) {
            const Block& b = blocks[i];
            for (int r = 0; r < b.rows; ++r) {
                const int y = b.y + r;
                const F fy = V::fset(static_cast<float>(y - t.yo));
#pragma GCC unroll 4
                for (int a = 0; a < 4; ++a) rowBase[r][a] = V::fadd(a00[a], V::fmul(ddy[a], fy));
                crows[r] = reinterpret_cast<uint32_t*>(c.color +
                                                       static_cast<std::ptrdiff_t>(y) * c.pitch) +
                           t.xo;
                if constexpr (Z != kNoZ)
                    zrows[r] = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(c.z) +
                                                           static_cast<std::ptrdiff_t>(y) *
                                                               c.zPitch) +
                               t.xo;
            }
            for (int g = 0, kx = b.kx; g < b.count; ++g, kx += N) {
                const F fk = V::fadd(V::fset(static_cast<float>(kx)), V::fiota());
                const F sz = V::fmul(dx[0], fk), sq = V::fmul(dx[1], fk), su = V::fmul(dx[2], fk),
                        sv = V::fmul(dx[3], fk);
                const int lanes = !Edge || c.width - (t.xo + kx) >= N ? N : c.width - (t.xo + kx);
                for (int r = 0; r < b.rows; ++r) {
                    if (kept == kPass) fetch();
                    const F* base = rowBase[r];
                    I mask = V::iones();
                    if constexpr (Z != kNoZ) {
                        I zraw;
                        const I depth = DepthOf(V::fadd(base[0], sz));
                        const I stored = V::LoadZ(zrows[r] + kx, lanes, zraw);
                        if constexpr (Z == kZLessEqual)
                            mask = V::iandnot(V::icmpgt(depth, stored), mask);
                        else
                            mask = DepthTest(c.zFunc, depth, stored);
                        if (Z == kZLessEqual || c.zWrite)
                            V::StoreZ(zrows[r] + kx, depth, mask, zraw, lanes);
                    }
                    const F w = V::fdiv(V::fset(1.0f), V::fadd(base[1], sq));
                    const I ix = V::iand(Floor(V::fmul(V::fadd(base[2], su), w)), k.wMask);
                    const I iy = V::iand(Floor(V::fmul(V::fadd(base[3], sv), w)), k.hMask);
                    V::storeI(reinterpret_cast<int32_t*>(index[kept]),
                              V::iadd(V::shl(iy, k.pitchShift), ix));
                    const int bitsNow = V::movemask(mask);
                    bits[kept] = bitsNow;
                    if constexpr (Edge) avail[kept] = lanes;
                    out[kept] = crows[r] + kx;
                    kept += bitsNow != 0;
                }
            }
        }
        fetch();
    }

    template <int Z, int T, bool Direct, bool Edge>
    static void ShadeBlocks(const DrawCtx& c, const TriSetup& t, const Consts& k,
                            const Block* blocks, int n) {
        if constexpr (Direct && T == kTexFast)
            return ShadeBlocksTexDirect<Z, Edge>(c, t, k, blocks, n);
        constexpr int kMaxRowItems = 32;
        // Everything else as row groups with every lane set: the general loop's cost is in
        // its shading, not in its masks.
        for (int i = 0; i < n; ++i) {
            const Block& b = blocks[i];
            for (int y = b.y; y < b.y + b.rows; ++y)
                for (int g = 0, kx = b.kx; g < b.count; g += kMaxRowItems, kx += kMaxRowItems * N) {
                    Item row[kMaxRowItems];
                    const int m = std::min(b.count - g, kMaxRowItems);
                    for (int j = 0; j < m; ++j) row[j] = Item{y, kx + j * N, kAllLanes};
                    Shade<Z, T, Direct, Edge>(c, t, k, row, m);
                }
        }
    }

    // A triangle within two groups of a few rows (the viewer's far fans cover a pixel or two):
    // each row's lanes are found and shaded at once, without the batch, whose set-up would
    // cost more than its pixels.
    static constexpr int kTinyRows = 16;

    static RASTER_INLINE bool IsTiny(const TriSetup& t, const Box& area) {
        return t.fits32 && area.x1 - (area.x0 & ~(N - 1)) < 2 * N && area.y1 - area.y0 < kTinyRows;
    }

    template <int Z, int T, bool Direct, bool Edge>
    static RASTER_INLINE void Tiny(const DrawCtx& c, const TriSetup& t, const Consts& k,
                                   const Box& area) {
        const int gx = area.x0 & ~(N - 1), kx = gx - t.xo;
        I e[3], d[3], s[3];
        for (int i = 0; i < 3; ++i) {
            const int64_t e0 = t.e00[i] + t.dEx[i] * kx + t.dEy[i] * (area.y0 - t.yo);
            e[i] = V::iadd(V::iset(static_cast<int32_t>(e0)),
                           V::mulIota(static_cast<int32_t>(t.dEx[i])));
            d[i] = V::iset(static_cast<int32_t>(t.dEy[i]));
            s[i] = V::iset(static_cast<int32_t>(t.dEx[i] * N));
        }
        // The lanes of the area in its first and (when it reaches it) its second group.
        const int full = (1 << N) - 1, first = (full << (area.x0 - gx)) & full;
        const bool two = area.x1 - gx >= N;
        const int keep0 = two ? first : first & ((2 << (area.x1 - gx)) - 1);
        const int keep1 = two ? (2 << (area.x1 - gx - N)) - 1 : 0;
        const bool diffusePlanes = !Direct && t.diffusePlanes,
                   specularPlanes = !Direct && t.specularPlanes;
        Row r;
        for (int a = kZ; a <= kV; ++a) r.dx[a] = V::fset(t.ddx[a]);
        if (diffusePlanes)
            for (int a = kR; a <= kA; ++a) r.dx[a] = V::fset(t.ddx[a]);
        if (specularPlanes)
            for (int a = kSR; a <= kSB; ++a) r.dx[a] = V::fset(t.ddx[a]);
        const F fk0 = V::fadd(V::fset(static_cast<float>(kx)), V::fiota());
        const F fk1 = V::fadd(V::fset(static_cast<float>(kx + N)), V::fiota());
        for (int y = area.y0; y <= area.y1; ++y) {
            const int lanes0 = ~V::movemask(V::ior(V::ior(e[0], e[1]), e[2])) & keep0;
            const int lanes1 = ~V::movemask(V::ior(V::ior(V::iadd(e[0], s[0]), V::iadd(e[1], s[1])),
                                                   V::iadd(e[2], s[2]))) &
                               keep1;
            for (int i = 0; i < 3; ++i) e[i] = V::iadd(e[i], d[i]);
            if (!(lanes0 | lanes1)) continue;
            // Row bases exactly as RowBase computes them.
            const F fy = V::fset(static_cast<float>(y - t.yo));
#pragma GCC unroll 4
            for (int a = kZ; a <= kV; ++a)
                r.base[a] = V::fadd(V::fset(t.a00[a]), V::fmul(V::fset(t.ddy[a]), fy));
            if (diffusePlanes)
                for (int a = kR; a <= kA; ++a) r.base[a] = V::fset(RowBase(t, a, y));
            if (specularPlanes)
                for (int a = kSR; a <= kSB; ++a) r.base[a] = V::fset(RowBase(t, a, y));
            uint8_t* crow = c.color + static_cast<std::ptrdiff_t>(y) * c.pitch;
            uint16_t* zrow = Z != kNoZ ? reinterpret_cast<uint16_t*>(
                                             reinterpret_cast<uint8_t*>(c.z) +
                                             static_cast<std::ptrdiff_t>(y) * c.zPitch)
                                       : nullptr;
            if (lanes0)
                Group<Z, T, Direct, Edge, true>(c, t, r, k, crow, zrow, kx, fk0,
                                                V::MaskFromBits(lanes0));
            if (lanes1)
                Group<Z, T, Direct, Edge, true>(c, t, r, k, crow, zrow, kx + N, fk1,
                                                V::MaskFromBits(lanes1));
        }
    }

    // Whether the walk over blocks pays for its classification: for areas of a few blocks each
    // way, where the row walk would test many groups that are fully covered or empty. Smaller
    // ones (most of the viewer's) are walked row by row, which measured faster for them.
    static constexpr int kBlocksMinWidth = 48, kBlocksMinHeight = 32;
    static RASTER_INLINE bool UsesBlocks(const Box& area) {
        return area.x1 - area.x0 + 1 >= kBlocksMinWidth &&
               area.y1 - area.y0 + 1 >= kBlocksMinHeight;
    }

    // Collects the covered groups of rows y on, until the area ends or the next row might not
    // fit the batch; returns how many it found and leaves y and rowE at the next row. Groups
    // start at multiples of N, from gx0 on. Kept out of line so that no shading call makes the
    // compiler keep the edge values in memory.
    __attribute__((noinline)) static int WalkRows(const TriSetup& t, const Box& area, int gx0,
                                                  int groups, int& y, I (&rowE)[3],
                                                  const I (&stepE)[3], const I (&dEy)[3],
                                                  Item* items) {
        const I s0 = stepE[0], s1 = stepE[1], s2 = stepE[2];
        const I d0 = dEy[0], d1 = dEy[1], d2 = dEy[2];
        I r0 = rowE[0], r1 = rowE[1], r2 = rowE[2];
        // Lanes left or right of the area belong to other tiles, or lie outside the clip: only
        // the first and the last group of a row can hold such lanes.
        uint8_t keep[kMaxGroups];
        for (int g = 0; g < groups; ++g) keep[g] = (1 << N) - 1;
        keep[0] &= static_cast<uint8_t>((((1 << N) - 1) << (area.x0 - gx0)) & ((1 << N) - 1));
        keep[groups - 1] &= static_cast<uint8_t>((1 << N) - 1) >> (N - 1 - (area.x1 - gx0) % N);
        const int y1 = area.y1, kx0 = gx0 - t.xo;
        Item* out = items;
        const Item* const full = items + (kBatch - groups);  // past it the next row might not fit
        int row = y;
        for (; row <= y1 && out <= full; ++row) {
            I e0 = r0, e1 = r1, e2 = r2;
            for (int g = 0, kx = kx0; g < groups; ++g, kx += N) {
                const I outside = V::ior(V::ior(e0, e1), e2);
                const int lanes = ~V::movemask(outside) & keep[g];
                *out = Item{row, kx, lanes};
                out += lanes != 0;
                e0 = V::iadd(e0, s0);
                e1 = V::iadd(e1, s1);
                e2 = V::iadd(e2, s2);
            }
            r0 = V::iadd(r0, d0);
            r1 = V::iadd(r1, d1);
            r2 = V::iadd(r2, d2);
        }
        rowE[0] = r0, rowE[1] = r1, rowE[2] = r2;
        y = row;
        return static_cast<int>(out - items);
    }

    // Where the walk over blocks stands: the next row and the last row of its block row (blocks
    // are N rows of one group, fewer at the area's end), and in that block row the groups from
    // the first to the last that are not empty, gA .. gB, and among them those fully covered
    // and wholly inside the area, fA .. fB (none when fA > fB). Both are runs of blocks side by
    // side: along a block row, each edge's least and greatest values are linear in the block,
    // and the area cuts only its first and last group.
    struct BlockWalk {
        int y, yEnd, gA, gB, fA, fB;
        I eA[3];    // the lanes' edge values in group gA of row y
        I skip[3];  // their change over the full blocks
    };

    // Classifies the blocks of the block row w.y .. w.yEnd, N groups at once: each edge function
    // is linear, so its least and greatest values over a block lie at two of its corners. A
    // block is empty where one edge has all its pixels outside, full where every pixel is inside
    // all three edges; the corners lie within the 32-bit box. Sets gA .. gB (the blocks not
    // empty) and fA .. fB (the full ones wholly inside the area; fA > fB when none).
    static RASTER_INLINE void ClassifyBlocks(const TriSetup& t, const Box& area, int gx0,
                                             int groups, BlockWalk& w) {
        const int h = w.yEnd - w.y + 1;
        I least[3], most[3], step[3];
        for (int i = 0; i < 3; ++i) {
            const int64_t e = t.e00[i] + t.dEx[i] * (gx0 - t.xo) + t.dEy[i] * (w.y - t.yo);
            const int64_t across = t.dEx[i] * (N - 1), down = t.dEy[i] * (h - 1);
            // Lane j: the top left corner of block j.
            const I corner = V::iadd(V::iset(static_cast<int32_t>(e)),
                                     V::mulIota(static_cast<int32_t>(t.dEx[i] * N)));
            least[i] = V::iadd(corner, V::iset(static_cast<int32_t>(std::min<int64_t>(across, 0) +
                                                                    std::min<int64_t>(down, 0))));
            most[i] = V::iadd(corner, V::iset(static_cast<int32_t>(std::max<int64_t>(across, 0) +
                                                                   std::max<int64_t>(down, 0))));
            step[i] = V::iset(static_cast<int32_t>(t.dEx[i] * N * N));
        }
        // The first and the last group hold lanes outside the area unless it starts or ends with
        // them.
        const bool firstWhole = (area.x0 & (N - 1)) == 0, lastWhole = (area.x1 & (N - 1)) == N - 1;
        w.gA = groups, w.gB = -1, w.fA = groups, w.fB = -1;
        for (int g = 0; g < groups; g += N) {
            int valid = groups - g >= N ? kAllLanes : (1 << (groups - g)) - 1;
            const int some = ~V::movemask(V::ior(V::ior(most[0], most[1]), most[2])) & valid;
            if (g == 0 && !firstWhole) valid &= ~1;
            if (g + N >= groups && !lastWhole) valid &= ~(1 << (groups - 1 - g));
            const int full = ~V::movemask(V::ior(V::ior(least[0], least[1]), least[2])) & valid;
            if (some) {
                w.gA = std::min(w.gA, g + std::countr_zero(static_cast<unsigned>(some)));
                w.gB = g + 31 - std::countl_zero(static_cast<unsigned>(some));
            }
            if (full) {
                w.fA = std::min(w.fA, g + std::countr_zero(static_cast<unsigned>(full)));
                w.fB = g + 31 - std::countl_zero(static_cast<unsigned>(full));
            }
            for (int i = 0; i < 3; ++i) {
                least[i] = V::iadd(least[i], step[i]);
                most[i] = V::iadd(most[i], step[i]);
            }
        }
    }

    static BlockRow ClassifyBlockRow(const TriSetup& t, const Box& area, int y, int rows) {
        BlockWalk w;
        w.y = y;
        w.yEnd = y + rows - 1;
        const int gx0 = area.x0 & ~(N - 1), groups = (area.x1 - gx0) / N + 1;
        ClassifyBlocks(t, area, gx0, groups, w);
        return BlockRow{N, gx0, w.gA, w.gB, w.fA, w.fB};
    }

    // Collects the covered groups of rows w.y on, until the area ends or the next row might not
    // fit the batch; returns how many it found. Groups start at multiples of N, from gx0 on.
    // Each block row is first classified by its blocks' corners: empty blocks are not visited,
    // the full ones go to blocks as one record (shaded without a test of their pixels), and only
    // the partial ones test each pixel against the edges. Kept out of line so that no shading
    // call makes the compiler keep the edge values in memory.
    __attribute__((noinline)) static int WalkBlocks(const TriSetup& t, const Box& area, int gx0,
                                                    int groups, BlockWalk& w, const I (&stepE)[3],
                                                    const I (&dEy)[3], Item* items,
                                                    Block*& blocks) {
        // Lanes left or right of the area belong to other tiles, or lie outside the clip: only
        // the first and the last group of a row can hold such lanes.
        const int keepFirst = (kAllLanes << (area.x0 - gx0)) & kAllLanes;
        const int keepLast = kAllLanes >> (N - 1 - (area.x1 - gx0) % N);
        const I s0 = stepE[0], s1 = stepE[1], s2 = stepE[2];
        Item* out = items;
        const Item* const full = items + (kBatch - groups);  // past it the next row might not fit
        for (; w.y <= area.y1 && out <= full; ++w.y) {
            if (w.y > w.yEnd) {
                w.yEnd = std::min(w.y + N - 1, area.y1);
                ClassifyBlocks(t, area, gx0, groups, w);
                if (w.gA > w.gB) {
                    w.y = w.yEnd;  // the whole block row is empty
                    continue;
                }
                if (w.fA > w.fB) {
                    w.fA = w.fB = w.gB + 1;  // no full block: all partial
                } else {
                    // The full blocks, shaded without a test of their pixels.
                    *blocks++ = Block{w.y, gx0 + w.fA * N - t.xo, w.fB - w.fA + 1,
                                      w.yEnd - w.y + 1};
                    ++w.fB;  // past them
                }
                const int kx = gx0 + w.gA * N - t.xo;
                for (int i = 0; i < 3; ++i) {
                    const int64_t e = t.e00[i] + t.dEx[i] * kx + t.dEy[i] * (w.y - t.yo);
                    w.eA[i] = V::iadd(V::iset(static_cast<int32_t>(e)),
                                      V::mulIota(static_cast<int32_t>(t.dEx[i])));
                    w.skip[i] = V::iset(static_cast<int32_t>(t.dEx[i] * N * (w.fB - w.fA)));
                }
            }
            I e0 = w.eA[0], e1 = w.eA[1], e2 = w.eA[2];
            int g = w.gA, kx = gx0 + w.gA * N - t.xo;
            // The partial groups before the run, the run, the partial groups after it.
            for (int end = w.fA;; end = w.gB + 1) {
                for (; g < end; ++g, kx += N) {
                    const int keep = (g == 0 ? keepFirst : kAllLanes) &
                                     (g == groups - 1 ? keepLast : kAllLanes);
                    const int lanes = ~V::movemask(V::ior(V::ior(e0, e1), e2)) & keep;
                    *out = Item{w.y, kx, lanes};
                    out += lanes != 0;
                    e0 = V::iadd(e0, s0);
                    e1 = V::iadd(e1, s1);
                    e2 = V::iadd(e2, s2);
                }
                if (end > w.gB) break;
                g = w.fB;
                kx += (w.fB - w.fA) * N;
                e0 = V::iadd(e0, w.skip[0]);
                e1 = V::iadd(e1, w.skip[1]);
                e2 = V::iadd(e2, w.skip[2]);
            }
            for (int i = 0; i < 3; ++i) w.eA[i] = V::iadd(w.eA[i], dEy[i]);
        }
        return static_cast<int>(out - items);
    }

    template <int Z, int T, bool Direct, bool Edge>
    static void Run(const DrawCtx& c, const TriSetup& t, const Box& area) {
        Consts k;
        if constexpr (T == kTexFast) {
            k.wMask = V::iset(static_cast<int32_t>(c.tex.wMask));
            k.hMask = V::iset(static_cast<int32_t>(c.tex.hMask));
            k.pitchShift = V::shiftCount(std::countr_zero(static_cast<uint32_t>(c.tex.pitch)));
        }
        if constexpr (Direct) {
            // The texel as the target stores it: without alpha the top byte is 0, with it the
            // texel's own (255 for a texture without alpha).
            k.outAnd = V::iset(c.fmt.hasAlpha ? -1 : 0x00FFFFFF);
            k.outOr = V::iset(c.fmt.hasAlpha && !c.tex.hasAlpha ? static_cast<int32_t>(0xFF000000u)
                                                                : 0);
            k.diffuse = V::iset(
                static_cast<int32_t>(c.fmt.hasAlpha ? t.diffuse : t.diffuse & 0x00FFFFFF));
        }
        if (IsTiny(t, area)) return Tiny<Z, T, Direct, Edge>(c, t, k, area);
        Item items[kBatch];
        // At most one a block row: as many as the tallest 32-bit box has (1025 rows).
        Block blocks[(1025 + N - 1) / N + 1];
        int n = 0;
        Block* blocksEnd = blocks;
        auto shade = [&] {
            Shade<Z, T, Direct, Edge>(c, t, k, items, n);
            ShadeBlocks<Z, T, Direct, Edge>(c, t, k, blocks, static_cast<int>(blocksEnd - blocks));
            n = 0;
            blocksEnd = blocks;
        };

        if (t.fits32) {
            // Small enough for 32-bit edge functions: test N pixels at once against all edges,
            // in groups on the target's grid of N.
            const int gx0 = area.x0 & ~(N - 1);
            const int groups = (area.x1 - gx0) / N + 1;
            I stepE[3], dEy[3];
            for (int i = 0; i < 3; ++i) {
                stepE[i] = V::iset(static_cast<int32_t>(t.dEx[i] * N));
                dEy[i] = V::iset(static_cast<int32_t>(t.dEy[i]));
            }
            if (UsesBlocks(area)) {
                BlockWalk w;
                w.y = area.y0;
                w.yEnd = area.y0 - 1;  // classify first
                for (;;) {
                    n = WalkBlocks(t, area, gx0, groups, w, stepE, dEy, items, blocksEnd);
                    if (w.y > area.y1) break;
                    shade();
                }
            } else {
                I rowE[3];  // the lanes' edge values at the row's start
                for (int i = 0; i < 3; ++i) {
                    const int64_t e = t.e00[i] + t.dEx[i] * (gx0 - t.xo) +
                                      t.dEy[i] * (area.y0 - t.yo);
                    rowE[i] = V::iadd(V::iset(static_cast<int32_t>(e)),
                                      V::mulIota(static_cast<int32_t>(t.dEx[i])));
                }
                int y = area.y0;
                for (;;) {
                    n = WalkRows(t, area, gx0, groups, y, rowE, stepE, dEy, items);
                    if (y > area.y1) break;
                    shade();
                }
            }
        } else {
            // Large triangles: the exact span search, then the span's groups on the grid of N
            // (a group never reaches into the next tile, which another thread may be drawing).
            SpanWalker rows(t, area.y0);
            for (int y = area.y0; y <= area.y1; ++y, rows.NextRow()) {
                int k0, k1;
                if (!rows.Span(k0, k1)) continue;
                const int xa = std::max(t.xo + k0, area.x0), xb = std::min(t.xo + k1, area.x1);
                for (int gx = xa & ~(N - 1); gx <= xb; gx += N) {
                    const int lo = std::max(xa, gx), hi = std::min(xb, gx + N - 1);
                    const int lanes = ((1 << (hi - lo + 1)) - 1) << (lo - gx);
                    items[n++] = Item{y, gx - t.xo, lanes};
                    if (n == kBatch) shade();
                }
            }
        }
        shade();
    }

    template <int Z, int T, bool Direct>
    static void RunAt(const DrawCtx& c, const TriSetup& t, const Box& area) {
        // Groups reach up to N - 1 pixels past the area, to the end of its last group on the
        // grid of N: near the target's right end their memory needs the careful loads and
        // stores.
        const int reach = (area.x1 | (N - 1)) + 1;
        if (reach <= c.width)
            Run<Z, T, Direct, false>(c, t, area);
        else
            Run<Z, T, Direct, true>(c, t, area);
    }

    static void Triangle(const DrawCtx& c, const TriSetup& t, const Box& area) {
        const int z = !c.zTest ? kNoZ
                               : (c.zFunc == Compare::LessEqual && c.zWrite ? kZLessEqual : kZAny);
        // The fast fetch wraps by masks and finds a texel row by a shift.
        const bool fastTex = c.tex.pow2Wrap && !c.tex.linear && c.perspective &&
                             std::has_single_bit(static_cast<uint32_t>(c.tex.pitch));
        const int tex = !c.textured ? kNoTex : fastTex ? kTexFast : kTexAny;
        const bool direct = c.fmt.kind == FormatKind::Argb8888 && !t.blend && !c.specular &&
                            (tex == kNoTex ? t.constDiffuse : tex == kTexFast && t.texelIsSource);
        if (direct) {
            switch (z * 3 + tex) {
            case kNoZ * 3 + kNoTex: return RunAt<kNoZ, kNoTex, true>(c, t, area);
            case kNoZ * 3 + kTexFast: return RunAt<kNoZ, kTexFast, true>(c, t, area);
            case kZLessEqual * 3 + kNoTex: return RunAt<kZLessEqual, kNoTex, true>(c, t, area);
            case kZLessEqual * 3 + kTexFast: return RunAt<kZLessEqual, kTexFast, true>(c, t, area);
            case kZAny * 3 + kNoTex: return RunAt<kZAny, kNoTex, true>(c, t, area);
            case kZAny * 3 + kTexFast: return RunAt<kZAny, kTexFast, true>(c, t, area);
            default: break;
            }
        }
        // Everything else runs the general loop, with only the depth test and the texture
        // fetch chosen ahead.
        switch ((z == kNoZ ? 0 : 3) + tex) {
        case 0 + kNoTex: return RunAt<kNoZ, kNoTex, false>(c, t, area);
        case 0 + kTexFast: return RunAt<kNoZ, kTexFast, false>(c, t, area);
        case 0 + kTexAny: return RunAt<kNoZ, kTexAny, false>(c, t, area);
        case 3 + kNoTex: return RunAt<kZAny, kNoTex, false>(c, t, area);
        case 3 + kTexFast: return RunAt<kZAny, kTexFast, false>(c, t, area);
        default: return RunAt<kZAny, kTexAny, false>(c, t, area);
        }
    }
};

#undef RASTER_INLINE
