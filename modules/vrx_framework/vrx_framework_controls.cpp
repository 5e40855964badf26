#include "vrx_framework.h"

#include "editor/assets/VRXImageLoader.cpp"
#include "editor/controls/VRXLookAndFeel.cpp"
#include "editor/controls/VRXSlider.cpp"
#include "editor/controls/FilmstripComponent.cpp"
#include "editor/controls/VRXSimpleImageButton.cpp"
#include "editor/controls/PopupMenuLookAndFeel.cpp"
#include "editor/controls/ClippingIndicatorComponent.cpp"
