#pragma once

// Makes SIGINT and SIGTERM end the program at any moment, whatever handlers
// a library puts in place later (the database client installs its own,
// which do not end the process): the two signals are blocked in every
// thread and taken by a thread of their own, which ends the process the way
// the signal would. Call it first in main, before any other thread starts
// (the keeper of time limits' too, common/scadenza.h), so that every thread
// inherits the mask. Calling it again does nothing.
void TerminaAiSegnali();
