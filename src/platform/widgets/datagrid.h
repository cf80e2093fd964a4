#pragma once

#include "datasetmodel.h"

#include <QPointer>
#include <QTableView>

// A grid over a Dataset: its current row is the dataset's current row, both
// ways; cells edit the dataset's fields; lookup columns edit with a list of
// the lookup rows. It is the program's "data grid": the lookup button takes
// the field of its current column, and Enter moves to the next column as Tab
// does unless setEnterAsTab(false) (the grids that keep Enter).
class DataGrid : public QTableView
{
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);

    void setDataset(Dataset *dataset, const QList<GridColumn> &columns = {});
    Dataset *dataset() const;
    DatasetModel *datasetModel() const { return model_; }

    // The field of the current column; empty without one.
    QString selectedField() const;
    // Sets the field of the current column on the current row, as typing would.
    void setSelectedFieldText(const QString &text);

    void setEnterAsTab(bool on) { enterAsTab_ = on; }
    bool enterAsTab() const { return enterAsTab_; }

private:
    void followDataset();
    void followView(const QModelIndex &current);
    void applyWidths();

    DatasetModel *model_ = nullptr;
    bool syncing_ = false;
    int column_ = 0; // kept across resets of the rows
    bool enterAsTab_ = true;
};
