// The Sensitivity and Filters screen. Its widgets are not built yet; the
// switch rules it shares with the button functions are in uiktlogic.
#include "uiktfilt.h"

void UiKtFiltConstruct(Widget) {}
void UiKtFiltUpdate() {}
