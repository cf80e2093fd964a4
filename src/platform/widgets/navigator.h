#pragma once

#include "platform/db/dataset.h"

#include <QPointer>
#include <QWidget>

#include <array>

class QToolButton;

// The shared record navigator: ten buttons that act on whatever dataset is
// bound (first, prior, next, last, insert, delete, edit, post, cancel,
// refresh), enabled as the dataset's state allows. The main window owns the
// one shared instance; working windows bind it (MdiForm does it for them on
// activation and unbinds it when they close). Nothing bound: all disabled.
class Navigator : public QWidget
{
    Q_OBJECT
public:
    enum Button { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh, ButtonCount };

    explicit Navigator(QWidget *parent = nullptr);
    ~Navigator() override;

    // The main window's navigator; null while there is none.
    static Navigator *shared();
    void makeShared();

    void setDataset(Dataset *dataset);
    Dataset *dataset() const { return dataset_; }

    QToolButton *button(Button which) const { return buttons_[which]; }
    static QString hint(Button which);
    // What a click on the button does; errors are shown, not thrown.
    void click(Button which);
    // Deletes the current row after asking the dataset's delete question
    // ("¿Borrar el registro?" unless it names the row), as the delete button
    // does; a row its checks refuse is refused before the question. Errors
    // are shown. True when the row went.
    static bool confirmAndDelete(Dataset &dataset);

private:
    void updateButtons();

    std::array<QToolButton *, ButtonCount> buttons_{};
    QPointer<Dataset> dataset_;
    QMetaObject::Connection stateConnection_, currentConnection_, resetConnection_, destroyedConnection_;
};
