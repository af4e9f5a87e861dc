// The main function of every Qt test program: QTEST_MAIN inside private folders of its own
// (PrivateTestFolders), so a test started by hand stores no settings, language or program path
// in the real ones.
#pragma once

#include <QTest>

#include "platform/private_test_folders.h"

#define VM_QTEST_MAIN(TestObject) \
  QTEST_MAIN_WRAPPER(TestObject, vm::testing::PrivateTestFolders privateFolders; QTEST_MAIN_SETUP())

#define VM_QTEST_GUILESS_MAIN(TestObject)                          \
  QTEST_MAIN_WRAPPER(TestObject, vm::testing::PrivateTestFolders privateFolders; \
                     QTEST_QAPP_SETUP(QCoreApplication))
