namespace juce
{
namespace
{
    int readIntAttribute (const ValueTree& node, const char* key)
    {
        // Through double, so that text like "1e30" or "nan" cannot overflow an int.
        const auto value = node.getProperty (key).toString().getDoubleValue();
        if (! std::isfinite (value))
            return 0;
        return (int) jlimit ((double) std::numeric_limits<int>::min(), (double) std::numeric_limits<int>::max(), value);
    }
}

VRXAudioProcessorBase::VRXAudioProcessorBase (const Identifier& stateType,
                                              AudioProcessorValueTreeState::ParameterLayout parameterLayout)
    : AudioProcessor (stereoBuses()),
      parameters (*this, nullptr, stateType, std::move (parameterLayout))
{
    // The Standalone scans its audio device types after creating its processor.
    if (wrapperType == wrapperType_Standalone)
        VRXJackMessages::silence();
}

AudioProcessor::BusesProperties VRXAudioProcessorBase::stereoBuses()
{
    return BusesProperties().withInput ("Input", AudioChannelSet::stereo(), true)
                            .withOutput ("Output", AudioChannelSet::stereo(), true);
}

const String VRXAudioProcessorBase::getName() const
{
    return JucePlugin_Name;
}

bool VRXAudioProcessorBase::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto input = layouts.getMainInputChannelSet();
    const auto output = layouts.getMainOutputChannelSet();

    if (output != AudioChannelSet::mono() && output != AudioChannelSet::stereo())
        return false;

    return input == output || (input == AudioChannelSet::mono() && output == AudioChannelSet::stereo());
}

void VRXAudioProcessorBase::processBlockBypassed (AudioBuffer<float>& buffer, MidiBuffer&)
{
    ScopedNoDenormals noDenormals;
    const auto ins = getTotalNumInputChannels();
    const auto outs = getTotalNumOutputChannels();

    for (auto channel = ins; channel < outs; ++channel)
        buffer.clear (channel, 0, buffer.getNumSamples());

    // A mono input feeds both outputs; a stereo one already holds both.
    if (outs == 2 && ins == 1)
        buffer.copyFrom (1, 0, buffer, 0, 0, buffer.getNumSamples());
}

void VRXAudioProcessorBase::getStateInformation (MemoryBlock& destData)
{
    auto state = parameters.copyState();
    auto node = getOrCreateParamNode (state, VRXStateIdentifiers::additionalData);

    node.setProperty (VRXStateIdentifiers::paramScene, -1, nullptr);
    node.setProperty (VRXStateIdentifiers::paramSceneGroup, 0, nullptr);
    node.setProperty (VRXStateIdentifiers::guiLastView, lastGuiView, nullptr);
    node.setProperty (VRXStateIdentifiers::inputMode, inputMode, nullptr);
    node.setProperty (VRXStateIdentifiers::presetChanged,
                      presetChanged ? VRXStateIdentifiers::changed : VRXStateIdentifiers::notChanged, nullptr);
    writeAdditionalData (node);

    if (auto xml = state.createXml())
        VRXStateBlock::write (*xml, destData);
}

void VRXAudioProcessorBase::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = VRXStateBlock::read (data, sizeInBytes);

    if (xml == nullptr)
        return;

    if (xml->getTagName().equalsIgnoreCase (parameters.state.getType().toString()))
    {
        replaceParameterState (*xml);
        announceParameterValues();
    }

    auto node = getOrCreateParamNode (parameters.state, VRXStateIdentifiers::additionalData);
    readAdditionalData (node);
}

void VRXAudioProcessorBase::replaceParameterState (const XmlElement& xml)
{
    // The tree keeps our own type even when the stored tag differs in letter case.
    ValueTree newState (parameters.state.getType());
    newState.copyPropertiesAndChildrenFrom (ValueTree::fromXml (xml), nullptr);

    // Each value is stored as its parameter will hold it (in range, on a step), so that the
    // next save writes what the parameter holds; a value that is not a finite number keeps
    // the parameter where it is.
    for (auto child : newState)
    {
        const auto* parameter = parameters.getParameter (child.getProperty (VRXStateIdentifiers::idProperty).toString());

        if (parameter == nullptr || ! child.hasProperty ("value"))
            continue;

        const auto stored = child.getProperty ("value").toString().getFloatValue();
        const auto normalised = std::isfinite (stored) ? parameter->convertTo0to1 (stored) : parameter->getValue();
        child.setProperty ("value", parameter->convertFrom0to1 (normalised), nullptr);
    }

    parameters.replaceState (newState);
}

void VRXAudioProcessorBase::announceParameterValues()
{
    // A restore that leaves a parameter's plain value unchanged notifies nobody, so a host
    // that wrote an in-between normalised value (0.65 for a switch) would keep showing it.
    // Re-snap every parameter and tell the host what it now holds.
    for (auto* parameter : getParameters())
    {
        if (auto* ranged = dynamic_cast<RangedAudioParameter*> (parameter))
        {
            const auto snapped = ranged->convertTo0to1 (ranged->convertFrom0to1 (ranged->getValue()));
            ranged->setValueNotifyingHost (snapped);
        }
    }
}

ValueTree VRXAudioProcessorBase::getOrCreateParamNode (ValueTree& tree, const String& nodeId)
{
    auto node = tree.getChildWithProperty (VRXStateIdentifiers::idProperty, nodeId);

    if (! node.isValid())
    {
        node = ValueTree (VRXStateIdentifiers::paramNodeType);
        node.setProperty (VRXStateIdentifiers::idProperty, nodeId, nullptr);
        tree.appendChild (node, nullptr);
    }

    return node;
}

void VRXAudioProcessorBase::writeAdditionalData (ValueTree&) {}

void VRXAudioProcessorBase::readAdditionalData (ValueTree& node)
{
    // The scene indices are not taken over: every save writes -1 and 0 again.
    lastGuiView = readIntAttribute (node, VRXStateIdentifiers::guiLastView);
    setInputMode (readIntAttribute (node, VRXStateIdentifiers::inputMode));
    presetChanged = node.getProperty (VRXStateIdentifiers::presetChanged).toString() == VRXStateIdentifiers::changed;
}

void VRXAudioProcessorBase::parameterChanged (const String&, float)
{
    presetChanged = true;
}

void VRXAudioProcessorBase::setEditorVisible (bool visible)
{
    editorVisible.store (visible, std::memory_order_relaxed);
}

void VRXAudioProcessorBase::setInputMode (int newInputMode)
{
    inputMode = newInputMode;
}
} // namespace juce
