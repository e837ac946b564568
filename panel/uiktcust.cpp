// The Custom Functions screen. Its widgets are not built yet.
#include "uiktcust.h"

void UiKtCustConstruct(Widget) {}
void UiKtCustUpdate() {}
