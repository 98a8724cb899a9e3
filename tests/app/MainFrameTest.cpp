/*
 * Tests the application's main frame through its commands, its views, its start-up tasks, its
 * saved layout and real mouse and keyboard input. MainFrameTest prepares a program folder, an
 * archive, a four-node tree and four text documents, and CreateFrame builds the frame while
 * recording the start-up message boxes and dialogs. Each test then sends commands or input and
 * checks the view left in the frame, the recorded messages and dialogs, the targets handed to the
 * shell or the mail program, or the registry. Fake shell and mail handlers write into globals and
 * are restored after use. FrameProfileTest adds a registry profile of its own, and
 * MainFrameInputTest and FrameInputTest show the frame topmost so that injected input reaches it.
 */
#include "ProgramCommands.h"
#include "ProgramFolder.h"

#include "app/EmptyView.h"
#include "app/MainFrm.h"
#include "app/SplashWnd.h"
#include "data/SetSettings.h"
#include "dialogs/DlgExtraImpCon.h"
#include "forms/DataView.h"
#include "views/FormTable.h"
#include "views/ViewDatiEnte.h"
#include "import/DlgImportOptions.h"
#include "platform/mfc/afxdoctempl.h"
#include "platform/mfc/afxfiledlg.h"
#include "platform/mfc/afxmapi.h"
#include "platform/mfc/afxshell.h"
#include "reports/DlgPrint.h"
#include "reports/DlgPrintRel.h"
#include "reports/DlgRappControlli.h"
#include "reports/ViewTxInput.h"
#include "reports/ViewTxPrint.h"
#include "resource.h"
#include "support/MessageBoxRecorder.h"
#include "support/ModalDialogDriver.h"
#include "support/RealInput.h"
#include "ui/commandbars/XTPHookManager.h"
#include "ui/commandbars/XTPMenuBar.h"
#include "ui/commandbars/XTPPopupBar.h"
#include "ui/commandbars/XTPToolBar.h"
#include "ui/themes/TipContext.h"
#include "ui/docking/DockingPane.h"
#include "ui/docking/DockingPaneAutoHidePanel.h"
#include "ui/docking/DockingPaneAutoHideWnd.h"
#include "ui/docking/DockingPaneSplitterContainer.h"
#include "util/MessageText.h"
#include "util/PathUtil.h"
#include "util/ZipReader.h"

#include <functional>
#include <set>
#include <vector>

namespace {

// A data view that counts its loads and holds unsaved changes on request.
class CTestDataView : public CView, public CDataView
{
    // The DYNCREATE pair lets SwitchView build this view from RUNTIME_CLASS(CTestDataView) alone,
    // with no instance made by the test.
    DECLARE_DYNCREATE(CTestDataView)
public:
    void OnDraw(CDC*) override {}
    // Counts every call and keeps its own clone of the item, so the caller's CTextID on the stack
    // may go out of scope. A null item clears the held one. The answer is m_bLoads, so a test can
    // make a switch fail by setting it FALSE.
    BOOL LoadData(const CRecordID* pItem) override
    {
        ++m_nLoads;
        m_pItem.reset(pItem ? pItem->Clone() : nullptr);
        return m_bLoads;
    }
    // Answers the clone from the last LoadData: null before any load and after a load with a null
    // item. The same-class test compares it with the second item to prove the reload.
    const CRecordID* GetRecordID() const override { return m_pItem.get(); }
    // Always succeeds and clears the modified flag, so a Yes at the save question leaves nothing
    // to ask about. The count lets a test prove that Cancel saved nothing.
    BOOL SaveData() override
    {
        ++m_nSaves;
        SetModified(FALSE);
        return TRUE;
    }

    // Two switches to this class give 2 when the frame reuses the view and calls LoadData again
    // instead of creating a new one.
    int m_nLoads = 0;
    int m_nSaves = 0;
    // What LoadData answers. Setting it FALSE makes SwitchView answer FALSE, as the same-class
    // test checks.
    BOOL m_bLoads = TRUE;
    // Owns the clone taken in LoadData, independent of the caller's item.
    std::unique_ptr<CRecordID> m_pItem;
};

// CView is named as the base class for the runtime class information that the frame's IsKindOf
// checks rely on.
IMPLEMENT_DYNCREATE(CTestDataView, CView)

// The main frame, hidden, on a program folder with a small tree and an archive with the centre Rossi.
class MainFrameTest : public CProgramFolderTest
{
protected:
    // The order matters: the base class prepares the program folder, the archive exists before
    // StartApp, and the database must open before the tree table can be rewritten.
    void SetUp() override
    {
        CProgramFolderTest::SetUp();
        MakeArchive(200);
        CTheApp& app = StartApp();
        ASSERT_TRUE(app.OpenDatabase());
        CADOConnection& prog = app.GetProgConnection();
        // The tree table is emptied and filled with four known nodes. The third column is
        // [idFratello], as the later UPDATEs show. Node 1's second column names 11, and 11's
        // sibling is 12, so 11 and 12 sit under 1, and node 2 follows node 1.
        Execute(prog, L"DELETE FROM [Albero]");
        Execute(prog, L"INSERT INTO [Albero] VALUES (1, 11, 2, -1, '1', 'Controllo', NULL, NULL)");
        // Leaves 11 and 2 name the documents written below, so selecting them shows a report. Leaf
        // 12 names none: it is the form that tells the user it awaits its rules.
        Execute(prog, L"INSERT INTO [Albero] VALUES (11, NULL, 12, 1, '1.1', 'Consuntivi', 'Cons.txd', NULL)");
        Execute(prog, L"INSERT INTO [Albero] VALUES (12, NULL, NULL, 1, '2.1', 'Modello MON/1', NULL, NULL)");
        Execute(prog, L"INSERT INTO [Albero] VALUES (2, NULL, NULL, 2, '4.1', 'Circolare', 'Circ.txd', NULL)");
        // The documents the tree, the menu and the first start open, each with a reference to the archive.
        ::CreateDirectoryW(app.GetDocDir(), nullptr);
        // The names match the tree's documents, the regulations text that the first start shows
        // and the circular command. Each file holds one field reference, which the report views
        // fill from the archive, so tests look for "Imposte 2003: 100,00".
        for (LPCTSTR pszName : {L"Cons.txd", L"Circ.txd", L"Normativa.txd", L"Circolare0808.txd"}) {
            CTextDocument doc;
            doc.AppendText(L"Imposte 2003: $[L:V;T:Entrate;R:2101;F:Anno1]$\r", CTextCharFormat());
            doc.Save(CombinePath(app.GetDocDir(), pszName), txdFormatOwn);
        }
    }

    // The check uses the saved HWND, not m_pFrame. Tests that closed the frame with WM_CLOSE have
    // destroyed it, so the pointer may no longer be valid while the handle is then simply not a
    // window.
    void TearDown() override
    {
        if (m_pFrame && ::IsWindow(m_hFrame))
            m_pFrame->DestroyWindow();
        // The application's main window pointer is cleared before the base tear-down, because the
        // frame it named is gone or about to go.
        if (m_pApp)
            m_pApp->m_pMainWnd = nullptr;
        CProgramFolderTest::TearDown();
    }

    // The frame as the template makes it, its start-up tasks run (today's update question answered as given, No
    // at first; the dialogs they open closed and recorded).
    void CreateFrame()
    {
        // The recorder answers with m_nStartupAnswer and lives until PumpMessages has run the
        // posted start-up tasks. If the tasks ran after this scope, their message boxes would go
        // unrecorded and unanswered.
        CMessageBoxRecorder messages(m_nStartupAnswer);
        // Cleared here because tests that loop or restart call CreateFrame more than once.
        m_startupDialogs.clear();
        // Every start-up dialog is recorded by its runtime class name and ended with IDCANCEL, so
        // no dialog waits for a user.
        CModalDialogDriver driver([this](CDialog& dialog) -> INT_PTR {
            m_startupDialogs.push_back(dialog.GetRuntimeClass()->m_lpszClassName);
            return IDCANCEL;
        });
        // m_clock stays an empty function unless the test set it before this call; the tests that
        // depend on today's date set it first.
        m_pFrame = CreateMainFrame(*m_pApp, m_clock);
        ASSERT_NE(nullptr, m_pFrame);
        // Kept apart from m_pFrame so that TearDown and the close tests can ask IsWindow after the
        // frame object itself may have been deleted.
        m_hFrame = m_pFrame->GetSafeHwnd();
        // Runs the start-up tasks the frame posted while the recorder and the driver above still
        // catch their message boxes and dialogs.
        PumpMessages();
        m_startup = messages.Shown();
    }

    // Drains only what is already queued and returns without waiting. Unlike FrameInputTest::Pump,
    // it skips the thread's pre-translation.
    static void PumpMessages()
    {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }

    // The view in the frame's pane. It may be null, which ShowsStartPage guards against.
    CView* View() const { return m_pFrame->GetPaneView(); }
    // The start page is a CEmptyView. The command tests expect every command to end on it after
    // its dialog or message has been dismissed.
    bool ShowsStartPage() const { return View() && View()->IsKindOf(RUNTIME_CLASS(CEmptyView)); }

    CMainFrame* m_pFrame = nullptr;
    HWND m_hFrame = nullptr;
    // Message boxes shown during CreateFrame only. Boxes from later commands go to each test's own
    // recorder.
    std::vector<AFX_MSGBOX_REQUEST> m_startup;
    std::vector<std::string> m_startupDialogs;
    // Set before CreateFrame by the profile tests to answer the daily update question with Yes.
    int m_nStartupAnswer = IDNO;
    // Passed to CreateMainFrame. The tests set it to fix the day behind the date pane, the titles'
    // year, the backup's name and the update check.
    std::function<COleDateTime()> m_clock;
};

TEST_F(MainFrameTest, StartsOnTheRegulationsTextWithTheTreeAndAsksForUpdatesOnceADay)
{
    CreateFrame();
    // The first start shows the regulations text, once.
    auto* pText = dynamic_cast<CViewTxInputEx*>(View());
    ASSERT_NE(nullptr, pText);
    EXPECT_EQ(CString(L"Normativa.txd"), dynamic_cast<const CTextLongID*>(pText->GetRecordID())->GetText());
    // The regulations text opens locked, so the first start shows it for reading.
    EXPECT_TRUE(pText->GetControl().IsLocked());
    EXPECT_EQ(CString(L"Verifica Vorsa 2008"), m_pFrame->GetTitle());
    ASSERT_NE(nullptr, m_pFrame->GetTreePane());
    EXPECT_NE(nullptr, m_pFrame->GetTreePane()->GetTree(TAB_CONTROLLO).GetRootItem());
    // The update question is the only start-up message. The fixture answered it No, so no update
    // dialog follows.
    ASSERT_EQ(1u, m_startup.size());
    EXPECT_EQ(LoadResString(IDP_WEB_CHECK_ASK), m_startup[0].text);
    EXPECT_EQ(0, m_pFrame->GetAccountingMode());
}

TEST_F(MainFrameTest, UnreadableAccountingModeFallsBackToTheBudgetStructureAndSaysWhy)
{
    CADOConnection& data = m_pApp->GetDataConnection();
    // Without the [Settings] table the mode cannot be read. The frame must still open, with mode
    // 0, and report the error.
    Execute(data, L"DROP TABLE [Settings]");
    CMessageBoxRecorder messages(IDNO);
    CreateFrame();
    ASSERT_NE(nullptr, m_pFrame->GetSafeHwnd());
    EXPECT_EQ(0, m_pFrame->GetAccountingMode());
    ASSERT_FALSE(m_startup.empty());
    CString strPrefix = LoadResString(IDP_ACCOUNTING_MODE_UNREAD);
    // Only the resource text's first line is fixed as the prefix of the message shown. The rest of
    // the shown text is not compared.
    strPrefix = strPrefix.Left(strPrefix.Find(L'\n'));
    EXPECT_EQ(strPrefix, m_startup[0].text.Left(strPrefix.GetLength()));
    // The error icon is checked apart from the buttons by masking with MB_ICONMASK.
    EXPECT_EQ(static_cast<UINT>(MB_ICONERROR), m_startup[0].type & MB_ICONMASK);
}

TEST_F(MainFrameTest, EveryCommandOfTheMenuAndTheToolbarReachesAHandler)
{
    CreateFrame();
    HMENU hMenu = ::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_MAINFRAME));
    ASSERT_NE(nullptr, hMenu);
    // The menu resource is loaded on its own and destroyed once its command ids are read, so the
    // frame's menu is left alone.
    std::vector<UINT> ids = MenuCommands(hMenu);
    ::DestroyMenu(hMenu);
    std::vector<UINT> toolbar = ToolbarCommands(IDR_TOOLBAR);
    // A count of 15 guards the toolbar list itself: a button lost from the resource would
    // otherwise shrink the list without any failure.
    EXPECT_EQ(15u, toolbar.size());
    ids.insert(ids.end(), toolbar.begin(), toolbar.end());
    for (UINT nID : ids) {
        AFX_CMDHANDLERINFO info = {};
        // With a non-null handler-info pointer, MFC's OnCmdMsg only looks up the handler and fills
        // info without calling it. TRUE therefore means some handler exists, and the loop runs no
        // commands.
        EXPECT_TRUE(m_pFrame->OnCmdMsg(nID, CN_COMMAND, nullptr, &info)) << nID;
        // Every id needs a prompt text, which the tooltips and the status bar use.
        EXPECT_FALSE(CommandName(nID).IsEmpty()) << "no prompt for " << nID;
        // The forms' range takes any id: one that reaches it has its form in either mode, or says why not.
        if (info.pEntry && info.pEntry->nID == ID_FORM_FIRST && info.pEntry->nLastID == ID_FORM_LAST &&
            !FindFormEntry(nID, FALSE) && !FindFormEntry(nID, TRUE)) {
            // This is reached only for range ids that have no form entry in either accounting
            // mode. Sending the command must show exactly one message, which is the frame's
            // explanation.
            CMessageBoxRecorder messages(IDNO);
            m_pFrame->SendMessage(WM_COMMAND, nID);
            EXPECT_EQ(1u, messages.Count()) << "no form for " << nID;
        }
    }
}

// What a command does, as the user sees it: the message it shows, the dialog it opens, what it opens with the
// shell, and the view left in the frame.
struct CommandCase
{
    // The command sent as WM_COMMAND.
    UINT nID;
    // The resource string that the single message box must show.
    UINT nMessage;       // 0: none
    // The name DialogName gives the one dialog expected, or null for none.
    const char* pszDialog;
    // What the shell must receive: a prefix for a mailto: target, otherwise the file name after
    // the last backslash.
    LPCTSTR pszShell;
};

// Each row is a command and what the user sees. Because the recorder answers No,
// ID_RESTORE_ARCHIVI stops at its confirmation. The cancelled dialogs and the shell fake also
// leave every command on the start page.
const CommandCase COMMAND_CASES[] = {
    { ID_FORM_MON_SALDI, IDP_NORMATIVA_IN_APPROVAZIONE, nullptr, nullptr },
    { ID_FORM_CONSUNTIVO_2008, IDP_NORMATIVA_IN_APPROVAZIONE, nullptr, nullptr },
    { ID_EXPORT_CORTE_CONTI, IDP_NORMATIVA_IN_APPROVAZIONE, nullptr, nullptr },
    { ID_EXPORT_RGS, IDP_NORMATIVA_IN_APPROVAZIONE, nullptr, nullptr },
    { ID_STAMPA_MODELLO, 0, "CDlgPrint", nullptr },
    { ID_FILE_PRINT, 0, "CDlgPrint", nullptr },
    { ID_NORMATIVA_CIRC0808, 0, nullptr, nullptr },
    { ID_AGGIORNA_WEB, 0, "CDlgUpdate", nullptr },
    { ID_RICHIESTA_INFO, 0, nullptr, L"mailto:informazioni@lumetra.example?subject=Informazioni%20per%20Vorsa%20-%20"
                                     L"Comune%20di%20...................." },
    { ID_APP_ABOUT, 0, "CDlgAbout", nullptr },
    { ID_CHIUDI_MASCHERA, 0, nullptr, nullptr },
    { 40999, 0, nullptr, nullptr },
    { ID_IMPORT_GEST, 0, "CDlgImpGest", nullptr },
    { ID_IMPORT_CERT_2004, 0, "CDlgImpCert 2004", nullptr },
    { ID_IMPOSTAZIONI_CONTABILI, 0, "CDlgExtraImpCon", nullptr },
    { ID_BACKUP_ARCHIVI, 0, "CFileDialog", nullptr },
    { ID_RESTORE_ARCHIVI, IDP_RESTORE_CONFIRM, nullptr, nullptr },
    { ID_CALCOLATRICE, 0, nullptr, L"calc.exe" },
    { ID_MANUALE, 0, nullptr, L"Manuale.pdf" },
    { ID_NORMATIVA_DM230307, 0, nullptr, L"D.M.23.03.07.pdf" },
};

// The shell handlers are lambdas without captures, so they record into this global. Each case
// clears it before sending its command.
std::vector<CString> g_shellTargets;

// Gives the dialogs stable names for comparing with COMMAND_CASES. The certified import gets its
// m_nYear appended, so the 2004 variant is told apart. Unlisted dialogs fall back to their runtime
// class name.
std::string DialogName(CDialog& dialog)
{
    if (dynamic_cast<CDlgPrint*>(&dialog))
        return "CDlgPrint";
    if (dynamic_cast<CDlgImpGest*>(&dialog))
        return "CDlgImpGest";
    if (auto* pCert = dynamic_cast<CDlgImpCert*>(&dialog))
        return "CDlgImpCert " + std::to_string(pCert->m_nYear);
    if (dynamic_cast<CDlgExtraImpCon*>(&dialog))
        return "CDlgExtraImpCon";
    if (dynamic_cast<CFileDialog*>(&dialog))
        return "CFileDialog";
    return dialog.GetRuntimeClass()->m_lpszClassName;
}

TEST_F(MainFrameTest, CommandsReachTheirTargets)
{
    CreateFrame();
    // The handler records the target instead of opening it. Its return, unlike SE_ERR_FNF in the
    // failure test, leads the frame to show no message, as the cases with a shell target expect.
    AFX_SHELLOPEN_HANDLER previous = AfxSetShellOpenHandler([](HWND, LPCWSTR lpszTarget, int) -> INT_PTR {
        g_shellTargets.push_back(lpszTarget);
        return 42;
    });
    for (const CommandCase& c : COMMAND_CASES) {
        SCOPED_TRACE(testing::Message() << "command " << c.nID);
        g_shellTargets.clear();
        std::vector<std::string> dialogs;
        // A fresh driver per case, so each case sees only its own dialogs. Cancelling each one
        // keeps commands such as backup and print from doing their work.
        CModalDialogDriver driver([&dialogs](CDialog& dialog) -> INT_PTR {
            dialogs.push_back(DialogName(dialog));
            return IDCANCEL;
        });
        CMessageBoxRecorder messages(IDNO);
        m_pFrame->SendMessage(WM_COMMAND, c.nID);

        // A zero in the table means the command must show no message box at all.
        if (c.nMessage == 0) {
            EXPECT_EQ(0u, messages.Count());
        }
        else {
            ASSERT_EQ(1u, messages.Count());
            EXPECT_EQ(LoadResString(c.nMessage), messages.Last().text);
        }
        // Exactly the one named dialog or none, so a command that opened two dialogs also fails.
        EXPECT_EQ(c.pszDialog ? std::vector<std::string>{ c.pszDialog } : std::vector<std::string>{}, dialogs);
        if (c.pszShell) {
            ASSERT_EQ(1u, g_shellTargets.size());
            const CString& strTarget = g_shellTargets[0];
            // A mailto: target is compared by prefix because more may follow the expected text.
            // File targets are compared by their name alone, since their folder depends on where
            // the program looks.
            if (CString(c.pszShell).Left(7) == L"mailto:") {
                EXPECT_EQ(CString(c.pszShell), strTarget.Left(CString(c.pszShell).GetLength()));
            }
            else {
                EXPECT_EQ(CString(c.pszShell), strTarget.Mid(strTarget.ReverseFind(L'\\') + 1));
            }
        }
        else {
            EXPECT_TRUE(g_shellTargets.empty());
        }
        // The circular opens in the document view rather than through the shell. Closing it here
        // lets the start-page check below hold for this case too.
        if (c.nID == ID_NORMATIVA_CIRC0808) {
            // The law texts open in the document view; the user leaves it through the tree or a command.
            EXPECT_NE(nullptr, dynamic_cast<CViewTxInputEx*>(View()));
            m_pFrame->SendMessage(WM_COMMAND, ID_CHIUDI_MASCHERA);
        }
        EXPECT_TRUE(ShowsStartPage());
    }
    AfxSetShellOpenHandler(previous);
}

// Reads the state and the text that an update handler gives a command.
class CStateCmdUI : public CCmdUI
{
public:
    int m_nEnabled = -1;   // -1: left alone
    CString m_strText;
    void Enable(BOOL bOn) override
    {
        m_nEnabled = bOn ? 1 : 0;
        // Sets the base class's change flag as its own Enable would, so DoUpdate sees that the
        // handler chose a state.
        m_bEnableChanged = TRUE;
    }
    void SetText(LPCTSTR lpszText) override { m_strText = lpszText; }
};

TEST_F(MainFrameTest, CommandStatesFollowTheViewShownAndTheAccountingMode)
{
    // The titles' year and the date pane's text are taken from this clock, so the expected strings
    // hold whatever the day.
    m_clock = [] { return COleDateTime(2008, 3, 5, 23, 59, 0); };
    const struct
    {
        const char* pszWhat;
        int nMode;
        bool bForm;      // a form shown, else the start page
        UINT nID;
        int nEnabled;    // -1: left alone
        LPCTSTR pszText; // null: left alone
    } cases[] = {
        {"close on the start page", 0, false, ID_CHIUDI_MASCHERA, 0, nullptr},
        {"close on a form", 0, true, ID_CHIUDI_MASCHERA, 1, nullptr},
        {"revenues by structure", 0, false, ID_FORM_RESP_ENTRATE, -1, L"Entrate finali per l'anno 2008"},
        {"revenues by chapter", 1, false, ID_FORM_RESP_ENTRATE, -1, L"Entrate e Spese finali per l'anno 2008"},
        {"spending by structure", 0, false, ID_FORM_RESP_SPESE, 1, nullptr},
        {"spending by chapter", 1, true, ID_FORM_RESP_SPESE, 0, nullptr},
        {"date pane", 1, false, IDS_PANE_DATE, -1, L"5/03/2008"},
    };
    // The mode is stored before CreateFrame because the frame reads it when it is created. A case
    // runs only in the loop pass for its mode.
    for (int nMode : {0, 1}) {
        CSetSettings::SetSettingImpExtraCont2(m_pApp->GetDataConnection(), nMode);
        CreateFrame();
        for (const auto& c : cases) {
            if (c.nMode != nMode)
                continue;
            SCOPED_TRACE(c.pszWhat);
            // A null class shows the start page. CTestDataView stands in for any form, since the
            // states depend only on whether a form is shown.
            ASSERT_TRUE(m_pFrame->SwitchView(c.bForm ? RUNTIME_CLASS(CTestDataView) : nullptr, nullptr));
            CStateCmdUI state;
            // DoUpdate asks the frame's update handler for this id.
            state.m_nID = c.nID;
            // DoUpdate answers TRUE only when the frame routes an update handler for the id.
            EXPECT_TRUE(state.DoUpdate(m_pFrame, FALSE));
            // For example, mode 1 with a form shown must disable ID_FORM_RESP_SPESE, while mode 0
            // on the start page enables it.
            EXPECT_EQ(c.nEnabled, state.m_nEnabled);
            EXPECT_EQ(CString(c.pszText ? c.pszText : L""), state.m_strText);
        }
        // Destroyed before the next mode's CreateFrame. TearDown then finds the old handle dead
        // and leaves it alone.
        m_pFrame->DestroyWindow();
    }
}

// "Impostazioni contabili": what the dialog ends with decides; the mode and the centres' balances are stored in
// one transaction, and only then do the frame's mode and the tree's centres follow.
TEST_F(MainFrameTest, AccountingSettingsStoreTheModeWithTheCentresBalancesOrNothing)
{
    CADOConnection& prog = m_pApp->GetProgConnection();
    // Node 13 becomes the sibling of 12, which puts a 'Centri' node in the tree where the centres'
    // leaves show.
    Execute(prog, L"UPDATE [Albero] SET [idFratello] = 13 WHERE [idNodo] = 12");
    Execute(prog, L"INSERT INTO [Albero] VALUES (13, NULL, NULL, 0, '5.2', 'Centri', NULL, NULL)");
    CADOConnection& data = m_pApp->GetDataConnection();
    // A stale total that the centres' balances recompute.
    Execute(data, L"UPDATE [SaldoFinCalc] SET [Anno4Com] = 999 WHERE [ID] = 2104 AND [idResp] = 0");
    CreateFrame();
    // Walks the leaves of the control tab and answers whether any leaf has exactly this text.
    auto treeShows = [&](const CString& strText) {
        CCtlAlbero* pTree = m_pFrame->GetTreePane();
        for (HTREEITEM hItem = nullptr; pTree && (hItem = pTree->GetNextLeaf(TAB_CONTROLLO, hItem, false)) != nullptr;)
            if (pTree->GetTree(TAB_CONTROLLO).GetItemText(hItem) == strText)
                return true;
        return false;
    };
    // Before any step, the tree shows the archive's one centre, so the later checks start from a
    // tree that lists centres.
    ASSERT_TRUE(treeShows(L"Rossi - Ragioneria"));
    const struct
    {
        const char* pszWhat;
        bool bBreakRecalc;   // the centres' balances cannot be written
        UINT nButton;
        int nChosenMode;
        int nMode;           // stored and the frame's, after
        bool bRecomputed;
        bool bTreeRebuilt;
        UINT nIcon;          // of the message shown; 0: none
    } steps[] = {
        {"cancel", false, IDCANCEL, 1, 0, false, false, 0},
        {"OK without a change", false, IDOK, 0, 0, false, false, 0},
        {"mode switched", false, IDOK, 1, 1, true, true, 0},
        // The list's changes are in the archive whatever became of the mode: the tree shows them.
        {"recomputation fails", true, IDOK, 0, 1, false, true, MB_ICONERROR},
    };
    // Each step inserts a centre with a new name, so a centre from an earlier step can never
    // satisfy a later step's tree check.
    int nStep = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.pszWhat);
        // Only the last step drops the table. It cannot be restored, so the failing step has to
        // come last.
        if (step.bBreakRecalc)
            Execute(data, L"DROP TABLE [SaldoFinCalc]");
        // A centre that the dialog's list does not show: the tree lists it once rebuilt.
        const CString strCentre = FormatString(L"Centro%d", ++nStep);
        // While the dialog is open, the driver inserts a centre, picks the mode's radio button and
        // presses the step's button. Take "mode switched": it chooses 1 and presses OK, so mode 1
        // is stored, 999 becomes 0 and the tree shows the new centre.
        CModalDialogDriver driver([&](CDialog& dialog) -> INT_PTR {
            Execute(data, FormatString(L"INSERT INTO [Responsabili] ([responsabile], [centroServ]) VALUES ('%s', 'C')",
                                       strCentre.GetString()));
            dialog.CheckRadioButton(IDC_MODE_STRUTTURA, IDC_MODE_CAPITOLI,
                                    step.nChosenMode ? IDC_MODE_CAPITOLI : IDC_MODE_STRUTTURA);
            dialog.SendMessage(WM_COMMAND, step.nButton);
            return IDCANCEL;
        });
        // No answer is given, because a message box is expected only from the failing
        // recomputation.
        CMessageBoxRecorder messages;
        m_pFrame->SendMessage(WM_COMMAND, ID_IMPOSTAZIONI_CONTABILI);
        // The dialog opens exactly once per command.
        EXPECT_EQ(1, driver.Shown());
        // For example, in "recomputation fails" the chosen mode 0 is not stored, so the mode stays
        // 1 from the step before.
        EXPECT_EQ(step.nMode, CSetSettings::GetSettingImpExtraCont2(data));
        EXPECT_EQ(step.nMode, m_pFrame->GetAccountingMode());
        // With the table dropped the query would fail, so the balance is checked only while
        // [SaldoFinCalc] exists.
        if (!step.bBreakRecalc) {
            EXPECT_EQ(step.bRecomputed ? 0.0 : 999.0, static_cast<double>(Scalar(
                data, L"SELECT [Anno4Com] FROM [SaldoFinCalc] WHERE [ID] = 2104 AND [idResp] = 0")));
        }
        // The tree is rebuilt after OK even when the mode is not stored, so the fourth step still
        // shows its centre.
        EXPECT_EQ(step.bTreeRebuilt, treeShows(strCentre + L" - C"));
        if (step.nIcon) {
            ASSERT_EQ(1u, messages.Count());
            EXPECT_EQ(step.nIcon, messages.LastIcon());
        } else {
            EXPECT_EQ(0u, messages.Count());
        }
        EXPECT_TRUE(ShowsStartPage());
    }
}

// A restored archive of the other accounting mode and with other centres: the frame's mode and the tree's centres
// are those of the restored archive as soon as the restore is reported.
TEST_F(MainFrameTest, RestoreOfAnotherArchiveIsFollowedByTheModeAndTheCentres)
{
    CTheApp& app = *m_pApp;
    CADOConnection& prog = app.GetProgConnection();
    // Node 3, a 'Centri' node with child 31, follows node 2, so the centres appear as leaves under
    // it.
    Execute(prog, L"UPDATE [Albero] SET [idFratello] = 3 WHERE [idNodo] = 2");
    Execute(prog, L"INSERT INTO [Albero] VALUES (3, 31, NULL, -1, '5', 'Centri', NULL, NULL)");
    Execute(prog, L"INSERT INTO [Albero] VALUES (31, NULL, NULL, NULL, '5.2', 'Per centro', NULL, NULL)");
    // The backup: analytic accounting by chapters, the centre Verdi alone.
    CADOConnection& data = app.GetDataConnection();
    // The backup holds mode 1 and another centre alone. After the backup is written, the archive
    // in use goes back to mode 0 and its own centre, so only the restore can bring mode 1 and that
    // centre back.
    CSetSettings::SetSettingImpExtraCont2(data, 1);
    Execute(data, L"INSERT INTO [Responsabili] ([responsabile], [centroServ]) VALUES ('Verdi', 'Tributi')");
    Execute(data, L"DELETE FROM [Responsabili] WHERE [responsabile] = 'Rossi'");
    EnsureFolder(app.GetBackupDir());
    CString strZip = CombinePath(app.GetBackupDir(), L"altro.zip");
    ASSERT_TRUE(app.WriteBackup(strZip));
    // The archive in use: by budget structure, the centre Rossi alone.
    CSetSettings::SetSettingImpExtraCont2(data, 0);
    Execute(data, L"DELETE FROM [Responsabili] WHERE [responsabile] = 'Verdi'");
    Execute(data, L"INSERT INTO [Responsabili] ([responsabile], [centroServ]) VALUES ('Rossi', 'Ragioneria')");

    CreateFrame();
    CCtlAlbero* pTree = m_pFrame->GetTreePane();
    ASSERT_NE(nullptr, pTree);
    // Only leaves whose node data has m_bCentro set count as centres, so the tree's other leaves
    // are ignored.
    auto centres = [&] {
        std::set<CString> leaves;
        for (HTREEITEM hItem = nullptr; (hItem = pTree->GetNextLeaf(TAB_CONTROLLO, hItem, false)) != nullptr;) {
            const CNodoAlbero* pNode = pTree->GetItemData(TAB_CONTROLLO, hItem);
            if (pNode && pNode->m_bCentro)
                leaves.insert(pTree->GetTree(TAB_CONTROLLO).GetItemText(hItem));
        }
        return leaves;
    };
    ASSERT_EQ(0, m_pFrame->GetAccountingMode());
    ASSERT_EQ(std::set<CString>{ L"Rossi - Ragioneria" }, centres());

    // Yes answers the restore's confirmation. The second message, counted below, is the report
    // that the restore is done.
    CMessageBoxRecorder messages(IDYES);
    CModalDialogDriver driver([&strZip](CDialog& dialog) -> INT_PTR {
        // The file dialog's path buffer receives the backup's path, bounded by MAX_PATH, and IDOK
        // chooses it.
        lstrcpynW(static_cast<CFileDialog&>(dialog).m_ofn.lpstrFile, strZip, MAX_PATH);
        return IDOK;
    });
    m_pFrame->SendMessage(WM_COMMAND, ID_RESTORE_ARCHIVI);
    // Two messages: the confirmation and the report of the restore.
    ASSERT_EQ(2u, messages.Count());
    EXPECT_EQ(LoadResString(IDP_RESTORE_DONE), messages.Last().text);
    EXPECT_EQ(1, m_pFrame->GetAccountingMode());
    EXPECT_EQ(std::set<CString>{ L"Verdi - Tributi" }, centres());
}

// Every document that a command opens is in the program folder the build assembles: on a program folder holding
// the shipped documents each command shows its document, or hands an existing file to the shell.
TEST_F(MainFrameTest, EveryDocumentThatACommandOpensIsShipped)
{
    // Every file of the shipped Doc folder is copied over the test's documents, overwriting the
    // fixture's four files because CopyFileW is told not to fail on existing names.
    const CString strShipped = ShippedProgramFolder();
    WIN32_FIND_DATAW found = {};
    HANDLE hFind = ::FindFirstFileW(strShipped + L"\\Doc\\*.*", &found);
    ASSERT_NE(INVALID_HANDLE_VALUE, hFind) << "the program folder is not built";
    do {
        // Folder entries, including "." and "..", are skipped, because only files are copied.
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            ASSERT_TRUE(::CopyFileW(strShipped + L"\\Doc\\" + found.cFileName,
                                    CombinePath(m_pApp->GetDocDir(), found.cFileName), FALSE));
        }
    } while (::FindNextFileW(hFind, &found));
    ::FindClose(hFind);
    CreateFrame();
    AFX_SHELLOPEN_HANDLER previous = AfxSetShellOpenHandler([](HWND, LPCWSTR lpszTarget, int) -> INT_PTR {
        g_shellTargets.push_back(lpszTarget);
        return 42;
    });
    const UINT commands[] = { ID_NORMATIVA_FINANZIARIA, ID_NORMATIVA_CIRC1207, ID_NORMATIVA_CIRC0808,
                              ID_NORMATIVA_DM230307, ID_MANUALE, ID_AGGIORNA_WEB };
    for (UINT nID : commands) {
        SCOPED_TRACE(testing::Message() << "command " << nID);
        g_shellTargets.clear();
        // Every dialog these commands open ends with this button's id.
        CModalDialogDriver driver([](CDialog&) -> INT_PTR { return IDC_UPD_PREPARA_FAX; });
        CMessageBoxRecorder messages(IDNO);
        m_pFrame->SendMessage(WM_COMMAND, nID);
        // On failure, the message text is streamed as UTF-8 to show which message appeared.
        EXPECT_EQ(0u, messages.Count()) << (messages.Count() ? messages.Last().text.ToMultiByte(CP_UTF8) : "");
        // No shell target means the command opened its document in a view.
        if (g_shellTargets.empty()) {
            auto* pDocument = dynamic_cast<CViewTxInput*>(View());
            ASSERT_NE(nullptr, pDocument);
            const auto* pItem = dynamic_cast<const CTextLongID*>(pDocument->GetRecordID());
            ASSERT_NE(nullptr, pItem);
            // The check goes against the shipped folder, not the test's Doc folder, because the
            // fixture's own documents would make a missing shipped file look present.
            EXPECT_TRUE(FileExists(strShipped + L"\\Doc\\" + pItem->GetText())) << pItem->GetText();
            m_pFrame->SendMessage(WM_COMMAND, ID_CHIUDI_MASCHERA);
        }
        else {
            // The manual lies beside the program; the test program is elsewhere.
            const CString strName = GetPathFileName(g_shellTargets[0]);
            // The manual is looked for beside the program in the shipped folder, because the shell
            // was handed the test program's folder.
            const CString strPath = strName == L"Manuale.pdf" ? strShipped + L"\\" + strName : g_shellTargets[0];
            EXPECT_TRUE(FileExists(strPath)) << strPath;
        }
    }
    AfxSetShellOpenHandler(previous);
}

TEST_F(MainFrameTest, DatiEnteOpensTheAuthorityDataForm)
{
    CreateFrame();
    CMessageBoxRecorder messages;
    m_pFrame->SendMessage(WM_COMMAND, ID_DATI_ENTE);
    EXPECT_EQ(0u, messages.Count());
    ASSERT_NE(nullptr, View());
    EXPECT_TRUE(View()->IsKindOf(RUNTIME_CLASS(CViewDatiEnte)));
}

TEST_F(MainFrameTest, PrintCommandChecksTheBalancesThenAsksWhatToPrint)
{
    CreateFrame();
    // The centres' totals differ from the forecast: the report comes first, the print question after it.
    Execute(m_pApp->GetDataConnection(), L"INSERT INTO [SaldoFinProg] ([ID], [Anno4Cas]) VALUES (201, 5)");
    std::vector<std::string> dialogs;
    CModalDialogDriver driver([&dialogs](CDialog& dialog) -> INT_PTR {
        // The report dialog is named here by its own cast, because DialogName has no case for it.
        dialogs.push_back(dynamic_cast<CDlgRappControlli*>(&dialog) ? "CDlgRappControlli" : DialogName(dialog));
        if (auto* pPrint = dynamic_cast<CDlgPrint*>(&dialog)) {
            pPrint->m_nFormSet = 1;   // the official forms
            return IDOK;
        }
        return IDCANCEL;
    });
    CMessageBoxRecorder messages;
    m_pFrame->SendMessage(WM_COMMAND, ID_STAMPA_MODELLO);
    // The order is checked: the report first, then the question of what to print.
    EXPECT_EQ((std::vector<std::string>{"CDlgRappControlli", "CDlgPrint"}), dialogs);
    ASSERT_EQ(1u, messages.Count());
    // Printing the official forms answers with the message that the regulations are still awaiting
    // approval.
    EXPECT_EQ(LoadResString(IDP_NORMATIVA_IN_APPROVAZIONE), messages.Last().text);
    EXPECT_TRUE(ShowsStartPage());
}

TEST_F(MainFrameTest, PrintOfTheControlFormsGathersEveryReportOfTheTreeOutOfSight)
{
    CreateFrame();
    // The frame is shown so the test can see it hidden while the print gathers the reports and
    // visible again afterwards.
    m_pFrame->ShowWindow(SW_SHOWNOACTIVATE);
    CCtlAlbero* pTree = m_pFrame->GetTreePane();
    ASSERT_NE(nullptr, pTree);
    const struct
    {
        int nExtent;
        LPCTSTR pszTicked;   // the leaf ticked, if any
        int nDocuments;      // gathered, a page break between two
    } cases[] = {
        // The report leaf and the document leaf; the form awaiting its rules adds nothing.
        {0, nullptr, 2},
        {1, nullptr, 0},
        {1, L"Circolare", 1},
        {0, L"Circolare", 2},
    };
    for (const auto& c : cases) {
        // Every leaf of the control tab is given the unchecked state image (1), except the one
        // named in the case, which gets the checked image (2). Each case therefore starts from its
        // own ticks.
        for (HTREEITEM hItem = nullptr; (hItem = pTree->GetNextLeaf(TAB_CONTROLLO, hItem, false)) != nullptr;) {
            const bool bTick = c.pszTicked && pTree->GetTree(TAB_CONTROLLO).GetItemText(hItem) == c.pszTicked;
            TreeView_SetItemState(pTree->GetTree(TAB_CONTROLLO).m_hWnd, hItem, INDEXTOSTATEIMAGEMASK(bTick ? 2 : 1),
                                  TVIS_STATEIMAGEMASK);
        }
        std::vector<std::string> dialogs;
        CString text;
        bool bFrameVisible = true;
        // The print dialog is answered with the case's extent. The gathered text and the frame's
        // visibility are read while the dialog holding the gathered documents is open.
        CModalDialogDriver driver([&](CDialog& dialog) -> INT_PTR {
            dialogs.push_back(DialogName(dialog));
            if (auto* pPrint = dynamic_cast<CDlgPrint*>(&dialog)) {
                pPrint->m_nFormSet = 0;
                pPrint->m_nExtent = c.nExtent;
                return IDOK;
            }
            if (auto* pPrintRel = dynamic_cast<CDlgPrintRel*>(&dialog)) {
                text = pPrintRel->GetControl().GetDocument().GetText();
                bFrameVisible = m_pFrame->IsWindowVisible() != FALSE;
            }
            return IDCANCEL;
        });
        CMessageBoxRecorder messages;
        m_pFrame->SendMessage(WM_COMMAND, ID_STAMPA_MODELLO);
        // Exactly two dialogs: the print question and the one that holds the gathered text.
        ASSERT_EQ(2u, dialogs.size());
        EXPECT_FALSE(bFrameVisible);
        // Each document filled from the archive, the next one right after its page break.
        const CString strFilled = L"Imposte 2003: 100,00";
        int nFound = 0;
        int nBreaks = 0;
        // Each filled document must start the text or follow a form feed, so no document is glued
        // to the previous one.
        for (int p = text.Find(strFilled); p >= 0; p = text.Find(strFilled, p + 1)) {
            EXPECT_TRUE(p == 0 || text[p - 1] == L'\x0C') << c.nExtent << " " << nFound;
            ++nFound;
        }
        for (int p = text.Find(L'\x0C'); p >= 0; p = text.Find(L'\x0C', p + 1))
            ++nBreaks;
        EXPECT_EQ(c.nDocuments, nFound) << c.nExtent;
        // A break separates each pair of documents: 2 documents give 1 break, and max keeps 0
        // documents at 0 breaks.
        EXPECT_EQ(std::max(0, c.nDocuments - 1), nBreaks) << c.nExtent;
        EXPECT_EQ(0u, messages.Count());
        EXPECT_TRUE(m_pFrame->IsWindowVisible());
        EXPECT_TRUE(ShowsStartPage());
    }
}

// The manual ships beside the program module, the decree among the documents of the program folder; here the
// test's program folder is not the module's folder, so each path shows where it was taken from.
TEST_F(MainFrameTest, ShellDocumentsOpenFromTheirOwnFolders)
{
    CreateFrame();
    TCHAR szModule[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, szModule, MAX_PATH);
    const struct { UINT nID; CString strPath; } cases[] = {
        {ID_MANUALE, CombinePath(GetPathDir(szModule), L"Manuale.pdf")},
        {ID_NORMATIVA_DM230307, CombinePath(m_pApp->GetDocDir(), L"D.M.23.03.07.pdf")},
    };
    // If the two folders were the same, the test could not tell which folder each path was taken
    // from.
    ASSERT_NE(0, GetPathDir(szModule).CompareNoCase(m_pApp->GetDocDir()));
    AFX_SHELLOPEN_HANDLER previous = AfxSetShellOpenHandler([](HWND, LPCWSTR lpszTarget, int) -> INT_PTR {
        g_shellTargets.push_back(lpszTarget);
        return 42;
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nID);
        g_shellTargets.clear();
        CMessageBoxRecorder messages;
        m_pFrame->SendMessage(WM_COMMAND, c.nID);
        EXPECT_EQ(std::vector<CString>{c.strPath}, g_shellTargets);
        EXPECT_EQ(0u, messages.Count());
    }
    AfxSetShellOpenHandler(previous);
}

// The handler sets the last error and returns SE_ERR_FNF. The frame must show the system's text
// for that error with an error icon.
TEST_F(MainFrameTest, ShellFailureShowsTheSystemError)
{
    CreateFrame();
    AFX_SHELLOPEN_HANDLER previous = AfxSetShellOpenHandler([](HWND, LPCWSTR, int) -> INT_PTR {
        ::SetLastError(ERROR_FILE_NOT_FOUND);
        return SE_ERR_FNF;
    });
    CMessageBoxRecorder messages;
    m_pFrame->SendMessage(WM_COMMAND, ID_MANUALE);
    // The previous handler is restored before the asserts, so an early return from a failed ASSERT
    // cannot leave the failing handler installed.
    AfxSetShellOpenHandler(previous);
    ASSERT_EQ(1u, messages.Count());
    EXPECT_EQ(GetSystemErrorText(ERROR_FILE_NOT_FOUND), messages.Last().text);
    EXPECT_EQ(static_cast<UINT>(MB_ICONERROR), messages.LastIcon());
}

namespace {

// What the mail program was handed.
struct SentMail
{
    // Logons and logoffs are counted to prove that one session is opened and closed.
    int nLogons = 0;
    int nLogoffs = 0;
    // The flags of the send call. The test expects MAPI_DIALOG, so the user sees the mail before
    // it is sent.
    FLAGS flags = 0;
    std::string subject;
    std::string text;
    // One entry per recipient: its class and its name with its address, formatted as in the
    // comment.
    std::vector<std::pair<ULONG, std::string>> recipients;   // class, "name <address>"
    std::vector<std::pair<std::string, std::string>> files;  // path, name
    // Whether the data connection was open at the moment of sending.
    bool bArchiveOpen = true;
};

// The fakes are plain functions with the MAPI signatures, so they write into these globals. The
// test resets g_mail before the command.
SentMail g_mail;
CTheApp* g_pMailApp = nullptr;

// Hands out session 7, which FakeLogoff checks.
ULONG WINAPI FakeLogon(ULONG_PTR, LPSTR, LPSTR, FLAGS, ULONG, LPLHANDLE plhSession)
{
    ++g_mail.nLogons;
    *plhSession = 7;
    return SUCCESS_SUCCESS;
}

// Copies the subject, text, recipients and attachments from the narrow strings of the message, and
// notes whether the archive is open while the mail is handed over.
ULONG WINAPI FakeSendMail(LHANDLE, ULONG_PTR, lpMapiMessage pMessage, FLAGS flags, ULONG)
{
    g_mail.flags = flags;
    g_mail.subject = pMessage->lpszSubject;
    g_mail.text = pMessage->lpszNoteText;
    for (ULONG i = 0; i < pMessage->nRecipCount; ++i) {
        const MapiRecipDesc& recipient = pMessage->lpRecips[i];
        g_mail.recipients.emplace_back(recipient.ulRecipClass,
                                       std::string(recipient.lpszName) + " <" + recipient.lpszAddress + ">");
    }
    for (ULONG i = 0; i < pMessage->nFileCount; ++i)
        g_mail.files.emplace_back(pMessage->lpFiles[i].lpszPathName, pMessage->lpFiles[i].lpszFileName);
    // The test expects the data connection to be open by the time the mail is handed over.
    g_mail.bArchiveOpen = g_pMailApp->GetDataConnection().IsOpen();
    return SUCCESS_SUCCESS;
}

ULONG WINAPI FakeLogoff(LHANDLE lhSession, ULONG_PTR, FLAGS, ULONG)
{
    // A logoff with a session other than the one FakeLogon gave adds 100, so the EXPECT_EQ of 1
    // also fails on a wrong handle.
    g_mail.nLogoffs += lhSession == 7 ? 1 : 100;
    return SUCCESS_SUCCESS;
}

} // namespace

TEST_F(MainFrameTest, SupportRequestMailsTodaysBackupOfTheArchive)
{
    CADOConnection& data = m_pApp->GetDataConnection();
    // The authority's name and province go into the subject and the text. The empty phone leaves
    // the text's dotted placeholder.
    Execute(data, L"INSERT INTO [DatiEnte] ([ID], [value]) VALUES ('ENTE', 'Comune di Forl\u00ec')");
    Execute(data, L"INSERT INTO [DatiEnte] ([ID], [value]) VALUES ('PROV', 'FC')");
    Execute(data, L"INSERT INTO [DatiEnte] ([ID], [value]) VALUES ('TEL', '')");
    // The backup's file name follows this clock's day, which strZip below repeats.
    m_clock = [] { return COleDateTime(2008, 3, 27, 10, 30, 0); };
    CreateFrame();
    // MAX_PATH + 1 wide characters is the size GetTempPathW is told it may fill.
    WCHAR szTemp[MAX_PATH + 1] = {};
    ::GetTempPathW(MAX_PATH + 1, szTemp);
    // A zip left from an earlier run is deleted, so the one read afterwards is this command's.
    const CString strZip = CombinePath(szTemp, L"2008.03.27.zip");
    ::DeleteFileW(strZip);

    g_mail = SentMail();
    g_pMailApp = m_pApp.get();
    // The fake entry points are installed only around the command and the previous ones restored
    // right after it.
    const MAPI_ENTRY_POINTS fake = { &FakeLogon, &FakeSendMail, &FakeLogoff };
    const MAPI_ENTRY_POINTS* previous = AfxSetMapiEntryPoints(&fake);
    CMessageBoxRecorder messages;
    m_pFrame->SendMessage(WM_COMMAND, ID_RICHIESTA_ASSISTENZA);
    AfxSetMapiEntryPoints(previous);

    EXPECT_EQ(0u, messages.Count());
    EXPECT_EQ(1, g_mail.nLogons);
    EXPECT_EQ(1, g_mail.nLogoffs);
    EXPECT_EQ(static_cast<FLAGS>(MAPI_DIALOG), g_mail.flags);
    // The expected text holds the accented letter as one byte, as it arrives in the message's
    // narrow strings.
    EXPECT_EQ("Assistenza per Vorsa Vers. 2.01 - Comune di Forl\xec", g_mail.subject);
    EXPECT_EQ("Richiesta Assistenza:\n\n...............................\n\n\n\n\nComune di Forl\xec\n\nProvincia FC\n\n"
              "Riferimento .............................\n\n\n\n\nTel. ....................\n\n"
              "Fax ....................\n\ne-mail ....................\n",
              g_mail.text);
    EXPECT_EQ((std::vector<std::pair<ULONG, std::string>>{
                  { MAPI_TO, "Supporto tecnico Lumetra Solutions <SMTP:assistenza@lumetra.example>" } }),
              g_mail.recipients);
    // The attachment's path is compared in the ANSI code page, the encoding of the message's path.
    EXPECT_EQ((std::vector<std::pair<std::string, std::string>>{ { strZip.ToMultiByte(CP_ACP), "2008.03.27.zip" } }),
              g_mail.files);
    EXPECT_TRUE(g_mail.bArchiveOpen) << "the databases were not open again when the mail left";
    EXPECT_TRUE(ShowsStartPage());

    // The zip holds the archive.
    ZipHandle hz = OpenZip(strZip, 0, ZIP_FILENAME);
    ASSERT_NE(nullptr, hz) << "no backup zip";
    ZipEntry entry = {};
    // Index -1 fills entry.index with the number of items, which bounds the loop below.
    GetZipItem(hz, -1, &entry);
    std::string archive;
    for (int i = 0, n = entry.index; i < n; ++i) {
        ASSERT_EQ(ZR_OK, GetZipItem(hz, i, &entry));
        if (CString(entry.name).Right(4) != L".mdb")
            continue;
        std::string buffer(65536, '\0');
        // Every ZR_MORE fills the whole buffer, which is appended as it is. The last chunk is cut
        // to what remains of unc_size, since the buffer beyond it is stale.
        while (UnzipItem(hz, i, &buffer[0], buffer.size(), ZIP_MEMORY) == ZR_MORE)
            archive += buffer;
        archive += buffer.substr(0, static_cast<size_t>(entry.unc_size) - archive.size());
    }
    CloseUnzip(hz);
    EXPECT_GT(archive.size(), 4096u);
    // An archive that big and starting with the SQLite header is a real database, not an empty or
    // wrong file.
    EXPECT_EQ("SQLite format 3", archive.substr(0, 15));
    ::DeleteFileW(strZip);
}

TEST_F(MainFrameTest, SwitchingToTheSameViewClassOnlyLoadsTheNewItem)
{
    CreateFrame();
    CTextID first(L"Entrate1.vts"), second(L"Entrate2.vts");
    // The first switch creates the view and makes it the active view.
    ASSERT_TRUE(m_pFrame->SwitchView(RUNTIME_CLASS(CTestDataView), &first));
    auto* pView = dynamic_cast<CTestDataView*>(View());
    ASSERT_NE(nullptr, pView);
    EXPECT_EQ(m_pFrame->GetActiveView(), pView);
    // The same class again keeps the view object and only loads the new item, hence 2 loads on the
    // same pointer.
    ASSERT_TRUE(m_pFrame->SwitchView(RUNTIME_CLASS(CTestDataView), &second));
    EXPECT_EQ(pView, View());
    EXPECT_EQ(2, pView->m_nLoads);
    EXPECT_TRUE(pView->GetRecordID()->IsEqual(&second));

    // A view that cannot load its item answers FALSE; the callers then show the start page.
    pView->m_bLoads = FALSE;
    // SwitchView passes on the view's failure to load. A caller shows the start page next, as the
    // following switch with a null class does.
    EXPECT_FALSE(m_pFrame->SwitchView(RUNTIME_CLASS(CTestDataView), &first));
    EXPECT_TRUE(m_pFrame->SwitchView(nullptr, nullptr));
    EXPECT_TRUE(ShowsStartPage());
}

TEST_F(MainFrameTest, SaveQuestionDecidesWhetherTheFrameCloses)
{
    CreateFrame();
    CTextID item(L"Entrate1.vts");
    ASSERT_TRUE(m_pFrame->SwitchView(RUNTIME_CLASS(CTestDataView), &item));
    auto* pView = dynamic_cast<CTestDataView*>(View());
    ASSERT_NE(nullptr, pView);
    // A modified view makes closing the frame ask the save question.
    pView->SetModified(TRUE);
    {
        CMessageBoxRecorder messages(IDCANCEL);
        // Cancel keeps the window and the view as they are, and nothing is saved.
        m_pFrame->SendMessage(WM_CLOSE);
        ASSERT_EQ(1u, messages.Count());
        EXPECT_EQ(LoadResString(IDP_SAVE_CHANGES), messages.Last().text);
        EXPECT_EQ(static_cast<UINT>(MB_YESNOCANCEL), messages.LastButtons());
    }
    ASSERT_TRUE(::IsWindow(m_hFrame)) << "Cancel keeps the program running";
    EXPECT_EQ(pView, View());
    EXPECT_EQ(0, pView->m_nSaves);

    // No drops the changes: the next question is not asked for them again.
    {
        CMessageBoxRecorder messages(IDNO);
        // No answers TRUE and clears the modified flag. A second call therefore asks nothing, and
        // the message count stays 1.
        EXPECT_TRUE(m_pFrame->SaveModifiedView(TRUE));
        EXPECT_EQ(1u, messages.Count());
        EXPECT_TRUE(m_pFrame->SaveModifiedView(TRUE));
        EXPECT_EQ(1u, messages.Count());
    }
    EXPECT_FALSE(pView->IsModified());
    // With nothing modified, WM_CLOSE destroys the frame without a question.
    m_pFrame->SendMessage(WM_CLOSE);
    EXPECT_FALSE(::IsWindow(m_hFrame));
}

TEST_F(MainFrameTest, TreeSelectionsOpenTheirTargetOrTheStartPage)
{
    CreateFrame();
    CCtlAlbero* pTree = m_pFrame->GetTreePane();
    ASSERT_NE(nullptr, pTree);
    // Answers the control tab's leaf with this text, or null when none has it.
    auto find = [&](LPCTSTR pszText) {
        for (HTREEITEM hItem = nullptr; (hItem = pTree->GetNextLeaf(TAB_CONTROLLO, hItem, false)) != nullptr;) {
            if (pTree->GetTree(TAB_CONTROLLO).GetItemText(hItem) == pszText)
                return hItem;
        }
        return static_cast<HTREEITEM>(nullptr);
    };
    {
        // A report leaf shows its template filled from the archive.
        CMessageBoxRecorder messages;
        pTree->SelectTreeItem(TAB_CONTROLLO, find(L"Consuntivi"));
        EXPECT_EQ(0u, messages.Count());
        auto* pReport = dynamic_cast<CViewTxPrint*>(View());
        ASSERT_NE(nullptr, pReport);
        // The document must start with the filled field, so Find answers 0.
        EXPECT_EQ(0, pReport->GetControl().GetDocument().Find(L"Imposte 2003: 100,00", 0));
    }
    {
        // A form awaiting its rules says so only while the frame is shown (the print dialog walks a hidden one).
        CMessageBoxRecorder messages;
        // The frame is still hidden here, since CreateFrame never shows it, so the form awaiting
        // its rules shows no message and leaves the start page.
        pTree->SelectTreeItem(TAB_CONTROLLO, find(L"Modello MON/1"));
        EXPECT_EQ(0u, messages.Count());
        EXPECT_TRUE(ShowsStartPage());
    }
    {
        // A modified view vetoes the selection when the user cancels the save question.
        CTextID item(L"Entrate1.vts");
        ASSERT_TRUE(m_pFrame->SwitchView(RUNTIME_CLASS(CTestDataView), &item));
        dynamic_cast<CTestDataView*>(View())->SetModified(TRUE);
        // The selection before the attempt, which a cancelled save question must leave in place.
        HTREEITEM hBefore = pTree->GetTree(TAB_CONTROLLO).GetSelectedItem();
        CMessageBoxRecorder messages(IDCANCEL);
        pTree->SelectTreeItem(TAB_CONTROLLO, find(L"Circolare"));
        EXPECT_EQ(1u, messages.Count());
        EXPECT_EQ(hBefore, pTree->GetTree(TAB_CONTROLLO).GetSelectedItem());
        EXPECT_TRUE(View()->IsKindOf(RUNTIME_CLASS(CTestDataView)));
        // The view is left unmodified, so later closing asks no question.
        dynamic_cast<CTestDataView*>(View())->SetModified(FALSE);
    }
}

} // namespace

namespace {

// The profile's key under Software in HKEY_CURRENT_USER, deleted before and after each test.
const LPCTSTR TEST_REGISTRY_KEY = L"Quarzel08 Prova";

// The frame with a profile of its own in the registry, removed before and after.
class FrameProfileTest : public MainFrameTest
{
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        // The profile left by an aborted run is deleted before the application is pointed at it,
        // so every test starts with no saved layout.
        DeleteProfile();
        m_pApp->SetRegistryKey(TEST_REGISTRY_KEY);
    }

    void TearDown() override
    {
        // The base tear-down comes first: destroying the frame may still write the profile, which
        // is deleted only afterwards.
        MainFrameTest::TearDown();
        DeleteProfile();
    }

    static void DeleteProfile()
    {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, CString(L"Software\\") + TEST_REGISTRY_KEY);
    }

    // The saved layout, key by key and value by value ("" when there is none).
    std::string SavedLayout()
    {
        // Null when the profile has no layout section, which gives the empty string.
        HKEY hKey = m_pApp->GetSectionKey(L"DockingPaneLayouts", KEY_READ);
        if (!hKey)
            return std::string();
        std::string dump;
        DumpKey(hKey, L"NormalLayout", dump);
        ::RegCloseKey(hKey);
        return dump;
    }

    // Writes the key's name in brackets, then each value as name, "=", raw bytes and ";", then
    // each subkey recursively. Comparisons rely on the registry enumerating in the same order each
    // time.
    static void DumpKey(HKEY hParent, LPCWSTR pszName, std::string& dump)
    {
        HKEY hKey = nullptr;
        if (::RegOpenKeyExW(hParent, pszName, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
            return;
        dump += "[" + CString(pszName).ToMultiByte(CP_UTF8) + "]";
        WCHAR szName[256];
        BYTE data[4096];
        for (DWORD i = 0;; ++i) {
            DWORD cchName = 256, cbData = sizeof(data);
            if (::RegEnumValueW(hKey, i, szName, &cchName, nullptr, nullptr, data, &cbData) != ERROR_SUCCESS)
                break;
            dump += CString(szName).ToMultiByte(CP_UTF8) + "=" + std::string(reinterpret_cast<char*>(data), cbData) + ";";
        }
        for (DWORD i = 0;; ++i) {
            DWORD cchName = 256;
            if (::RegEnumKeyExW(hKey, i, szName, &cchName, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
                break;
            DumpKey(hKey, szName, dump);
        }
        ::RegCloseKey(hKey);
    }

    // The tree's docking pane, looked up by its id each time, because a restart creates a new
    // manager.
    CXTPDockingPane* TreePane() { return m_pFrame->GetDockingPaneManager().FindPane(CMainFrame::IDW_TREE_PANE); }

    // Closes through WM_CLOSE, as the user would, so the frame saves its layout. Pumping first
    // runs what closing posted, before the new frame is created.
    void Restart()
    {
        m_pFrame->SendMessage(WM_CLOSE);
        ASSERT_FALSE(::IsWindow(m_hFrame));
        PumpMessages();
        CreateFrame();
    }
};

// The About box once per new version (1.05 stored as 105), then the daily update question, on 27/03/2008.
TEST_F(FrameProfileTest, StartUpShowsTheAboutBoxOncePerVersionThenAsksOnceADay)
{
    // Take the first row: nothing stored and no check file, so the About box shows once, the
    // update question is asked and 201 is stored. With 300 stored there is no About box and 300
    // stays.
    const struct
    {
        int nStored;
        const char* pszLastCheck;   // null: no "LastWebChk.dat"
        int nAnswer;
        std::vector<std::string> dialogs;
        bool bAsked;
        int nStoredAfter;
    } cases[] = {
        { 0, nullptr, IDNO, { "CDlgAbout" }, true, 201 },
        { 105, "27/03/2008", IDNO, { "CDlgAbout" }, false, 201 },
        { 201, "26/03/2008", IDYES, { "CDlgUpdate" }, true, 201 },
        { 201, "31/02/2008", IDNO, {}, true, 201 },
        { 300, "27/03/2008", IDNO, {}, false, 300 },
    };
    m_clock = [] { return COleDateTime(2008, 3, 27, 9, 0, 0); };
    const CString strLastCheck = CombinePath(m_pApp->GetWebUpdDir(), L"LastWebChk.dat");
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored " << c.nStored << ", last check "
                                        << (c.pszLastCheck ? c.pszLastCheck : "none"));
        m_pApp->WriteProfileInt(L"Settings", L"Ultima Versione", c.nStored);
        ::DeleteFileW(strLastCheck);
        if (c.pszLastCheck) {
            ::CreateDirectoryW(m_pApp->GetWebUpdDir(), nullptr);
            CFile file(strLastCheck, CFile::modeCreate | CFile::modeWrite);
            file.Write(c.pszLastCheck, static_cast<UINT>(strlen(c.pszLastCheck)));
        }
        m_nStartupAnswer = c.nAnswer;
        // A day that does not exist in the file counts as another day, so the question is asked,
        // as the fourth row expects.
        CreateFrame();
        EXPECT_EQ(c.dialogs, m_startupDialogs);
        EXPECT_EQ(c.bAsked ? 1u : 0u, m_startup.size());
        EXPECT_EQ(c.nStoredAfter, m_pApp->GetUltimaVersione());
        // The check file ends up holding the clock's day in every row, whether or not the question
        // was asked.
        EXPECT_EQ("27/03/2008", ReadFileBytes(strLastCheck));
        m_pFrame->SendMessage(WM_CLOSE);
        PumpMessages();
    }
}

// The splash is topmost: a start-up message box, the update folder's error among them, closes it first.
TEST_F(FrameProfileTest, TheUpdateFoldersErrorClosesTheSplashFirst)
{
    // A stored number above any row's keeps the About box away, so the only start-up message is
    // the folder's error.
    m_pApp->SetUltimaVersione(9999);
    m_pApp->SetInfoNormativa(TRUE);
    // A file where the folder should be.
    CFile blocker(m_pApp->GetWebUpdDir(), CFile::modeCreate | CFile::modeWrite);
    blocker.Close();
    CSplashWnd::EnableSplashScreen(TRUE);
    CSplashWnd::ShowSplashScreen(nullptr);
    ASSERT_NE(nullptr, CSplashWnd::GetSplashWnd());
    const HWND hSplash = CSplashWnd::GetSplashWnd()->GetSafeHwnd();
    CreateFrame();
    // By the time the start-up tasks have run, the splash is gone.
    EXPECT_EQ(nullptr, CSplashWnd::GetSplashWnd());
    CSplashWnd::HideSplashScreen();
    CSplashWnd::EnableSplashScreen(FALSE);
    ::DeleteFileW(m_pApp->GetWebUpdDir());
    ASSERT_EQ(1u, m_startup.size());
    EXPECT_EQ(UINT(MB_ICONERROR), m_startup[0].type & MB_ICONMASK);
    // The error's owner is not the splash, which would take the box with it.
    EXPECT_NE(hSplash, m_startup[0].owner);
    EXPECT_TRUE(m_startupDialogs.empty());
}

TEST_F(FrameProfileTest, PaneLayoutSurvivesARestart)
{
    CreateFrame();
    ASSERT_NE(nullptr, TreePane());
    EXPECT_EQ(static_cast<int>(xtpPaneDockLeft), m_pFrame->GetDockingPaneManager().GetPaneDirection(TreePane()));
    // Docked to the right, the pane's new place is saved when Restart closes the frame, and read
    // back by the new one.
    m_pFrame->GetDockingPaneManager().DockPane(TreePane(), xtpPaneDockRight, nullptr);
    Restart();
    ASSERT_NE(nullptr, TreePane());
    EXPECT_EQ(static_cast<int>(xtpPaneDockRight), m_pFrame->GetDockingPaneManager().GetPaneDirection(TreePane()));
    EXPECT_NE(nullptr, m_pFrame->GetTreePane());
}

TEST_F(FrameProfileTest, HiddenToolbarStaysHiddenAfterARestart)
{
    CreateFrame();
    auto toolbar = [&]() { return m_pFrame->GetCommandBars()->GetAt(0); };
    ASSERT_NE(nullptr, toolbar());
    EXPECT_TRUE(toolbar()->IsVisible());
    // Hiding the toolbar must be saved on close, so the next start finds it hidden.
    toolbar()->SetVisible(FALSE);
    Restart();
    ASSERT_NE(nullptr, toolbar());
    EXPECT_FALSE(toolbar()->IsVisibleFlag());
}

TEST_F(FrameProfileTest, TreePaneClosedForGoodComesBackAndTheStartUpTasksStillRun)
{
    CreateFrame();
    // A pane closed for good still comes back after the restart, with its tree filled.
    m_pFrame->GetDockingPaneManager().ClosePane(TreePane());
    Restart();
    ASSERT_NE(nullptr, TreePane());
    EXPECT_FALSE(CXTPDockingPaneManager::IsPaneClosed(TreePane()));
    ASSERT_NE(nullptr, m_pFrame->GetTreePane());
    EXPECT_NE(nullptr, m_pFrame->GetTreePane()->GetTree(TAB_CONTROLLO).GetRootItem());
}

// A damaged profile whose layout keeps the tree's pane closed with nowhere to come back to is left aside, as one
// without the pane: the frame starts on its own layout.
TEST_F(FrameProfileTest, ALayoutThatCouldNeverShowTheTreePaneIsNotApplied)
{
    CreateFrame();
    m_pFrame->GetDockingPaneManager().DockPane(TreePane(), xtpPaneDockRight, nullptr);
    // Closed after being docked right, then the value that tells where it returns is removed
    // below.
    m_pFrame->GetDockingPaneManager().ClosePane(TreePane());
    m_pFrame->SendMessage(WM_CLOSE);
    ASSERT_FALSE(::IsWindow(m_hFrame));
    HKEY hLayout = m_pApp->GetSectionKey(L"DockingPaneLayouts\\NormalLayout", KEY_ALL_ACCESS);
    ASSERT_NE(nullptr, hLayout);
    int nCleared = 0;
    // Scans the keys Pane-0 to Pane-31. Registry calls answer 0 on success, hence the negations.
    for (int i = 0; i < 32; i++) {
        HKEY hPane = nullptr;
        if (::RegOpenKeyExW(hLayout, CString(L"Pane-") + std::to_wstring(i).c_str(), 0, KEY_ALL_ACCESS, &hPane))
            continue;
        DWORD dwID = 0, cb = sizeof(dwID);
        if (!::RegQueryValueExW(hPane, L"ID", nullptr, nullptr, reinterpret_cast<BYTE*>(&dwID), &cb) &&
            dwID == CMainFrame::IDW_TREE_PANE && !::RegDeleteValueW(hPane, L"LastHolder"))
            nCleared++;
        ::RegCloseKey(hPane);
    }
    ::RegCloseKey(hLayout);
    // Exactly one key belongs to the tree's pane, so the damage touched only it.
    ASSERT_EQ(1, nCleared);
    PumpMessages();
    // The frame refuses the damaged layout and starts on its own, with the pane shown on the left.
    CreateFrame();
    ASSERT_NE(nullptr, TreePane());
    EXPECT_FALSE(CXTPDockingPaneManager::IsPaneClosed(TreePane()));
    EXPECT_EQ(static_cast<int>(xtpPaneDockLeft), m_pFrame->GetDockingPaneManager().GetPaneDirection(TreePane()));
}

// A saved layout whose top container lost the tree's holder (its count cut from 2 to 1, the tree docked right)
// is refused as a damaged one: the frame starts on its own layout, and the next start finds the tree again.
TEST_F(FrameProfileTest, ALayoutThatHoldsTheTreePaneInNoShownContainerIsNotApplied)
{
    CreateFrame();
    m_pFrame->GetDockingPaneManager().DockPane(TreePane(), xtpPaneDockRight, nullptr);
    m_pFrame->SendMessage(WM_CLOSE);
    ASSERT_FALSE(::IsWindow(m_hFrame));
    HKEY hLayout = m_pApp->GetSectionKey(L"DockingPaneLayouts\\NormalLayout", KEY_ALL_ACCESS);
    ASSERT_NE(nullptr, hLayout);
    // The summary names the top container's pane key, whose Panes count is cut from 2 to 1 below.
    DWORD dwTop = 0, cb = sizeof(dwTop);
    EXPECT_EQ(ERROR_SUCCESS, ::RegGetValueW(hLayout, L"Summary", L"TopContainer", RRF_RT_REG_DWORD, nullptr, &dwTop, &cb));
    HKEY hTop = nullptr;
    EXPECT_EQ(ERROR_SUCCESS, ::RegOpenKeyExW(hLayout, CString(L"Pane-") + std::to_wstring(dwTop).c_str(), 0,
                                             KEY_ALL_ACCESS, &hTop));
    DWORD dwPanes = 0;
    cb = sizeof(dwPanes);
    EXPECT_EQ(ERROR_SUCCESS, ::RegQueryValueExW(hTop, L"Panes", nullptr, nullptr, reinterpret_cast<BYTE*>(&dwPanes), &cb));
    EXPECT_EQ(2u, dwPanes);
    dwPanes = 1;
    EXPECT_EQ(ERROR_SUCCESS, ::RegSetValueExW(hTop, L"Panes", 0, REG_DWORD, reinterpret_cast<BYTE*>(&dwPanes), sizeof(dwPanes)));
    ::RegCloseKey(hTop);
    ::RegCloseKey(hLayout);
    PumpMessages();
    // The first start runs on the damaged layout. The second, after Restart saved the frame's own
    // layout, must find the tree in its place again.
    for (int nStart = 0; nStart < 2; nStart++) {
        SCOPED_TRACE(nStart ? "the start after" : "the start on the damaged layout");
        if (nStart)
            Restart();
        else
            CreateFrame();
        ASSERT_NE(nullptr, TreePane());
        EXPECT_FALSE(CXTPDockingPaneManager::IsPaneClosed(TreePane()));
        ASSERT_NE(nullptr, TreePane()->GetContainer());
        // The tree's container must sit inside another container, so the pane is reachable in the
        // frame's layout.
        EXPECT_NE(nullptr, TreePane()->GetContainer()->GetContainer());
        EXPECT_EQ(static_cast<int>(xtpPaneDockLeft), m_pFrame->GetDockingPaneManager().GetPaneDirection(TreePane()));
    }
}

TEST_F(FrameProfileTest, CancelAtTheSaveQuestionSavesNoLayout)
{
    CreateFrame();
    m_pFrame->GetDockingPaneManager().DockPane(TreePane(), xtpPaneDockRight, nullptr);
    // Taken before any close, so it holds only what the profile had before.
    std::string before = SavedLayout();
    CTextID item(L"Entrate1.vts");
    ASSERT_TRUE(m_pFrame->SwitchView(RUNTIME_CLASS(CTestDataView), &item));
    dynamic_cast<CTestDataView*>(View())->SetModified(TRUE);
    {
        CMessageBoxRecorder messages(IDCANCEL);
        // Cancel at the save question must leave the registry untouched, not just the window.
        m_pFrame->SendMessage(WM_CLOSE);
    }
    ASSERT_TRUE(::IsWindow(m_hFrame));
    EXPECT_EQ(before, SavedLayout());
    // With nothing modified, the second close goes through and saves the layout, so it differs
    // from before.
    dynamic_cast<CTestDataView*>(View())->SetModified(FALSE);
    m_pFrame->SendMessage(WM_CLOSE);
    EXPECT_NE(before, SavedLayout());
}

} // namespace

namespace {

TEST_F(MainFrameTest, MessagePaneShowsTheCommandsStatusTextAndOtherwiseTheIdleText)
{
    CreateFrame();
    CXTPStatusBar& statusBar = m_pFrame->GetStatusBar();
    // The idle text at first, then the command's prompt up to its first line break, then free
    // text, and the idle text again after the pop.
    EXPECT_EQ(LoadResString(AFX_IDS_IDLEMESSAGE), statusBar.GetPaneText(0));
    m_pFrame->SendMessage(WM_SETMESSAGESTRING, ID_CALCOLATRICE);
    CString strPrompt = LoadResString(ID_CALCOLATRICE);
    EXPECT_EQ(strPrompt.Left(strPrompt.Find(L'\n')), statusBar.GetPaneText(0));
    m_pFrame->SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(L"Testo libero"));
    EXPECT_EQ(CString(L"Testo libero"), statusBar.GetPaneText(0));
    m_pFrame->SendMessage(WM_POPMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    EXPECT_EQ(LoadResString(AFX_IDS_IDLEMESSAGE), statusBar.GetPaneText(0));
}

// The main frame shown in front, driven by real input: the toolbar's tips with the status bar's prompts, and the
// menus as the mouse opens, switches and closes them.
class MainFrameInputTest : public MainFrameTest
{
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        // A failed ASSERT returns only from the function it is in, so each step checks for a fatal
        // failure before going on with a frame that may not exist.
        if (HasFatalFailure())
            return;
        CreateFrame();
        if (HasFatalFailure())
            return;
        m_pFrame->GetCommandBars()->GetCommandBarsOptions()->nAnimationType = 5;
        // Topmost, placed and shown, so that injected input lands on the frame and not on another
        // window.
        m_pFrame->SetWindowPos(&CWnd::wndTopMost, 20, 20, 900, 600, SWP_SHOWWINDOW);
        ASSERT_TRUE(BringToForeground(m_hFrame, m_hFrame)) << ::GetForegroundWindow();
        m_pFrame->RecalcLayout();
        PumpQueued(m_hFrame);
    }
    void TearDown() override
    {
        // Mouse tracking that a test may have left is ended before the frame is destroyed.
        CMouseManager::GetThreadManager()->UntrackAll();
        MainFrameTest::TearDown();
    }
    // Pumps for the full time, because the predicate never answers TRUE.
    void Wait(DWORD nMilliseconds) { PumpUntil(m_hFrame, [] { return FALSE; }, nMilliseconds); }
    BOOL WaitFor(const std::function<BOOL()>& bDone, DWORD nTimeout = INPUT_TIMEOUT) { return PumpUntil(m_hFrame, bDone, nTimeout); }
    CXTPToolBar* Standard() const
    {
        CXTPCommandBars* pBars = m_pFrame->GetCommandBars();
        for (int i = 0; i < pBars->GetCount(); i++)
            if (pBars->GetAt(i)->GetTitle() == L"Standard")
                return pBars->GetAt(i);
        return nullptr;
    }
    CXTPControl* MenuTitle(int nIndex) const { return m_pFrame->GetCommandBars()->GetMenuBar()->GetControls()->GetAt(nIndex); }
    // A popup counts as open only while it is tracking, because a closed one may still be attached
    // to its control.
    static CXTPPopupBar* OpenPopup(CXTPControl* pControl)
    {
        CXTPCommandBar* pPopup = pControl->GetCommandBar();
        return pPopup && pPopup->IsTrackingMode() ? static_cast<CXTPPopupBar*>(pPopup) : nullptr;
    }
    // The control's centre in screen coordinates, where injected clicks and moves are aimed.
    static CPoint ScreenCentre(CXTPControl* pControl)
    {
        CPoint pt = pControl->GetRect().CenterPoint();
        pControl->GetParent()->ClientToScreen(&pt);
        return pt;
    }
    // The text of the bars' tip window while it shows, else empty.
    CString ShownTip() const
    {
        CWnd* pTip = m_pFrame->GetCommandBars()->GetToolTipContext()->GetTipWindow();
        if (!pTip || !::IsWindow(pTip->m_hWnd) || !pTip->IsWindowVisible())
            return CString();
        wchar_t szText[256] = {};
        ::SendMessageW(pTip->m_hWnd, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(szText));
        return szText;
    }
};

TEST_F(MainFrameInputTest, RestingOnEachToolbarButtonShowsItsTipAndTheStatusBarItsPrompt)
{
    CXTPToolBar* pToolBar = Standard();
    ASSERT_NE(nullptr, pToolBar);
    std::vector<UINT> tested;
    for (int i = 0; i < pToolBar->GetControls()->GetCount(); i++) {
        CXTPControl* pButton = pToolBar->GetControls()->GetAt(i);
        // The bar's own expand and hide buttons are skipped, because they are not commands of the
        // resource.
        if (pButton->GetID() == XTP_ID_TOOLBAR_EXPAND || pButton->GetID() == XTP_ID_TOOLBAR_HIDE)
            continue;
        UINT nID = static_cast<UINT>(pButton->GetID());
        SCOPED_TRACE(nID);
        ASSERT_TRUE(pButton->IsVisible());
        CString strPrompt = LoadResString(nID);
        // The tip must be the command's name, and the status bar the prompt's first line.
        CString strTip = CommandName(nID), strDescription = strPrompt.Left(strPrompt.Find(L'\n'));
        SendMouseMove(ScreenCentre(pButton));
        EXPECT_TRUE(WaitFor([&] { return ShownTip() == strTip; }));
        EXPECT_EQ(strDescription, m_pFrame->GetStatusBar().GetPaneText(0));
        tested.push_back(nID);
    }
    // Every button is tested, in the resource's order, and none is left out.
    EXPECT_EQ(ToolbarCommands(IDR_TOOLBAR), tested);
    EXPECT_EQ(15u, tested.size());
    // Away from the buttons the tip goes and the status bar is idle again.
    CRect rcClient;
    m_pFrame->GetClientRect(&rcClient);
    CPoint ptAway = rcClient.CenterPoint();
    m_pFrame->ClientToScreen(&ptAway);
    SendMouseMove(ptAway);
    EXPECT_TRUE(WaitFor([&] { return ShownTip().IsEmpty(); }));
    EXPECT_TRUE(WaitFor([&] { return m_pFrame->GetStatusBar().GetPaneText(0) == LoadResString(AFX_IDS_IDLEMESSAGE); }));
}

TEST_F(MainFrameInputTest, TheMouseOpensSubMenusAndSwitchesAndClosesMenus)
{
    CXTPControl* pCaricamento = MenuTitle(0);
    CXTPControl* pStampa = MenuTitle(1);
    ASSERT_EQ(CString(L"&Caricamento Dati"), pCaricamento->GetCaption());
    ASSERT_EQ(CString(L"&Stampa"), pStampa->GetCaption());
    SendClick(ScreenCentre(pCaricamento));
    ASSERT_TRUE(WaitFor([&] { return OpenPopup(pCaricamento) != nullptr; }));
    CXTPPopupBar* pPopup = OpenPopup(pCaricamento);
    CXTPControl* pConsuntivi = nullptr;
    for (int i = 0; i < pPopup->GetControls()->GetCount(); i++)
        if (pPopup->GetControls()->GetAt(i)->GetCaption() == L"Dati &consuntivi 2003/04/05")
            pConsuntivi = pPopup->GetControls()->GetAt(i);
    ASSERT_NE(nullptr, pConsuntivi);

    // Resting on the entry opens its sub-menu.
    SendMouseMove(ScreenCentre(pConsuntivi));
    EXPECT_TRUE(WaitFor([&] { return OpenPopup(pConsuntivi) != nullptr; }));
    // On another title of the menu bar, that menu opens at once in place of the first.
    SendMouseMove(ScreenCentre(pStampa));
    // The second menu must open within 250 ms, so a delayed open fails.
    EXPECT_TRUE(WaitFor([&] { return OpenPopup(pStampa) != nullptr; }, 250));
    // Neither the first menu nor its sub-menu stays open.
    EXPECT_EQ(nullptr, OpenPopup(pCaricamento));
    EXPECT_EQ(nullptr, OpenPopup(pConsuntivi));
    // A click on the open title closes it.
    SendClick(ScreenCentre(pStampa));
    EXPECT_TRUE(WaitFor([&] { return OpenPopup(pStampa) == nullptr; }));
    EXPECT_FALSE(m_pFrame->GetCommandBars()->GetMenuBar()->IsTrackingMode());
}

// The program offers no customisation: a menu title dragged off the menu bar with Alt held stays where it is.
TEST_F(MainFrameInputTest, AltAndTheMouseCannotDragATitleOffTheMenuBar)
{
    CXTPControls* pTitles = m_pFrame->GetCommandBars()->GetMenuBar()->GetControls();
    const int nTitles = pTitles->GetCount();
    const int nBars = m_pFrame->GetCommandBars()->GetCount();
    CXTPControl* pCaricamento = MenuTitle(0);
    ASSERT_EQ(CString(L"&Caricamento Dati"), pCaricamento->GetCaption());
    const CPoint ptPress = ScreenCentre(pCaricamento);
    CRect rcClient;
    m_pFrame->GetClientRect(&rcClient);
    CPoint ptDrop = rcClient.CenterPoint();
    m_pFrame->ClientToScreen(&ptDrop);

    // Alt goes down, the mouse moves onto the title and the button is pressed. This starts
    // whatever drag or menu loop the frame runs.
    INPUT press[] = { KeyInput(VK_MENU, FALSE), MouseInput(ptPress, 0), MouseInput(ptPress, MOUSEEVENTF_LEFTDOWN) };
    ::SendInput(3, press, sizeof(INPUT));
    // The rest of the gesture from inside whatever loop the press started, once the press has been taken.
    bool bReleased = false;
    // A negative GetKeyState means the button is down. The rest is sent only once the press has
    // been taken, from within the loop it started.
    RunWhen([] { return ::GetKeyState(VK_LBUTTON) < 0; }, [&] {
        INPUT drag[] = { MouseInput(ptPress + CPoint(0, 10), 0), MouseInput(ptDrop, 0),
                         MouseInput(ptDrop, MOUSEEVENTF_LEFTUP), KeyInput(VK_MENU, TRUE) };
        ::SendInput(4, drag, sizeof(INPUT));
        bReleased = true;
    });
    EXPECT_TRUE(WaitFor([&] { return bReleased && ::GetKeyState(VK_LBUTTON) >= 0 && ::GetKeyState(VK_MENU) >= 0; }));
    // Two Escape presses leave any menu state the gesture may have left open.
    EXPECT_TRUE(SendInputAndWait(m_hFrame, { KeyInput(VK_ESCAPE, FALSE), KeyInput(VK_ESCAPE, TRUE),
                                             KeyInput(VK_ESCAPE, FALSE), KeyInput(VK_ESCAPE, TRUE) }));
    EXPECT_TRUE(WaitFor([&] { return !m_pFrame->GetCommandBars()->GetMenuBar()->IsTrackingMode(); }));

    EXPECT_FALSE(m_pFrame->GetCommandBars()->IsCustomizeMode());
    ASSERT_EQ(nTitles, pTitles->GetCount());
    EXPECT_EQ(CString(L"&Caricamento Dati"), MenuTitle(0)->GetCaption());
    // A title dropped off the bar must not become a toolbar of its own.
    EXPECT_EQ(nBars, m_pFrame->GetCommandBars()->GetCount()) << "a toolbar was made of the dragged title";
}

TEST_F(MainFrameInputTest, RestingOnTheTitleOfACollapsedMenuExpandsIt)
{
    CXTPControl* pStampa = MenuTitle(1);
    SendClick(ScreenCentre(pStampa));
    ASSERT_TRUE(WaitFor([&] { return OpenPopup(pStampa) != nullptr; }));
    CXTPPopupBar* pPopup = OpenPopup(pStampa);
    ASSERT_TRUE(pPopup->HasHiddenCommands()) << "the print command waits behind the expand button";
    // After half a second the menu is not yet expanded. It must expand within the next second, so
    // the expansion waits but does come.
    Wait(500);
    EXPECT_FALSE(pPopup->IsExpanded());
    EXPECT_TRUE(WaitFor([&] { return pPopup->IsExpanded(); }, 1000));
    CXTPControl* pPrint = pPopup->GetControls()->FindControl(ID_FILE_PRINT);
    ASSERT_NE(nullptr, pPrint);
    EXPECT_TRUE(pPrint->IsVisible());
    // The first Escape closes the popup and the second leaves the menu bar.
    SendKeys({VK_ESCAPE});
    SendKeys({VK_ESCAPE});
    EXPECT_TRUE(WaitFor([&] { return !m_pFrame->GetCommandBars()->GetMenuBar()->IsTrackingMode(); }));
}

// Answers the first control with exactly this caption, or null.
CXTPControl* WithCaption(CXTPControls* pControls, LPCTSTR pszCaption)
{
    for (int i = 0; i < pControls->GetCount(); i++)
        if (pControls->GetAt(i)->GetCaption() == pszCaption)
            return pControls->GetAt(i);
    return nullptr;
}

// Watches the frame for the first modal dialog that waits for the user (its owner hears WM_ENTERIDLE once the
// dialog's queue is empty), reads its two paths and closes it.
class CIdleImportDialogWatch : public CXTPHookHandler
{
public:
    // Hooks the frame's window for as long as the watch exists. The destructor removes the hook.
    explicit CIdleImportDialogWatch(HWND hWndFrame) : m_hWndFrame(hWndFrame)
    {
        CWindowHookManager::GetInstance()->SetHook(m_hWndFrame, this);
    }
    ~CIdleImportDialogWatch() override { CWindowHookManager::GetInstance()->RemoveHook(m_hWndFrame, this); }
    // WM_ENTERIDLE with MSGF_DIALOGBOX carries the dialog's handle in lParam. Only the first such
    // dialog is read. Posting IDCANCEL lets the dialog close from its own loop after the hook
    // returns.
    int OnHookMessage(HWND, UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT&) override
    {
        if (nMessage != WM_ENTERIDLE || wParam != MSGF_DIALOGBOX || m_hWndDialog)
            return xtpHookContinue;
        m_hWndDialog = reinterpret_cast<HWND>(lParam);
        m_bImportDialog = dynamic_cast<CDlgImpGest*>(CWnd::FromHandlePermanent(m_hWndDialog)) != nullptr;
        m_strRevenues = DialogText(IDC_IMP_REVENUE_PATH);
        m_strExpenses = DialogText(IDC_IMP_EXPENSE_PATH);
        ::PostMessageW(m_hWndDialog, WM_COMMAND, IDCANCEL, 0);
        return xtpHookContinue;
    }
    // TRUE only when a dialog was seen waiting and has since been destroyed.
    BOOL WaitedAndClosed() const { return m_hWndDialog && !::IsWindow(m_hWndDialog); }

    BOOL m_bImportDialog = FALSE;
    CString m_strRevenues;
    CString m_strExpenses;

private:
    // The control's text, cut at MAX_PATH characters.
    CString DialogText(int nID) const
    {
        wchar_t szText[MAX_PATH] = {};
        ::GetDlgItemTextW(m_hWndDialog, nID, szText, MAX_PATH);
        return szText;
    }

    HWND m_hWndFrame;
    HWND m_hWndDialog = nullptr;
};

// The key that chooses a menu command is spent on the menu: the dialog the command opens reads it neither as
// typed text nor as a press of its default button. Chosen by its letter or by Enter, the management import's
// dialog opens with its default paths and waits for the user.
TEST_F(MainFrameInputTest, TheKeyThatChoosesACommandDoesNotReachTheDialogItOpens)
{
    CXTPControl* pUtilita = WithCaption(m_pFrame->GetCommandBars()->GetMenuBar()->GetControls(), L"&Utilit\u00E0");
    ASSERT_NE(nullptr, pUtilita);
    for (WORD nKey : {WORD('G'), WORD(VK_RETURN)}) {
        SCOPED_TRACE(nKey == VK_RETURN ? "Enter" : "G");
        CRealModalLoop realLoop;
        CMessageBoxRecorder messages;
        CIdleImportDialogWatch watch(m_hFrame);
        SendKeys({VK_MENU, 'U'});
        ASSERT_TRUE(WaitFor([&] { return OpenPopup(pUtilita) != nullptr; }));
        CXTPControl* pImport = WithCaption(OpenPopup(pUtilita)->GetControls(), L"&Importazione dati");
        ASSERT_NE(nullptr, pImport);
        SendKeys({'I'});
        ASSERT_TRUE(WaitFor([&] { return OpenPopup(pImport) != nullptr; }));
        CXTPControl* pSelected = OpenPopup(pImport)->GetSelectedControl();
        ASSERT_NE(nullptr, pSelected);
        // Enter chooses only the selected entry, so the first entry must be the management import.
        ASSERT_EQ(ID_IMPORT_GEST, pSelected->GetID()) << "Enter chooses the first entry";
        SendKeys({nKey});
        EXPECT_TRUE(WaitFor([&] { return watch.WaitedAndClosed(); }));
        EXPECT_TRUE(watch.m_bImportDialog);
        // Default paths prove that the key was not typed into the dialog.
        EXPECT_EQ(CString(L"A:\\nentrate.txt"), watch.m_strRevenues);
        EXPECT_EQ(CString(L"A:\\nuscite.txt"), watch.m_strExpenses);
        EXPECT_EQ(0u, messages.Count());
        EXPECT_FALSE(m_pFrame->GetCommandBars()->GetMenuBar()->IsTrackingMode());
    }
}

} // namespace

namespace {

// The frame shown in front, driven by real input through the thread's pump (pre-translation included), as the
// user meets it.
class FrameInputTest : public MainFrameTest
{
protected:
    void ShowFrame()
    {
        CreateFrame();
        m_pFrame->SetWindowPos(&CWnd::wndTopMost, 40, 40, 760, 520, SWP_SHOWWINDOW);
        ASSERT_TRUE(BringToForeground(m_hFrame, m_hFrame)) << ::GetForegroundWindow();
        // Runs what showing the frame posted before the test sends input.
        Pump();
    }

    // Dispatches through the thread's pre-translation until the queue has been quiet for a while.
    static void Pump(DWORD dwQuietMs = 80)
    {
        DWORD dwStart = ::GetTickCount(), dwLast = dwStart;
        // Waits until the queue has been quiet for dwQuietMs, at most 4 seconds in all. Unsigned
        // tick arithmetic stays correct if the counter wraps.
        while (::GetTickCount() - dwLast < dwQuietMs && ::GetTickCount() - dwStart < 4000) {
            MSG msg;
            if (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                // WM_QUIT is dropped, so a posted quit ends neither the test's pump nor the
                // thread.
                if (msg.message == WM_QUIT)
                    continue;
                // The thread's pre-translation comes first, as in the application's own loop.
                // Accelerators and dialog keys are handled as the user meets them.
                if (!AfxGetThread()->PreTranslateMessage(&msg)) {
                    ::TranslateMessage(&msg);
                    ::DispatchMessageW(&msg);
                }
                dwLast = ::GetTickCount();
            } else {
                ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
            }
        }
    }

    // Dispatches through the frame's pre-translation until bDone answers TRUE, bounded; bDone's last answer.
    BOOL PumpUntilDone(const std::function<BOOL()>& bDone)
    {
        return PumpUntil(m_hFrame, bDone);
    }

    // The panel's slide-out window once it is all out, else null.
    static CXTPDockingPaneAutoHideWnd* SlidOut(CXTPDockingPaneAutoHidePanel* pPanel)
    {
        // A slide-out window that is hidden or still sliding counts as null. Only full size means
        // it is all out.
        CXTPDockingPaneAutoHideWnd* pWnd = pPanel->GetSlideOutWindow();
        if (!pWnd || !pWnd->IsWindowVisible())
            return nullptr;
        CRect rc;
        pWnd->GetWindowRect(&rc);
        return rc.Width() == pWnd->GetFullRect().Width() && rc.Height() == pWnd->GetFullRect().Height() ? pWnd : nullptr;
    }
    CXTPDockingPaneManager& Panes() { return m_pFrame->GetDockingPaneManager(); }
    CXTPDockingPane* TreePane() { return Panes().FindPane(CMainFrame::IDW_TREE_PANE); }
};

// The tree's pane pinned to its edge: a click on its tab slides it out; resizing the frame slides it in, and the
// next click slides it out along the docked area as it is now.
TEST_F(FrameInputTest, ThePinnedTreePaneSlidesInWhenTheFrameIsResized)
{
    ShowFrame();
    // Hiding pins the pane to its edge, where its tab waits on the auto-hide panel.
    Panes().HidePane(TreePane());
    m_pFrame->RecalcLayout();
    Pump();
    CXTPDockingPaneAutoHidePanel* pPanel = Panes().GetCurrentLayout()->GetAutoHidePanel(xtpPaneDockLeft);
    ASSERT_NE(nullptr, pPanel);
    auto clickTab = [&] {
        // The first item of the first tab group is the tree's tab, the only pinned pane.
        CRect rcTab = pPanel->GetTabGroups().front()->GetItem(0)->GetRect();
        pPanel->ClientToScreen(&rcTab);
        SendClick(rcTab.CenterPoint());
        PumpUntilDone([&] { return SlidOut(pPanel) != nullptr; });
        return SlidOut(pPanel);
    };
    CXTPDockingPaneAutoHideWnd* pWnd = clickTab();
    ASSERT_NE(nullptr, pWnd);
    EXPECT_TRUE(pWnd->IsWindowVisible());

    // The frame made taller, as by its corner (Wine's own sizing loop does not take injected input).
    CRect rcFrame;
    m_pFrame->GetWindowRect(&rcFrame);
    // Growing the frame must slide the pane in, which the pump below waits for.
    m_pFrame->SetWindowPos(nullptr, 0, 0, rcFrame.Width() + 40, rcFrame.Height() + 30,
                           SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(PumpUntilDone([&] { return pPanel->GetSlideOutWindow() == nullptr; }));

    pWnd = clickTab();
    ASSERT_NE(nullptr, pWnd);
    CRect rcOut, rcTop = Panes().GetTopContainer()->GetScreenRect();
    pWnd->GetWindowRect(&rcOut);
    // After the resize, the slid-out pane ends at the docked area's new bottom edge.
    EXPECT_EQ(rcTop.bottom, rcOut.bottom);
}

} // namespace


// A key the tree does not use reaches the frame wherever the tree's pane is: docked, slid out from its edge and
// floating. Alt+F4 asks to close the frame (the unsaved view's question, answered Cancel), F10 gives the menu bar
// the keyboard and Alt with a letter opens that menu.
TEST_F(FrameInputTest, KeysTheTreeDoesNotUseReachTheFrameWhereverItsPaneIs)
{
    ShowFrame();
    CCtlAlbero* pTree = m_pFrame->GetTreePane();
    ASSERT_NE(nullptr, pTree);
    CXTTreeCtrl& tree = pTree->GetTree(TAB_CONTROLLO);
    HTREEITEM hItem = tree.GetRootItem();
    // The root is selected so that a click on its label only moves the focus and opens nothing.
    tree.SelectItem(hItem);
    CTextID item(L"Entrate1.vts");
    ASSERT_TRUE(m_pFrame->SwitchView(RUNTIME_CLASS(CTestDataView), &item));
    dynamic_cast<CTestDataView*>(View())->SetModified(TRUE);
    CXTPMenuBar* pMenuBar = m_pFrame->GetCommandBars()->GetMenuBar();
    CXTPControl* pCaricamento = pMenuBar->GetControls()->GetAt(0);
    ASSERT_EQ(CString(L"&Caricamento Dati"), pCaricamento->GetCaption());

    // A click on the selected node: the focus goes to the tree, the view stays.
    auto focusTree = [&] {
        CRect rcLabel;
        tree.GetItemRect(hItem, &rcLabel, TRUE);
        tree.ClientToScreen(&rcLabel);
        SendClick(rcLabel.CenterPoint());
        // Done when the tree has the focus and no window holds the mouse capture.
        return PumpUntilDone([&] { return ::GetFocus() == tree.m_hWnd && !::GetCapture(); });
    };
    auto popupOpen = [pCaricamento] {
        CXTPCommandBar* pPopup = pCaricamento->GetCommandBar();
        return pPopup && pPopup->IsTrackingMode();
    };
    auto pressKeys = [&](const char* pszWhere) {
        SCOPED_TRACE(pszWhere);
        ASSERT_TRUE(focusTree());
        {
            // Cancel at the save question keeps the frame, so the later keys still find it.
            CMessageBoxRecorder messages(IDCANCEL);
            SendKeys({VK_MENU, VK_F4});
            EXPECT_TRUE(PumpUntilDone([&] { return messages.Count() == 1; })) << "Alt+F4";
            if (messages.Count()) {
                EXPECT_EQ(LoadResString(IDP_SAVE_CHANGES), messages.Last().text);
            }
        }
        ASSERT_TRUE(::IsWindow(m_hFrame));
        ASSERT_TRUE(focusTree());
        SendKeys({VK_F10});
        // F10 must put the menu bar in tracking mode, and Escape must end it before the next key.
        EXPECT_TRUE(PumpUntilDone([&] { return pMenuBar->IsTrackingMode(); })) << "F10";
        SendKeys({VK_ESCAPE});
        ASSERT_TRUE(PumpUntilDone([&] { return !pMenuBar->IsTrackingMode(); }));
        ASSERT_TRUE(focusTree());
        // Alt+C opens the first menu, whose title is Caricamento Dati.
        SendKeys({VK_MENU, 'C'});
        EXPECT_TRUE(PumpUntilDone(popupOpen)) << "Alt+C";
        SendKeys({VK_ESCAPE});
        SendKeys({VK_ESCAPE});
        ASSERT_TRUE(PumpUntilDone([&] { return !pMenuBar->IsTrackingMode(); }));
    };

    pressKeys("docked");

    Panes().HidePane(TreePane());
    m_pFrame->RecalcLayout();
    Pump();
    CXTPDockingPaneAutoHidePanel* pPanel = Panes().GetCurrentLayout()->GetAutoHidePanel(xtpPaneDockLeft);
    ASSERT_NE(nullptr, pPanel);
    CRect rcTab = pPanel->GetTabGroups().front()->GetItem(0)->GetRect();
    pPanel->ClientToScreen(&rcTab);
    SendClick(rcTab.CenterPoint());
    // The tab's click must slide the pane all out before the keys are sent.
    ASSERT_TRUE(PumpUntilDone([&] { return SlidOut(pPanel) != nullptr; }));
    pressKeys("slid out");

    // Floating in its own window, the pane's tree must still pass the frame's keys on.
    Panes().FloatPane(TreePane(), CRect(300, 200, 500, 450));
    Pump();
    ASSERT_TRUE(TreePane()->IsFloating());
    pressKeys("floating");

    dynamic_cast<CTestDataView*>(View())->SetModified(FALSE);
}
