#pragma once

#include "ui/widgets/cPanel.h"

#include <memory>

namespace Lumivor {

class cAnatomyOptionPanel;
class cMorphidexListView;

// The Index page of the anatomy view: the anatomy option panel (with search,
// without collapse) above the list of all structures, which its search field
// filters. The parts come with the peer, once. Held by a std::shared_ptr;
// main thread only.
class cIndexView : public zemUI::cPanel {
public:
    cIndexView();
    ~cIndexView() override;

    // The base peer, then the parts.
    void ensurePeer() override;

    const std::shared_ptr<cAnatomyOptionPanel>& getOptionPanel() const { return mOptionPanel; }
    const std::shared_ptr<cMorphidexListView>& getListView() const { return mListView; }

private:
    std::shared_ptr<cAnatomyOptionPanel> mOptionPanel;
    std::shared_ptr<cMorphidexListView> mListView;
};

}  // namespace Lumivor
