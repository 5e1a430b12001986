#pragma once

namespace Lumivor {

// How the rows of the bookmarks list tell their pane what the user began:
// name editing (the menu's Rename, or beginEditing), or the menu's Move.
enum class BookmarkEditReason { NameEditing = 0, Move = 1 };

// How a bookmark folder row's editing ended: without a change (cancelled,
// or the same name accepted for an existing folder), accepted (a new name,
// or any name for a new folder), or the folder deleted.
enum class BookmarkDirectoryEditAction { Unchanged = 0, Accepted = 1, Deleted = 2 };

// How a bookmark row's editing ended, and what the list pane reports to its
// owner for either kind of row: without a change, accepted with a changed
// name or description, the content replaced by the current view, or the
// item deleted.
enum class BookmarkEditAction { Unchanged = 0, Accepted = 1, Replaced = 2, Deleted = 3 };

}  // namespace Lumivor
