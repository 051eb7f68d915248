#include "dialogs/ClassicGrid.h"

#include "runtime/Fonts.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>

namespace {

// The style's own mark of the current cell is a faint tint that vanishes on some palettes;
// a dotted frame, as the link labels have, reads everywhere.
class FocusFrameDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem plain = option;
        const bool focused = option.state.testFlag(QStyle::State_HasFocus);
        plain.state.setFlag(QStyle::State_HasFocus, false);
        QStyledItemDelegate::paint(painter, plain, index);
        if (!focused)
            return;
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        const QColor ink =
            option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
        painter->save();
        painter->setPen(QPen(ink, 1, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option.rect.adjusted(1, 1, -2, -2));
        painter->restore();
    }
};

} // namespace

void UseClassicGrid(QTableView* grid, int rowHeight) {
    grid->setStyleSheet(QStringLiteral("QTableView { gridline-color: rgb(192, 192, 192); }"));
    grid->setItemDelegate(new FocusFrameDelegate(grid));
    const int height = qRound(rowHeight * DesktopTextScale());
    QHeaderView* rows = grid->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setMinimumSectionSize(height);
    rows->setDefaultSectionSize(height);
    grid->horizontalHeader()->setSectionsClickable(false);
}
