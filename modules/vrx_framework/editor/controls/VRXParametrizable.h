#pragma once

namespace juce
{
/** A control that knows which processor parameter it is bound to. */
class VRXParametrizable
{
public:
    virtual ~VRXParametrizable() = default;

    virtual AudioProcessorParameter* getParameter() const              { return parameter; }
    virtual void setParameter (AudioProcessorParameter* newParameter)  { parameter = newParameter; }

    AudioProcessorParameter* parameter = nullptr;
};
} // namespace juce
