#pragma once

namespace VRX
{
/** Look of the editor's popup menus and size box; the editor rescales fontSize with the window. */
class PopupMenuLookAndFeel : public juce::LookAndFeel_V4
{
public:
    juce::Font getPopupMenuFont() override;
    juce::Font getComboBoxFont (juce::ComboBox& box) override;

    float fontSize = 32.0f;

private:
    juce::Font getScaledFont() const;
};
} // namespace VRX
