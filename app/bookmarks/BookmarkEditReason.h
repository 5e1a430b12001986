#pragma once

namespace Lumivor {

// How the rows of the bookmarks list tell their pane what the user began:
// name editing (the menu's Rename, or beginEditing), or the menu's Move.
enum class BookmarkEditReason { NameEditing = 0, Move = 1 };

// How a bookmark folder row's editing ended: without a change (cancelled,
// or the same name accepted for an existing folder), accepted (a new name,
// or any name for a new folder), or the folder deleted.
enum class BookmarkDirectoryEditAction { Unchanged = 0, Accepted = 1, Deleted = 2 };

}  // namespace Lumivor
