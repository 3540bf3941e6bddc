#pragma once

#include <QApplication>

#include <memory>

namespace lumvane::test {

// The application object of every program with widgets among the tests, set up as the product's is.
std::unique_ptr<QApplication> makeApplication(int& argc, char** argv);

} // namespace lumvane::test
