#pragma once

#include <QAbstractTableModel>

#include "ui/main/RowPictures.h"

namespace zorv {

class MainListModel;

// The rows of the level being browsed, as the list view asks for them: only the rows it
// paints are turned into texts and pictures, so a level of any size costs the view
// nothing until it is scrolled to. The rows themselves belong to the main list model;
// reload() tells the view that they were rebuilt.
class MainListTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { NameColumn = 0, SizeColumn = 1, LocationColumn = 2, ColumnCount = 3 };

    explicit MainListTableModel(const MainListModel& list, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void reload();

private:
    const MainListModel& m_list;
    mutable RowPictures m_pictures;
};

} // namespace zorv
