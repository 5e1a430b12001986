/*
 * Builds the TLS 1.3 contexts that new connections are made from, and checks and reads P-256 keys.
 * The constructor makes a client context and a server context over a freshly generated key;
 * setKeyPair swaps in another server context once the given pair has proved to match. A server key
 * travels inside a self-signed certificate, from which serverPublicKey reads it back at the
 * client's end. Public keys are 64 bytes, X then Y, and encoded puts them in the form OpenSSL
 * reads.
 */
#include "host/p2p/detail/cTlsContexts.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/obj_mac.h>
#include <openssl/param_build.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace host::p2p_detail {
namespace {

// Turns an OpenSSL free function into a unique_ptr deleter, so that each early return below
// releases what was made before it. The function is part of the type, and unique_ptr does not call
// it for a null pointer.
template <typename T, void (*Free)(T*)>
struct sFree {
    void operator()(T* p) const { Free(p); }
};
using PkeyPtr = std::unique_ptr<EVP_PKEY, sFree<EVP_PKEY, EVP_PKEY_free>>;
using X509Ptr = std::unique_ptr<X509, sFree<X509, X509_free>>;
using BnPtr = std::unique_ptr<BIGNUM, sFree<BIGNUM, BN_clear_free>>;
using GroupPtr = std::unique_ptr<EC_GROUP, sFree<EC_GROUP, EC_GROUP_free>>;
using PointPtr = std::unique_ptr<EC_POINT, sFree<EC_POINT, EC_POINT_free>>;
using BnCtxPtr = std::unique_ptr<BN_CTX, sFree<BN_CTX, BN_CTX_free>>;
using ParamBldPtr = std::unique_ptr<OSSL_PARAM_BLD, sFree<OSSL_PARAM_BLD, OSSL_PARAM_BLD_free>>;
using ParamsPtr = std::unique_ptr<OSSL_PARAM, sFree<OSSL_PARAM, OSSL_PARAM_free>>;
using PkeyCtxPtr = std::unique_ptr<EVP_PKEY_CTX, sFree<EVP_PKEY_CTX, EVP_PKEY_CTX_free>>;

// OpenSSL's name for P-256. The same text generates a key, builds one from its parts and is
// compared with the group name of a presented key.
constexpr const char* kCurve = "prime256v1";

GroupPtr p256() { return GroupPtr(EC_GROUP_new_by_curve_name(NID_X9_62_prime256v1)); }

// The uncompressed encoding 04 || X || Y of a 64-byte key.
std::array<unsigned char, 65> encoded(std::span<const unsigned char> publicKey) {
    // Reads 64 bytes without looking at the size, so a caller must have checked it first.
    std::array<unsigned char, 65> octets{};
    octets[0] = 0x04;
    std::copy_n(publicKey.begin(), 64, octets.begin() + 1);
    return octets;
}

// Builds an OpenSSL key from the raw halves, or gives null when a step fails. It does not compare
// the halves itself: setKeyPair does so before calling.
PkeyPtr keyFromParts(std::span<const unsigned char> publicKey, std::span<const unsigned char> privateKey) {
    const auto octets = encoded(publicKey);
    BnPtr scalar(BN_bin2bn(privateKey.data(), static_cast<int>(privateKey.size()), nullptr));
    ParamBldPtr builder(OSSL_PARAM_BLD_new());
    if (!scalar || !builder ||
        !OSSL_PARAM_BLD_push_utf8_string(builder.get(), OSSL_PKEY_PARAM_GROUP_NAME, kCurve, 0) ||
        !OSSL_PARAM_BLD_push_octet_string(builder.get(), OSSL_PKEY_PARAM_PUB_KEY, octets.data(), octets.size()) ||
        !OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_PRIV_KEY, scalar.get()))
        return nullptr;
    // The builder holds only pointers to the curve name, octets and scalar until this call copies
    // them, so they must live at least until here.
    ParamsPtr params(OSSL_PARAM_BLD_to_param(builder.get()));
    PkeyCtxPtr context(EVP_PKEY_CTX_new_from_name(nullptr, "EC", nullptr));
    EVP_PKEY* key = nullptr;
    if (!params || !context || EVP_PKEY_fromdata_init(context.get()) <= 0 ||
        EVP_PKEY_fromdata(context.get(), &key, EVP_PKEY_KEYPAIR, params.get()) <= 0)
        return nullptr;
    return PkeyPtr(key);
}

// A self-signed certificate over the key: the client checks the key, not a
// chain, so only the key inside matters.
X509Ptr certificateFor(EVP_PKEY* key) {
    // X.509 counts versions from zero, so 2 means version 3. The certificate is valid from a day
    // ago until 3650 days from now.
    X509Ptr certificate(X509_new());
    if (!certificate || !X509_set_version(certificate.get(), 2) ||
        !ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), 1) ||
        !X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -24 * 3600) ||
        !X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 10L * 365 * 24 * 3600) ||
        !X509_set_pubkey(certificate.get(), key))
        return nullptr;
    // The name still belongs to the certificate and must not be freed. Setting it as issuer too
    // makes subject and issuer equal, as in a self-signed certificate; signing comes last because
    // the signature covers the fields set before it.
    X509_NAME* name = X509_get_subject_name(certificate.get());
    if (!X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("classroom"), -1,
                                    -1, 0) ||
        !X509_set_issuer_name(certificate.get(), name) || X509_sign(certificate.get(), key, EVP_sha256()) <= 0)
        return nullptr;
    return certificate;
}

// The caller owns the context. Equal lower and upper bounds leave TLS 1.3 as the one version a
// handshake can agree on.
SSL_CTX* newContext(const SSL_METHOD* method) {
    SSL_CTX* context = SSL_CTX_new(method);
    if (!context)
        throw std::runtime_error("cannot make a TLS context");
    SSL_CTX_set_min_proto_version(context, TLS1_3_VERSION);
    SSL_CTX_set_max_proto_version(context, TLS1_3_VERSION);
    return context;
}

SSL_CTX* serverContext(EVP_PKEY* key) {
    X509Ptr certificate = certificateFor(key);
    if (!certificate)
        return nullptr;
    SSL_CTX* context = newContext(TLS_server_method());
    // Connections are not resumed: no tickets to make and send.
    SSL_CTX_set_num_tickets(context, 0);
    // The certificate goes in first, so that OpenSSL can check the private key against it. The
    // context takes its own references to both, which lets the caller's handles go afterwards.
    if (SSL_CTX_use_certificate(context, certificate.get()) != 1 || SSL_CTX_use_PrivateKey(context, key) != 1) {
        SSL_CTX_free(context);
        return nullptr;
    }
    return context;
}

}  // namespace

cTlsContexts::cTlsContexts() {
    mClient = newContext(TLS_client_method());
    // The chain is not what proves the server; the pinned key is (cPeer).
    SSL_CTX_set_verify(mClient, SSL_VERIFY_NONE, nullptr);
    PkeyPtr ownKey(EVP_EC_gen(kCurve));
    mServer = ownKey ? serverContext(ownKey.get()) : nullptr;
    if (!mServer) {
        // The destructor does not run for an object whose constructor throws, so the client
        // context is freed by hand.
        SSL_CTX_free(mClient);
        throw std::runtime_error("cannot make the server's own TLS key");
    }
}

cTlsContexts::~cTlsContexts() {
    SSL_CTX_free(mServer);
    SSL_CTX_free(mClient);
}

bool cTlsContexts::setKeyPair(std::span<const unsigned char> publicKey, std::span<const unsigned char> privateKey) {
    if (publicKey.size() != 64 || privateKey.size() != 32 || !isValidPublicKey(publicKey))
        return false;
    // The scalar must make the public point, else the client would pin a key
    // whose certificate this server cannot sign for.
    GroupPtr group = p256();
    // BnPtr frees with BN_clear_free, which wipes the private number. A valid scalar lies between
    // 1 and the group's order less one, hence the tests for zero and for the order below.
    BnPtr scalar(BN_bin2bn(privateKey.data(), 32, nullptr));
    BnCtxPtr bnContext(BN_CTX_new());
    if (!group || !scalar || !bnContext || BN_is_zero(scalar.get()) ||
        BN_cmp(scalar.get(), EC_GROUP_get0_order(group.get())) >= 0)
        return false;
    // Multiplies the curve's generator by the scalar and compares the result, as 65 bytes, with
    // the encoded public key; a single differing byte refuses the pair.
    PointPtr point(EC_POINT_new(group.get()));
    std::array<unsigned char, 65> made{};
    if (!point || !EC_POINT_mul(group.get(), point.get(), scalar.get(), nullptr, nullptr, bnContext.get()) ||
        EC_POINT_point2oct(group.get(), point.get(), POINT_CONVERSION_UNCOMPRESSED, made.data(), made.size(),
                           bnContext.get()) != made.size() ||
        made != encoded(publicKey))
        return false;
    PkeyPtr key = keyFromParts(publicKey, privateKey);
    SSL_CTX* context = key ? serverContext(key.get()) : nullptr;
    if (!context)
        return false;
    // The old context goes only now that the new one is complete, so a failure above leaves the
    // server as it was. Connections already made hold their own reference to the old context and
    // carry on with it.
    SSL_CTX_free(mServer);
    mServer = context;
    mHasKeyPair = true;
    return true;
}

ssl_st* cTlsContexts::newServerConnection() const { return SSL_new(mServer); }

ssl_st* cTlsContexts::newClientConnection() const { return SSL_new(mClient); }

bool cTlsContexts::isValidPublicKey(std::span<const unsigned char> publicKey) {
    if (publicKey.size() != 64)
        return false;
    GroupPtr group = p256();
    PointPtr point(group ? EC_POINT_new(group.get()) : nullptr);
    const auto octets = encoded(publicKey);
    // Decoding checks that the point lies on the curve.
    return point && EC_POINT_oct2point(group.get(), point.get(), octets.data(), octets.size(), nullptr) == 1 &&
           !EC_POINT_is_at_infinity(group.get(), point.get());
}

std::optional<PublicKey> cTlsContexts::serverPublicKey(ssl_st* connection) {
    // Certificate and key are borrowed from the connection, so neither is freed here.
    X509* certificate = SSL_get0_peer_certificate(connection);
    EVP_PKEY* key = certificate ? X509_get0_pubkey(certificate) : nullptr;
    if (!key || !EVP_PKEY_is_a(key, "EC"))
        return std::nullopt;
    // The name sought has 10 characters; one too long for the buffer makes the call fail, which
    // also ends in no key.
    char group[32] = {};
    std::size_t groupLength = 0;
    if (!EVP_PKEY_get_utf8_string_param(key, OSSL_PKEY_PARAM_GROUP_NAME, group, sizeof group, &groupLength) ||
        std::string_view(group, groupLength) != kCurve)
        return std::nullopt;
    GroupPtr p256Group = p256();
    // An uncompressed P-256 point fills the 65 bytes, a compressed one 33; length tells the
    // decoder which part to read.
    std::array<unsigned char, 65> octets{};
    std::size_t length = 0;
    if (!EVP_PKEY_get_octet_string_param(key, OSSL_PKEY_PARAM_PUB_KEY, octets.data(), octets.size(), &length))
        return std::nullopt;
    // A compressed point is turned into X and Y.
    PointPtr point(p256Group ? EC_POINT_new(p256Group.get()) : nullptr);
    std::array<unsigned char, 65> uncompressed{};
    if (!point || EC_POINT_oct2point(p256Group.get(), point.get(), octets.data(), length, nullptr) != 1 ||
        EC_POINT_point2oct(p256Group.get(), point.get(), POINT_CONVERSION_UNCOMPRESSED, uncompressed.data(),
                           uncompressed.size(), nullptr) != uncompressed.size())
        return std::nullopt;
    PublicKey result{};
    // Skips the leading 0x04, leaving X and Y in the layout that isValidPublicKey and setKeyPair
    // take.
    std::copy_n(uncompressed.begin() + 1, 64, result.begin());
    return result;
}

}  // namespace host::p2p_detail
