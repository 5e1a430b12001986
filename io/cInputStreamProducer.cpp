#include "io/cInputStreamProducer.h"

#include "io/detail/cFolderInputStreamProducer.h"

namespace zemIO {

std::shared_ptr<cInputStreamProducer> cInputStreamProducer::getProducer(const cURI& folder) {
    return std::make_shared<detail::cFolderInputStreamProducer>(shared_from_this(), folder);
}

}  // namespace zemIO
