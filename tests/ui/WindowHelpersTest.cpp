/*
 * Exercises the drawing helpers and window utilities. It covers ampersand handling for accelerator
 * text, OS version queries built from a hand-filled OSVERSIONINFO, work-area and monitor lookups
 * with and without the multi-monitor entry points, and foreground checks through owner chains. It
 * also covers bitmap reading and pixel softening on a CPixelCanvas, and the modal splitter and
 * caption-button trackers. The tracker tests share the WindowTest fixture: they first post mouse
 * and key messages to its hidden popup, then call the tracking method, whose message loop on this
 * same thread consumes them. Each test then checks the result, the tracker's final state and that
 * mouse capture was released.
 */
#include "PixelCanvas.h"
#include "support/RealInput.h"

#include "ui/themes/DrawHelpers.h"
#include "ui/themes/UiGlobalData.h"

#include <gtest/gtest.h>

namespace
{
// A (hidden) top-level window whose client area the tests drive with posted mouse and key messages.
class WindowTest : public ::testing::Test
{
protected:
    // Created fresh in SetUp for each test; TearDown destroys it unless the test has already done
    // so.
    CWnd m_wnd;
    CPoint m_ptOrigin;   // the client area's top-left corner on the screen

    void SetUp() override
    {
        // A WS_POPUP window has no border or caption, so this 300×200 window rectangle gives a
        // 300×200 client area, the size WindowRectanglesAreEmptyForDestroyedWindows checks.
        ASSERT_TRUE(m_wnd.CreateEx(0, nullptr, L"test", WS_POPUP, CRect(100, 100, 400, 300), nullptr, 0));
        ::ClientToScreen(m_wnd, &m_ptOrigin);
    }
    // Some tests destroy m_wnd themselves and leave a stale handle, hence the IsWindow check
    // before DestroyWindow.
    void TearDown() override
    {
        if (::IsWindow(m_wnd))
            m_wnd.DestroyWindow();
    }
    // x and y are client coordinates packed into lParam the way mouse messages carry them; wParam
    // is 0, so no button or modifier state is reported with the message.
    void Post(UINT message, int x, int y) { m_wnd.PostMessage(message, 0, MAKELPARAM(x, y)); }
    // Only WM_KEYDOWN is posted, with lParam 0; the trackers below are expected to cancel on
    // VK_ESCAPE delivered this way.
    void PostKey(UINT nVirtKey) { m_wnd.PostMessage(WM_KEYDOWN, nVirtKey, 0); }
};
}

TEST(DrawHelpers, StripAmpersandsAndRemoveAccelerators)
{
    // Each case holds the input, the text StripAmpersands should leave and the text
    // RemoveAccelerators should leave. As the expected values show, stripping drops single
    // ampersands and turns "&&" into "&", while removing drops a lone ampersand but keeps a
    // doubled one. Trace "&&&x": stripping yields "&x", removing yields "&&x". A trailing "&" goes
    // in both.
    struct Case { LPCTSTR text, stripped, removed; } cases[] = {
        {L"&File", L"File", L"File"},
        {L"Save && Exit", L"Save & Exit", L"Save && Exit"},
        {L"End&", L"End", L"End"},
        {L"&&&x", L"&x", L"&&x"},
        {L"", L"", L""},
        {L"none", L"none", L"none"},
    };
    // Both functions edit their argument in place, so each gets its own copy of the input.
    for (const Case& c : cases) {
        CString strStripped(c.text), strRemoved(c.text);
        StripAmpersands(strStripped);
        RemoveAccelerators(strRemoved);
        EXPECT_EQ(CString(c.stripped), strStripped) << CString(c.text);
        EXPECT_EQ(CString(c.removed), strRemoved) << CString(c.text);
    }
}

TEST(OsVersion, VersionTests)
{
    // Values given as dwPlatformId, in the order of the Windows VER_PLATFORM_WIN32s,
    // VER_PLATFORM_WIN32_WINDOWS and VER_PLATFORM_WIN32_NT constants.
    enum { w32s = 0, w9x = 1, nt = 2 };
    // Answers of IsWin95, 98, ME, NT4, 2000, XP, 95OrLater, 98OrLater, MEOrLater, NT4OrLater, 2000OrLater,
    // XPOrLater, Win32s.
    struct Case { const char* name; DWORD dwPlatform, dwMajor, dwMinor; const char* answers; } cases[] = {
        {"Windows 3.1 (Win32s)", w32s, 3, 10, "0000000000001"},
        {"Windows 95", w9x, 4, 0, "1000001000000"},
        {"Windows 98", w9x, 4, 10, "0100001100000"},
        {"Windows ME", w9x, 4, 90, "0010001110000"},
        {"Windows NT 4", nt, 4, 0, "0001000001000"},
        {"Windows 2000", nt, 5, 0, "0000100001100"},
        {"Windows XP", nt, 5, 1, "0000010001110"},
        {"Windows 7", nt, 6, 1, "0000000001110"},
    };
    // Each case's answers become a 13-digit string in the order of the comment above, so a failure
    // shows which query disagrees. Example: Windows 98 (platform 1, version 4.10) answers IsWin98,
    // IsWin95OrLater and IsWin98OrLater, giving "0100001100000". Windows 7 (NT 6.1) answers only
    // NT4OrLater, 2000OrLater and XPOrLater, since no exact-version query matches 6.1.
    for (const Case& c : cases) {
        // Zeroed so the build number and service-pack text are empty; only the size, platform and
        // version numbers are filled in.
        OSVERSIONINFO info = {};
        info.dwOSVersionInfoSize = sizeof(info);
        info.dwPlatformId = c.dwPlatform;
        info.dwMajorVersion = c.dwMajor;
        info.dwMinorVersion = c.dwMinor;
        COsVersion v(info);
        const BOOL answers[] = {v.IsWin95(), v.IsWin98(), v.IsWinME(), v.IsWinNT4(), v.IsWin2000(), v.IsWinXP(),
                                v.IsWin95OrLater(), v.IsWin98OrLater(), v.IsWinMEOrLater(), v.IsWinNT4OrLater(),
                                v.IsWin2000OrLater(), v.IsWinXPOrLater(), v.IsWin32s()};
        std::string actual;
        for (BOOL b : answers)
            actual += b ? '1' : '0';
        EXPECT_EQ(c.answers, actual) << c.name;
    }
    // Unlike the cases, GetOsVersion describes the running system: its stored info must carry the
    // OSVERSIONINFO size, and the system must be NT 4 or later.
    EXPECT_EQ(static_cast<DWORD>(sizeof(OSVERSIONINFO)), GetOsVersion().GetInfo().dwOSVersionInfoSize);
    EXPECT_TRUE(GetOsVersion().IsWinNT4OrLater());
}

TEST(DrawHelpers, WorkAreasFallBackToThePrimaryMonitor)
{
    // The primary monitor's work area as SPI_GETWORKAREA reports it, which every lookup below is
    // expected to land on or fall back to.
    CRect rcPrimary;
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, static_cast<LPRECT>(rcPrimary), 0);
    CRect rc;
    // A rectangle near the screen origin lies on the primary monitor, so its work area is the
    // primary one.
    GetWorkArea(&rc, CRect(10, 10, 50, 50));
    EXPECT_EQ(rcPrimary, rc);
    // Emptied so the off-screen case cannot pass on the value left by the call above.
    rc.SetRectEmpty();
    GetWorkArea(&rc, CRect(-5000, -5000, -4990, -4990));   // on no monitor
    EXPECT_EQ(rcPrimary, rc);
    GetCursorWorkArea(&rc);
    EXPECT_EQ(rcPrimary, rc);
    // For the desktop window the monitor rectangle is the whole primary screen, not the work area,
    // so it is compared against the screen metrics.
    GetWindowMonitorRect(&rc, ::GetDesktopWindow());
    EXPECT_EQ(CRect(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)), rc);
}

TEST(DrawHelpers, WorkAreasWithoutTheMultiMonitorFunctions)
{
    // kernel32 has none of them: a system without multi-monitor support.
    CMultiMonitorEntries none(L"kernel32.dll");
    // Loaded from a module without the multi-monitor functions, the wrapper's MonitorFromPoint
    // returns null even when asked for the primary monitor.
    EXPECT_EQ(nullptr, none.MonitorFromPoint(CPoint(10, 10), MONITOR_DEFAULTTOPRIMARY));
    // SetMultiMonitorEntries returns the entries it replaces. They are put back before any
    // expectation is checked, so the tests after this one use the system's entries again.
    const CMultiMonitorEntries* pSystem = SetMultiMonitorEntries(&none);
    CRect rcPrimary, rcWork, rcWindowWork, rcMonitor;
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, static_cast<LPRECT>(rcPrimary), 0);
    GetWorkArea(&rcWork, CRect(10, 10, 50, 50));
    // With no entry points every lookup must take its fallback: the primary work area, or the full
    // screen for the monitor rectangle.
    GetWindowWorkArea(&rcWindowWork, ::GetDesktopWindow());
    GetWindowMonitorRect(&rcMonitor, ::GetDesktopWindow());
    SetMultiMonitorEntries(pSystem);
    EXPECT_EQ(rcPrimary, rcWork);
    EXPECT_EQ(rcPrimary, rcWindowWork);
    EXPECT_EQ(CRect(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)), rcMonitor);
    // Once restored, the system's entries find a monitor for a point near the origin.
    EXPECT_NE(nullptr, GetMultiMonitorEntries()->MonitorFromPoint(CPoint(10, 10), MONITOR_DEFAULTTOPRIMARY));
}

TEST(DrawHelpers, IsTopParentActiveFollowsTheOwnerOfAnOverlappedWindow)
{
    // A frame owning two overlapped windows; the first has a child. The second one active makes the frame's
    // chain active for the child of the first, as it does for a tip window owned by the frame.
    CWnd frame, owned, child, active, other;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, L"frame", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0));
    ASSERT_TRUE(owned.CreateEx(0, nullptr, L"owned", WS_OVERLAPPED | WS_VISIBLE, CRect(20, 20, 120, 80), &frame, 0));
    ASSERT_TRUE(child.CreateEx(0, nullptr, L"child", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &owned, 1));
    ASSERT_TRUE(active.CreateEx(0, nullptr, L"active", WS_OVERLAPPED | WS_VISIBLE, CRect(40, 40, 140, 90), &frame, 0));
    ASSERT_TRUE(other.CreateEx(0, nullptr, L"other", WS_OVERLAPPED | WS_VISIBLE, CRect(300, 0, 400, 50), nullptr, 0));
    // Because owned has only an owner, IsTopParentActive must follow the owner link to reach frame
    // for owned and its child.
    ASSERT_EQ(nullptr, ::GetParent(owned)) << "an overlapped window has no parent, only an owner";

    // The failure message prints whichever window actually holds the foreground.
    ASSERT_TRUE(BringToForeground(nullptr, active)) << ::GetForegroundWindow();
    // active is owned by frame, as owned is, so with active in the foreground the chain through
    // child, owned and frame counts as active. other has no link to frame.
    EXPECT_TRUE(IsTopParentActive(child));
    EXPECT_TRUE(IsTopParentActive(owned));
    EXPECT_TRUE(IsTopParentActive(frame));
    EXPECT_FALSE(IsTopParentActive(other));

    // With other in the foreground, frame's chain no longer counts as active for child, and a null
    // window is never reported active.
    ASSERT_TRUE(BringToForeground(nullptr, other)) << ::GetForegroundWindow();
    EXPECT_FALSE(IsTopParentActive(child));
    EXPECT_TRUE(IsTopParentActive(other));
    EXPECT_FALSE(IsTopParentActive(nullptr));
    // Windows are destroyed in this order so that owned windows go before their owner and the
    // child before its parent.
    for (CWnd* pWnd : {&other, &active, &child, &owned, &frame})
        pWnd->DestroyWindow();
}

TEST(DrawHelpers, BitmapHelpers)
{
    // A 16×16 green canvas with a red top-left pixel, so reading the top-left pixel shows which
    // bitmap was read.
    CPixelCanvas canvas(16, 16, RGB(0, 255, 0));
    canvas.SetPixel(0, 0, RGB(255, 0, 0));
    // GetCurrentObject returns the bitmap currently selected in the canvas DC without deselecting
    // it.
    HBITMAP hBitmap = static_cast<HBITMAP>(::GetCurrentObject(canvas, OBJ_BITMAP));
    {
        // The bitmap cannot be in two DCs at once.
        HGDIOBJ hOld = ::SelectObject(canvas, ::CreateCompatibleBitmap(canvas, 1, 1));
        EXPECT_EQ(RGB(255, 0, 0), GetTopLeftPixel(hBitmap));
        HICON hIcon = CreateIconFromBitmap(hBitmap);
        EXPECT_NE(nullptr, hIcon);
        ::DestroyIcon(hIcon);
        EXPECT_EQ(RGB(255, 0, 0), GetTopLeftPixel(hBitmap)) << "the bitmap given stays as it was";
        ::DeleteObject(::SelectObject(canvas, hOld));
    }
    // A brush handle passed as a bitmap yields -1 instead of a colour.
    EXPECT_EQ(static_cast<COLORREF>(-1), GetTopLeftPixel(reinterpret_cast<HBITMAP>(::GetStockObject(WHITE_BRUSH))));
    EXPECT_EQ(nullptr, CreateIconFromBitmap(nullptr));

    // Three entries: the first two are softened (halfway to the neighbour), the third is not.
    const SOFTEN_PIXEL pixels[] = {{1, 0, -1, 0}, {5, 5, 0, 1}, {6, 6, 1, 0}};
    // Gives (5,5)'s softening entry a neighbour of a different colour.
    canvas.SetPixel(5, 6, RGB(0, 55, 200));
    SoftenPixels(&canvas, pixels, 3);
    // The expected colours are the channel averages, rounded down, of each pixel and the pixel at
    // its entry's offset. (1,0) with the red (0,0) gives (255+0)/2 = 127 and (0+255)/2 = 127.
    // (5,5) with (5,6) gives (255+55)/2 = 155 and (0+200)/2 = 100.
    EXPECT_EQ(RGB(127, 127, 0), canvas.At(1, 0));
    EXPECT_EQ(RGB(0, 155, 100), canvas.At(5, 5));
    // (6,6) keeps its original green.
    EXPECT_EQ(RGB(0, 255, 0), canvas.At(6, 6));
}

TEST_F(WindowTest, WindowRectanglesAreEmptyForDestroyedWindows)
{
    CRect rcWindow;
    ::GetWindowRect(m_wnd, rcWindow);
    // For a live window CWndRect gives the same screen rectangle as GetWindowRect.
    EXPECT_EQ(rcWindow, CWndRect(&m_wnd));
    // The client rectangle starts at (0,0) and takes the popup's full 300×200 size.
    EXPECT_EQ(CRect(0, 0, 300, 200), CWndClientRect(&m_wnd));
    HWND hWnd = m_wnd.GetSafeHwnd();
    m_wnd.DestroyWindow();
    // After destruction the stale handle yields empty rectangles rather than old coordinates, as
    // does a default-constructed CWndRect.
    EXPECT_TRUE(CWndRect(hWnd).IsRectEmpty());
    EXPECT_TRUE(CWndClientRect(hWnd).IsRectEmpty());
    EXPECT_TRUE(CWndRect().IsRectEmpty());
}

TEST_F(WindowTest, PopupClosingClicksAreButtonsOutsideThePopup)
{
    // ptInside is 10 px into the client area; ptOutside is 10 px left of it, off the popup.
    CPoint ptInside = m_ptOrigin + CSize(10, 10), ptOutside = m_ptOrigin + CSize(-10, 10);
    // In these cases the left button down and up, the right and middle button downs, and their
    // non-client forms close the popup when outside it. A right button up and a mouse move outside
    // do not, and neither does a non-client click inside.
    struct Case { UINT message; POINT pt; BOOL bCloses; } cases[] = {
        {WM_LBUTTONDOWN, ptInside, FALSE},   {WM_LBUTTONDOWN, ptOutside, TRUE},
        {WM_LBUTTONUP, ptOutside, TRUE},     {WM_RBUTTONDOWN, ptOutside, TRUE},
        {WM_MBUTTONDOWN, ptOutside, TRUE},   {WM_NCLBUTTONDOWN, ptOutside, TRUE},
        {WM_NCLBUTTONUP, ptOutside, TRUE},   {WM_NCRBUTTONDOWN, ptOutside, TRUE},
        {WM_NCMBUTTONDOWN, ptOutside, TRUE}, {WM_RBUTTONUP, ptOutside, FALSE},
        {WM_MOUSEMOVE, ptOutside, FALSE},    {WM_NCRBUTTONDOWN, ptInside, FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.bCloses, IsPopupClosingClick(c.message, c.pt, m_wnd)) << std::hex << c.message;

    // IsPopupMouseHookSet reflects the last SetPopupMouseHook call, and passing null clears the
    // hook.
    SetPopupMouseHook(&m_wnd);
    EXPECT_TRUE(IsPopupMouseHookSet());
    SetPopupMouseHook(nullptr);
    EXPECT_FALSE(IsPopupMouseHookSet());
}

TEST_F(WindowTest, SplitterTrackerFollowsTheMouseWithinItsLimits)
{
    // On screen the limit spans client x 20 to 80 and the full client height.
    CRect rcLimit(m_ptOrigin.x + 20, m_ptOrigin.y, m_ptOrigin.x + 80, m_ptOrigin.y + 200);
    struct Case
    {
        const char* what;
        int xMove;     // client x of the last mouse move
        BOOL bEscape;
        BOOL bAccepted;
        int nLeft;     // tracker's left, client x
    } cases[] = {
        {"beyond the maximum", 150, FALSE, TRUE, 80},
        {"below the minimum", 0, FALSE, TRUE, 20},
        {"within", 52, FALSE, TRUE, 50},
        {"cancelled", 40, TRUE, FALSE, 38},
    };
    for (const Case& c : cases) {
        // Reset for each case: 4 px wide, starting at client x 50.
        CRect rcTracker(m_ptOrigin.x + 50, m_ptOrigin.y, m_ptOrigin.x + 54, m_ptOrigin.y + 100);
        // Posted before Track is called: the tracker's loop runs on this thread, so the messages
        // must already be queued for it to read.
        Post(WM_MOUSEMOVE, 60, 10);
        Post(WM_MOUSEMOVE, c.xMove, 30);
        if (c.bEscape)
            PostKey(VK_ESCAPE);
        else
            Post(WM_LBUTTONUP, c.xMove, 30);
        CSplitterTracker tracker(&m_wnd);
        // The grab point at client x 52 is 2 px into the tracker, so the expected left is the last
        // move's x minus 2, kept between 20 and 80. So 52 gives 50, 0 gives -2 then 20, and 150
        // gives 148 then 80. The escape case returns FALSE but still leaves the rectangle at 40 −
        // 2 = 38.
        EXPECT_EQ(c.bAccepted, tracker.Track(rcLimit, &rcTracker, CPoint(m_ptOrigin.x + 52, m_ptOrigin.y + 5), TRUE))
            << c.what;
        EXPECT_EQ(m_ptOrigin.x + c.nLeft, rcTracker.left) << c.what;
        EXPECT_EQ(4, rcTracker.Width()) << c.what;
        EXPECT_EQ(m_ptOrigin.y, rcTracker.top) << c.what << ": the other axis stays";
        // Capture must be released however tracking ended.
        EXPECT_EQ(nullptr, ::GetCapture());
    }
}

namespace
{
// Records each callback the button makes: layout notifications and redraws are counted, and each
// redraw also records the pressed state seen.
class CTestButtonOwner : public CPaneCaptionButtonOwner
{
public:
    HWND m_hWnd = nullptr;
    BOOL m_bVisible = TRUE;
    int m_nLayouts = 0, m_nRedraws = 0;
    std::string m_pressedStates;   // the pressed state at each redraw

    BOOL IsCaptionButtonVisible(CPaneCaptionButton*) override { return m_bVisible; }
    void OnCaptionButtonRectChanged(CPaneCaptionButton*) override { ++m_nLayouts; }
    void RedrawCaptionButton(CPaneCaptionButton* pButton) override
    {
        ++m_nRedraws;
        // One 'P' or '-' per redraw, so the order of pressed and released redraws can be matched
        // against a pattern.
        m_pressedStates += pButton->IsPressed() ? 'P' : '-';
    }
    HWND GetCaptionButtonWindow() override { return m_hWnd; }
};
}

TEST_F(WindowTest, CaptionButtonClickIsTrackedUntilReleaseOrCancel)
{
    CTestButtonOwner owner;
    owner.m_hWnd = m_wnd;
    CPaneCaptionButton button(9901, &owner);
    button.SetRect(CRect(10, 10, 26, 26));
    // The same rectangle set a second time must not trigger another OnCaptionButtonRectChanged.
    button.SetRect(CRect(10, 10, 26, 26));
    EXPECT_EQ(1, owner.m_nLayouts) << "an unchanged rectangle is not laid out again";
    EXPECT_TRUE(button.IsVisible());

    struct Case
    {
        const char* what;
        std::function<void()> post;
        BOOL bClicked;
        const char* pressedStates;
        BOOL bHotAfter;
    } cases[] = {
        {"released on the button", [&] { Post(WM_MOUSEMOVE, 15, 15); Post(WM_LBUTTONUP, 15, 15); }, TRUE, "P-", TRUE},
        {"released after leaving it", [&] { Post(WM_MOUSEMOVE, 40, 15); Post(WM_LBUTTONUP, 40, 15); }, FALSE, "P--",
         FALSE},
        {"left and back", [&] { Post(WM_MOUSEMOVE, 40, 15); Post(WM_MOUSEMOVE, 12, 12); Post(WM_LBUTTONUP, 12, 12); },
         TRUE, "P-P-", TRUE},
        {"escape", [&] { Post(WM_MOUSEMOVE, 15, 15); PostKey(VK_ESCAPE); }, FALSE, "P-", TRUE},
        {"right button", [&] { Post(WM_RBUTTONDOWN, 15, 15); }, FALSE, "P-", FALSE},
    };
    for (const Case& c : cases) {
        // A point off the button clears any hover left by the previous case, so each case starts
        // with the button not hot.
        button.CheckHover(CPoint(-1, -1));
        owner.m_pressedStates.clear();
        c.post();
        // Tracking starts with a pressed redraw. Leaving the button redraws it released, and
        // coming back presses it again; release or cancel ends released. This gives "P-", "P--"
        // and "P-P-".
        EXPECT_EQ(c.bClicked, button.TrackClick(&m_wnd, FALSE)) << c.what;
        EXPECT_FALSE(button.IsPressed()) << c.what;
        // Only as many redraws as the pattern holds are compared, so extra redraws after it are
        // tolerated.
        EXPECT_EQ(c.pressedStates, owner.m_pressedStates.substr(0, std::string(c.pressedStates).size())) << c.what;
        // Hot afterwards follows where the pointer last was. It is on the button after a release
        // or escape at (15,15) and off it after leaving to x 40. The right-button case never
        // moves, so it stays off after the reset.
        EXPECT_EQ(c.bHotAfter, button.IsHot()) << c.what;
        EXPECT_EQ(nullptr, ::GetCapture()) << c.what;
    }

    // Another window holding the capture: nothing is tracked.
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, nullptr, L"other", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    ::SetCapture(other);
    // While another window holds the capture, TrackClick returns FALSE and leaves that capture in
    // place.
    EXPECT_FALSE(button.TrackClick(&m_wnd, FALSE));
    EXPECT_EQ(other.GetSafeHwnd(), ::GetCapture());
    ::ReleaseCapture();
    other.DestroyWindow();
}

TEST(PaneCaptionButton, HoverChangesAreReported)
{
    CTestButtonOwner owner;
    CPaneCaptionButton button(9900, &owner);
    button.SetRect(CRect(0, 0, 10, 10));
    // The button covers (0,0)–(10,10). Moving from outside to inside and back out changes the
    // hover state twice; moves that stay on one side report no change.
    struct Step { POINT pt; BOOL bChanged, bHot; } steps[] = {
        {{20, 20}, FALSE, FALSE}, {{5, 5}, TRUE, TRUE}, {{6, 6}, FALSE, TRUE}, {{-1, -1}, TRUE, FALSE},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(s.bChanged, button.CheckHover(s.pt)) << s.pt.x;
        EXPECT_EQ(s.bHot, button.IsHot()) << s.pt.x;
    }
    // One redraw per hover change and none otherwise.
    EXPECT_EQ(2, owner.m_nRedraws);
}
