/*
 * Builds the plug-in's window, keeps it in step with the chosen size and the display's scale, and
 * feeds its meters. Construction reads the stored size, decodes artwork for it, creates
 * look-and-feels and controls, attaches the parameters and applies the size last. Control values
 * travel through the attachments, while the levels come from two atomics written on the audio
 * thread. resized() turns design coordinates into window pixels with uiScale, and updateEditor(),
 * called repeatedly, checks the artwork scale and passes the latest peaks to the displays. The
 * destructor saves the settings.
 */
#include "QuelmoraTarvokVeskAudioProcessorEditor.h"

namespace
{
    using Images = TarvokArtworkImages;

    const juce::Colour helpTextColour { 116, 125, 129 };
}

QuelmoraTarvokVeskAudioProcessorEditor::QuelmoraTarvokVeskAudioProcessorEditor (QuelmoraTarvokVeskAudioProcessor& processorToUse,
                                                                                juce::AudioProcessorValueTreeState& stateToUse)
    : VRXAudioProcessorEditorBase (&processorToUse, "Quelmora"),
      tarvokProcessor (processorToUse),
      state (stateToUse)
{
    initializeComponents();
}

QuelmoraTarvokVeskAudioProcessorEditor::~QuelmoraTarvokVeskAudioProcessorEditor()
{
    // The file is shared by each open editor of the product and replaced as a whole, so the last
    // editor to close decides what it holds.
    juce::VRXSettingsFile::write (getSettingsFile(), settings);

    // The render thread paints the component tree, so it has to stop before the tree goes.
    openGLContext.detach();
}

juce::File QuelmoraTarvokVeskAudioProcessorEditor::getSettingsFile()
{
    return juce::VRXSettingsFile::getDefaultLocation (TARVOK_COMPANY_NAME, TARVOK_PRODUCT_NAME);
}

// The order of the steps matters. The look-and-feels come before the knobs and displays, which
// take plain pointers to them, and showArtwork() comes after the controls it hands images to.
void QuelmoraTarvokVeskAudioProcessorEditor::initializeComponents()
{
    addGuiSizes();
    buildSettingsMenu();

    mainContainer.designWidth = designWidth;
    mainContainer.designHeight = designHeight;
    auto& view = mainContainer.viewContainer;

    // The images are decoded for the size the window opens at, before anything shows them.
    const auto sizeId = readSettings();
    // An id that is not in the list is decoded for window scale 1. A known one uses its own scale,
    // so Large on a display of scale 2 is decoded for 0.5 * 2 = 1.0.
    artworkScale.decodeFor (getArtworkScaleFor (guiSizes.contains (sizeId) ? guiSizes[sizeId].scale : 1.0f));
    makeLookAndFeels();

    background.addMouseListener (this, false);
    view.addAndMakeVisible (background);

    setUpActionButton (makerLogoButton, [] { juce::URL (TARVOK_HOME_URL).launchInDefaultBrowser(); });
    setUpActionButton (sizeButton, [this] { toggleSizeList(); });
    view.addChildComponent (guiSizeBox); // never shown: it only anchors the size list
    // The menu opens asynchronously and the call returns at once, because a modal loop inside a
    // plug-in would hold up the host's message thread.
    setUpActionButton (settingsButton, [this] { settingsMenu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&settingsButton)); });
    setUpActionButton (productLogoButton, [] { juce::URL (TARVOK_PRODUCT_URL).launchInDefaultBrowser(); });
    productLogoButton.setTriggeredOnMouseDown (true);

    setUpKnobs();
    setUpBypassButtons();

    helpLabel.setColour (juce::Label::textColourId, helpTextColour);
    helpLabel.setJustificationType (juce::Justification::centred);
    helpLabel.setInterceptsMouseClicks (false, false);
    view.addAndMakeVisible (helpLabel);

    // Children added later lie in front, so the animation, the glow and the meters are drawn over
    // the knobs, and the clip lights over those.
    setUpDisplays();
    setUpClipIndicator (inputClipIndicator);
    setUpClipIndicator (outputClipIndicator);
    showArtwork();

    attachParameters();

    // While the constructor runs the host has not yet placed the editor in a parent, so the
    // top-level component is the editor itself.
    softwareOpenGL.attachUnlessSoftware (*getTopLevelComponent());

    manualFile = findManualFile (brand, tarvokProcessor.getName() + " Manual.pdf");
    // Comes last because the layout it leads to dereferences the look-and-feels, the meters and
    // the animation.
    applyGuiSize (sizeId);
}

void QuelmoraTarvokVeskAudioProcessorEditor::addGuiSizes()
{
    // The id is what readSettings() takes from the file, so renumbering the sizes would open
    // existing users' windows at another size. The last value is the window's scale relative to
    // the design: at 0.5 a part 200 design pixels wide takes 100.
    for (const auto& size : { juce::GuiSize { 1, "Small", 0.36f },
                              juce::GuiSize { 2, "Medium", 0.42f },
                              juce::GuiSize { 3, "Large", 0.5f } })
    {
        guiSizes.set (size.id, size);
        guiSizeBox.addItem (size.name, size.id);
    }
}

void QuelmoraTarvokVeskAudioProcessorEditor::buildSettingsMenu()
{
    // The menu keeps only a pointer to the look-and-feel, which must therefore outlive it.
    settingsMenu.setLookAndFeel (&popupMenuLookAndFeel);
    settingsMenu.addItem ("Open manual", [this] { openManual(); });
    settingsMenu.addSeparator();

    juce::PopupMenu::Item version (juce::String (juce::AudioProcessor::getWrapperTypeDescription (tarvokProcessor.wrapperType))
                                   + " 64-bit v" + TARVOK_VERSION_STRING);
    // JUCE uses id 0 for a menu closed without a choice, so this entry needs another id even
    // though it is disabled and can never be picked.
    version.itemID = -1;
    version.isEnabled = false;
    version.colour = juce::Colours::grey;
    settingsMenu.addItem (version);
}

// Runs once per editor, before setUpKnobs() and setUpDisplays(). The controls keep the raw
// pointers they are given there, so replacing one of these objects later would leave its controls
// pointing at a destroyed look-and-feel.
void QuelmoraTarvokVeskAudioProcessorEditor::makeLookAndFeels()
{
    bigKnobLookAndFeel = artworkScale.makeFilmstrip (Images::bigKnob);
    smallKnobLookAndFeel = artworkScale.makeFilmstrip (Images::smallKnob);
    meterLookAndFeel = artworkScale.makeFilmstrip (Images::meter);
    switchLookAndFeel = artworkScale.makeFilmstrip (Images::modeSwitch);
    lavaLookAndFeel = artworkScale.makeFilmstrip (Images::lava);

    // Only the two knob strips get a bubble style, as setUpKnobs() turns the popup off for the
    // mode switch, and the meters and the animation are not knobs.
    for (auto* knobLookAndFeel : { bigKnobLookAndFeel.get(), smallKnobLookAndFeel.get() })
    {
        knobLookAndFeel->bubbleOutlineColour = juce::Colours::white;
        knobLookAndFeel->bubbleFillColour = juce::Colours::black;
        knobLookAndFeel->bubbleFillOpacity = 0.2f;
        knobLookAndFeel->bubbleOutlineThickness = 0.0f;
        knobLookAndFeel->bubbleCornerSize = TarvokArtLayout::knobPopupCornerSize;
    }
}

void QuelmoraTarvokVeskAudioProcessorEditor::setUpActionButton (juce::VRXImageButton& button, std::function<void()> action)
{
    button.onClick = std::move (action);
    mainContainer.viewContainer.addAndMakeVisible (button);
}

float QuelmoraTarvokVeskAudioProcessorEditor::getArtworkScaleFor (float windowScale) const
{
    // Image pixels per design pixel: Medium at 0.42 on a display of scale 2 needs artwork at 0.84.
    return windowScale * getDisplayScale();
}

// Returns true when new images were put in place. updateEditor() then runs the layout again, while
// resized() ignores the result because its own layout follows anyway.
bool QuelmoraTarvokVeskAudioProcessorEditor::useArtworkScale (float scale)
{
    if (! artworkScale.moveTo (scale))
        return false;

    // Another size or display: decode what it needs, then let go of what no window shows.
    // One after another on this thread: pixels allocated on short-lived helper threads stay
    // in their malloc arenas when freed, and each size change would leave more memory resident.
    showArtwork();
    TarvokArtworkScale::releaseUnusedImages();
    // updateEditor() does no whole-window repaint of its own, so a change of artwork has to ask
    // for one.
    repaint();
    return true;
}

// Serves both the first set-up and later scale changes. It replaces the images of controls that
// already exist and leaves their bounds to resized().
void QuelmoraTarvokVeskAudioProcessorEditor::showArtwork()
{
    // Stretching to the bounds, which match the image to a pixel at its own scale, draws it 1:1.
    const auto backgroundImage = artworkScale.image (Images::background);
    background.setImage (backgroundImage, juce::RectanglePlacement::stretchToFit);
    // Stretched over the window, a picture without transparency hides what lies below it.
    background.setOpaque (backgroundImage.isValid() && ! backgroundImage.hasAlphaChannel());
    glowOverlay.setImage (artworkScale.image (Images::glowOverlay), juce::RectanglePlacement::stretchToFit);

    // The table holds references, so the loop below works on the editor's own buttons and not on
    // copies.
    const std::tuple<juce::VRXImageButton&, const juce::String&, const juce::String&> actionButtons[] = {
        { makerLogoButton, Images::makerLogo, Images::makerLogoPressed },
        { sizeButton, Images::sizeButton, Images::sizeButtonPressed },
        { settingsButton, Images::settingsButton, Images::settingsButtonPressed },
        { productLogoButton, Images::productLogo, Images::productLogoPressed },
    };

    for (const auto& [button, normalName, otherName] : actionButtons)
    {
        const auto normal = artworkScale.image (normalName), other = artworkScale.image (otherName);
        // The second picture fills both remaining slots, so each of these buttons needs just two
        // images.
        juce::VRXButtonImages::set (button, normal, other, other);
    }

    // Uses the same order of images, off, off, on, as setUpBypassButtons(), so a change to one
    // belongs in the other too.
    for (auto* button : { &punchBypassButton, &clipBypassButton })
        setVRXButtonImages (*button, artworkScale.image (Images::bypassOff), artworkScale.image (Images::bypassOff), artworkScale.image (Images::bypassOn));

    const auto lit = artworkScale.image (Images::clipLightOn), unlit = artworkScale.unlitClipLight();

    for (auto* indicator : { &inputClipIndicator, &outputClipIndicator })
    {
        indicator->onImage = lit;
        indicator->offImage = unlit;
        // Assigning the two fields above changes nothing on screen by itself, so the indicator is
        // told to pick its picture again.
        indicator->showCurrentImage();
    }
}

void QuelmoraTarvokVeskAudioProcessorEditor::setUpKnobs()
{
    auto& view = mainContainer.viewContainer;

    // One row per control keeps the differences, strip and drag direction, in a table while the
    // loop applies what they share.
    struct KnobSetUp { juce::VRXSlider& slider; juce::VRXLookAndFeel* lookAndFeel; juce::Slider::SliderStyle style; };
    const KnobSetUp knobs[] = {
        { inputKnob,      smallKnobLookAndFeel.get(), juce::Slider::RotaryVerticalDrag },
        { outputKnob,     smallKnobLookAndFeel.get(), juce::Slider::RotaryVerticalDrag },
        { mixKnob,        smallKnobLookAndFeel.get(), juce::Slider::RotaryVerticalDrag },
        { punchKnob,      bigKnobLookAndFeel.get(),   juce::Slider::RotaryVerticalDrag },
        { clipKnob,       bigKnobLookAndFeel.get(),   juce::Slider::RotaryVerticalDrag },
        { clipModeSwitch, switchLookAndFeel.get(),    juce::Slider::RotaryHorizontalDrag },
    };

    for (const auto& knob : knobs)
    {
        setupVRXSlider (knob.slider, &view, knob.lookAndFeel, knob.style);
        // Brings the knob's mouse events to mouseEnter() and mouseExit(), which fill and clear the
        // help line. The false leaves out events of the knob's own child components.
        knob.slider.addMouseListener (this, false);

        // The knobs bring their own popup, drawn inside the window rather than JUCE's.
        knob.slider.setPopupDisplayEnabled (false, false, nullptr, 2000);
        // The mode switch has just two positions and gets no value popup. The address comparison
        // singles it out from the knobs in the table.
        knob.slider.popupEnabled = &knob.slider != &clipModeSwitch;
        knob.slider.popupParent = knob.slider.popupEnabled ? &view : nullptr;
    }

    clipModeSwitch.stepOnClick = true;
}

void QuelmoraTarvokVeskAudioProcessorEditor::setUpBypassButtons()
{
    auto off = artworkScale.image (Images::bypassOff);
    auto on = artworkScale.image (Images::bypassOn);

    for (auto* button : { &punchBypassButton, &clipBypassButton })
    {
        setupVRXButton (*button, &mainContainer.viewContainer, off, off, on);
        // A JUCE button does not toggle on a click unless told to, and without this a click would
        // leave the toggle state, and with it the bypass parameter, unchanged.
        button->setClickingTogglesState (true);
    }
}

// Creates the animation and the meters and starts a timer in each. updateEditor() only hands them
// new values, and they redraw themselves between its calls. They must exist before the first real
// layout, which dereferences them.
void QuelmoraTarvokVeskAudioProcessorEditor::setUpDisplays()
{
    auto& view = mainContainer.viewContainer;

    lavaAnimation = std::make_unique<VRX::FilmstripComponent>();
    inputMeter = std::make_unique<VRX::FilmstripComponent>();
    outputMeter = std::make_unique<VRX::FilmstripComponent>();

    lavaAnimation->setLookAndFeel (lavaLookAndFeel.get());
    lavaAnimation->setValue (0.0f);
    lavaAnimation->startTimer (tickIntervalMs);
    lavaAnimation->setInterceptsMouseClicks (false, false);
    view.addAndMakeVisible (*lavaAnimation);

    // The overlay lies in front of the knobs, so it has to let clicks through or it would take
    // them from the controls beneath.
    glowOverlay.setInterceptsMouseClicks (false, false);
    glowOverlay.setAlpha (glowLevel); // dark until the output brings it up
    view.addAndMakeVisible (glowOverlay);

    for (auto* meter : { inputMeter.get(), outputMeter.get() })
    {
        meter->setLookAndFeel (meterLookAndFeel.get());
        meter->setValue (0.0f);
        meter->startTimer (tickIntervalMs);
        meter->setInterceptsMouseClicks (false, false);
        meter->smoothing = true;
        // The rise coefficient is ten times the fall coefficient, so a meter jumps up with a peak
        // and sinks back slowly enough to be read.
        meter->riseCoefficient = 0.8f;
        meter->fallCoefficient = 0.08f;
        view.addAndMakeVisible (*meter);
    }
}

void QuelmoraTarvokVeskAudioProcessorEditor::setUpClipIndicator (VRX::ClippingIndicatorComponent& indicator)
{
    indicator.addMouseListener (this, false);
    mainContainer.viewContainer.addAndMakeVisible (indicator);
}

// Ties each control to a parameter id in the state tree. An attachment refers to its control and
// must be destroyed before it.
void QuelmoraTarvokVeskAudioProcessorEditor::attachParameters()
{
    namespace ids = TarvokParameters;
    using SliderAttachment = juce::VRXSlider::SliderAttachment;
    using ButtonAttachment = juce::VRXSimpleImageButton::ButtonAttachment;

    inputAttachment = std::make_unique<SliderAttachment> (state, ids::input, inputKnob);
    outputAttachment = std::make_unique<SliderAttachment> (state, ids::output, outputKnob);
    mixAttachment = std::make_unique<SliderAttachment> (state, ids::mix, mixKnob);
    punchAttachment = std::make_unique<SliderAttachment> (state, ids::punch, punchKnob);
    punchBypassAttachment = std::make_unique<ButtonAttachment> (state, ids::punchBypass, punchBypassButton);
    clipAttachment = std::make_unique<SliderAttachment> (state, ids::clip, clipKnob);
    clipBypassAttachment = std::make_unique<ButtonAttachment> (state, ids::clipBypass, clipBypassButton);
    // The mode is a choice parameter but its control is a slider, so it takes a slider attachment,
    // with Soft and Hard as the two positions.
    clipModeAttachment = std::make_unique<SliderAttachment> (state, ids::clipMode, clipModeSwitch);
}

// Returns the id of the size to open the window at, which is 2, Medium, when there is no usable
// file. A loaded file also fills the settings tree that the destructor writes back.
int QuelmoraTarvokVeskAudioProcessorEditor::readSettings()
{
    using ReadResult = juce::VRXSettingsFile::ReadResult;

    switch (juce::VRXSettingsFile::read (getSettingsFile(), settings))
    {
        case ReadResult::missing:
        case ReadResult::unreadable:
            // A damaged file counts as missing: with no size applied the window would stay
            // black. Closing replaces the file with a valid one.
            return 2;

        case ReadResult::loaded:
            break;
    }

    // A value loaded from XML is text, and going through double takes both "3" and "3.0" to id 3.
    // A missing "gui" child is added to the tree here, with no undo manager involved.
    return (int) (double) settings.getOrCreateChildWithName ("gui", nullptr).getProperty ("size", 0);
}

void QuelmoraTarvokVeskAudioProcessorEditor::applyGuiSize (int id)
{
    // Selecting without a notification keeps the box from reporting a change, so the size is set
    // once, by the call below.
    guiSizeBox.setSelectedId (id, juce::dontSendNotification);
    setGuiSize (id);
}

// Lets one button both open and close the list. The box itself stays invisible, so its popup state
// is the only sign of whether the list is open.
void QuelmoraTarvokVeskAudioProcessorEditor::toggleSizeList()
{
    if (! guiSizeBox.isPopupActive())
    {
        guiSizeBox.showPopup();
        return;
    }

    // This closes whichever JUCE menus are open at that moment, the settings menu included, and
    // not just the size list.
    juce::PopupMenu::dismissAllActiveMenus();
    guiSizeBox.repaint();
}

// Position and size are rounded separately, so equal design sizes give equal pixel sizes wherever
// they lie. The right edge can differ by a pixel from one rounded by itself: at 0.42, x = 101 and
// width = 101 both give 42 and so an edge at 84, while 202 alone gives 85.
juce::Rectangle<int> QuelmoraTarvokVeskAudioProcessorEditor::scaled (juce::Rectangle<int> designArea) const
{
    return { juce::roundToInt ((float) designArea.getX() * uiScale), juce::roundToInt ((float) designArea.getY() * uiScale),
             juce::roundToInt ((float) designArea.getWidth() * uiScale), juce::roundToInt ((float) designArea.getHeight() * uiScale) };
}

void QuelmoraTarvokVeskAudioProcessorEditor::layOutKnob (juce::VRXSlider& knob, const juce::VRXLookAndFeel& filmstrip,
                                                         juce::Point<int> topLeft, float hitInset, float popupInsetY)
{
    // Knobs are laid out at design size and scaled as a whole, so their filmstrip frames are
    // drawn in one scaled step and their hit areas stay in design pixels.
    knob.setBounds (topLeft.x, topLeft.y, filmstrip.frameWidth, filmstrip.frameHeight);
    // The transform also scales the position set above, so the bounds stay in design pixels and
    // must not go through scaled() as well.
    knob.setTransform (juce::AffineTransform::scale (uiScale));
    knob.useInsetHitArea = true;
    knob.hitInsetX = knob.hitInsetY = (int) (hitInset * uiScale);
    knob.popupInset = { 0, (int) (popupInsetY * uiScale) };
}

void QuelmoraTarvokVeskAudioProcessorEditor::resized()
{
    VRXAudioProcessorEditorBase::resized();

    // Without a positive scale there is nothing to lay out. The check also keeps a resize that
    // comes before a size is applied away from the pointers dereferenced below.
    if (uiScale <= 0.0f)
        return;

    namespace layout = TarvokArtLayout;
    // Done before any bounds are set: new images can change a button's size, and the bounds below
    // have to be the last word.
    useArtworkScale (getArtworkScaleFor (uiScale));

    background.setBounds (0, 0, designWidth, designHeight);
    // Like the knobs, the background keeps its design bounds and is scaled by a transform, whereas
    // most other parts get bounds that are already scaled.
    background.setTransform (juce::AffineTransform::scale (uiScale));

    // Sizes are those of the full-resolution images, whichever copy is shown.
    auto placeAtImageSize = [this] (juce::Component& component, juce::Point<int> topLeft, const juce::String& imageName)
    {
        component.setBounds (scaled (TarvokArtworkScale::designBoundsOf (imageName).withPosition (topLeft)));
    };

    // A filmstrip image holds many frames, so the size comes from the look-and-feel's single frame
    // and not from the image.
    auto placeFrame = [this] (juce::Component& component, juce::Point<int> topLeft, const juce::VRXLookAndFeel& filmstrip)
    {
        component.setBounds (scaled ({ topLeft.x, topLeft.y, filmstrip.frameWidth, filmstrip.frameHeight }));
    };

    placeAtImageSize (sizeButton, layout::sizeButton, Images::sizeButton);
    // The box is never visible but still needs bounds, because its popup opens where the box lies.
    guiSizeBox.setBounds (scaled (layout::sizeList));
    placeAtImageSize (settingsButton, layout::settingsButton, Images::settingsButton);
    placeAtImageSize (makerLogoButton, layout::makerLogo, Images::makerLogo);
    placeAtImageSize (productLogoButton, layout::productLogo, Images::productLogo);

    // The cast drops the fraction, so the inset is rounded down: 7.8 becomes 7.
    const auto clipIndicatorInset = (int) (layout::clipLightHitInset * uiScale);

    // The pairs hold pointers because a braced list copies its elements; copies of the pointers
    // still lead to the real indicators.
    for (auto [indicator, topLeft] : { std::pair { &inputClipIndicator, layout::inputClipLight },
                                       std::pair { &outputClipIndicator, layout::outputClipLight } })
    {
        placeAtImageSize (*indicator, topLeft, Images::clipLightOn);
        indicator->useInsetHitArea = true;
        indicator->hitInsetX = indicator->hitInsetY = clipIndicatorInset;
    }

    layOutKnob (punchKnob, *bigKnobLookAndFeel, layout::punchKnob, layout::bigKnobHitInset, layout::bigKnobPopupInsetY);
    layOutKnob (clipKnob, *bigKnobLookAndFeel, layout::clipKnob, layout::bigKnobHitInset, layout::bigKnobPopupInsetY);
    layOutKnob (inputKnob, *smallKnobLookAndFeel, layout::inputKnob, layout::smallKnobHitInset, layout::smallKnobPopupInsetY);
    layOutKnob (outputKnob, *smallKnobLookAndFeel, layout::outputKnob, layout::smallKnobHitInset, layout::smallKnobPopupInsetY);
    layOutKnob (mixKnob, *smallKnobLookAndFeel, layout::mixKnob, layout::smallKnobHitInset, layout::smallKnobPopupInsetY);

    // JUCE takes this number as the drag distance for the full range. A frame 500 design pixels
    // wide at scale 0.5 gives 250, so a full sweep is as long as the knob is wide on screen,
    // whatever the window size.
    for (auto* bigKnob : { &punchKnob, &clipKnob })
        bigKnob->setMouseDragSensitivity ((int) ((float) bigKnobLookAndFeel->frameWidth * uiScale));

    placeAtImageSize (punchBypassButton, layout::punchBypass, Images::bypassOff);
    placeAtImageSize (clipBypassButton, layout::clipBypass, Images::bypassOff);
    // Unlike the knobs, the switch is placed with scaled bounds and no transform.
    placeFrame (clipModeSwitch, layout::clipModeSwitch, *switchLookAndFeel);

    placeFrame (*lavaAnimation, layout::lava, *lavaLookAndFeel);
    // The empty braces stand for the point (0, 0), so the overlay starts at the window's corner.
    placeAtImageSize (glowOverlay, {}, Images::glowOverlay);
    placeFrame (*inputMeter, layout::inputMeter, *meterLookAndFeel);
    placeFrame (*outputMeter, layout::outputMeter, *meterLookAndFeel);

    helpLabel.setBounds (scaled (layout::helpLine));
    // Keeps the height within the range JUCE accepts for a font, whatever the scale.
    helpLabel.setFont (juce::Font (juce::jlimit (0.1f, 10000.0f, layout::helpFontHeight * uiScale)));
}

// Finds the text by comparing addresses. Both clip controls share one text, as do both clip
// lights; a component with no entry, such as the background, gives an empty string.
juce::String QuelmoraTarvokVeskAudioProcessorEditor::getHelpText (const juce::Component* component) const
{
    if (component == &clipKnob || component == &clipModeSwitch)
        return "Boosts your signal into a hard or soft clipper.";
    if (component == &punchKnob)
        return "Increase to give your sound a punchier attack.";
    if (component == &inputKnob)
        return "Input gain of the signal.";
    if (component == &outputKnob)
        return "Output gain of the signal.";
    if (component == &mixKnob)
        return "Controls the dry/wet signal.";
    if (component == &inputClipIndicator || component == &outputClipIndicator)
        return "Clipping Indicator - Click to Reset.";
    return {};
}

void QuelmoraTarvokVeskAudioProcessorEditor::mouseEnter (const juce::MouseEvent& event)
{
    const auto text = getHelpText (event.eventComponent);

    // A component without a text leaves the line alone, and clearing it is left to mouseExit().
    if (text.isNotEmpty())
        helpLabel.setText (text, juce::dontSendNotification);
}

void QuelmoraTarvokVeskAudioProcessorEditor::mouseExit (const juce::MouseEvent&)
{
    helpLabel.setText ({}, juce::dontSendNotification);
}

// Runs on the message thread and reads the levels once per call, so a meter and its clip light
// always show the same value. Peaks of blocks that come and go between two calls are not seen
// here.
void QuelmoraTarvokVeskAudioProcessorEditor::updateEditor()
{
    softwareOpenGL.leaveIfSoftware();

    // The host or the window's move to another screen may have changed the display's scale.
    // Buttons take the size of new images: the layout puts them back.
    if (uiScale > 0.0f && useArtworkScale (getArtworkScaleFor (uiScale)))
        resized();

    // The base's whole-window repaint is left out on purpose: every part that changes repaints
    // itself, and redrawing the full window 30 times a second costs several times more
    // (with a software OpenGL driver, well over a core).
    const auto inputLevel = tarvokProcessor.lastInputLevel.load (std::memory_order_relaxed);
    const auto outputLevel = tarvokProcessor.lastOutputLevel.load (std::memory_order_relaxed);

    // The meter takes a position along its strip, so the peak is converted first, while the clip
    // light below gets the raw peak.
    inputMeter->setValue (VRX::peakToMeterPosition (inputLevel));
    outputMeter->setValue (VRX::peakToMeterPosition (outputLevel));
    inputClipIndicator.updateLevel (inputLevel);
    outputClipIndicator.updateLevel (outputLevel);
    updateLava (outputLevel);
    updateGlow (outputLevel);
}

// Adds a steady sway to a part that follows the output, so the animation keeps moving in silence
// and rises with the sound.
void QuelmoraTarvokVeskAudioProcessorEditor::updateLava (float outputLevel)
{
    constexpr auto halfPi = juce::MathConstants<float>::halfPi;

    // The bubbling slows near the top and bottom of its cycle and hurries through the middle.
    animationPhase += (animationPhase > halfPi && animationPhase <= 2.0f) ? 0.2f : 0.05f;
    // The absolute value of the sine repeats every pi, so wrapping the phase there causes no
    // visible jump and keeps the number small.
    animationPhase = std::fmod (animationPhase, juce::MathConstants<float>::pi);

    // The fourth root lifts quiet signals: a peak of 0.0625 already aims for 0.5. The two
    // coefficients let the level climb faster than it falls.
    lavaLevel = juce::VRXLevelFollower::step (lavaLevel, std::pow (outputLevel, 0.25f), 0.4f, 0.08f);
    // The sway adds at most 0.3. With a level of 0.5 the sum peaks at 0.8, and with 0.9 it would
    // reach 1.2 and is held at 1, the end of the strip.
    lavaAnimation->setValue (juce::jlimit (0.0f, 1.0f, 0.3f * std::abs (std::sin (animationPhase)) + lavaLevel));
}

void QuelmoraTarvokVeskAudioProcessorEditor::updateGlow (float outputLevel)
{
    // The square root brightens low levels, so a peak of 0.25 aims for 0.5. A peak above 1 would
    // aim past full brightness, which the limit prevents.
    glowLevel = juce::jlimit (0.0f, 1.0f, juce::VRXLevelFollower::step (glowLevel, std::sqrt (outputLevel), 0.4f, 0.04f));

    const auto alpha = juce::roundToInt (255.0f * glowLevel);

    // Setting the alpha repaints the overlay, so changes too small to alter the 8-bit step are
    // skipped. Going from 0.6 to 0.601 rounds to 153 both times and draws nothing.
    if (alpha != juce::roundToInt (255.0f * glowOverlay.getAlpha()))
        glowOverlay.setAlpha ((float) alpha / 255.0f);
}
