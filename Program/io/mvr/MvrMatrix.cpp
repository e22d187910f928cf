#include "io/mvr/MvrRecords.h"

#include <cmath>

namespace Vorn {

namespace {

double mvrMatrixValue(const MvrMatrix &m, int i)
{
    const double *groups[4] = {m.u, m.v, m.w, m.o};
    return groups[i / 3][i % 3];
}

double mvrMatrixDeterminant(const MvrMatrix &m)
{
    return m.u[0] * (m.v[1] * m.w[2] - m.w[1] * m.v[2]) - m.v[0] * (m.u[1] * m.w[2] - m.w[1] * m.u[2])
        + m.w[0] * (m.u[1] * m.v[2] - m.v[1] * m.u[2]);
}

void mvrMatrixRotate(const MvrMatrix &m, const double in[3], double out[3])
{
    for (int r = 0; r < 3; ++r)
        out[r] = m.u[r] * in[0] + m.v[r] * in[1] + m.w[r] * in[2];
}

} // namespace

bool MvrMatrix::isIdentity(const MvrMatrix &m, double eps)
{
    const MvrMatrix id;
    for (int i = 0; i < 12; ++i)
        if (!(std::abs(mvrMatrixValue(m, i) - mvrMatrixValue(id, i)) <= eps))
            return false;
    return true;
}

bool MvrMatrix::isRotatedOrScaled(const MvrMatrix &m, double eps)
{
    const MvrMatrix id;
    for (int i = 0; i < 9; ++i)
        if (!(std::abs(mvrMatrixValue(m, i) - mvrMatrixValue(id, i)) <= eps))
            return true;
    return false;
}

bool MvrMatrix::isMirrored(const MvrMatrix &m)
{
    return mvrMatrixDeterminant(m) < 0;
}

MvrMatrix MvrMatrix::compose(const MvrMatrix &parent, const MvrMatrix &child)
{
    MvrMatrix r;
    mvrMatrixRotate(parent, child.u, r.u);
    mvrMatrixRotate(parent, child.v, r.v);
    mvrMatrixRotate(parent, child.w, r.w);
    mvrMatrixRotate(parent, child.o, r.o);
    for (int i = 0; i < 3; ++i)
        r.o[i] += parent.o[i];
    return r;
}

MvrMatrix MvrMatrix::inverted(const MvrMatrix &m)
{
    const double det = mvrMatrixDeterminant(m);
    if (!std::isfinite(det) || std::abs(det) < 1e-18)
        return {};
    // Columns u, v, w: element (row r, column c) is col[c][r].
    const double *c[3] = {m.u, m.v, m.w};
    auto a = [&](int r, int col) { return c[col][r]; };
    double inv[3][3]; // inv[r][c]
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col) {
            const int r1 = (col + 1) % 3, r2 = (col + 2) % 3, c1 = (r + 1) % 3, c2 = (r + 2) % 3;
            inv[r][col] = (a(r1, c1) * a(r2, c2) - a(r1, c2) * a(r2, c1)) / det;
        }
    MvrMatrix out;
    double *oc[3] = {out.u, out.v, out.w};
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col)
            oc[col][r] = inv[r][col];
    for (int r = 0; r < 3; ++r)
        out.o[r] = -(inv[r][0] * m.o[0] + inv[r][1] * m.o[1] + inv[r][2] * m.o[2]);
    return out;
}

glm::dmat4 MvrMatrix::toMat4(const MvrMatrix &m)
{
    glm::dmat4 d(1.0);
    for (int r = 0; r < 3; ++r) {
        d[0][r] = m.u[r];
        d[1][r] = m.v[r];
        d[2][r] = m.w[r];
        d[3][r] = m.o[r];
    }
    return d;
}

MvrMatrix MvrMatrix::fromMat4(const glm::dmat4 &d)
{
    MvrMatrix m;
    for (int r = 0; r < 3; ++r) {
        m.u[r] = d[0][r];
        m.v[r] = d[1][r];
        m.w[r] = d[2][r];
        m.o[r] = d[3][r];
    }
    return m;
}

glm::dmat4 fromMvrMatrix(const MvrMatrix &m)
{
    glm::dmat4 d(1.0);
    d[0] = glm::dvec4(m.u[0], -m.u[1], m.u[2], 0);
    d[1] = glm::dvec4(-m.v[0], m.v[1], -m.v[2], 0);
    d[2] = glm::dvec4(m.w[0], -m.w[1], m.w[2], 0);
    d[3] = glm::dvec4(10 * m.o[0], -10 * m.o[1], 10 * m.o[2], 1);
    return d;
}

MvrMatrix toMvrMatrix(const glm::dmat4 &d)
{
    MvrMatrix m;
    m.u[0] = d[0][0], m.u[1] = -d[0][1], m.u[2] = d[0][2];
    m.v[0] = -d[1][0], m.v[1] = d[1][1], m.v[2] = -d[1][2];
    m.w[0] = d[2][0], m.w[1] = -d[2][1], m.w[2] = d[2][2];
    m.o[0] = d[3][0] / 10, m.o[1] = -d[3][1] / 10, m.o[2] = d[3][2] / 10;
    return m;
}

MvrPlacement decomposeMvrMatrix(const MvrMatrix &m)
{
    const glm::dmat4 d = fromMvrMatrix(m);
    MvrPlacement p;
    for (int i = 0; i < 3; ++i)
        p.location[i] = d[3][i];
    glm::dvec3 cols[3] = {glm::dvec3(d[0]), glm::dvec3(d[1]), glm::dvec3(d[2])};
    for (int i = 0; i < 3; ++i) {
        p.scale[i] = glm::length(cols[i]);
        if (p.scale[i] > 1e-12)
            cols[i] /= p.scale[i];
    }
    if (glm::dot(cols[0], glm::cross(cols[1], cols[2])) < 0) {
        cols[0] = -cols[0];
        p.scale[0] = -p.scale[0];
    }
    const glm::dvec3 &X = cols[0], &Y = cols[1], &Z = cols[2];
    p.rotation[1] = std::atan2(-X[2], std::sqrt(Y[2] * Y[2] + Z[2] * Z[2]));
    p.rotation[2] = std::atan2(X[1], X[0]);
    const double c = std::cos(p.rotation[2]), s = std::sin(p.rotation[2]);
    p.rotation[0] = std::atan2(s * Z[0] - c * Z[1], c * Y[1] - s * Y[0]);
    return p;
}

} // namespace Vorn
