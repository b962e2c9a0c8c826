#include "foundation/VZ_Maths.h"

#include <cstdint>
#include <limits>

namespace VZR {
namespace {
// pi/2 split so that k * part is exact for |k| < 2^20 (33 significant bits in the first two).
constexpr double kHalfPi1 = 1.57079632673412561417e+00;
constexpr double kHalfPi2 = 6.07710050630396597660e-11;
constexpr double kHalfPi3 = 2.02226624879595063154e-21;
constexpr double kTwoOverPi = 6.36619772367581382433e-01;
constexpr double kHalfPi = 1.57079632679489655800e+00;
constexpr double kPi = 3.14159265358979311600e+00;
constexpr double kTwoPi = 6.28318530717958623200e+00;
// Beyond this the quadrant count no longer fits the exact products above.
constexpr double kReductionLimit = 1.5e6;

constexpr double Factorial(int n)
{
    double d = 1.0;
    for (int i = 2; i <= n; ++i) d *= i;
    return d;
}

// Taylor coefficients, correctly rounded at compile time. On |r| <= pi/4 the first omitted
// terms are below 1e-19 relative.
constexpr double kSin[] = {-1.0 / Factorial(3),  1.0 / Factorial(5),  -1.0 / Factorial(7),  1.0 / Factorial(9),
                           -1.0 / Factorial(11), 1.0 / Factorial(13), -1.0 / Factorial(15), 1.0 / Factorial(17)};
constexpr double kCos[] = {-1.0 / Factorial(2),  1.0 / Factorial(4),   -1.0 / Factorial(6),
                           1.0 / Factorial(8),   -1.0 / Factorial(10), 1.0 / Factorial(12),
                           -1.0 / Factorial(14), 1.0 / Factorial(16),  -1.0 / Factorial(18)};

// asin(z) = sum c_n z^(2n+1), c_n = (2n)! / (4^n (n!)^2 (2n + 1)); 28 terms reach 1e-19 for
// |z| <= 0.5.
constexpr int kAsinTerms = 28;
struct AsinTable {
    double c[kAsinTerms];
};
constexpr AsinTable MakeAsinTable()
{
    AsinTable t{};
    double dCentral = 1.0;  // (2n)! / (4^n (n!)^2)
    for (int n = 0; n < kAsinTerms; ++n) {
        t.c[n] = dCentral / (2.0 * n + 1.0);
        dCentral = dCentral * (2.0 * n + 1.0) / (2.0 * n + 2.0);
    }
    return t;
}
constexpr AsinTable kAsin = MakeAsinTable();

double SinKernel(double r)
{
    const double z = r * r;
    double p = kSin[7];
    for (int i = 6; i >= 0; --i) p = p * z + kSin[i];
    return r + r * z * p;
}

double CosKernel(double r)
{
    const double z = r * r;
    double p = kCos[8];
    for (int i = 7; i >= 0; --i) p = p * z + kCos[i];
    return 1.0 + z * p;
}

// Reduces x to r in [-pi/4, pi/4] (about) and the quadrant count modulo 4.
double Reduce(double x, int& iQuadrant)
{
    if (!(std::fabs(x) < kReductionLimit)) x = std::fmod(x, kTwoPi);  // exact; keeps huge arguments deterministic
    const double k = std::nearbyint(x * kTwoOverPi);
    iQuadrant = static_cast<int>(static_cast<int64_t>(k) & 3);
    return ((x - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
}

// asin for |z| <= 0.5.
double AsinKernel(double z)
{
    const double z2 = z * z;
    double p = kAsin.c[kAsinTerms - 1];
    for (int i = kAsinTerms - 2; i >= 1; --i) p = p * z2 + kAsin.c[i];
    return z + z * z2 * p;
}
}  // namespace

double SineDouble(double dAngle)
{
    if (std::isnan(dAngle) || std::isinf(dAngle)) return std::numeric_limits<double>::quiet_NaN();
    int q = 0;
    const double r = Reduce(dAngle, q);
    switch (q) {
    case 0:
        return SinKernel(r);
    case 1:
        return CosKernel(r);
    case 2:
        return -SinKernel(r);
    default:
        return -CosKernel(r);
    }
}

double CosineDouble(double dAngle)
{
    if (std::isnan(dAngle) || std::isinf(dAngle)) return std::numeric_limits<double>::quiet_NaN();
    int q = 0;
    const double r = Reduce(dAngle, q);
    switch (q) {
    case 0:
        return CosKernel(r);
    case 1:
        return -SinKernel(r);
    case 2:
        return -CosKernel(r);
    default:
        return SinKernel(r);
    }
}

double ArcSinDouble(double dValue)
{
    if (!(dValue >= -1.0 && dValue <= 1.0)) return std::numeric_limits<double>::quiet_NaN();
    const double a = std::fabs(dValue);
    double dResult;
    if (a <= 0.5) dResult = AsinKernel(a);
    else dResult = kHalfPi - 2.0 * AsinKernel(std::sqrt((1.0 - a) * 0.5));
    return dValue < 0.0 ? -dResult : dResult;
}

double ArcCosDouble(double dValue)
{
    if (!(dValue >= -1.0 && dValue <= 1.0)) return std::numeric_limits<double>::quiet_NaN();
    if (dValue > 0.5) return 2.0 * AsinKernel(std::sqrt((1.0 - dValue) * 0.5));
    if (dValue < -0.5) return kPi - 2.0 * AsinKernel(std::sqrt((1.0 + dValue) * 0.5));
    return kHalfPi - AsinKernel(dValue);
}

int MetresToFeetInches(float fMetres, float& fFeet, float& fInches)
{
    const int iInches = static_cast<int>(fMetres * 39.37f + 0.5f);
    fFeet = static_cast<float>(iInches / 12);
    fInches = static_cast<float>(iInches % 12);
    return iInches;
}
}  // namespace VZR
