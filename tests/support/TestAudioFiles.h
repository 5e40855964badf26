#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

/** Writes a WAV file (replacing one that is there); a test failure and false if it cannot. */
bool writeWav (const juce::File& destination, const juce::AudioBuffer<float>& audio,
               int bitDepth = 32, double sampleRate = 48000.0);

/** Reads any format JUCE reads by default; a test failure and an empty buffer if it cannot. */
juce::AudioBuffer<float> readAudio (const juce::File& source, double* sampleRate = nullptr, int* bitDepth = nullptr);

/** A file's bytes, to compare outputs byte for byte; empty if it cannot be read. */
juce::MemoryBlock contentsOf (const juce::File& file);
