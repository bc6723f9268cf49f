/*
 * Builds a grey status label and adds it to a box layout as a row of its own.
 */
#include "qt/status_pane.hpp"

#include <QColor>
#include <QHBoxLayout>
#include <QPalette>

namespace korvane::qt {

QLabel* AddStatusPane(QBoxLayout* layout, QWidget* parent, const QString& objectName) {
  auto* row = new QHBoxLayout();
  // The right margin of 160 leaves that strip of the row empty.
  row->setContentsMargins(0, 0, 160, 0);
  auto* pane = new QLabel(parent);
  pane->setObjectName(objectName);
  pane->setAutoFillBackground(true);
  QPalette palette = pane->palette();
  palette.setColor(QPalette::Window, QColor(180, 180, 180));
  pane->setPalette(palette);
  pane->setContentsMargins(4, 2, 4, 2);
  // Stretch 1 lets the pane take all the width the margin leaves.
  row->addWidget(pane, 1);
  layout->addLayout(row);
  return pane;
}

}  // namespace korvane::qt
