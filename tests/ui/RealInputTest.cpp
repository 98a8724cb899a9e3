// The waits of the real-input tests: an action armed for a state runs in its own test once the state has come, and
// never later.
#include "support/RealInput.h"

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace
{

TEST(RunWhen, AWaitThatRunsOutFailsWhereItWasArmedAndDropsItsAction)
{
    BOOL bRan = FALSE;
    int nArmedAt = 0;
    ::testing::TestPartResultArray failures;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        RunWhen([] { return FALSE; }, [&] { bRan = TRUE; }, 50);
        nArmedAt = __LINE__ - 1;
        PumpUntil(nullptr, [&] { return failures.size() > 0 || bRan; });
    }
    EXPECT_FALSE(bRan);
    ASSERT_EQ(1, failures.size());
    EXPECT_EQ(nArmedAt, failures.GetTestPartResult(0).line_number());
    EXPECT_THAT(failures.GetTestPartResult(0).message(), ::testing::HasSubstr("did not come within 50 ms"));
    // The loop that waited for the action would end on it.
    MSG msg;
    EXPECT_TRUE(::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "no quit request";
}

// An action still waiting when its test ends refers to that test's objects. The first test of the pair leaves one
// whose state has come; the next sees that it never ran.
int g_nLeftRuns = 0;
BOOL g_bLaterTimer = FALSE;

void CALLBACK MarkLaterTimer(HWND, UINT, UINT_PTR nID, DWORD)
{
    ::KillTimer(nullptr, nID);
    g_bLaterTimer = TRUE;
}

TEST(RunWhen, AnActionLeftWaiting)
{
    RunWhen([] { return TRUE; }, [] { ++g_nLeftRuns; });
}

TEST(RunWhen, AnActionLeftWaitingByTheTestBeforeDoesNotRun)
{
    // A timer due well after the one left waiting: by its time that one would have run.
    ::SetTimer(nullptr, 0, 100, MarkLaterTimer);
    EXPECT_TRUE(PumpUntil(nullptr, [] { return g_bLaterTimer; }));
    EXPECT_EQ(0, g_nLeftRuns);
}

} // namespace
