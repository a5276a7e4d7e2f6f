/*
 * Holds the helpers that test_support.h declares. Scripted dice answers are checked against the
 * range fnRandom(n) could give. TempDataFolder makes a uniquely named folder tree and removes it
 * on destruction. runAsOrdinaryUser runs a body in place, or as root in a forked child that drops
 * to user 65534 and sends back its text through a pipe.
 */
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <random>
#include <sstream>

// fnRandom(n) is the integer part of (n + 1) * r with r from 0 to 1 - 2^-24.
double farthestDraw(double n) { return std::trunc((n + 1.0) * (16777215.0 / 16777216.0)); }

// The range runs from 0 to farthestDraw(n), so a negative n gives a negative range. For example, n
// = 5 gives trunc(6 × 0.99999994) = 5, so 0..5 are accepted.
double checkedScriptedDraw(double n, double value, size_t index, const char* script) {
    const double far = farthestDraw(n);
    const double lo = std::min(0.0, far), hi = std::max(0.0, far);
    if (value >= lo && value <= hi && value == std::trunc(value)) return value;
    std::ostringstream what;
    what << script << ": value " << index << " of the script is " << value << ", but the draw fnRandom(" << n
         << ") gives a whole number from " << lo << " to " << hi;
    ADD_FAILURE() << what.str();
    // NaN fails every comparison and becomes lo; 7.6 with n = 5 is truncated to 7 and clamped to
    // 5.
    return std::isnan(value) ? lo : std::clamp(std::trunc(value), lo, hi);
}

TempDataFolder::TempDataFolder() {
    // The counter keeps names distinct within one process even if the random number repeats.
    static std::atomic<int> counter{0};
    std::random_device rd;
    root_ = std::filesystem::temp_directory_path() /
            ("korvan-test-" + std::to_string(rd()) + "-" + std::to_string(counter++));
    for (const char* sub : {"Ships", "Sounds", "Bmps", "Bmps/ShipBmps", "Bmps/Backdrops", "Bmps/MapElements",
                            "Bmps/Startup", "Scenarios", "Strategies", "System"})
        std::filesystem::create_directories(root_ / sub);
}

TempDataFolder::~TempDataFolder() {
    std::error_code ec;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(root_, ec);
}

std::optional<std::string> runAsOrdinaryUser(const std::function<std::string()>& body, std::string& skipped) {
    constexpr uid_t kNobody = 65534;
    constexpr int kNoRights = 3;  // the child could not give up root's rights
    if (::geteuid() != 0) return body();
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        skipped = "no pipe";
        return std::nullopt;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        skipped = "no fork";
        return std::nullopt;
    }
    if (pid == 0) {
        ::close(pipeFds[0]);
        // Groups and gid are dropped before the uid, since after setuid the child may no longer
        // change them.
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(kNoRights);
        std::string answer;
        try {
            // The "=" prefix lets an empty body result be told apart from no answer; it is
            // stripped at the end.
            answer = "=" + body();
        } catch (const std::exception& e) {
            answer = "=the body threw: " + std::string(e.what());
        }
        (void)!::write(pipeFds[1], answer.data(), answer.size());
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    std::string answer;
    char buf[256];
    // The parent closed its write end, so read returns 0 once the child exits.
    for (ssize_t k; (k = ::read(pipeFds[0], buf, sizeof buf)) > 0;) answer.append(buf, static_cast<size_t>(k));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == kNoRights) {
        skipped = "the test runs as root and cannot change to an ordinary user here";
        return std::nullopt;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || answer.empty())
        return "the child process running as an ordinary user ended without an answer (wait status " +
               std::to_string(status) + ")";
    return answer.substr(1);
}
