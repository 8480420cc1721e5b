#pragma once
// Where the data folder is not the device's own disk (a browser keeps it in
// memory and copies it to IndexedDB), a commit to the store is copied out
// after it. On a desktop the commit is on disk already and this does nothing.

namespace engine::StoreSync {

/// Copies the data folder to lasting storage; returns at once, the copy may finish later.
void Persist();

} // namespace engine::StoreSync
