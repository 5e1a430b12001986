#pragma once

#include "core/cExceptionBase.h"

namespace zemIO {

// Thrown when a file cannot be opened for writing, or when bytes a stream
// took cannot be handed on, forced to the disk or closed, so that callers
// can tell that case from other failures; it carries only the message.
class cOutputStreamException : public zemCore::cExceptionBase {
public:
    using zemCore::cExceptionBase::cExceptionBase;
};

}  // namespace zemIO
