// The customise sheet's context menu on a test frame: its entries from menu 9336, its commands reaching the
// drag control through the sheet, the icon commands with the clipboard and the sheet's own icons, the Commands
// page, and the sheet's hooks under real input.
#include "FrameTestFixture.h"
#include "IconPixels.h"
#include "PixelCanvas.h"
#include "support/ModalDialogDriver.h"

#include "platform/mfc/afxarchive.h"
#include "platform/mfc/afxmemfile.h"
#include "ui/commandbars/XTPControlEdit.h"
#include "ui/commandbars/XTPCustomizeCommandsPage.h"
#include "ui/commandbars/XTPCustomizeDropSource.h"
#include "ui/commandbars/XTPCustomizeSheet.h"
#include "ui/commandbars/XTPImageEditorDlg.h"
#include "ui/commandbars/XTPPopupBar.h"
#include "ui/commandbars/XTPToolBar.h"
#include "ui/themes/BarPainter.h"
#include "ui/uires.h"

#include <gtest/gtest.h>

namespace
{
// Canvases are filled with this before an icon is drawn, so any pixel the icon leaves transparent
// reads back as exactly this value; the icon checks compare against it to tell transparent pixels
// from painted ones.
const COLORREF kGround = RGB(0, 255, 0);

// Sees the messages of the sheet's window.
class CMessageTap : public CXTPHookHandler
{
public:
    // Records each message number in arrival order and returns xtpHookContinue, so the sheet still
    // handles every message as usual; duplicates are kept so the test can count how often a
    // notification came.
    int OnHookMessage(HWND, UINT nMessage, WPARAM&, LPARAM&, LRESULT&) override
    {
        m_messages.push_back(nMessage);
        return xtpHookContinue;
    }
    std::vector<UINT> m_messages;
};

// A bitmap of the screen's format, as another program puts on the clipboard.
HBITMAP MakeScreenBitmap(int cx, int cy, const std::function<COLORREF(int, int)>& pixel)
{
    // The screen DC is used only so the bitmap and the memory DC take the screen's format, as a
    // bitmap from another program would; it is released once both exist.
    HDC hScreen = ::GetDC(nullptr);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, cx, cy);
    HDC hDC = ::CreateCompatibleDC(hScreen);
    ::ReleaseDC(nullptr, hScreen);
    // SetPixel writes into the bitmap only while it is selected into the memory DC; the old object
    // is selected back before the DC is deleted, so the returned bitmap is no longer selected
    // anywhere.
    HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
    for (int y = 0; y < cy; y++)
        for (int x = 0; x < cx; x++)
            ::SetPixel(hDC, x, y, pixel(x, y));
    ::SelectObject(hDC, hOld);
    ::DeleteDC(hDC);
    // The caller owns the bitmap; the paste test hands it to the clipboard through SetClipboard.
    return hBitmap;
}

// Each test builds a fresh sheet on the fixture's frame and runs it modally; the driver below acts
// for the user inside the sheet's modal loop, so the test's checks run while the sheet is open.
class CustomizeContextMenuTest : public CStillFrameTestFixture
{
protected:
    // Created in SetUp once the frame exists and deleted in TearDown; it stays null when the base
    // SetUp failed fatally.
    CXTPCustomizeSheet* m_pSheet = nullptr;
    // Set by Run and called with the running sheet when one of its property pages goes modal.
    std::function<void(CXTPCustomizeSheet&)> m_onSheet;
    // A dialog opened from the sheet.
    std::function<INT_PTR(CDialog&)> m_onOther;
    // Answers every modal dialog of the test. A property page whose parent is the running sheet
    // calls m_onSheet and then gets IDCANCEL. Any other dialog, such as the image editor opened
    // from the sheet, gets whatever m_onOther returns. With no m_onOther set, it also gets
    // IDCANCEL.
    CModalDialogDriver m_driver{[this](CDialog& dialog) -> INT_PTR {
        CXTPCustomizeSheet* pSheet = CXTPCustomizeSheet::GetRunning();
        // All three conditions must hold: a sheet is running, the dialog is a property page, and
        // its parent is that sheet. This keeps dialogs that the sheet itself opens away from
        // m_onSheet.
        if (pSheet && dynamic_cast<CPropertyPage*>(&dialog) && dialog.GetParent() == pSheet) {
            if (m_onSheet)
                m_onSheet(*pSheet);
        } else if (m_onOther) {
            return m_onOther(dialog);
        }
        return IDCANCEL;
    }};

    // When the base SetUp fails fatally there is no usable frame, so no sheet is made and TearDown
    // deletes a null pointer.
    void SetUp() override
    {
        CStillFrameTestFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_pSheet = new CXTPCustomizeSheet(Bars());
    }
    // Mouse tracking is dropped first so nothing tracked points at controls that are about to go.
    // The sheet, built on the frame's command bars, is deleted before the base tear-down runs.
    void TearDown() override
    {
        CMouseManager::GetThreadManager()->UntrackAll();
        delete m_pSheet;
        CStillFrameTestFixture::TearDown();
    }
    CXTPCommandBars* Bars() const { return m_pFrame->GetCommandBars(); }
    CXTPControl* Button(int nIndex) const { return m_pFrame->GetToolBar()->GetControls()->GetAt(nIndex); }
    // Searches the sheet's context menu by command ID, not by position, so the tests do not depend
    // on the menu's order.
    CXTPControl* MenuEntry(UINT nID) const { return m_pSheet->GetContextMenu()->GetControls()->FindControl(static_cast<int>(nID)); }
    // DoModal returns only after the sheet closes. The callback runs from inside it, through the
    // driver, so everything it checks happens with the sheet open.
    void Run(std::function<void(CXTPCustomizeSheet&)> onSheet)
    {
        m_onSheet = std::move(onSheet);
        m_pSheet->DoModal();
    }
    // The icon a control shows, drawn on green.
    std::vector<COLORREF> IconPixels(CXTPControl* pControl)
    {
        // A 16 by 16 canvas on kGround. If the image manager has no 16-pixel image for the
        // control's icon ID, nothing is drawn and all 256 pixels read kGround.
        CPixelCanvas canvas(16, 16, kGround);
        CXTPImageManagerIcon* pIcon = Bars()->GetImageManager()->GetImage(static_cast<UINT>(pControl->GetIconId()), 16);
        if (pIcon)
            pIcon->Draw(&canvas, CPoint(0, 0), CSize(16, 16));
        // Pixels are stored row by row: (x, y) is at y * 16 + x. So index 8 * 16 + 8 = 136 is the
        // centre pixel (8, 8), and 1 * 16 + 1 = 17 is the corner-side pixel (1, 1).
        std::vector<COLORREF> pixels;
        for (int y = 0; y < 16; y++)
            for (int x = 0; x < 16; x++)
                pixels.push_back(canvas.At(x, y));
        return pixels;
    }
    // The open sheet beside the frame, in front, as the user works with it before real input.
    void ShowBesideTheFrame(CXTPCustomizeSheet& sheet)
    {
        // Puts the sheet 10 px right of the frame's right edge, top-aligned, so it covers none of
        // the frame's points that the real clicks aim at. SWP_NOSIZE keeps the sheet's size, and
        // SWP_SHOWWINDOW makes it visible.
        CRect rcFrame;
        m_pFrame->GetWindowRect(&rcFrame);
        sheet.SetWindowPos(nullptr, rcFrame.right + 10, rcFrame.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
        // On failure the message logs the window that holds the foreground instead.
        ASSERT_TRUE(BringToForeground(m_pFrame->m_hWnd, sheet.m_hWnd)) << ::GetForegroundWindow();
    }
    // The clipboard is opened with the frame's window. With bEmpty TRUE it is emptied first, so
    // the format set here is the only one offered. After a successful SetClipboardData the system
    // owns hData, so the tests do not free it.
    void SetClipboard(UINT nFormat, HANDLE hData, BOOL bEmpty = TRUE)
    {
        ASSERT_TRUE(::OpenClipboard(m_pFrame->m_hWnd));
        if (bEmpty)
            ::EmptyClipboard();
        ::SetClipboardData(nFormat, hData);
        ::CloseClipboard();
    }
};
}

// Checks the context menu's twelve entries in order: ID, caption, control type and group flag. The
// captions are Italian because every test run has the Italian locale. Groups begin at the
// copy-icon, default-style and begin-group entries.
TEST_F(CustomizeContextMenuTest, TheMenuHoldsTheCustomiseEntriesWithTheirKindsAndGroups)
{
    CXTPPopupBar* pMenu = m_pSheet->GetContextMenu();
    ASSERT_NE(nullptr, pMenu);
    const struct
    {
        UINT nID;
        LPCTSTR caption;
        int nType;
        BOOL bBeginGroup;
    } entries[] = {
        {XTP_ID_CUSTOMIZE_RESET, L"Reimposta", xtpControlButton, FALSE},
        {XTP_ID_CUSTOMIZE_DELETE, L"Elimina", xtpControlButton, FALSE},
        {XTP_ID_CUSTOMIZE_NAME, L"Nome:", xtpControlEdit, FALSE},
        {XTP_ID_CUSTOMIZE_COPYBUTTONIMAGE, L"Copia icona pulsante", xtpControlButton, TRUE},
        {XTP_ID_CUSTOMIZE_PASTEBUTTONIMAGE, L"Incolla icona pulsante", xtpControlButton, FALSE},
        {XTP_ID_CUSTOMIZE_RESETBUTTONIMAGE, L"Reimposta icona pulsante", xtpControlButton, FALSE},
        {XTP_ID_CUSTOMIZE_EDITBUTTONIMAGE, L"Modifica icona pulsante...", xtpControlButton, FALSE},
        {XTP_ID_CUSTOMIZE_CHANGEBUTTONIMAGE, L"Cambia icona pulsante", xtpControlPopup, FALSE},
        {XTP_ID_CUSTOMIZE_DEFAULTSTYLE, L"Stile predefinito", xtpControlButton, TRUE},
        {XTP_ID_CUSTOMIZE_TEXTONLY, L"Solo testo", xtpControlButton, FALSE},
        {XTP_ID_CUSTOMIZE_IMAGEANDTEXT, L"Icona e testo", xtpControlButton, FALSE},
        {XTP_ID_CUSTOMIZE_BEGINAGROUP, L"Inizia un gruppo", xtpControlButton, TRUE},
    };
    // The counts must match before the loop, so GetAt(i) stays in range.
    ASSERT_EQ(static_cast<int>(std::size(entries)), pMenu->GetControls()->GetCount());
    for (int i = 0; i < static_cast<int>(std::size(entries)); i++) {
        CXTPControl* pControl = pMenu->GetControls()->GetAt(i);
        EXPECT_EQ(static_cast<int>(entries[i].nID), pControl->GetID()) << i;
        EXPECT_EQ(CString(entries[i].caption), pControl->GetCaption()) << i;
        EXPECT_EQ(entries[i].nType, pControl->GetType()) << i;
        EXPECT_EQ(entries[i].bBeginGroup, pControl->GetBeginGroup()) << i;
    }
    // The change-icon entry is a popup whose bar carries the entry's own ID; that bar stays empty
    // until the popup first shows.
    CXTPCommandBar* pIcons = MenuEntry(XTP_ID_CUSTOMIZE_CHANGEBUTTONIMAGE)->GetCommandBar();
    ASSERT_NE(nullptr, pIcons);
    EXPECT_EQ(static_cast<UINT>(XTP_ID_CUSTOMIZE_CHANGEBUTTONIMAGE), pIcons->GetBarID());
    EXPECT_EQ(0, pIcons->GetControls()->GetCount()) << "filled when it first shows";
}

// Runs the entries straight from the sheet's callback on one toolbar button. The cases act in
// order on the same button, so the expected state builds up. Image-and-text, then text-only, set
// the custom style. Begin-group toggles the group flag and leaves the style alone. Default style
// sets automatic, and the group flag stays toggled.
TEST_F(CustomizeContextMenuTest, EntriesChosenInTheMenuChangeTheDragControlThroughTheSheet)
{
    Run([&](CXTPCustomizeSheet& sheet) {
        CXTPControl* pButton = Button(1);
        Bars()->SetDragControl(pButton);
        const BOOL bGroup = pButton->GetBeginGroup();
        const struct
        {
            UINT nID;
            int nCustomStyle;
            BOOL bGroupToggled;
        } cases[] = {
            {XTP_ID_CUSTOMIZE_IMAGEANDTEXT, xtpButtonIconAndCaption, FALSE},
            {XTP_ID_CUSTOMIZE_TEXTONLY, xtpButtonCaption, FALSE},
            {XTP_ID_CUSTOMIZE_BEGINAGROUP, xtpButtonCaption, TRUE},
            {XTP_ID_CUSTOMIZE_DEFAULTSTYLE, xtpButtonAutomatic, TRUE},
        };
        for (const auto& test : cases) {
            // OnExecute acts as if the user chose the entry; the sheet applies it to the drag
            // control set above.
            MenuEntry(test.nID)->OnExecute();
            EXPECT_EQ(test.nCustomStyle, pButton->GetCustomStyle()) << test.nID;
            EXPECT_EQ(test.bGroupToggled ? !bGroup : bGroup, pButton->GetBeginGroup()) << test.nID;
        }
        // The name entry is an edit control. Its text takes effect only when the execute
        // notification is sent, and it then renames the drag control.
        auto* pName = static_cast<CXTPControlEdit*>(MenuEntry(XTP_ID_CUSTOMIZE_NAME));
        pName->SetEditText(L"Nuovo nome");
        pName->NotifySite(XTP_CN_EXECUTE);
        EXPECT_EQ(CString(L"Nuovo nome"), pButton->GetCaption());
        // m_events is the test frame's record of commands and notifications it received; empty
        // here means no customise command reached it.
        EXPECT_TRUE(m_pFrame->m_events.empty()) << "the customise commands stay with the sheet";

        // Commands of the frame reach the frame.
        EXPECT_TRUE(sheet.OnCmdMsg(ID_FT_CUT, CN_COMMAND, nullptr, nullptr));
        // A frame command sent through the sheet's OnCmdMsg was handled (TRUE) and reached the
        // frame exactly once, with its own ID.
        ASSERT_EQ(1u, m_pFrame->m_events.size());
        EXPECT_EQ(static_cast<UINT>(ID_FT_CUT), m_pFrame->m_events[0].nId);
    });
}

// Two cases. When the frame handles no notification (0), the notification reaches it and then
// comes back as a WM_COMMAND for the same ID. When the frame handles ID_FT_CUT, only the
// notification is recorded. In both cases the sheet's SendMessage returns 1.
TEST_F(CustomizeContextMenuTest, OtherControlsNotificationsGoOnToTheFrameAndBecomeItsCommandWhenItLeavesThem)
{
    Run([&](CXTPCustomizeSheet& sheet) {
        const struct
        {
            UINT nHandledByFrame;
            std::vector<CTestFrame::EVENT> events;
        } cases[] = {
            {0, {{XTPM_CONTROLNOTIFY, ID_FT_CUT, XTP_CN_EXECUTE}, {WM_COMMAND, ID_FT_CUT, 0}}},
            {ID_FT_CUT, {{XTPM_CONTROLNOTIFY, ID_FT_CUT, XTP_CN_EXECUTE}}},
        };
        for (const auto& test : cases) {
            m_pFrame->m_events.clear();
            // The ID the test frame handles itself; 0 makes it handle none.
            m_pFrame->m_nHandledNotify = test.nHandledByFrame;
            XTP_CONTROL_NOTIFY notify = {nullptr, ID_FT_CUT, XTP_CN_EXECUTE, nullptr};
            EXPECT_EQ(1, sheet.SendMessage(XTPM_CONTROLNOTIFY, ID_FT_CUT, reinterpret_cast<LPARAM>(&notify)));
            EXPECT_EQ(test.events, m_pFrame->m_events) << test.nHandledByFrame;
        }
    });
}

// Three cases: Button(1) shows "Apri", no drag control shows an empty field, and Button(0) shows
// "Nuovo". After each update the caption stays the label "Nome:", so the drag control's caption
// goes only into the field.
TEST_F(CustomizeContextMenuTest, TheNameBoxShowsTheDragControlsCaptionInItsFieldBesideItsLabel)
{
    Run([&](CXTPCustomizeSheet& sheet) {
        auto* pName = static_cast<CXTPControlEdit*>(MenuEntry(XTP_ID_CUSTOMIZE_NAME));
        // Builds a command-UI state for the name entry and routes CN_UPDATE_COMMAND_UI through the
        // sheet, which is how an update reaches the entry.
        auto update = [&] {
            CXTPCommandBar::CCommandBarCmdUI state;
            state.m_pControl = pName;
            state.m_nID = XTP_ID_CUSTOMIZE_NAME;
            sheet.OnCmdMsg(XTP_ID_CUSTOMIZE_NAME, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr);
        };
        const struct
        {
            CXTPControl* pDragControl;
            LPCTSTR shown;
        } cases[] = {{Button(1), L"Apri"}, {nullptr, L""}, {Button(0), L"Nuovo"}};
        for (const auto& test : cases) {
            Bars()->SetDragControl(test.pDragControl);
            update();
            EXPECT_EQ(CString(test.shown), pName->GetEditText());
            EXPECT_EQ(CString(L"Nome:"), pName->GetCaption()) << "the label stays";
        }
    });
}

// Opens the real context menu and makes its checks from inside the menu's own loop, through
// RunWhen. The action closes the menu, which ends the loop and lets ContextMenu return.
TEST_F(CustomizeContextMenuTest, WhatTheUserTypesInTheOpenMenusNameBoxStaysThroughItsUpdates)
{
    CString strShown, strWhileTyping;
    BOOL bFocused = FALSE;
    Run([&](CXTPCustomizeSheet& sheet) {
        Bars()->SetDragControl(Button(1));
        auto* pName = static_cast<CXTPControlEdit*>(MenuEntry(XTP_ID_CUSTOMIZE_NAME));
        // From the menu's loop, once the menu shows with its name box made.
        RunWhen([&] { return GetOpenPopup() == sheet.GetContextMenu() && pName->IsEditCreated(); }, [&] {
            CXTPPopupBar* pMenu = sheet.GetContextMenu();
            // The first update runs while the edit is not focused, so the field takes the drag
            // control's caption, "Apri".
            pMenu->OnUpdateCmdUI(TRUE);
            strShown = pName->GetEditText();
            if (pName->IsEditCreated()) {
                pName->GetEditCtrl()->SetFocus();
                bFocused = pName->IsFocused();
                pName->GetEditCtrl()->SetWindowText(L"Apri tutto");
                // The second update runs while the focused edit holds typed text. The expected
                // "Apri tutto" shows that updates leave a focused field alone.
                pMenu->OnUpdateCmdUI(TRUE);
                strWhileTyping = pName->GetEditText();
            }
            // Ends the menu's loop; without this, ContextMenu below would not return and the sheet
            // would stay open.
            Bars()->ClosePopups();
        });
        // The button's centre, converted from toolbar client coordinates to screen coordinates,
        // because ContextMenu is given a screen point as a right click would give.
        CPoint pt = Button(1)->GetRect().CenterPoint();
        m_pFrame->GetToolBar()->ClientToScreen(&pt);
        sheet.ContextMenu(pt);
    });
    EXPECT_EQ(CString(L"Apri"), strShown);
    EXPECT_TRUE(bFocused);
    EXPECT_EQ(CString(L"Apri tutto"), strWhileTyping);
    // No execute notification was sent, so the typed text never reached the button.
    EXPECT_EQ(CString(L"Apri"), Button(1)->GetCaption()) << "nothing renamed without Enter";
}

TEST_F(CustomizeContextMenuTest, TheDragControlChangingIsToldToTheOpenSheet)
{
    // The hook is on only around SetDragControl, so it sees just the messages caused by that call.
    // Exactly one XTPM_DRAGCONTROL must be among them.
    CMessageTap tap;
    Run([&](CXTPCustomizeSheet& sheet) {
        CWindowHookManager::GetInstance()->SetHook(sheet.m_hWnd, &tap);
        Bars()->SetDragControl(Button(0));
        CWindowHookManager::GetInstance()->RemoveHook(sheet.m_hWnd, &tap);
    });
    EXPECT_EQ(1, std::count(tap.m_messages.begin(), tap.m_messages.end(), static_cast<UINT>(XTPM_DRAGCONTROL)));
}

TEST_F(CustomizeContextMenuTest, EditingAnIconOpensTheImageEditorOwnedByTheSheet)
{
    Run([&](CXTPCustomizeSheet& sheet) {
        CXTPControl* pButton = Button(0);
        Bars()->SetDragControl(pButton);
        CXTPControl* pEntry = MenuEntry(XTP_ID_CUSTOMIZE_EDITBUTTONIMAGE);
        CXTPCommandBar::CCommandBarCmdUI state;
        state.m_pControl = pEntry;
        state.m_nID = XTP_ID_CUSTOMIZE_EDITBUTTONIMAGE;
        // The entry is disabled first, so its being enabled afterwards can only come from the
        // update routed through the sheet.
        pEntry->SetEnabled(FALSE);
        sheet.OnCmdMsg(XTP_ID_CUSTOMIZE_EDITBUTTONIMAGE, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr);
        EXPECT_TRUE(pEntry->GetEnabled());

        HWND hWndOwner = nullptr;
        m_onOther = [&](CDialog& dialog) -> INT_PTR {
            EXPECT_NE(nullptr, dynamic_cast<CXTPImageEditorDlg*>(&dialog));
            hWndOwner = ::GetWindow(dialog.m_hWnd, GW_OWNER);
            return IDOK;   // the picture as it was
        };
        // The pixels before editing are kept. The editor returns IDOK with the picture unchanged,
        // so the button gains a custom icon ID but must look the same.
        const std::vector<COLORREF> before = IconPixels(pButton);
        sheet.SendMessage(WM_COMMAND, XTP_ID_CUSTOMIZE_EDITBUTTONIMAGE);
        EXPECT_EQ(sheet.m_hWnd, hWndOwner);
        EXPECT_GT(pButton->GetCustomIconId(), 0);
        EXPECT_EQ(before, IconPixels(pButton));
    });
}

TEST_F(CustomizeContextMenuTest, TheIconPopupOffersTheSheetsIconsAndGivesTheChosenOneAsACustomIcon)
{
    Run([&](CXTPCustomizeSheet& sheet) {
        // The icon popup is filled when the sheet receives XTPM_POPUPSHOWING for it. The second
        // send must not add controls a second time.
        auto* pIcons = static_cast<CXTPPopupBar*>(MenuEntry(XTP_ID_CUSTOMIZE_CHANGEBUTTONIMAGE)->GetCommandBar());
        sheet.SendMessage(XTPM_POPUPSHOWING, 0, reinterpret_cast<LPARAM>(pIcons));
        ASSERT_EQ(42, pIcons->GetControls()->GetCount());
        EXPECT_EQ(144, pIcons->GetMRUWidth());
        sheet.SendMessage(XTPM_POPUPSHOWING, 0, reinterpret_cast<LPARAM>(pIcons));
        EXPECT_EQ(42, pIcons->GetControls()->GetCount()) << "filled once";

        CXTPControl* pButton = Button(2);
        Bars()->SetDragControl(pButton);
        // The first picture is a dark red square on transparent ground.
        pIcons->GetControls()->GetAt(0)->NotifySite(XTP_CN_EXECUTE);
        ASSERT_GT(pButton->GetCustomIconId(), 0);
        std::vector<COLORREF> pixels = IconPixels(pButton);
        EXPECT_EQ(RGB(192, 0, 0), pixels[8 * 16 + 8]);
        EXPECT_EQ(kGround, pixels[0]);

        // A picture the sheet has no icon for changes nothing.
        pButton->SetCustomIconId(0);
        CXTPControl* pStray = pIcons->GetControls()->GetAt(1);
        pStray->SetIconId(999);
        // The image manager's custom icon counter is read before the stray picture runs. An
        // unchanged counter afterwards means no custom icon was allocated.
        UINT nCounter = Bars()->GetImageManager()->GetCustomIconCounter();
        pStray->NotifySite(XTP_CN_EXECUTE);
        EXPECT_EQ(0, pButton->GetCustomIconId());
        EXPECT_EQ(nCounter, Bars()->GetImageManager()->GetCustomIconCounter());
    });
}

TEST_F(CustomizeContextMenuTest, ACopiedIconPastedOnAnotherButtonLooksTheSame)
{
    Run([&](CXTPCustomizeSheet& sheet) {
        Bars()->SetDragControl(Button(0));
        // Copying puts a CF_BITMAP on the clipboard. The two icons are checked to differ before
        // the paste; otherwise equality afterwards would prove nothing.
        sheet.SendMessage(WM_COMMAND, XTP_ID_CUSTOMIZE_COPYBUTTONIMAGE);
        EXPECT_TRUE(::IsClipboardFormatAvailable(CF_BITMAP));
        Bars()->SetDragControl(Button(1));
        ASSERT_NE(IconPixels(Button(0)), IconPixels(Button(1)));
        sheet.SendMessage(WM_COMMAND, XTP_ID_CUSTOMIZE_PASTEBUTTONIMAGE);
        EXPECT_GT(Button(1)->GetCustomIconId(), 0);
        EXPECT_EQ(IconPixels(Button(0)), IconPixels(Button(1)));
    });
}

TEST_F(CustomizeContextMenuTest, APlainBitmapPastedLosesItsButtonFaceAndDamagedDataChangesNothing)
{
    Run([&](CXTPCustomizeSheet& sheet) {
        CXTPControl* pButton = Button(1);
        Bars()->SetDragControl(pButton);
        // A bitmap of another program: a blue square on the button face.
        HBITMAP hBitmap = MakeScreenBitmap(16, 16, [](int x, int y) {
            // A blue square for 4 <= x < 12 and 4 <= y < 12, 8 pixels per side, on the button
            // face. The centre (8, 8) lies inside it and (1, 1) lies on the face.
            return x >= 4 && x < 12 && y >= 4 && y < 12 ? RGB(0, 0, 255) : ::GetSysColor(COLOR_BTNFACE);
        });
        SetClipboard(CF_BITMAP, hBitmap);
        sheet.SendMessage(WM_COMMAND, XTP_ID_CUSTOMIZE_PASTEBUTTONIMAGE);
        ASSERT_GT(pButton->GetCustomIconId(), 0);
        std::vector<COLORREF> pixels = IconPixels(pButton);
        // After the paste the blue stays, and the button-face pixel (1, 1) reads kGround: the face
        // colour became transparent.
        EXPECT_EQ(RGB(0, 0, 255), pixels[8 * 16 + 8]);
        EXPECT_EQ(kGround, pixels[1 * 16 + 1]);

        // Toolbar-image data that does not read: the button keeps its icon.
        int nBefore = pButton->GetCustomIconId();
        UINT nCounter = Bars()->GetImageManager()->GetCustomIconCounter();
        // Eight bytes of one repeated value, offered under the image manager's own clipboard
        // format as content the paste must not accept as an image.
        HGLOBAL hDamaged = ::GlobalAlloc(GMEM_MOVEABLE, 8);
        memset(::GlobalLock(hDamaged), 0x7F, 8);
        ::GlobalUnlock(hDamaged);
        // bEmpty defaults to TRUE, so the bitmap pasted before is gone and only the damaged data
        // is offered.
        SetClipboard(CXTPImageManager::GetClipboardFormat(), hDamaged);
        sheet.SendMessage(WM_COMMAND, XTP_ID_CUSTOMIZE_PASTEBUTTONIMAGE);
        // Both the button's icon ID and the counter are unchanged: the failed paste allocated
        // nothing.
        EXPECT_EQ(nBefore, pButton->GetCustomIconId());
        EXPECT_EQ(nCounter, Bars()->GetImageManager()->GetCustomIconCounter());
    });
}

TEST_F(CustomizeContextMenuTest, CommandsPageListsCategoriesAndACommandDraggedOntoABarIsCopied)
{
    CXTPCustomizeCommandsPage* pPage = m_pSheet->GetCommandsPage();
    ASSERT_TRUE(pPage->AddCategory(L"File", IDR_FRAMETEST));
    // AddCategory returns FALSE for this ID and adds no category, as the count of three categories
    // below shows.
    EXPECT_FALSE(pPage->AddCategory(L"Nessuna", 12345));
    pPage->InsertAllCommandsCategory(XTP_IDS_ALLCOMMANDS);
    pPage->InsertNewMenuCategory(XTP_IDS_NEWMENU);
    Run([&](CXTPCustomizeSheet& sheet) {
        // Shows the page at index 1, whose category and command lists the rest of the callback
        // uses.
        sheet.SetActivePage(1);
        CListBox& categories = pPage->GetCategoryList();
        ASSERT_EQ(3, categories.GetCount());
        const LPCTSTR names[] = {L"File", L"Tutti i comandi", L"Nuovo menu"};
        for (int i = 0; i < 3; i++)
            EXPECT_EQ(CString(names[i]), pPage->GetCategoryName(i));
        CXTPCustomizeCommandsListBox& commands = pPage->GetCommandList();
        // Three commands, as many as the File category holds.
        EXPECT_EQ(3, commands.GetCount());
        // SetCurSel sends no LBN_SELCHANGE, so the notification is sent by hand for the page to
        // refill the command list.
        categories.SetCurSel(2);
        pPage->SendMessage(WM_COMMAND, MAKEWPARAM(XTP_IDC_LIST_CATEGORIES, LBN_SELCHANGE),
                           reinterpret_cast<LPARAM>(categories.m_hWnd));
        ASSERT_EQ(1, commands.GetCount());
        EXPECT_EQ(xtpControlPopup, commands.GetControl(0)->GetType());
        EXPECT_EQ(CString(L"Nuovo menu"), commands.GetControl(0)->GetCaption());

        // The new menu pressed in the list and released after the toolbar's last button.
        CXTPToolBar* pToolBar = m_pFrame->GetToolBar();
        int nBefore = pToolBar->GetControls()->GetCount();
        CRect rcLast = Button(2)->GetRect();
        // Two pixels inside the right edge of the toolbar's last button, so the drop lands after
        // it.
        CPoint pt(rcLast.right - 2, rcLast.CenterPoint().y);
        pToolBar->ClientToScreen(&pt);
        sheet.ScreenToClient(&pt);
        // The move and the release are posted, in sheet client coordinates, before the press is
        // sent. The press starts the drag, which takes them from the queue, so the drop is done
        // before SendMessage at the press returns and the count is checked.
        sheet.PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        sheet.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
        CRect rcItem;
        commands.GetItemRect(0, &rcItem);
        commands.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rcItem.left + 4, rcItem.top + 4));
        ASSERT_EQ(nBefore + 1, pToolBar->GetControls()->GetCount());
        // The new menu sits at index 3, after the toolbar's three buttons.
        EXPECT_EQ(CString(L"Nuovo menu"), Button(3)->GetCaption());
        // The list still holds one command: dragging from the page copies.
        EXPECT_EQ(1, commands.GetCount()) << "the page keeps its command";
    });
}

TEST_F(CustomizeContextMenuTest, TheCommandListShowsItsEntriesAsTheBarsPainterDrawsThemWithTheFramesIcons)
{
    CXTPCustomizeCommandsPage* pPage = m_pSheet->GetCommandsPage();
    ASSERT_TRUE(pPage->AddCategory(L"File", IDR_FRAMETEST));
    const std::vector<COLORREF> newIcon = IconPixels(Button(0));
    Run([&](CXTPCustomizeSheet& sheet) {
        sheet.SetActivePage(1);
        CXTPCustomizeCommandsListBox& commands = pPage->GetCommandList();
        ASSERT_EQ(3, commands.GetCount());
        CXTPBarPainter* pPainter = Bars()->GetPaintManager();
        // Called with no DC and no control, only for the entry size it returns; the list's item
        // height must equal that size's height.
        const CSize szEntry = pPainter->DrawListBoxControl(nullptr, nullptr, CRect(), FALSE, FALSE, Bars());
        EXPECT_EQ(szEntry.cy, commands.GetItemHeight(0));

        CRect rc;
        commands.GetClientRect(&rc);
        CPixelCanvas canvas(rc.Width(), rc.Height(), kGround);
        // The list paints its ground and its entries into the canvas through WM_ERASEBKGND and
        // WM_PRINTCLIENT, so the pixels can be read without the screen.
        commands.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas.m_hDC));
        commands.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.m_hDC), PRF_CLIENT);
        const int h = szEntry.cy, c = szEntry.cx;
        // The middle of the first entry's icon area, (c / 2, h / 2), must show the centre pixel of
        // the frame toolbar's first icon.
        EXPECT_EQ(newIcon[8 * 16 + 8], canvas.At(c / 2, h / 2)) << "the frame's icon of the first command";
        EXPECT_EQ(pPainter->GetColor(COLOR_3DFACE), canvas.At(rc.Width() - 3, h / 2)) << "the entry's face";
        // Points 3 px in from the right and bottom edges, clear of any border: one on the first
        // entry's face and one below the last entry.
        EXPECT_EQ(pPainter->GetColor(COLOR_3DFACE), canvas.At(rc.Width() / 2, rc.Height() - 3)) << "the list's ground";
    });
}

TEST_F(CustomizeContextMenuTest, CategoriesGatherCopiesOfTheControlsByTheirCategoryNames)
{
    CXTPCustomizeCommandsPage* pPage = m_pSheet->GetCommandsPage();
    ASSERT_TRUE(pPage->AddCategory(L"File", IDR_FRAMETEST));
    CXTPControls* pSource = m_pFrame->GetMenuBar()->GetControls();
    // The menu bar's first three controls get the names "Modifica", an empty name and "File". The
    // control with the empty name is expected in no category.
    const LPCTSTR categories[] = {L"Modifica", L"", L"File"};
    for (int i = 0; i < 3; i++)
        pSource->GetAt(i)->SetCategory(categories[i]);
    // Copies are gathered by category name. "File" already exists from the resource, so its copy
    // is appended after ID_FT_NEW, ID_FT_OPEN and ID_FT_PRINT. "Modifica" becomes a new category
    // after it.
    pPage->AddCategories(pSource);
    // Inserted at index 0, the all-commands category lists File's entries and then Modifica's, in
    // category order.
    pPage->InsertAllCommandsCategory(XTP_IDS_ALLCOMMANDS, 0);

    const struct
    {
        LPCTSTR name;
        std::vector<int> ids;
    } expected[] = {
        {L"Tutti i comandi", {ID_FT_NEW, ID_FT_OPEN, ID_FT_PRINT, pSource->GetAt(2)->GetID(), pSource->GetAt(0)->GetID()}},
        {L"File", {ID_FT_NEW, ID_FT_OPEN, ID_FT_PRINT, pSource->GetAt(2)->GetID()}},
        {L"Modifica", {pSource->GetAt(0)->GetID()}},
    };
    ASSERT_EQ(static_cast<int>(std::size(expected)), pPage->GetCategoryCount());
    for (int i = 0; i < pPage->GetCategoryCount(); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(CString(expected[i].name), pPage->GetCategoryName(i));
        CXTPControls* pControls = pPage->GetControls(expected[i].name);
        ASSERT_NE(nullptr, pControls);
        std::vector<int> ids;
        for (int j = 0; j < pControls->GetCount(); j++) {
            ids.push_back(pControls->GetAt(j)->GetID());
            // A copy belongs to no bar, so its parent is null.
            EXPECT_EQ(nullptr, pControls->GetAt(j)->GetParent()) << "a copy, not the bar's control";
        }
        EXPECT_EQ(expected[i].ids, ids);
    }
    // An unknown category name returns null.
    EXPECT_EQ(nullptr, pPage->GetControls(L"Lungo"));
    EXPECT_EQ(3, pSource->GetCount()) << "the menu bar keeps its controls";
}

TEST_F(CustomizeContextMenuTest, WithTheSheetOpenClicksOnTheClientAreaAreSwallowedAndOnTheBarsAndMenusNot)
{
    CPressCounter<CWnd> view;
    CRect rcClient;
    m_pFrame->GetClientRect(&rcClient);
    // A child view across the client area's bottom, 70 px tall, with 10 px margins. Its press
    // counter shows whether a click reached it.
    CRect rcView(rcClient.left + 10, rcClient.bottom - 80, rcClient.right - 10, rcClient.bottom - 10);
    ASSERT_TRUE(view.CreateEx(0, nullptr, L"", WS_CHILD | WS_VISIBLE, rcView, m_pFrame, 1));
    CPoint ptView = rcView.CenterPoint();
    m_pFrame->ClientToScreen(&ptView);
    SendClick(ptView);
    PumpFrame(m_pFrame->m_hWnd);
    ASSERT_EQ(1, view.m_nPresses) << "without the sheet the view takes clicks";

    // Starts at -1 so a callback that never ran fails the count check rather than passing.
    int nPresses = -1;
    CXTPControl* pDragged = nullptr;
    BOOL bMenuOpen = FALSE, bFileOpen = FALSE;
    CXTPControl* pMenuDragged = nullptr;
    Run([&](CXTPCustomizeSheet& sheet) {
        ShowBesideTheFrame(sheet);
        SendClick(ptView);
        PumpFrame(m_pFrame->m_hWnd);
        nPresses = view.m_nPresses;

        CPoint ptButton = Button(1)->GetRect().CenterPoint();
        m_pFrame->GetToolBar()->ClientToScreen(&ptButton);
        SendClick(ptButton);
        PumpFrame(m_pFrame->m_hWnd);
        pDragged = Bars()->GetDragControl();

        // The context menu runs a loop of its own: the step looks from there once it shows, and closes it.
        BOOL bLooked = FALSE;
        // The right click below opens the context menu, which runs its own loop. This action looks
        // at the menu from inside that loop and closes it.
        RunWhen([&] { return GetOpenPopup() == sheet.GetContextMenu(); }, [&] {
            bLooked = TRUE;
            bMenuOpen = sheet.GetContextMenu()->IsTrackingMode();
            Bars()->ClosePopups();
        });
        SendClick(ptButton, TRUE);
        // Waits until the action has run; PumpFrame then dispatches what closing the menu left.
        EXPECT_TRUE(PumpUntil(m_pFrame->m_hWnd, [&] { return bLooked; }));
        PumpFrame(m_pFrame->m_hWnd);

        // The menu bar still opens its menus, for their entries to be rearranged.
        CXTPControl* pFile = m_pFrame->GetMenuBar()->GetControls()->GetAt(0);
        CPoint ptFile = pFile->GetRect().CenterPoint();
        m_pFrame->GetMenuBar()->ClientToScreen(&ptFile);
        SendClick(ptFile);
        PumpFrame(m_pFrame->m_hWnd);
        // The menu bar's title becomes the drag control while its menu opens, so the menu's
        // entries can be rearranged.
        pMenuDragged = Bars()->GetDragControl();
        bFileOpen = pFile->GetCommandBar()->IsTrackingMode();
        Bars()->ClosePopups();
    });
    // These results are checked only after Run, once the sheet has closed.
    EXPECT_EQ(m_pFrame->GetMenuBar()->GetControls()->GetAt(0), pMenuDragged);
    EXPECT_TRUE(bFileOpen) << "the menu bar's click opened its menu";
    EXPECT_EQ(1, nPresses) << "the click on the client area was swallowed";
    EXPECT_EQ(Button(1), pDragged) << "the press on the toolbar reached it";
    EXPECT_TRUE(bMenuOpen) << "the right click opened the context menu";
    view.DestroyWindow();
}

TEST_F(CustomizeContextMenuTest, WithTheSheetOpenAMenusEntryIsDraggedOntoTheMenuBar)
{
    std::vector<int> titleIds, menuIds;
    BOOL bOpened = FALSE;
    Run([&](CXTPCustomizeSheet& sheet) {
        ShowBesideTheFrame(sheet);
        CXTPMenuBar* pMenuBar = m_pFrame->GetMenuBar();
        CXTPControl* pFile = pMenuBar->GetControls()->GetAt(0);
        CPoint ptFile = pFile->GetRect().CenterPoint();
        pMenuBar->ClientToScreen(&ptFile);
        SendClick(ptFile);
        PumpFrame(m_pFrame->m_hWnd);
        CXTPCommandBar* pMenu = pFile->GetCommandBar();
        bOpened = pMenu->IsTrackingMode();
        // If the menu did not open, the callback stops here; the check after Run reports it.
        if (!bOpened)
            return;

        // "Apri" pressed in the open menu and released on the menu bar after its last title.
        CXTPControl* pOpen = pMenu->GetControls()->FindControl(ID_FT_OPEN);
        ASSERT_NE(nullptr, pOpen);
        CPoint ptFrom = pOpen->GetRect().CenterPoint();
        pMenu->ClientToScreen(&ptFrom);
        CXTPControls* pTitles = pMenuBar->GetControls();
        // The drop point is 2 px inside the right edge of the menu bar's last title, so the entry
        // lands after it.
        CRect rcLast = pTitles->GetAt(pTitles->GetCount() - 1)->GetRect();
        CPoint ptTo(rcLast.right - 2, rcLast.CenterPoint().y);
        pMenuBar->ClientToScreen(&ptTo);
        // Real input: a press on "Apri", a move 20 px to the right, a move to the target, and a
        // release there. PumpFrame then dispatches what the gesture queued.
        SendMouseButton(ptFrom, MOUSEEVENTF_LEFTDOWN);
        SendMouseMove(CPoint(ptFrom.x + 20, ptFrom.y));
        SendMouseMove(ptTo);
        SendMouseButton(ptTo, MOUSEEVENTF_LEFTUP);
        PumpFrame(m_pFrame->m_hWnd);
        for (int i = 0; i < pTitles->GetCount(); i++)
            titleIds.push_back(pTitles->GetAt(i)->GetID());
        for (int i = 0; i < pMenu->GetControls()->GetCount(); i++)
            menuIds.push_back(pMenu->GetControls()->GetAt(i)->GetID());
        Bars()->ClosePopups();
    });
    ASSERT_TRUE(bOpened) << "the menu opened in customise mode";
    ASSERT_FALSE(titleIds.empty());
    EXPECT_EQ(ID_FT_OPEN, titleIds.back()) << "placed after the last title";
    // "Apri" is no longer in the menu, so dragging between bars moves the entry, while a drag from
    // the commands page copies it.
    EXPECT_EQ(menuIds.end(), std::find(menuIds.begin(), menuIds.end(), ID_FT_OPEN)) << "moved out of the menu";
}
