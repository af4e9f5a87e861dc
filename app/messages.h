// The numbers of the language file's messages that the main program shows, by what they say.
#pragma once

namespace vm::msg {

constexpr int kStartOverCaption = 30;       // the cancel button after a run
constexpr int kClickNext = 77;              // resting line of the first two steps
constexpr int kAddFilesFirst = 87;          // encryption step 1, an empty list
constexpr int kInvalidOutputFolder = 88;    // encryption step 2, copy mode
constexpr int kInvalidArchiveFile = 89;     // encryption step 2, archive mode
constexpr int kPasswordsDiffer = 90;        // encryption step 3
constexpr int kEnterPasswordTwice = 92;     // resting line of encryption step 3
constexpr int kNoFilesSelected = 94;        // the encryption list's count after a reset
constexpr int kCancelCaption = 95;          // the cancel button after a reset
constexpr int kEnterPassword = 96;          // decryption step 3, no password
constexpr int kEnterPasswordAndFinish = 97; // resting line of decryption step 3
constexpr int kInvalidDecryptOutput = 98;   // decryption step 2, copy mode
constexpr int kNoContainersSelected = 99;   // the decryption list's count after a reset
constexpr int kAddContainersFirst = 100;    // decryption step 1, an empty list

// Start-up, the lists and job files.
constexpr int kChooseLanguage = 11;         // the language menu's hint
constexpr int kShellMenuText = 12;          // the file manager's menu entry
constexpr int kShellHelpText = 13;          // the file manager's help line for it
constexpr int kVersionCaption = 14;         // before the program version
constexpr int kJobNotRead = 72;             // a job file that could not be read, or only in part
constexpr int kFilesLoadedFromJob = 74;     // after the count, once a job is loaded
constexpr int kJobNotSaved = 75;            // a job file that could not be written
constexpr int kReadingEncryptionFiles = 81; // the encryption list while the command line is read
constexpr int kReadingDecryptionFiles = 82; // the decryption list meanwhile
constexpr int kFilesSelected = 84;          // after the count of a list

// The update check.
constexpr int kNotAvailable = 16;           // a value the server did not give
constexpr int kDownloadFailed = 17;         // the download error's title
constexpr int kDownloadIncomplete = 20;     // its explanation
constexpr int kTryAgainLater = 21;          // its advice
constexpr int kNoInternetConnection = 101;  // the values without a connection

}  // namespace vm::msg
