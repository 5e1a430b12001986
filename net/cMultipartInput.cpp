#include "net/cMultipartInput.h"

#include "host/system/uuid.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <string_view>

namespace zemNetworking {

using zemCore::cString;

namespace {

std::string_view bytesOf(const std::shared_ptr<cByteBuffer>& buffer) {
    if (!buffer || buffer->length() <= 0 || !buffer->constData()) return {};
    return {reinterpret_cast<const char*>(buffer->constData()), static_cast<std::size_t>(buffer->length())};
}

std::string escapedFieldName(const std::string& name) {
    std::string escaped;
    for (char c : name) {
        if (c == '"') escaped += "%22";
        else if (c == '\r') escaped += "%0D";
        else if (c == '\n') escaped += "%0A";
        else escaped += c;
    }
    return escaped;
}

}  // namespace

cMultipartInput::cMultipartInput() {
    chooseBoundary();
}

void cMultipartInput::addPart(const cString& name, const cMediaType& type, const cString& text) {
    addPart(name, type, std::make_shared<cByteBuffer>(text, false));
}

void cMultipartInput::addPart(const cString& name, const cMediaType& type, std::shared_ptr<cByteBuffer> bytes) {
    mParts.push_back(sMultipartPart{name, type, std::move(bytes)});
    if (anyPartContains(mBoundary.toStdString())) chooseBoundary();
}

cString cMultipartInput::getContentType() const {
    return cString("multipart/form-data; boundary=") + mBoundary;
}

std::shared_ptr<cByteBuffer> cMultipartInput::toBody() {
    // A shared buffer may have changed since it was added.
    if (anyPartContains(mBoundary.toStdString())) chooseBoundary();
    const std::string boundary = mBoundary.toStdString();
    std::string body;
    for (const auto& part : mParts) {
        body += "--" + boundary + "\r\n";
        body += "Content-Disposition: form-data; name=\"" + escapedFieldName(part.name.toStdString()) + "\"\r\n";
        body += "Content-Type: " + part.type.toString().toStdString() + "\r\n\r\n";
        body += bytesOf(part.bytes);
        body += "\r\n";
    }
    body += "--" + boundary + "--\r\n";

    auto buffer = std::make_shared<cByteBuffer>();
    if (body.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) ||
        !buffer->resize(static_cast<int>(body.size())))
        throw std::bad_alloc();
    if (!body.empty()) std::memcpy(buffer->data(), body.data(), body.size());
    return buffer;
}

void cMultipartInput::chooseBoundary() {
    std::string random = host::newUuidText();
    random.erase(std::remove(random.begin(), random.end(), '-'), random.end());
    const std::string base = "lumivor-" + random;
    // Numbering on makes the candidate longer than any part at last, so this
    // ends even when no random bytes could be had.
    std::string candidate = base;
    for (unsigned suffix = 1; anyPartContains(candidate); ++suffix) candidate = base + "-" + std::to_string(suffix);
    mBoundary = cString(candidate);
}

bool cMultipartInput::anyPartContains(const std::string& text) const {
    return std::any_of(mParts.begin(), mParts.end(), [&](const sMultipartPart& part) {
        return bytesOf(part.bytes).find(text) != std::string_view::npos;
    });
}

}  // namespace zemNetworking
