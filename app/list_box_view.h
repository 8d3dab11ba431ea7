// List1: the rows of the open archive, one fixed-width text line each.
//
// A QListView over a plain vector of rows, so that a listing of 100,000
// entries goes in with one insertion and scrolls without laying out every
// row: all rows have the same height.
#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <functional>
#include <vector>

#include "archiver/ports.h"

namespace kobiki {

class RowModel : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  const std::vector<ListRow>& rows() const { return rows_; }
  void Append(std::vector<ListRow> rows);
  void Remove(int index);
  void Clear();

 private:
  std::vector<ListRow> rows_;
};

class ListBoxView : public QListView, public ListBox {
 public:
  explicit ListBoxView(QWidget* parent = nullptr);

  int RowCount() const override;
  const ListRow& Row(int index) const override;
  bool IsSelected(int index) const override;
  void AddRow(ListRow row) override;
  void AddRows(std::vector<ListRow> rows) override;
  void RemoveRow(int index) override;
  void Clear() override;

  // Rows dragged out carry what `make` returns (null: no drag), and are
  // only ever copied.
  void SetDragData(std::function<QMimeData*()> make);
  // Enter (either key) runs `action`, as a double-click does.
  void SetEnterAction(std::function<void()> action);

 protected:
  void startDrag(Qt::DropActions supportedActions) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  RowModel model_;
  std::function<QMimeData*()> makeDragData_;
  std::function<void()> enterAction_;
};

}  // namespace kobiki
