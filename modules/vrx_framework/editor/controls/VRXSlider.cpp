namespace juce
{
VRXSlider::PopupDisplayComponent::PopupDisplayComponent (VRXSlider& ownerSlider)
    : owner (ownerSlider),
      font (ownerSlider.getLookAndFeel().getSliderPopupFont (ownerSlider))
{
    setAlwaysOnTop (true);
    setAllowedPlacement (owner.getLookAndFeel().getSliderPopupPlacement (owner));
    setLookAndFeel (&owner.getLookAndFeel());
}

void VRXSlider::PopupDisplayComponent::updatePosition (const String& newText, Rectangle<int> target)
{
    text = newText;
    BubbleComponent::setPosition (target);
    repaint();
}

void VRXSlider::PopupDisplayComponent::paintContent (Graphics& g, int width, int height)
{
    g.setFont (font);
    g.setColour (owner.findColour (TooltipWindow::textColourId, true));
    g.drawFittedText (text, { width, height }, Justification::centred, 1);
}

void VRXSlider::PopupDisplayComponent::getContentSize (int& width, int& height)
{
    width = font.getStringWidth (text) + 18;
    height = (int) (font.getHeight() * 1.6f);
}

void VRXSlider::PopupDisplayComponent::timerCallback()
{
    stopTimer();
    owner.hidePopup();
}

//==============================================================================
VRXSlider::SliderAttachment::SliderAttachment (AudioProcessorValueTreeState& state, const String& parameterID,
                                               VRXSlider& slider)
    : AudioProcessorValueTreeState::SliderAttachment (state, parameterID, slider)
{
    slider.setParameter (state.getParameter (parameterID));
    slider.setDoubleClickReturnValue (false, slider.getDoubleClickReturnValue(), ModifierKeys::altModifier);
}

//==============================================================================
VRXSlider::VRXSlider()
    : Slider (RotaryVerticalDrag, NoTextBox),
      valueEditor (std::make_unique<TextEditor>())
{
    setMouseDragSensitivity (100);

    valueEditor->setInputRestrictions (0, "+-.0123456789");
    valueEditor->addListener (this);
    addChildComponent (*valueEditor);

    Desktop::getInstance().addFocusChangeListener (this);
}

VRXSlider::~VRXSlider()
{
    Desktop::getInstance().removeFocusChangeListener (this);
}

void VRXSlider::setParameter (AudioProcessorParameter* newParameter)
{
    if (newParameter == parameter)
        return;

    VRXParametrizable::setParameter (newParameter);
    updateText();
    repaint();
}

//==============================================================================
void VRXSlider::showPopup()
{
    if (popup == nullptr)
    {
        popup = std::make_unique<PopupDisplayComponent> (*this);

        if (popupParent != nullptr)
            popupParent->addChildComponent (*popup);
        else
            popup->addToDesktop (ComponentPeer::windowIsTemporary
                                 | ComponentPeer::windowIgnoresKeyPresses
                                 | ComponentPeer::windowIgnoresMouseClicks);
    }

    updatePopup();
    popup->setVisible (true);
}

void VRXSlider::updatePopup()
{
    if (popup != nullptr)
        popup->updatePosition (getTextFromValue (getValue()), getPopupTarget());
}

void VRXSlider::hidePopup()
{
    if (popup == nullptr)
        return;

    popup.reset();
    lastPopupDismissal = clock();
}

Rectangle<int> VRXSlider::getPopupTarget() const
{
    const auto area = popupParent != nullptr ? popupParent->getLocalArea (this, getLocalBounds())
                                             : getScreenBounds();
    return area.reduced (popupInset.x, popupInset.y);
}

//==============================================================================
void VRXSlider::mouseMove (const MouseEvent& e)
{
    Slider::mouseMove (e);

    // A popup that has just been removed can itself cause a mouse move; the pause keeps it from reappearing at once.
    if (! popupEnabled || clock() - lastPopupDismissal <= 250.0)
        return;

    if (popup == nullptr)
        showPopup();

    if (popupHoverTimeout != -1)
        popup->startTimer (popupHoverTimeout);
}

void VRXSlider::mouseExit (const MouseEvent& e)
{
    Slider::mouseExit (e);

    if (popupEnabled)
        hidePopup();
}

void VRXSlider::mouseDown (const MouseEvent& e)
{
    ignoreDragUntilNextPress = e.mods.isCtrlDown();
    lastMousePosition = dragPosition = e.position;

    if (ignoreDragUntilNextPress)
    {
        ScopedDragNotification gesture (*this);
        setValue (getDoubleClickReturnValue(), sendNotificationSync);
    }

    Slider::mouseDown (e);

    if (popupEnabled)
    {
        hidePopup();
        showPopup();
    }
}

void VRXSlider::mouseDrag (const MouseEvent& e)
{
    // JUCE follows the pointer's distance from where the press began. With Shift held it is
    // shown a pointer that covers a fifth of each movement, so the value moves at a fifth of
    // the speed, picks up from where it is when Shift is pressed or released, and a drag
    // without Shift is exactly JUCE's own.
    const auto movement = e.position - lastMousePosition;
    lastMousePosition = e.position;
    dragPosition += e.mods.isShiftDown() ? movement * fineDragFactor : movement;

    if (isEnabled() && ! ignoreDragUntilNextPress)
        Slider::mouseDrag (e.withNewPosition (dragPosition));
}

void VRXSlider::mouseUp (const MouseEvent& e)
{
    Slider::mouseUp (e);

    if (stepOnClick && ! e.mouseWasDraggedSinceMouseDown() && ! e.mods.isCtrlDown())
    {
        auto next = getValue() + getInterval();

        if (next > getMaximum())
            next = 0.0;

        setValue (next, sendNotificationAsync);
    }

    if (popupEnabled)
        hidePopup();
}

void VRXSlider::mouseDoubleClick (const MouseEvent& e)
{
    if (stepOnClick)
        return;

    Slider::mouseDoubleClick (e);

    if (textEntryOnDoubleClick)
        showValueEditor();
}

void VRXSlider::stoppedDragging()
{
    if (popupEnabled)
        updatePopup();
}

void VRXSlider::valueChanged()
{
    updatePopup();
}

bool VRXSlider::hitTest (int x, int y)
{
    return useInsetHitArea ? isInsideInsetHitArea (*this, x, y, hitInsetX, hitInsetY)
                           : Slider::hitTest (x, y);
}

//==============================================================================
void VRXSlider::showValueEditor()
{
    // The box usually lives in the slider's parent so that it can be wider than a small knob.
    auto* editorParent = valueEditor->getParentComponent();
    const auto area = editorParent != nullptr ? editorParent->getLocalArea (this, getLocalBounds())
                                              : getScreenBounds();

    valueEditor->setBounds (Rectangle<int> (40, 28).withCentre (area.getCentre()));
    valueEditor->setText (getTextFromValue (getValue()), false);
    valueEditor->setVisible (true);
    valueEditor->grabKeyboardFocus();
    valueEditor->selectAll();
}

void VRXSlider::hideValueEditor()
{
    valueEditor->setVisible (false);
}

void VRXSlider::textEditorReturnKeyPressed (TextEditor& editor)
{
    // A box without a digit (emptied, or only refused characters typed over the selection)
    // holds no number: the value stays as it was rather than becoming the minimum.
    if (editor.getText().containsAnyOf ("0123456789"))
        setValue (getValueFromText (editor.getText()), sendNotificationAsync);

    hideValueEditor();
}

void VRXSlider::textEditorEscapeKeyPressed (TextEditor&)
{
    hideValueEditor();
}

void VRXSlider::textEditorFocusLost (TextEditor& editor)
{
    if (editor.isVisible() && ! editor.hasKeyboardFocus (true))
        hideValueEditor();
}

void VRXSlider::globalFocusChanged (Component* focusedComponent)
{
    // Showing the box moves the focus into it; only a move elsewhere closes it.
    if (focusedComponent != valueEditor.get())
        hideValueEditor();
}
} // namespace juce
