/*
 * Computes SHA-1 or SHA-256 digests, piece by piece or over a whole stream. Both ways feed the
 * same mDigest, so hashStream drops the bytes of a digest begun with update. Finishing mDigest
 * also readies it for the next message.
 */
#include "io/cNEHash.h"

#include "io/cInputStream.h"

#include "core/text/Base64.h"

#include <cstring>
#include <string>
#include <vector>

namespace zemCrypto {

namespace {

constexpr std::size_t streamPieceSize = 65536;

host::DigestKind digestKindOf(HashAlgorithm algorithm) {
    return algorithm == HashAlgorithm::SHA1 ? host::DigestKind::Sha1 : host::DigestKind::Sha256;
}

}  // namespace

std::shared_ptr<cNEHash> cNEHash::create(HashAlgorithm algorithm) {
    // An enum class can hold a number it doesn't name, such as 2; digestKindOf would turn that
    // into SHA-256.
    if (algorithm != HashAlgorithm::SHA1 && algorithm != HashAlgorithm::SHA256) return nullptr;
    return std::make_shared<cNEHash>(algorithm);
}

cNEHash::cNEHash(HashAlgorithm algorithm) : mAlgorithm(algorithm), mDigest(digestKindOf(algorithm)) {}

std::size_t cNEHash::getDigestSize() const {
    return host::digestSize(mDigest.kind());
}

bool cNEHash::initialize() {
    return mDigest.restart();
}

bool cNEHash::update(const unsigned char* bytes, std::size_t count) {
    // Tested before the pointer, so an empty piece may come with a null one.
    if (count == 0) return true;
    if (!bytes) return false;
    return mDigest.add({bytes, count});
}

bool cNEHash::finish(unsigned char* digest, std::size_t size) {
    // Refused before mDigest is finished, so the bytes added so far stay and a larger buffer can
    // still fetch their digest.
    if (!digest || size < getDigestSize()) return false;
    const std::vector<unsigned char> result = mDigest.finish();
    if (result.size() != getDigestSize()) return false;
    std::memcpy(digest, result.data(), result.size());
    return true;
}

zemCore::cString cNEHash::hashStream(zemIO::cInputStream& stream) {
    initialize();
    std::vector<unsigned char> piece(streamPieceSize);
    std::uint64_t total = 0;
    bool hashed = true;
    for (std::size_t got; (got = stream.read(piece.data(), piece.size())) > 0;) {
        // After a failed update nothing more is added, but reading goes on to the stream's end.
        hashed = hashed && update(piece.data(), got);
        total += got;
    }
    // Finished even when the result is dropped below, so that no bytes stay behind for the next
    // digest.
    const std::vector<unsigned char> digest = mDigest.finish();
    if (total == 0 || !hashed || digest.empty()) return {};
    return zemCore::cString(zemCore::encodeBase64(digest, zemCore::base64Standard));
}

zemCore::cString cNEHash::hashStreamBase64(zemIO::cInputStream& stream) {
    return hashStream(stream);
}

}  // namespace zemCrypto
