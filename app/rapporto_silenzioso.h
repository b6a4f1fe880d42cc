#pragma once

#include <string_view>

// Reports a failure of the silent mode where whoever started it looks: on
// Linux standard error; on Windows the standard error handle or else the
// console of the script that started the program, and a log file under the
// user's local application data (%LOCALAPPDATA%\Velaturo\velaturo.log).
// One file per platform implements it.
void SegnalaFallimentoSilenzioso(std::string_view testo);
