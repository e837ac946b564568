// SPDX-License-Identifier: MIT
#include "uiktconfig.h"

#include "configdefault.h"
#include "uidata.h"
#include "uidialogs.h"
#include "udui.h"
#include "uikt.h"
#include "uilpfk.h"
#include "uioptions.h"
#include "uitooltip.h"

namespace {

// The panel's options of the configuration now in force, from their
// defaults; the window's state is not an option and stays.
void TakeOptions()
{
    UdUi_Data& u = UdUi_data;
    const int mapped = u.panelMapped;
    UdUi_DefaultPanelFlags();
    u.panelMapped = mapped;
    if (shaping.config.commandLine)
        UdUi_PanelFlagsFromConfig(shaping.config.commandLine);
}

// Another configuration in force: its options, the side it allows, the
// LPFK labels it lacks, every screen.
void ShowLoaded()
{
    UdUi_Data& u = UdUi_data;
    UiShowTooltip(" ");
    UdUi_UpdateSyncFlag();
    TakeOptions();
    if (u.catiaMode == 0 && shaping.lpfkMode == 1) {
        shaping.lpfkMode = 0;
        UiKtShowBig(UI_SCREEN_GENERAL);
    }
    if (u.catiaMode == 1 && shaping.config.numCustom < 2)
        UdUiLlpfkLab_RestoreDef();
    UiKtUpdate();
}

}  // namespace

void UiKtTakeResult(const ConfigResult& r)
{
    if (r.message)
        UiShowMessage(r.message);
    if (r.listChanged)
        UiKtResetAppPulldown();
    if (r.loaded)
        ShowLoaded();
    if (r.changed)
        UdUi_UpdateActiveScreen();
}

void UiKtChangeApp(int index)
{
    UiKtTakeResult(ConfigChange(index));
}

void UiKt_SaveFile(const char* name, int overwrite)
{
    const ConfigResult r = ConfigSave(name, overwrite);
    if (r.question) {
        UiAskConfirm(
            r.question, [] { UiKt_SaveFile(UiSaveName().c_str(), 1); },
            UiKtOfferSave);
        return;
    }
    if (r.message)
        UiShowMessage(r.message);
    if (r.listChanged)
        UiKtResetAppPulldown();
}

void UiKtOfferSave()
{
    UiShowSaveDialog(shaping.config.appName, [](const std::string& name) { UiKt_SaveFile(name.c_str(), 0); });
}

void UiKtRestoreDefs()
{
    ConfigRestoreDefaults();
    if (UdUi_data.catiaMode == 1)
        UdUiLlpfkLab_RestoreDef();
    UdUi_UpdateSyncFlag();
    UdUi_UpdateActiveScreen();
}

void UiKt_RestoreDefsCB()
{
    if (shaping.configModified)
        UiAskConfirm(TEXT_RESTOREMOD, UiKtRestoreDefs);
    else
        UiKtRestoreDefs();
}
