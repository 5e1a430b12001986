#include "host/window/systemMetrics.h"

namespace host {

int getSystemMetrics(int index) {
    switch (index) {
    case SM_CXDRAG:
    case SM_CYDRAG:
        return 4;
    default:
        return 0;
    }
}

}  // namespace host
