#include "sessione/segnali.h"

// Windows ends a program on Ctrl+C or a termination request by itself.
void TerminaAiSegnali() {}
