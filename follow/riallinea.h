#pragma once

class TStatoMain;

// What the follower does at each change: reads the user's two settings
// again and, with the switch on, assigns the stored colour to the desktop
// when the two differ.
void Riallinea(TStatoMain &stato);
