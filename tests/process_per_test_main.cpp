// SPDX-License-Identifier: MIT
// main() of the test programs that build the real control panel: Motif can
// build it once per process, so each test runs in a child process of its
// own when the program runs more than one (run by hand). Listing tests and
// a run of a single test (as ctest does) take the usual road.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Glob match with * and ?, as the test filter uses them.
bool Glob(std::string_view pattern, std::string_view name)
{
    if (pattern.empty())
        return name.empty();
    if (pattern[0] == '*')
        return Glob(pattern.substr(1), name) || (!name.empty() && Glob(pattern, name.substr(1)));
    return !name.empty() && (pattern[0] == '?' || pattern[0] == name[0]) && Glob(pattern.substr(1), name.substr(1));
}

bool AnyMatches(std::string_view patterns, std::string_view name)
{
    while (true) {
        const size_t colon = patterns.find(':');
        if (Glob(patterns.substr(0, colon), name))
            return true;
        if (colon == std::string_view::npos)
            return false;
        patterns.remove_prefix(colon + 1);
    }
}

// The filter's "positive-negative" form.
bool Selected(const std::string& filter, const std::string& name)
{
    const size_t dash = filter.find('-');
    const std::string positive = filter.substr(0, dash);
    if (!AnyMatches(positive.empty() ? "*" : positive, name))
        return false;
    return dash == std::string::npos || !AnyMatches(std::string_view(filter).substr(dash + 1), name);
}

std::vector<std::string> SelectedTests()
{
    const std::string filter = GTEST_FLAG_GET(filter);
    const bool disabledToo = GTEST_FLAG_GET(also_run_disabled_tests);
    std::vector<std::string> names;
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    for (int s = 0; s < unit.total_test_suite_count(); s++) {
        const ::testing::TestSuite& suite = *unit.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); t++) {
            const std::string name = std::string(suite.name()) + "." + suite.GetTestInfo(t)->name();
            const bool disabled = name.find("DISABLED_") != std::string::npos;
            if (Selected(filter, name) && (disabledToo || !disabled))
                names.push_back(name);
        }
    }
    return names;
}

// Runs one test in a child process: true when it passed.
bool RunInChild(const std::string& name)
{
    fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        perror("fork");
        return false;
    }
    if (child == 0) {
        GTEST_FLAG_SET(filter, name);
        exit(RUN_ALL_TESTS());
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    const std::vector<std::string> names = SelectedTests();
    if (names.size() <= 1)
        return RUN_ALL_TESTS();
    std::vector<std::string> failed;
    for (const std::string& name : names)
        if (!RunInChild(name))
            failed.push_back(name);
    printf("\n[==========] %zu tests, each in a process of its own: %zu passed, %zu failed\n", names.size(),
           names.size() - failed.size(), failed.size());
    for (const std::string& name : failed)
        printf("[  FAILED  ] %s\n", name.c_str());
    return failed.empty() ? 0 : 1;
}
