// The menu bar on an MDI frame: it shows the menu of the active document window's type and keeps each type's
// customised controls, keeps the frame without a Windows menu, shows a maximised window's system menu and window
// buttons, and shows or hides controls tied to document types.
#include "FrameTestSupport.h"
#include "MenuBarMdiTestRes.h"
#include "PropExchangeStores.h"
#include "support/MessageBoxRecorder.h"

#include "platform/mfc/afxdoc.h"
#include "platform/mfc/afxdoctempl.h"
#include "platform/mfc/afxmdi.h"
#include "platform/mfc/afxview.h"
#include "ui/commandbars/XTPMenuBar.h"
#include "ui/commandbars/XTPPopupShadows.h"
#include "ui/themes/BarThemeShadowed.h"
#include "ui/persist/PropExchangeRegistry.h"
#include "ui/persist/ResourceLoader.h"
#include "ui/uires.h"

#include <gtest/gtest.h>

#include <functional>

// A view that draws nothing, for a document window with a document.
class CMdiTestView : public CView
{
    // Dynamic creation lets MFC build this view from RUNTIME_CLASS through a CCreateContext. The
    // active-template test uses this to give a document window a view bound to a document.
    DECLARE_DYNCREATE(CMdiTestView)
protected:
    // Nothing is drawn. The tests need the view only as the window's active view, the link to its
    // document and template, never for what it paints.
    void OnDraw(CDC* /*pDC*/) override {}
};
IMPLEMENT_DYNCREATE(CMdiTestView, CView)

namespace
{
// An MDI frame that hosts command bars through the site base. The fixture builds one per frame and
// reaches its menu bar and command bars through it.
class CMdiBarsFrame : public CXTPCommandBarsSiteBase<CMDIFrameWnd>
{
public:
    // The frame has a customise command: each document type then keeps controls of its own.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
    {
        // Only the command notification of XTP_ID_CUSTOMIZE is reported as handled, and nothing is
        // done for it. Every other ID, and every other notification code for this ID, goes to the
        // base routing.
        if (nID == XTP_ID_CUSTOMIZE && nCode == static_cast<int>(CN_COMMAND))
            return TRUE;
        return CXTPCommandBarsSiteBase<CMDIFrameWnd>::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
};

// A document window of a type (its template id) with no document.
class CDocWindow : public CMDIChildWnd
{
public:
    // m_nIDHelp carries the template id. For a window with no document, GetActiveDocTemplate
    // reports this id, as the active-template test checks for the sheet window.
    explicit CDocWindow(UINT nTemplate) { m_nIDHelp = nTemplate; }
    // The icon the window gives for the system-menu control's first question.
    HICON m_hAnswerIcon = nullptr;

protected:
    // Message 0x483 is answered with m_hAnswerIcon when one is set. With none set it falls to the
    // default handling, so GetMDIChildIcon goes on to the small icon, then the big one, then the
    // system's.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == 0x483 && m_hAnswerIcon)
            return reinterpret_cast<LRESULT>(m_hAnswerIcon);
        return CMDIChildWnd::WindowProc(message, wParam, lParam);
    }
};

// WS_OVERLAPPEDWINDOW brings the caption and the minimise and maximise boxes. The maximised-window
// cases remove WS_MINIMIZEBOX from it to take the minimise button off the bar.
const DWORD kDocStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW;

// Each test gets a fresh frame whose menu bar starts from IDR_MDITEST_FRAME. It also gets two
// loaded menus that document windows of each type share by handle.
class MenuBarMdiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The menus are loaded before any window points at them through m_hMenuShared. They live
        // as fixture members, so they stay valid for every window of the test.
        ASSERT_TRUE(m_menuSheet.LoadMenu(IDR_MDITEST_SHEET));
        ASSERT_TRUE(m_menuText.LoadMenu(IDR_MDITEST_TEXT));
        MakeFrame();
    }
    void TearDown() override { CloseFrame(); }

    void MakeFrame()
    {
        m_pFrame = new CMdiBarsFrame;
        // The frame's resource id is also the id the bar falls back to when no document menu
        // applies, as GetCurrentMenuResource reports.
        ASSERT_TRUE(m_pFrame->Create(nullptr, L"Prova MDI", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 600, 420),
                                     nullptr, MAKEINTRESOURCEW(IDR_MDITEST_FRAME)));
        // The handle is kept apart so CloseFrame can check it with IsWindow, even when the frame
        // was already destroyed.
        m_hWndFrame = m_pFrame->m_hWnd;
        // Command bars must exist before SetMenu. SetMenu builds the bar's controls from the frame
        // resource, giving the kFrameMenu captions.
        ASSERT_TRUE(m_pFrame->InitCommandBars());
        m_pCommandBars = m_pFrame->GetCommandBars();
        m_pMenuBar = m_pCommandBars->SetMenu(L"Menu Bar", IDR_MDITEST_FRAME);
        ASSERT_NE(nullptr, m_pMenuBar);
        m_pFrame->RecalcLayout();
        // The later click and key tests need the frame in the foreground. On failure the message
        // shows which window holds the foreground instead.
        ASSERT_TRUE(BringToForeground(m_hWndFrame, m_hWndFrame)) << ::GetForegroundWindow();
        PumpFrame(m_hWndFrame);
    }
    void CloseFrame()
    {
        CMouseManager::GetThreadManager()->UntrackAll();
        // The IsWindow check makes a second call harmless. The loaded-state test closes the frame
        // itself, and then TearDown closes the remade one.
        if (::IsWindow(m_hWndFrame))
            m_pFrame->DestroyWindow();
        PumpFrame(nullptr);
    }

    // Returns nullptr when the child cannot be created. Each caller asserts against that before
    // using the window.
    CDocWindow* OpenDocument(UINT nTemplate, DWORD dwStyle = kDocStyle)
    {
        auto* pWindow = new CDocWindow(nTemplate);
        // Only the sheet id gets the sheet menu, and any other id gets the text menu.
        // m_hMenuShared is the menu the MDI frame asks for when this child becomes active.
        pWindow->m_hMenuShared = (nTemplate == IDR_MDITEST_SHEET ? m_menuSheet : m_menuText).GetSafeHmenu();
        // The child is created inside the frame's MDI client and becomes the active document. The
        // tests read the active template right after opening.
        if (!pWindow->Create(nullptr, L"Documento", dwStyle, CRect(0, 0, 240, 150), m_pFrame))
            return nullptr;
        // The pump lets the menu bar react to the new active child before the caller checks the
        // captions.
        PumpFrame(m_hWndFrame);
        return pWindow;
    }
    // A document window that becomes active gives the frame the menu of its type.
    void Activate(CDocWindow* pWindow)
    {
        pWindow->MDIActivate();
        PumpFrame(m_hWndFrame);
    }
    // The captions of the menu bar's own controls (without the window's temporary ones).
    std::vector<CString> Captions() const
    {
        std::vector<CString> captions;
        CXTPControls* pControls = m_pMenuBar->GetControls();
        // Temporary controls are skipped. They are the system-menu control and the window buttons
        // a maximised child adds, which TemporaryIds lists instead.
        for (int i = 0; i < pControls->GetCount(); i++)
            if (!pControls->GetAt(i)->IsTemporary())
                captions.push_back(pControls->GetAt(i)->GetCaption());
        return captions;
    }
    // The IDs of the controls the bar adds on its own, in bar order. The list is empty whenever no
    // document window is maximised.
    std::vector<int> TemporaryIds() const
    {
        std::vector<int> ids;
        CXTPControls* pControls = m_pMenuBar->GetControls();
        for (int i = 0; i < pControls->GetCount(); i++)
            if (pControls->GetAt(i)->IsTemporary())
                ids.push_back(pControls->GetAt(i)->GetID());
        return ids;
    }

    // Reached by pointer while the frame lives. After destruction only m_hWndFrame is checked.
    CMdiBarsFrame* m_pFrame = nullptr;
    HWND m_hWndFrame = nullptr;
    CXTPCommandBars* m_pCommandBars = nullptr;
    CXTPMenuBar* m_pMenuBar = nullptr;
    // Loaded in SetUp and shared by every document window of their type through m_hMenuShared.
    CMenu m_menuSheet, m_menuText;
};

// Expected captions of the bar's own controls. The three menus differ only in their middle entry,
// so a wrong switch shows up there.
const std::vector<CString> kFrameMenu = {L"&File", L"&Visualizza", L"F&inestra"};
const std::vector<CString> kSheetMenu = {L"&File", L"&Tabella", L"F&inestra"};
const std::vector<CString> kTextMenu = {L"&File", L"Te&sto", L"F&inestra"};
}

TEST_F(MenuBarMdiTest, EachDocumentTypeShowsItsMenuAndKeepsTheUsersChangesToIt)
{
    // Before any document opens, the bar shows the frame menu and the frame itself carries no
    // Windows menu.
    EXPECT_EQ(kFrameMenu, Captions());
    EXPECT_EQ(nullptr, ::GetMenu(m_hWndFrame));

    CDocWindow* pSheet = OpenDocument(IDR_MDITEST_SHEET);
    ASSERT_NE(nullptr, pSheet);
    EXPECT_EQ(IDR_MDITEST_SHEET, m_pCommandBars->GetActiveDocTemplate());
    EXPECT_EQ(kSheetMenu, Captions());
    EXPECT_EQ(nullptr, ::GetMenu(m_hWndFrame)) << "the frame's Windows menu stays away";
    // The user takes "Tabella" off the sheet's menu.
    m_pMenuBar->GetControls()->Remove(1);

    // The text window becomes active, so the bar switches to the text menu. The sheet's changed
    // controls are set aside under the sheet template.
    CDocWindow* pText = OpenDocument(IDR_MDITEST_TEXT);
    ASSERT_NE(nullptr, pText);
    EXPECT_EQ(IDR_MDITEST_TEXT, m_pCommandBars->GetActiveDocTemplate());
    EXPECT_EQ(kTextMenu, Captions());

    // Back on the sheet, the bar restores the controls stored for it, with 'Tabella' still gone,
    // rather than rebuilding them from the resource.
    Activate(pSheet);
    EXPECT_EQ((std::vector<CString>{L"&File", L"F&inestra"}), Captions()) << "the sheet keeps the user's menu";
    EXPECT_TRUE(m_pMenuBar->GetControls()->IsChanged());

    // A stored menu that lost its original copy gets the document type's menu as its original, not the user's.
    Activate(pText);
    // This is done while the text window shows, so it affects the stored sheet copy and not the
    // controls on the bar.
    m_pMenuBar->GetDocMenus().at(IDR_MDITEST_SHEET)->SetOriginalControls(nullptr);
    Activate(pSheet);
    CXTPControls* pOriginal = m_pMenuBar->GetControls()->GetOriginalControls();
    ASSERT_NE(nullptr, pOriginal);
    ASSERT_EQ(3, pOriginal->GetCount());
    EXPECT_EQ(L"&Tabella", pOriginal->GetAt(1)->GetCaption());

    // No menu given: the frame's own.
    ::SendMessageW(m_pFrame->m_hWndMDIClient, WM_MDISETMENU, 0, 0);
    // With no menu given, the bar falls back to IDR_MDITEST_FRAME and shows the frame's captions.
    PumpFrame(m_hWndFrame);
    EXPECT_EQ(kFrameMenu, Captions());
    EXPECT_EQ(static_cast<UINT>(IDR_MDITEST_FRAME), m_pMenuBar->GetCurrentMenuResource());
    EXPECT_EQ(nullptr, ::GetMenu(m_hWndFrame));

    // A hidden menu bar gives the frame no Windows menu either.
    m_pMenuBar->SetVisible(FALSE);
    // While hidden, the bar does not take the text menu on activation: it keeps the frame menu it
    // had, and the frame still gets no Windows menu.
    Activate(pText);
    EXPECT_EQ(nullptr, ::GetMenu(m_hWndFrame));
    EXPECT_EQ(kFrameMenu, Captions());
}

TEST_F(MenuBarMdiTest, ResetAsksAndGivesTheActiveDocumentTypeItsMenuBack)
{
    CDocWindow* pSheet = OpenDocument(IDR_MDITEST_SHEET);
    ASSERT_NE(nullptr, pSheet);
    ASSERT_EQ(kSheetMenu, Captions());
    // Removing 'Tabella' leaves File and Finestra, the 'changed' captions the cases below expect.
    m_pMenuBar->GetControls()->Remove(1);
    // Another window of the program is active: the question still belongs to the frame.
    CWnd other;
    // A separate popup takes activation, so the prompt's owner cannot come from the active window.
    // It must still be the frame.
    ASSERT_TRUE(other.CreateEx(0, AfxRegisterWndClass(0), L"Altra", WS_POPUP | WS_VISIBLE, CRect(0, 0, 50, 50),
                               nullptr, 0));
    other.SetActiveWindow();
    ASSERT_EQ(other.m_hWnd, ::GetActiveWindow());
    const std::vector<CString> changed = {L"&File", L"F&inestra"};
    struct Case
    {
        int nAnswer;
        std::vector<CString> expected;
    } cases[] = {{IDCANCEL, changed}, {IDOK, kSheetMenu}};
    // Cancel comes first and keeps the user's menu. OK comes second and brings the sheet menu
    // back; in the other order the cancel case would have nothing changed to keep.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nAnswer);
        // The recorder answers the message box with the case's button and keeps its text, type and
        // owner for the checks.
        CMessageBoxRecorder recorder(c.nAnswer);
        m_pMenuBar->Reset();
        // Each Reset asks exactly once.
        ASSERT_EQ(1u, recorder.Count());
        EXPECT_EQ(CString(L"Annullare le modifiche apportate a 'Menu Bar' alla barra degli strumenti?"),
                  recorder.Last().text);
        EXPECT_EQ(static_cast<UINT>(MB_OKCANCEL | MB_ICONWARNING), recorder.Last().type);
        EXPECT_EQ(m_hWndFrame, recorder.Last().owner);
        EXPECT_EQ(c.expected, Captions());
    }
    other.DestroyWindow();
    // The other type's menu and the frame's own are as they were.
    CDocWindow* pText = OpenDocument(IDR_MDITEST_TEXT);
    ASSERT_NE(nullptr, pText);
    EXPECT_EQ(kTextMenu, Captions());
    Activate(pSheet);
    EXPECT_EQ(kSheetMenu, Captions());
}

TEST_F(MenuBarMdiTest, TheActiveTemplateIsTheDocumentsOrElseTheWindowsOwn)
{
    // With no document window, the frame's own id is the active template.
    EXPECT_EQ(IDR_MDITEST_FRAME, m_pCommandBars->GetActiveDocTemplate()) << "no document window";
    ASSERT_NE(nullptr, OpenDocument(IDR_MDITEST_SHEET));
    EXPECT_EQ(IDR_MDITEST_SHEET, m_pCommandBars->GetActiveDocTemplate()) << "a window without a document";

    // A window of the sheet's kind showing a document of the text template.
    CSingleDocTemplate textTemplate(IDR_MDITEST_TEXT, RUNTIME_CLASS(CDocument), RUNTIME_CLASS(CMDIChildWnd),
                                    RUNTIME_CLASS(CMdiTestView));
    // The document belongs to the text template while the window's own id says sheet. The result
    // shows which of the two wins.
    auto* pDocument = new CDocument;
    textTemplate.AddDocument(pDocument);
    // The context makes Create build a CMdiTestView bound to the document as the window's first
    // pane.
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CMdiTestView);
    context.m_pCurrentDoc = pDocument;
    auto* pWindow = new CDocWindow(IDR_MDITEST_SHEET);
    ASSERT_TRUE(pWindow->Create(nullptr, L"Testo", kDocStyle, CRect(0, 0, 240, 150), m_pFrame, &context));
    auto* pView = dynamic_cast<CView*>(pWindow->GetDlgItem(AFX_IDW_PANE_FIRST));
    ASSERT_NE(nullptr, pView);
    // The active view links the window to its document, and through it to the text template.
    pWindow->SetActiveView(pView);
    pWindow->MDIActivate();
    EXPECT_EQ(IDR_MDITEST_TEXT, m_pCommandBars->GetActiveDocTemplate());
    // The window goes while its template is still there.
    pWindow->MDIDestroy();
    PumpFrame(m_hWndFrame);
}

// A template of its own keeps this check apart from the frame's state.
TEST_F(MenuBarMdiTest, AfterLoadingTheBarShowsItsOwnMenuAndForgetsDocumentMenusLeftAsTheyWere)
{
    // With no document menus stored, restoring has nothing to do and reports that nothing was
    // restored.
    m_pMenuBar->RestoreMDIMenus();
    EXPECT_FALSE(m_pMenuBar->IsMDIMenusRestored()) << "no document menus stored";

    CDocWindow* pSheet = OpenDocument(IDR_MDITEST_SHEET);
    ASSERT_NE(nullptr, pSheet);
    // The sheet menu is changed before the text window opens, so it is stored under the sheet
    // template on the switch.
    m_pMenuBar->GetControls()->Remove(1);
    ASSERT_NE(nullptr, OpenDocument(IDR_MDITEST_TEXT));

    // Restoring puts the frame's own menu on the bar. Of the stored document menus, only the
    // changed sheet menu is kept; the text menu, as the program made it, is dropped.
    m_pMenuBar->RestoreMDIMenus();
    EXPECT_TRUE(m_pMenuBar->IsMDIMenusRestored());
    EXPECT_EQ(static_cast<UINT>(IDR_MDITEST_FRAME), m_pMenuBar->GetCurrentMenuResource());
    EXPECT_EQ(kFrameMenu, Captions());
    std::vector<UINT> stored;
    for (const auto& entry : m_pMenuBar->GetDocMenus())
        stored.push_back(entry.first);
    EXPECT_EQ(std::vector<UINT>{IDR_MDITEST_SHEET}, stored) << "only the customised sheet menu stays";

    // The kept sheet menu is still applied the next time a sheet window becomes active.
    Activate(pSheet);
    EXPECT_EQ((std::vector<CString>{L"&File", L"F&inestra"}), Captions());
}

TEST_F(MenuBarMdiTest, LoadedStateKeepsOnlyTheDocumentMenusTheUserChanged)
{
    ASSERT_NE(nullptr, OpenDocument(IDR_MDITEST_SHEET));
    m_pMenuBar->GetControls()->Remove(1);
    ASSERT_NE(nullptr, OpenDocument(IDR_MDITEST_TEXT));
    // The bars, controls included, are written through DoPropExchange. The frame is then closed
    // and rebuilt, so the load starts from a fresh bar.
    CArchiveBacking backing;
    CXTPCommandBarsExchangeParam param;
    param.bSerializeControls = TRUE;
    backing.Save([&](CXTPPropExchange* pPX) { m_pCommandBars->DoPropExchange(pPX, &param); });
    CloseFrame();

    // Loaded while a text document shows its menu.
    MakeFrame();
    CDocWindow* pText = OpenDocument(IDR_MDITEST_TEXT);
    ASSERT_NE(nullptr, pText);
    // The state is loaded while the text window is active. Afterwards the bar shows the frame's
    // menu, and only the changed sheet menu is stored.
    backing.Load([&](CXTPPropExchange* pPX) { m_pCommandBars->DoPropExchange(pPX, &param); });
    EXPECT_TRUE(m_pMenuBar->IsMDIMenusRestored());
    EXPECT_EQ(kFrameMenu, Captions());
    std::vector<UINT> stored;
    for (const auto& entry : m_pMenuBar->GetDocMenus())
        stored.push_back(entry.first);
    EXPECT_EQ(std::vector<UINT>{IDR_MDITEST_SHEET}, stored) << "the text menu was as the program made it";
    // A new sheet window picks up the loaded sheet menu without 'Tabella'.
    ASSERT_NE(nullptr, OpenDocument(IDR_MDITEST_SHEET));
    EXPECT_EQ((std::vector<CString>{L"&File", L"F&inestra"}), Captions());
    // The text window, active again, shows its resource menu, since none was stored for it.
    Activate(pText);
    EXPECT_EQ(kTextMenu, Captions());
}

TEST_F(MenuBarMdiTest, SavingTheBarsLeavesTheDocumentsMenuShowing)
{
    // The registry key the app's profile writes under. It is deleted at the end of the test.
    const LPCTSTR kCompany = L"QuarzelTestsMenuBarMdi";
    // The CWinApp object gives SaveBarState an application profile to write to under the key set
    // next.
    CWinApp app(L"ProvaMenuMdi");
    app.SetRegistryKey(kCompany);
    ASSERT_NE(nullptr, OpenDocument(IDR_MDITEST_SHEET));
    m_pMenuBar->GetControls()->Remove(1);
    ASSERT_NE(nullptr, OpenDocument(IDR_MDITEST_TEXT));
    // The saved bars carry the menu bar's own menu; the document's menu is the one shown afterwards.
    const std::vector<std::function<void()>> saves = {
        [&] { m_pCommandBars->SaveBarState(L"CommandBars"); },
        [&] {
            CArchiveBacking backing;
            CXTPCommandBarsExchangeParam param;
            param.bSerializeControls = TRUE;
            backing.Save([&](CXTPPropExchange* pPX) { m_pCommandBars->DoPropExchange(pPX, &param); });
        }};
    // Each way of saving in turn. After each one the text menu and its resource must still be on
    // the bar, and the frame must still have no Windows menu.
    for (size_t i = 0; i < saves.size(); i++) {
        saves[i]();
        PumpFrame(m_hWndFrame);
        EXPECT_EQ(kTextMenu, Captions()) << "save " << i;
        EXPECT_EQ(static_cast<UINT>(IDR_MDITEST_TEXT), m_pMenuBar->GetCurrentMenuResource()) << "save " << i;
        EXPECT_EQ(nullptr, ::GetMenu(m_hWndFrame)) << "save " << i;
    }
    // Removes the tree SaveBarState wrote under HKEY_CURRENT_USER.
    AfxDelRegTreeHelper(HKEY_CURRENT_USER, CString(L"Software\\") + kCompany);
}

TEST_F(MenuBarMdiTest, AfterPrintPreviewTheMenuBarShowsTheActiveDocumentsMenu)
{
    ASSERT_NE(nullptr, OpenDocument(IDR_MDITEST_SHEET));
    CDocWindow* pText = OpenDocument(IDR_MDITEST_TEXT);
    ASSERT_NE(nullptr, pText);
    CDocWindow* pSheet = OpenDocument(IDR_MDITEST_SHEET);
    ASSERT_NE(nullptr, pSheet);
    // Entering preview hides the menu bar.
    m_pCommandBars->OnSetPreviewMode(TRUE);
    EXPECT_FALSE(m_pMenuBar->IsVisible());
    // Another document comes to the front while the preview hides the menu bar.
    Activate(pText);
    // Leaving preview must show the text window's menu, active since the preview, not the sheet
    // window's that was active when preview began.
    m_pCommandBars->OnSetPreviewMode(FALSE);
    PumpFrame(m_hWndFrame);
    EXPECT_TRUE(m_pMenuBar->IsVisible());
    EXPECT_EQ(kTextMenu, Captions());
    EXPECT_EQ(nullptr, ::GetMenu(m_hWndFrame));
}

TEST(MenuBarDocTemplateTest, TheTemplateBitFollowsTheTypesAControlIsShownOrHiddenFor)
{
    // Per the cases, the template bit is set when nTemplate is excluded, or when the assigned set
    // is not empty and lacks nTemplate. With both sets empty the incoming bit stays. Other bits
    // pass through: kWrap with assigned {7} and template 8 gives kWrap | kTemplate.
    const DWORD kTemplate = xtpHideDocTemplate, kWrap = xtpHideWrap;
    struct CASE
    {
        DWORD dwHideFlags;
        std::set<UINT> assigned, excluded;
        UINT nTemplate;
        DWORD dwExpected;
    } cases[] = {
        {0, {}, {}, 7, 0},                              // tied to no type
        {kTemplate, {}, {}, 7, kTemplate},              // nothing to decide: the bit stays
        {0, {7, 8}, {}, 8, 0},                          // shown for the active type
        {kWrap, {7}, {}, 8, kWrap | kTemplate},         // assigned elsewhere; other reasons stay
        {kTemplate | kWrap, {8}, {}, 8, kWrap},
        {0, {}, {8}, 8, kTemplate},                     // hidden for the active type
        {kTemplate, {}, {7}, 8, 0},
        {0, {8}, {8}, 8, kTemplate},                    // excluded wins over assigned
    };
    for (const CASE& c : cases)
        EXPECT_EQ(c.dwExpected, GetDocTemplateHideFlags(c.dwHideFlags, c.assigned, c.excluded, c.nTemplate))
            << "flags " << c.dwHideFlags << ", template " << c.nTemplate;
}

TEST_F(MenuBarMdiTest, ControlsTiedToADocumentTypeShowWithItsWindow)
{
    // A toolbar with three buttons. Sort is shown only for the sheet type, font is hidden for it,
    // and new is tied to no type.
    CXTPToolBar* pToolBar = m_pCommandBars->Add(L"Standard", xtpBarTop);
    ASSERT_NE(nullptr, pToolBar);
    CXTPControls* pControls = pToolBar->GetControls();
    CXTPControl* pSort = pControls->Add(xtpControlButton, ID_MT_SORT);
    CXTPControl* pFont = pControls->Add(xtpControlButton, ID_MT_FONT);
    CXTPControl* pNew = pControls->Add(xtpControlButton, ID_MT_NEW);
    pSort->GetDocTemplatesAssigned().insert(IDR_MDITEST_SHEET);
    pFont->GetDocTemplatesExcluded().insert(IDR_MDITEST_SHEET);
    m_pFrame->RecalcLayout();
    PumpFrame(m_hWndFrame);

    struct STEP
    {
        UINT nTemplate;
        BOOL bSortShown, bFontShown;
    } steps[] = {{IDR_MDITEST_SHEET, TRUE, FALSE}, {IDR_MDITEST_TEXT, FALSE, TRUE}, {IDR_MDITEST_SHEET, TRUE, FALSE}};
    // One window per type. Each is opened the first time its step comes and activated afterwards,
    // so the third step returns to the existing sheet window.
    CDocWindow* windows[2] = {};
    int nFirstLeft = -1;
    for (const STEP& step : steps) {
        CDocWindow*& pWindow = windows[step.nTemplate == IDR_MDITEST_SHEET ? 0 : 1];
        if (!pWindow)
            pWindow = OpenDocument(step.nTemplate);
        else
            Activate(pWindow);
        ASSERT_NE(nullptr, pWindow);
        // The bar's command update runs after each switch, and the visibility is read after it.
        pToolBar->OnUpdateCmdUI(TRUE);
        EXPECT_EQ(step.bSortShown, pSort->IsVisible()) << step.nTemplate;
        EXPECT_EQ(step.bFontShown, pFont->IsVisible()) << step.nTemplate;
        EXPECT_TRUE(pNew->IsVisible());
        // The bar laid itself out again: the first control shown takes the first place.
        int nLeft = (step.bSortShown ? pSort : pFont)->GetRect().left;
        if (nFirstLeft < 0)
            nFirstLeft = nLeft;
        EXPECT_EQ(nFirstLeft, nLeft) << step.nTemplate;
    }
}

TEST_F(MenuBarMdiTest, AMaximisedWindowShowsItsSystemMenuAndWindowButtonsInTheBar)
{
    struct CASE
    {
        DWORD dwStyle, dwBarFlags;
        std::vector<int> expected;
    } cases[] = {
        {kDocStyle, xtpFlagAddMDISysPopup,
         {XTP_ID_MENUBAR_SYSMENU, XTP_ID_MENUBAR_MINIMIZE, XTP_ID_MENUBAR_RESTORE, XTP_ID_MENUBAR_CLOSE}},
        {kDocStyle & ~WS_MINIMIZEBOX, 0, {XTP_ID_MENUBAR_RESTORE, XTP_ID_MENUBAR_CLOSE}},
        {kDocStyle, xtpFlagHideClose | xtpFlagHideMaximizeBox, {XTP_ID_MENUBAR_MINIMIZE}},
    };
    // Every flag the cases use. Each case sets its own flags and clears the rest, so no case's
    // flags carry into the next.
    const DWORD dwAll = xtpFlagAddMDISysPopup | xtpFlagHideClose | xtpFlagHideMaximizeBox;
    for (const CASE& c : cases) {
        m_pMenuBar->ModifyFlags(c.dwBarFlags, dwAll & ~c.dwBarFlags);
        CDocWindow* pWindow = OpenDocument(IDR_MDITEST_SHEET, c.dwStyle);
        ASSERT_NE(nullptr, pWindow);
        HWND hWnd = pWindow->m_hWnd;
        // A child that is not maximised adds no temporary controls.
        EXPECT_TRUE(TemporaryIds().empty());

        ::SendMessageW(m_pFrame->m_hWndMDIClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(hWnd), 0);
        PumpFrame(m_hWndFrame);
        // From the cases: the system menu comes only with xtpFlagAddMDISysPopup. Minimise comes
        // unless the style lacks WS_MINIMIZEBOX, restore unless xtpFlagHideMaximizeBox, and close
        // unless xtpFlagHideClose, in that order.
        EXPECT_EQ(c.expected, TemporaryIds()) << "style " << c.dwStyle << ", flags " << c.dwBarFlags;
        EXPECT_EQ(nullptr, ::GetMenu(m_hWndFrame));

        ::SendMessageW(m_pFrame->m_hWndMDIClient, WM_MDIRESTORE, reinterpret_cast<WPARAM>(hWnd), 0);
        PumpFrame(m_hWndFrame);
        EXPECT_TRUE(TemporaryIds().empty()) << "restored: the controls went";
        // Each case uses its own window, destroyed before the next case opens one.
        pWindow->MDIDestroy();
        PumpFrame(m_hWndFrame);
    }
}

TEST_F(MenuBarMdiTest, TheSystemMenuControlCarriesTheWindowsIconAndCommands)
{
    m_pMenuBar->ModifyFlags(xtpFlagAddMDISysPopup, 0);
    CDocWindow* pWindow = OpenDocument(IDR_MDITEST_SHEET);
    ASSERT_NE(nullptr, pWindow);
    ::SendMessageW(m_pFrame->m_hWndMDIClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(pWindow->m_hWnd), 0);
    PumpFrame(m_hWndFrame);
    // With xtpFlagAddMDISysPopup, the system-menu control is the first control on the bar.
    auto* pSysMenu = dynamic_cast<CXTPMenuBarSysMenuControl*>(m_pMenuBar->GetControls()->GetAt(0));
    ASSERT_NE(nullptr, pSysMenu);
    HMENU hSysMenu = ::GetSystemMenu(pWindow->m_hWnd, FALSE);
    EXPECT_EQ(hSysMenu, pSysMenu->GetMDISysMenu());
    // The control takes the small-icon size, 16 by 16.
    EXPECT_EQ(CSize(16, 16), pSysMenu->GetRect().Size());
    ASSERT_NE(nullptr, pSysMenu->GetIcon());

    // Every command of the system menu, with its state, default and prompt.
    CXTPControls* pItems = pSysMenu->GetCommandBar()->GetControls();
    // nItems counts the entries with a non-zero ID and is also the index into the popup's
    // controls, which must follow the menu in order.
    int nItems = 0;
    for (int i = 0; i < ::GetMenuItemCount(hSysMenu); i++) {
        UINT nId = ::GetMenuItemID(hSysMenu, i);
        if (nId == 0)
            continue;
        CXTPControl* pItem = pItems->GetAt(nItems++);
        ASSERT_NE(nullptr, pItem);
        EXPECT_EQ(static_cast<int>(nId), pItem->GetID());
        // Grayed or disabled entries must come out as disabled controls.
        BOOL bGrey = (::GetMenuState(hSysMenu, static_cast<UINT>(i), MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED)) != 0;
        EXPECT_EQ(!bGrey, pItem->GetEnabled()) << nId;
        // Only the entry at the menu's default position is the default item, and disabled entries
        // may be the default.
        EXPECT_EQ(static_cast<int>(::GetMenuDefaultItem(hSysMenu, TRUE, GMDI_USEDISABLED)) == i,
                  pItem->IsDefaultItem())
            << nId;
        CString strPrompt;
        // The prompt id follows from the command. For example, SC_CLOSE, 0xF060, gives (0xF060 -
        // 0xF000) / 16 + 0xEF00 = 0xEF06.
        XTPGetResourceLoader()->LoadString(&strPrompt, (nId - 0xF000) / 16 + 0xEF00);
        EXPECT_EQ(strPrompt, pItem->GetDescription()) << nId;
    }
    // No extra controls beyond the menu's commands.
    EXPECT_EQ(nItems, pItems->GetCount());
    CXTPControl* pClose = pItems->FindControl(SC_CLOSE);
    ASSERT_NE(nullptr, pClose);
    EXPECT_EQ(L"Chiude la finestra attiva e chiede di salvare i documenti", pClose->GetDescription());
}

TEST_F(MenuBarMdiTest, TheSystemMenusIconCastsNoShadowBesideItsPopup)
{
    // Shadows are switched on for the test. The previous source is put back at the end.
    auto pfnOld = CXTPPopupShadows::SetDropShadowSource([]() -> BOOL { return TRUE; });
    // The command bars take a painter that draws popup shadows.
    m_pCommandBars->SetPaintManager(new CXTPBarThemeShadowed);
    m_pMenuBar->ModifyFlags(xtpFlagAddMDISysPopup, 0);
    CDocWindow* pWindow = OpenDocument(IDR_MDITEST_SHEET);
    ASSERT_NE(nullptr, pWindow);
    ::SendMessageW(m_pFrame->m_hWndMDIClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(pWindow->m_hWnd), 0);
    PumpFrame(m_hWndFrame);
    ASSERT_EQ(XTP_ID_MENUBAR_SYSMENU, m_pMenuBar->GetControls()->GetAt(0)->GetID());

    // The strips of each open popup: its own two, and two more for a menu title beside it.
    const size_t expected[] = {2, 4};
    // Index 0 opens the system menu's popup and index 1 the first menu title's. Their strips are
    // counted by owner bar.
    for (int nIndex : {0, 1}) {
        m_pMenuBar->SetTrackingMode(1, FALSE, TRUE);
        m_pMenuBar->SetPopuped(nIndex, TRUE);
        CXTPCommandBar* pPopup = m_pMenuBar->GetControls()->GetAt(nIndex)->GetCommandBar();
        ASSERT_TRUE(pPopup && pPopup->IsTrackingMode()) << nIndex;
        size_t nStrips = 0;
        for (CPopupShadowWnd* pStrip : CXTPPopupShadows::GetInstance()->GetStrips())
            nStrips += pStrip->GetOwnerBar() == pPopup ? 1 : 0;
        EXPECT_EQ(expected[nIndex], nStrips) << nIndex;
        // Tracking ends, and the pump lets the popup and its strips go before the next index
        // opens.
        m_pMenuBar->SetTrackingMode(0, TRUE, FALSE);
        PumpFrame(m_hWndFrame);
    }
    CXTPPopupShadows::SetDropShadowSource(pfnOld);
}

TEST(MenuBarMdiIconTest, TheChildsIconIsTheFirstItGives)
{
    // A plain MDI frame, without command bars and hidden, is enough to host the child whose icon
    // is asked.
    auto* pFrame = new CMDIFrameWnd;
    ASSERT_TRUE(pFrame->Create(nullptr, L"Icone", WS_OVERLAPPEDWINDOW, CRect(40, 40, 400, 300)));
    HICON hAnswer = ::LoadIconW(nullptr, IDI_QUESTION), hSmall = ::LoadIconW(nullptr, IDI_WARNING),
          hBig = ::LoadIconW(nullptr, IDI_ERROR);
    struct CASE
    {
        HICON hAnswer, hSmall, hBig, hExpected;
    } cases[] = {
        {hAnswer, hSmall, hBig, hAnswer},
        {nullptr, hSmall, hBig, hSmall},
        {nullptr, nullptr, hBig, hBig},
        {nullptr, nullptr, nullptr, ::LoadIconW(nullptr, IDI_WINLOGO)},
    };
    for (const CASE& c : cases) {
        auto* pWindow = new CDocWindow(IDR_MDITEST_SHEET);
        ASSERT_TRUE(pWindow->Create(nullptr, L"Documento", kDocStyle, CRect(0, 0, 200, 100), pFrame));
        pWindow->m_hAnswerIcon = c.hAnswer;
        pWindow->SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(c.hSmall));
        pWindow->SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(c.hBig));
        // The order the cases show: the window's answer to 0x483 first, then its small icon, then
        // its big icon, and finally the system's IDI_WINLOGO.
        EXPECT_EQ(c.hExpected, GetMDIChildIcon(pWindow->m_hWnd));
        // Each case uses a fresh child, so icons set by one case never reach the next.
        pWindow->MDIDestroy();
    }
    pFrame->DestroyWindow();
    PumpFrame(nullptr);
}

TEST_F(MenuBarMdiTest, TheCloseButtonOfAMaximisedWindowClosesItByMouse)
{
    CDocWindow* pWindow = OpenDocument(IDR_MDITEST_SHEET);
    ASSERT_NE(nullptr, pWindow);
    HWND hWnd = pWindow->m_hWnd;
    ::SendMessageW(m_pFrame->m_hWndMDIClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(hWnd), 0);
    PumpFrame(m_hWndFrame);
    // The close button exists only while the child is maximised.
    CXTPControl* pClose = m_pMenuBar->GetControls()->FindControl(XTP_ID_MENUBAR_CLOSE);
    ASSERT_NE(nullptr, pClose);
    CPoint pt = pClose->GetRect().CenterPoint();
    m_pMenuBar->ClientToScreen(&pt);
    // The click is real input, so the point must hit the menu bar window itself and not a window
    // over it.
    ASSERT_EQ(m_pMenuBar->m_hWnd, ::WindowFromPoint(pt));

    SendClick(pt);
    // The window closes through the message loop, so the test pumps until the handle is no longer
    // a window.
    EXPECT_TRUE(PumpUntil(m_hWndFrame, [&] { return !::IsWindow(hWnd); })) << "the window closed";
    PumpFrame(m_hWndFrame);
    // With no maximised child left, the bar drops all its temporary controls.
    EXPECT_TRUE(TemporaryIds().empty()) << "no maximised window: no window buttons";
}
