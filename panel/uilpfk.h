// SPDX-License-Identifier: MIT
// The LPFK side of the panel: its keys sent as LPFK events, the pages that
// the device's buttons address, and its screens: General (7, uilpfkgen),
// Button Mapping (9, uilpfkmap), Labels (11, uilpfklab) and the small LPFK
// panel (13, uismlpfk).
#pragma once

#include <X11/Intrinsic.h>

// ---- keys and pages (uilpfk.cpp) ----

// The LPFK key (1 to 32) that device button b sends on page `page`, or 0.
int UiLpfk_KeyOfButton(int button, int page);
// Sends LPFK key `key` (1 to 32) as an event of its own kind.
void UiLpfk_SendKey(int key);
// The previous and the next page (row), wrapping; the screen in view follows.
void UiLpfk_PageUp();
void UiLpfk_PageDown();
// A key of a grid: sends LPFK key index + 1.
void UiLpfk_LpfkButtonCB(Widget, XtPointer index, XtPointer);
// Pointer on a key of a grid: its label in the tooltip lines.
void UiLpfk_ButtonEH(Widget, XtPointer index, XEvent* event, Boolean* continueDispatch);
// Shows a text in the LPFK General screen's tooltip line.
void UiLpfk_ShowTooltip(const char* text);
// A device button handed over while the LPFK side is in use (the button
// dispatch reaches it through the daemon core's panel table), and the
// lights of the LPFK, which this panel does not drive.
void UiLpfk_ButtonToLpfk(int button, int press);
void UiLpfk_SetLights();

// ---- screens ----

void UiLpfkGenConstruct(Widget form);
void UiLpfkGenUpdate();
void UiLpfkMapConstruct(Widget form);
void UiLpfkMapUpdate();
void UiLpfkLabelConstruct(Widget form);
void UiLpfkLabelUpdate();
void UiSmLpfkConstruct(Widget form);
void UiSmLpfkUpdate();
// "More" of the small LPFK panel: the large panel on the LPFK General screen.
void UiSmLpfk_MoreCB(Widget, XtPointer, XtPointer);
// The default key labels over the configuration's palette (Restore
// Defaults, and a change of configuration in CATIA mode).
void UdUiLlpfkLab_RestoreDef();
