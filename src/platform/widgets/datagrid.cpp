#include "datagrid.h"

#include "guard.h"

#include <QComboBox>
#include <QHeaderView>
#include <QStyledItemDelegate>

namespace {

// Edits a lookup column with the rows of its list: shows the list field,
// stores the key.
class LookupDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        const auto *model = qobject_cast<const DatasetModel *>(index.model());
        const GridColumn c = model ? model->column(index.column()) : GridColumn();
        if (!c.isLookup())
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto *combo = new QComboBox(parent);
        const Dataset &list = *c.list;
        if (list.isActive() && list.hasField(c.keyField) && list.hasField(c.listField))
            for (int i = 0; i < list.recordCount(); ++i)
                combo->addItem(list.valueAt(i, c.listField).toString(), list.valueAt(i, c.keyField));
        return combo;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *combo = qobject_cast<QComboBox *>(editor);
        if (!combo) {
            QStyledItemDelegate::setEditorData(editor, index);
            return;
        }
        const QVariant key = index.data(Qt::EditRole);
        combo->setCurrentIndex(-1);
        for (int i = 0; i < combo->count(); ++i)
            if (sameValue(combo->itemData(i), key))
                combo->setCurrentIndex(i);
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        auto *combo = qobject_cast<QComboBox *>(editor);
        if (!combo) {
            QStyledItemDelegate::setModelData(editor, model, index);
            return;
        }
        if (combo->currentIndex() >= 0)
            model->setData(index, combo->currentData(), Qt::EditRole);
    }
};

} // namespace

DataGrid::DataGrid(QWidget *parent) : QTableView(parent)
{
    setItemDelegate(new LookupDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
}

void DataGrid::setDataset(Dataset *dataset, const QList<GridColumn> &columns)
{
    if (model_) {
        model_->disconnect(this);
        if (model_->dataset())
            model_->dataset()->disconnect(this);
        delete model_;
        model_ = nullptr;
    }
    if (!dataset) {
        setModel(nullptr);
        return;
    }
    model_ = new DatasetModel(dataset, this);
    model_->setColumns(columns);
    setModel(model_);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { followView(current); });
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        applyWidths();
        followDataset();
    });
    connect(dataset, &Dataset::currentChanged, this, &DataGrid::followDataset);
    connect(dataset, &Dataset::stateChanged, this, &DataGrid::followDataset);
    applyWidths();
    followDataset();
}

Dataset *DataGrid::dataset() const
{
    return model_ ? model_->dataset() : nullptr;
}

void DataGrid::applyWidths()
{
    if (!model_)
        return;
    for (int i = 0; i < model_->columns().size(); ++i)
        if (model_->columns().at(i).width > 0)
            setColumnWidth(i, model_->columns().at(i).width);
}

QString DataGrid::selectedField() const
{
    if (!model_)
        return {};
    const int column = currentIndex().isValid() ? currentIndex().column() : -1;
    return column >= 0 ? model_->fieldAt(column) : QString();
}

void DataGrid::setSelectedFieldText(const QString &text)
{
    if (model_ && currentIndex().isValid())
        model_->setData(currentIndex(), text, Qt::EditRole);
}

// The dataset moved (or started or ended an insert): the grid follows.
void DataGrid::followDataset()
{
    Dataset *ds = dataset();
    if (!ds || syncing_)
        return;
    const int row = model_->insertRow() >= 0 ? model_->insertRow() : ds->currentIndex();
    if (row < 0 || row >= model_->rowCount())
        return;
    if (currentIndex().row() == row)
        return;
    const int column = qBound(0, currentIndex().isValid() ? currentIndex().column() : column_,
                              qMax(0, model_->columnCount() - 1));
    syncing_ = true;
    setCurrentIndex(model_->index(row, column));
    syncing_ = false;
}

// The user moved in the grid: the dataset follows, posting the row it leaves.
void DataGrid::followView(const QModelIndex &current)
{
    Dataset *ds = dataset();
    if (current.isValid())
        column_ = current.column();
    if (!ds || syncing_ || !current.isValid())
        return;
    const int row = current.row();
    if (row == model_->insertRow() || (row == ds->currentIndex() && ds->state() != Dataset::State::Insert))
        return;
    syncing_ = true;
    guarded([&] { ds->moveTo(row); });
    syncing_ = false;
    // A refused post keeps the dataset on its row; a posted insert reset the rows.
    followDataset();
}
