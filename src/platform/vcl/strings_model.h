#pragma once
// A list model over the lines of a TStrings, for combo boxes and list boxes. The lines stay in
// the TStrings; the model converts a line to a QString only when a view asks for it.

#include <QAbstractListModel>

#include <functional>

#include "platform/vcl/internal.h"
#include "platform/vcl/strings.h"

namespace zk::detail {

class StringsModel : public QAbstractListModel {
 public:
  explicit StringsModel(const TStrings& strings) : strings_(strings) {}
  int rowCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : rows_;
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= strings_.Count()) return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole) return qt::ToQ(strings_[index.row()]);
    return {};
  }
  // Called by the owning TStrings after its lines changed.
  void Inserted(int index, int count) {
    beginInsertRows(QModelIndex(), index, index + count - 1);
    rows_ = strings_.Count();
    endInsertRows();
  }
  void Removed(int index, int count) {
    beginRemoveRows(QModelIndex(), index, index + count - 1);
    rows_ = strings_.Count();
    endRemoveRows();
  }
  void ChangedAt(int index) { emit dataChanged(this->index(index), this->index(index)); }
  void Reset() {
    beginResetModel();
    rows_ = strings_.Count();
    endResetModel();
  }

 private:
  const TStrings& strings_;
  int rows_ = 0;
};

// The items of a combo box or list box: lines plus the model that shows them; after every
// change `after` runs (the control repairs its selection).
class ModelStrings final : public TStrings {
 public:
  enum Change { Insert, Remove, Put, Reset };
  ModelStrings() : model(*this) {}
  StringsModel model;
  std::function<void()> before;
  std::function<void(Change, int, int)> after;

 protected:
  // The lines have changed already; the model (and its views) have not.
  void ItemsInserted(int index, int count) override {
    if (before) before();
    model.Inserted(index, count);
    if (after) after(Insert, index, count);
  }
  void ItemsRemoved(int index, int count) override {
    if (before) before();
    model.Removed(index, count);
    if (after) after(Remove, index, count);
  }
  void ItemChanged(int index) override {
    if (before) before();
    model.ChangedAt(index);
    if (after) after(Put, index, 1);
  }
  void ItemsReset() override {
    if (before) before();
    model.Reset();
    if (after) after(Reset, 0, Count());
  }
};

}  // namespace zk::detail
