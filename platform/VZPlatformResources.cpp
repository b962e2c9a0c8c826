/*
 * Keeps one process-wide map from an upper-cased type name and a number to a borrowed byte range.
 * Registering, removing and finding build their key in the same way and hold the table's one lock
 * while they touch the map, so a search copies out a whole entry, never one half replaced.
 */
#include "platform/VZPlatformResources.h"

#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "platform/VZPlatformText.h"

namespace VZR::Platform {

namespace {

using ResourceKey = std::pair<std::u16string, DWORD>;

// The stand-in for the executable's resource section.
struct ResourceTable {
    std::mutex lock;
    std::map<ResourceKey, ResourceBytes> entries;
};

ResourceTable& Table()
{
    // Built on first use, so a registration made during another file's static initialisation still
    // finds a live table.
    static ResourceTable table;
    return table;
}

ResourceKey MakeKey(const WCHAR* type, DWORD id)
{
    std::u16string name = type ? type : u"";
    for (WCHAR& c : name) c = WideToUpper(c);
    return {std::move(name), id};
}

}  // namespace

void RegisterResource(const WCHAR* type, DWORD id, const void* data, DWORD size)
{
    ResourceTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    // Null data is stored with size 0, and FindResourceBytes reports such an entry as not found.
    table.entries[MakeKey(type, id)] = ResourceBytes{static_cast<const BYTE*>(data), data ? size : 0};
}

bool UnregisterResource(const WCHAR* type, DWORD id)
{
    ResourceTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    return table.entries.erase(MakeKey(type, id)) != 0;
}

bool FindResourceBytes(HANDLE module, const WCHAR* type, DWORD id, ResourceBytes& bytes)
{
    bytes = ResourceBytes{};
    if (module || !type) return false;
    ResourceTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    const auto found = table.entries.find(MakeKey(type, id));
    if (found == table.entries.end() || !found->second.data) return false;
    bytes = found->second;
    return true;
}

}  // namespace VZR::Platform
