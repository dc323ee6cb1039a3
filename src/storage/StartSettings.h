#pragma once
// The start settings (the start mode and the start book) that the user set in
// this run: stored wherever the list holds another text, whatever this run
// loaded.
namespace StartSettings {

// The user set the start mode or the start book just now: the next store of
// the start settings writes them where the list holds another text, also
// where the value is the one this run loaded (another instance may have
// stored its own meanwhile).
void SetByUser();

} // namespace StartSettings
