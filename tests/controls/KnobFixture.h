#pragma once

#include <gtest/gtest.h>

#include "MessagePump.h"
#include "processor/QuelmoraTarvokVeskAudioProcessor.h"

/** A mouse event as JUCE delivers it to the target, from the main mouse source. */
inline juce::MouseEvent mouse (juce::Component& target, juce::Point<float> position, juce::ModifierKeys mods,
                               bool dragged = false, juce::Point<float> downPosition = { 50.0f, 50.0f })
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), position, mods,
             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY, &target, &target, now, downPosition, now, 1, dragged };
}

/**
    A knob inside a parent component, laid out as the editor does it: the typing box lives
    in the parent, and the knob can be bound to one of the processor's parameters.
*/
class KnobFixture : public ::testing::Test
{
protected:
    KnobFixture()
    {
        parent.setBounds (0, 0, 400, 300);
        parent.addAndMakeVisible (knob);
        knob.setBounds (100, 100, 100, 100);
        knob.setLookAndFeel (&lookAndFeel);
        parent.addChildComponent (*knob.valueEditor);
        knob.valueEditor->setLookAndFeel (&lookAndFeel);
    }

    ~KnobFixture() override
    {
        knob.valueEditor->setLookAndFeel (nullptr);
        knob.setLookAndFeel (nullptr);
    }

    void attach (const char* parameterID)
    {
        attachment = std::make_unique<juce::VRXSlider::SliderAttachment> (processor.parameters, parameterID, knob);
    }

    juce::RangedAudioParameter& parameter (const char* parameterID)
    {
        return *processor.parameters.getParameter (parameterID);
    }

    float plainValue (const char* parameterID)
    {
        auto& p = parameter (parameterID);
        return p.convertFrom0to1 (p.getValue());
    }

    void automate (const char* parameterID, float plain)
    {
        auto& p = parameter (parameterID);
        p.setValueNotifyingHost (p.convertTo0to1 (plain));
    }

    /** Puts the parent in a window of its own that holds the display's keyboard focus, for
        tests that need it; false if the window never got it. */
    bool showOnDesktop()
    {
        parent.addToDesktop (0);
        parent.setVisible (true);
        auto& peer = *parent.getPeer();
        const auto focused = pumpUntil ([&peer]
        {
            peer.grabFocus();
            return peer.isFocused();
        });
        deliverPendingMessages();
        return focused;
    }

    /** A press and release without movement at the knob's centre, holding the given keys. */
    void click (juce::ModifierKeys keys = {})
    {
        const auto mods = keys.withFlags (juce::ModifierKeys::leftButtonModifier);
        knob.mouseDown (mouse (knob, centre, mods));
        knob.mouseUp (mouse (knob, centre, mods));
    }

    static constexpr juce::Point<float> centre { 50.0f, 50.0f };

    QuelmoraTarvokVeskAudioProcessor processor;
    juce::VRXLookAndFeel lookAndFeel { "KNOB_FIXTURE_NO_STRIP", 101 };
    juce::Component parent;
    juce::VRXSlider knob;
    std::unique_ptr<juce::VRXSlider::SliderAttachment> attachment;
};
