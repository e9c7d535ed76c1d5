// Packed 4-byte pixels to limited-range BT.709 I420 with the fixed-point sums of yuv.ts (16 fraction
// bits), so that both give the same bytes; eight pixels of two rows at a time. Built for WebAssembly
// with SIMD (see cWasm.mjs); uses no memory of its own beyond what the caller hands it.
#include <stdint.h>
#include <wasm_simd128.h>

// Y = 16 + 219/255 (Kr R + Kg G + Kb B); Cb, Cr = 128 + 224/255 (B or R − Y′) / (2 (1 − Kb or Kr)).
enum {
    Y_R = 11966, Y_G = 40254, Y_B = 4064,
    U_R = -6596, U_G = -22189, U_B = 28784,
    V_R = 28784, V_G = -26145, V_B = -2639,
};
#define Y_BASE ((16 << 16) + (1 << 15))
#define C_BASE4 (((128 << 16) + (1 << 15)) << 2)

static inline int32_t chan(uint32_t p, int shift) { return (int32_t)((p >> shift) & 255); }

static inline uint8_t luma(uint32_t p, int rs, int bs) {
    return (uint8_t)((Y_BASE + Y_R * chan(p, rs) + Y_G * chan(p, 8) + Y_B * chan(p, bs)) >> 16);
}

// One 2 × 2 block (x2, y2 repeat x, y at an odd edge), as yuv.ts does it.
static void block(const uint32_t* px, int W, int x, int y, int x2, int y2, int rs, int bs, uint8_t* yp,
                  uint8_t* up, uint8_t* vp) {
    uint32_t a = px[y * W + x], b = px[y * W + x2], c = px[y2 * W + x], d = px[y2 * W + x2];
    yp[y * W + x] = luma(a, rs, bs);
    yp[y * W + x2] = luma(b, rs, bs);
    yp[y2 * W + x] = luma(c, rs, bs);
    yp[y2 * W + x2] = luma(d, rs, bs);
    int32_t r = chan(a, rs) + chan(b, rs) + chan(c, rs) + chan(d, rs);
    int32_t g = chan(a, 8) + chan(b, 8) + chan(c, 8) + chan(d, 8);
    int32_t bl = chan(a, bs) + chan(b, bs) + chan(c, bs) + chan(d, bs);
    *up = (uint8_t)((C_BASE4 + U_R * r + U_G * g + U_B * bl) >> 18);
    *vp = (uint8_t)((C_BASE4 + V_R * r + V_G * g + V_B * bl) >> 18);
}

static inline v128_t lumas(v128_t p, v128_t m, int rs, int bs) {
    v128_t r = wasm_v128_and(wasm_u32x4_shr(p, rs), m);
    v128_t g = wasm_v128_and(wasm_u32x4_shr(p, 8), m);
    v128_t b = wasm_v128_and(wasm_u32x4_shr(p, bs), m);
    v128_t s = wasm_i32x4_add(wasm_i32x4_splat(Y_BASE), wasm_i32x4_mul(r, wasm_i32x4_splat(Y_R)));
    s = wasm_i32x4_add(s, wasm_i32x4_mul(g, wasm_i32x4_splat(Y_G)));
    s = wasm_i32x4_add(s, wasm_i32x4_mul(b, wasm_i32x4_splat(Y_B)));
    return wasm_i32x4_shr(s, 16);
}

// Sums of horizontal pixel pairs of one channel over eight pixels of two rows: four block sums.
static inline v128_t pairs(v128_t a0, v128_t a1, v128_t b0, v128_t b1, v128_t m, int shift) {
    v128_t ra0 = wasm_v128_and(wasm_u32x4_shr(a0, shift), m), ra1 = wasm_v128_and(wasm_u32x4_shr(a1, shift), m);
    v128_t rb0 = wasm_v128_and(wasm_u32x4_shr(b0, shift), m), rb1 = wasm_v128_and(wasm_u32x4_shr(b1, shift), m);
    v128_t top = wasm_i32x4_add(wasm_i32x4_shuffle(ra0, ra1, 0, 2, 4, 6), wasm_i32x4_shuffle(ra0, ra1, 1, 3, 5, 7));
    v128_t bot = wasm_i32x4_add(wasm_i32x4_shuffle(rb0, rb1, 0, 2, 4, 6), wasm_i32x4_shuffle(rb0, rb1, 1, 3, 5, 7));
    return wasm_i32x4_add(top, bot);
}

static inline v128_t chroma(v128_t r, v128_t g, v128_t b, int32_t kr, int32_t kg, int32_t kb) {
    v128_t s = wasm_i32x4_add(wasm_i32x4_splat(C_BASE4), wasm_i32x4_mul(r, wasm_i32x4_splat(kr)));
    s = wasm_i32x4_add(s, wasm_i32x4_mul(g, wasm_i32x4_splat(kg)));
    s = wasm_i32x4_add(s, wasm_i32x4_mul(b, wasm_i32x4_splat(kb)));
    return wasm_i32x4_shr(s, 18);
}

static inline v128_t bytes(v128_t a, v128_t b, v128_t c, v128_t d) {
    return wasm_u8x16_narrow_i16x8(wasm_i16x8_narrow_i32x4(a, b), wasm_i16x8_narrow_i32x4(c, d));
}

// `src`: W × H pixels, red in byte 0 (bgr = 0) or byte 2 (bgr = 1); `out`: the I420 frame.
__attribute__((export_name("i420")))
void i420(const uint32_t* src, int W, int H, int bgr, uint8_t* out) {
    const int rs = bgr ? 16 : 0, bs = bgr ? 0 : 16;
    const int cw = (W + 1) / 2, ch = (H + 1) / 2;
    uint8_t* yp = out;
    uint8_t* up = out + W * H;
    uint8_t* vp = up + cw * ch;
    const v128_t m = wasm_i32x4_splat(255);
    for (int y = 0; y < H; y += 2) {
        const int y2 = y + 1 < H ? y + 1 : y;
        const uint32_t* s1 = src + y * W;
        const uint32_t* s2 = src + y2 * W;
        uint8_t* u = up + (y / 2) * cw;
        uint8_t* v = vp + (y / 2) * cw;
        int x = 0;
        for (; x + 8 <= W; x += 8) {
            v128_t a0 = wasm_v128_load(s1 + x), a1 = wasm_v128_load(s1 + x + 4);
            v128_t b0 = wasm_v128_load(s2 + x), b1 = wasm_v128_load(s2 + x + 4);
            v128_t yy = bytes(lumas(a0, m, rs, bs), lumas(a1, m, rs, bs), lumas(b0, m, rs, bs), lumas(b1, m, rs, bs));
            wasm_v128_store64_lane(yp + y * W + x, yy, 0);
            if (y2 != y) wasm_v128_store64_lane(yp + y2 * W + x, yy, 1);
            v128_t r = pairs(a0, a1, b0, b1, m, rs), g = pairs(a0, a1, b0, b1, m, 8), b = pairs(a0, a1, b0, b1, m, bs);
            v128_t uv = bytes(chroma(r, g, b, U_R, U_G, U_B), chroma(r, g, b, V_R, V_G, V_B), m, m);
            wasm_v128_store32_lane(u + x / 2, uv, 0);
            wasm_v128_store32_lane(v + x / 2, uv, 1);
        }
        for (; x < W; x += 2) block(src, W, x, y, x + 1 < W ? x + 1 : x, y2, rs, bs, yp, u + x / 2, v + x / 2);
    }
}
