#pragma once

#include <juce_opengl/juce_opengl.h>

/**
    A window's OpenGL context, attached only where OpenGL is drawn in hardware. Where it can
    only be drawn in software, JUCE's own renderer draws the window at a fraction of the cost,
    and leaving OpenGL unattached keeps the software driver (Mesa's llvmpipe with LLVM, some
    70 MB) out of the process. Once one window has met such a driver, later windows do
    without OpenGL from the start.
*/
class TarvokSoftwareOpenGL : private juce::OpenGLRenderer
{
public:
    explicit TarvokSoftwareOpenGL (juce::OpenGLContext& contextToManage);

    /** Attaches the context to the component unless this display or an earlier window showed OpenGL in software. */
    void attachUnlessSoftware (juce::Component& topLevelComponent);

    /** Message thread: detaches the context once its render thread has found a software driver. */
    void leaveIfSoftware();

    /**
        True for an X server that gives Mesa no direct rendering (DRI3) and is not NVIDIA's
        with its own GLX: Xvfb, Xorg's dummy driver, virtual and remote displays. Drivers that
        draw in software anyway are seen once a context exists (newOpenGLContextCreated).
    */
    static bool isAllThisDisplayOffers();

private:
    // Render thread: notes a driver that rasterises in software; the next tick then leaves
    // OpenGL for JUCE's own renderer.
    void newOpenGLContextCreated() override;
    void renderOpenGL() override {}
    void openGLContextClosing() override {}

    juce::OpenGLContext& context;
    std::atomic<bool> leaving { false };

    static inline std::atomic<bool> openGLIsSoftware { false };
};
