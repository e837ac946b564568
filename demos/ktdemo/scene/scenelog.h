// SPDX-License-Identifier: MIT
// Status and failure texts of the scene code and the loaders. The viewer
// points grLog at its log hook; without one the texts are dropped.
#pragma once

extern void (*grLog)(const char* text);

// printf-style; the text is cut at 512 characters.
void grLogf(const char* format, ...) __attribute__((format(printf, 1, 2)));
