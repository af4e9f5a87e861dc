// The main window's controls: building them from the table, their texts, the input they
// forward to the models and the models' state they show.
#include <windows.h>
// The headers below need <windows.h> first.
#include <commctrl.h>
#include <commdlg.h>
#include <shlobj.h>

#include "app/job_file.h"
#include "app/product_info.h"
#include "app/update_check.h"
#include "base/secure_wipe.h"
#include "platform/paths.h"
#include "platform/wide_path.h"
#include "win32/folder_icon.h"
#include "win32/window/control_ids.h"
#include "win32/window/control_table.h"
#include "win32/window/main_window.h"

namespace vm::win32 {

using namespace main_window;

namespace {

struct WindowStyle {
  const wchar_t* type;
  DWORD style;
};

WindowStyle StyleOf(ControlKind kind) {
  constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
  switch (kind) {
    case ControlKind::kLabel:
    case ControlKind::kTitle:
    case ControlKind::kCaption:
    case ControlKind::kFieldLabel:
    case ControlKind::kProduct:
      return {L"STATIC", kChild | SS_LEFT | SS_NOPREFIX};
    case ControlKind::kFieldName:
      return {L"STATIC", WS_CHILD | SS_NOPREFIX};
    case ControlKind::kCentredLabel:
      return {L"STATIC", kChild | SS_CENTER | SS_NOPREFIX};
    case ControlKind::kRightLabel:
      return {L"STATIC", kChild | SS_RIGHT | SS_NOPREFIX};
    case ControlKind::kEmblem:
      return {L"STATIC", kChild | SS_OWNERDRAW};
    case ControlKind::kTopLabel:
      return {L"BUTTON", kChild | WS_TABSTOP | BS_OWNERDRAW};
    case ControlKind::kTrackBar:
      return {TRACKBAR_CLASSW, kChild | WS_TABSTOP | TBS_HORZ | TBS_BOTTOM | TBS_AUTOTICKS};
    case ControlKind::kLink:
      return {WC_LINK, kChild | WS_TABSTOP};
    case ControlKind::kVersion:
      return {L"STATIC", kChild | SS_CENTER | SS_NOPREFIX};
    case ControlKind::kButton:
    case ControlKind::kHeaderButton:
      return {L"BUTTON", kChild | WS_TABSTOP | BS_PUSHBUTTON};
    case ControlKind::kBrowseButton:
      return {L"BUTTON", kChild | WS_TABSTOP | BS_PUSHBUTTON | BS_ICON};
    case ControlKind::kDefaultButton:
      return {L"BUTTON", kChild | WS_TABSTOP | BS_DEFPUSHBUTTON};
    case ControlKind::kCheckBox:
      return {L"BUTTON", kChild | WS_TABSTOP | BS_CHECKBOX};
    case ControlKind::kEdit:
      return {L"EDIT", kChild | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL};
    case ControlKind::kPassword:
      return {L"EDIT", kChild | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | ES_PASSWORD};
    case ControlKind::kList:
      return {WC_LISTVIEWW, kChild | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS};
    case ControlKind::kBar:
      return {PROGRESS_CLASSW, kChild};
    case ControlKind::kVerticalBar:
      return {PROGRESS_CLASSW, kChild | PBS_VERTICAL};
  }
  return {L"STATIC", kChild};
}

// The model's path as the user reads and types it on Windows.
std::wstring Shown(const std::string& path) {
  std::wstring wide = platform::Utf8ToWide(path);
  for (wchar_t& c : wide) {
    if (c == L'/') c = L'\\';
  }
  return wide;
}

// A caption without its "&" markers, as a name for a screen reader.
std::string Spoken(std::string caption) {
  std::erase(caption, '&');
  return caption;
}

// The filter of a file dialog: the language file's "Name|*.ext|..." with NULs between.
std::wstring DialogFilter(const std::string& filter) {
  std::wstring wide = platform::Utf8ToWide(filter);
  for (wchar_t& c : wide) {
    if (c == L'|') c = L'\0';
  }
  return wide + std::wstring(2, L'\0');
}

// Sets an edit field's text only when it differs, so that the caret stays where it is.
void ShowField(HWND edit, const std::wstring& text) {
  std::wstring now(size_t(GetWindowTextLengthW(edit)) + 1, L'\0');
  now.resize(size_t(GetWindowTextW(edit, now.data(), int(now.size()))));
  if (now != text) SetWindowTextW(edit, text.c_str());
}

void ShowCheck(HWND box, bool checked, bool enabled = true) {
  SendMessageW(box, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
  EnableWindow(box, enabled);
}

}  // namespace

void MainWindow::CreateControls() {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_PROGRESS_CLASS |
                                                     ICC_BAR_CLASSES | ICC_LINK_CLASS};
  InitCommonControlsEx(&controls);
  for (const ControlSpec& placed : MainWindowControls()) {
    const WindowStyle style = StyleOf(placed.kind);
    HWND control = CreateWindowExW(0, style.type, L"", style.style, 0, 0, 0, 0, window_,
                                   HMENU(INT_PTR(placed.id)), GetModuleHandleW(nullptr), nullptr);
    kinds_[placed.id] = placed.kind;
    if (placed.kind == ControlKind::kTopLabel) {
      SetWindowSubclass(control, TopLabelProc, 0, DWORD_PTR(this));
    }
    if (placed.kind == ControlKind::kList) {
      ListView_SetExtendedListViewStyle(control, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
      for (int column = 0; column < 2; ++column) {
        LVCOLUMNW entry{};
        entry.mask = LVCF_WIDTH | LVCF_TEXT;
        entry.cx = Scaled(column == 0 ? 190 : 378);
        entry.pszText = const_cast<wchar_t*>(L"");
        ListView_InsertColumn(control, column, &entry);
      }
    }
  }
  for (int id : {kClose, kMinimize}) {
    SetWindowLongPtrW(
        Item(id), GWL_STYLE,
        (GetWindowLongPtrW(Item(id), GWL_STYLE) & ~LONG_PTR(BS_TYPEMASK)) | BS_OWNERDRAW);
  }
  for (int id : {kEncPassword, kEncRepeat, kDecPassword}) {
    SendMessageW(Item(id), EM_SETPASSWORDCHAR, L'*', 0);
  }
  SendMessageW(Item(kEncStrength), PBM_SETRANGE32, 0, 100);
  SendMessageW(Item(kSettingsPriorityBar), TBM_SETRANGE, TRUE, MAKELPARAM(0, 2));
  SendMessageW(Item(kSettingsPriorityBar), TBM_SETPAGESIZE, 0, 1);
  // Controls that only some states show start out of view.
  hidden_ = {kUpdateDownloadLabel, kUpdateProgress, kUpdateCancel, kUpdateChannelNote};
  if (ProductWebsite().empty()) hidden_.insert(kSupportWebsite);
  for (int id : {kEncOutputBrowse, kEncArchiveBrowse, kEncJobBrowse, kDecOutputBrowse}) {
    SendMessageW(Item(id), BM_SETIMAGE, IMAGE_ICON, LPARAM(FolderIcon()));
  }
}

HFONT MainWindow::FontOf(ControlKind kind) const {
  switch (kind) {
    case ControlKind::kTitle:
      return titleFont_;
    case ControlKind::kCaption:
      return boldFont_;
    case ControlKind::kProduct:
      return productFont_;
    default:
      return font_;
  }
}

void MainWindow::Layout() {
  for (const ControlSpec& placed : MainWindowControls()) {
    HWND control = Item(placed.id);
    // The mail link goes below the product page's link when there is one.
    const int y = placed.id == kSupportMail && !ProductWebsite().empty() ? placed.y + 20 : placed.y;
    MoveWindow(control, Scaled(placed.x), Scaled(y), Scaled(placed.width), Scaled(placed.height),
               FALSE);
    SendMessageW(control, WM_SETFONT, WPARAM(FontOf(placed.kind)), FALSE);
  }
  LayoutTopLabels();
  InvalidateRect(window_, nullptr, TRUE);
}

void MainWindow::ApplyFormTexts() {
  showing_ = true;
  for (const ControlSpec& placed : MainWindowControls()) {
    if (!placed.name) continue;
    switch (placed.kind) {
      case ControlKind::kList: {
        const std::vector<std::string> columns = FormList(placed.name, "Columns");
        for (int column = 0; column < 2 && column < int(columns.size()); ++column) {
          std::wstring text = platform::Utf8ToWide(columns[size_t(column)]);
          LVCOLUMNW entry{};
          entry.mask = LVCF_TEXT;
          entry.pszText = text.data();
          ListView_SetColumn(Item(placed.id), column, &entry);
        }
        // A screen reader names the list, like the bars, after its window text.
        SetText(placed.id, FormText(placed.name, "Hint"));
        break;
      }
      case ControlKind::kBar:
      case ControlKind::kVerticalBar:
        SetText(placed.id, FormText(placed.name, "Hint"));
        break;
      case ControlKind::kBrowseButton:
        SetText(placed.id, FormText(placed.name, "Title"));
        break;
      case ControlKind::kFieldName:
        SetText(placed.id, Spoken(FormText(placed.name, "Caption")));
        break;
      case ControlKind::kTrackBar:
        // The track bar has no caption of its own: a screen reader names it by its group's.
        SetText(placed.id, Spoken(FormText("LabelSettingsPriority", "Caption")));
        break;
      default:
        SetText(placed.id, FormText(placed.name, "Caption"));
        break;
    }
  }
  for (int id : {kClose, kMinimize}) {
    // The caption buttons draw a sign; their window text names them for a screen reader.
    const char* name = id == kClose ? "LMDMMButtonClose" : "LMDMMButtonMinimize";
    SetText(id, Spoken(FormText(name, "Hint")));
  }
  SetText(kLanguageTile, language_.TileCaption());
  SetText(kVersion, language_.VersionLine());
  // The information panel.
  SetText(kSupportProduct, "Vaultmere");
  SetText(kSupportVersion, language_.VersionLine());
  SetText(kSupportMaker, ProductMaker());
  SetText(kSupportWebsite, "<a>" + ProductWebsite() + "</a>");
  SetText(kSupportMail, "<a>" + SupportMail() + "</a>");
  if (updateMarked_) SetText(kUpdateLabel, UpdatePanelView::kMarkedCaption);
  if (updatePending_) ShowUpdatePending();
  LayoutTopLabels();
  showing_ = false;
}

// ---- Input ------------------------------------------------------------------------------

void MainWindow::Command(int id, int code) {
  if (showing_) return;
  if (code == EN_CHANGE) {
    switch (id) {
      case kEncOutput:
        encryption_.SetOutputFolder(platform::ForwardSlashes(Text(id)));
        break;
      case kEncArchiveFile:
        encryption_.SetArchiveFile(platform::ForwardSlashes(Text(id)));
        break;
      case kEncJobFile:
        encryption_.SetJobFile(platform::ForwardSlashes(Text(id)));
        break;
      case kDecOutput:
        decryption_.SetOutputFolder(platform::ForwardSlashes(Text(id)));
        break;
      case kEncPassword:
      case kEncRepeat:
      case kDecPassword:
        PasswordChanged(id);
        break;
      default:
        break;
    }
    return;
  }
  if (code != BN_CLICKED && code != 0) return;
  switch (id) {
    case kClose:
      PostMessageW(window_, WM_CLOSE, 0, 0);
      break;
    case kMinimize:
      ShowWindow(window_, SW_MINIMIZE);
      break;
    case kHelp:
      OpenHelp();
      break;
    case kLanguageTile:
      ShowLanguageMenu();
      break;
    case kEncryptButton:
      SwitchTo(ListKind::kEncryption, SwitchOrigin::kButton);
      break;
    case kDecryptButton:
      SwitchTo(ListKind::kDecryption, SwitchOrigin::kButton);
      break;
    case IDOK:
      if (DefaultButton()) SendMessageW(Item(DefaultButton()), BM_CLICK, 0, 0);
      break;
    // Encryption.
    case kEncLoad:
      LoadJobByDialog();
      break;
    case kEncAdd:
      ShowAddMenu(ListKind::kEncryption);
      break;
    case kEncRemove:
      RemoveRows(ListKind::kEncryption);
      break;
    case kEncNext1:
    case kEncNext2:
      encryption_.Next();
      break;
    case kEncBack2:
    case kEncBack3:
      encryption_.Back();
      break;
    case kEncOriginals:
    case kEncCopies:
    case kEncArchive: {
      const EncryptionMode mode = id == kEncOriginals ? EncryptionMode::kOriginals
                                  : id == kEncCopies  ? EncryptionMode::kCopies
                                                      : EncryptionMode::kArchive;
      encryption_.SetModeBox(mode, !encryption_.IsChecked(mode));
      break;
    }
    case kEncOutputBrowse:
      if (auto folder = ChooseFolder("BrowseForFolderOutput"))
        encryption_.OutputFolderChosen(*folder);
      break;
    case kEncArchiveBrowse: {
      const auto file = ChooseFiles("SaveDialogArchive", FileDialog::kSave,
                                    encryption_.ArchiveDialogFile(), L"exe");
      if (!file.empty()) encryption_.ArchiveFileChosen(file.front());
      break;
    }
    case kEncJobBrowse: {
      const auto file =
          ChooseFiles("SaveDialogAuftrag", FileDialog::kSave, encryption_.JobDialogFile(), L"vmf");
      if (!file.empty()) encryption_.JobFileChosen(file.front());
      break;
    }
    case kEncSfx:
      encryption_.SetSelfExtracting(!encryption_.SelfExtracting());
      break;
    case kEncSaveJob:
      encryption_.SetSaveJob(!encryption_.SaveJob());
      break;
    case kEncFinish:
      FinishEncryption();
      break;
    case kEncCancel:
      encryption_.CancelClicked(state_.Run);
      break;
    // Decryption.
    case kDecAdd:
      ShowAddMenu(ListKind::kDecryption);
      break;
    case kDecRemove:
      RemoveRows(ListKind::kDecryption);
      break;
    case kDecNext1:
    case kDecNext2:
      decryption_.Next();
      break;
    case kDecBack2:
    case kDecBack3:
      decryption_.Back();
      break;
    case kDecOriginals:
    case kDecCopies: {
      const DecryptionMode mode =
          id == kDecOriginals ? DecryptionMode::kOriginals : DecryptionMode::kCopies;
      decryption_.SetModeBox(mode, !decryption_.IsChecked(mode));
      break;
    }
    case kDecOutputBrowse:
      if (auto folder = ChooseFolder("BrowseForFolderDecryptOutput")) {
        decryption_.OutputFolderChosen(*folder);
      }
      break;
    case kDecOpen:
      decryption_.SetOpenAfter(!decryption_.OpenAfter());
      break;
    case kDecDeleteAfter:
      decryption_.SetDeleteAfterAccess(!decryption_.DeleteAfterAccess());
      break;
    case kDecFinish:
      FinishDecryption();
      break;
    case kDecCancel:
      decryption_.CancelClicked(state_.Run);
      break;
    // Menus.
    case kMenuAddFiles:
      AddFilesByDialog(VisiblePage() <= 4 ? ListKind::kEncryption : ListKind::kDecryption);
      break;
    case kMenuAddFolder:
      AddFolderByDialog(VisiblePage() <= 4 ? ListKind::kEncryption : ListKind::kDecryption);
      break;
    default:
      if ((id >= kSettingsLabel && id <= kSupportLabel) ||
          (id >= kSettingsTitle && id < kMenuAddFiles) || id == IDCANCEL) {
        PanelCommand(id);
        break;
      }
      if (id >= kMenuLanguageFirst && id < kMenuLanguageFirst + int(languageCaptions_.size())) {
        if (!language_.Load(
                LanguageCodeFromCaption(languageCaptions_[size_t(id - kMenuLanguageFirst)]),
                &settings_, this)) {
          endRequested_ = true;
          RunEnded();
        }
      }
      break;
  }
}

bool MainWindow::Notify(const NMHDR& header, LRESULT* result) {
  if (PanelNotify(header)) return true;
  const int id = int(header.idFrom);
  if (id != kEncList && id != kDecList) return false;
  const ListKind kind = id == kEncList ? ListKind::kEncryption : ListKind::kDecryption;
  if (header.code == LVN_COLUMNCLICK) {
    SortByColumnClick(kind, reinterpret_cast<const NMLISTVIEW&>(header).iSubItem, lists_);
    RefreshLists();
    return true;
  }
  if (header.code == LVN_KEYDOWN &&
      reinterpret_cast<const NMLVKEYDOWN&>(header).wVKey == VK_DELETE) {
    RemoveRows(kind);
    *result = 0;
    return true;
  }
  return false;
}

void MainWindow::PasswordChanged(int id) {
  HWND edit = Item(id);
  std::wstring wide(size_t(GetWindowTextLengthW(edit)) + 1, L'\0');
  wide.resize(size_t(GetWindowTextW(edit, wide.data(), int(wide.size()))));
  std::string text = platform::WideToUtf8(wide);
  switch (id) {
    case kEncPassword:
      encryption_.SetPassword(text);
      break;
    case kEncRepeat:
      encryption_.SetPasswordRepeat(text);
      break;
    default:
      decryption_.SetPassword(text);
      break;
  }
  SecureWipe(wide.data(), wide.size() * sizeof(wchar_t));
  SecureWipe(text.data(), text.size());
}

void MainWindow::ShowAddMenu(ListKind kind) {
  const std::vector<std::string> items = FormList(
      kind == ListKind::kEncryption ? "PopupActionBarFilesAdd" : "PopupActionBarDecryptionFilesAdd",
      "Items");
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, kMenuAddFiles,
              platform::Utf8ToWide(items.size() > 0 ? items[0] : "").c_str());
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, MF_STRING, kMenuAddFolder,
              platform::Utf8ToWide(items.size() > 2 ? items[2] : "").c_str());
  RECT button;
  GetWindowRect(Item(kind == ListKind::kEncryption ? kEncAdd : kDecAdd), &button);
  TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN, button.left, button.bottom, 0, window_,
                 nullptr);
  DestroyMenu(menu);
}

void MainWindow::ShowLanguageMenu() {
  languageCaptions_ = LanguageMenuCaptions(language_.folder());
  HMENU menu = CreatePopupMenu();
  for (size_t i = 0; i < languageCaptions_.size(); ++i) {
    const bool current = _stricmp(LanguageCodeFromCaption(languageCaptions_[i]).c_str(),
                                  language_.Code().c_str()) == 0;
    AppendMenuW(menu, MF_STRING | (current ? MF_CHECKED : 0), kMenuLanguageFirst + UINT(i),
                platform::Utf8ToWide(languageCaptions_[i]).c_str());
  }
  RECT tile;
  GetWindowRect(Item(kLanguageTile), &tile);
  TrackPopupMenu(menu, TPM_RIGHTALIGN | TPM_TOPALIGN, tile.right, tile.bottom + 2, 0, window_,
                 nullptr);
  DestroyMenu(menu);
}

std::vector<std::string> MainWindow::ChooseFiles(const char* dialog, FileDialog mode,
                                                 const std::string& start,
                                                 const wchar_t* extension) {
  return ChooseFiles(FormText(dialog, "Title"), FormText(dialog, "Filter"), mode, start,
                     extension);
}

std::vector<std::string> MainWindow::ChooseFiles(const std::string& titleText,
                                                 const std::string& filterText, FileDialog mode,
                                                 const std::string& start,
                                                 const wchar_t* extension) {
  std::wstring names(32768, L'\0');
  const std::wstring shown = Shown(start);
  const bool saving = mode == FileDialog::kSave;
  if (saving) wcsncpy(names.data(), shown.c_str(), names.size() - 1);
  const std::wstring title = platform::Utf8ToWide(titleText);
  const std::wstring filter = DialogFilter(filterText);
  OPENFILENAMEW box{};
  box.lStructSize = sizeof box;
  box.hwndOwner = window_;
  box.lpstrFilter = filter.c_str();
  box.lpstrFile = names.data();
  box.nMaxFile = DWORD(names.size());
  box.lpstrTitle = title.c_str();
  box.lpstrInitialDir = saving ? nullptr : shown.c_str();
  box.lpstrDefExt = extension;
  box.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | (saving ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST) |
              (mode == FileDialog::kOpenSeveral ? OFN_ALLOWMULTISELECT : 0);
  if (!(saving ? GetSaveFileNameW(&box) : GetOpenFileNameW(&box))) return {};
  // One name is a full path; several come as the folder followed by the names. After a single
  // name the buffer still holds the rest of the proposed one, which is no name.
  std::vector<std::string> parts;
  for (const wchar_t* part = names.c_str(); *part; part += wcslen(part) + 1) {
    parts.push_back(platform::ForwardSlashes(platform::WideToUtf8(part)));
    if (mode != FileDialog::kOpenSeveral) break;
  }
  if (parts.size() <= 1) return parts;
  std::vector<std::string> paths;
  for (size_t i = 1; i < parts.size(); ++i) {
    paths.push_back(platform::IncludeTrailingSlash(parts[0]) + parts[i]);
  }
  return paths;
}

std::optional<std::string> MainWindow::ChooseFolder(const char* dialog) {
  BROWSEINFOW browse{};
  browse.hwndOwner = window_;
  const std::wstring title = platform::Utf8ToWide(FormText(dialog, "Title"));
  browse.lpszTitle = title.c_str();
  browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
  PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&browse);
  if (!chosen) return std::nullopt;
  wchar_t path[MAX_PATH];
  const bool named = SHGetPathFromIDListW(chosen, path);
  CoTaskMemFree(chosen);
  if (!named) return std::nullopt;
  return platform::ForwardSlashes(platform::WideToUtf8(path));
}

void MainWindow::AddFilesByDialog(ListKind kind) {
  const std::vector<std::string> paths =
      ChooseFiles("OpenDialogFiles", FileDialog::kOpenSeveral, home_, nullptr);
  if (paths.empty()) return;
  AddFilesFromDialog(kind, paths, lists_, language_, *this);
  RefreshLists();
}

void MainWindow::AddFolderByDialog(ListKind kind) {
  if (auto folder = ChooseFolder("BrowseForFolderFiles")) {
    AddFolderTreeFromDialog(kind, *folder, lists_, language_, *this);
    RefreshLists();
  }
}

void MainWindow::LoadJobByDialog() {
  const std::vector<std::string> job =
      ChooseFiles("OpenDialogLoad", FileDialog::kOpenOne, home_, L"vmf");
  if (job.empty()) return;
  LoadJob(job.front(), encryption_, language_, *this);
  RefreshLists();
}

void MainWindow::RemoveRows(ListKind kind) {
  HWND list = Item(kind == ListKind::kEncryption ? kEncList : kDecList);
  std::vector<size_t> selected;
  for (int row = ListView_GetNextItem(list, -1, LVNI_SELECTED); row >= 0;
       row = ListView_GetNextItem(list, row, LVNI_SELECTED)) {
    selected.push_back(size_t(row));
  }
  RemoveSelectedRows(kind, selected, lists_, language_, *this);
  RefreshLists();
}

void MainWindow::FinishEncryption() {
  encryption_.Finish({*encProgress_, state_.Run, language_, state_.Settings, programFolder_,
                      state_.VmrTempPath, *this});
  RunEnded();
}

void MainWindow::FinishDecryption() {
  decryption_.Finish({*decProgress_, state_.Run, language_, state_.Settings});
  RunEnded();
}

// ---- State ------------------------------------------------------------------------------

void MainWindow::RefreshLists() {
  for (ListKind kind : {ListKind::kEncryption, ListKind::kDecryption}) {
    HWND list = Item(kind == ListKind::kEncryption ? kEncList : kDecList);
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    ListView_DeleteAllItems(list);
    int index = 0;
    for (const TFileEntry& row : lists_[kind].Rows()) {
      std::wstring name = platform::Utf8ToWide(row.Name);
      std::wstring folder = Shown(row.Folder);
      LVITEMW item{};
      item.mask = LVIF_TEXT;
      item.iItem = index++;
      item.pszText = name.data();
      const int at = ListView_InsertItem(list, &item);
      ListView_SetItemText(list, at, 1, folder.data());
    }
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
  }
}

void MainWindow::ShowEncryptionState() {
  showing_ = true;
  ShowCheck(Item(kEncOriginals), encryption_.IsChecked(EncryptionMode::kOriginals));
  ShowCheck(Item(kEncCopies), encryption_.IsChecked(EncryptionMode::kCopies));
  ShowCheck(Item(kEncArchive), encryption_.IsChecked(EncryptionMode::kArchive));
  ShowField(Item(kEncOutput), Shown(encryption_.OutputFolder()));
  ShowField(Item(kEncArchiveFile), Shown(encryption_.ArchiveFile()));
  for (int id : {kEncOutput, kEncOutputBrowse})
    EnableWindow(Item(id), encryption_.OutputFolderEnabled());
  for (int id : {kEncArchiveFile, kEncArchiveBrowse})
    EnableWindow(Item(id), encryption_.ArchiveFileEnabled());
  ShowCheck(Item(kEncSfx), encryption_.SelfExtracting(), encryption_.SelfExtractingEnabled());
  ShowCheck(Item(kEncSaveJob), encryption_.SaveJob());
  ShowField(Item(kEncJobFile), Shown(encryption_.JobFile()));
  for (int id : {kEncJobFile, kEncJobBrowse}) EnableWindow(Item(id), encryption_.JobFileEnabled());
  if (encryption_.Password().empty()) ShowField(Item(kEncPassword), L"");
  if (encryption_.PasswordRepeat().empty()) ShowField(Item(kEncRepeat), L"");
  ShowStrength(encryption_.StrengthPosition());
  if (const int caption = encryption_.CancelCaption()) {
    encProgress_->SetCancelCaption(language_.Str(caption));
  } else {
    SetText(kEncCancel, FormText("ButtonEncryptionCancel", "Caption"));
  }
  showing_ = false;
}

void MainWindow::ShowDecryptionState() {
  showing_ = true;
  ShowCheck(Item(kDecOriginals), decryption_.IsChecked(DecryptionMode::kOriginals));
  ShowCheck(Item(kDecCopies), decryption_.IsChecked(DecryptionMode::kCopies));
  ShowField(Item(kDecOutput), Shown(decryption_.OutputFolder()));
  for (int id : {kDecOutput, kDecOutputBrowse})
    EnableWindow(Item(id), decryption_.OutputFolderEnabled());
  if (decryption_.Password().empty()) ShowField(Item(kDecPassword), L"");
  ShowCheck(Item(kDecOpen), decryption_.OpenAfter());
  ShowCheck(Item(kDecDeleteAfter), decryption_.DeleteAfterAccess(),
            decryption_.DeleteAfterAccessEnabled());
  if (const int caption = decryption_.CancelCaption()) {
    decProgress_->SetCancelCaption(language_.Str(caption));
  } else {
    SetText(kDecCancel, FormText("ButtonDecryptionCancel", "Caption"));
  }
  showing_ = false;
}

void MainWindow::ShowStrength(int position) {
  HWND bar = Item(kEncStrength);
  SendMessageW(bar, PBM_SETPOS, WPARAM(position), 0);
  // Red while weak, amber, then green, in the system's own colours of a bar.
  SendMessageW(bar, PBM_SETSTATE,
               position < 25   ? PBST_ERROR
               : position < 50 ? PBST_PAUSED
                               : PBST_NORMAL,
               0);
}

}  // namespace vm::win32
