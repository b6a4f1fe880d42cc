/* Forced into every 32-bit compile. Firebird's FpeControl.h masks and
   restores the floating-point exceptions on 32-bit Windows with
   __control87_2, which MSVC's runtime has and MinGW's msvcrt has not. The
   client's code uses the x87 unit there (no -msse), so _control87 does the
   same work: the one control word serves as both answers. */
#include <float.h>

static inline int __control87_2(unsigned int valore, unsigned int maschera, unsigned int *x87,
                                unsigned int *sse2)
{
    const unsigned int parola = _control87(valore, maschera);
    if (x87)
        *x87 = parola;
    if (sse2)
        *sse2 = parola;
    return 1;
}
