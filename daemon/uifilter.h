// Motion shaping and button dispatch under the configuration in force, and
// the hand-over of the panel's X events.
#pragma once

#include "uddev.h"

// 0: deliver the event; non-zero: the event was consumed here.
int UdUiFilter(UdEvent* ev);
// Takes and dispatches one pending X event of the panel; 0.
int UdUiServiceRequest();
// The panel uses its Unigraphics colours.
void UdUi_setUnigraphics();

// Fills the pressed and released masks of a button event from the previous
// button word; value becomes that previous word.
void UdUi_SetButtons(UdEvent* ev);
