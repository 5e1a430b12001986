/*
 * Takes a process from its command line to its exit code. WinMain first settles which kind of
 * process this is: a browser sub-process ends with the code of executeProcess, a second
 * interactive start leaves the browser runtime out, and other starts initialise it. Control then
 * goes through runWithArguments to runApplication, whose status comes back and is mapped to the
 * exit code. The factory WinMain sets has to be in place before getInstance is called, since the
 * platform application is made through it.
 */
#include "platform/win32/ProcessEntry.h"

#include "platform/win32/ProcessState.h"
#include "platform/win32/cBrowserApplicationMaker.h"
#include "platform/win32/cNativeUIApplication.h"

#include "ui/cUIApplication.h"

#include "io/SpecialFolder.h"

#include "system/cTimer.h"

#include "core/InstanceMutex.h"
#include "core/cApplication.h"
#include "core/cLocale.h"
#include "core/caughtFailure.h"
#include "core/splitCommandLine.h"
#include "core/threads/MainThread.h"

#include "host/files/folders.h"
#include "host/process/commandLine.h"

#include <string>
#include <utility>

namespace zemUI {
namespace {

using zemCore::cString;

bool isArgumentQuote(char16_t unit) {
    return unit == u'"' || unit == u'\'';
}

cString cacheApplicationName() {
    const auto* application = zemCore::cApplication::instance();
    return application != nullptr ? application->name() : cString();
}

// Logged and shown through the platform application, made for it when
// there is none yet.
void reportFailure(const cString& message) {
    if (auto* native = zemCore::cNativeApplicationBase::getInstance()) {
        native->reportToEventLog(2, message);
        native->showErrorMessage(message);
    }
}

}  // namespace

std::vector<cString> commandLineToArguments(const cString& commandLine) {
    std::vector<cString> arguments = zemCore::splitCommandLine(commandLine);
    for (auto& argument : arguments) {
        const std::int32_t length = argument.length();
        const char16_t* units = argument.wideChars();
        // The two ends are tested separately, so a mixed pair such as "abc' is stripped too. For
        // "abc" the length is 5 and the new string is cut with 1 and 3, which leaves abc. A lone
        // quote is first and last unit at once and would give a length of -1, hence the separate
        // case for up to two units.
        if (length > 0 && isArgumentQuote(units[0]) && isArgumentQuote(units[length - 1]))
            argument = length <= 2 ? cString() : cString(units, 1, length - 2);
    }
    return arguments;
}

// The first argument with either prefix wins. "--type=renderer" loses its 7 characters of prefix
// and gives "renderer"; a bare "--type=" gives an empty string, which callers can't tell from a
// missing switch.
cString browserProcessType(const std::vector<cString>& arguments) {
    for (const auto& argument : arguments) {
        for (const char* prefix : {"--type=", "-type="}) {
            const cString switchText(prefix);
            if (argument.startsWith(switchText)) return argument.substring(switchText.length());
        }
    }
    return cString();
}

sBrowserSettings makeBrowserSettings(const std::vector<cString>& arguments) {
    // Stops one short of the end because the value is the next argument: a trailing "-locale" is
    // ignored. Written as index + 1 so that an empty list doesn't wrap the unsigned size below
    // zero.
    for (std::size_t index = 0; index + 1 < arguments.size(); ++index) {
        if (arguments[index].equals(cString("-locale"))) {
            zemCore::cLocale::setCurrent(zemCore::cLocale(arguments[index + 1]));
            break;
        }
    }
    sBrowserSettings settings;
    // Read back from the current locale, not from the argument, so that a start without "-locale"
    // gets a code as well. A code of "de" makes the accept list "de,en", while "en" stays alone
    // instead of being listed twice.
    settings.locale = zemCore::cLocale::current().getCode();
    settings.acceptLanguageList =
        settings.locale.equals(cString("en")) ? settings.locale : settings.locale + cString(",en");
    const std::string folder = host::knownFolder(host::KnownFolder::LocalAppData);
    // For an application named "My App" the path ends in "/Temp/cef_cache_My_App". With no folder
    // known, both paths keep their defaults.
    if (!folder.empty()) {
        const cString name = cacheApplicationName().replaceAll(cString(" "), cString("_"));
        settings.cachePath = cString(folder) + cString("/Temp/cef_cache_") + name;
        settings.rootCachePath = settings.cachePath;
    }
    return settings;
}

// Starts with an empty argument list; runApplication stores the real one through setArguments
// before the start.
std::unique_ptr<zemCore::cNativeApplicationBase> createNativeApplication() {
    return std::make_unique<cNativeUIApplication>(std::vector<cString>{});
}

std::int32_t WinMain() {
    zemCore::cNativeApplicationBase::setFactory(createNativeApplication);
    // The program's timers tick in its message loop, on the main thread.
    zemUtilities::cTimer::setUIApplicationCheck([](const zemCore::cApplication& application) {
        // The pointer form of the cast yields null for an application without a user interface,
        // where the reference form would throw.
        return dynamic_cast<const cUIApplication*>(&application) != nullptr;
    });
    const std::vector<cString> arguments = commandLineToArguments(cString(host::getCommandLine().c_str()));
    // The first fetch makes the product's application, in sub-processes too.
    const auto* application = zemCore::cApplication::instance();
    // Only probed: the running instance's mutex is taken later, by the run.
    const bool anotherInstance = application != nullptr && !application->allowsMultipleInstances() &&
                                 zemCore::openInstanceMutex(application->name(), nullptr);
    // A second interactive start only hands its arguments over: no browser.
    const bool handOver = anotherInstance && browserProcessType(arguments).isEmpty();

    // A null runtime is what carries the hand-over through the rest: both blocks below are
    // skipped, browserInitialized stays false, and the shut-down at the end returns without doing
    // anything.
    const auto runtime = handOver ? nullptr : getBrowserRuntime();
    const auto maker = getBrowserApplicationMaker();
    if (runtime) {
        std::shared_ptr<cBrowserApplication> subProcessApplication;
        if (maker && browserProcessType(arguments).equals(cString("renderer")))
            subProcessApplication = maker->makeRenderProcessApplication();
        const std::int32_t subProcessCode = runtime->executeProcess(arguments, subProcessApplication);
        // Zero is a finished sub-process's code too; only a negative answer lets this process go
        // on as the main one. Sub-processes therefore never reach initialize or the application's
        // run.
        if (subProcessCode >= 0) return subProcessCode;
    }

    // The locale is the run's as well as the browser's.
    const sBrowserSettings settings = handOver ? sBrowserSettings{} : makeBrowserSettings(arguments);
    if (runtime) {
        const auto browserApplication = maker ? maker->makeBrowserProcessApplication() : nullptr;
        if (!runtime->initialize(arguments, settings, browserApplication)) {
            reportFailure(cString("The embedded browser could not be started."));
            return 1;
        }
        // Set only after initialize has succeeded, because shutDownBrowserRuntime takes this flag
        // as its permission to call shutdown.
        processState().browserInitialized = true;
    }

    for (const auto& argument : arguments)
        if (argument.equals(cString("-display-exception-dialogs"))) processState().displayExceptionDialogs = true;

    const std::int32_t code = runWithArguments(arguments);
    // Covers a run whose start failed before the loop could shut it down.
    shutDownBrowserRuntime();
    return code;
}

std::int32_t runWithArguments(const std::vector<cString>& arguments) {
    // Recorded before the application starts, so that code run from there on can already tell the
    // main thread.
    zemCore::recordMainThread();
    const std::int32_t status = runApplication(arguments);
    zemUtilities::cTimer::stopMainThreadTimers();
    return exitCodeForStatus(status);
}

std::int32_t runApplication(const std::vector<cString>& arguments) {
    // The start folder is the current directory of this moment, kept from its first reading.
    static_cast<void>(zemIO::getStartFolder());
    auto* native = zemCore::cNativeApplicationBase::getInstance();
    // Status 2 becomes exit code 1 in runWithArguments.
    if (native == nullptr) return 2;
    native->setArguments(arguments);
    const auto* application = zemCore::cApplication::instance();
    if (application != nullptr && !application->allowsMultipleInstances() && native->isAnotherInstanceRunning()) {
        // A start whose arguments reached no running instance ends as a failure.
        const auto* windowed = dynamic_cast<const cNativeUIApplication*>(native);
        // The condition covers both tests: a platform application that isn't windowed, or a
        // hand-over that arrived, gives 1 and so exit code 0; a windowed one whose hand-over
        // failed gives 2 and exit code 1.
        return windowed == nullptr || windowed->handOverArrived() ? 1 : 2;
    }

    // This value stands when start throws. When run throws, its assignment never happens and the 1
    // stored by start remains.
    std::int32_t status = 2;
    try {
        status = native->start();
        // Only 1 from start leads on to run; another status is final as it is.
        if (status == 1) status = native->run();
    } catch (...) {
        reportFailure(zemCore::caughtFailure().message);
    }
    // Comes first because it still needs the platform application, which the last step below gives
    // up; native must not be used after that.
    native->releaseInstanceMutex();
    zemCore::cApplication::destroyInstance();
    // No second platform application is made after this one.
    zemCore::cNativeApplicationBase::setFactory(nullptr);
    zemCore::cNativeApplicationBase::setInstance(nullptr);
    return status;
}

}  // namespace zemUI
