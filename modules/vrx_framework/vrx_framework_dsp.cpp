#include "vrx_framework.h"

#include "dsp/VRXOversamplingBank.cpp"
#include "dsp/VRXSmoothedTarget.cpp"
#include "dsp/VRXProcessorBase.cpp"
#include "dsp/VRXGainProcessor.cpp"
#include "dsp/VRXMixProcessor.cpp"
#include "dsp/TransientShaperModelAProcessor.cpp"
#include "dsp/ClassicClipProcessor.cpp"
