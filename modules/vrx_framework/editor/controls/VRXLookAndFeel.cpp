/*
 * Turns a slider's proportion into a filmstrip frame and paints it, along with the slider's value
 * bubble. The constructor takes the frame size from the design bounds, then setImageScale picks
 * the strip for the window's scale; it has to run again whenever that scale changes. Painting goes
 * from proportion to frame index to frame image, and VRXImageComponent puts that image on screen.
 * The transparent margins of each frame are measured once and shared by drawing and by the
 * calculation of repaint areas.
 */
namespace juce
{
VRXLookAndFeel::VRXLookAndFeel (const String& imageName, int32 numberOfFrames, float initialScale)
    : numFrames (numberOfFrames),
      stripName (imageName)
{
    const auto designBounds = VRXImageLoader::getInstance()->getDesignBounds (stripName);
    // Without frames the size stays 0 x 0, which also avoids passing a count of zero to the frame
    // rule.
    const auto designFrame = numberOfFrames > 0 ? VRXFilmstripFrames::boundsOf (designBounds, numberOfFrames, 0) : Rectangle<int>();
    frameWidth = designFrame.getWidth();
    frameHeight = designFrame.getHeight();

    setImageScale (initialScale);
    setColour (TooltipWindow::textColourId, Colours::white);
}

void VRXLookAndFeel::setImageScale (float scale)
{
    auto& images = *VRXImageLoader::getInstance();
    imageScale = scale;
    stripImage = images.getImage (stripName, scale);
    // The stored parts are in pixels of the previous strip, so keeping them would clip the new
    // frames in the wrong place.
    visibleFrameParts.clear();

    // The full-resolution strip serves denser displays; it is decoded only where it is drawn.
    stripImageHiRes = images.getImageScale (stripName, scale) >= 1.0f ? stripImage : Image();
}

bool VRXLookAndFeel::hasFrames() const
{
    return numFrames >= 1 && stripImage.isValid();
}

int VRXLookAndFeel::getFrameIndex (double proportion) const
{
    // With 101 frames, 0.5 gives index 50 and an offset of 2 shows frame 52; at 1.0, index 100
    // plus 2 is held at 100. Zero and negative offsets are ignored.
    const auto index = VRXFilmstripFrames::indexFor (numFrames, proportion);
    return frameOffset >= 1 ? jlimit (0, jmax (0, numFrames - 1), index + frameOffset) : index;
}

Rectangle<int> VRXLookAndFeel::drawFrame (Graphics& g, int frameIndex, Rectangle<int> area) const
{
    const auto physicalScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // A device scale above 1 asks for the high-resolution strip.
    const auto frame = VRXImageLoader::getInstance()->getFrame (*this, frameIndex, physicalScale > 1.0f);
    const auto visiblePart = getVisiblePartOf (frame, frameIndex);
    VRXImageComponent::drawImageOver (g, frame, area, visiblePart);
    return VRXImageComponent::getAreaCoveredBy (frame, visiblePart, area);
}

Rectangle<int> VRXLookAndFeel::getDrawnPartOf (int frameIndex, Rectangle<int> area) const
{
    // Both strips are the one copy made for the scale (setImageScale): either serves.
    const auto frame = VRXImageLoader::getInstance()->getFrame (*this, frameIndex, false);
    return VRXImageComponent::getAreaCoveredBy (frame, getVisiblePartOf (frame, frameIndex), area);
}

Rectangle<int> VRXLookAndFeel::getVisiblePartOf (const Image& frame, int frameIndex) const
{
    // Found once per frame and strip: knobs and meters leave about half of each frame transparent.
    if (! isPositiveAndBelow (frameIndex, numFrames))
        return {};

    // True on first use after setImageScale cleared the list, and also if the public numFrames has
    // changed since.
    if (visibleFrameParts.size() != (size_t) numFrames)
        visibleFrameParts.assign ((size_t) numFrames, std::nullopt);

    auto& part = visibleFrameParts[(size_t) frameIndex];

    // A fully transparent frame is stored as an empty rectangle, which still counts as a value, so
    // it isn't scanned again.
    if (! part.has_value())
        part = VRXImageComponent::getVisibleBounds (frame);

    return *part;
}

void VRXLookAndFeel::drawRotarySlider (Graphics& g, int x, int y, int width, int height, float sliderPosProportional,
                                       float rotaryStartAngle, float rotaryEndAngle, Slider& slider)
{
    if (! hasFrames())
    {
        LookAndFeel_V2::drawRotarySlider (g, x, y, width, height, sliderPosProportional,
                                          rotaryStartAngle, rotaryEndAngle, slider);
        return;
    }

    // Reversal comes before the frame rule, so frameOffset still moves towards later frames: 0.25
    // becomes 0.75, frame 75 of 101.
    const auto position = reversed ? 1.0 - sliderPosProportional : (double) sliderPosProportional;
    drawFrame (g, getFrameIndex (position), { x, y, width, height });
}

void VRXLookAndFeel::drawBubble (Graphics& g, BubbleComponent&, const Point<float>&, const Rectangle<float>& body)
{
    // The fill is inset by a tenth of a pixel so that it never bleeds past the outline.
    const Rectangle<float> fillArea (body.getX() + 0.1f, body.getY() + 0.1f,
                                     jmax (0.0f, body.getWidth() - 0.2f), jmax (0.0f, body.getHeight() - 0.2f));
    const auto cornerSize = (float) bubbleCornerSize;

    g.setColour (bubbleFillColour.withAlpha (bubbleFillOpacity));

    if (bubbleCornerSize > 0)
        g.fillRoundedRectangle (fillArea, cornerSize);
    else
        g.fillRect (fillArea);

    // A thickness of zero or less leaves the fill alone.
    if (bubbleOutlineThickness <= 0.0f)
        return;

    g.setColour (bubbleOutlineColour);

    if (bubbleCornerSize > 0)
        g.drawRoundedRectangle (body, cornerSize, bubbleOutlineThickness);
    else
        g.drawRect (body, bubbleOutlineThickness);
}

Font VRXLookAndFeel::getSliderPopupFont (Slider&)
{
    return Font (15.0f, Font::plain);
}

int VRXLookAndFeel::getSliderPopupPlacement (Slider& slider)
{
    // Sliders of other classes carry no placement of their own and get theirs above.
    if (auto* vrxSlider = dynamic_cast<VRXSlider*> (&slider))
        return vrxSlider->popupPlacement;

    return BubbleComponent::above;
}

int VRXLookAndFeel::getSliderThumbRadius (Slider&)
{
    return 0;
}
} // namespace juce
