#pragma once

#include <lilv/lilv.h>
#include <lv2/urid/urid.h>

#include <map>
#include <string>
#include <vector>

/** A lilv world that holds the built LV2 bundle and nothing else, with the URID map a host offers. */
class Lv2TestHost
{
public:
    Lv2TestHost();
    ~Lv2TestHost();

    Lv2TestHost (const Lv2TestHost&) = delete;
    Lv2TestHost& operator= (const Lv2TestHost&) = delete;

    /** The plug-in of the bundle with this URI, or null. */
    const LilvPlugin* findPlugin (const char* uri) const;

    LilvWorld* getWorld() const noexcept     { return world; }
    LV2_URID_Map* getMap() noexcept          { return &map; }
    LV2_URID_Unmap* getUnmap() noexcept      { return &unmap; }
    LV2_URID mapUri (const char* uri);

private:
    static LV2_URID mapCallback (LV2_URID_Map_Handle handle, const char* uri);
    static const char* unmapCallback (LV2_URID_Unmap_Handle handle, LV2_URID urid);

    LilvWorld* world = nullptr;
    std::map<std::string, LV2_URID> urids;
    std::vector<std::string> uris;
    LV2_URID_Map map { this, mapCallback };
    LV2_URID_Unmap unmap { this, unmapCallback };
};
