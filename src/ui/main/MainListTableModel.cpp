/*
 * Presents the main list model's rows as a flat three-column Qt table. The row count comes from
 * the list's rows, and data() builds each cell's text, icon, alignment or spoken description only
 * when it is asked for. The table keeps no copy of the rows, so reload() must follow every rebuild
 * of them.
 */
#include "ui/main/MainListTableModel.h"

#include "list/MainListModel.h"
#include "ui/DisplayText.h"
#include "ui/main/MainWindowTexts.h"
#include "ui/main/RowPictures.h"

namespace zorv {

MainListTableModel::MainListTableModel(const MainListModel& list, QObject* parent)
    : QAbstractTableModel(parent), m_list(list)
{
}

int MainListTableModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent would be a row's child; the table is flat, so only the invisible root has
    // rows.
    return parent.isValid() ? 0 : static_cast<int>(m_list.rows().size());
}

int MainListTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant MainListTableModel::data(const QModelIndex& index, int role) const
{
    // The row is checked against the current count, so an index kept from before a rebuild that
    // shrank the rows yields nothing instead of reading past the end.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const ListRow& row = m_list.rows()[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        if (index.column() == NameColumn)
            return fromBytes(row.name);
        if (index.column() == SizeColumn)
            return fromBytes(row.sizeText());
        // Any other column, that is the location column, shows the row's location.
        return fromBytes(row.location);
    case Qt::DecorationRole:
        if (index.column() == NameColumn)
            return m_pictures.icon(row.type, row.stateImage);
        return {};
    case Qt::TextAlignmentRole:
        if (index.column() == SizeColumn)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::AccessibleDescriptionRole:
        if (index.column() != NameColumn)
            return {};
        if (row.type == RowType::Parent)
            return mainwindow::shown(QT_TRANSLATE_NOOP("MainWindow", "back to the folder above"));
        // A folder with a state picture reads "folder, " followed by that state's description;
        // with kStateImageNone it reads just "folder".
        return (row.type == RowType::Folder ? mainwindow::shown(QT_TRANSLATE_NOOP("MainWindow", "folder"))
                                            : mainwindow::shown(QT_TRANSLATE_NOOP("MainWindow", "file"))) +
               (row.stateImage == kStateImageNone
                    ? QString()
                    : QStringLiteral(", ") + RowPictures::stateDescription(row.stateImage));
    default:
        return {};
    }
}

QVariant MainListTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case NameColumn:
        return mainwindow::shown(mainwindow::kNameColumn);
    case SizeColumn:
        return mainwindow::shown(mainwindow::kSizeColumn);
    case LocationColumn:
        return mainwindow::shown(mainwindow::kLocationColumn);
    default:
        return {};
    }
}

void MainListTableModel::reload()
{
    // Nothing happens between the two calls because the list model has already changed the rows;
    // the reset makes the view drop its indexes and ask again for counts and cells.
    beginResetModel();
    endResetModel();
}

} // namespace zorv
