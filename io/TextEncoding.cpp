#include "io/TextEncoding.h"

namespace zemIO {

const zemCore::cBuffer<unsigned char, int>& bomBytes(TextEncoding encoding) {
    static constexpr unsigned char utf8Mark[] = {0xEF, 0xBB, 0xBF};
    static constexpr unsigned char littleEndianMark[] = {0xFF, 0xFE};
    static constexpr unsigned char bigEndianMark[] = {0xFE, 0xFF};
    // Each borrows its constant bytes; nothing ever writes through them.
    static const zemCore::cBuffer<unsigned char, int> none;
    static const zemCore::cBuffer<unsigned char, int> utf8(utf8Mark, 3);
    static const zemCore::cBuffer<unsigned char, int> littleEndian(littleEndianMark, 2);
    static const zemCore::cBuffer<unsigned char, int> bigEndian(bigEndianMark, 2);
    switch (encoding) {
    case TextEncoding::Utf8:
        return utf8;
    case TextEncoding::Utf16LittleEndian:
        return littleEndian;
    case TextEncoding::Utf16BigEndian:
        return bigEndian;
    default:
        return none;
    }
}

}  // namespace zemIO
