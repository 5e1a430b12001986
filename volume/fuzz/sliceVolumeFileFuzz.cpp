// Reads any bytes as a volume file and, when one results, cuts slices from
// it in all three modes (nearest, trilinear when refined, axis copies)
// through planes at its centre, straight and turned, as a view does.
// Refusals are cExceptionBase; every crash and sanitizer report (a
// coordinate converted beyond its range among them) is a finding.

#include "volume/c3DImage.h"
#include "volume/cSliceImageGenerator.h"
#include "volume/loadVolumeFile.h"

#include "core/cBuffer.h"
#include "core/cExceptionBase.h"
#include "core/math/Quaternion.h"
#include "io/cBufferInputStream.h"

#include <algorithm>
#include <cstddef>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    auto buffer = std::make_shared<zemCore::cBuffer<unsigned char, int>>();
    buffer->resize(static_cast<int>(size));
    std::copy(data, data + size, buffer->data());
    std::shared_ptr<zemImaging::c3DImage> volume;
    try {
        volume = zemImaging::loadVolumeFile(std::make_shared<zemIO::cBufferInputStream>(buffer), nullptr);
    } catch (const zemCore::cExceptionBase&) {
        return 0;
    }
    using Transform = zemMath::RigidBodyTransformT<float>;
    const zemMath::Quaternion turned = zemMath::Quaternion::fromAxisAngle(0.5f, {1, 0, 0}) *
                                       zemMath::Quaternion::fromAxisAngle(0.35f, {0, 1, 0});
    const Transform planes[] = {Transform(volume->getCenter(), zemMath::IdentityRotation),
                                Transform(volume->getCenter(), turned)};
    const std::uint8_t channels = volume->getBytesPerVoxel() == 2 ? 1 : 4;
    for (int mode = 0; mode < 3; ++mode) {
        zemImaging::cSliceImageGenerator generator(volume, zemImaging::RowOrder::TopDown, mode, 1,
                                                   zemCore::cString("Fuzz"));
        for (const Transform& plane : planes)
            for (bool refined : {false, true}) {
                generator.generate({12, 9}, channels, plane, {30.0f, 20.0f}, refined, channels == 1 ? 1 : 0);
                (void)generator.waitUntilFinished(-1);
            }
    }
    return 0;
}
