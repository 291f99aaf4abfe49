// Helpers the preference store's tests share: a fresh store and folder per case, the captured
// error lines, a file's bytes, and a piece of a case run in a child process (a limit or a lost
// root that must not outlive the case) that reports back as text.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"

namespace prefs_test {

/// A folder under the test temporary folder named after the running case; the process id keeps
/// parallel runs of the suite (other build folders) apart.
inline std::filesystem::path CaseFolder(std::string_view prefix) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(prefix) + "_" + std::to_string(getpid()) + "_" +
                       info->test_suite_name() + "_" + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    return std::filesystem::path(::testing::TempDir()) / name;
}

/// A fresh in-memory store per case with the log captured, and the case's folder (`dir_`, not
/// created), removed afterwards.
class StoreCase : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Prefs::Reset();
        eng::Debug::SetCapture(true);
        dir_ = CaseFolder("prefs");
        std::filesystem::remove_all(dir_);
    }
    void TearDown() override {
        eng::Prefs::Reset();
        eng::Debug::SetCapture(false);
        std::filesystem::remove_all(dir_);
    }

    std::filesystem::path File() const { return dir_ / "prefs.sqlite"; }

    std::filesystem::path dir_;
};

/// The error lines captured since the last call (capture must be on).
inline std::vector<std::string> Errors() {
    std::vector<std::string> out;
    for (auto& l : eng::Debug::TakeCaptured())
        if (l.level == eng::LogLevel::Error) out.push_back(l.text);
    return out;
}

inline std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Runs `body` in a forked child, which then exits, and returns the text it returned; nothing
/// when the child could not be started.
inline std::optional<std::string> ReportFromChild(const std::function<std::string()>& body) {
    int out[2];
    if (pipe(out) != 0) return std::nullopt;
    const pid_t pid = fork();
    if (pid < 0) {
        close(out[0]);
        close(out[1]);
        return std::nullopt;
    }
    if (pid == 0) {
        close(out[0]);
        const std::string report = body();
        (void)!write(out[1], report.data(), report.size());
        _exit(0);
    }
    close(out[1]);
    std::string report;
    char buf[4096];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) report.append(buf, size_t(n));
    close(out[0]);
    waitpid(pid, nullptr, 0);
    return report;
}

}  // namespace prefs_test
