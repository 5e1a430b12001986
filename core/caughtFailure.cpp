/*
 * Rethrows the exception in flight to sort it by type.
 */
#include "core/caughtFailure.h"

#include <exception>

namespace zemCore {

cExceptionBase caughtFailure() {
    try {
        // With no exception being handled, this calls std::terminate.
        throw;
    } catch (const cExceptionBase& failure) {
        // Returned by value, so a derived exception keeps only its cExceptionBase part.
        return failure;
    } catch (const std::exception& failure) {
        return cExceptionBase(cString(failure.what()));
    } catch (const char* text) {
        return cExceptionBase(cString(text != nullptr ? text : ""));
    } catch (...) {
        return cExceptionBase(cString("An exception of an unknown type was thrown."));
    }
}

}  // namespace zemCore
