// The small panel: what the control panel shows most of the time, in the
// form "small", with "More" for the large panel and a tooltip line.
#pragma once

#include <X11/Intrinsic.h>

// Builds the small device panel, the small LPFK panel and the strip below them.
void UiSmConstruct(Widget small);
// Shows the small panel of the side in use at its remembered size.
void UiSmUpdate();
// Refreshes the small device panel.
void UiSmKtUpdate();
void UiSmKt_MoreCB(Widget, XtPointer, XtPointer);
// Switches between the device side (0) and the LPFK side (1).
void UiSm_ChangeModeCB(Widget toggle, XtPointer side, XtPointer call);
// Greys out the buttons the attached device lacks.
void UiButton_SetButtonColors(int count);
// Shows a text in the small panel's tooltip line.
void UiSm_ShowTooltip(const char* text);
// The tooltip text when no button is pointed at: the version and the
// configuration's name, or "Shift Mode" while shifted.
void UiSm_RestTooltip();
