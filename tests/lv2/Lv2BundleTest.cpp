/*
 * Asks lilv, the library LV2 hosts use, what the plug-in's bundle says and holds the answers
 * against the code. The fixture keeps one lilv world and a pool of query nodes for each test, and
 * its tests go through both plug-in URIs. They compare ports with a live processor's parameters,
 * print values through the units' patterns, and look up what a host needs to find: bypass,
 * latency, maker, presets and window. The last test uses no fixture: it hands a copy of the
 * bundle's files to an external validator and reads its log.
 */
#include "ChildProgram.h"
#include "Lv2TestHost.h"

#include <gtest/gtest.h>
#include <cstdio>
#include <regex>

#include <processor/QuelmoraTarvokVeskAudioProcessor.h>
#include <product/TarvokFactoryPresets.h>
#include <lv2/core/lv2.h>
#include <lv2/port-props/port-props.h>
#include <lv2/presets/presets.h>
#include <lv2/ui/ui.h>
#include <lv2/units/units.h>

namespace
{
// The fixture's tests loop over this list, so a URI added here is tested too. The port test
// expects one channel for the mono URI and two for any other.
const char* const pluginUris[] { TARVOK_LV2_URI, TARVOK_LV2_MONO_URI };

/** lilv nodes made for one question and freed with the object. */
class Nodes
{
public:
    explicit Nodes (LilvWorld* worldToUse) : world (worldToUse) {}
    // The world is only borrowed and must still exist here, since lilv nodes belong to the world
    // that made them.
    ~Nodes() { for (auto* node : nodes) lilv_node_free (node); }

    // emplace_back returns a reference to the stored pointer, which is copied out, so nodes handed
    // out earlier stay valid when the vector grows.
    const LilvNode* uri (const char* text)      { return nodes.emplace_back (lilv_new_uri (world, text)); }
    // A plain string node, not a URI: lilv looks up a port's symbol as a string literal.
    const LilvNode* symbol (const char* text)   { return nodes.emplace_back (lilv_new_string (world, text)); }

private:
    LilvWorld* world;
    std::vector<LilvNode*> nodes;
};

/** The labels of a port's scale points in the order of their values, e.g. "0 Soft, 1 Hard". */
juce::String scalePointLabels (const LilvPlugin* plugin, const LilvPort* port)
{
    // lilv promises no order for scale points, so the map sorts them by value. Two points with the
    // same value would leave only the label read last.
    std::map<float, juce::String> labels;
    LilvScalePoints* points = lilv_port_get_scale_points (plugin, port);

    LILV_FOREACH (scale_points, i, points)
    {
        const auto* point = lilv_scale_points_get (points, i);
        labels[lilv_node_as_float (lilv_scale_point_get_value (point))] = lilv_node_as_string (lilv_scale_point_get_label (point));
    }

    lilv_scale_points_free (points);
    juce::StringArray list;
    for (const auto& [value, label] : labels)
        list.add (juce::String (value) + " " + label);
    // A port without scale points gives an empty string, which the port test expects of everything
    // but a list.
    return list.joinIntoString (", ");
}

class Lv2BundleTest : public ::testing::Test
{
protected:
    /** A property of a port's unit as text, or "(none)". */
    juce::String unitProperty (const LilvNode* unit, const char* property)
    {
        // The null object is a wildcard: lilv returns the first value found as a new node the
        // caller must free, or null when the unit lacks the property.
        LilvNode* value = lilv_world_get (host.getWorld(), unit, nodes.uri (property), nullptr);
        // The text is copied into a juce::String here, so it outlives the node freed next.
        const juce::String text = value != nullptr ? juce::String::fromUTF8 (lilv_node_as_string (value)) : "(none)";
        lilv_node_free (value);
        return text;
    }

    Lv2TestHost host;
    // Must stay declared after host: it is built from host's world and destroyed before it.
    Nodes nodes { host.getWorld() };
};
}

TEST_F (Lv2BundleTest, EachPluginHasAControlPortPerParameterAsTheProcessorDefinesIt)
{
    // One processor is the reference for both URIs, so the mono and stereo plug-ins must offer the
    // same parameters and may differ only in audio ports.
    QuelmoraTarvokVeskAudioProcessor processor;

    for (const auto* uri : pluginUris)
    {
        SCOPED_TRACE (uri);
        const auto* plugin = host.findPlugin (uri);
        ASSERT_NE (plugin, nullptr);

        const auto numChannels = juce::String (uri) == TARVOK_LV2_MONO_URI ? 1 : 2;
        const auto& parameters = processor.getParameters();
        // Besides the parameters there is an input and an output per channel and two further
        // ports: with 10 parameters, 16 ports for stereo and 14 for mono.
        EXPECT_EQ ((int) lilv_plugin_get_num_ports (plugin), parameters.size() + 2 + 2 * numChannels);
        EXPECT_EQ ((int) lilv_plugin_get_num_ports_of_class (plugin, nodes.uri (LV2_CORE__AudioPort), nodes.uri (LV2_CORE__InputPort), nullptr), numChannels);
        EXPECT_EQ ((int) lilv_plugin_get_num_ports_of_class (plugin, nodes.uri (LV2_CORE__AudioPort), nodes.uri (LV2_CORE__OutputPort), nullptr), numChannels);

        for (auto* parameter : parameters)
        {
            const auto& ranged = dynamic_cast<const juce::RangedAudioParameter&> (*parameter);
            SCOPED_TRACE (ranged.paramID);
            // The parameter's ID doubles as the port's symbol, so changing an ID in the processor
            // without the bundle fails here.
            const auto* port = lilv_plugin_get_port_by_symbol (plugin, nodes.symbol (ranged.paramID.toRawUTF8()));
            ASSERT_NE (port, nullptr);

            // Parameters must take the first ports in the processor's own order, so the other
            // ports come after them.
            EXPECT_EQ ((int) lilv_port_get_index (plugin, port), ranged.getParameterIndex());
            EXPECT_TRUE (lilv_port_is_a (plugin, port, nodes.uri (LV2_CORE__ControlPort)));
            EXPECT_TRUE (lilv_port_is_a (plugin, port, nodes.uri (LV2_CORE__InputPort)));

            LilvNode* name = lilv_port_get_name (plugin, port);
            EXPECT_EQ (juce::String (lilv_node_as_string (name)), ranged.getName (256));
            lilv_node_free (name);

            LilvNode *defaultValue, *minimum, *maximum;
            lilv_port_get_range (plugin, port, &defaultValue, &minimum, &maximum);
            EXPECT_EQ (lilv_node_as_float (minimum), ranged.getNormalisableRange().start);
            EXPECT_EQ (lilv_node_as_float (maximum), ranged.getNormalisableRange().end);
            // getDefaultValue is normalised to 0 to 1, while the port states its default in real
            // units, hence the conversion. All three range values are compared exactly, without
            // tolerance.
            EXPECT_EQ (lilv_node_as_float (defaultValue), ranged.convertFrom0to1 (ranged.getDefaultValue()));
            for (auto* node : { defaultValue, minimum, maximum })
                lilv_node_free (node);

            // Sorts the parameter into one of three kinds: a switch, a list, or a knob when it is
            // neither. The kind decides which properties, steps and scale points are expected
            // below.
            const auto isSwitch = dynamic_cast<const juce::AudioParameterBool*> (&ranged) != nullptr;
            const auto* choice = dynamic_cast<const juce::AudioParameterChoice*> (&ranged);
            EXPECT_EQ (lilv_port_has_property (plugin, port, nodes.uri (LV2_CORE__toggled)), isSwitch);
            // Whole numbers only for the list: hosts that clamp such ports to 0 to 1 must not
            // clamp a stepped knob.
            EXPECT_EQ (lilv_port_has_property (plugin, port, nodes.uri (LV2_CORE__integer)), choice != nullptr);
            EXPECT_EQ (lilv_port_has_property (plugin, port, nodes.uri (LV2_CORE__enumeration)), choice != nullptr);

            // The step stays known to hosts that honour it: one value per interval.
            const auto& range = ranged.getNormalisableRange();
            LilvNode* steps = lilv_port_get (plugin, port, nodes.uri (LV2_PORT_PROPS__rangeSteps));
            // Both ends count, hence the + 1: 0 to 100 in intervals of 1 gives 101 steps. Rounding
            // absorbs the float error of the division. A knob needs an interval above zero for
            // this to work.
            const auto expectedSteps = isSwitch || choice != nullptr ? 0 : juce::roundToInt ((range.end - range.start) / range.interval) + 1;
            // A port without the property counts as 0, the number expected of switches and lists.
            EXPECT_EQ (steps != nullptr ? lilv_node_as_int (steps) : 0, expectedSteps);
            lilv_node_free (steps);
            EXPECT_EQ (scalePointLabels (plugin, port), choice != nullptr ? "0 Soft, 1 Hard" : "");

            const auto label = ranged.getLabel();
            // Any label other than dB or % means that the port must state no unit at all.
            const auto* expectedUnit = label == "dB" ? LV2_UNITS__db : label == "%" ? LV2_UNITS__pc : nullptr;
            LilvNodes* units = lilv_port_get_value (plugin, port, nodes.uri (LV2_UNITS__unit));
            ASSERT_EQ (lilv_nodes_size (units), expectedUnit != nullptr ? 1u : 0u);
            // The standard unit, or for a stepped knob a unit of its own with the same symbol.
            if (expectedUnit != nullptr && expectedSteps == 0)
            {
                EXPECT_TRUE (lilv_nodes_contains (units, nodes.uri (expectedUnit)));
            }
            else if (expectedUnit != nullptr)
            {
                EXPECT_EQ (unitProperty (lilv_nodes_get_first (units), LV2_UNITS__symbol), label);
            }
            lilv_nodes_free (units);
        }
    }
}

// Hosts that format a value by its unit's render pattern (Ardour does) show a stepped
// knob's steps without decimals, with the unit's symbol; hosts that show a unit by the last
// part of its URI (Audacity does) see the standard unit's name.
TEST_F (Lv2BundleTest, SteppedKnobsShowTheirValuesAsWholeStepsWithTheirUnit)
{
    const struct { const char* symbol; float value; const char* shown; const char* unitName; const char* unitLabel; } cases[] {
        { "paramIn", -6.0f, "-6 dB", "db", "decibels" },
        { "paramIn", 20.0f, "20 dB", "db", "decibels" },
        { "paramOut", -20.0f, "-20 dB", "db", "decibels" },
        { "paramMix", 37.0f, "37%", "pc", "percent" },
        { "paramPunch", 100.0f, "100%", "pc", "percent" },
        { "paramClip", 0.0f, "0%", "pc", "percent" },
    };

    for (const auto* uri : pluginUris)
    {
        const auto* plugin = host.findPlugin (uri);
        ASSERT_NE (plugin, nullptr);

        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (uri) + " " + c.symbol + " " + c.shown);
            const auto* port = lilv_plugin_get_port_by_symbol (plugin, nodes.symbol (c.symbol));
            ASSERT_NE (port, nullptr);
            LilvNodes* units = lilv_port_get_value (plugin, port, nodes.uri (LV2_UNITS__unit));
            ASSERT_EQ (lilv_nodes_size (units), 1u);
            const auto* unit = lilv_nodes_get_first (units);
            ASSERT_TRUE (lilv_node_is_uri (unit));
            // Takes the part after the last #, so a URI ending in "#db" gives "db".
            EXPECT_EQ (juce::String (lilv_node_as_uri (unit)).fromLastOccurrenceOf ("#", false, false), c.unitName);

            LilvNode* type = lilv_world_get (host.getWorld(), unit, nodes.uri (LILV_NS_RDF "type"), nullptr);
            EXPECT_TRUE (type != nullptr && lilv_node_equals (type, nodes.uri (LV2_UNITS__Unit)));
            lilv_node_free (type);
            EXPECT_EQ (unitProperty (unit, LILV_NS_RDFS "label"), c.unitLabel);

            // The pattern is the bundle's text used as a printf format: it must hold exactly one
            // float conversion, besides literal percent signs, before it is used as one.
            const auto render = unitProperty (unit, LV2_UNITS__render);
            // Removing the escaped percent signs first leaves only real conversions: "%.0f%%"
            // becomes "%.0f" and passes, while "%s", two conversions or the "(none)" of a missing
            // pattern fail. As an assertion it ends the test before snprintf can meet such a
            // pattern.
            ASSERT_TRUE (std::regex_match (render.replace ("%%", "").toStdString(), std::regex ("[^%]*%\\.[0-9]f[^%]*")))
                << "render " << render;
            char shown[64] {};
            // With "%.0f%%", 37 prints as "37%". Text beyond 63 characters is cut off and then
            // fails the comparison.
            std::snprintf (shown, sizeof (shown), render.toRawUTF8(), (double) c.value);
            EXPECT_EQ (juce::String (shown), c.shown) << "render " << render;
            lilv_nodes_free (units);
        }
    }
}

TEST_F (Lv2BundleTest, HostsFindTheBypassLatencyMakerWindowAndFactoryPresets)
{
    for (const auto* uri : pluginUris)
    {
        SCOPED_TRACE (uri);
        const auto* plugin = host.findPlugin (uri);
        ASSERT_NE (plugin, nullptr);

        // Found by its designation, not its symbol, so a host can recognise the bypass whatever
        // the port is called.
        const auto* enabled = lilv_plugin_get_port_by_designation (plugin, nodes.uri (LV2_CORE__InputPort), nodes.uri (LV2_CORE__enabled));
        ASSERT_NE (enabled, nullptr);
        EXPECT_TRUE (lilv_port_has_property (plugin, enabled, nodes.uri (LV2_CORE__toggled)));
        EXPECT_TRUE (lilv_plugin_has_latency (plugin));

        LilvNode* maker = lilv_plugin_get_author_name (plugin);
        LilvNode* homePage = lilv_plugin_get_author_homepage (plugin);
        ASSERT_NE (maker, nullptr);
        ASSERT_NE (homePage, nullptr);
        EXPECT_STREQ (lilv_node_as_string (maker), "Quelmora");
        EXPECT_TRUE (juce::String (lilv_node_as_uri (homePage)).startsWith ("https://"));
        EXPECT_EQ (lilv_plugin_get_author_email (plugin), nullptr);
        lilv_node_free (maker);
        lilv_node_free (homePage);

        // Nothing that a plain host might lack is required.
        LilvNodes* required = lilv_plugin_get_required_features (plugin);
        EXPECT_EQ (lilv_nodes_size (required), 0u);
        lilv_nodes_free (required);

        LilvNodes* presets = lilv_plugin_get_related (plugin, nodes.uri (LV2_PRESETS__Preset));
        // Each URI needs the full set of presets linked to it; one added in the code but not in
        // the bundle fails here.
        EXPECT_EQ (lilv_nodes_size (presets), (unsigned) TarvokFactoryPresets::all().size());
        lilv_nodes_free (presets);

        LilvUIs* uis = lilv_plugin_get_uis (plugin);
        ASSERT_EQ (lilv_uis_size (uis), 1u);
        // Borrowed from the collection, so uis is freed only after the last question about ui.
        const auto* ui = lilv_uis_get (uis, lilv_uis_begin (uis));
        EXPECT_TRUE (lilv_ui_is_a (ui, nodes.uri (LV2_UI__X11UI)));

        // Asked as Ardour asks before it lets its window follow the plug-in's size both ways.
        LilvNodes* fixedSize = lilv_world_find_nodes (host.getWorld(), lilv_ui_get_uri (ui),
                                                      nodes.uri (LV2_CORE__optionalFeature), nodes.uri (LV2_UI__noUserResize));
        // With subject, predicate and object all given, the search is a yes-or-no question: one
        // node if the bundle makes the statement, none if not.
        EXPECT_EQ (lilv_nodes_size (fixedSize), 1u);
        lilv_nodes_free (fixedSize);
        lilv_uis_free (uis);
    }
}

TEST (Lv2BundleValidation, Lv2validateFindsNoError)
{
    const juce::File validate ("/usr/bin/lv2_validate"), sordValidate ("/usr/bin/sord_validate");
    // Both are needed because lv2_validate is a script that runs sord_validate; without the
    // second, a failure would say nothing about the bundle.
    if (! validate.existsAsFile() || ! sordValidate.existsAsFile())
        GTEST_SKIP() << "lv2_validate (lv2-dev) or sord_validate (sordi) is not installed";

    // lv2_validate passes its arguments on unquoted, so the files go to a folder without spaces.
    const auto copy = juce::File::createTempFile ("tarvok-lv2-validate");
    ASSERT_TRUE (juce::File (TARVOK_LV2_BUNDLE).copyDirectoryTo (copy));

    juce::StringArray command { validate.getFullPathName() };
    // Only the files named here are handed over, so a further Turtle file to be validated must be
    // added to this list.
    for (const auto* name : { "manifest.ttl", "dsp.ttl" })
        command.add (copy.getChildFile (name).getFullPathName());

    const auto validation = ChildProgram::runAndRead (command);
    copy.deleteRecursively();

    const auto& log = validation.text;
    EXPECT_TRUE (validation.exit.succeeded()) << validation.exit << "\n" << log;
    // The summary must be present, so an empty log or a run that broke off early does not pass for
    // a valid bundle.
    EXPECT_TRUE (log.contains ("Found 0 errors")) << log;
    EXPECT_FALSE (log.contains ("error:")) << log;
}
