// The LPFK side of the panel. Its screens are not built yet and the small
// panel does not offer the side: these keep its place for the frame.
#include "uilpfk.h"

#include "uihooks.h"
#include "uikt.h"

void UiLpfkGenConstruct(Widget) {}
void UiLpfkGenUpdate() {}
void UiLpfkMapConstruct(Widget) {}
void UiLpfkMapUpdate() {}
void UiLpfkLabelConstruct(Widget) {}
void UiLpfkLabelUpdate() {}
void UiSmLpfkConstruct(Widget) {}
void UiSmLpfkUpdate() {}
void UiLpfk_ShowTooltip(const char*) {}
void UdUiLlpfkLab_RestoreDef() {}
void UiLpfk_ButtonToLpfk(int, int) {}
void UiLpfk_SetLights() {}

void UiSmLpfk_MoreCB(Widget, XtPointer, XtPointer)
{
    UiKtShowBig(7);
}
