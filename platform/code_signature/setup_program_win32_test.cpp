#include "platform/code_signature/setup_program.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/code_signature/tests/wine_trust.h"
#include "platform/test_environment.h"
#include "platform/windows_api.h"

namespace vm::platform {
namespace {

constexpr const char* kTestSigner = "Vaultmere Test Publisher";

using vm::testing::RunningUnderWine;

class SetupProgramTest : public vm::testing::IsolatedHomeTest {
 protected:
  void SetUp() override {
    IsolatedHomeTest::SetUp();
    // This test program: a real Windows program, and signed by nobody.
    wchar_t self[MAX_PATH];
    ASSERT_GT(GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
    program_ = root() + "/setup with blanks.exe";
    std::filesystem::copy_file(self, program_);
  }

  // A copy of the signed argument recorder (tests/sign_test_program.sh) in the test's folder.
  std::string SignedCopy(const char* name) const {
    const std::string copy = root() + "/signed setup.exe";
    std::filesystem::copy_file(std::string(VM_SIGNED_TEST_PROGRAMS "/") + name, copy,
                               std::filesystem::copy_options::overwrite_existing);
    return copy;
  }

  std::string program_;
};

TEST_F(SetupProgramTest, AnUnsignedProgramIsRefusedWithItsCauseAndNeverStarts) {
  SetupProgram setup;
  std::string error;
  ASSERT_TRUE(setup.Open(program_, &error)) << error;
  EXPECT_FALSE(setup.Verify("Vaultmere Test Publisher", &error));
  EXPECT_NE(error.find("carries no code signature"), std::string::npos) << error;
  EXPECT_FALSE(setup.Start({}, &error));
  EXPECT_NE(error.find("has not been verified"), std::string::npos) << error;
}

TEST_F(SetupProgramTest, ASignedProgramChangedAfterwardsIsRefused) {
  SetupProgram setup;
  std::string error;
  ASSERT_TRUE(setup.Open(SignedCopy("tampered.exe"), &error)) << error;
  EXPECT_FALSE(setup.Verify(kTestSigner, &error));
  EXPECT_NE(error.find("was changed after it was signed"), std::string::npos) << error;
}

TEST_F(SetupProgramTest, OnlyTheExactSignerNameIsAccepted) {
  const std::string program = SignedCopy("signed.exe");
  for (const char* name : {"Another Publisher", "Vaultmere Test", "vaultmere test publisher",
                           "Vaultmere Test Publisher ", "Vaultmere Tests"}) {
    SetupProgram setup;
    std::string error;
    ASSERT_TRUE(setup.Open(program, &error)) << error;
    EXPECT_FALSE(setup.Verify(name, &error)) << name;
    // Windows refuses the test certificate's chain before it looks at the name.
    if (RunningUnderWine()) {
      EXPECT_NE(error.find("is signed by \"Vaultmere Test Publisher\", not by"),
                std::string::npos)
          << error;
    }
  }
  SetupProgram setup;
  std::string error;
  ASSERT_TRUE(setup.Open(program, &error)) << error;
  if (RunningUnderWine()) {
    EXPECT_TRUE(setup.Verify(kTestSigner, &error)) << error;
  } else {
    EXPECT_FALSE(setup.Verify(kTestSigner, &error));
    EXPECT_NE(error.find("leads to no trusted root"), std::string::npos) << error;
  }
}

// The start from the held file, with the arguments as the program reads them back. Only Wine
// accepts the test certificate, so only there does the program get this far.
TEST_F(SetupProgramTest, TheVerifiedProgramStartsWithEveryArgumentIntact) {
  if (!RunningUnderWine()) GTEST_SKIP() << "needs a signature that Windows trusts";
  const std::string program = SignedCopy("signed.exe");
  const std::string record = root() + "/arguments of a run";
  const std::vector<std::string> arguments = {
      record, "/S", "two words", "", R"(say "hi")", R"(C:\my folder\)", R"(C:\a\\)",
      "Grüße"};
  SetupProgram setup;
  std::string error;
  ASSERT_TRUE(setup.Open(program, &error)) << error;
  ASSERT_TRUE(setup.Verify(kTestSigner, &error)) << error;
  ASSERT_TRUE(setup.Start(arguments, &error)) << error;
  // Started, the file is let go of.
  EXPECT_FALSE(setup.verified());

  std::string expected;
  for (size_t i = 1; i < arguments.size(); ++i) expected += arguments[i] + '\0';
  std::string recorded;
  for (int wait = 0; wait < 200 && recorded != expected; ++wait) {
    Sleep(50);
    recorded = vm::testing::ReadWholeFile(record);
  }
  EXPECT_EQ(recorded, expected);
}

TEST_F(SetupProgramTest, WithoutASignerNameNothingVerifies) {
  SetupProgram setup;
  std::string error;
  ASSERT_TRUE(setup.Open(program_, &error)) << error;
  EXPECT_FALSE(setup.Verify("", &error));
  EXPECT_EQ(error, "this build names no publisher");
}

TEST_F(SetupProgramTest, WhileHeldTheProgramCannotBeChangedReplacedOrRemoved) {
  const std::string other = WriteFile("other.exe", "MZ not the checked program");
  const std::wstring path = WidePath(program_);
  {
    SetupProgram setup;
    std::string error;
    ASSERT_TRUE(setup.Open(program_, &error)) << error;
    HANDLE writer = CreateFileW(path.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_EQ(writer, INVALID_HANDLE_VALUE);
    if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);
    EXPECT_FALSE(DeleteFileW(path.c_str()));
    EXPECT_FALSE(MoveFileExW(WidePath(other).c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_FALSE(MoveFileExW(path.c_str(), WidePath(root() + "/moved.exe").c_str(), 0));
    // Reading, as the system does to start it, stays possible.
    HANDLE reader = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(reader, INVALID_HANDLE_VALUE);
    if (reader != INVALID_HANDLE_VALUE) CloseHandle(reader);
  }
  // Let go of, it is an ordinary file again.
  EXPECT_TRUE(DeleteFileW(path.c_str()));
}

TEST_F(SetupProgramTest, OnlyARegularFileOpens) {
  SetupProgram setup;
  std::string error;
  EXPECT_FALSE(setup.Open(root() + "/missing.exe", &error));
  EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
  EXPECT_FALSE(setup.Open(root(), &error));
  EXPECT_FALSE(setup.Open("NUL", &error));
  EXPECT_NE(error.find("no regular file"), std::string::npos) << error;
}

}  // namespace
}  // namespace vm::platform
