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

    // Most steps of a slow value stay within one frame: redrawing it would show the same picture.
    // Compared with the frame last asked for rather than the last painted: a paint of only
    // part of the component may have drawn the new frame there alone.
    const auto frame = getFrameToShow();

    if (frame != requestedFrame)
    {
        requestedFrame = frame;
        repaint();
    }

    dirty = false;
}

int FilmstripComponent::getFrameToShow() const
{
    const auto* filmstrip = dynamic_cast<const juce::VRXLookAndFeel*> (&getLookAndFeel());
    return filmstrip != nullptr && filmstrip->hasFrames() ? filmstrip->getFrameIndex (value) : -1;
}

void FilmstripComponent::paint (juce::Graphics& g)
{
    const auto frame = getFrameToShow();

    if (frame >= 0)
        dynamic_cast<juce::VRXLookAndFeel&> (getLookAndFeel()).drawFrame (g, frame, getLocalBounds());
}
} // namespace VRX
