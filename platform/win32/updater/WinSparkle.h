#pragma once

// The updater library's calls, under its own names, with UTF-8 texts, on
// the main thread. Here they drive the program's own updater (cUpdater),
// which reads the feed and offers the newer version's page; nothing is
// downloaded or run.
namespace zemUI {

// A key under HKEY_CURRENT_USER where the updater keeps its state.
void win_sparkle_set_registry_path(const char* path);
void win_sparkle_set_appcast_url(const char* url);
// Nonzero: the start's check in the background runs (when due).
void win_sparkle_set_automatic_check_for_updates(int state);
// The start: a background check when automatic checks are on and the last
// one is more than a day old.
void win_sparkle_init();
// Ends a running check and forgets the set-up.
void win_sparkle_cleanup();
// A check that tells its outcome, whatever it is.
void win_sparkle_check_update_with_ui();
// A check that speaks only of a newer version, whenever the last one was.
void win_sparkle_check_update_without_ui();

}  // namespace zemUI
