// Triangle set-up in lanes, written once over a lane type V that SetupLanesSse2.cpp (4 lanes) and
// SetupLanesAvx2.cpp (8 lanes) define. Included inside an anonymous namespace after V.
//
// Each step is SetupTriangle's, operation for operation: the integer edge functions in 64 bits
// (products of 32-bit differences), the floats in the same order with the same roundings, the
// one double division done as doubles. Lanes SetupTriangle would reject are computed all the
// same and dropped at the end. Vertex coordinates lie within the guard limit (2^26 sixteenths)
// and the clip within 2^22 pixels, so every 32-bit difference below is exact.
//
// The records are written lane by lane as SetupTriangle writes them, four fields at a time where
// they lie side by side: set-up is bound by its stores, and a record's fields one by one cost
// more than all of the arithmetic.
//
// V gives: I (N int32 lanes) and F (N floats) with their arithmetic; W, the N lanes widened to
// 64 bits, with Widen, MulW (32 x 32 -> 64, signed), AddW, SubW, OrW, AbsW, ShlW4, Hi and Lo (each
// lane's upper and lower 32 bits), Pair (two 32-bit lanes side by side), and Inverse (256 / the
// lane as a double, to float); LoadVertices (N vertices into lanes), Store4 and Store4x64 (four
// lanes' values side by side into each lane's record).

template <class V>
struct SetupOf {
    using I = typename V::I;
    using F = typename V::F;
    using W = typename V::W;
    static constexpr int N = V::N;
    static constexpr std::size_t kStride = sizeof(TriSetup);
    // The rows the records are written in: the edges, the box and the constant colours as three
    // rows of four 64-bit values, the flags as a row of four 32-bit values.
    static_assert(offsetof(TriSetup, dEx) == 0 && offsetof(TriSetup, dEy) == 24 &&
                  offsetof(TriSetup, e00) == 48 && offsetof(TriSetup, xo) == 72 &&
                  offsetof(TriSetup, yo) == 76 && offsetof(TriSetup, x1) == 80 &&
                  offsetof(TriSetup, y1) == 84 && offsetof(TriSetup, diffuse) == 88 &&
                  offsetof(TriSetup, specular) == 92);
    static_assert(offsetof(TriSetup, fits32) == 96 && offsetof(TriSetup, diffusePlanes) == 97 &&
                  offsetof(TriSetup, specularPlanes) == 98 &&
                  offsetof(TriSetup, constDiffuse) == 99 &&
                  offsetof(TriSetup, constSpecular) == 100 &&
                  offsetof(TriSetup, texelIsSource) == 101 && offsetof(TriSetup, blend) == 102 &&
                  offsetof(TriSetup, ctx) == 104);

    static char* Field(TriSetup* out, std::size_t offset) {
        return reinterpret_cast<char*>(out) + offset;
    }

    // A flag for byte `at` of a row: 1 where mask is set.
    static I Byte(I mask, int at) { return V::iand(mask, V::iset(1 << (8 * at))); }

    // Lane-wise: whether the 64-bit value is negative.
    static I Negative(const W& w) { return V::template srai<31>(V::Hi(w)); }

    struct Geometry {
        F x10, y10, x20, y20, inv, ox, oy;
    };
    struct PlaneOf {
        F a00, ddx, ddy;
    };
    // One attribute plane, as SetupTriangle computes it.
    static PlaneOf Plane(const Geometry& g, F a0, F a1, F a2) {
        const F d1 = V::fsub(a1, a0), d2 = V::fsub(a2, a0);
        const F ddx = V::fmul(V::fsub(V::fmul(d1, g.y20), V::fmul(d2, g.y10)), g.inv);
        const F ddy = V::fmul(V::fsub(V::fmul(d2, g.x10), V::fmul(d1, g.x20)), g.inv);
        return {V::fadd(V::fadd(a0, V::fmul(ddx, g.ox)), V::fmul(ddy, g.oy)), ddx, ddy};
    }

    static uint32_t Run(const DrawCtx& c, const LaneBatch& b, TriSetup* out) {
        const I zero = V::izero(), ones = V::iones();
        const typename V::Verts p0 = V::LoadVertices(b.v[0]), pa = V::LoadVertices(b.v[1]),
                                pb = V::LoadVertices(b.v[2]);
        const I x0 = p0.X, y0 = p0.Y, xa = pa.X, ya = pa.Y, xb = pb.X, yb = pb.Y;

        // The signed area, twice over, and the cull.
        const W area = V::SubW(V::MulW(V::Widen(V::isub(xa, x0)), V::Widen(V::isub(yb, y0))),
                               V::MulW(V::Widen(V::isub(ya, y0)), V::Widen(V::isub(xb, x0))));
        const I neg = Negative(area);
        const I flat = V::icmpeq(V::ior(V::Hi(area), V::Lo(area)), zero);
        I reject = flat;
        if (c.cull == Cull::Clockwise) reject = V::ior(reject, V::iandnot(V::ior(neg, flat), ones));
        if (c.cull == Cull::CounterClockwise) reject = V::ior(reject, neg);

        // Counter-clockwise triangles have their second and third vertices swapped.
        const I x1 = V::iblend(neg, xa, xb), x2 = V::iblend(neg, xb, xa);
        const I y1 = V::iblend(neg, ya, yb), y2 = V::iblend(neg, yb, ya);

        // The box, cut to the clip.
        const I minX = V::imin(V::imin(x0, xa), xb), maxX = V::imax(V::imax(x0, xa), xb);
        const I minY = V::imin(V::imin(y0, ya), yb), maxY = V::imax(V::imax(y0, ya), yb);
        const I round = V::iset(kSub - 1);
        const I xo = V::imax(V::template srai<kSubBits>(V::iadd(minX, round)), V::iset(c.clipL));
        const I xe = V::imin(V::template srai<kSubBits>(maxX), V::iset(c.clipR - 1));
        const I yo = V::imax(V::template srai<kSubBits>(V::iadd(minY, round)), V::iset(c.clipT));
        const I ye = V::imin(V::template srai<kSubBits>(maxY), V::iset(c.clipB - 1));
        reject = V::ior(reject, V::ior(V::icmpgt(xo, xe), V::icmpgt(yo, ye)));
        const I side = V::iset(1024 * kSub);
        const I tooLarge = V::ior(V::icmpgt(V::isub(maxX, minX), side),
                                  V::icmpgt(V::isub(maxY, minY), side));

        // The edges from p to q.
        const I xo16 = V::template slli<kSubBits>(xo), yo16 = V::template slli<kSubBits>(yo);
        struct Edge {
            W e, dx, dy;
        };
        auto edge = [&](I px, I py, I qx, I qy) {
            const I A = V::isub(py, qy), B = V::isub(qx, px);
            const I topLeft = V::ior(V::icmpgt(A, zero),
                                     V::iand(V::icmpeq(A, zero), V::icmpgt(B, zero)));
            const W wa = V::Widen(A), wb = V::Widen(B);
            // Less one off the edges that are not top-left: plus the widened 0 or -1.
            return Edge{V::AddW(V::AddW(V::MulW(wa, V::Widen(V::isub(xo16, px))),
                                        V::MulW(wb, V::Widen(V::isub(yo16, py)))),
                                V::Widen(V::iandnot(topLeft, ones))),
                        V::ShlW4(wa), V::ShlW4(wb)};
        };
        const Edge e0 = edge(x0, y0, x1, y1);
        const Edge e1 = edge(x1, y1, x2, y2);
        const Edge e2 = edge(x2, y2, x0, y0);
        V::Store4x64(Field(out, 0), kStride, e0.dx, e1.dx, e2.dx, e0.dy);
        V::Store4x64(Field(out, 32), kStride, e1.dy, e2.dy, e0.e, e1.e);

        // A box of at most 2 x 2 pixels must cover a pixel centre: some pixel inside all three
        // edges (their values or'ed are not negative).
        {
            const I w = V::isub(xe, xo), h = V::isub(ye, yo);
            const I one = V::iset(1);
            const I small = V::iandnot(V::ior(V::icmpgt(w, one), V::icmpgt(h, one)), ones);
            const I wide = V::icmpgt(w, zero), tall = V::icmpgt(h, zero);
            const W o00 = V::OrW(V::OrW(e0.e, e1.e), e2.e);
            const W o10 = V::OrW(V::OrW(V::AddW(e0.e, e0.dx), V::AddW(e1.e, e1.dx)),
                                 V::AddW(e2.e, e2.dx));
            const W o01 = V::OrW(V::OrW(V::AddW(e0.e, e0.dy), V::AddW(e1.e, e1.dy)),
                                 V::AddW(e2.e, e2.dy));
            const W o11 = V::OrW(
                V::OrW(V::AddW(V::AddW(e0.e, e0.dx), e0.dy), V::AddW(V::AddW(e1.e, e1.dx), e1.dy)),
                V::AddW(V::AddW(e2.e, e2.dx), e2.dy));
            const I outside = V::iand(
                V::iand(Negative(o00), V::ior(Negative(o10), V::iandnot(wide, ones))),
                V::iand(V::ior(Negative(o01), V::iandnot(tall, ones)),
                        V::ior(Negative(o11), V::iandnot(V::iand(wide, tall), ones))));
            reject = V::ior(reject, V::iand(outside, small));
        }
        const uint32_t accepted = static_cast<uint32_t>(~V::movemask(reject)) & ((1u << b.n) - 1);

        // The colour fields, as SetColours sets them.
        I diffuse, specular, constDiffuse, constSpecular, opaque;
        if (c.gouraud) {
            diffuse = p0.color;
            specular = p0.specular;
            constDiffuse = V::iand(V::icmpeq(p0.color, pa.color), V::icmpeq(pa.color, pb.color));
            constSpecular = V::iand(V::icmpeq(p0.specular, pa.specular),
                                    V::icmpeq(pa.specular, pb.specular));
            opaque = V::iand(V::iand(p0.color, pa.color), pb.color);
        } else {
            diffuse = V::iload(b.flatColor);
            specular = V::iload(b.flatSpecular);
            constDiffuse = constSpecular = ones;
            opaque = diffuse;
        }
        opaque = V::icmpeq(V::template srai<24>(opaque), ones);  // alpha 255
        const I sourceOpaque = c.sourceOpaqueIfDiffuse ? (c.alphaFromDiffuse ? opaque : ones)
                                                       : zero;
        const I blend = c.blend ? (c.opaqueOverwrites ? V::iandnot(sourceOpaque, ones) : ones)
                                : zero;
        const I texelIsSource =
            c.texelAlwaysSource
                ? ones
                : (c.texelSourceIfWhite ? V::iand(constDiffuse, V::icmpeq(diffuse, ones)) : zero);
        const I diffusePlanes = V::iandnot(constDiffuse, ones);
        const I specularPlanes = c.specular ? V::iandnot(constSpecular, ones) : zero;
        const int planeBits = V::movemask(V::ior(diffusePlanes, specularPlanes));
        V::Store4x64(Field(out, 64), kStride, e2.e, V::Pair(xo, yo), V::Pair(xe, ye),
                     V::Pair(diffuse, specular));
        // One byte a flag, 0 or 1, in the order of the record.
        const I fits = V::iandnot(tooLarge, ones);
        const I flags0 = V::ior(V::ior(Byte(fits, 0), Byte(diffusePlanes, 1)),
                                V::ior(Byte(specularPlanes, 2), Byte(constDiffuse, 3)));
        const I flags1 = V::ior(V::ior(Byte(constSpecular, 0), Byte(texelIsSource, 1)),
                                Byte(blend, 2));
        V::Store4(Field(out, 96), kStride, V::asf(flags0), V::asf(flags1), V::asf(zero),
                  V::asf(zero));

        // The planes of z, q, u and v, each lane's four side by side.
        const F sixteenth = V::fset(1.0f / kSub);
        Geometry g;
        g.x10 = V::fmul(V::cvtf(V::isub(x1, x0)), sixteenth);
        g.y10 = V::fmul(V::cvtf(V::isub(y1, y0)), sixteenth);
        g.x20 = V::fmul(V::cvtf(V::isub(x2, x0)), sixteenth);
        g.y20 = V::fmul(V::cvtf(V::isub(y2, y0)), sixteenth);
        g.inv = V::Inverse(V::AbsW(area));
        g.ox = V::fsub(V::cvtf(xo), V::fmul(V::cvtf(x0), sixteenth));
        g.oy = V::fsub(V::cvtf(yo), V::fmul(V::cvtf(y0), sixteenth));
        PlaneOf planes[4];
        for (int attr = kZ; attr <= kV; ++attr)
            planes[attr] = Plane(g, p0.a[attr], V::fblend(neg, pa.a[attr], pb.a[attr]),
                                 V::fblend(neg, pb.a[attr], pa.a[attr]));
        V::Store4(Field(out, offsetof(TriSetup, a00)), kStride, planes[0].a00, planes[1].a00,
                  planes[2].a00, planes[3].a00);
        V::Store4(Field(out, offsetof(TriSetup, ddx)), kStride, planes[0].ddx, planes[1].ddx,
                  planes[2].ddx, planes[3].ddx);
        V::Store4(Field(out, offsetof(TriSetup, ddy)), kStride, planes[0].ddy, planes[1].ddy,
                  planes[2].ddy, planes[3].ddy);

        // The colour planes, lane by lane into the records that have them.
        alignas(32) float colour[3][kSB - kR + 1][N];
        if (b.colourPlanes) {
            // Colour channels: red, green, blue, alpha are bytes 2, 1, 0, 3.
            static constexpr int kByte[] = {2, 1, 0, 3, 2, 1, 0};
            const I byteMask = V::iset(0xFF);
            const I diffuse[3] = {p0.color, V::iblend(neg, pa.color, pb.color),
                                  V::iblend(neg, pb.color, pa.color)};
            const I specular[3] = {p0.specular, V::iblend(neg, pa.specular, pb.specular),
                                   V::iblend(neg, pb.specular, pa.specular)};
            for (int attr = kR; attr <= kSB; ++attr) {
                const I(&src)[3] = attr >= kSR ? specular : diffuse;
                const int shift = 8 * kByte[attr - kR];
                F ch[3];
                for (int j = 0; j < 3; ++j)
                    ch[j] = V::cvtf(V::iand(V::srl(src[j], shift), byteMask));
                const PlaneOf pl = Plane(g, ch[0], ch[1], ch[2]);
                V::fstore(colour[0][attr - kR], pl.a00);
                V::fstore(colour[1][attr - kR], pl.ddx);
                V::fstore(colour[2][attr - kR], pl.ddy);
            }
        }

        // The colour planes of the records that have them, lane by lane.
        if (b.colourPlanes) {
            for (uint32_t bits = accepted & planeBits; bits != 0; bits &= bits - 1) {
                const int k = std::countr_zero(bits);
                TriSetup& t = out[k];
                int k0, k1;
                ColourPlanes(t, k0, k1);
                for (int i = k0; i <= k1; ++i) {
                    t.a00[i] = colour[0][i - kR][k];
                    t.ddx[i] = colour[1][i - kR][k];
                    t.ddy[i] = colour[2][i - kR][k];
                }
            }
        }
        return accepted;
    }
};
