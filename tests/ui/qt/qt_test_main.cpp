// The main of every window test program: one QApplication for all tests, set
// up as the program sets itself up.

#include <gtest/gtest.h>

#include <QApplication>

#include "ui/qt/appearance.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Listing the tests (as the build does) needs no window system.
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  QApplication app(argc, argv);
  paiban::ui::qt::SetUpApplication(app);
  return RUN_ALL_TESTS();
}
