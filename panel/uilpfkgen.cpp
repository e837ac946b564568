// The LPFK General screen (screen 7). Not built yet: the frame constructs
// and refreshes it through these.
#include "uilpfk.h"

void UiLpfkGenConstruct(Widget) {}
void UiLpfkGenUpdate() {}
void UiLpfk_ShowTooltip(const char*) {}
