// SPDX-License-Identifier: MIT
/* Qorvane 3D math library: 4x4 matrices and 3-vectors for turning Kinetrope
 * motion into transformations, and navigation models built on them.
 *
 * Matrices hold 16 floats row by row (m[r][c]); points are row vectors
 * multiplied from the left, so the translation sits in row 3 and A x B
 * applies A first. The layout is the one OpenGL takes. Angles are radians.
 * Every routine computes its result before storing it: an output may be
 * one of the inputs. Outputs come first. */
#ifndef QRVMATH_H
#define QRVMATH_H

#ifdef __cplusplus
extern "C" {
#endif

typedef float QRV_Matrix[4][4];
typedef float QRV_Vector[3];

/* ---- matrices and vectors ---- */
void QRV_MakeIdentityMatrix(QRV_Matrix m);
void QRV_CopyMatrix(QRV_Matrix dst, const QRV_Matrix src);
void QRV_InitializeMatrix(QRV_Matrix m, float m00, float m01, float m02, float m03, float m10, float m11, float m12,
                          float m13, float m20, float m21, float m22, float m23, float m30, float m31, float m32,
                          float m33);
void QRV_Mult44x44(QRV_Matrix out, const QRV_Matrix a, const QRV_Matrix b);
void QRV_Mult13x33(QRV_Vector out, const QRV_Vector v, const QRV_Matrix m);      /* a direction */
void QRV_Mult14x44(QRV_Vector out, const QRV_Vector v, const QRV_Matrix m);      /* a point */
void QRV_MultFull14x44(QRV_Vector out, const QRV_Vector v, const QRV_Matrix m);  /* a point, divided by w */
void QRV_CrossProduct(QRV_Vector out, const QRV_Vector a, const QRV_Vector b);
float QRV_VectorLength(const QRV_Vector v);
void QRV_NormalizeVector(QRV_Vector out, const QRV_Vector v);
void QRV_MakeScaleMatrix(QRV_Matrix m, float sx, float sy, float sz);
void QRV_ScaleMatrix(QRV_Matrix out, const QRV_Matrix in, float s);
void QRV_MakeTranslationMatrix(QRV_Matrix m, const QRV_Vector t);
void QRV_SetTranslationPartOfMatrix(QRV_Matrix m, const QRV_Vector t);
void QRV_GetTranslationMatrix(QRV_Matrix out, const QRV_Matrix in);
void QRV_GetRotationMatrix(QRV_Matrix out, const QRV_Matrix in);
float QRV_GetMatrixScale(const QRV_Matrix m);
void QRV_MakeXRotationMatrix(QRV_Matrix m, float angle);
void QRV_MakeYRotationMatrix(QRV_Matrix m, float angle);
void QRV_MakeZRotationMatrix(QRV_Matrix m, float angle);
/* Rotation about the axis by |axis| x scale (points turn by minus that angle). */
void QRV_ArbitraryAxisToMatrix(QRV_Matrix m, const QRV_Vector axis, float scale);
/* Inverse of a rigid motion: the rotation block transposed. */
void QRV_InvertMatrix(QRV_Matrix out, const QRV_Matrix in);
void QRV_TransposeMatrix(QRV_Matrix out, const QRV_Matrix in);
float QRV_MatrixDeterminant(const QRV_Matrix m);
/* 0 when the rotation block is (made) orthonormal; -1 when it had to become the identity. */
int QRV_OrthoNormMatrix(QRV_Matrix m);
void QRV_MatrixConvertToGL(float gl[16], const QRV_Matrix m);

/* Keeps only the element of largest magnitude; the others become 0. */
void QRV_HighValuePassFilter(float* values, int count);

/* ---- navigation models ---- */

/* Motion: translations x, y, z, rotations x, y, z, and the period. */
typedef struct {
    QRV_Vector pivot;
    QRV_Vector viewDir;
    QRV_Vector up;
} QRV_MotionState;

/* Called by the models for a motion whose six values are all 0 (the ball let go). */
extern void (*QRV_BallReleased)(void);

/* Turns and moves a matrix about a pivot; 1 when the motion moved. The state
 * is made on the first call through *state (with malloc) and kept by the
 * caller, who frees it with free(). */
int QRV_Object(QRV_Matrix out, float motion[7], const QRV_Matrix current, const QRV_Vector pivot, int zoom,
               QRV_MotionState** state);
/* Turns a view about a centre by azimuth, elevation and distance. */
int QRV_Orbit(QRV_Matrix out, const float motion[7], const QRV_Matrix current, const QRV_Vector centre,
              QRV_Vector up, int zoom, QRV_MotionState** state);
void QRV_OrbitParametersFromMatrix(float* elevation, float* azimuth, float* distance, const QRV_Matrix m,
                                   const QRV_Vector centre, const QRV_MotionState* state);
/* fov in tenths of a degree. */
void QRV_PerspectiveToMatrix(QRV_Matrix m, short fov, float aspect, float nearZ, float farZ);
/* Moves an eye-space point into the view volume; 1 when a far or side plane moved it. */
int QRV_KeepInClipVolume(QRV_Vector p, float fov, float aspect, float nearZ, float farZ);
/* Clips the segment a-b to the slab between the depths; 0 when wholly outside. */
int QRV_ClipZ(QRV_Vector a, QRV_Vector b, float z1, float z2);
/* Snaps the rotation to the axes and the translation to whole numbers. */
void QRV_GridSnapMatrix(QRV_Matrix out, const QRV_Matrix in);

#ifdef __cplusplus
}
#endif

#endif
