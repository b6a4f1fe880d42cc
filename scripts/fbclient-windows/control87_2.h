/* Forced into every 32-bit compile: Firebird's FpeControl.h calls
   __control87_2 on 32-bit Windows, which msvcrt exports and MSVC's float.h
   declares, but MinGW's float.h does not. */
#ifdef __cplusplus
extern "C"
#endif
int __cdecl __control87_2(unsigned int valore, unsigned int maschera, unsigned int *x87,
                          unsigned int *sse2);
