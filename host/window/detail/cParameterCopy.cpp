/*
 * Redirects a message's lParam to a private copy held in one variant, and later writes the answer
 * back through the address the sender gave. The constructor picks the variant's alternative by
 * message; copyBack picks by the saved message and writes only if the matching alternative is
 * held. Messages that carry no copy therefore pass through both steps untouched.
 */
#include "host/window/detail/cParameterCopy.h"

#include <algorithm>

namespace host::detail {
namespace {

template <typename T>
const T& pointedAtFrom(LPARAM lParam) {
    return *reinterpret_cast<const T*>(lParam);
}

// Takes the object already in mCopy: the address must stay good after the constructor returns.
template <typename T>
LPARAM lParamOf(T& copy) {
    return reinterpret_cast<LPARAM>(&copy);
}

}  // namespace

cParameterCopy::cParameterCopy(MSG& msg) : mMessage(msg.message), mLParam(msg.lParam) {
    // Leaves mCopy empty, so copyBack finds no alternative and never writes through a null
    // address.
    if (msg.lParam == 0)
        return;
    switch (msg.message) {
    case WM_SETTEXT:
        msg.lParam = reinterpret_cast<LPARAM>(
            mCopy.emplace<std::u16string>(reinterpret_cast<const char16_t*>(msg.lParam)).c_str());
        break;
    // The copy starts with the sender's current units, so those the receiver leaves alone go back
    // unchanged. With wParam 8, eight units are read here and eight written back, whatever length
    // is answered.
    case WM_GETTEXT:
        // The receiver may fill all wParam units the sender's buffer holds.
        msg.lParam = reinterpret_cast<LPARAM>(
            mCopy.emplace<std::u16string>(reinterpret_cast<const char16_t*>(msg.lParam), msg.wParam).data());
        break;
    case WM_GETMINMAXINFO:
        msg.lParam = lParamOf(mCopy.emplace<MINMAXINFO>(pointedAtFrom<MINMAXINFO>(msg.lParam)));
        break;
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
        msg.lParam = lParamOf(mCopy.emplace<WINDOWPOS>(pointedAtFrom<WINDOWPOS>(msg.lParam)));
        break;
    case WM_STYLECHANGING:
    case WM_STYLECHANGED:
        msg.lParam = lParamOf(mCopy.emplace<STYLESTRUCT>(pointedAtFrom<STYLESTRUCT>(msg.lParam)));
        break;
    case WM_DPICHANGED:
        msg.lParam = lParamOf(mCopy.emplace<RECT>(pointedAtFrom<RECT>(msg.lParam)));
        break;
    case WM_NCCALCSIZE:
        // wParam selects the layout: zero means a lone RECT, otherwise NCCALCSIZE_PARAMS with a
        // second pointer inside.
        if (msg.wParam == 0) {
            msg.lParam = lParamOf(mCopy.emplace<RECT>(pointedAtFrom<RECT>(msg.lParam)));
            break;
        }
        {
            auto& sizes = mCopy.emplace<sSizes>(sSizes{pointedAtFrom<NCCALCSIZE_PARAMS>(msg.lParam), {}});
            if (sizes.params.lppos != nullptr) {
                sizes.position = *sizes.params.lppos;
                // Set only after emplace, when the position has its final address.
                sizes.params.lppos = &sizes.position;
            }
            msg.lParam = lParamOf(sizes.params);
        }
        break;
    default:
        break;
    }
}

void cParameterCopy::copyBack() const {
    switch (mMessage) {
    case WM_GETTEXT:
        if (const auto* text = std::get_if<std::u16string>(&mCopy))
            std::copy(text->begin(), text->end(), reinterpret_cast<char16_t*>(mLParam));
        break;
    case WM_GETMINMAXINFO:
        if (const auto* limits = std::get_if<MINMAXINFO>(&mCopy))
            *reinterpret_cast<MINMAXINFO*>(mLParam) = *limits;
        break;
    case WM_WINDOWPOSCHANGING:
        if (const auto* position = std::get_if<WINDOWPOS>(&mCopy))
            *reinterpret_cast<WINDOWPOS*>(mLParam) = *position;
        break;
    case WM_STYLECHANGING:
        if (const auto* style = std::get_if<STYLESTRUCT>(&mCopy))
            *reinterpret_cast<STYLESTRUCT*>(mLParam) = *style;
        break;
    case WM_NCCALCSIZE:
        if (const auto* rect = std::get_if<RECT>(&mCopy)) {
            *reinterpret_cast<RECT*>(mLParam) = *rect;
        } else if (const auto* sizes = std::get_if<sSizes>(&mCopy)) {
            // The rectangles come back; the position record is the sender's
            // to read only.
            auto& params = *reinterpret_cast<NCCALCSIZE_PARAMS*>(mLParam);
            // Assigning the whole structure would also replace the sender's lppos with a pointer
            // into this object.
            std::copy(std::begin(sizes->params.rgrc), std::end(sizes->params.rgrc), std::begin(params.rgrc));
        }
        break;
    // Text set, changed notices and the DPI rectangle end here: their copies are dropped.
    default:
        break;
    }
}

}  // namespace host::detail
