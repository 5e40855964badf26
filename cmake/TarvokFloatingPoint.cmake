# How the DSP rounds, the same on every CPU: every target of the project and the arm64 cross
# build (tests/arm64/cross) compile with these options.
#
# No fused multiply-adds: the DSP must round exactly as JUCE's scalar filters do, on every
# compiler and CPU (arm64 has fused instructions that g++ would otherwise use).
set(TARVOK_FLOATING_POINT_OPTIONS -ffp-contract=off)
