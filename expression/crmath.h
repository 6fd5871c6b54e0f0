// Correctly rounded elementary functions: each returns the double nearest to
// the exact value of the function at its double argument (ties cannot occur
// at these arguments), the same bits on every platform.
//
// Written by hand for the project rather than taken from the C library or a
// library of big numbers: the C libraries' sin, exp, log... differ in their
// last bits between glibc, mingw-w64, musl (the page's wasi-libc) and the ARM
// C libraries, and none promises the correctly rounded result; and a machine
// with only a compiler, make and CMake (all that the build needs) has no
// multiple-precision library, while the page's module must stay small. The
// code uses only integer arithmetic and the exact conversions between doubles
// and their bits, so no floating-point setting of a platform (x87 excess
// precision, contraction into fused multiply-adds) can change a result.
//
// How: the function is computed in binary fixed point with G bits after the
// point (G = 128 first), with a proven bound on the error of every step.
// Where the whole interval of the approximation and its error bound rounds to
// one double, that is the answer, proven (Ziv's strategy); otherwise G is
// doubled, up to 1,024 bits. The bound counts units of 2^-G (of 2^(k-G) where
// the result is scaled by 2^k, as exp's), so relative to the result it loses
// the bits by which the result, or for tan the reduced argument, is below 1:
// at most 61 for sin, cos and tan next to their zeros and tan next to its
// poles (no double comes nearer a multiple of pi/2 than 2^-61), 52 for log
// next to 1, 27 for small arguments of sin, tan, asin, atan, sinh and tanh
// and for acos next to 1, and a few more for the bound's own size. So 128
// bits decide almost every argument, and 256 leave at least 180 bits.
//
// What is not proven is that 1,024 bits decide every argument: that asks which
// doubles come nearest to a point halfway between two doubles, for every
// function, and the code does not know. One left undecided would need its
// exact value within about 2^-950 (relative) of that halfway point; the MPFR
// test (random arguments, the edges, about 128,000 doubles next to tan's
// poles) finds none. Should one occur, the nearest double to the 1,024-bit
// approximation is returned, which is the correctly rounded one unless the
// exact value lies just across the halfway point, and undecided() counts it.
// Arguments whose result is known without computing it (tiny ones, where sin x
// rounds to x; ones where exp overflows) are answered directly. Arguments of
// sin, cos and tan of any size are reduced modulo pi/2 exactly (Payne and
// Hanek), with 2,400 bits of 2/pi.
//
// pow's rational values (the only ones that can be a double or lie halfway
// between two) are found exactly; any other is decided by the same test,
// with the same 1,024-bit limit and fallback, unproven for pow: no search of
// its hardest cases bounds the bits they need.
//
// Domain errors give nan (asin(2), log(-1), sin(inf)); poles give infinities
// (log(0) is -inf); a nan argument is returned as it is. The sign of a nan
// made here is that of std::numeric_limits<double>::quiet_NaN().
#ifndef ROOTS_EXPRESSION_CRMATH_H
#define ROOTS_EXPRESSION_CRMATH_H

namespace crmath {

double exp(double x);
double log(double x);  // natural
double sin(double x);
double cos(double x);
double tan(double x);
double asin(double x);
double acos(double x);
double atan(double x);
double sinh(double x);
double cosh(double x);
double tanh(double x);
double cbrt(double x);
double exp2(double x);
double log2(double x);
double log10(double x);
// x^y as C's pow: 1 where y is 0 or x is 1 (even with a nan); nan for a
// negative x and a y that is not whole; a negative x to a whole y gives
// |x|^y with the sign of (-1)^y. Exact where x^y is a double (4^0.5 = 2).
double pow(double x, double y);

// How many results, since the program began, Ziv's strategy did not prove:
// 1,024 bits left the rounding undecided and the nearest double to that
// approximation was returned (see above). The MPFR test holds it at 0.
unsigned long undecided();

}  // namespace crmath

#endif
