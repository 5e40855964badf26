# Run after JUCE's LV2 helper has written the bundle's metadata: JUCE 7.0.5 writes the maker's
# e-mail address as "foaf:mbox <...>" even when there is none, and an empty "<>" reads as a
# link to the bundle itself. The maker publishes no address, so the line goes.
# Usage: cmake -D TTL=<bundle>/dsp.ttl -P TarvokLv2Metadata.cmake
file(READ "${TTL}" metadata)
string(REGEX REPLACE "[ \t]*foaf:mbox <> ;\n" "" metadata "${metadata}")
file(WRITE "${TTL}" "${metadata}")
