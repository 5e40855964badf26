/*******************************************************************************
 BEGIN_JUCE_MODULE_DECLARATION

  ID:                 vrx_framework
  vendor:             Quelmora
  version:            1.1.0
  name:               VRX framework
  description:        The maker's shared plug-in framework: processor base, processing units, editor base and controls.
  dependencies:       juce_audio_processors, juce_audio_utils, juce_dsp, juce_gui_extra, juce_opengl
  minimumCppStandard: 17

 END_JUCE_MODULE_DECLARATION
*******************************************************************************/

#pragma once
#define VRX_FRAMEWORK_H_INCLUDED

#include <array>
#include <atomic>
#include <cstring>
#include <optional>
#include <thread>
/** Config: VRX_FRAMEWORK_DSP_ONLY
    Declares only the processing units, over JUCE's DSP modules alone: for builds that
    need no processor, window or settings file, such as the DSP tests cross-built for
    another CPU without that platform's GUI libraries.
*/
#ifndef VRX_FRAMEWORK_DSP_ONLY
 #define VRX_FRAMEWORK_DSP_ONLY 0
#endif

#include <juce_dsp/juce_dsp.h>
#if ! VRX_FRAMEWORK_DSP_ONLY
 #include <juce_audio_processors/juce_audio_processors.h>
 #include <juce_audio_utils/juce_audio_utils.h>
 #include <juce_gui_extra/juce_gui_extra.h>
 #include <juce_opengl/juce_opengl.h>
#endif

#if ! VRX_FRAMEWORK_DSP_ONLY
// Processor core
#include "processor/VRXStateIdentifiers.h"
#include "processor/VRXStateBlock.h"
#include "processor/VRXFactoryPreset.h"
#include "processor/VRXAudioProcessorBase.h"
#include "processor/VRXJackMessages.h"
#endif

// Processing units
#include "dsp/VRXFloat4.h"
#include "dsp/VRXOversamplingBank.h"
#include "dsp/VRXPeak.h"
#include "dsp/VRXSmoothedTarget.h"
#include "dsp/VRXScopedNoDenormals.h"
#include "dsp/VRXProcessorBase.h"
#include "dsp/VRXGainProcessor.h"
#include "dsp/VRXMixProcessor.h"
#include "dsp/TransientShaperModelAProcessor.h"
#include "dsp/ClassicClipProcessor.h"

#if ! VRX_FRAMEWORK_DSP_ONLY
// Settings file
#include "settings/VRXUserFolders.h"
#include "settings/VRXSettingsFile.h"

// Editor controls
#include "editor/assets/VRXImageScaler.h"
#include "editor/assets/VRXReservedPixelData.h"
#include "editor/assets/VRXImageLoader.h"
#include "editor/controls/VRXInsetHitArea.h"
#include "editor/controls/VRXParametrizable.h"
#include "editor/controls/VRXFilmstripFrames.h"
#include "editor/controls/VRXLevelFollower.h"
#include "editor/controls/VRXButtonImages.h"
#include "editor/controls/VRXImageComponent.h"
#include "editor/controls/VRXLookAndFeel.h"
#include "editor/controls/VRXSlider.h"
#include "editor/controls/FilmstripComponent.h"
#include "editor/controls/VRXSimpleImageButton.h"
#include "editor/controls/PopupMenuLookAndFeel.h"
#include "editor/controls/VRXImageButton.h"
#include "editor/controls/VRXLabel.h"
#include "editor/controls/ClippingIndicatorComponent.h"

// Editor
#include "editor/GuiSize.h"
#include "editor/VRXComponentBase.h"
#include "editor/VRXViewContainerComponent.h"
#include "editor/VRXMainContainerComponent.h"
#include "editor/VRXAudioProcessorEditorBase.h"
#endif
