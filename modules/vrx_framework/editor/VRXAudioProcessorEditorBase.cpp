/*
 * Builds and runs the base of a plug-in window that scales a fixed design. A size id, picked in
 * the box or passed in, is looked up for its scale, which resizes the window; resized() then fits
 * the root container and the menu font to it, and the id goes into the settings tree. A timer
 * drives repaints, and visibility changes are passed on to the processor. Painting fills with
 * black only what the view's opaque scaled children leave uncovered. Helpers set up knobs and
 * image buttons, measure the display scale and find and open the manual.
 */
namespace juce
{
VRXAudioProcessorEditorBase::VRXAudioProcessorEditorBase (VRXAudioProcessorBase* processorToUse, String brandName)
    : AudioProcessorEditor (processorToUse),
      brand (std::move (brandName)),
      vrxProcessor (*processorToUse)
{
    addAndMakeVisible (mainContainer);
    setOpaque (true); // paint leaves no pixel unpainted: black where nothing else covers it

    popupMenuLookAndFeel.setColour (PopupMenu::backgroundColourId, Colour (42, 42, 42).withAlpha ((uint8) 220));
    popupMenuLookAndFeel.setColour (PopupMenu::highlightedBackgroundColourId, Colour (70, 70, 70));

    // The box only borrows this LookAndFeel, so the destructor has to detach it again. The ids of
    // the box's items must be keys of guiSizes, as the selected id is used directly for the
    // lookup.
    guiSizeBox.setLookAndFeel (&popupMenuLookAndFeel);
    guiSizeBox.onChange = [this] { setGuiSize (guiSizeBox.getSelectedId()); };

    addChildComponent (tooltipWindow);
    startTimer (tickIntervalMs);
}

VRXAudioProcessorEditorBase::~VRXAudioProcessorEditorBase()
{
    stopTimer();
    vrxProcessor.setEditorVisible (false);

    // Open menus draw with popupMenuLookAndFeel, which is about to go.
    PopupMenu::dismissAllActiveMenus();
    // popupMenuLookAndFeel is declared after guiSizeBox and so is destroyed before it; without
    // this the box would be left pointing at a dead object.
    guiSizeBox.setLookAndFeel (nullptr);
}

// Runs about 30 times a second, once per 33 ms tick, so an override that repaints only what
// changed saves drawing the whole window.
void VRXAudioProcessorEditorBase::updateEditor()
{
    repaint();
}

void VRXAudioProcessorEditorBase::setGuiSize (int id)
{
    const auto& size = guiSizes.getReference (id); // an unknown id inserts a default entry

    if (! approximatelyEqual (size.scale, uiScale))
    {
        // Must be set before setBounds(), which calls resized() synchronously, and that reads
        // uiScale.
        uiScale = size.scale;

        if (! approximatelyEqual (uiScale, mainContainer.scale))
        {
            mainContainer.scale = uiScale;
            mainContainer.setScale (uiScale);
        }

        setBounds (getX(), getY(),
                   (int) ((float) mainContainer.designWidth * uiScale),
                   (int) ((float) mainContainer.designHeight * uiScale));
    }

    // Written even when the scale did not change. The "gui" child is created on first use, and the
    // null undo manager keeps the choice out of any undo history.
    settings.getOrCreateChildWithName ("gui", nullptr).setProperty ("size", size.id, nullptr);
}

void VRXAudioProcessorEditorBase::setupVRXSlider (VRXSlider& slider, Component* parent,
                                                  LookAndFeel* sliderLookAndFeel, Slider::SliderStyle style)
{
    parent->addAndMakeVisible (slider);
    slider.setSliderStyle (style);
    // The value bubble appears on drag and on hover, as a child of parent rather than as a desktop
    // window of its own.
    slider.setPopupDisplayEnabled (true, true, parent, 2000);
    slider.setTextBoxStyle (Slider::NoTextBox, true, 0, 0);
    slider.setLookAndFeel (sliderLookAndFeel);

    // In the parent the typing box may extend beyond the knob it belongs to.
    parent->addChildComponent (*slider.valueEditor);
    slider.valueEditor->setLookAndFeel (sliderLookAndFeel);
}

void VRXAudioProcessorEditorBase::setupVRXButton (VRXSimpleImageButton& button, Component* parent,
                                                  Image& normal, Image& over, Image& down)
{
    setVRXButtonImages (button, normal, over, down);
    parent->addAndMakeVisible (button);
}

void VRXAudioProcessorEditorBase::setVRXButtonImages (VRXSimpleImageButton& button,
                                                      const Image& normal, const Image& over, const Image& down)
{
    VRXButtonImages::set (button, normal, over, down);
    button.normalWidth = normal.getWidth();
    button.normalHeight = normal.getHeight();
}

float VRXAudioProcessorEditorBase::getDisplayScale() const
{
    // Before the window is on screen, the main display's scale is the best guess; JUCE's
    // display scales already include the desktop's global scale factor.
    if (getPeer() == nullptr)
    {
        const auto& desktop = Desktop::getInstance();
        const auto* display = desktop.getDisplays().getPrimaryDisplay();
        return getTransformScale (*this) * (display != nullptr ? (float) display->scale : desktop.getGlobalScaleFactor());
    }

    auto scale = 1.0f;

    for (const Component* component = this; component != nullptr; component = component->getParentComponent())
    {
        scale *= getTransformScale (*component);

        if (component->isOnDesktop())
            scale *= component->getDesktopScaleFactor() * (float) component->getPeer()->getPlatformScaleFactor();
    }

    return scale;
}

// The determinant is the factor by which area grows, so its root is the length scale: 1.5 in both
// directions gives 2.25, and back to 1.5. The absolute value covers mirrored transforms.
float VRXAudioProcessorEditorBase::getTransformScale (const Component& component)
{
    return std::sqrt (std::abs (component.getTransform().getDeterminant()));
}

void VRXAudioProcessorEditorBase::openManual()
{
    if (! manualFile.existsAsFile())
    {
        AlertWindow::showMessageBoxAsync (MessageBoxIconType::WarningIcon, "Warning", "Help file does not exist!");
        return;
    }

    manualFile.startAsProcess();
}

File VRXAudioProcessorEditorBase::findManualFile (const String& brandName, const String& fileName)
{
    Array<File> candidates;

    for (const auto& root : VRXUserFolders::getDocumentRoots())
        candidates.add (root.getChildFile (brandName).getChildFile (fileName));

    for (const auto& candidate : candidates)
        if (candidate.existsAsFile())
            return candidate;

    // With no existing file this still yields a path for openManual() to test, which then shows
    // its warning.
    return candidates.getFirst();
}

void VRXAudioProcessorEditorBase::paint (Graphics& g)
{
    // JUCE leaves the opaque children it sees untransformed out of a parent's paint; the
    // view's scaled pictures would be painted over black for nothing.
    for (const auto* child : mainContainer.viewContainer.getChildren())
        if (child->isVisible() && child->isOpaque() && child->isTransformed() && child->getAlpha() >= 1.0f)
            g.excludeClipRegion (getCoveredPixels (*child));

    g.fillAll (Colours::black);
}

Rectangle<int> VRXAudioProcessorEditorBase::getCoveredPixels (const Component& descendant) const
{
    // Rounds inwards, so that a partly covered edge pixel still gets its black: 10.4 to 99.6
    // becomes 11 to 99.
    const auto area = getLocalArea (&descendant, descendant.getLocalBounds().toFloat());
    return Rectangle<int>::leftTopRightBottom ((int) std::ceil (area.getX()), (int) std::ceil (area.getY()),
                                               (int) std::floor (area.getRight()), (int) std::floor (area.getBottom()));
}

void VRXAudioProcessorEditorBase::resized()
{
    // Until the first size is applied the scale is -1; the menus keep their design font then.
    if (uiScale <= 0.0f)
        return;

    mainContainer.setBounds (0, 0,
                             roundToInt ((float) mainContainer.designWidth * uiScale),
                             roundToInt ((float) mainContainer.designHeight * uiScale));
    popupMenuLookAndFeel.fontSize = 32.0f * uiScale;
}

void VRXAudioProcessorEditorBase::timerCallback()
{
    updateEditor();
}

void VRXAudioProcessorEditorBase::visibilityChanged()
{
    vrxProcessor.setEditorVisible (isVisible());
}
} // namespace juce
