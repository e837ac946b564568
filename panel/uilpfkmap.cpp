// The LPFK Button Mapping screen (screen 9). Not built yet: the frame
// constructs and refreshes it through these.
#include "uilpfk.h"

void UiLpfkMapConstruct(Widget) {}
void UiLpfkMapUpdate() {}
