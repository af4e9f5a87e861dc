// The numbers of the language file's messages that the wizards show, by what they say.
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

}  // namespace vm::msg
