/*
 * Composes the bundle's Turtle files as strings and writes them into the bundle folder.
 * writeBundle checks the preset names, then writes the manifest, the presets and the plug-in
 * descriptions, stopping at the first failure. Each create function starts from the shared prefix
 * block, loops over the bundle's plug-ins and appends what the describe functions return; no state
 * is kept between calls. URIs and port symbols tie the files together, so a reference and the
 * description it points to must go on building the same name.
 */
#include "VRXLv2.h"
#include "VRXLv2TurtleWriter.h"

namespace juce
{
namespace
{
    // Turtle prefixes hold only within the file that declares them, so this block opens all three
    // files. A term from a new vocabulary needs its prefix here, or a parser rejects the file.
    const char* const prefixes =
        "@prefix bufsz: <http://lv2plug.in/ns/ext/buf-size#> .\n"
        "@prefix doap:  <http://usefulinc.com/ns/doap#> .\n"
        "@prefix foaf:  <http://xmlns.com/foaf/0.1/> .\n"
        "@prefix lv2:   <http://lv2plug.in/ns/lv2core#> .\n"
        "@prefix opts:  <http://lv2plug.in/ns/ext/options#> .\n"
        "@prefix pg:    <http://lv2plug.in/ns/ext/port-groups#> .\n"
        "@prefix pprops: <http://lv2plug.in/ns/ext/port-props#> .\n"
        "@prefix pset:  <http://lv2plug.in/ns/ext/presets#> .\n"
        "@prefix rdf:   <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
        "@prefix rdfs:  <http://www.w3.org/2000/01/rdf-schema#> .\n"
        "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n"
        "@prefix ui:    <http://lv2plug.in/ns/extensions/ui#> .\n"
        "@prefix units: <http://lv2plug.in/ns/extensions/units#> .\n"
        "@prefix urid:  <http://lv2plug.in/ns/ext/urid#> .\n"
        "@prefix xsd:   <http://www.w3.org/2001/XMLSchema#> .\n\n";

    /** One character as a Turtle string literal holds it: quotes, backslashes and line
        breaks escaped, which the quoted form cannot hold as they are, and other control
        characters as code points. */
    String escaped (juce_wchar character)
    {
        switch (character)
        {
            case '"':  return "\\\"";
            case '\\': return "\\\\";
            case '\n': return "\\n";
            case '\r': return "\\r";
            case '\t': return "\\t";
            default:   break;
        }

        return character < 0x20 || character == 0x7f ? "\\u" + String::toHexString ((int) character).paddedLeft ('0', 4)
                                                     : String::charToString (character);
    }

    /** A Turtle string literal. */
    String quoted (const String& text)
    {
        String literal ("\"");

        for (auto remaining = text.getCharPointer(); ! remaining.isEmpty();)
            literal << escaped (remaining.getAndAdvance());

        return literal << "\"";
    }

    /** The fewest decimals that write a step (and so each multiple of it) exactly. */
    int decimalsOf (float step)
    {
        int decimals = 0;

        // Scales the step by ten until it is whole: 0.25, 2.5, 25 gives 2 decimals. The tolerance
        // is relative because a float step such as 0.1 is not exact and its error grows with the
        // scaling. A step of 0 gives 0.
        for (auto scaled = (double) step; decimals < 6 && std::abs (scaled - std::round (scaled)) > 1.0e-4 * scaled; scaled *= 10.0)
            ++decimals;

        return decimals;
    }

    /** The distance between two values of a stepped range. */
    float stepOf (const VRXLv2ControlPort& control)
    {
        // The count includes both ends, so there is one gap fewer than values: 0 to 10 in 101
        // steps gives 10 / 100 = 0.1. Callers must have ruled out counts below 2, as
        // steppedUnitUri does; a count of 1 would divide by zero.
        return (control.maximum - control.minimum) / (float) (control.rangeSteps - 1);
    }

    /** A Turtle decimal, which needs its point. */
    String decimal (float value)
    {
        // Turtle reads a bare 3 as an integer, so a whole value gets ".0"; -12.5 becomes
        // "-12.500000". Whole values pass through int and must fit one.
        return value == std::floor (value) ? String ((int) value) + ".0" : String (value, 6);
    }

    // Returns the URI with its angle brackets, unlike presetUri and steppedUnitUri, whose callers
    // add them.
    String groupUri (const VRXLv2Bundle::Plugin& plugin, bool isInput)
    {
        return String ("<") + plugin.uri + (isInput ? "#in>" : "#out>");
    }

    Result writeFile (const File& file, const String& content)
    {
        // The two false arguments give UTF-8 without a byte order mark; the line ending is passed
        // because JUCE's default is CRLF.
        return file.replaceWithText (content, false, false, "\n")
                   ? Result::ok()
                   : Result::fail ("cannot write " + file.getFullPathName());
    }
}

Result VRXLv2TurtleWriter::writeBundle (const File& bundle, const Array<VRXLv2ControlPort>& controls, const Array<Preset>& presets)
{
    if (const auto result = checkPresetUris (presets); result.failed())
        return result;

    // This also succeeds when the folder already exists, so a bundle can be written over an
    // earlier one.
    if (! bundle.createDirectory())
        return Result::fail ("cannot create " + bundle.getFullPathName());

    // Nothing is rolled back on failure: when presets.ttl cannot be written, manifest.ttl is
    // already in place.
    if (const auto result = writeFile (bundle.getChildFile ("manifest.ttl"), createManifest (presets)); result.failed())
        return result;

    if (const auto result = writeFile (bundle.getChildFile ("presets.ttl"), createPresets (controls, presets)); result.failed())
        return result;

    return writeFile (bundle.getChildFile ("dsp.ttl"), createPluginDescriptions (controls));
}

String VRXLv2TurtleWriter::createManifest (const Array<Preset>& presets)
{
    String text (prefixes);

    // Only what a host needs to discover a plug-in goes here; the ports stay in dsp.ttl, so that
    // scanning the bundle stays cheap. The relative file names resolve against the bundle folder.
    for (const auto& plugin : VRXLv2Bundle::plugins)
        text << "<" << plugin.uri << ">\n"
             << "\ta lv2:Plugin ;\n"
             << "\tlv2:binary <" << VRXLv2Bundle::binaryName << "> ;\n"
             << "\trdfs:seeAlso <dsp.ttl> .\n\n";

    // Hosts list the presets from the manifest and read a preset's values when it is chosen.
    for (const auto& plugin : VRXLv2Bundle::plugins)
        for (const auto& preset : presets)
            text << "<" << presetUri (plugin, preset) << ">\n"
                 << "\ta pset:Preset ;\n"
                 << "\tlv2:appliesTo <" << plugin.uri << "> ;\n"
                 << "\trdfs:label " << quoted (preset.name) << " ;\n"
                 << "\trdfs:seeAlso <presets.ttl> .\n\n";

    // The same subject is described again by describeUi in dsp.ttl. A reader merges the two
    // blocks, so the URI and the UI type must agree in both.
    text << "<" << VRXLv2Bundle::uiUri << ">\n"
         << "\ta ui:X11UI ;\n"
         << "\tui:binary <" << VRXLv2Bundle::binaryName << "> ;\n"
         << "\trdfs:seeAlso <dsp.ttl> .\n";
    return text;
}

String VRXLv2TurtleWriter::createPluginDescriptions (const Array<VRXLv2ControlPort>& controls)
{
    String text (prefixes);
    // The unit URIs do not depend on the plug-in being described, so the units are written once,
    // outside the loop.
    text << describeSteppedUnits (controls);

    for (const auto& plugin : VRXLv2Bundle::plugins)
        text << describePortGroups (plugin) << describePlugin (plugin, controls);

    // The window's description goes with the plug-ins': lilv reads a file that the manifest
    // names for a plug-in, but not one named for a UI alone.
    return text << describeUi();
}

String VRXLv2TurtleWriter::createPresets (const Array<VRXLv2ControlPort>& controls, const Array<Preset>& presets)
{
    String text (prefixes);

    // Each plug-in gets its own copy of a preset, since the preset's URI starts with the plug-in's
    // and lv2:appliesTo names it: 10 presets for two plug-ins make 20 blocks.
    for (const auto& plugin : VRXLv2Bundle::plugins)
        for (const auto& preset : presets)
            text << describePreset (plugin, preset, controls);

    return text;
}

String VRXLv2TurtleWriter::presetUri (const VRXLv2Bundle::Plugin& plugin, const Preset& preset)
{
    // "Warm Bass (2)" becomes "warm-bass-2". Trimming comes before the replacement, so that outer
    // spaces do not turn into hyphens. Hyphens in the name itself are dropped: "Lo-Fi" gives
    // "lofi". Hosts refer to a preset by this URI, so renaming a preset makes it a different one
    // to them.
    const auto fragment = preset.name.toLowerCase().retainCharacters ("abcdefghijklmnopqrstuvwxyz0123456789 ")
                                     .trim().replaceCharacter (' ', '-');
    return String (plugin.uri) + "#preset-" + fragment;
}

Result VRXLv2TurtleWriter::checkPresetUris (const Array<Preset>& presets)
{
    // Two presets under one URI would reach hosts as one, with both names and both sets of values.
    StringArray uris;

    for (const auto& preset : presets)
    {
        // The fragment depends on the preset's name alone, so names that are distinct for one
        // plug-in are distinct for all of them.
        const auto uri = presetUri (VRXLv2Bundle::plugins[0], preset);

        // A name made only of symbols leaves the fragment empty, and "Lo-Fi" clashes with "LoFi";
        // both cases are refused here.
        if (uri.endsWith ("#preset-") || uris.contains (uri))
            return Result::fail ("the preset \"" + preset.name + "\" has no URI of its own (" + uri
                                 + "): its name needs letters or digits that no other preset's has");
        uris.add (uri);
    }

    return Result::ok();
}

String VRXLv2TurtleWriter::describePreset (const VRXLv2Bundle::Plugin& plugin, const Preset& preset,
                                           const Array<VRXLv2ControlPort>& controls)
{
    // Values and controls are paired by position. In a release build, where the assertion is gone,
    // JUCE's Array returns 0 for an index past its end, so a missing value would be written as
    // 0.0.
    jassert (preset.controlValues.size() == controls.size());
    StringArray ports;

    // A preset names its ports by symbol, not by index, so these must be the symbols that
    // describeControlPort writes.
    for (int i = 0; i < controls.size(); ++i)
        ports.add ("[ lv2:symbol " + quoted (controls.getReference (i).symbol)
                   + " ; pset:value " + decimal (preset.controlValues[i]) + " ]");

    // The values again, as the state interface stores them: the state block, which a host
    // hands back to the plug-in's restore when it loads the preset.
    String text;
    // The ports are objects of a single lv2:port, hence the commas between them. Base64 has no
    // character that a literal must escape, so the state goes between plain quotes without passing
    // through quoted.
    text << "<" << presetUri (plugin, preset) << ">\n"
         << "\ta pset:Preset ;\n"
         << "\tlv2:appliesTo <" << plugin.uri << "> ;\n"
         << "\trdfs:label " << quoted (preset.name) << " ;\n"
         << "\trdfs:comment " << quoted (preset.description) << " ;\n"
         << "\tlv2:port " << ports.joinIntoString (" ,\n\t\t") << " ;\n"
         << "\tstate:state [\n"
         << "\t\t<" << VRXLv2Bundle::stateKey << "> \""
         << Base64::toBase64 (preset.state.getData(), preset.state.getSize()) << "\"^^xsd:base64Binary\n"
         << "\t] .\n\n";
    return text;
}

String VRXLv2TurtleWriter::describePortGroups (const VRXLv2Bundle::Plugin& plugin)
{
    // describeAudioPort makes the same mono test for its channel designations. The two must agree,
    // as a mono group has a centre channel and a stereo one a left and a right.
    const auto groupType = plugin.numChannels == 1 ? "pg:MonoGroup" : "pg:StereoGroup";
    String text;
    // The plug-in's main input and output and each audio port refer to these groups through
    // groupUri. pg:source tells the host that the output group carries the processed input group.
    text << groupUri (plugin, true) << "\n"
         << "\ta " << groupType << ", pg:InputGroup ;\n"
         << "\tlv2:symbol \"in\" ;\n"
         << "\trdfs:label \"Input\" .\n\n"
         << groupUri (plugin, false) << "\n"
         << "\ta " << groupType << ", pg:OutputGroup ;\n"
         << "\tlv2:symbol \"out\" ;\n"
         << "\trdfs:label \"Output\" ;\n"
         << "\tpg:source " << groupUri (plugin, true) << " .\n\n";
    return text;
}

String VRXLv2TurtleWriter::describePlugin (const VRXLv2Bundle::Plugin& plugin, const Array<VRXLv2ControlPort>& controls)
{
    // All port indices come from this layout. With 20 controls and 2 channels, enable is 20,
    // latency 21, the inputs 22 and 23 and the outputs 24 and 25. LV2 needs the indices to run
    // from 0 without gaps.
    const VRXLv2PortLayout layout { (uint32) controls.size(), (uint32) plugin.numChannels };
    String text;
    // The features are all optional, so a host that lacks one can still load the plug-in. The text
    // ends in an open lv2:port, which the joined port list below completes.
    text << "<" << plugin.uri << ">\n"
         << "\ta lv2:Plugin, lv2:DynamicsPlugin, doap:Project ;\n"
         << "\tdoap:name " << quoted (plugin.name) << " ;\n"
         << "\tdoap:maintainer [\n"
         << "\t\tfoaf:name " << quoted (VRXLv2Bundle::makerName) << " ;\n"
         << "\t\tfoaf:homepage <" << VRXLv2Bundle::makerHomePage << ">\n"
         << "\t] ;\n"
         << "\tlv2:optionalFeature lv2:hardRTCapable, bufsz:boundedBlockLength, urid:map, opts:options ;\n"
         << "\topts:supportedOption bufsz:maxBlockLength, bufsz:nominalBlockLength ;\n"
         << "\tlv2:extensionData state:interface ;\n"
         << "\tui:ui <" << VRXLv2Bundle::uiUri << "> ;\n"
         << "\tpg:mainInput " << groupUri (plugin, true) << " ;\n"
         << "\tpg:mainOutput " << groupUri (plugin, false) << " ;\n"
         << "\tlv2:port ";

    StringArray ports;

    for (int i = 0; i < controls.size(); ++i)
        ports.add (describeControlPort (layout.getControlPort (i), controls.getReference (i)));

    // This one string holds two port nodes with a comma between them, so it fits into the joined
    // list like any other entry.
    ports.add (describeEnableAndLatencyPorts (layout));

    for (int channel = 0; channel < plugin.numChannels; ++channel)
        ports.add (describeAudioPort (layout.getAudioInputPort (channel), plugin, true, channel));

    for (int channel = 0; channel < plugin.numChannels; ++channel)
        ports.add (describeAudioPort (layout.getAudioOutputPort (channel), plugin, false, channel));

    text << ports.joinIntoString (", ") << " .\n\n";
    return text;
}

String VRXLv2TurtleWriter::describeControlPort (uint32 index, const VRXLv2ControlPort& control)
{
    StringArray properties;

    if (control.isToggled)
        properties.add ("lv2:toggled");

    // The scale points are numbered 0, 1, 2 and so on below, which is why such a port is marked as
    // an integer as well as an enumeration.
    if (! control.scalePoints.isEmpty())
        properties.addArray ({ "lv2:integer", "lv2:enumeration" });

    String text;
    // The block stops after the maximum without a semicolon. Each optional part below brings its
    // own in front, so any combination of them leaves valid Turtle.
    text << "[\n"
         << "\t\ta lv2:InputPort, lv2:ControlPort ;\n"
         << "\t\tlv2:index " << (int) index << " ;\n"
         << "\t\tlv2:symbol " << quoted (control.symbol) << " ;\n"
         << "\t\tlv2:name " << quoted (control.name) << " ;\n"
         << "\t\tlv2:default " << decimal (control.defaultValue) << " ;\n"
         << "\t\tlv2:minimum " << decimal (control.minimum) << " ;\n"
         << "\t\tlv2:maximum " << decimal (control.maximum);

    if (! properties.isEmpty())
        text << " ;\n\t\tlv2:portProperty " << properties.joinIntoString (", ");

    if (control.rangeSteps > 0)
        text << " ;\n\t\tpprops:rangeSteps " << control.rangeSteps;

    if (control.unit.isNotEmpty())
        text << " ;\n\t\tunits:unit " << describeUnit (control);

    for (int i = 0; i < control.scalePoints.size(); ++i)
        text << " ;\n\t\tlv2:scalePoint [ rdfs:label " << quoted (control.scalePoints[i])
             << " ; rdf:value " << decimal ((float) i) << " ]";

    text << "\n\t]";
    return text;
}

String VRXLv2TurtleWriter::describeUnit (const VRXLv2ControlPort& control)
{
    // A unit without steps, say "db", becomes units:db, so control.unit must be a name from the
    // LV2 units vocabulary.
    const auto steppedUnit = steppedUnitUri (control);
    return steppedUnit.isEmpty() ? "units:" + control.unit : "<" + steppedUnit + ">";
}

String VRXLv2TurtleWriter::steppedUnitUri (const VRXLv2ControlPort& control)
{
    // Fewer than two steps leave no distance between values; this test also keeps stepOf from
    // dividing by zero.
    if (control.unit.isEmpty() || control.rangeSteps < 2)
        return {};

    // Named after the standard unit, which some hosts (Audacity) show by its name.
    const auto decimals = decimalsOf (stepOf (control));
    // For unit "db", a range of -20 to 20 in 401 steps has a step of 0.1 and gives "#db-1"; whole
    // steps give "#db". Ports with the same unit and decimals share one URI, whatever their
    // ranges.
    return String (VRXLv2Bundle::plugins[0].uri) + "#" + control.unit + (decimals > 0 ? "-" + String (decimals) : String());
}

String VRXLv2TurtleWriter::describeSteppedUnits (const Array<VRXLv2ControlPort>& controls)
{
    // A stepped knob's unit of its own shows its values with as many decimals as a step has:
    // hosts that format a value by its unit (Ardour) would give the standard unit's three
    // decimals to every whole step.
    StringArray described;
    String text;

    for (const auto& control : controls)
    {
        const auto uri = steppedUnitUri (control);
        // The first control with a given URI supplies the label and symbol for all that share it,
        // so those controls must agree on both.
        if (uri.isEmpty() || described.contains (uri))
            continue;

        described.add (uri);
        // The render string is a printf format, so a literal percent sign is doubled there but not
        // in units:symbol. One decimal of dB gives "%.1f dB"; whole percents give "%.0f%%",
        // without a space, which prints as "50%".
        const auto symbol = control.unitSymbol.replace ("%", "%%");
        const auto render = "%." + String (decimalsOf (stepOf (control))) + "f" + (control.unitSymbol == "%" ? symbol : " " + symbol);
        text << "<" << uri << ">\n"
             << "\ta units:Unit ;\n"
             << "\trdfs:label " << quoted (control.unitLabel) << " ;\n"
             << "\tunits:symbol " << quoted (control.unitSymbol) << " ;\n"
             << "\tunits:render " << quoted (render) << " .\n\n";
    }

    return text;
}

String VRXLv2TurtleWriter::describeEnableAndLatencyPorts (const VRXLv2PortLayout& layout)
{
    // The host's bypass goes to the processor's bypass path. The symbols are those the
    // previous description of this plug-in used, so sessions keep their bypass state.
    String text;
    // Enabled is the reverse of bypass: 1.0, the default, lets the plug-in process and 0.0
    // bypasses it. The latency port is marked both by designation and by lv2:reportsLatency, since
    // hosts may look for either.
    text << "[\n"
         << "\t\ta lv2:InputPort, lv2:ControlPort ;\n"
         << "\t\tlv2:index " << (int) layout.getEnablePort() << " ;\n"
         << "\t\tlv2:symbol \"enabled\" ;\n"
         << "\t\tlv2:name \"Enabled\" ;\n"
         << "\t\tlv2:default 1.0 ;\n"
         << "\t\tlv2:minimum 0.0 ;\n"
         << "\t\tlv2:maximum 1.0 ;\n"
         << "\t\tlv2:designation lv2:enabled ;\n"
         << "\t\tlv2:portProperty lv2:toggled\n"
         << "\t], [\n"
         << "\t\ta lv2:OutputPort, lv2:ControlPort ;\n"
         << "\t\tlv2:index " << (int) layout.getLatencyPort() << " ;\n"
         << "\t\tlv2:symbol \"latency\" ;\n"
         << "\t\tlv2:name \"Latency\" ;\n"
         << "\t\tlv2:minimum 0.0 ;\n"
         << "\t\tlv2:maximum 0.0 ;\n"
         << "\t\tlv2:designation lv2:latency ;\n"
         << "\t\tlv2:portProperty lv2:reportsLatency, lv2:integer ;\n"
         << "\t\tunits:unit units:frame\n"
         << "\t]";
    return text;
}

String VRXLv2TurtleWriter::describeAudioPort (uint32 index, const VRXLv2Bundle::Plugin& plugin, bool isInput, int channel)
{
    const auto isMono = plugin.numChannels == 1;
    const auto direction = isInput ? "in" : "out";
    const auto side = isMono ? "pg:center" : (channel == 0 ? "pg:left" : "pg:right");
    const auto sideName = isMono ? "" : (channel == 0 ? " L" : " R");

    String text;
    // The symbol counts channels from 1, so channel 0 of the input is audio_in_1. Hosts identify
    // ports by symbol, so changing it would break saved connections.
    text << "[\n"
         << "\t\ta " << (isInput ? "lv2:InputPort" : "lv2:OutputPort") << ", lv2:AudioPort ;\n"
         << "\t\tlv2:index " << (int) index << " ;\n"
         << "\t\tlv2:symbol \"audio_" << direction << "_" << channel + 1 << "\" ;\n"
         << "\t\tlv2:name \"" << (isInput ? "Input" : "Output") << sideName << "\" ;\n"
         << "\t\tpg:group " << groupUri (plugin, isInput) << " ;\n"
         << "\t\tlv2:designation " << side << "\n"
         << "\t]";
    return text;
}

String VRXLv2TurtleWriter::describeUi()
{
    String text;
    // Instance access is required because the window works on the plug-in object itself, so it can
    // only run in the plug-in's process. The idle interface is required because the editor's
    // events are handled from the host's idle calls.
    text << "<" << VRXLv2Bundle::uiUri << ">\n"
         << "\ta ui:X11UI ;\n"
         << "\tlv2:requiredFeature ui:parent, ui:idleInterface, <" LV2_INSTANCE_ACCESS_URI "> ;\n"
         // The window changes size only through its own size menu, and tells the host.
         << "\tlv2:optionalFeature ui:resize, ui:noUserResize, ui:touch ;\n"
         << "\tlv2:extensionData ui:idleInterface, ui:resize .\n";
    return text;
}
} // namespace juce
