#include "win32/window/control_table.h"

#include "win32/window/control_ids.h"

namespace vm::win32 {

namespace {

using namespace main_window;
using K = ControlKind;

// The rows of a step page that both wizards share: title, instruction line and the buttons.
constexpr int kTitleY = 108, kInstructionY = 492, kButtonY = 540;
constexpr int kBackX = 556, kNextX = 670, kButtonW = 106, kButtonH = 30;

constexpr ControlSpec kControls[] = {
    {kMinimize, kTopRow, K::kHeaderButton, 722, 6, 34, 26, "LMDMMButtonMinimize"},
    {kClose, kTopRow, K::kHeaderButton, 758, 6, 34, 26, "LMDMMButtonClose"},
    {kLanguageTile, kTopRow, K::kHeaderButton, 680, 6, 34, 26, nullptr},
    {kHelp, kTopRow, K::kHeaderButton, 590, 6, 82, 26, "LabelHelp"},
    {kEncryptButton, kTopRow, K::kButton, 20, 44, 170, 36, "TransButtonEncrypt"},
    {kDecryptButton, kTopRow, K::kButton, 200, 44, 170, 36, "TransButtonDecrypt"},
    {kVersion, kTopRow, K::kLabel, 24, 574, 400, 18, nullptr},

    // Encryption, step 1: the files.
    {kEncTitle1, 1, K::kTitle, 24, kTitleY, 752, 30, "LabelEncryptionTitle1"},
    {kEncList, 1, K::kList, 24, 148, 752, 288, "ListViewEncryptionFiles"},
    {kEncCount, 1, K::kLabel, 24, 448, 380, 22, nullptr},
    {kEncLoad, 1, K::kButton, 420, 444, 130, 28, "ButtonLoad"},
    {kEncAdd, 1, K::kButton, 560, 444, 104, 28, "ButtonFilesAdd"},
    {kEncRemove, 1, K::kButton, 672, 444, 104, 28, "ButtonFilesRemove"},
    {kEncInstruction1, 1, K::kLabel, 24, kInstructionY, 752, 40, nullptr},
    {kEncNext1, 1, K::kDefaultButton, kNextX, kButtonY, kButtonW, kButtonH, "ButtonEncryptionNext1"},

    // Encryption, step 2: the mode.
    {kEncTitle2, 2, K::kTitle, 24, kTitleY, 752, 30, "LabelEncryptionTitle2"},
    {kEncOriginals, 2, K::kCheckBox, 24, 152, 600, 24, "CheckBoxOriginals"},
    {kEncCopies, 2, K::kCheckBox, 24, 192, 600, 24, "CheckBoxCopies"},
    {kEncOutput, 2, K::kEdit, 46, 222, 640, 24, nullptr},
    {kEncOutputBrowse, 2, K::kButton, 692, 221, 40, 26, nullptr},
    {kEncArchive, 2, K::kCheckBox, 24, 266, 600, 24, "CheckBoxArchive"},
    {kEncArchiveFile, 2, K::kEdit, 46, 296, 640, 24, nullptr},
    {kEncArchiveBrowse, 2, K::kButton, 692, 295, 40, 26, nullptr},
    {kEncInstruction2, 2, K::kLabel, 24, kInstructionY, 752, 40, nullptr},
    {kEncBack2, 2, K::kButton, kBackX, kButtonY, kButtonW, kButtonH, "ButtonEncryptionBack2"},
    {kEncNext2, 2, K::kDefaultButton, kNextX, kButtonY, kButtonW, kButtonH, "ButtonEncryptionNext2"},

    // Encryption, step 3: the password.
    {kEncTitle3, 3, K::kTitle, 24, kTitleY, 752, 30, "LabelEncryptionTitle3"},
    {kEncPasswordLabel, 3, K::kLabel, 24, 156, 190, 22, "LabelEncryptionPassword"},
    {kEncPassword, 3, K::kPassword, 220, 152, 340, 24, nullptr},
    {kEncRepeatLabel, 3, K::kLabel, 24, 190, 190, 22, "LabelEncryptionPasswordRepeat"},
    {kEncRepeat, 3, K::kPassword, 220, 186, 340, 24, nullptr},
    {kEncSfx, 3, K::kCheckBox, 24, 238, 540, 24, "CheckBoxEncryptionSfx"},
    {kEncSaveJob, 3, K::kCheckBox, 24, 272, 540, 24, "CheckBoxSave"},
    {kEncJobFile, 3, K::kEdit, 46, 300, 474, 24, nullptr},
    {kEncJobBrowse, 3, K::kButton, 526, 299, 40, 26, nullptr},
    {kEncStrength, 3, K::kVerticalBar, 624, 152, 14, 150, "ProgressBarPassword"},
    {kEncSecure, 3, K::kLabel, 646, 152, 130, 20, "LabelPasswordSecure"},
    {kEncInsecure, 3, K::kLabel, 646, 282, 130, 20, "LabelPasswordInsecure"},
    {kEncInstruction3, 3, K::kLabel, 24, kInstructionY, 752, 40, nullptr},
    {kEncBack3, 3, K::kButton, kBackX, kButtonY, kButtonW, kButtonH, "ButtonEncryptionBack3"},
    {kEncFinish, 3, K::kDefaultButton, kNextX, kButtonY, kButtonW, kButtonH, "ButtonEncryptionFinish3"},

    // Encryption, the progress page.
    {kEncTitle4, 4, K::kTitle, 24, kTitleY, 752, 30, "LabelEncryptionTitle4"},
    {kEncStatus, 4, K::kLabel, 24, 168, 752, 22, nullptr},
    {kEncFileBar, 4, K::kBar, 24, 198, 752, 20, "ProgressBarEncryptionFile"},
    {kEncTotalBar, 4, K::kBar, 24, 232, 752, 20, "ProgressBarEncryptionTotal"},
    {kEncSummary, 4, K::kLabel, 24, 268, 752, 80, nullptr},
    {kEncCancel, 4, K::kDefaultButton, kNextX, kButtonY, kButtonW, kButtonH, "ButtonEncryptionCancel"},

    // Decryption, step 1: the encrypted files.
    {kDecTitle1, 5, K::kTitle, 24, kTitleY, 752, 30, "LabelDecryptionTitle1"},
    {kDecList, 5, K::kList, 24, 148, 752, 288, "ListViewDecryptionFiles"},
    {kDecCount, 5, K::kLabel, 24, 448, 380, 22, nullptr},
    {kDecAdd, 5, K::kButton, 560, 444, 104, 28, "ButtonDecryptionFilesAdd"},
    {kDecRemove, 5, K::kButton, 672, 444, 104, 28, "ButtonDecryptionFilesRemove"},
    {kDecInstruction1, 5, K::kLabel, 24, kInstructionY, 752, 40, nullptr},
    {kDecNext1, 5, K::kDefaultButton, kNextX, kButtonY, kButtonW, kButtonH, "ButtonDecryptionNext1"},

    // Decryption, step 2: where to.
    {kDecTitle2, 6, K::kTitle, 24, kTitleY, 752, 30, "LabelDecryptionTitle2"},
    {kDecOriginals, 6, K::kCheckBox, 24, 152, 600, 24, "CheckBoxDecryptOriginals"},
    {kDecCopies, 6, K::kCheckBox, 24, 192, 600, 24, "CheckBoxDecryptCopies"},
    {kDecOutput, 6, K::kEdit, 46, 222, 640, 24, nullptr},
    {kDecOutputBrowse, 6, K::kButton, 692, 221, 40, 26, nullptr},
    {kDecInstruction2, 6, K::kLabel, 24, kInstructionY, 752, 40, nullptr},
    {kDecBack2, 6, K::kButton, kBackX, kButtonY, kButtonW, kButtonH, "ButtonDecryptionBack2"},
    {kDecNext2, 6, K::kDefaultButton, kNextX, kButtonY, kButtonW, kButtonH, "ButtonDecryptionNext2"},

    // Decryption, step 3: the password.
    {kDecTitle3, 7, K::kTitle, 24, kTitleY, 752, 30, "LabelDecryptionTitle3"},
    {kDecPasswordLabel, 7, K::kLabel, 24, 156, 190, 22, "LabelDecryptionPassword"},
    {kDecPassword, 7, K::kPassword, 220, 152, 340, 24, nullptr},
    {kDecOpen, 7, K::kCheckBox, 24, 204, 600, 24, "CheckBoxDecryptionOpen"},
    {kDecDeleteAfter, 7, K::kCheckBox, 24, 238, 600, 24, "CheckBoxDecryptionDeleteAfter"},
    {kDecInstruction3, 7, K::kLabel, 24, kInstructionY, 752, 40, nullptr},
    {kDecBack3, 7, K::kButton, kBackX, kButtonY, kButtonW, kButtonH, "ButtonDecryptionBack3"},
    {kDecFinish, 7, K::kDefaultButton, kNextX, kButtonY, kButtonW, kButtonH, "ButtonDecryptionFinish3"},

    // Decryption, the progress page.
    {kDecTitle4, 8, K::kTitle, 24, kTitleY, 752, 30, "LabelDecryptionTitle4"},
    {kDecStatus, 8, K::kLabel, 24, 168, 752, 22, nullptr},
    {kDecFileBar, 8, K::kBar, 24, 198, 752, 20, "ProgressBarDecryptionFile"},
    {kDecTotalBar, 8, K::kBar, 24, 232, 752, 20, "ProgressBarDecryptionTotal"},
    {kDecSummary, 8, K::kLabel, 24, 268, 752, 80, nullptr},
    {kDecCancel, 8, K::kDefaultButton, kNextX, kButtonY, kButtonW, kButtonH, "ButtonDecryptionCancel"},
};

}  // namespace

std::span<const ControlSpec> MainWindowControls() {
  return kControls;
}

}  // namespace vm::win32
