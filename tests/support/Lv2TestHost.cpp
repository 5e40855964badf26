/*
 * Loads the one built bundle into a lilv world and numbers URIs on demand for the plug-ins run
 * from it. The two static callbacks receive the host object as their handle, so it must stay in
 * place while a plug-in can still call them.
 */
#include "Lv2TestHost.h"

Lv2TestHost::Lv2TestHost()
    : world (lilv_world_new())
{
    // Only the built bundle, not the standard folders where an installed copy may be.
    LilvNode* bundle = lilv_new_file_uri (world, nullptr, TARVOK_LV2_BUNDLE "/");
    lilv_world_load_bundle (world, bundle);
    lilv_node_free (bundle);
}

Lv2TestHost::~Lv2TestHost()
{
    lilv_world_free (world);
}

const LilvPlugin* Lv2TestHost::findPlugin (const char* uri) const
{
    LilvNode* node = lilv_new_uri (world, uri);
    const auto* plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), node);
    lilv_node_free (node);
    return plugin;
}

LV2_URID Lv2TestHost::mapUri (const char* uri)
{
    // Numbers start at 1 because LV2 reserves 0 for "no URID": the first URI gets 1 and sits at
    // uris[0].
    const auto [entry, isNew] = urids.emplace (uri, (LV2_URID) uris.size() + 1);

    if (isNew)
        uris.push_back (uri);

    return entry->second;
}

LV2_URID Lv2TestHost::mapCallback (LV2_URID_Map_Handle handle, const char* uri)
{
    return static_cast<Lv2TestHost*> (handle)->mapUri (uri);
}

const char* Lv2TestHost::unmapCallback (LV2_URID_Unmap_Handle handle, LV2_URID urid)
{
    const auto& uris = static_cast<Lv2TestHost*> (handle)->uris;
    return urid >= 1 && urid <= uris.size() ? uris[urid - 1].c_str() : nullptr;
}
