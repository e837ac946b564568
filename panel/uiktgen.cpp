// The General screen. Its widgets are not built yet: the frame constructs
// and refreshes it through these, and its form stays empty.
#include "uiktgen.h"

void UiKtGenConstruct(Widget) {}
void UiKtGenUpdate() {}
void UiKtGen_ShowTooltip(const char*) {}
