#include "host/window/x11/detail/sX11State.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstring>

namespace host::x11 {

// An image in memory shared with the server, reused while it is big enough.
struct sSharedImage {
    XShmSegmentInfo segment{};
    XImage* image = nullptr;
    _XDisplay* display = nullptr;

    ~sSharedImage() {
        if (image == nullptr)
            return;
        XShmDetach(display, &segment);
        XDestroyImage(image);
        shmdt(segment.shmaddr);
    }
};

namespace {

std::shared_ptr<sSharedImage> makeSharedImage(sX11State& state, int width, int height) {
    auto shared = std::make_shared<sSharedImage>();
    shared->display = state.display;
    XImage* image = XShmCreateImage(state.display, DefaultVisual(state.display, state.screen),
                                    static_cast<unsigned>(DefaultDepth(state.display, state.screen)), ZPixmap,
                                    nullptr, &shared->segment, static_cast<unsigned>(width),
                                    static_cast<unsigned>(height));
    if (image == nullptr)
        return nullptr;
    const int id = shmget(IPC_PRIVATE, static_cast<std::size_t>(image->bytes_per_line) * static_cast<std::size_t>(height),
                          IPC_CREAT | 0600);
    if (id < 0) {
        XDestroyImage(image);
        return nullptr;
    }
    shared->segment.shmid = id;
    shared->segment.shmaddr = image->data = static_cast<char*>(shmat(id, nullptr, 0));
    // Marked for removal at once: it goes when both sides let go, even if
    // this process ends without.
    shmctl(id, IPC_RMID, nullptr);
    if (shared->segment.shmaddr == reinterpret_cast<char*>(-1)) {
        image->data = nullptr;
        XDestroyImage(image);
        return nullptr;
    }
    shared->segment.readOnly = True;
    shared->image = image;
    if (!XShmAttach(state.display, &shared->segment))
        return nullptr;
    return shared;
}

}  // namespace

bool putSharedImage(sX11State& state, sTop& top, const std::vector<std::uint8_t>& pixels, int width, int height,
                    int x, int y) {
    if (!state.sharedMemory)
        return false;
    if (!top.sharedImage || top.sharedImage->image->width < width || top.sharedImage->image->height < height) {
        // Sized to the whole window, so that the next changes fit.
        const int fullWidth = std::max(width, top.appliedRect.right - top.appliedRect.left);
        const int fullHeight = std::max(height, top.appliedRect.bottom - top.appliedRect.top);
        top.sharedImage = makeSharedImage(state, fullWidth, fullHeight);
        if (!top.sharedImage)
            return false;
    }
    XImage& image = *top.sharedImage->image;
    for (int row = 0; row < height; ++row)
        std::memcpy(image.data + static_cast<std::ptrdiff_t>(row) * image.bytes_per_line,
                    &pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) * 4],
                    static_cast<std::size_t>(width) * 4);
    XShmPutImage(state.display, top.window, DefaultGC(state.display, state.screen), &image, 0, 0, x, y,
                 static_cast<unsigned>(width), static_cast<unsigned>(height), False);
    // The server reads the memory later: done before it is written again.
    XSync(state.display, False);
    return true;
}

bool sharedMemoryUsable(sX11State& state) {
    // Only a server on this machine shares our memory.
    const char* name = DisplayString(state.display);
    return XShmQueryExtension(state.display) && name != nullptr && name[0] == ':';
}

}  // namespace host::x11
