#include "vrx_framework.h"

#include "editor/VRXComponentBase.cpp"
#include "editor/VRXViewContainerComponent.cpp"
#include "editor/VRXMainContainerComponent.cpp"
#include "editor/VRXAudioProcessorEditorBase.cpp"
