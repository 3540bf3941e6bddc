#pragma once

#include <QString>

namespace lumvane::test {

// A file of the checkout, such as "tests/support/fixtures/x.json".
QString sourcePath(const QString& relative);

// A file of the build folder, such as "Lumvane/bin/lumvane-runtime".
QString buildPath(const QString& relative);

} // namespace lumvane::test
