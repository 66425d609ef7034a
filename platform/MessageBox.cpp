/*
 * Shows a start-up failure, each platform's version using one of the two texts and ignoring the
 * other.
 */
#include "platform/MessageBox.h"

#ifdef _WIN32
#include <windows.h>

void ShowFailureBox(const char*, const char* platformText) {
    MessageBoxA(NULL, platformText, "Torq", MB_OK);
}
#else
#include <cstdio>

void ShowFailureBox(const char* text, const char*) { std::fprintf(stderr, "Torq: %s\n", text); }
#endif
