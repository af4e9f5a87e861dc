#include "win32/archive_window.h"

#include <commctrl.h>
#include <shellapi.h>
#include <windowsx.h>

#include "base/secure_wipe.h"
#include "stubs/common/stub_texts.h"
#include "win32/control_ids.h"
#include "win32/rich_label.h"
#include "win32/stub_controls.h"

#ifndef VM_PRODUCT_WEBSITE
#define VM_PRODUCT_WEBSITE ""
#endif

namespace vm::win32 {

namespace {

constexpr DWORD kTab = WS_VISIBLE | WS_TABSTOP;
constexpr char kWebsite[] = VM_PRODUCT_WEBSITE;
constexpr COLORREF kRed = RGB(0xC0, 0x1C, 0x28);
// The panel of the asking phase (LMDSimplePanelShow), drawn as a frame around its controls.
constexpr Box kPanel{18, 96, 514, 336};

// The link's text: the address without its scheme and path.
std::string HostOf(const std::string& address) {
  const size_t scheme = address.find("://");
  const size_t start = scheme == std::string::npos ? 0 : scheme + 3;
  return address.substr(start, address.find('/', start) - start);
}

std::string EscapedForLink(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (c == '&')
      out += "&amp;";
    else
      out += c;
  }
  return out;
}

}  // namespace

ArchiveWindow::ArchiveWindow(stubs::ArchiveSetup setup, stubs::StubEngine& engine)
    : StubWindow(kArchiveWindowClass, 550, 450) {
  const ControlNames& names = ControlNamesFor(setup.german);
  AddLabel(kArchiveInstruction, WS_VISIBLE | SS_OWNERDRAW, {18, 10, 514, 38});
  AddLabel(kArchivePasswordLabel, WS_VISIBLE | SS_LEFT | SS_CENTERIMAGE, {18, 56, 76, 24});
  MakePasswordField(Add(WC_EDITW, kArchivePassword, kTab | ES_PASSWORD | ES_AUTOHSCROLL,
                        {96, 56, 298, 24}, WS_EX_CLIENTEDGE));
  Add(WC_BUTTONW, kArchiveShow, kTab | BS_DEFPUSHBUTTON, {402, 54, 130, 28});
  SetDefaultButton(kArchiveShow);

  // The panel of the asking phase: the status of Show content and the product line.
  AddLabel(kArchivePanelStatus, SS_CENTER | SS_NOPREFIX, {30, 216, 490, 18}, true);
  Add(PROGRESS_CLASSW, kArchivePanelProgress, PBS_SMOOTH, {140, 240, 270, 16});
  AddLabel(kArchiveLink, WS_VISIBLE | SS_OWNERDRAW, {34, 362, 482, 20});
  if (kWebsite[0]) {
    Add(WC_LINK, kArchiveWebLink, kTab, {34, 384, 482, 34});
  }

  // The listing, hidden until the archive is shown.
  HWND list = Add(WC_LISTVIEWW, kArchiveList,
                  WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, {18, 96, 514, 244});
  ListView_SetExtendedListViewStyle(list,
                                    LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
  for (int column = 0; column < 2; ++column) {
    LVCOLUMNW c{};
    c.mask = LVCF_WIDTH | LVCF_TEXT;
    c.cx = Scale(column == 0 ? 200 : 514 - 200 - 24);
    c.pszText = const_cast<wchar_t*>(L"");
    ListView_InsertColumn(list, column, &c);
  }
  AddLabel(kArchiveFolderLabel, SS_LEFT | SS_CENTERIMAGE, {18, 352, 76, 24});
  Add(WC_EDITW, kArchiveFolder, WS_TABSTOP | ES_AUTOHSCROLL, {96, 352, 404, 24}, WS_EX_CLIENTEDGE);
  MakeBrowseButton(Add(WC_BUTTONW, kArchiveBrowse, WS_TABSTOP | BS_PUSHBUTTON, {506, 351, 26, 26}),
                   names.browse);
  SetTooltip(kArchiveBrowse, names.browse);
  Add(WC_BUTTONW, kArchiveKeepStructure, WS_TABSTOP | BS_AUTOCHECKBOX, {18, 388, 370, 20});
  Add(WC_BUTTONW, kArchiveReplace, WS_TABSTOP | BS_AUTOCHECKBOX, {18, 410, 370, 20});
  AddLabel(kArchiveStatus, SS_LEFT | SS_NOPREFIX, {18, 388, 370, 18}, true);
  Add(PROGRESS_CLASSW, kArchiveProgress, PBS_SMOOTH, {18, 412, 370, 16});
  Add(WC_BUTTONW, kArchiveDecrypt, WS_TABSTOP | BS_PUSHBUTTON, {412, 402, 120, 30});
  for (int bar : {kArchivePanelProgress, kArchiveProgress}) {
    SetText(bar, names.progress);
    SendMessageW(Control(bar), PBM_SETRANGE32, 0, 100);
  }

  controller_ = std::make_unique<stubs::ArchiveController>(std::move(setup), engine, *this);
  Render(controller_->state());
  SetFocus(Control(kArchivePassword));
}

ArchiveWindow::~ArchiveWindow() = default;

void ArchiveWindow::RenderRows(const stubs::ArchiveState& s) {
  HWND list = Control(kArchiveList);
  if (renderedRowsGeneration_ != s.rowsGeneration) {
    renderedRowsGeneration_ = s.rowsGeneration;
    ListView_DeleteAllItems(list);
    for (size_t i = 0; i < s.rows.size(); ++i) {
      std::wstring name = Wide(s.rows[i].fileName);
      std::wstring folder = Wide(NativePath(s.rows[i].folderPath));
      LVITEMW item{};
      item.mask = LVIF_TEXT | LVIF_PARAM;
      item.iItem = int(i);
      item.pszText = name.data();
      item.lParam = LPARAM(s.rows[i].index);
      ListView_InsertItem(list, &item);
      ListView_SetItemText(list, int(i), 1, folder.data());
    }
    if (!s.rows.empty()) ListView_SetItemState(list, 0, LVIS_FOCUSED, LVIS_FOCUSED);
    // The folder column fills what the file column leaves, beside a scroll bar when the rows
    // need one.
    ListView_SetColumnWidth(list, 1, LVSCW_AUTOSIZE_USEHEADER);
  }
  for (size_t i = 0; i < s.rows.size(); ++i) {
    if (bool(ListView_GetCheckState(list, UINT(i))) != s.rows[i].checked)
      ListView_SetCheckState(list, UINT(i), s.rows[i].checked);
  }
}

void ArchiveWindow::Render(const stubs::ArchiveState& s) {
  rendering_ = true;
  const stubs::ArchiveTexts& t = controller_ ? controller_->texts() : stubs::ArchiveTextsFor(false);
  if (instruction_ != s.instruction) {
    instruction_ = s.instruction;
    // The plain text is the label's name for a screen reader; the markup is drawn.
    SetWindowTextW(Control(kArchiveInstruction), PlainText(ParseMarkup(s.instruction)).c_str());
    InvalidateRect(Control(kArchiveInstruction), nullptr, TRUE);
  }
  SetTextsWithAccessKeys({kArchivePasswordLabel, kArchiveShow, kArchiveFolderLabel,
                          kArchiveKeepStructure, kArchiveReplace, kArchiveDecrypt},
                         {s.passwordLabel, s.showButtonText, s.folderLabel, s.keepStructureText,
                          s.replaceText, s.decryptText});
  if (passwordRed_ != s.passwordLabelRed || panelStatusRed_ != s.panelStatusIsError) {
    passwordRed_ = s.passwordLabelRed;
    panelStatusRed_ = s.panelStatusIsError;
    InvalidateRect(Control(kArchivePasswordLabel), nullptr, TRUE);
    InvalidateRect(Control(kArchivePanelStatus), nullptr, TRUE);
  }
  SetEnabled(kArchivePassword, s.passwordEnabled);
  SetEnabled(kArchiveShow, s.showButtonEnabled);

  if (panelVisible_ != s.panelVisible) {
    panelVisible_ = s.panelVisible;
    InvalidateRect(hwnd(), nullptr, TRUE);
  }
  for (int id : {kArchiveLink, kArchiveWebLink}) SetVisible(id, s.panelVisible);
  SetText(kArchivePanelStatus, s.panelStatus);
  SetVisible(kArchivePanelStatus, s.panelVisible && s.panelStatusVisible);
  SetVisible(kArchivePanelProgress, s.panelVisible && s.panelProgressVisible);
  SendMessageW(Control(kArchivePanelProgress), PBM_SETPOS, WPARAM(s.panelProgress), 0);
  SetText(kArchiveLink, "Vaultmere");
  if (kWebsite[0])
    SetText(kArchiveWebLink, EscapedForLink(s.linkText) + " <a href=\"" + EscapedForLink(kWebsite) +
                                 "\">" + EscapedForLink(HostOf(kWebsite)) + "</a>");

  HWND list = Control(kArchiveList);
  const std::string columns[] = {s.columnFile, s.columnFolder};
  for (int column = 0; column < 2; ++column) {
    std::wstring text = Wide(columns[column]);
    LVCOLUMNW c{};
    c.mask = LVCF_TEXT;
    c.pszText = text.data();
    ListView_SetColumn(list, column, &c);
  }
  SetText(kArchiveList, t.listName);
  RenderRows(s);
  const bool listingBefore = IsWindowVisible(list);
  for (int id :
       {kArchiveList, kArchiveFolderLabel, kArchiveFolder, kArchiveBrowse, kArchiveDecrypt})
    SetVisible(id, s.listVisible);
  if (InternalPath(Text(kArchiveFolder)) != s.destination)
    SetText(kArchiveFolder, NativePath(s.destination));
  SetEnabled(kArchiveFolder, s.destinationEnabled);
  SetEnabled(kArchiveBrowse, s.destinationEnabled);
  SetChecked(kArchiveKeepStructure, s.keepStructureChecked);
  SetChecked(kArchiveReplace, s.replaceChecked);
  SetVisible(kArchiveKeepStructure, s.listVisible && s.checkBoxesVisible);
  SetVisible(kArchiveReplace, s.listVisible && s.checkBoxesVisible);
  SetText(kArchiveStatus, s.statusText);
  SetVisible(kArchiveStatus, s.statusVisible);
  SetVisible(kArchiveProgress, s.progressVisible);
  SendMessageW(Control(kArchiveProgress), PBM_SETPOS, WPARAM(s.progress), 0);
  SetEnabled(kArchiveDecrypt, s.decryptEnabled);
  SetDefaultButton(s.phase == stubs::ArchivePhase::kAsking ? kArchiveShow : kArchiveDecrypt);
  // The password field is disabled once the listing is in view: the keyboard moves to the list.
  if (s.listVisible && !listingBefore)
    SetFocus(list);
  else
    KeepFocusOnAControl();
  rendering_ = false;
}

void ArchiveWindow::FocusPassword() {
  HWND edit = Control(kArchivePassword);
  SetFocus(edit);
  SendMessageW(edit, EM_SETSEL, 0, -1);
}

COLORREF ArchiveWindow::TextColor(int id) const {
  if ((id == kArchivePasswordLabel && passwordRed_) ||
      (id == kArchivePanelStatus && panelStatusRed_))
    return kRed;
  return StubWindow::TextColor(id);
}

std::vector<int> ArchiveWindow::HighlightedRows() const {
  std::vector<int> rows;
  HWND list = Control(kArchiveList);
  for (int i = ListView_GetNextItem(list, -1, LVNI_SELECTED); i >= 0;
       i = ListView_GetNextItem(list, i, LVNI_SELECTED))
    rows.push_back(i);
  return rows;
}

void ArchiveWindow::ShowMenu(LPARAM at) {
  const stubs::ArchiveTexts& t = controller_->texts();
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, kMenuSelect, Wide(t.menuSelect).c_str());
  AppendMenuW(menu, MF_STRING, kMenuUnselect, Wide(t.menuUnselect).c_str());
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, MF_STRING, kMenuSelectAll, Wide(t.menuSelectAll).c_str());
  AppendMenuW(menu, MF_STRING, kMenuUnselectAll, Wide(t.menuUnselectAll).c_str());
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, MF_STRING, kMenuInvert, Wide(t.menuInvert).c_str());
  POINT point{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
  if (at == -1) {
    // From the keyboard: at the focused row, or the list's corner.
    HWND list = Control(kArchiveList);
    RECT row{};
    const int focused = ListView_GetNextItem(list, -1, LVNI_FOCUSED);
    if (focused < 0 || !ListView_GetItemRect(list, focused, &row, LVIR_LABEL)) row = RECT{};
    point = {row.left, row.bottom};
    ClientToScreen(list, &point);
  }
  TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, point.x, point.y, 0, hwnd(),
                 nullptr);
  DestroyMenu(menu);
}

void ArchiveWindow::OnCommand(int id, int code) {
  if (rendering_) return;
  switch (id) {
    case kArchivePassword:
      if (code == EN_CHANGE) {
        std::string password = ReadPassword(Control(kArchivePassword));
        controller_->SetPassword(password);
        SecureWipe(password);
      }
      break;
    case kArchiveShow:
      if (code == BN_CLICKED) controller_->ShowContent();
      break;
    case kArchiveFolder:
      if (code == EN_CHANGE) controller_->SetDestination(InternalPath(Text(kArchiveFolder)));
      break;
    case kArchiveBrowse:
      if (code == BN_CLICKED) {
        if (auto folder = ChooseFolder(stubs::kFolderDialogTitle, Text(kArchiveFolder)))
          controller_->SetDestination(*folder);
      }
      break;
    case kArchiveKeepStructure:
      if (code == BN_CLICKED) controller_->SetKeepStructure(Checked(kArchiveKeepStructure));
      break;
    case kArchiveReplace:
      if (code == BN_CLICKED) controller_->SetReplace(Checked(kArchiveReplace));
      break;
    case kArchiveDecrypt:
      if (code == BN_CLICKED) controller_->Extract();
      break;
    case kMenuSelect:
      controller_->MenuSelect(HighlightedRows());
      break;
    case kMenuUnselect:
      controller_->MenuUnselect(HighlightedRows());
      break;
    case kMenuSelectAll:
      controller_->MenuSelectAll();
      break;
    case kMenuUnselectAll:
      controller_->MenuUnselectAll();
      break;
    case kMenuInvert:
      controller_->MenuInvert();
      break;
  }
}

LRESULT ArchiveWindow::OnNotify(NMHDR* header) {
  if (rendering_) return 0;
  if (header->idFrom == UINT_PTR(kArchiveList) && header->code == LVN_ITEMCHANGED) {
    const auto* change = reinterpret_cast<NMLISTVIEW*>(header);
    if ((change->uChanged & LVIF_STATE) &&
        ((change->uNewState ^ change->uOldState) & LVIS_STATEIMAGEMASK) && change->iItem >= 0) {
      const bool checked = (change->uNewState & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2);
      controller_->SetRowChecked(change->iItem, checked);
    }
  } else if (header->idFrom == UINT_PTR(kArchiveWebLink) &&
             (header->code == NM_CLICK || header->code == NM_RETURN)) {
    const auto* link = reinterpret_cast<NMLINK*>(header);
    ShellExecuteW(hwnd(), L"open", link->item.szUrl, nullptr, nullptr, SW_SHOWNORMAL);
  }
  return 0;
}

LRESULT ArchiveWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CONTEXTMENU && reinterpret_cast<HWND>(wParam) == Control(kArchiveList)) {
    ShowMenu(lParam);
    return 0;
  }
  if (message == WM_PAINT) {
    // The frame of the panel.
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd(), &paint);
    if (panelVisible_) {
      RECT frame{Scale(kPanel.x), Scale(kPanel.y), Scale(kPanel.x + kPanel.w),
                 Scale(kPanel.y + kPanel.h)};
      DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    }
    EndPaint(hwnd(), &paint);
    return 0;
  }
  if (message == WM_DRAWITEM) {
    const auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    FillRect(draw->hDC, &draw->rcItem, GetSysColorBrush(COLOR_WINDOW));
    SetTextColor(draw->hDC, GetSysColor(COLOR_WINDOWTEXT));
    if (draw->CtlID == UINT(kArchiveInstruction)) {
      const bool result = controller_ && controller_->state().instructionIsResult;
      DrawRuns(draw->hDC, draw->rcItem, ParseMarkup(instruction_), font(result), font(true));
    } else if (draw->CtlID == UINT(kArchiveLink)) {
      DrawRuns(draw->hDC, draw->rcItem, ParseMarkup("<b>Vaultmere</b>"), font(false), font(true));
    }
    return TRUE;
  }
  return StubWindow::Handle(message, wParam, lParam);
}

}  // namespace vm::win32
