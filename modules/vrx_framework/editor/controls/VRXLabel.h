#pragma once

namespace juce
{
/** The plain label of the editor's help line. */
class VRXLabel : public Label
{
public:
    using Label::Label;
};
} // namespace juce
