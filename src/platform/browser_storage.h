#pragma once

#include <string>

// The page's files kept in the browser's storage (IndexedDB): a folder of
// the in-memory file system copied to and from it as a whole. Only the
// browser build has it (browser_storage_web.cpp).
namespace platform {

// Mounts `folder` from the browser's storage and brings in what is stored.
// Where the browser has no storage (Node) or refuses it, the files last for
// the run; the page is told why.
void MountBrowserStorage(const std::string& folder);

// Whether `path` lies in the mounted folder.
bool InBrowserStorage(const std::string& path);

// Brings the stored files into memory; what cannot be read there is set
// aside and treated as absent. True when done.
bool BringInBrowserStorage();

// Stores the files in memory; true only when the browser has kept them.
bool StoreBrowserStorage();

}  // namespace platform
