/*
 * Wraps a new library application object for each kind of process in a cHTMLBrowserApplication,
 * whose counted reference then owns it.
 */
#include "html/cHTMLBrowserApplicationMaker.h"

#include "html/cHTMLPaneCEFApp.h"
#include "html/cHTMLPaneCEFRendererApp.h"

namespace zemUI {

std::shared_ptr<cBrowserApplication> cHTMLBrowserApplicationMaker::makeBrowserProcessApplication() {
    return std::make_shared<cHTMLBrowserApplication>(new cHTMLPaneCEFApp());
}

std::shared_ptr<cBrowserApplication> cHTMLBrowserApplicationMaker::makeRenderProcessApplication() {
    return std::make_shared<cHTMLBrowserApplication>(new cHTMLPaneCEFRendererApp());
}

}  // namespace zemUI
