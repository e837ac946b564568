// SPDX-License-Identifier: MIT
// Motion shaping and button dispatch under the configuration in force, and
// the small entry points of the same module.
#pragma once

#include "tlconfig.h"
#include "uddev.h"

// 0: deliver the event; non-zero: the event was consumed here.
int UdUiFilter(UdEvent* ev);
// The motion pipeline: exchange, switches, scaling, CATIA keys, dominant axis.
void UdUiMotion(UdEvent* ev);
// Its scaling of axis i: value x overall (sens[kSensOverall]) x axis (sens[i]) x
// tuning, within +-32766, truncated toward zero.
int32_t UdUiScaleAxis(int32_t axis, const float* sens, float tuning, int i);
// A keystroke event for the dominant rotation (CATIA mode).
void SendCatiaEvent(const UdEvent* ev);
// The overall factor of a step (2^(step - kSensStepOne)), and the lowest
// slider step whose factor reaches `factor` (kSensStepMin to kSensStepMax + 1).
float UiKt_SliderToScaleFactor(int step);
int UiKt_ScaleFactorToSlider(float factor);

// 0 iconifies the panel, -1 shows it (when it may be shown).
int UdUiSetMode(int mode);
int UdUiOutOfBand(const UdEvent* ev);

// ---- buttons ----

// 0 deliver the event; 6 or 10 consumed.
int UdUi_RemapButtonEvent(TlConfig* config, int button, UdEvent* ev, int press);
void UdUi_SetButtons(UdEvent* ev);
void MakeButtonEvent(UdEvent* ev, int button, int press);
void UdUi_GetButtonName(const TlConfig* config, int button, char* text, int user);
int UdUi_RemapButton(const TlConfig* config, int button, int user);
void SetTooltip(char* text, int button);
void SetShiftState(int press);
void SingleAxisToggle(int axis, int bit, const char* on, const char* off, char* buffer);
void UdUi_ButtonEvent(int button);
