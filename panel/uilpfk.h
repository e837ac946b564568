// The LPFK side of the panel: its General, Button Mapping and Labels
// screens (7, 9, 11), the small LPFK panel (13), and the device buttons
// handed to it.
#pragma once

#include <X11/Intrinsic.h>

void UiLpfkGenConstruct(Widget form);
void UiLpfkGenUpdate();
void UiLpfkMapConstruct(Widget form);
void UiLpfkMapUpdate();
void UiLpfkLabelConstruct(Widget form);
void UiLpfkLabelUpdate();
void UiSmLpfkConstruct(Widget form);
void UiSmLpfkUpdate();
// "More" of the small LPFK panel.
void UiSmLpfk_MoreCB(Widget, XtPointer, XtPointer);
// Shows a text in the LPFK General screen's tooltip line.
void UiLpfk_ShowTooltip(const char* text);
// The default key labels, over the configuration's palette.
void UdUiLlpfkLab_RestoreDef();
// UiLpfk_ButtonToLpfk and UiLpfk_SetLights, which the button processing
// calls, are declared in uihooks.h.
