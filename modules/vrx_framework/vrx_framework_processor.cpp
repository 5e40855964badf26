#include "vrx_framework.h"

#include "processor/VRXStateBlock.cpp"
#include "processor/VRXFactoryPreset.cpp"
#include "processor/VRXAudioProcessorBase.cpp"
#include "processor/VRXJackMessages.cpp"
