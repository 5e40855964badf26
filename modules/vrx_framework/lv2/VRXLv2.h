#pragma once

// The framework's LV2 client. It compiles into the LV2 module and its description tool only,
// against the system's LV2 headers rather than the copy that JUCE's hosting code carries.
// The window's display handling needs JUCE's X11 declarations, whose macros (None, Bool)
// clash with juce_dsp: that comes first.
#include <juce_dsp/juce_dsp.h>
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include <vrx_framework/vrx_framework.h>
#include <juce_audio_plugin_client/utility/juce_CreatePluginFilter.h>

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/options/options.h>
#include <lv2/state/state.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include "VRXLv2Bundle.h"
#include "VRXLv2PortLayout.h"
#include "VRXLv2ControlPort.h"
#include "VRXLv2Feature.h"
