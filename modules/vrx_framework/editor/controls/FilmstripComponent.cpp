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

    if (smoothing)
    {
        const auto weight = value <= newValue ? riseCoefficient : fallCoefficient;
        value = (1.0f - weight) * value + weight * newValue;
    }
    else
    {
        value = newValue;
    }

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
