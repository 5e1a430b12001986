#pragma once

#include "ui/widgets/cPanel.h"

#include <memory>
#include <utility>

namespace zemUI {

// A new panel with the layout installed, handed back with the layout so
// that the caller can place children through it.
template <typename Layout>
[[nodiscard]] std::pair<std::shared_ptr<cPanel>, std::shared_ptr<Layout>> makePanelWithLayout(
    std::shared_ptr<Layout> layout) {
    auto panel = std::make_shared<cPanel>();
    panel->setLayoutManager(layout);
    return {std::move(panel), std::move(layout)};
}

}  // namespace zemUI
