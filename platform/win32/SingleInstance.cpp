/*
 * Passes the arguments of a second start to the instance already running, and receives them there.
 * The sender probes the windows of other processes, raises those that answer, writes the arguments
 * to the registry and posts a notice to the first. The receiver reads the key, deletes it and
 * posts an application event. Both sides must derive the same messages from the application's name
 * and the same key from its company. The key's disappearance is also the receipt the sender waits
 * for.
 */
#include "platform/win32/SingleInstance.h"

#include "platform/win32/cNativeUIApplication.h"
#include "platform/win32/detail/shellRegistry.h"

#include "ui/cApplicationEvent.h"
#include "ui/cUIApplication.h"

#include "system/Registry.h"

#include "core/cApplication.h"

#include "host/process/userRuntime.h"
#include "host/window/messages.h"
#include "host/window/windowPos.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

namespace zemUI {
namespace {

using zemCore::cString;
using namespace std::chrono_literals;

// How long a second start looks for the running instance, and how long it
// waits for that instance to take the arguments before another writer may.
constexpr auto kSearchTime = 2s;
constexpr auto kSearchPause = 50ms;
constexpr auto kTakeTime = 2s;
constexpr auto kTakePause = 10ms;
// A writer that holds the lock waits out kTakeTime at most.
constexpr auto kLockWait = 5s;
// Applies to each window, so ten silent ones can use up the whole search time in a single pass.
constexpr host::UINT kProbeTimeoutMs = 200;
constexpr host::UINT kSendFlags = host::SMTO_ABORTIFHUNG | host::SMTO_BLOCK;
constexpr std::int32_t kMaxParams = 1000;

cString applicationName() {
    const auto* application = zemCore::cApplication::instance();
    return application != nullptr ? application->name() : cString();
}

cString companyKey(const cString& company) {
    return company.isEmpty() ? cString("Software") : cString("Software\\") + company;
}

// A company "Example" gives "Software\Example\ApplicationParams", an empty one
// "Software\ApplicationParams".
cString paramsKey(const cString& company) {
    return companyKey(company) + cString("\\ApplicationParams");
}

void log(std::int32_t level, const cString& text) {
    if (auto* application = zemCore::cApplication::instance()) application->log(level, text);
}

// The deadline is tested after a pass, so at least one full pass is made and a slow one may
// overrun the two seconds. A new pass starts only while the list is empty, so no window is
// collected twice by repetition.
std::vector<host::sRemoteWindow> findAnsweringWindows() {
    const auto deadline = std::chrono::steady_clock::now() + kSearchTime;
    std::vector<host::sRemoteWindow> answering;
    for (;;) {
        host::enumOtherProcessesWindows(
            [&answering](const host::sRemoteWindow& window) { return collectAnsweringWindow(window, answering); });
        if (!answering.empty() || std::chrono::steady_clock::now() >= deadline) return answering;
        std::this_thread::sleep_for(kSearchPause);
    }
}

// Returns when the key has gone or the time is up, without telling the caller which.
void waitUntilTaken(const cString& key) {
    const auto deadline = std::chrono::steady_clock::now() + kTakeTime;
    const std::u16string subKey(key.wideChars());
    while (host::registry()->keyExists(host::RegistryRoot::CurrentUser, subKey) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(kTakePause);
}

}  // namespace

// Windows gives a registered message the same number in every process that registers the same
// text, which lets two instances agree on it without any other contact.
host::UINT instanceProbeMessage() {
    if (const auto* native = getNativeUIApplication()) return native->probeMessage();
    return host::registerWindowMessage(std::u16string(applicationName().wideChars()));
}

host::UINT instanceOpenedNotice() {
    if (const auto* native = getNativeUIApplication()) return native->instanceOpenedMessage();
    return host::registerWindowMessage(std::u16string((applicationName() + u"InstanceOpened").wideChars()));
}

// A window counts only if it replies in time with the probe's own number, as answerInstanceMessage
// does; a reply of 0, usual for an unknown message, is not enough. The answer is true in either
// case so that the enumeration goes on to the next window.
bool collectAnsweringWindow(const host::sRemoteWindow& window, std::vector<host::sRemoteWindow>& answering) {
    const host::UINT probe = instanceProbeMessage();
    host::LRESULT answer = 0;
    if (host::sendRemoteMessageTimeout(window, probe, 0, 0, kSendFlags, kProbeTimeoutMs, &answer) != 0 &&
        answer == static_cast<host::LRESULT>(probe))
        answering.push_back(window);
    return true;
}

bool handOverToRunningInstance(const std::vector<cString>& arguments, const cString& company) {
    const std::vector<host::sRemoteWindow> answering = findAnsweringWindows();
    if (answering.empty()) {
        log(1, cString("No running instance answered; the arguments were not handed over."));
        return false;
    }
    for (const auto& window : answering) {
        host::setRemoteForegroundWindow(window);
        if (host::isRemoteIconic(window)) host::showRemoteWindow(window, host::SW_RESTORE);
    }
    const host::sRemoteWindow target = answering.front();
    // Without arguments, raising the windows was the whole task, so neither the registry nor the
    // lock is touched.
    if (arguments.empty()) return true;

    const cString key = companyKey(company);
    const cString params = paramsKey(company);
    // Held until the running instance has taken this hand-over's key.
    const host::sUserLockResult lock =
        host::lockUserFile(std::u16string((applicationName() + u"HandOver").wideChars()), kLockWait);
    bool createdCompanyKey = false;
    // Has to be checked before the key is created, as it can't be told afterwards who made it. The
    // reader removes the company key only if this start made it.
    if (!zemUtilities::openRegistryKey(zemUtilities::HKEY_CURRENT_USER, key, zemUtilities::KEY_READ)) {
        static_cast<void>(zemUtilities::createRegistryKey(key));
        createdCompanyKey = true;
    }
    static_cast<void>(zemUtilities::createRegistryKey(params));
    // Two arguments a.txt and b.txt are stored as NumberOfParams "2", "0" = a.txt and "1" = b.txt.
    writeShellString(params, cString("NumberOfParams"), cString(std::to_string(arguments.size()).c_str()));
    for (std::size_t index = 0; index < arguments.size(); ++index)
        writeShellString(params, cString(std::to_string(index).c_str()), arguments[index]);
    if (createdCompanyKey) writeShellString(params, cString("CreatedCompanyKey"), cString("true"));
    // Posted after the last value is written, because the receiver reads the key as soon as it
    // handles the notice.
    host::postRemoteMessage(target, instanceOpenedNotice(), 0, 0);
    if (lock.status == host::UserLockStatus::Acquired) waitUntilTaken(params);
    return true;
}

void readHandedOverArguments() {
    const auto* application = zemCore::cApplication::instance();
    const cString company = application != nullptr ? application->company() : cString();
    const cString params = paramsKey(company);
    // A notice that finds no key, for instance because an earlier one has already consumed it,
    // does nothing.
    if (!zemUtilities::openRegistryKey(zemUtilities::HKEY_CURRENT_USER, params, zemUtilities::KEY_READ)) return;
    const auto read = [&params](const cString& name) {
        return zemUtilities::readRegistryString(zemUtilities::HKEY_CURRENT_USER, params, name);
    };
    // Limits the loop whatever number the registry holds: a stored 1200 is read as 1000, and zero
    // or a negative number reads no arguments.
    const std::int32_t count = std::min(read(cString("NumberOfParams")).toInt(), kMaxParams);
    std::vector<cString> arguments;
    for (std::int32_t index = 0; index < count; ++index) arguments.push_back(read(cString(std::to_string(index).c_str())));
    const bool createdCompanyKey = read(cString("CreatedCompanyKey")).equalsIgnoreCase(cString("true"));
    // The key goes before the arguments are handled: what they open may take
    // long, and the next second start may write only once the key has gone.
    zemUtilities::deleteRegistryKey(params);
    // Goes only while nothing else has come under it.
    if (createdCompanyKey) zemUtilities::deleteRegistryKey(companyKey(company));
    if (!arguments.empty())
        if (auto* ui = getUIApplication()) ui->postApplicationEvent(cApplicationEvent(1, std::move(arguments)));
}

bool answerInstanceMessage(host::UINT message, host::LRESULT& result) {
    // Registering a message yields 0 on failure, and without this test an ordinary message 0 would
    // then be taken for a probe or notice.
    if (message == 0) return false;
    if (message == instanceProbeMessage()) {
        // Echoes the message number, the reply that collectAnsweringWindow compares with its
        // probe.
        result = static_cast<host::LRESULT>(message);
        return true;
    }
    if (message == instanceOpenedNotice()) {
        readHandedOverArguments();
        result = 0;
        return true;
    }
    return false;
}

}  // namespace zemUI
