#pragma once

#include <memory>

namespace zemUI {
class cTableColumn;
}

namespace Lumivor {

// The columns of the structure list and trees. The toggle kinds carry the
// state bits their data sources map them to.
enum class StructureColumnKind { Visible = 0, Highlighted = 1, Pinned = 2, Name = 3 };

// A sized-by-the-pane column of the kind: a toggle column with its template
// picture for Visible, Highlighted and Pinned, whose disabled cells are left
// out; the text column for Name.
std::shared_ptr<zemUI::cTableColumn> makeStructureColumn(StructureColumnKind kind);

}  // namespace Lumivor
