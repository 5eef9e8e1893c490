#pragma once

#include <QAbstractItemModel>
#include <QString>
#include <QStringList>
#include <QTreeView>

#include <gtest/gtest.h>

namespace zorv::test {

// The names a list shows in its first column, top to bottom.
inline QStringList shownNames(const QTreeView& list)
{
    QStringList shown;
    for (int row = 0; row < list.model()->rowCount(); ++row)
        shown << list.model()->index(row, 0).data().toString();
    return shown;
}

// Makes the line with this name the current and only chosen line; fails the test where no
// line has it.
inline void chooseLine(QTreeView& list, const QString& name)
{
    const int row = static_cast<int>(shownNames(list).indexOf(name));
    ASSERT_GE(row, 0) << name.toStdString();
    list.setCurrentIndex(list.model()->index(row, 0));
}

// The text in a column of the line with this name; empty where no line has it.
inline QString shownCell(const QTreeView& list, const QString& name, int column)
{
    const int row = static_cast<int>(shownNames(list).indexOf(name));
    return row < 0 ? QString() : list.model()->index(row, column).data().toString();
}

} // namespace zorv::test
