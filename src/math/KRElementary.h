/*
 * KRElementary.h - the double-precision elementary functions the math uses
 * (internal): sine, cosine, tangent, arc sine, arc cosine, arc tangent.
 *
 * They are the library's own, compiled with it, so that a result depends
 * neither on the C runtime a game runs on nor on the x87 control word a
 * game or a driver leaves behind (Direct3D 9 lowers its precision to 24
 * bits): on 32-bit x86 the arithmetic is SSE2, which has no precision
 * control. Each stays within about one unit in the last place of the exact
 * value, close enough that, rounded to float, it gives the float of the C
 * library's (nearly) correctly rounded result (bench/elementary checks it).
 *
 * Depends on nothing but the compiler; holds no state; sets no errno and
 * raises no exception on purpose. Not a general libm: only what KRMath and
 * KRMtx33 call.
 */
#ifndef KR_ELEMENTARY_H
#define KR_ELEMENTARY_H

// x87 arithmetic would follow the control word, which is what these
// functions exist to avoid; the i686 toolchain passes -msse2 -mfpmath=sse.
#if defined(__i386__) && !defined(__SSE2_MATH__)
#error "the math needs SSE2 double arithmetic on i686: -msse2 -mfpmath=sse"
#endif

namespace kr::math {

double Sin(double x);
double Cos(double x);
double Tan(double x);
double ASin(double x);
double ACos(double x);
double ATan(double x);

}  // namespace kr::math

#endif  // KR_ELEMENTARY_H
