# The engine and the command line cross-built for Windows (cmake/toolchain-mingw-x86_64.cmake):
# static third-party libraries from the prefix VM_WINDOWS_DEPS that scripts/build-windows-deps.sh
# fills, the rest from Debian's mingw-w64 packages, so that the programs import system DLLs only.
set(VM_WINDOWS_DEPS "" CACHE PATH "Prefix of the static Windows libraries (bzip2, libzip, libsodium)")
if(NOT IS_DIRECTORY "${VM_WINDOWS_DEPS}/lib/pkgconfig")
  message(FATAL_ERROR "VM_WINDOWS_DEPS must name the prefix that scripts/build-windows-deps.sh "
                      "fills (it is \"${VM_WINDOWS_DEPS}\")")
endif()

# Static archives only: Debian's mingw-w64 zlib also ships an import library of a DLL.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
list(APPEND CMAKE_FIND_ROOT_PATH ${VM_WINDOWS_DEPS})
set(ENV{PKG_CONFIG_LIBDIR} "${VM_WINDOWS_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# Wide-character Windows calls; Windows 10's interfaces; no min/max macros from <windows.h>.
add_compile_definitions(UNICODE _UNICODE _WIN32_WINNT=0x0A00 WIN32_LEAN_AND_MEAN NOMINMAX)
add_link_options(-static)

# GoogleTest from Debian's sources, built for Windows beside the tests (it names its targets
# GTest::gtest and GTest::gtest_main itself).
if(VM_BUILD_TESTS)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # Every test also gets GoogleMock (Debian's Linux package has its headers beside GoogleTest's)
  # and the POSIX calls the tests make private folders with.
  set(vm_test_extra_libs GTest::gmock)
  set(vm_test_extra_options -include ${PROJECT_SOURCE_DIR}/platform/posix_test_shims_win32.h)
endif()

# Tests of what only the other systems have, left out here:
# - app/archive_batch_test.cpp checks the archive's ZIP file with the unzip and python3 tools;
# - platform/shell_open_test.cpp starts programs through GIO and /bin/sh and reads /proc;
# - container/decompression_bomb_test.cpp measures the memory peak in /proc;
# - platform/core_dumps_test.cpp reads the core size limit of a child process.
set(vm_windows_left_out_tests app/archive_batch_test.cpp platform/shell_open_test.cpp
  container/decompression_bomb_test.cpp platform/core_dumps_test.cpp)

# Test cases whose subject Windows or Wine does not have, left out here (each binary's list of
# tests is filtered when CTest reads it):
set(vm_windows_left_out_cases
  # Wine 8 creates no symbolic links (CreateSymbolicLinkW is not implemented).
  ShredIoTest.FolderIsEmptyOnlyForAListableFolderWithoutEntries
  PathLockTest.OneHolderPerNameWhateverTheSpellingAndWhetherTheNameExists
  ContainerTest.CreateReplacesALinkAtTheDestinationNotItsTarget
  ContainerTest.SourceAndDestinationNamingOneFileAreRefusedAndKept
  FileShredder.DeleteFolderRemovesOnlyAnEmptyFolder
  FileShredder.AFolderSwappedForALinkNeverLeadsToAnotherFile
  ZipBuilderTest.AFolderRowBringsItsWholeTreeWithoutFollowingLinks
  FolderScanTest.*
  # POSIX permission bits: Windows has the read-only attribute only.
  FileMetadataTest.AttributesAndKinds
  */OutputFileTest.TheNameAppearsOnlyAtCommitAndDiscardLeavesNothing/*
  */OutputFileTest.TheWorkingDataIsPrivateToTheUser/*
  ContainerTest.PermissionsTravelWithTheData
  PathsTest.ForceDirectoriesCreatesEveryMissingParent
  # Windows keeps file times in steps of 100 ns.
  FileMetadataTest.TimesCopyToTheNanosecond
  # Wine 8 reads a file's first bytes after setting its times, and Linux then moves an access
  # time older than a day (relatime); Windows itself keeps it.
  EncryptionBatchTest.OriginalsAreEncryptedTimedAndShredded
  EncryptionBatchTest.SelfExtractingProgramsCarryTheContainerAndTheTimes
  DecryptionBatchTest.InPlaceReplacesTheContainerWithItsTimes
  # Names that differ only in case name one file on Windows.
  DecryptionBatchTest.TwoContainersOfOneNameNeverOverwriteEachOther
  # POSIX paths ("/a/b" is absolute, /proc/self/exe, XDG folders); Windows' own are tested in
  # platform/paths_win32_test.cpp.
  PathsTest.ExpandFileNameMakesPathsAbsoluteAndResolvesDots
  PathsTest.UserAndProgramFolders
  # The language comes from the system (GetUserDefaultUILanguage), not from LANG and LC_ALL,
  # and the system's code page is the locale's character set.
  SystemLanguageEnvTest.*
  PasswordBytes.NonAsciiPasswordAlsoTriesWindows1252
  StartupTest.AFirstStartWritesCompressionAndPriorityAndShowsTheDefaults
  StartupTest.TheWholeStartFillsTheListsAndCountLabels
  # The settings file of the other systems, with fixtures written as its text.
  SettingsStoreTest.*
  StartupTest.EveryStartRecordsTheRunningProgramForTheFileManagerMenus
  StartupTest.StoredChoicesShowAfterStartAndAfterCancelButOnlyApplyStores
  StartupTest.OddStoredValuesLeaveThePanelsDefaults
  StartupTest.ADamagedSettingsFileMeansAFirstStart
  StartupTest.AStoredLanguageWithoutAFileFallsBackToGerman
)
list(JOIN vm_windows_left_out_cases ":" vm_test_filter)
set(vm_test_filter "-${vm_test_filter}")

# The folders that make the engine, the command line and the self-extracting programs.
set(vm_windows_folders base platform cipher codecs sealed container shredder payload app update stubs win32
                       cli)
