#ifndef ROOTS_PAUSE_H
#define ROOTS_PAUSE_H

// Keeps the console open until the user presses a key, as the Windows
// command processor's PAUSE does. Each platform has its own implementation
// file; the build picks one. Failures are ignored: the report is already out.
void pauseForKey();

// Makes a write into a pipe whose reader has gone fail like any other failed
// write, so that the run still ends in the ordinary way with status 1. Called
// before anything is written.
void ignoreBrokenPipe();

#endif
