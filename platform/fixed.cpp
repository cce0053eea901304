/*
 * Arithmetic on fixed-point numbers with 8 fraction bits (256 stands for 1.0) and on angles of 256
 * steps to the turn. The cosine table is computed at compile time, sines are read from it a
 * quarter turn back, and rotations and bounding boxes combine its entries through fixmul. Squares,
 * cubes and fixmul wrap at 32 bits instead of overflowing. Only the path interpolation works in
 * floats at run time.
 */
#include "platform/fixed.h"

#include <array>
#include <numbers>

namespace {

constexpr int COS_SERIES_TERMS = 20;
constexpr int LOW_BYTE = 0xFF;

// Products and sums wrap in 32 bits, as two's complement hardware does.
int32_t wrapMul(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
int32_t wrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// Taylor series, each term made from the one before: 1, -x^2/2, x^4/24 and so on.
constexpr double cosSeries(double x) {
    double term = 1.0;
    double sum = 1.0;
    for (int n = 1; n <= COS_SERIES_TERMS; ++n) {
        term *= -x * x / ((2 * n - 1) * (2 * n));
        sum += term;
    }
    return sum;
}

// Built from the first quadrant by symmetry, so the quarter and half turns come out exact.
constexpr std::array<int32_t, ANGLE_FULL_TURN> buildCosTable() {
    std::array<int32_t, ANGLE_FULL_TURN> table{};
    for (int i = 0; i < ANGLE_QUARTER_TURN; ++i) {
        const double angle = 2.0 * std::numbers::pi * i / ANGLE_FULL_TURN;
        // The cast cuts towards zero: step 32 gives 0.7071 * 256 = 181.02, stored as 181 at 32 and
        // 224 and as -181 at 96 and 160.
        const int32_t value = static_cast<int32_t>(FIXED_ONE * cosSeries(angle));
        table[i] = value;
        table[ANGLE_HALF_TURN - i] = -value;
        table[ANGLE_HALF_TURN + i] = -value;
        // Step 0 has no mirror here: its index would be 256, one past the end.
        if (i > 0) table[ANGLE_FULL_TURN - i] = value;
    }
    table[ANGLE_QUARTER_TURN] = 0;
    table[ANGLE_HALF_TURN + ANGLE_QUARTER_TURN] = 0;
    return table;
}

constexpr std::array<int32_t, ANGLE_FULL_TURN> cosLUT = buildCosTable();

// Rotation of a point about the origin, in whatever scale the caller works in.
void rotateOffset(int dx, int dy, int angle, int* outX, int* outY) {
    const Fixed c = fixcos(angle);
    const Fixed s = fixsin(angle);
    *outX = wrapAdd(fixmul((dx << FIXED_SHIFT), c), fixmul((dy << FIXED_SHIFT), s)) >> FIXED_SHIFT;
    *outY = wrapAdd(fixmul((dx << FIXED_SHIFT), -s), fixmul((dy << FIXED_SHIFT), c)) >> FIXED_SHIFT;
}

}  // namespace

// Each factor is split into high * 256 + low, the high part keeping the sign. 1.5 * 2.5 is 384 *
// 640: 512 + 128 + 256 + 64 = 960, or 3.75. Results round down, so -1 * 128 gives -1, not 0.
Fixed fixmul(Fixed a, Fixed b) {
    // Unsigned terms wrap exactly as the signed ones would, without overflow traps.
    const uint32_t ah = a >> FIXED_SHIFT;
    const uint32_t bh = b >> FIXED_SHIFT;
    const uint32_t al = a & LOW_BYTE;
    const uint32_t bl = b & LOW_BYTE;
    return static_cast<int32_t>(((ah * bh) << FIXED_SHIFT) + ah * bl + al * bh +
                                ((al * bl) >> FIXED_SHIFT));
}

Fixed fixcos(int angle) {
    // The mask takes negative angles as well: -64 reads entry 192.
    return cosLUT[angle & ANGLE_MASK];
}

Fixed fixsin(int angle) {
    return fixcos(angle - ANGLE_QUARTER_TURN);
}

// Sets only x and y of out. At angle 64 a point 10 to the right of the centre lands on (cx, cy -
// 10).
void rotate(int x, int y, int cx, int cy, int angle, Rect* out) {
    int dx, dy;
    rotateOffset(x - cx, y - cy, angle, &dx, &dy);
    out->x = cx + dx;
    out->y = cy + dy;
}

void getBoundingBox(int x, int y, int w, int h, int cx, int cy, int angle, Rect* out) {
    const int cornersX[] = {x, x + w, x, x + w};
    const int cornersY[] = {y, y, y + h, y + h};
    Rect corner;
    rotate(cornersX[0], cornersY[0], cx, cy, angle, &corner);
    int left = corner.x, right = corner.x, top = corner.y, bottom = corner.y;
    for (int i = 1; i < 4; ++i) {
        rotate(cornersX[i], cornersY[i], cx, cy, angle, &corner);
        left = min(left, corner.x);
        right = max(right, corner.x);
        top = min(top, corner.y);
        bottom = max(bottom, corner.y);
    }
    out->x = left;
    out->y = top;
    out->w = right - left;
    out->h = bottom - top;
}

int sq(int x) {
    return wrapMul(x, x);
}
Fixed fixsq(Fixed x) {
    return fixmul(x, x);
}
int cube(int x) {
    return wrapMul(wrapMul(x, x), x);
}
Fixed fixcube(Fixed x) {
    return fixmul(fixmul(x, x), x);
}
int min(int a, int b) {
    return a < b ? a : b;
}
int max(int a, int b) {
    return a > b ? a : b;
}

// The squared distance, with no root taken: (0, 0) to (3, 4) gives 25, so compare it with a
// squared radius.
int distance(int x1, int y1, int x2, int y2) {
    return wrapAdd(sq(x1 - x2), sq(y1 - y2));
}

bool collidePointRect(Fixed px, Fixed py, Fixed cx, Fixed cy, int w, int h) {
    // Scaling before halving keeps the half pixel: a width of 5 gives 640, or 2.5 pixels. The left
    // and top edges are inside, the right and bottom ones outside.
    const Fixed hw = (w * FIXED_ONE) / 2;
    const Fixed hh = (h * FIXED_ONE) / 2;
    return cx - hw <= px && px < cx + hw && cy - hh <= py && py < cy + hh;
}

// Lagrange polynomial through the points, evaluated at t.
int interpolatePathFloat(int t, const float* xs, const float* ys, const int* ts, int n, int* out) {
    float sumX = 0;
    float sumY = 0;
    for (int i = 0; i < n; ++i) {
        // The weight is 1 at the point's own time and 0 at the others', so the path meets every
        // point. The times must all differ, as their differences are divisors.
        float weight = 1;
        for (int j = 0; j < n; ++j)
            if (j != i)
                weight =
                    (static_cast<float>(t - ts[j]) / static_cast<float>(ts[i] - ts[j])) * weight;
        sumX = xs[i] * weight + sumX;
        sumY = ys[i] * weight + sumY;
    }
    out[0] = static_cast<int>(sumX);
    out[1] = static_cast<int>(sumY);
    return t + 1;
}
