/*
 * Converts side words to numbers and numbers to display suffixes. The words recognised in text are
 * fixed, while suffixes use core's shared words per language, so what setSideWords stores shows up
 * in later sideSuffix calls for that language.
 */
#include "termdb/StructureSide.h"

#include "core/text/SideWords.h"

namespace zemMorphidex {

std::int32_t sideFromText(const cString& text) {
    if (text == u"left")
        return sideLeft;
    if (text == u"right")
        return sideRight;
    return sideNone;
}

cString sideSuffix(std::int32_t side, std::int32_t language, const cString& separator) {
    if (side == sideLeft)
        return separator + zemCore::leftSideWord().getText(language);
    if (side == sideRight)
        return separator + zemCore::rightSideWord().getText(language);
    return cString();
}

void setSideWords(std::int32_t language, const cString& left, const cString& right) {
    zemCore::leftSideWord().setText(language, left);
    zemCore::rightSideWord().setText(language, right);
}

}  // namespace zemMorphidex
