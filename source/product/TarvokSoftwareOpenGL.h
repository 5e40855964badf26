#pragma once

/**
    Whether OpenGL on this display can only be drawn in software. There JUCE's own renderer
    draws the window at a fraction of the cost, and leaving OpenGL unattached keeps the
    software driver (Mesa's llvmpipe with LLVM, some 70 MB) out of the process.
*/
class TarvokSoftwareOpenGL
{
public:
    /**
        True for an X server that gives Mesa no direct rendering (DRI3) and is not NVIDIA's
        with its own GLX: Xvfb, Xorg's dummy driver, virtual and remote displays. Drivers that
        draw in software anyway are seen once a context exists (see the editor).
    */
    static bool isAllThisDisplayOffers();
};
