#include "win32/window/control_table.h"

#include "win32/window/control_ids.h"

namespace vm::win32 {

namespace {

using namespace main_window;
using K = ControlKind;

// The window as the Qt one lays it out: a band of 46 pixels at the top, the wizard buttons in a
// column of 180 on the left, the pages to the right of it, from x = 203 to 777.
constexpr int kLeft = 203, kWide = 574, kTitleY = 82, kInstructionY = 516, kButtonY = 555;
constexpr int kBackX = 547, kNextX = 667, kButtonW = 110, kButtonH = 28;
constexpr int kFieldX = 229, kFieldW = 506, kBrowseX = 741;
// The secondary panels: a card from x = 203 to 777 and y = 80 to 583, its content inset by 24.
constexpr int kPanelX = 227, kPanelW = 526, kPanelTitleY = 95, kPanelButtonY = 537;

constexpr ControlSpec kControls[] = {
    {kLanguageTile, kTopRow, K::kHeaderButton, 689, 9, 34, 28, nullptr},
    {kMinimize, kTopRow, K::kHeaderButton, 731, 9, 30, 28, "LMDMMButtonMinimize"},
    {kClose, kTopRow, K::kHeaderButton, 763, 9, 30, 28, "LMDMMButtonClose"},
    // The navigation labels, placed from the right by the width of their texts.
    {kSettingsLabel, kTopRow, K::kTopLabel, 560, 50, 60, 24, "LabelSettings"},
    {kUpdateLabel, kTopRow, K::kTopLabel, 620, 50, 60, 24, "LabelUpdate"},
    {kSupportLabel, kTopRow, K::kTopLabel, 680, 50, 40, 24, "LabelSupport"},
    {kHelp, kTopRow, K::kTopLabel, 720, 50, 50, 24, "LabelHelp"},
    {kEncryptButton, kTopRow, K::kButton, 20, 70, 142, 102, "TransButtonEncrypt"},
    {kDecryptButton, kTopRow, K::kButton, 20, 195, 142, 102, "TransButtonDecrypt"},
    {kVersion, kTopRow, K::kVersion, 10, 570, 160, 18, nullptr},

    // Encryption, step 1: the files.
    {kEncTitle1, 1, K::kTitle, kLeft, kTitleY, 480, 28, "LabelEncryptionTitle1"},
    {kEncList, 1, K::kList, kLeft, 120, kWide, 352, "ListViewEncryptionFiles"},
    {kEncCount, 1, K::kLabel, kLeft, 484, 210, 22, nullptr},
    {kEncLoad, 1, K::kButton, 420, 480, 120, 28, "ButtonLoad"},
    {kEncAdd, 1, K::kButton, 548, 480, 110, 28, "ButtonFilesAdd"},
    {kEncRemove, 1, K::kButton, 667, 480, 110, 28, "ButtonFilesRemove"},
    {kEncInstruction1, 1, K::kLabel, kLeft, kInstructionY, kWide, 34, nullptr},
    {kEncNext1, 1, K::kDefaultButton, kNextX, kButtonY, kButtonW, kButtonH,
     "ButtonEncryptionNext1"},

    // Encryption, step 2: the mode.
    {kEncTitle2, 2, K::kTitle, kLeft, kTitleY, 480, 28, "LabelEncryptionTitle2"},
    {kEncOriginals, 2, K::kCheckBox, kLeft, 116, kWide, 24, "CheckBoxOriginals"},
    {kEncCopies, 2, K::kCheckBox, kLeft, 148, kWide, 24, "CheckBoxCopies"},
    {kEncOutputName, 2, K::kFieldName, kFieldX, 176, 0, 0, "CheckBoxCopies"},
    {kEncOutput, 2, K::kEdit, kFieldX, 176, kFieldW, 25, nullptr},
    {kEncOutputBrowse, 2, K::kBrowseButton, kBrowseX, 175, 36, 27, "BrowseForFolderOutput"},
    {kEncArchive, 2, K::kCheckBox, kLeft, 215, kWide, 24, "CheckBoxArchive"},
    {kEncArchiveFileName, 2, K::kFieldName, kFieldX, 243, 0, 0, "CheckBoxArchive"},
    {kEncArchiveFile, 2, K::kEdit, kFieldX, 243, kFieldW, 25, nullptr},
    {kEncArchiveBrowse, 2, K::kBrowseButton, kBrowseX, 242, 36, 27, "SaveDialogArchive"},
    {kEncInstruction2, 2, K::kLabel, kLeft, kInstructionY, kWide, 34, nullptr},
    {kEncBack2, 2, K::kButton, kBackX, kButtonY, kButtonW, kButtonH, "ButtonEncryptionBack2"},
    {kEncNext2, 2, K::kDefaultButton, kNextX, kButtonY, kButtonW, kButtonH,
     "ButtonEncryptionNext2"},

    // Encryption, step 3: the password.
    {kEncTitle3, 3, K::kTitle, kLeft, kTitleY, 480, 28, "LabelEncryptionTitle3"},
    {kEncPasswordLabel, 3, K::kLabel, kLeft, 124, 150, 22, "LabelEncryptionPassword"},
    {kEncPassword, 3, K::kPassword, 360, 120, 270, 25, nullptr},
    {kEncRepeatLabel, 3, K::kLabel, kLeft, 158, 150, 22, "LabelEncryptionPasswordRepeat"},
    {kEncRepeat, 3, K::kPassword, 360, 154, 270, 25, nullptr},
    {kEncSfx, 3, K::kCheckBox, kLeft, 204, 430, 24, "CheckBoxEncryptionSfx"},
    {kEncSaveJob, 3, K::kCheckBox, kLeft, 238, 430, 24, "CheckBoxSave"},
    {kEncJobFileName, 3, K::kFieldName, kFieldX, 266, 0, 0, "CheckBoxSave"},
    {kEncJobFile, 3, K::kEdit, kFieldX, 266, 359, 25, nullptr},
    {kEncJobBrowse, 3, K::kBrowseButton, 594, 265, 36, 27, "SaveDialogAuftrag"},
    {kEncStrength, 3, K::kVerticalBar, 662, 120, 14, 150, "ProgressBarPassword"},
    {kEncSecure, 3, K::kLabel, 682, 120, 95, 20, "LabelPasswordSecure"},
    {kEncInsecure, 3, K::kLabel, 682, 250, 95, 20, "LabelPasswordInsecure"},
    {kEncInstruction3, 3, K::kLabel, kLeft, kInstructionY, kWide, 34, nullptr},
    {kEncBack3, 3, K::kButton, kBackX, kButtonY, kButtonW, kButtonH, "ButtonEncryptionBack3"},
    {kEncFinish, 3, K::kDefaultButton, kNextX, kButtonY, kButtonW, kButtonH,
     "ButtonEncryptionFinish3"},

    // Encryption, the progress page.
    {kEncTitle4, 4, K::kTitle, kLeft, kTitleY, 480, 28, "LabelEncryptionTitle4"},
    {kEncStatus, 4, K::kLabel, kLeft, 136, kWide, 22, nullptr},
    {kEncFileBar, 4, K::kBar, kLeft, 166, kWide, 18, "ProgressBarEncryptionFile"},
    {kEncTotalBar, 4, K::kBar, kLeft, 198, kWide, 18, "ProgressBarEncryptionTotal"},
    {kEncSummary, 4, K::kLabel, kLeft, 232, kWide, 80, nullptr},
    {kEncCancel, 4, K::kDefaultButton, kNextX, kButtonY, kButtonW, kButtonH,
     "ButtonEncryptionCancel"},

    // Decryption, step 1: the encrypted files.
    {kDecTitle1, 5, K::kTitle, kLeft, kTitleY, 480, 28, "LabelDecryptionTitle1"},
    {kDecList, 5, K::kList, kLeft, 120, kWide, 352, "ListViewDecryptionFiles"},
    {kDecCount, 5, K::kLabel, kLeft, 484, 300, 22, nullptr},
    {kDecAdd, 5, K::kButton, 548, 480, 110, 28, "ButtonDecryptionFilesAdd"},
    {kDecRemove, 5, K::kButton, 667, 480, 110, 28, "ButtonDecryptionFilesRemove"},
    {kDecInstruction1, 5, K::kLabel, kLeft, kInstructionY, kWide, 34, nullptr},
    {kDecNext1, 5, K::kDefaultButton, kNextX, kButtonY, kButtonW, kButtonH,
     "ButtonDecryptionNext1"},

    // Decryption, step 2: where to.
    {kDecTitle2, 6, K::kTitle, kLeft, kTitleY, 480, 28, "LabelDecryptionTitle2"},
    {kDecOriginals, 6, K::kCheckBox, kLeft, 116, kWide, 24, "CheckBoxDecryptOriginals"},
    {kDecCopies, 6, K::kCheckBox, kLeft, 148, kWide, 24, "CheckBoxDecryptCopies"},
    {kDecOutputName, 6, K::kFieldName, kFieldX, 176, 0, 0, "CheckBoxDecryptCopies"},
    {kDecOutput, 6, K::kEdit, kFieldX, 176, kFieldW, 25, nullptr},
    {kDecOutputBrowse, 6, K::kBrowseButton, kBrowseX, 175, 36, 27, "BrowseForFolderOutput"},
    {kDecInstruction2, 6, K::kLabel, kLeft, kInstructionY, kWide, 34, nullptr},
    {kDecBack2, 6, K::kButton, kBackX, kButtonY, kButtonW, kButtonH, "ButtonDecryptionBack2"},
    {kDecNext2, 6, K::kDefaultButton, kNextX, kButtonY, kButtonW, kButtonH,
     "ButtonDecryptionNext2"},

    // Decryption, step 3: the password.
    {kDecTitle3, 7, K::kTitle, kLeft, kTitleY, 480, 28, "LabelDecryptionTitle3"},
    {kDecPasswordLabel, 7, K::kLabel, kLeft, 124, 150, 22, "LabelDecryptionPassword"},
    {kDecPassword, 7, K::kPassword, 360, 120, 270, 25, nullptr},
    {kDecOpen, 7, K::kCheckBox, kLeft, 170, kWide, 24, "CheckBoxDecryptionOpen"},
    {kDecDeleteAfter, 7, K::kCheckBox, kLeft, 202, kWide, 24, "CheckBoxDecryptionDeleteAfter"},
    {kDecInstruction3, 7, K::kLabel, kLeft, kInstructionY, kWide, 34, nullptr},
    {kDecBack3, 7, K::kButton, kBackX, kButtonY, kButtonW, kButtonH, "ButtonDecryptionBack3"},
    {kDecFinish, 7, K::kDefaultButton, kNextX, kButtonY, kButtonW, kButtonH,
     "ButtonDecryptionFinish3"},

    // Decryption, the progress page.
    {kDecTitle4, 8, K::kTitle, kLeft, kTitleY, 480, 28, "LabelDecryptionTitle4"},
    {kDecStatus, 8, K::kLabel, kLeft, 136, kWide, 22, nullptr},
    {kDecFileBar, 8, K::kBar, kLeft, 166, kWide, 18, "ProgressBarDecryptionFile"},
    {kDecTotalBar, 8, K::kBar, kLeft, 198, kWide, 18, "ProgressBarDecryptionTotal"},
    {kDecSummary, 8, K::kLabel, kLeft, 232, kWide, 80, nullptr},
    {kDecCancel, 8, K::kDefaultButton, kNextX, kButtonY, kButtonW, kButtonH,
     "ButtonDecryptionCancel"},

    // The settings panel.
    {kSettingsTitle, kSettingsPanel, K::kTitle, kPanelX, kPanelTitleY, 400, 26,
     "LabelSettingsTitle"},
    {kSettingsCompression, kSettingsPanel, K::kCaption, kPanelX, 133, 400, 18,
     "LabelSettingsCompression"},
    {kSettingsZlib, kSettingsPanel, K::kCheckBox, kPanelX, 154, 64, 22, "CheckBoxZlib"},
    {kSettingsBzip, kSettingsPanel, K::kCheckBox, 297, 154, 64, 22, "CheckBoxBzip"},
    {kSettingsPpm, kSettingsPanel, K::kCheckBox, 370, 154, 64, 22, "CheckBoxPpm"},
    {kSettingsNone, kSettingsPanel, K::kCheckBox, 440, 154, 80, 22, "CheckBoxNone"},
    {kSettingsPriority, kSettingsPanel, K::kCaption, kPanelX, 184, 400, 18,
     "LabelSettingsPriority"},
    {kSettingsPriorityBar, kSettingsPanel, K::kTrackBar, 221, 203, 312, 28,
     "TrackBarSettingsPriority"},
    {kSettingsPrioritySpeed, kSettingsPanel, K::kLabel, kPanelX, 233, 100, 18,
     "LabelSettingsPrioritySpeed"},
    {kSettingsPriorityNormal, kSettingsPanel, K::kCentredLabel, 327, 233, 100, 18,
     "LabelSettingsPriorityNormal"},
    {kSettingsPrioritySize, kSettingsPanel, K::kRightLabel, 427, 233, 100, 18,
     "LabelSettingsPrioritySize"},
    {kSettingsDeletion, kSettingsPanel, K::kCaption, kPanelX, 262, 400, 18,
     "LabelSettingsDeletion"},
    {kSettingsGermanStandard, kSettingsPanel, K::kCheckBox, kPanelX, 283, 142, 22,
     "CheckBoxGermanStandard"},
    {kSettingsDod, kSettingsPanel, K::kCheckBox, 376, 283, 134, 22, "CheckBoxDOD"},
    {kSettingsGutmann, kSettingsPanel, K::kCheckBox, 516, 283, 200, 22, "CheckBoxGutmann"},
    {kSettingsVerify, kSettingsPanel, K::kCheckBox, kPanelX, 310, kPanelW, 22,
     "CheckBoxVerifyBeforeShred"},
    {kSettingsFormat, kSettingsPanel, K::kCaption, kPanelX, 340, 400, 18, "LabelSettingsFormat"},
    {kSettingsFormat1, kSettingsPanel, K::kCheckBox, kPanelX, 361, 96, 22, "CheckBoxFormat1"},
    {kSettingsFormat2, kSettingsPanel, K::kCheckBox, 326, 361, 300, 22, "CheckBoxFormat2"},
    {kSettingsFormatNote, kSettingsPanel, K::kLabel, kPanelX, 385, kPanelW, 18,
     "LabelSettingsFormatNote"},
    {kSettingsTarget, kSettingsPanel, K::kCaption, kPanelX, 413, 400, 18, "LabelSettingsSfxTarget"},
    {kSettingsTargetLinux, kSettingsPanel, K::kCheckBox, kPanelX, 434, 70, 22,
     "CheckBoxSfxTargetLinux"},
    {kSettingsTargetWindows, kSettingsPanel, K::kCheckBox, 305, 434, 100, 22,
     "CheckBoxSfxTargetWindows"},
    {kSettingsApply, kSettingsPanel, K::kDefaultButton, 518, kPanelButtonY, 117, kButtonH,
     "ButtonSettingsApply"},
    {kSettingsCancel, kSettingsPanel, K::kButton, 643, kPanelButtonY, kButtonW, kButtonH,
     "ButtonSettingsCancel"},

    // The update panel; which of its controls show depends on the state of the check.
    {kUpdateTitle, kUpdatePanel, K::kTitle, kPanelX, kPanelTitleY, 400, 26, "LabelUpdateTitle"},
    {kUpdateCurrentInfo, kUpdatePanel, K::kFieldLabel, kPanelX, 127, 130, 18,
     "LabelUpdateCurrentVersionInfo"},
    {kUpdateCurrent, kUpdatePanel, K::kLabel, 361, 127, 392, 18, nullptr},
    {kUpdateAvailableInfo, kUpdatePanel, K::kFieldLabel, kPanelX, 149, 130, 18,
     "LabelUpdateAvailableVersionInfo"},
    {kUpdateAvailable, kUpdatePanel, K::kLabel, 361, 149, 392, 18, nullptr},
    {kUpdateSizeInfo, kUpdatePanel, K::kFieldLabel, kPanelX, 171, 130, 18,
     "LabelUpdateAvailableSizeInfo"},
    {kUpdateSize, kUpdatePanel, K::kLabel, 361, 171, 392, 18, nullptr},
    {kUpdateChannelNote, kUpdatePanel, K::kLabel, kPanelX, 157, kPanelW, 36, nullptr},
    {kUpdateDownload, kUpdatePanel, K::kDefaultButton, kPanelX, 203, kButtonW, kButtonH,
     "ButtonUpdateDownload"},
    // In the Download button's place while a download runs.
    {kUpdateDownloadLabel, kUpdatePanel, K::kLabel, kPanelX, 205, kPanelW, 18,
     "LabelUpdateDownload"},
    {kUpdateProgress, kUpdatePanel, K::kBar, kPanelX, 234, 406, 18, "ProgressBarUpdate"},
    {kUpdateCancel, kUpdatePanel, K::kButton, 643, 229, kButtonW, kButtonH, "ButtonUpdateCancel"},
    {kUpdateStartup, kUpdatePanel, K::kCheckBox, kPanelX, 547, kPanelW, 22,
     "CheckBoxUpdateStartup"},

    // The information panel.
    {kSupportTitle, kSupportPanel, K::kTitle, kPanelX, kPanelTitleY, 400, 26, "LabelSupportTitle"},
    {kSupportEmblem, kSupportPanel, K::kEmblem, 228, 130, 94, 94, nullptr},
    {kSupportProduct, kSupportPanel, K::kProduct, 341, 126, 300, 30, nullptr},
    {kSupportVersion, kSupportPanel, K::kFieldLabel, 341, 156, 300, 18, nullptr},
    {kSupportMaker, kSupportPanel, K::kLabel, 341, 186, 300, 18, nullptr},
    {kSupportWebsite, kSupportPanel, K::kLink, 341, 206, 400, 18, nullptr},
    {kSupportMail, kSupportPanel, K::kLink, 341, 206, 400, 18, nullptr},
    {kSupportOk, kSupportPanel, K::kDefaultButton, 643, kPanelButtonY, kButtonW, kButtonH,
     "ButtonSupportBack"},
};

}  // namespace

std::span<const ControlSpec> MainWindowControls() {
  return kControls;
}

}  // namespace vm::win32
