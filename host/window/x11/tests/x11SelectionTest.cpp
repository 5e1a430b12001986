/*
 * Checks the Latin-1 conversion both ways and the cutting of a long text into pieces, without a
 * display.
 */
#include "host/window/x11/x11Selection.h"

#include <gtest/gtest.h>

using namespace host::x11;

namespace {

TEST(x11SelectionTest, StringIsLatin1WithAQuestionMarkForTheRest) {
    struct sCase {
        std::u16string_view text;
        std::string_view latin1;
    };
    // "Sch\xE4" and "del" are separate literals because a hex escape would swallow the d and e as
    // further digits.
    const sCase cases[] = {
        {u"", ""},
        {u"Schädel", "Sch\xE4" "del"},
        {u"\u00FF\u0100", "\xFF?"},
        {u"a\U0001D11Eb", "a?b"},    // one mark for a pair of surrogates
        {u"\xD834z", "?z"},          // a lone high surrogate
    };
    for (const auto& row : cases) {
        EXPECT_EQ(latin1Of(row.text), row.latin1);
    }
    EXPECT_EQ(textOfLatin1("Sch\xE4" "del"), u"Schädel");
}

TEST(x11SelectionTest, PiecesCoverTheTextAndEndEmpty) {
    // 307200 bytes are more than one limit and less than two, so two pieces are the fewest that
    // fit; the third call gives 0 and ends the loop.
    const std::size_t total = 300 * 1024;
    const std::size_t limit = 262040;
    std::size_t sent = 0;
    std::size_t pieces = 0;
    for (std::size_t piece = nextPiece(total, sent, limit); piece != 0; piece = nextPiece(total, sent, limit)) {
        EXPECT_LE(piece, limit);
        sent += piece;
        ++pieces;
    }
    EXPECT_EQ(sent, total);
    EXPECT_EQ(pieces, 2u);
    EXPECT_EQ(nextPiece(0, 0, limit), 0u) << "an empty text is the ending piece alone";
}

}  // namespace
