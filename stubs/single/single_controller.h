// What the single-file decryptor window shows and does, kept apart from the widgets: the
// window forwards the user's input here and renders the state it is handed back.
#pragma once

#include <string>

#include "stubs/common/stub_names.h"
#include "stubs/common/stub_engine.h"
#include "stubs/single/single_texts.h"

namespace vm::stubs {

// Everything the window shows, control by control.
struct SingleState {
  std::string instruction;
  std::string heldFile;  // "File: " and the name the decrypted file will have
  bool instructionIsSuccess = false;
  std::string passwordLabel;
  std::string folderLabel;
  std::string openCheckText;
  std::string deleteCheckText;
  std::string statusText;
  std::string buttonText;
  std::string destination;
  bool openChecked = true;
  bool deleteChecked = false;
  bool checkBoxesVisible = true;
  bool statusVisible = false;
  bool progressVisible = false;
  int progress = 0;  // 0..100
  bool passwordEnabled = true;
  bool destinationEnabled = true;
  bool browseEnabled = true;
  bool openEnabled = true;
  bool deleteEnabled = true;
  bool buttonEnabled = false;
};

class SingleView {
 public:
  virtual ~SingleView() = default;
  virtual void Render(const SingleState& state) = 0;
  virtual void ShowMessage(const std::string& text) = 0;
  // Asks whether the existing file `outputPath` may be replaced; true for yes.
  virtual bool ConfirmReplace(const std::string& outputPath) = 0;
  // Lets pending window events through (repaints, the close button).
  virtual void Pump() = 0;
  // Ends the program: the window closes without asking the controller again.
  virtual void EndProgram() = 0;
};

struct SingleSetup {
  std::string ownProgramPath;  // the running self-decrypting program
  std::string tempFolder;      // the user's temporary folder, ending in "/"
  std::string homeFolder;      // what "~" stands for in a typed destination
  bool german = false;
};

class SingleController {
 public:
  // `engine` and `view` must outlive the controller.
  SingleController(SingleSetup setup, StubEngine& engine, SingleView& view);
  ~SingleController();
  SingleController(const SingleController&) = delete;
  SingleController& operator=(const SingleController&) = delete;

  const SingleState& state() const { return state_; }
  const SingleTexts& texts() const { return texts_; }
  const SingleSetup& setup() const { return setup_; }

  void SetPassword(const std::string& text);
  void SetDestination(const std::string& folder);
  void SetOpenChecked(bool checked);
  void SetDeleteChecked(bool checked);

  // One decryption attempt. Ignored while an attempt runs (a second click or the Enter key
  // during the decode) and after the file has been decrypted.
  void Decrypt();

  // Asked when the user closes the window. True when it may close now. During a decode the
  // decode is stopped without leaving an output file (a file it was to replace stays as it
  // was) and the program ended right after; while an opened program is awaited or the file is
  // being shredded the window stays (the program ends by itself afterwards).
  bool RequestClose();

  bool busy() const { return busy_; }
  // True when the last attempt failed in the decoding (a wrong password, damaged data): the one
  // failure that another password may mend.
  bool decodingFailed() const { return decodingFailed_; }
  // True once the file has been decrypted.
  bool finished() const { return finished_; }

 private:
  enum class Outcome { kFailed, kDone, kEnded };
  enum class DecodeResult { kDecoded, kFailed, kStopped };
  // One click of the button: the steps below in their order.
  Outcome Attempt();
  // The payload copied into the temporary folder; false after telling why not.
  bool ExtractPayload(const StubFiles& files);
  // No folder in the way, a replace agreed to, a container to decode; false after telling.
  bool OutputMayBeWritten(const StubFiles& files, const std::string& output);
  DecodeResult DecodeTo(const StubFiles& files, const std::string& output);
  // Opens the decrypted file, and when asked waits for its program and shreds it.
  void OpenDecrypted(const std::string& output);
  // The window turns read-only and says where the file went.
  void ShowSaved(const std::string& output);
  void RestoreAfterFailure();
  void Show();
  void RemovePayloadCopy(const std::string& path);

  SingleSetup setup_;
  StubEngine& engine_;
  SingleView& view_;
  const SingleTexts& texts_;
  SingleState state_;
  std::string password_;
  bool busy_ = false;
  bool decoding_ = false;
  bool closeRequested_ = false;
  bool finished_ = false;
  bool decodingFailed_ = false;
};

}  // namespace vm::stubs
