#ifndef ROOTS_PAUSE_H
#define ROOTS_PAUSE_H

// Keeps the console open until the user presses a key, as the Windows
// command processor's PAUSE does. Each platform has its own implementation
// file; the build picks one. Failures are ignored: the report is already out.
void pauseForKey();

#endif
