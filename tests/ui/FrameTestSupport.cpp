/*
 * Helpers shared by the frame tests. The test frame's map sends every test command range to one
 * handler, with update handlers for two commands and a handler for status prompts. PumpFrame runs
 * the thread's queue through the frame's pre-translate chain until it goes quiet, so accelerators
 * and bar hooks act as they would in a program's loop. CreateTestFrame builds a shown, topmost
 * frame from the test resources and pumps it. RunLater keeps a single pending action, which a
 * thread timer runs from whatever loop is pumping at the time, even a modal one.
 */
#include "FrameTestSupport.h"

#include "ui/commandbars/XTPHookManager.h"

#include <gtest/gtest.h>

IMPLEMENT_DYNCREATE(CTestFrame, CXTPFrameWnd)

BEGIN_MESSAGE_MAP(CTestFrame, CXTPFrameWnd)
    ON_WM_CREATE()
    ON_COMMAND_RANGE(ID_FT_NEW, ID_FT_PRINT, &CTestFrame::OnCommandRange)
    ON_COMMAND_RANGE(ID_FT_RECENT1, ID_FT_RECENT2, &CTestFrame::OnCommandRange)
    ON_COMMAND_RANGE(ID_FT_CUT, ID_FT_GRID, &CTestFrame::OnCommandRange)
    ON_COMMAND_RANGE(ID_FT_LONG, ID_FT_LONG + 29, &CTestFrame::OnCommandRange)
    ON_UPDATE_COMMAND_UI(ID_FT_GRID, &CTestFrame::OnUpdateGrid)
    ON_UPDATE_COMMAND_UI(ID_FT_COPY, &CTestFrame::OnUpdateCopy)
    ON_MESSAGE(WM_SETMESSAGESTRING, &CTestFrame::OnSetMessageString)
END_MESSAGE_MAP()

void PumpFrame(HWND hWndFrame, DWORD dwQuietMs)
{
    // Stops after dwQuietMs without a non-timer message, or after 5 seconds in all. The unsigned
    // differences stay correct across a wrap of GetTickCount.
    DWORD dwStart = ::GetTickCount(), dwLast = dwStart;
    while (::GetTickCount() - dwLast < dwQuietMs && ::GetTickCount() - dwStart < 5000) {
        MSG msg;
        if (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // Messages that a window in the frame's pre-translate chain takes, accelerators for
            // example, are not dispatched a second time. Once the frame is gone, every message is
            // dispatched as usual.
            if (!::IsWindow(hWndFrame) || !CWnd::WalkPreTranslateTree(hWndFrame, &msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageW(&msg);
            }
            // The bars watch the mouse with a short timer while it rests on them: that is no activity.
            if (msg.message != WM_TIMER)
                dwLast = ::GetTickCount();
        } else {
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
    }
    // A loaded machine may have kept the thread from running past the quiet time with messages waiting.
    PumpQueued(hWndFrame);
}

namespace
{
// Holds a single pending action: a second RunLater before the timer fires replaces the first.
std::function<void()> g_later;
void CALLBACK LaterProc(HWND, UINT, UINT_PTR nID, DWORD)
{
    ::KillTimer(nullptr, nID);
    // Swapped out before it runs, so the action may call RunLater itself without its new action
    // being cleared.
    std::function<void()> action;
    action.swap(g_later);
    if (action)
        action();
}
}

CTestFrame* CreateTestFrame()
{
    auto* pFrame = new CTestFrame;
    if (!pFrame->LoadFrame(IDR_FRAMETEST, WS_OVERLAPPEDWINDOW))
        return nullptr;   // the frame has deleted itself
    // Topmost, at a fixed place and size, so that real mouse input at computed points lands on it.
    pFrame->SetWindowPos(&CWnd::wndTopMost, 40, 40, 480, 320, SWP_SHOWWINDOW);
    if (!BringToForeground(pFrame->m_hWnd, pFrame->m_hWnd))
        ADD_FAILURE() << "the test frame did not come to the foreground";
    pFrame->RecalcLayout();
    PumpFrame(pFrame->m_hWnd);
    return pFrame;
}

CXTPPopupBar* GetOpenPopup()
{
    // Null when nothing is tracked or when the top tracked bar is not a popup.
    auto* pPopup = dynamic_cast<CXTPPopupBar*>(
        dynamic_cast<CXTPCommandBar*>(CMouseManager::GetThreadManager()->GetTopTrackedBar()));
    // A popup that has closed or is hidden gives null, so callers can wait for a menu to appear or
    // to go.
    return pPopup && pPopup->IsTrackingMode() && pPopup->IsVisible() ? pPopup : nullptr;
}

void RunLater(std::function<void()> action, UINT nDelay)
{
    g_later = std::move(action);
    ::SetTimer(nullptr, 0, nDelay, LaterProc);
}
