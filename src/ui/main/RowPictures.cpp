/*
 * Builds the icons of the main list's rows by painting two SVG resources side by side into a
 * transparent pixmap: the state picture on the left, or blank room when there is none, and the
 * row-type picture on the right. icon() draws each type and state pair once, at 1x and 2x, and
 * keeps the result in m_drawn. stateResource and stateDescription turn the same state numbers into
 * a picture path and into spoken words.
 */
#include "ui/main/RowPictures.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

// Outside any namespace, as the resource system wants it.
static void initMainWindowResources()
{
    // Registers the MainWindowIcons resource collection so that the :/main/icons paths can be
    // opened.
    Q_INIT_RESOURCE(MainWindowIcons);
}

namespace zorv {

namespace {

QPixmap composed(RowType type, int stateImage, qreal scale)
{
    // The logical size is 2 * 16 + 2 = 34 wide and 16 high; at scale 2.0 the pixmap is 68 by 32
    // device pixels.
    constexpr int width = 2 * RowPictures::kPictureSize + RowPictures::kGap;
    QPixmap pixmap(qRound(width * scale), qRound(RowPictures::kPictureSize * scale));
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // Scaling the painter lets both renders below use logical coordinates at either scale.
    painter.scale(scale, scale);
    const QString state = RowPictures::stateResource(stateImage);
    // With no state resource, the left 16 by 16 square stays transparent, so type pictures keep
    // one column.
    if (!state.isEmpty())
        QSvgRenderer(state).render(&painter, QRectF(0, 0, RowPictures::kPictureSize, RowPictures::kPictureSize));
    QSvgRenderer(RowPictures::typeResource(type))
        .render(&painter, QRectF(RowPictures::kPictureSize + RowPictures::kGap, 0, RowPictures::kPictureSize,
                                 RowPictures::kPictureSize));
    painter.end();
    // Marks the pixmap as 1x or 2x, so QIcon treats a 68 by 32 pixmap as a 34 by 16 picture.
    pixmap.setDevicePixelRatio(scale);
    return pixmap;
}

} // namespace

QString RowPictures::stateResource(int stateImage)
{
    switch (stateImage) {
    case kStateImageNone:
    case kNoStateImage:
        return {};
    case 0:
        return QStringLiteral(":/main/icons/state-selected.svg");
    case 1:
        return QStringLiteral(":/main/icons/state-overwrite.svg");
    case 2:
        return QStringLiteral(":/main/icons/state-remove.svg");
    case 3:
        return QStringLiteral(":/main/icons/state-ignored.svg");
    case 4:
        return QStringLiteral(":/main/icons/state-decrypt.svg");
    case 8:
        return QStringLiteral(":/main/icons/state-partly-decrypt.svg");
    case 9:
        return QStringLiteral(":/main/icons/state-partly-new.svg");
    case 11:
        return QStringLiteral(":/main/icons/state-partly.svg");
    // Any number not listed above gets the generic state picture.
    default:
        return QStringLiteral(":/main/icons/state-other.svg");
    }
}

QString RowPictures::typeResource(RowType type)
{
    switch (type) {
    case RowType::Parent:
        return QStringLiteral(":/main/icons/parent.svg");
    case RowType::Folder:
        return QStringLiteral(":/main/icons/folder.svg");
    case RowType::File:
        // File, and any value outside the enum, falls through to the file picture.
        break;
    }
    return QStringLiteral(":/main/icons/file.svg");
}

QString RowPictures::stateDescription(int stateImage)
{
    // Uses the same case values as stateResource.
    switch (stateImage) {
    case kStateImageNone:
    case kNoStateImage:
        return {};
    case 0:
        return QCoreApplication::translate("MainWindow", "selected");
    case 1:
        return QCoreApplication::translate("MainWindow", "to be overwritten");
    case 2:
        return QCoreApplication::translate("MainWindow", "to be removed");
    case 3:
        return QCoreApplication::translate("MainWindow", "ignored");
    case 4:
        return QCoreApplication::translate("MainWindow", "marked for decryption");
    case 8:
        return QCoreApplication::translate("MainWindow", "holds marked entries");
    case 9:
        return QCoreApplication::translate("MainWindow", "partly selected");
    case 11:
        return QCoreApplication::translate("MainWindow", "partly changed");
    default:
        return QCoreApplication::translate("MainWindow", "removed");
    }
}

QIcon RowPictures::icon(RowType type, int stateImage)
{
    // One cache key per type and state. With type value t and state s the key is t * 1024 + s + 1;
    // for example, t = 1 and s = 0 gives 1025. Keys stay distinct while s + 1 stays within
    // 0..1023.
    const int key = static_cast<int>(type) * 1024 + (stateImage + 1);
    if (const auto found = m_drawn.constFind(key); found != m_drawn.constEnd())
        return *found;
    // Function-local static: the resources are registered once, on the first icon not yet cached,
    // before any SVG is loaded.
    static const bool resourcesReady = (initMainWindowResources(), true);
    (void)resourcesReady;
    // The same picture on a chosen line: a tinted state picture would be hard to tell apart.
    QIcon icon;
    for (const qreal scale : {1.0, 2.0}) {
        const QPixmap pixmap = composed(type, stateImage, scale);
        icon.addPixmap(pixmap, QIcon::Normal);
        icon.addPixmap(pixmap, QIcon::Selected);
    }
    m_drawn.insert(key, icon);
    return icon;
}

} // namespace zorv
