#pragma once

#include "ChildProgram.h"
#include "TestAudioFiles.h"
#include <gtest/gtest.h>
#include <vrx_framework/vrx_framework.h>

/** A scratch folder per test, files to render, and the built tarvok-render to run on them. */
class RenderFixture : public ::testing::Test
{
protected:
    struct Result
    {
        int exitCode = -1; // -1 when a signal ended the program; `err` then ends with which
        juce::String out, err;
    };

    void SetUp() override;
    void TearDown() override;

    juce::File file (const juce::String& name) const { return folder.getChildFile (name); }

    /** Runs the program in the scratch folder and waits for it. */
    Result run (const juce::StringArray& arguments) const;

    /** Runs any command line in the scratch folder, with the environment changed as
        ChildProgram's options say, and waits for it. */
    Result runCommand (const juce::StringArray& line, const juce::StringArray& environment = {}) const;

    /** Starts the program in the scratch folder, its output discarded. */
    std::unique_ptr<ChildProgram> start (const juce::StringArray& arguments) const;

    /** A test signal with hits well above full scale, so that punch and clip have work to do. */
    static juce::AudioBuffer<float> testSignal (int numChannels, int numSamples);

    juce::StringArray folderContents() const;

    juce::File folder;

private:
    juce::StringArray commandLine (const juce::StringArray& arguments) const;
};
