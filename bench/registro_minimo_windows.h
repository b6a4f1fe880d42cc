/* The registry part of the Windows yardsticks (bench/sincronizza_minima_windows.c,
 * bench/dialogo_minimo_windows.c), written only for the benchmarks. */
#ifndef VELATURO_BENCH_REGISTRO_MINIMO_WIN32_H
#define VELATURO_BENCH_REGISTRO_MINIMO_WIN32_H

/* The registry's desktop colour (HKCU\Control Panel\Colors\Background) as
 * 0xRRGGBB, or -1 when there is none. */
long LeggiColoreRegistro(void);

#endif
