namespace VRX
{
FilmstripComponent::FilmstripComponent()
{
    setBufferedToImage (true);
}

void FilmstripComponent::setValue (float newValue)
{
    if (newValue == value)
        return;

    value = smoothing ? juce::VRXLevelFollower::step (value, newValue, riseCoefficient, fallCoefficient)
                      : newValue;

    dirty = true;
}

void FilmstripComponent::timerCallback()
{
    if (! dirty)
        return;

    repaint();
    dirty = false;
}

void FilmstripComponent::paint (juce::Graphics& g)
{
    auto* filmstrip = dynamic_cast<juce::VRXLookAndFeel*> (&getLookAndFeel());

    if (filmstrip != nullptr && filmstrip->hasFrames())
        filmstrip->drawFrame (g, filmstrip->getFrameIndex (value), getLocalBounds());
}
} // namespace VRX
