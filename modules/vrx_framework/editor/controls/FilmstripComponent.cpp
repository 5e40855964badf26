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
        repaintFor (frame);
    }

    dirty = false;
}

int FilmstripComponent::getFrameToShow() const
{
    const auto* filmstrip = dynamic_cast<const juce::VRXLookAndFeel*> (&getLookAndFeel());
    return filmstrip != nullptr && filmstrip->hasFrames() ? filmstrip->getFrameIndex (value) : -1;
}

void FilmstripComponent::repaintFor (int frame)
{
    // A frame leaves most of the component transparent, which no other frame changes.
    if (frame < 0 || drawnArea.isEmpty())
    {
        repaint();
        return;
    }

    const auto& filmstrip = dynamic_cast<const juce::VRXLookAndFeel&> (getLookAndFeel());
    repaint (drawnArea.getUnion (filmstrip.getDrawnPartOf (frame, getLocalBounds())));
}

void FilmstripComponent::paint (juce::Graphics& g)
{
    const auto frame = getFrameToShow();

    if (frame >= 0)
        drawnArea = drawnArea.getUnion (dynamic_cast<juce::VRXLookAndFeel&> (getLookAndFeel()).drawFrame (g, frame, getLocalBounds()));
}

void FilmstripComponent::resized()
{
    // Resizing repaints the whole component and empties the buffered image.
    drawnArea = {};
}
} // namespace VRX
