// SPDX-License-Identifier: MIT
// The matrix library and the navigation models: hand-computed values from
// their formulas, and properties that catch real faults.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <new>
#include <cstring>
#include <random>

#include "qrvmath.h"

// Counts allocations, to show that no routine allocates on its own.
static long allocations;
// Replaces the global operator new for the whole test binary, so every C++ allocation in the
// process is counted, including those made by the test framework. A zero-byte request asks malloc
// for one byte so that a successful call never returns null, and a failed malloc throws as the
// standard requires.
void* operator new(std::size_t n)
{
    allocations++;
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
// Both deletes free with std::free, to match the malloc above; the sized form must be replaced as
// well, or it could reach a library delete that never saw these blocks.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Default tolerance for ExpectNear and the rotation checks.
constexpr float kEps = 1e-5f;

// Wrapping the matrix in a struct lets it be returned from a function and copied by assignment, as
// in M alias = a.
struct M {
    QRV_Matrix m;
};

M Identity()
{
    M r;
    QRV_MakeIdentityMatrix(r.m);
    return r;
}

// All 16 entries are compared; an eps of 0 demands exact equality. Each failure reports its
// indices.
void ExpectNear(const QRV_Matrix a, const QRV_Matrix b, float eps = kEps)
{
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++)
            EXPECT_NEAR(a[i][j], b[i][j], eps) << "[" << i << "][" << j << "]";
}

// False at the first NaN or infinity in any of the 16 entries.
bool Finite(const QRV_Matrix a)
{
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++)
            if (!std::isfinite(a[i][j]))
                return false;
    return true;
}

// A random rigid motion: a rotation about a random axis, then a translation.
M RandomRigid(std::mt19937& rng)
{
    // Each axis component and each translation component lies in [-3, 3]; the mt19937 seed fixes
    // the sequence, so each run sees the same motions.
    std::uniform_real_distribution<float> u(-3, 3);
    QRV_Vector axis = {u(rng), u(rng), u(rng)}, t = {u(rng), u(rng), u(rng)};
    M r, tr;
    QRV_ArbitraryAxisToMatrix(r.m, axis, 1.0f);
    QRV_MakeTranslationMatrix(tr.m, t);
    // The product is the rotation followed by the translation, with the output aliasing the first
    // input, which ProductsAndPoints shows is allowed.
    QRV_Mult44x44(r.m, r.m, tr.m);
    return r;
}

TEST(Vectors, Normalize)
{
    struct Case {
        QRV_Vector in, out;
    } cases[] = {
        {{0.6f, 0.8f, 0}, {0.6f, 0.8f, 0}},
        {{0, 0, 0}, {0, 0, 0}},
        {{0.001f, 0, 0}, {0, 0, 0}},  // below the tolerance: zero, not a huge vector
        {{3, 0, 0}, {1, 0, 0}},
        {{0, -2, 0}, {0, -1, 0}},
    };
    for (const Case& c : cases) {
        QRV_Vector v;
        QRV_NormalizeVector(v, c.in);
        for (int i = 0; i < 3; i++)
            EXPECT_EQ(v[i], c.out[i]) << c.in[0] << "," << c.in[1];
    }
    QRV_Vector a = {1, 2, 3}, b = {4, 5, 6}, x;
    QRV_CrossProduct(x, a, b);
    EXPECT_EQ(x[0], -3);
    EXPECT_EQ(x[1], 6);
    EXPECT_EQ(x[2], -3);
    // Passes only if the inputs are read before any output is written: with a[0] already
    // overwritten to -3, a[1] would be 3*4 - (-3)*6 = 30, not 6.
    QRV_CrossProduct(a, a, b);  // the output may be an input
    EXPECT_EQ(a[1], 6);
    QRV_Vector v = {3, 4, 12};
    // 9 + 16 + 144 = 169, whose root is exactly 13.
    EXPECT_EQ(QRV_VectorLength(v), 13);
}

TEST(Matrices, ProductsAndPoints)
{
    M a, b, out;
    QRV_InitializeMatrix(a.m, 1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 1);
    QRV_MakeScaleMatrix(b.m, 2, 3, 4);
    // The scale's diagonal multiplies the columns of A: out[1][0] = 4*2, out[1][2] = 6*4 and
    // out[3][1] = 11*3.
    QRV_Mult44x44(out.m, a.m, b.m);
    EXPECT_EQ(out.m[1][0], 8);
    EXPECT_EQ(out.m[1][2], 24);
    EXPECT_EQ(out.m[3][1], 33);
    M alias = a;
    QRV_Mult44x44(alias.m, alias.m, b.m);  // out equal to A
    ExpectNear(alias.m, out.m, 0);
    alias = b;
    QRV_Mult44x44(alias.m, a.m, alias.m);  // out equal to B
    ExpectNear(alias.m, out.m, 0);

    QRV_Vector v = {1, 1, 1}, r;
    // A row vector times the upper 3x3 block: r[0] = 1 + 4 + 7 = 12.
    QRV_Mult13x33(r, v, a.m);
    EXPECT_EQ(r[0], 12);
    // The 1x4 product takes w as 1, which adds the translation row: 12 + 10 = 22.
    QRV_Mult14x44(r, v, a.m);
    EXPECT_EQ(r[0], 22);
    M p = a;
    p.m[0][3] = 1;  // w = 1 + 0 + 0 + 1
    // The full product divides by w, which is 2 here: 22 / 2 = 11.
    QRV_MultFull14x44(r, v, p.m);
    EXPECT_EQ(r[0], 11);
    EXPECT_EQ(QRV_MatrixDeterminant(b.m), 24);
}

TEST(Matrices, RotationsTurnRightHanded)
{
    const float a = 0.3f;
    M rx, ry, rz;
    QRV_MakeXRotationMatrix(rx.m, a);
    QRV_MakeYRotationMatrix(ry.m, a);
    QRV_MakeZRotationMatrix(rz.m, a);
    QRV_Vector y = {0, 1, 0}, z = {0, 0, 1}, x = {1, 0, 0}, r;
    // Rotating y by a about x gives (0, cos a, sin a), and likewise z toward x and x toward y, so
    // positive angles turn counterclockwise about each axis.
    QRV_Mult13x33(r, y, rx.m);
    EXPECT_NEAR(r[1], std::cos(a), kEps);
    EXPECT_NEAR(r[2], std::sin(a), kEps);
    QRV_Mult13x33(r, z, ry.m);
    EXPECT_NEAR(r[0], std::sin(a), kEps);
    QRV_Mult13x33(r, x, rz.m);
    EXPECT_NEAR(r[1], std::sin(a), kEps);

    // About (1, 0, 0) the axis rotation turns points by minus its angle.
    QRV_Vector axis = {0.5f, 0, 0};
    M arb, expect;
    // The axis length 0.5 times the factor 2 gives a turn of 1 radian, which comes out equal to an
    // x rotation of -1.
    QRV_ArbitraryAxisToMatrix(arb.m, axis, 2.0f);
    QRV_MakeXRotationMatrix(expect.m, -1.0f);
    ExpectNear(arb.m, expect.m);
    QRV_Vector tiny = {0.00005f, 0, 0};
    // An axis this short yields the exact identity even with a factor of 1e6, so the shortness is
    // judged before the factor is applied.
    QRV_ArbitraryAxisToMatrix(arb.m, tiny, 1e6f);
    ExpectNear(arb.m, Identity().m, 0);
}

TEST(Matrices, RigidMotionProperties)
{
    std::mt19937 rng(7);
    for (int i = 0; i < 200; i++) {
        M t = RandomRigid(rng), inv, product;
        // Inverse times original must be the identity within 1e-4 for each of the 200 motions.
        QRV_InvertMatrix(inv.m, t.m);
        QRV_Mult44x44(product.m, t.m, inv.m);
        ExpectNear(product.m, Identity().m, 1e-4f);

        QRV_Vector v = {1.5f, -2, 0.25f}, r;  // rotations keep lengths
        QRV_Mult13x33(r, v, t.m);
        EXPECT_NEAR(QRV_VectorLength(r), QRV_VectorLength(v), 1e-4f);

        M rot, tr, again;  // apart and together again
        // Splitting into rotation and translation and multiplying them again must rebuild the
        // motion, in the same order RandomRigid built it.
        QRV_GetRotationMatrix(rot.m, t.m);
        QRV_GetTranslationMatrix(tr.m, t.m);
        QRV_Mult44x44(again.m, rot.m, tr.m);
        ExpectNear(again.m, t.m, 1e-6f);
        EXPECT_NEAR(QRV_MatrixDeterminant(t.m), 1.0f, 1e-4f);
    }
    M scaled, inv, product;
    QRV_MakeScaleMatrix(scaled.m, 2, 2, 2);
    QRV_InvertMatrix(inv.m, scaled.m);
    QRV_Mult44x44(product.m, scaled.m, inv.m);
    // The inverse of a uniform scale of 2 is the scale itself, since only the 3x3 block is
    // transposed, so the product's corner is 2*2 = 4.
    EXPECT_EQ(product.m[0][0], 4) << "a scaled block is only transposed";
}

TEST(Matrices, ScaleAndParts)
{
    M m;
    QRV_InitializeMatrix(m.m, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1);
    // The output aliases the input; scaling touches the translation row but leaves m[3][3] at 1.
    QRV_ScaleMatrix(m.m, m.m, 2);
    EXPECT_EQ(m.m[3][0], 10) << "the translation row is scaled too";
    EXPECT_EQ(m.m[3][3], 1);
    EXPECT_EQ(QRV_GetMatrixScale(m.m), 2);
    M s;
    QRV_MakeScaleMatrix(s.m, 1, 2, 3);
    EXPECT_EQ(QRV_GetMatrixScale(s.m), 2);

    QRV_Vector t = {1, 2, 3};
    // Only row 3 is written; the diagonal entry s[2][2] = 3 stays.
    QRV_SetTranslationPartOfMatrix(s.m, t);
    EXPECT_EQ(s.m[3][2], 3);
    EXPECT_EQ(s.m[2][2], 3);
    M tt;
    QRV_TransposeMatrix(tt.m, s.m);
    EXPECT_EQ(tt.m[2][3], 3);
    float gl[16];
    // Row i, column j lands at i*4 + j: gl[14] holds m[3][2] and gl[10] holds m[2][2].
    QRV_MatrixConvertToGL(gl, s.m);
    EXPECT_EQ(gl[14], 3);
    EXPECT_EQ(gl[10], 3);
}

TEST(Matrices, OrthoNormalising)
{
    std::mt19937 rng(11);
    M rigid = RandomRigid(rng), same = rigid;
    // A return of 0 with a byte-for-byte equal block shows that an already orthonormal matrix
    // passes through without rounding changes.
    EXPECT_EQ(QRV_OrthoNormMatrix(same.m), 0);
    EXPECT_EQ(std::memcmp(same.m, rigid.m, sizeof same.m), 0) << "a sound block is left exactly";

    M doubled;
    QRV_ScaleMatrix(doubled.m, rigid.m, 2);
    doubled.m[3][0] = 5;
    // The doubled block is brought back to determinant 1 while the translation row keeps its 5.
    EXPECT_EQ(QRV_OrthoNormMatrix(doubled.m), 0);
    EXPECT_NEAR(QRV_MatrixDeterminant(doubled.m), 1, 1e-6f);
    EXPECT_EQ(doubled.m[3][0], 5) << "the translation is not touched";

    // Drift from many small turns is removed.
    M drift = Identity(), step;
    QRV_Vector axis = {0.3f, 0.2f, 0.1f};
    QRV_ArbitraryAxisToMatrix(step.m, axis, 0.01f);
    // Stretching one entry by 0.1 percent makes each step non-rigid, so 1000 products build up
    // both scale and skew for the function to remove.
    step.m[0][0] *= 1.001f;
    for (int i = 0; i < 1000; i++)
        QRV_Mult44x44(drift.m, drift.m, step.m);
    EXPECT_EQ(QRV_OrthoNormMatrix(drift.m), 0);
    EXPECT_NEAR(QRV_MatrixDeterminant(drift.m), 1, 1e-6f);

    // Degenerate blocks: a row of no length, parallel rows. No NaN follows.
    M zero = Identity(), parallel = Identity();
    zero.m[2][0] = zero.m[2][1] = zero.m[2][2] = 0;
    // Row 1 becomes (0, 0, 2), parallel to row 2, (0, 0, 1).
    parallel.m[1][0] = 0, parallel.m[1][1] = 0, parallel.m[1][2] = 2;
    for (M* d : {&zero, &parallel}) {
        // Both degenerate blocks return -1 and are reset to the exact identity instead of being
        // filled with NaN.
        EXPECT_EQ(QRV_OrthoNormMatrix(d->m), -1);
        ExpectNear(d->m, Identity().m, 0);
    }
}

TEST(Filter, KeepsTheDominantElement)
{
    float v[6] = {1, -7, 3, 7, 0, -2};
    // Every element but the one of largest magnitude is zeroed; 7 and -7 tie, and index 1 wins
    // because it comes first.
    QRV_HighValuePassFilter(v, 6);
    const float expect[6] = {0, -7, 0, 0, 0, 0};  // the first of equal magnitudes
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(v[i], expect[i]);
    // A count of zero must return without touching the array.
    QRV_HighValuePassFilter(v, 0);
}

TEST(Navigation, Perspective)
{
    M p;
    // With near 1 and far 101, m[2][2] is -(101 + 1) / 100 and m[3][2] is -2*101*1 / 100; m[0][0]
    // is the vertical value divided by the aspect of 2.
    QRV_PerspectiveToMatrix(p.m, 600, 2.0f, 1, 101);
    const float f = 1.0f / std::tan(30 * 3.1415927f / 180);
    EXPECT_NEAR(p.m[1][1], f, 1e-5f);
    EXPECT_NEAR(p.m[0][0], f / 2, 1e-5f);
    EXPECT_NEAR(p.m[2][2], -102.0f / 100, 1e-6f);
    EXPECT_NEAR(p.m[3][2], -2.0f * 101 / 100, 1e-6f);
    // With row vectors, the -1 in column 3 carries -z into w for the perspective divide.
    EXPECT_EQ(p.m[2][3], -1);
    EXPECT_EQ(p.m[3][3], 0);
    // Equal near and far planes would divide by zero, so the identity comes back instead.
    QRV_PerspectiveToMatrix(p.m, 600, 2.0f, 5, 5);
    ExpectNear(p.m, Identity().m, 0);
}

TEST(Navigation, KeepInClipVolume)
{
    struct Case {
        QRV_Vector in, out;
        int moved;
    } cases[] = {
        {{0, 0, -5}, {0, 0, -5}, 0},
        {{0, 0, -0.5f}, {0, 0, -1}, 0},  // onto the near plane alone: not counted
        {{0, 0, -500}, {0, 0, -100}, 1},
        {{0, 50, -10}, {0, 10, -10}, 1},  // 90 degrees: tan 45 = 1
        {{-50, 0, -10}, {-20, 0, -10}, 1},  // aspect 2
    };
    for (const Case& c : cases) {
        QRV_Vector p = {c.in[0], c.in[1], c.in[2]};
        // Field 90, aspect 2, near 1, far 100: at z = -10 the half height is 10 * tan 45 = 10 and
        // the half width twice that, 20; moving only onto the near plane returns 0.
        EXPECT_EQ(QRV_KeepInClipVolume(p, 90, 2, 1, 100), c.moved) << c.in[0] << " " << c.in[1] << " " << c.in[2];
        for (int i = 0; i < 3; i++)
            EXPECT_NEAR(p[i], c.out[i], 1e-3f) << i;
    }
}

TEST(Navigation, ClipZ)
{
    struct Case {
        QRV_Vector a, b;
        int result;
        QRV_Vector a2, b2;
    } cases[] = {
        {{0, 0, 1}, {1, 1, 2}, 1, {0, 0, 1}, {1, 1, 2}},       // inside: unchanged
        {{0, 0, 3}, {1, 1, 3}, 1, {0, 0, 3}, {1, 1, 3}},       // lying on the face
        {{0, 0, 4}, {1, 1, 5}, 0, {0, 0, 4}, {1, 1, 5}},       // wholly above
        {{0, 0, -1}, {1, 1, -2}, 0, {0, 0, -1}, {1, 1, -2}},   // wholly below
        {{0, 0, 5}, {2, 4, 1}, 1, {1, 2, 3}, {2, 4, 1}},       // through the top
        {{2, 4, -1}, {0, 0, 5}, 1, {5 / 3.f, 10 / 3.f, 0}, {2 / 3.f, 4 / 3.f, 3}},  // through both, in place
    };
    for (const Case& c : cases) {
        QRV_Vector a = {c.a[0], c.a[1], c.a[2]}, b = {c.b[0], c.b[1], c.b[2]};
        // The bounds are given as 3 then 0; the random check below gives them as -2 then 2, so
        // both orders are covered.
        EXPECT_EQ(QRV_ClipZ(a, b, 3, 0), c.result);
        for (int i = 0; i < 3; i++) {
            EXPECT_NEAR(a[i], c.a2[i], 1e-6f) << c.a[2] << " " << c.b[2];
            EXPECT_NEAR(b[i], c.b2[i], 1e-6f) << c.a[2] << " " << c.b[2];
        }
    }
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(-10, 10);
    for (int i = 0; i < 500; i++) {
        QRV_Vector a = {u(rng), u(rng), u(rng)}, b = {u(rng), u(rng), u(rng)};
        if (!QRV_ClipZ(a, b, -2, 2))
            continue;
        // Any segment the clip keeps must lie within the bounds, allowing for rounding.
        for (float z : {a[2], b[2]})
            EXPECT_TRUE(z >= -2 - 1e-4f && z <= 2 + 1e-4f) << z;
    }
}

TEST(Navigation, GridSnap)
{
    M rot, snapped, twice;
    QRV_MakeZRotationMatrix(rot.m, 30 * 3.1415927f / 180);
    rot.m[3][0] = 2.5f, rot.m[3][1] = -2.5f, rot.m[3][2] = 0.49f;
    // A 30-degree turn snaps to no turn; the translation rounds 2.5 to 3, -2.5 to -3 and 0.49 to
    // 0, so halves go away from zero.
    QRV_GridSnapMatrix(snapped.m, rot.m);
    M expect = Identity();
    expect.m[3][0] = 3, expect.m[3][1] = -3, expect.m[3][2] = 0;
    ExpectNear(snapped.m, expect.m, 0);
    // Snapping an already snapped matrix changes nothing.
    QRV_GridSnapMatrix(twice.m, snapped.m);
    ExpectNear(twice.m, snapped.m, 0);

    QRV_MakeZRotationMatrix(rot.m, 60 * 3.1415927f / 180);
    // 60 degrees is nearer to a quarter turn than to none, so it snaps to 90.
    QRV_GridSnapMatrix(snapped.m, rot.m);
    M quarter;
    QRV_MakeZRotationMatrix(quarter.m, 3.1415927f / 2);
    ExpectNear(snapped.m, quarter.m, 1e-6f);
}

// Counts calls of the QRV_BallReleased hook.
int released;
void Released() { released++; }

TEST(Navigation, ObjectModel)
{
    QRV_MotionState* state = nullptr;
    QRV_BallReleased = Released;
    M c = Identity(), out;
    QRV_Vector pivot = {0, 0, 0};
    float still[7] = {0, 0, 0, 0, 0, 0, 16};
    // A still reading returns 0, calls the hook once, leaves the matrix as it was and allocates
    // the state the later calls reuse.
    EXPECT_EQ(QRV_Object(out.m, still, c.m, pivot, 0, &state), 0);
    EXPECT_EQ(released, 1);
    ASSERT_NE(state, nullptr);
    ExpectNear(out.m, c.m, 0);

    float move[7] = {1000, -500, 250, 0, 0, 0, 1000};
    // Each of the first three values is divided by the seventh, 1000, and z changes sign: 250
    // gives -0.25.
    EXPECT_EQ(QRV_Object(out.m, move, c.m, pivot, 0, &state), 1);
    EXPECT_NEAR(out.m[3][0], 1.0f, 1e-6f);
    EXPECT_NEAR(out.m[3][1], -0.5f, 1e-6f);
    EXPECT_NEAR(out.m[3][2], -0.25f, 1e-6f);

    // Zoom: a push shrinks the scale and the depth is reset.
    M far = Identity();
    far.m[3][2] = -7;
    float push[7] = {0, 0, 1000, 0, 0, 0, 1000};
    QRV_Object(out.m, push, far.m, pivot, 1, &state);
    EXPECT_NEAR(QRV_GetMatrixScale(out.m), 0.9f, 1e-5f);
    EXPECT_EQ(out.m[3][2], 0);

    // A twist about z: m[5] is negated in the caller's array.
    float twist[7] = {0, 0, 0, 0, 0, 1000, 1000};
    QRV_Object(out.m, twist, c.m, pivot, 0, &state);
    EXPECT_EQ(twist[5], -1000);
    EXPECT_NEAR(QRV_MatrixDeterminant(out.m), 1, 1e-5f);

    // A matrix of no size gives no NaN.
    M none{};
    // An all-zero matrix has no scale to divide by; the output must still hold no NaN or infinity.
    QRV_Object(out.m, move, none.m, pivot, 0, &state);
    EXPECT_TRUE(Finite(out.m));
    std::free(state);
    // Cleared so later tests do not call Released.
    QRV_BallReleased = nullptr;
}

TEST(Navigation, ObjectModelCompensatesAMovedPivot)
{
    QRV_MotionState* state = nullptr;
    M c = Identity(), out;
    QRV_Vector p1 = {0, 0, 0}, p2 = {3, 0, 0};
    float still[7] = {0, 0, 0, 0, 0, 0, 16};
    QRV_Object(out.m, still, c.m, p1, 0, &state);
    // Changing the pivot between two still readings must not shift the object.
    QRV_Object(out.m, still, c.m, p2, 0, &state);
    ExpectNear(out.m, c.m, 1e-6f);  // no motion: no change, wherever the pivot is
    float turn[7] = {0, 0, 0, 0, 1000, 0, 1000};  // about y, through the pivot
    QRV_Object(out.m, turn, c.m, p2, 0, &state);
    QRV_Vector onPivot = {3, 0, 0}, moved;
    // A point on the pivot must stay put under a turn about y through it.
    QRV_Mult14x44(moved, onPivot, out.m);
    EXPECT_NEAR(moved[0], 3, 1e-5f);
    EXPECT_NEAR(moved[2], 0, 1e-5f);
    std::free(state);
}

TEST(Navigation, OrbitLimits)
{
    QRV_MotionState* state = nullptr;
    M c = Identity(), out;
    // The eye starts 10 units from the centre along z.
    c.m[3][2] = -10;
    QRV_Vector centre = {0, 0, 0}, up = {0, 2, 0};
    float tilt[7] = {0, 30000, 0, 0, 0, 0, 1000};
    for (int i = 0; i < 200; i++) {
        QRV_Orbit(out.m, tilt, c.m, centre, up, 0, &state);
        QRV_CopyMatrix(c.m, out.m);
    }
    EXPECT_EQ(up[1], 1) << "the up vector is normalised in place";
    float e, a, d;
    // Reads elevation, azimuth and distance back from the resulting matrix, using the state kept
    // across calls.
    QRV_OrbitParametersFromMatrix(&e, &a, &d, out.m, centre, state);
    EXPECT_LE(std::fabs(e), 1.5533430f + 1e-5f);
    EXPECT_TRUE(Finite(out.m));

    float spin[7] = {30000, 0, 0, 0, 0, 0, 1000};
    for (int i = 0; i < 200; i++) {
        QRV_Orbit(out.m, spin, c.m, centre, up, 0, &state);
        QRV_CopyMatrix(c.m, out.m);
        QRV_OrbitParametersFromMatrix(&e, &a, &d, out.m, centre, state);
        ASSERT_LE(std::fabs(a), 3.1415927f + 1e-4f);
    }
    EXPECT_LE(d, 0) << "the centre is never behind the eye";
    // The state's view direction is row 2 of the last output, exactly.
    EXPECT_NEAR(state->viewDir[0], out.m[2][0], 0);
    std::free(state);
}

TEST(Navigation, NoRoutineAllocates)
{
    QRV_MotionState* state = nullptr;
    M c = Identity(), out;
    QRV_Vector p = {1, 2, 3}, up = {0, 1, 0}, a = {0, 0, 5}, b = {0, 0, -5};
    float motion[7] = {10, 20, 30, 40, 50, 60, 16};
    // This first call makes the state, so it runs before the count is taken.
    QRV_Object(out.m, motion, c.m, p, 0, &state);  // the state is made here, once
    // The counter sees only operator new, so the loop checks that no routine below makes a C++
    // allocation in any of its 100 passes.
    const long before = allocations;
    for (int i = 0; i < 100; i++) {
        QRV_Object(out.m, motion, c.m, p, i % 2, &state);
        QRV_Orbit(out.m, motion, c.m, p, up, i % 2, &state);
        QRV_GridSnapMatrix(out.m, out.m);
        QRV_OrthoNormMatrix(out.m);
        QRV_PerspectiveToMatrix(out.m, 450, 1.3f, 1, 100);
        QRV_KeepInClipVolume(p, 45, 1.3f, 1, 100);
        QRV_ClipZ(a, b, -1, 1);
    }
    EXPECT_EQ(allocations, before);
    std::free(state);
}

}  // namespace
