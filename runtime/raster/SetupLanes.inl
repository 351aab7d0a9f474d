// Triangle set-up in lanes, written once over a lane type V that SetupLanesSse2.cpp (4 lanes) and
// SetupLanesAvx2.cpp (8 lanes) define. Included inside an anonymous namespace after V.
//
// Each step is SetupTriangle's, operation for operation: the integer edge functions in 64 bits
// (products of 32-bit differences), the floats in the same order with the same roundings, the
// one double division done as doubles. Lanes SetupTriangle would reject are computed all the
// same and dropped at the end. Vertex coordinates lie within the guard limit (2^26 sixteenths)
// and the clip within 2^22 pixels, so every 32-bit difference below is exact.
//
// V gives: I (N int32 lanes) and F (N floats) with their loads, stores and arithmetic; W, the N
// lanes widened to 64 bits, with Widen, MulW (32 x 32 -> 64, signed), AddW, SubW, OrW, AbsW,
// ShlW4, Hi (each lane's upper 32 bits), StoreW, and Inverse (256 / the lane as a double, to
// float).

template <class V>
struct SetupOf {
    using I = typename V::I;
    using F = typename V::F;
    using W = typename V::W;
    static constexpr int N = V::N;

    // Lane-wise: whether the 64-bit value is negative.
    static I Negative(const W& w) { return V::template srai<31>(V::Hi(w)); }

    // One attribute plane, as SetupTriangle computes it.
    struct Geometry {
        F x10, y10, x20, y20, inv, ox, oy;
    };
    static void Plane(const Geometry& g, F a0, F a1, F a2, int attr, LaneResult& r) {
        const F d1 = V::fsub(a1, a0), d2 = V::fsub(a2, a0);
        const F ddx = V::fmul(V::fsub(V::fmul(d1, g.y20), V::fmul(d2, g.y10)), g.inv);
        const F ddy = V::fmul(V::fsub(V::fmul(d2, g.x10), V::fmul(d1, g.x20)), g.inv);
        V::fstore(r.ddx[attr], ddx);
        V::fstore(r.ddy[attr], ddy);
        V::fstore(r.a00[attr], V::fadd(V::fadd(a0, V::fmul(ddx, g.ox)), V::fmul(ddy, g.oy)));
    }

    static void Run(const DrawCtx& c, const LaneBatch& b, LaneResult& r) {
        const I zero = V::izero(), ones = V::iones();
        const I x0 = V::iload(b.X[0]), y0 = V::iload(b.Y[0]);
        const I xa = V::iload(b.X[1]), ya = V::iload(b.Y[1]);
        const I xb = V::iload(b.X[2]), yb = V::iload(b.Y[2]);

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
        V::istore(r.xo, xo);
        V::istore(r.yo, yo);
        V::istore(r.x1, xe);
        V::istore(r.y1, ye);
        const I side = V::iset(1024 * kSub);
        V::istore(r.fits32, V::iandnot(V::ior(V::icmpgt(V::isub(maxX, minX), side),
                                              V::icmpgt(V::isub(maxY, minY), side)),
                                       ones));

        // The edges from p to q.
        const I xo16 = V::template slli<kSubBits>(xo), yo16 = V::template slli<kSubBits>(yo);
        W e[3], ex[3], ey[3];
        auto edge = [&](int i, I px, I py, I qx, I qy) {
            const I A = V::isub(py, qy), B = V::isub(qx, px);
            const I topLeft = V::ior(V::icmpgt(A, zero), V::iand(V::icmpeq(A, zero),
                                                                  V::icmpgt(B, zero)));
            const W wa = V::Widen(A), wb = V::Widen(B);
            ex[i] = V::ShlW4(wa);
            ey[i] = V::ShlW4(wb);
            // Less one off the top-left edges: plus the widened 0 or -1.
            e[i] = V::AddW(V::AddW(V::MulW(wa, V::Widen(V::isub(xo16, px))),
                                   V::MulW(wb, V::Widen(V::isub(yo16, py)))),
                           V::Widen(V::iandnot(topLeft, ones)));
            V::StoreW(r.dEx[i], ex[i]);
            V::StoreW(r.dEy[i], ey[i]);
            V::StoreW(r.e00[i], e[i]);
        };
        edge(0, x0, y0, x1, y1);
        edge(1, x1, y1, x2, y2);
        edge(2, x2, y2, x0, y0);

        // A box of at most 2 x 2 pixels must cover a pixel centre.
        {
            const I w = V::isub(xe, xo), h = V::isub(ye, yo);
            const I one = V::iset(1);
            const I small = V::iandnot(V::ior(V::icmpgt(w, one), V::icmpgt(h, one)), ones);
            const I wide = V::icmpgt(w, zero), tall = V::icmpgt(h, zero);
            auto inside = [&](int i, int j) {
                W o[3];
                for (int k = 0; k < 3; ++k) {
                    o[k] = e[k];
                    if (i) o[k] = V::AddW(o[k], ex[k]);
                    if (j) o[k] = V::AddW(o[k], ey[k]);
                }
                return V::iandnot(Negative(V::OrW(V::OrW(o[0], o[1]), o[2])), ones);
            };
            const I covered =
                V::ior(V::ior(inside(0, 0), V::iand(inside(1, 0), wide)),
                       V::ior(V::iand(inside(0, 1), tall), V::iand(inside(1, 1), V::iand(wide, tall))));
            reject = V::ior(reject, V::iandnot(covered, small));
        }
        r.accepted = static_cast<uint32_t>(~V::movemask(reject)) & ((1u << b.n) - 1);

        // The planes.
        const F sixteenth = V::fset(1.0f / kSub);
        Geometry g;
        g.x10 = V::fmul(V::cvtf(V::isub(x1, x0)), sixteenth);
        g.y10 = V::fmul(V::cvtf(V::isub(y1, y0)), sixteenth);
        g.x20 = V::fmul(V::cvtf(V::isub(x2, x0)), sixteenth);
        g.y20 = V::fmul(V::cvtf(V::isub(y2, y0)), sixteenth);
        g.inv = V::Inverse(V::AbsW(area));
        g.ox = V::fsub(V::cvtf(xo), V::fmul(V::cvtf(x0), sixteenth));
        g.oy = V::fsub(V::cvtf(yo), V::fmul(V::cvtf(y0), sixteenth));
        for (int attr = kZ; attr <= kV; ++attr) {
            const F a1 = V::fload(b.a[1][attr]), a2 = V::fload(b.a[2][attr]);
            Plane(g, V::fload(b.a[0][attr]), V::fblend(neg, a1, a2), V::fblend(neg, a2, a1), attr,
                  r);
        }
        if (!b.colourPlanes) return;
        // Colour channels: red, green, blue, alpha are bytes 2, 1, 0, 3.
        static constexpr int kByte[] = {2, 1, 0, 3, 2, 1, 0};
        const I byteMask = V::iset(0xFF);
        I col[2][3];
        for (int s = 0; s < 2; ++s) {
            const uint32_t(&src)[3][kMaxLanes] = s ? b.specular : b.color;
            const I c1 = V::iload(reinterpret_cast<const int32_t*>(src[1])),
                    c2 = V::iload(reinterpret_cast<const int32_t*>(src[2]));
            col[s][0] = V::iload(reinterpret_cast<const int32_t*>(src[0]));
            col[s][1] = V::iblend(neg, c1, c2);
            col[s][2] = V::iblend(neg, c2, c1);
        }
        for (int attr = kR; attr <= kSB; ++attr) {
            const I(&src)[3] = col[attr >= kSR ? 1 : 0];
            const int shift = 8 * kByte[attr - kR];
            F ch[3];
            for (int j = 0; j < 3; ++j) ch[j] = V::cvtf(V::iand(V::srl(src[j], shift), byteMask));
            Plane(g, ch[0], ch[1], ch[2], attr, r);
        }
    }
};
