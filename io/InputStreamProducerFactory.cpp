#include "io/InputStreamProducerFactory.h"

#include "io/cFileInputStreamProducer.h"
#include "io/cResourceInputStreamProducer.h"
#include "io/cURI.h"

#include <mutex>
#include <utility>

namespace zemIO {

namespace {

struct sProducerSlot {
    std::mutex mutex;  // guards producer
    std::shared_ptr<cInputStreamProducer> producer;
};

sProducerSlot& resourceProducerSlot() {
    static sProducerSlot slot;
    return slot;
}

}  // namespace

bool makeInputStreamProducer(const cURI& uri, std::shared_ptr<cInputStreamProducer>& producer) {
    const cString scheme = uri.getScheme();
    if (scheme == u"resource") {
        std::shared_ptr<cInputStreamProducer> resources = getRegisteredResourceProducer();
        if (!resources) resources = std::make_shared<cResourceInputStreamProducer>();
        if (resources->exists(uri)) {
            producer = std::move(resources);
            return true;
        }
    } else if (scheme.isEmpty() || scheme == u"file") {
        producer = makeFileInputStreamProducer(cUNCPath());
        return true;
    }
    producer.reset();
    return false;
}

std::shared_ptr<cInputStreamProducer> getRegisteredResourceProducer() {
    sProducerSlot& slot = resourceProducerSlot();
    std::lock_guard lock(slot.mutex);
    return slot.producer;
}

void setRegisteredResourceProducer(std::shared_ptr<cInputStreamProducer> producer) {
    sProducerSlot& slot = resourceProducerSlot();
    std::lock_guard lock(slot.mutex);
    // The producer before is released outside the lock, where its
    // destruction cannot call back in.
    std::swap(slot.producer, producer);
}

}  // namespace zemIO
