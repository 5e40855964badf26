#include "vrx_framework.h"

#include "settings/VRXUserFolders.cpp"
#include "settings/VRXSettingsFile.cpp"
