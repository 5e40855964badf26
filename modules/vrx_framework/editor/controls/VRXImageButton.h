#pragma once

namespace juce
{
/** The plain image button of the editor's action buttons. */
class VRXImageButton : public ImageButton
{
public:
    using ImageButton::ImageButton;
};
} // namespace juce
