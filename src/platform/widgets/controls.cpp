#include "controls.h"

#include "datagrid.h"
#include "stringgrid.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {
const char *const TagProperty = "Tag";
const char *const DataFieldProperty = "dataField";
} // namespace

namespace Controls {

void setTag(QObject *object, int tag)
{
    object->setProperty(TagProperty, tag);
}

int tag(const QObject *object)
{
    return object ? object->property(TagProperty).toInt() : 0;
}

void setLookupCapable(QObject *control, bool on)
{
    setTag(control, on ? LookupTag : 0);
}

bool isLookupCapable(const QObject *control)
{
    return tag(control) == LookupTag;
}

void setDataField(QObject *control, const QString &field)
{
    control->setProperty(DataFieldProperty, field);
}

QString dataField(const QObject *control)
{
    return control ? control->property(DataFieldProperty).toString() : QString();
}

Kind kindOf(const QObject *control)
{
    if (!control)
        return Kind::Other;
    if (qobject_cast<const DataGrid *>(control))
        return Kind::DataGrid;
    if (qobject_cast<const ::StringGrid *>(control))
        return Kind::StringGrid;
    const auto *edit = qobject_cast<const QLineEdit *>(control);
    if (!edit)
        return Kind::Other;
    if (!dataField(edit).isEmpty())
        return Kind::DataEdit;
    // The edit inside a combo box or a spin box belongs to that control, and
    // a grid's cell editor to the grid.
    const QObject *owner = edit->parent();
    if (qobject_cast<const QComboBox *>(owner) || qobject_cast<const QAbstractSpinBox *>(owner)
        || (owner && qobject_cast<const QAbstractItemView *>(owner->parent())))
        return Kind::Other;
    return edit->inputMask().isEmpty() ? Kind::PlainEdit : Kind::Other;
}

namespace {

bool isEdit(const QWidget *control)
{
    const Kind kind = kindOf(control);
    return kind == Kind::PlainEdit || kind == Kind::DataEdit;
}

// In a dialog with a default button (the login, a file dialog) Enter in an
// edit moves on only to another edit; in the last edit it is the dialog's
// own and presses that button, as Enter does in any dialog.
bool confirmsDialog(const QWidget *edit)
{
    const auto *dialog = qobject_cast<const QDialog *>(edit->window());
    if (!dialog)
        return false;
    const QList<QPushButton *> buttons = dialog->findChildren<QPushButton *>();
    if (std::none_of(buttons.cbegin(), buttons.cend(), [](const QPushButton *b) { return b->isDefault(); }))
        return false;
    for (const QWidget *w = edit->nextInFocusChain(); w && w != edit; w = w->nextInFocusChain()) {
        if (w->window() == dialog && w->isVisible() && w->isEnabled()
            && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus)
            return !isEdit(w);
    }
    return true;
}

} // namespace

bool takesEnterAsTab(const QObject *control, bool back)
{
    switch (kindOf(control)) {
    case Kind::PlainEdit:
    {
        // A file dialog's name box saves or opens on Enter, as everywhere.
        const auto *edit = static_cast<const QWidget *>(control);
        return back || !(qobject_cast<const QFileDialog *>(edit->window()) || confirmsDialog(edit));
    }
    case Kind::DataGrid:
        return static_cast<const DataGrid *>(control)->enterAsTab();
    default:
        return false;
    }
}

QString lookupField(const QObject *control, const QString &gridField)
{
    switch (kindOf(control)) {
    case Kind::DataGrid:
        return static_cast<const DataGrid *>(control)->selectedField();
    case Kind::DataEdit:
        return dataField(control);
    case Kind::PlainEdit:
        return control->objectName().mid(4);
    case Kind::StringGrid:
        return gridField;
    case Kind::Other:
        break;
    }
    return {};
}

void writeLookupCode(QObject *control, const QString &code)
{
    switch (kindOf(control)) {
    case Kind::DataGrid:
        static_cast<DataGrid *>(control)->setSelectedFieldText(code);
        break;
    case Kind::DataEdit:
    case Kind::PlainEdit:
        static_cast<QLineEdit *>(control)->setText(code);
        break;
    case Kind::StringGrid: {
        auto *grid = static_cast<::StringGrid *>(control);
        if (grid->currentRow() >= 0 && grid->currentColumn() >= 0)
            grid->setCell(grid->currentColumn(), grid->currentRow(), code);
        break;
    }
    case Kind::Other:
        break;
    }
}

} // namespace Controls
