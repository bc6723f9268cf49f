// The status bar of the main and the compact window: one grey pane, 160
// pixels short of the window's width.
#pragma once

#include <QBoxLayout>
#include <QLabel>
#include <QString>

namespace korvane::qt {

// Adds the pane, named `objectName`, as a row of its own to `layout`.
QLabel* AddStatusPane(QBoxLayout* layout, QWidget* parent, const QString& objectName);

}  // namespace korvane::qt
