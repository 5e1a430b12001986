#pragma once

#include "core/text/cString.h"

#include <memory>
#include <string>
#include <vector>

namespace zemUtilities {
class cExtensionFileFilter;
}

// The file chooser's rules that do not need a dialog: the filter list as the
// common dialogs take it, the extension a saved name gets from its filter,
// and the files an open dialog's buffer names.
namespace zemUI {

using zemCore::cString;

// Per filter: "<description>( <patterns in lower case>)", a null unit, the
// patterns as they are, a null unit; a last null unit ends the list. Empty
// without filters (the dialog then gets no filter list).
[[nodiscard]] std::u16string makeFilterText(
    const std::vector<std::shared_ptr<zemUtilities::cExtensionFileFilter>>& filters);

// The name with the filter's first extension appended (after a dot unless the
// name already ends with one) when it ends with none of the filter's
// extensions, each compared with its dot and ignoring case. Unchanged without
// a filter or when the filter has no extensions.
[[nodiscard]] cString withFilterExtension(const cString& name, const zemUtilities::cExtensionFileFilter* filter);

// The files an open dialog returned in its buffer: one full path, or, with
// several files, the folder followed by the names, each ended by a null unit
// and the list by one more; each name is joined to the folder with a
// backslash. The buffer is read only up to its size.
[[nodiscard]] std::vector<cString> splitOpenDialogResult(const std::u16string& buffer);

}  // namespace zemUI
