// The customise sheet on an MDI frame with command bars and a status bar: the sheet lists the frame's bars, and
// while it is open clicks on a document, on the MDI client and on the status bar are swallowed while the bars
// still take theirs.
#include "FrameTestSupport.h"
#include "support/ModalDialogDriver.h"

#include "platform/mfc/afxmdi.h"
#include "ui/commandbars/XTPCustomizeSheet.h"
#include "ui/commandbars/XTPCustomizeToolbarsPage.h"
#include "ui/commandbars/XTPStatusBar.h"
#include "ui/commandbars/XTPToolBar.h"

#include <gtest/gtest.h>

namespace
{
class CBarsMDIFrame : public CXTPCommandBarsSiteBase<CMDIFrameWnd>
{
};

CPoint ScreenCentre(CWnd* pWnd)
{
    CRect rc;
    pWnd->GetWindowRect(&rc);
    // The window rectangle includes the frame and caption, so for the document the point is the
    // centre of its whole window, not only its client area; the same point is clicked with and
    // without the sheet.
    return rc.CenterPoint();
}
}

TEST(CustomizeMdiTest, OnAnMdiFrameTheSheetListsItsBarsAndOnlyTheBarsTakeClicks)
{
    auto* pFrame = new CBarsMDIFrame;
    ASSERT_TRUE(pFrame->Create(nullptr, L"Prova MDI", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 560, 400)));
    ASSERT_TRUE(pFrame->InitCommandBars());
    CXTPCommandBars* pCommandBars = pFrame->GetCommandBars();
    ASSERT_NE(nullptr, pCommandBars->SetMenu(L"Menu Bar", IDR_FRAMETEST));
    CXTPToolBar* pToolBar = pCommandBars->Add(L"Standard", xtpBarTop);
    ASSERT_TRUE(pToolBar && pToolBar->LoadToolBar(IDR_FRAMETEST));
    CPressCounter<CXTPStatusBar> status;
    ASSERT_TRUE(status.Create(pFrame));
    status.AddIndicator(0);
    auto* pDocument = new CPressCounter<CMDIChildWnd>;
    ASSERT_TRUE(pDocument->Create(nullptr, L"Documento", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                                  CRect(0, 0, 200, 120), pFrame));
    // Lays out the bars, the status bar and the MDI client before any rectangle is read, so the
    // click points below fall on sized windows.
    pFrame->RecalcLayout();
    // Real input goes to the foreground window, so the frame must be there before SendClick.
    ASSERT_TRUE(BringToForeground(pFrame->m_hWnd, pFrame->m_hWnd)) << ::GetForegroundWindow();
    PumpFrame(pFrame->m_hWnd);

    // Beside the document, in the MDI client's own area.
    CRect rcClient;
    ::GetWindowRect(pFrame->m_hWndMDIClient, &rcClient);
    // 30 pixels in from the MDI client's bottom-right corner. The document was created at (0, 0,
    // 200, 120) inside the client, so with a client of, say, 500 by 300 the point lies far to the
    // right of the document and below it, on the client itself.
    const CPoint ptClient(rcClient.right - 30, rcClient.bottom - 30);
    const CPoint ptDocument = ScreenCentre(pDocument), ptStatus = ScreenCentre(&status);
    CPressCounter<CWnd> client;
    // Subclassed only after the points are taken, so the MDI client's own presses are counted; it
    // is unsubclassed again before the frame is destroyed.
    ASSERT_TRUE(client.SubclassWindow(pFrame->m_hWndMDIClient));

    std::vector<CString> listed;
    int nDocument = -1, nStatus = -1, nClient = -1;
    CXTPControl* pDragged = nullptr;
    // The callback reads the running sheet, so it is meant to run while DoModal below is open.
    // Whatever it sees is stored in the captured variables and checked only after DoModal returns;
    // its IDCANCEL result ends the sheet.
    CModalDialogDriver driver([&](CDialog&) -> INT_PTR {
        CXTPCustomizeSheet* pSheet = CXTPCustomizeSheet::GetRunning();
        CCheckListBox& list = pSheet->GetToolbarsPage()->GetToolbarList();
        for (int i = 0; i < list.GetCount(); i++) {
            CString strText;
            list.GetText(i, strText);
            listed.push_back(strText);
        }
        CRect rcFrame;
        pFrame->GetWindowRect(&rcFrame);
        // Moves the sheet beside the frame, keeping its size and z-order, so it covers none of the
        // points clicked next.
        pSheet->SetWindowPos(nullptr, rcFrame.right + 10, rcFrame.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        EXPECT_TRUE(BringToForeground(pFrame->m_hWnd, pSheet->m_hWnd)) << ::GetForegroundWindow();
        for (CPoint pt : {ptDocument, ptClient, ptStatus}) {
            SendClick(pt);
            PumpFrame(pFrame->m_hWnd);
        }
        // Read after all three clicks; each count is expected to stay 0 while the sheet is open.
        nDocument = pDocument->m_nPresses;
        nClient = client.m_nPresses;
        nStatus = status.m_nPresses;
        // The toolbar's second control. Its rectangle is in the toolbar's client coordinates,
        // hence the conversion to screen coordinates before the click.
        CPoint ptButton = pToolBar->GetControls()->GetAt(1)->GetRect().CenterPoint();
        pToolBar->ClientToScreen(&ptButton);
        SendClick(ptButton);
        PumpFrame(pFrame->m_hWnd);
        // While customising, a press on a bar's control makes it the drag control, so this shows
        // that the toolbar took its click.
        pDragged = pCommandBars->GetDragControl();
        return IDCANCEL;
    });
    CXTPCustomizeSheet sheet(pCommandBars);
    sheet.DoModal();

    // The sheet lists the bars in the order they were added: the menu bar from SetMenu, then
    // "Standard".
    EXPECT_EQ((std::vector<CString>{L"Menu Bar", L"Standard"}), listed);
    EXPECT_EQ(0, nDocument) << "the document's click was swallowed";
    EXPECT_EQ(0, nClient) << "the MDI client's click was swallowed";
    EXPECT_EQ(0, nStatus) << "the status bar's click was swallowed";
    EXPECT_EQ(pToolBar->GetControls()->GetAt(1), pDragged) << "the toolbar took its press";

    // Without the sheet the same clicks arrive.
    for (CPoint pt : {ptDocument, ptStatus}) {
        SendClick(pt);
        PumpFrame(pFrame->m_hWnd);
    }
    EXPECT_EQ(1, pDocument->m_nPresses);
    EXPECT_EQ(1, status.m_nPresses);
    // Undone while the MDI client still exists. The status bar goes before its parent frame, and
    // the final pump processes the destroy messages.
    client.UnsubclassWindow();
    CMouseManager::GetThreadManager()->UntrackAll();
    status.DestroyWindow();
    pFrame->DestroyWindow();
    PumpFrame(nullptr);
}
