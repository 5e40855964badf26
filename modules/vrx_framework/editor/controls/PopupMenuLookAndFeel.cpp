/*
 * Gives popup menus and combo boxes the same plain font, built from fontSize on each call.
 */
namespace VRX
{
juce::Font PopupMenuLookAndFeel::getPopupMenuFont()
{
    return getScaledFont();
}

juce::Font PopupMenuLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return getScaledFont();
}

juce::Font PopupMenuLookAndFeel::getScaledFont() const
{
    return juce::Font (juce::jlimit (0.1f, 10000.0f, fontSize), juce::Font::plain);
}
} // namespace VRX
