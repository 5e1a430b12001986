/*
 * Stores whether back and forward are possible, each value before its event fires, so a listener
 * that reads it back sees the new one.
 */
#include "html/cNavigationHandler.h"

namespace zemUI {

void cNavigationHandler::setCanGoBack(bool canGoBack) {
    if (canGoBack == mCanGoBack)
        return;
    mCanGoBack = canGoBack;
    canGoBackChanged.fire(canGoBack);
}

void cNavigationHandler::setCanGoForward(bool canGoForward) {
    if (canGoForward == mCanGoForward)
        return;
    mCanGoForward = canGoForward;
    canGoForwardChanged.fire(canGoForward);
}

}  // namespace zemUI
