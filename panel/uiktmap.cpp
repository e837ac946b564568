// The Button Mapping screen. Its widgets are not built yet; the default
// maps and the mapped-function lookup are in uiktlogic.
#include "uiktmap.h"

void UiKtMapConstruct(Widget) {}
void UiKtMapUpdate() {}
