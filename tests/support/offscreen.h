#pragma once

#include <QApplication>

namespace ravelo::test {

// Makes the test a host that has a QApplication, whose windows need no display.
inline QApplication OffscreenApplication() {
  static char name[] = "test";
  static char* arguments[] = {name, nullptr};
  static int count = 1;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  return {count, arguments};
}

}  // namespace ravelo::test
