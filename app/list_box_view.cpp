/*
 * Implements List1 as a QListView over RowModel, a flat vector of rows. ListBox port calls change
 * the model between begin and end notifications, so the view updates only the range that changed.
 * Drag data and the Enter key go to functions that the window sets.
 */
#include "app/list_box_view.h"

#include <QDrag>
#include <QKeyEvent>
#include <QMimeData>
#include <iterator>

namespace kobiki {

int RowModel::rowCount(const QModelIndex& parent) const {
  // Only the invisible root has children, which keeps the model a flat list.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant RowModel::data(const QModelIndex& index, int role) const {
  // Only the display role carries text; other roles fall back to the view's defaults.
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
  return QString::fromStdString(rows_[static_cast<std::size_t>(index.row())].text);
}

void RowModel::Append(std::vector<ListRow> rows) {
  if (rows.empty()) return;
  const int first = rowCount();
  // Example: with 3 rows, appending 2 announces rows 3 to 4. An empty append has already returned,
  // since it would announce a last row before the first.
  beginInsertRows(QModelIndex(), first, first + static_cast<int>(rows.size()) - 1);
  rows_.insert(rows_.end(), std::make_move_iterator(rows.begin()),
               std::make_move_iterator(rows.end()));
  endInsertRows();
}

void RowModel::Remove(int index) {
  // No range check here; ListBoxView::RemoveRow checks the index first.
  beginRemoveRows(QModelIndex(), index, index);
  rows_.erase(rows_.begin() + index);
  endRemoveRows();
}

void RowModel::Clear() {
  // A reset, not a removal: the view drops its whole selection and layout in one step.
  beginResetModel();
  rows_.clear();
  endResetModel();
}

ListBoxView::ListBoxView(QWidget* parent) : QListView(parent), model_(this) {
  setModel(&model_);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setUniformItemSizes(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

int ListBoxView::RowCount() const { return model_.rowCount(); }

const ListRow& ListBoxView::Row(int index) const {
  // at() throws std::out_of_range for an index outside the rows.
  return model_.rows().at(static_cast<std::size_t>(index));
}

bool ListBoxView::IsSelected(int index) const {
  return selectionModel()->isSelected(model_.index(index));
}

void ListBoxView::AddRow(ListRow row) {
  std::vector<ListRow> rows;
  rows.push_back(std::move(row));
  model_.Append(std::move(rows));
}

void ListBoxView::AddRows(std::vector<ListRow> rows) { model_.Append(std::move(rows)); }

void ListBoxView::RemoveRow(int index) {
  if (index >= 0 && index < RowCount()) model_.Remove(index);
}

void ListBoxView::Clear() { model_.Clear(); }

void ListBoxView::SetDragData(std::function<QMimeData*()> make) {
  makeDragData_ = std::move(make);
  // An empty function turns dragging off altogether.
  setDragEnabled(static_cast<bool>(makeDragData_));
  setDragDropMode(makeDragData_ ? QAbstractItemView::DragOnly : QAbstractItemView::NoDragDrop);
}

void ListBoxView::SetEnterAction(std::function<void()> action) { enterAction_ = std::move(action); }

void ListBoxView::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // Keypad Enter carries the keypad modifier, which is masked out; Enter with Shift or Ctrl goes
  // to Qt instead.
  if (enter && enterAction_ && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    enterAction_();
    return;
  }
  // Arrows, Shift and Ctrl selection, Home, End and the page keys stay Qt's.
  QListView::keyPressEvent(event);
}

void ListBoxView::startDrag(Qt::DropActions) {
  // Replaces Qt's default drag entirely, including the model's own drag data.
  QMimeData* data = makeDragData_ ? makeDragData_() : nullptr;
  if (!data) return;
  auto* drag = new QDrag(this);
  drag->setMimeData(data);
  drag->setPixmap(window()->windowIcon().pixmap(32, 32));
  // Copy is the only action offered and the default, so no target can take a move.
  drag->exec(Qt::CopyAction, Qt::CopyAction);
}

}  // namespace kobiki
