#pragma once

#include <QStyledItemDelegate>

#include <functional>

// The delegate of a grid of texts whose Enter does the window's own step
// (check the line, move to the next cell or line): Enter in a cell being
// typed ends the typing and then runs `enter`, as Enter on the grid does.
class EnterMovesDelegate : public QStyledItemDelegate
{
public:
    EnterMovesDelegate(QObject *parent, std::function<void()> enter);

protected:
    bool eventFilter(QObject *editor, QEvent *event) override;

private:
    std::function<void()> enter_;
};
