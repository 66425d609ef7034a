#include "platform/MessageBox.h"

#ifdef _WIN32
#include <windows.h>

void ShowFailureBox(const char* text) { MessageBoxA(NULL, text, "Torq", MB_OK); }
#else
#include <cstdio>

void ShowFailureBox(const char* text) { std::fprintf(stderr, "Torq: %s\n", text); }
#endif
